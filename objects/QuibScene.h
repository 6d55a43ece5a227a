// Mire::QuibScene: the base of every screen that shows game objects (locations, hidden-object scenes,
// mini-games, the loading scene, menus, the video widget). A widget that owns the objects added to it,
// keeps them in 32 object layers (0 drawn on top) and 5 GUI layers (0 the scene's own objects, 1..3
// dialogs up to the active layer, 4 over the scene and under the dialogs), defers every change of those
// layers to a pending-list pass, runs three clocks (scene, GUI, top layer) with its timers, maps window
// pixels to a scene view and a GUI view, zooms its camera, draws a software cursor and routes the mouse
// to its objects. Main thread only.
#pragma once

#include "framework/MireWidget.h"
#include "objects/ObjHandle.h"
#include "objects/SceneTimer.h"
#include "platform/MireMatrix.h"

#include <list>
#include <memory>
#include <string>
#include <vector>

namespace Mire {

class AnimSprite;
class BaseGameObj;
class MireFont;
class QuibApp;
class QuibScene;
class ResourceManager;
class Sprite;

// What CreateSprite and CreateAnimSprite place: a picture or animation id, the centre, size and layer.
struct SpriteDesc {
    std::wstring id;
    float x = 0, y = 0, width = 0, height = 0;
    int layer = 0;
};

// One virtual coordinate space mapped onto the scene widget.
struct SceneView {
    float width = 1024, height = 768;
    float halfWidth = 512, halfHeight = 384;
    float centreX = 512, centreY = 384;
    float scaleX = 1, scaleY = 1;
};

// The resource manager of the scene's application (or of the running one when the scene has none).
ResourceManager *ResourcesOf(const QuibScene *scene);

class QuibScene : public Widget {
public:
    static constexpr int kObjectLayers = 32;
    static constexpr int kGuiLayers = 5;

    explicit QuibScene(QuibApp *app);
    ~QuibScene() override;

    // Virtual operations added by the scene, in slot order.
    virtual void SetCursorImage(const std::wstring &cursorId, float offsetX, float offsetY, float width,
                                float height);
    virtual void OnAttach() {}
    virtual void OnSceneUpdate(double sceneClock) { (void)sceneClock; }
    virtual void OnGuiUpdate(double guiClock) { (void)guiClock; }
    virtual void OnSecond(double sceneClock) { (void)sceneClock; }
    virtual void DestroyObject(BaseGameObj *obj);
    virtual void OnObjectLayerChanged(BaseGameObj *obj, int layer) { (void)obj, (void)layer; }
    virtual void DispatchMouseToScene(float x, float y, int button, int clickCount, int eventType);
    virtual void DispatchMouseToGuiLayer(float x, float y, int button, int clickCount, int eventType);
    virtual void DeliverMouseEvent(float windowX, float windowY, float viewX, float viewY, int button,
                                   int clickCount, int eventType);
    virtual void CancelHover(bool all);
    virtual void OnObjectDeleted(BaseGameObj *obj) { (void)obj; }
    virtual void OnNamedTimer(int timerId, const std::string &name) { (void)timerId, (void)name; }
    virtual void OnTimer(int timerId) { (void)timerId; }
    virtual void OnCameraZoomDone(float width, float height) { (void)width, (void)height; }
    virtual void OnStateReset(bool paused) { (void)paused; }

    // Widget operations.
    void Update() override;
    void UpdateSmooth(float ticks) override;
    void Draw(Graphics *g) override;
    void OnFirstAdded() override;
    void ScreenResized(int width, int height) override;
    void Resize(int x, int y, int width, int height) override;
    void AppGotFocus() override;
    void AppLostFocus() override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseMove(int x, int y) override;
    void MouseDownButton(int x, int y, int button, int clickCount) override;
    void MouseUpButton(int x, int y, int button, int clickCount) override;
    void MouseDrag(int x, int y) override;
    void MouseWheel(int delta) override;
    // The scene's own mouse-down and mouse-up, for code that passes a click on.
    using Widget::MouseDown;
    using Widget::MouseUp;
    void MouseDown(int x, int y, int button, int clickCount) { MouseDownButton(x, y, button, clickCount); }
    void MouseUp(int x, int y, int button, int clickCount) { MouseUpButton(x, y, button, clickCount); }

    // Objects. The changes take effect at the next pending-list pass.
    bool AddToRender(int guiLayer, BaseGameObj *obj);
    bool RemoveFromRender(BaseGameObj *obj);
    bool SetObjectLayer(BaseGameObj *obj, int layer);
    bool BringToFront(BaseGameObj *obj);
    bool AddToMouseEventList(BaseGameObj *obj);
    bool RemoveFromMouseEventList(BaseGameObj *obj);
    Sprite *CreateSprite(const SpriteDesc &desc);
    AnimSprite *CreateAnimSprite(const SpriteDesc &desc);
    // Applies every queued change now (the scene does this at the end of each update step).
    void ProcessPendingLists();
    bool IsDrawnAbove(const BaseGameObj *a, const BaseGameObj *b) const;
    void RemoveFocusListener(BaseGameObj *obj);
    void AddFocusListener(BaseGameObj *obj) { mFocusList.push_back(obj); }

    // Views.
    void SetGuiViewSize(float width, float height);
    void SetSceneViewSize(float width, float height);
    Vec2 ViewToScreen(float x, float y, bool guiView) const;
    Vec2 ScreenToView(float x, float y, bool guiView) const;
    void ViewToScreen(Vec2 &out, float x, float y, bool guiView) const { out = ViewToScreen(x, y, guiView); }
    void ScreenToView(Vec2 &out, float x, float y, bool guiView) const { out = ScreenToView(x, y, guiView); }
    const SceneView &GetSceneView() const { return mSceneView; }
    const SceneView &GetGuiView() const { return mGuiView; }
    void SetCameraCentre(float x, float y) {
        mSceneView.centreX = x;
        mSceneView.centreY = y;
    }
    void SetGuiCentre(float x, float y) {
        mGuiView.centreX = x;
        mGuiView.centreY = y;
    }
    void SetCameraZoomRect(float left, float top, float right, float bottom);
    void StartCameraZoom(float seconds, int easing);
    bool IsCameraZooming() const { return mZoom.active; }

    // Cursor: a 64 x 64 picture (an "IMAGE_" id) or animation drawn at the pointer plus the offset.
    void SetCursor(const std::wstring &cursorId, float offsetX, float offsetY) {
        SetCursorImage(cursorId, offsetX, offsetY, 64, 64);
    }
    // The size arguments some callers pass are not used: the cursor is always 64 x 64.
    void SetCursor(const std::wstring &cursorId, float offsetX, float offsetY, float, float) {
        SetCursor(cursorId, offsetX, offsetY);
    }
    AnimSprite *GetCursorSprite() const { return mCursorSprite.get(); }
    const std::wstring &GetCursorId() const { return mCursorId; }

    // Input layer: the GUI layer 0..3 that receives the mouse.
    void SetInputLayer(int layer);
    void SetInputLayerDelayed(int layer, double seconds);
    int GetInputLayer() const { return mActiveGuiLayer; }

    // Timers on the GUI clock.
    void SetTimer(int timerId, double delay);
    void SetNamedTimer(int timerId, double delay, const std::string &name);
    bool KillTimer(int timerId);
    void KillAllTimers() { mTimers.Clear(); }
    const SceneTimerList &GetTimers() const { return mTimers; }

    // Paused freezes the scene clock and its GUI-layer-0 objects; frozen freezes GUI layer 4.
    // OnStateReset follows a change of the paused state.
    void SetPaused(bool paused, bool freezeTopLayer);
    bool IsPaused() const { return mPaused; }
    double GetSceneClock() const { return mSceneClock.Seconds(); }
    double GetGuiClock() const { return mGuiClock.Seconds(); }
    double GetTopLayerClock() const { return mTopClock.Seconds(); }

    QuibApp *GetApp() const { return mApp; }
    // Handles (ObjHandle) to the scene watch this: what outlives the scene, a fade for one, finds it gone.
    const ObjLifeToken &GetLifeToken() const { return mLifeToken; }
    MireFont *GetDefaultFont() const { return mDefaultFont; }
    const std::list<BaseGameObj *> &GetObjectList() const { return mObjects; }
    const std::vector<BaseGameObj *> &GetObjectLayer(int layer) const { return mLayers[layer]; }
    // GUI layers 1..4.
    const std::list<BaseGameObj *> &GetGuiLayerList(int guiLayer) const { return mGuiLayers[guiLayer - 1]; }
    const std::list<BaseGameObj *> &GetMouseEventSceneList() const { return mMouseEventSceneList; }
    // The view point of the last mouse event dispatched.
    Vec2 GetLastPointerPos() const { return mLastViewPointer; }

    // Fields the game's code sets directly.
    bool HideSceneLayer = false; // GUI-layer-0 objects are not drawn (unless drawn while hidden)
    bool mClosing = false;       // the next update hands the scene to the application
    bool mCursorVisible = false;
    bool mPointerFrozen = false; // the cursor keeps its last position
    int mLayerSortMode[kObjectLayers] = {}; // 0 insertion order, 1 bottom edge, 5 depth value
    // Updated each step and drawn last, not owned and in no layer.
    std::list<BaseGameObj *> mOverlayList;
    // Told about application focus changes; not owned.
    std::list<BaseGameObj *> mFocusList;

protected:
    void Classify(BaseGameObj *obj, float windowX, float windowY, float viewX, float viewY, int eventType);
    void DispatchMouse(float x, float y, int button, int clickCount, int eventType);
    void RememberPointer(int x, int y);
    void RemoveObjectNow(BaseGameObj *obj, int guiLayer);
    void AddObjectNow(BaseGameObj *obj);
    void SortLayer(int layer);
    void RecomputeScales();
    void NotifyViewResized();
    void DrawCursor(Graphics *g);
    void UpdateCameraZoom(float ticks);
    void CloseNow();

    QuibApp *mApp;
    ObjLifeToken mLifeToken = std::make_shared<const bool>(true);
    MireFont *mDefaultFont = nullptr;
    unsigned mSerialCounter = 0;
    StepClock mSceneClock, mGuiClock, mTopClock;
    bool mPaused = false;
    bool mTopLayerFrozen = false;
    double mSecondMark = 2.0;
    std::list<BaseGameObj *> mObjects;
    std::vector<BaseGameObj *> mLayers[kObjectLayers];
    std::list<BaseGameObj *> mGuiLayers[kGuiLayers - 1];
    std::list<BaseGameObj *> mMouseEventSceneList;
    std::list<BaseGameObj *> mPendingAdd, mPendingRemove, mPendingDelete;
    std::list<BaseGameObj *> mPendingMouseAdd, mPendingMouseRemove;
    int mActiveGuiLayer = 0;
    SceneView mSceneView, mGuiView;
    struct CameraZoom {
        int easing = 0;
        bool active = false;
        float elapsed = 0, duration = 0;
        float startX = 0, startY = 0, startWidth = 0, startHeight = 0;
        float targetX = 0, targetY = 0, targetWidth = 0, targetHeight = 0;
    } mZoom;
    std::unique_ptr<AnimSprite> mCursorSprite;
    bool mCursorCreated = false;
    bool mHandedOver = false; // the application got the closing scene
    std::wstring mCursorId;
    float mCursorOffsetX = 28, mCursorOffsetY = 29, mCursorWidth = 64, mCursorHeight = 64;
    int mPointerX = 0, mPointerY = 0;
    SceneTimerList mTimers;

    // Mouse routing.
    struct DelayedLayer {
        bool pending = false;
        double due = 0;
        int layer = 0;
    } mDelayedLayer;
    std::vector<BaseGameObj *> mHitList, mBlockerList, mEnterList, mLeaveList; // one delivery's
    int mLastWindowX = 0, mLastWindowY = 0;
    Vec2 mLastViewPointer;
    bool mMoveBit = false;
    bool mHoverRefreshArmed = false;
    double mHoverRefreshDue = 0;
};

} // namespace Mire
