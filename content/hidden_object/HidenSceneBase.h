// Mire::HidenSceneBase: the common base of the hidden-object scenes. On top of the playable scene built
// from its scene file it keeps the panel of twelve names, draws the objects of a pass from the factory's
// list (and restores a running pass from game variables), turns a click on a listed object into a find,
// penalises random clicking with a broken cursor, and ends the search with the completion window and
// its reward item. Concrete scenes script their puzzles through the hooks and the script helpers below.
// Everything it creates belongs to the scene's layers; main thread only.
#pragma once

#include "content/LocationSteps.h"
#include "gameui/HiddenContainer.h"
#include "gameui/MotionCatcher.h"
#include "objects/ObjMouseListener.h"
#include "scenes/HoGameScene.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

class HidenObj;

namespace Mire {

class DreamInteractiveObjExt;
class DreamInteractiveObjListener;
class HintPanelBtn;
class Text;

// Scene timer events the base reserves; concrete scenes use 0 and up.
constexpr int kHoEventPenaltyEnd = -100;
constexpr int kHoEventComplete = -99;
constexpr int kHoEventInputLayer0 = -98;

class HidenSceneBase : public HoGameScene, public HiddenObjectSceneHooks, public CatcherClickMark {
public:
    // One line of the name panel.
    struct PanelSlot {
        HidenSceneBase *owner = nullptr;
        std::wstring label;            // the name as the text object holds it
        ObjHandle<Text> text;          // in GUI layer 4
        std::set<std::string> members; // listed objects of the line not yet found
        // Colour by reachability, the " x<n>" count, the fade of a finished line.
        void Refresh();
    };

    // The mouse listener of every listed object: a press is a find.
    class MyListener : public ObjMouseListener {
    public:
        explicit MyListener(HidenSceneBase *scene) : mScene(scene) {}
        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;

    private:
        HidenSceneBase *mScene;
    };

    class MissClickReCover;
    class BrockenCursor;
    class BrockenCursorNotCustomMove;
    class SmokePaw;
    class FireLine;

    HidenSceneBase(QuibApp *app, const std::string &parentSceneId);
    ~HidenSceneBase() override;

    // Virtual operation added after all of HoGameScene's: a listed object was clicked (also when no
    // panel line held it). Empty here.
    virtual void OnHiddenObjectFound(BaseGameObj *obj) { (void)obj; }
    // The end of an animation started with PlayScriptedAnim (also when it could not play at all), and its
    // marker (at the animation's end when the marker never showed). Empty here.
    virtual void OnScriptedAnimEnd(const std::string &id) { (void)id; }
    virtual void OnScriptedAnimMarker(const std::string &id, int markerId) { (void)id, (void)markerId; }

    // Overrides.
    int GetSceneKind() const override { return kSceneHiddenObject; }
    void SetHiddenObjectLists(const std::vector<std::string> &findable,
                              const std::vector<std::string> &firstIteration) override;
    BaseGameObj *CreateObject(const std::string &id, const SceneObjectRecord &record) override;
    void Init() override;
    bool WriteObjectXml(XMLWriter *writer, const SceneObjectRecord &record) override;
    void MouseDownButton(int x, int y, int button, int clickCount) override;
    void MouseMove(int x, int y) override;
    void OnSceneUpdate(double sceneClock) override;
    void OnTimer(int timerId) override;
    bool OnHintRequested(bool *showFlight, Vec2 *target) override;
    void OnVertexAnimEnd(VertexAnimObj *obj) override;
    void OnVertexAnimMarkerShow(VertexAnimObj *obj, BaseGameObj *marker, int markerId, int frame) override;
    bool IsHiddenObject(const BaseGameObj *obj) const override;
    void RefreshPanel() override;
    void MarkCatcherClick() override { catcherClickMark = true; }

    // Hint, objects and containers.
    void LaunchHint(float x, float y);
    std::string GetCurrentObjectName() const { return hintObjectName; }
    static Vec2 GetLastPointerPos(QuibScene *scene);
    void SetObjectInContainer(const std::string &id, bool inside);
    bool IsObjectInClosedContainer(const std::string &id) const;
    // The object and its shadow lose mouse input and vanish; an id without an object is skipped.
    void HideObjectAndShadow(const std::string &id);
    bool IsCatcherObject(const std::string &id) const;
    // Completion is scheduled once nothing is left to find.
    void CheckAllFound();
    void Complete();
    // The object was found: the line loses the member and the panel follows (the found effect's end).
    void ForgetFoundMember(HidenObj *obj);

    // ---- Script helpers shared by the concrete scenes ----
    // Input back to GUI layer 0 (after the delay) unless a penalty runs or the completion is pending.
    void ReturnInputLayer(double delaySeconds = 0);
    // Input goes to GUI layer 1 and the vertex animation object `id` plays from frame 0; its end reaches
    // OnScriptedAnimEnd. A missing object or one without frames ends at once, so missing content never
    // locks the scene. A marker id (-999 to -100) also reports that marker through OnScriptedAnimMarker.
    static constexpr int kNoScriptedMarker = -1;
    void PlayScriptedAnim(const std::string &id, float fadeSeconds = 0, int markerId = kNoScriptedMarker);
    bool IsScriptedAnimRunning() const { return mPlays.IsWaiting(); }
    // A new vertex-animation object of the scene's animation `name` (GUI layer 0, playing from frame 0),
    // attached to `parent` when given; null when the animation is unknown.
    VertexAnimObj *StartSceneAnimation(const std::wstring &name, BaseGameObj *parent, int layer = -1);
    // Attaches the child where it stands (following rotation, mirroring, visibility and, when asked, colour);
    // the parent does not own it.
    static void AttachInPlace(BaseGameObj *parent, BaseGameObj *child, bool inheritColor);
    // Moves a scene object (a catcher, as a rule) to another GUI layer.
    void MoveToGuiLayer(const std::string &id, int guiLayer);
    // Starts or stops a particle effect of the scene file; a missing one is skipped.
    void PlayEffect(const std::string &id);
    void StopEffect(const std::string &id);
    // The length of an animation object in seconds (frames / rate), 0 for none.
    static float AnimationLength(const VertexAnimObj *obj);
    // A carried piece: the sprite becomes a DreamInteractiveObjExt with the catcher as its drop target,
    // its "_s" sprite as shadow and `listener` (the scene, as a rule) informed; null without the sprite.
    DreamInteractiveObjExt *MakeCarriedPiece(const std::string &spriteId, const std::string &targetCatcherId,
                                             DreamInteractiveObjListener *listener);
    // The start of most scenes' ambience: the ambient music looping, the effect "dust_micro_cup" and,
    // with roomDust, the two room-dust effects run ahead by 5 s.
    void StartAmbience(const std::wstring &musicPath, bool roomDust);
    // The remark for a drop target clicked without its piece.
    static void SayNoPieceRemark();
    // A hint redirection: when the hint points at `object` and `when` holds, the target becomes (x, y)
    // and, with `second`, a second flight goes to (x2, y2). The first matching row wins.
    struct HintRedirect {
        const char *object;
        bool when;
        float x, y;
        bool second = false;
        float x2 = 0, y2 = 0;
    };
    void RedirectHint(Vec2 *target, std::initializer_list<HintRedirect> rows);
    // Scene variables of the scene's scope.
    static bool GetSceneFlag(const wchar_t *name);
    static void SetSceneFlag(const wchar_t *name, bool value);
    // What a location does to play its scene again: the pass variable gets `value`, and the scene's
    // "state_no_object_name" = 2 and "complete_no_object_name" = 0, so that the next start draws anew.
    static void RearmScene(const std::string &sceneId, const std::wstring &passVariable, int value);
    // The place of a search played twice keeps how far it is in the pass variable: 1 the first pass, 2
    // the second, 3 both done; anything else reads as 1. PlacePass reads it; AdvancePlacePass first
    // moves a place whose search has completed its pass on to the next and re-arms the search.
    static constexpr int kFirstPlacePass = 1;
    static constexpr int kPlacePassesDone = 3;
    static int PlacePass(const std::wstring &passVariable);
    static int AdvancePlacePass(const std::string &sceneId, const std::wstring &passVariable);

    // ---- State, read by the found effect, the penalty and tests ----
    const PanelSlot &GetPanelSlot(int index) const { return panelSlots[index]; }
    const std::vector<std::string> &GetPassNames() const { return passNames; }
    const std::vector<std::string> &GetRemovedNames() const { return removedNames; }
    const std::set<BaseGameObj *> &GetFindableSet() const { return findableSet; }
    unsigned GetMissCount() const { return missCount; }
    int GetCursorState() const { return cursorState; }
    bool IsCursorDisabled() const { return cursorDisabled; }
    bool IsCompletionPending() const { return completionPending; }
    HintPanelBtn *GetHintButton() const;
    BaseGameObj *GetPanelPicture() const { return mPanelPicture.GetLive(); }
    BrockenCursor *GetDisabledCursor() const;
    // The current pass number ("state_no_object_name"): 0 to kLastPass, a stored value outside that
    // reads as 0 (no pass drawn yet).
    int GetPassState() const;

    static constexpr int kPanelLines = 12;
    // The last pass a search can reach: the second pass of a scene played twice.
    static constexpr int kLastPass = 3;

protected:
    friend class MyListener;
    friend class MissClickReCover;
    friend class BrockenCursor;
    friend class BrockenCursorNotCustomMove;

    void FoundObject(BaseGameObj *obj);
    void StartPenalty();
    void ListObject(const std::string &id, int line, int pass);
    // Draws the pass; after a damaged pass counter, objects stored as of this pass or a later one are
    // listed again.
    void DrawNewPass(int pass, bool counterDamaged);
    void RestorePass(int pass);
    // Whether some object is stored as listed or found in the pass.
    bool IsPassRecorded(int pass) const;
    int FindLineOf(const std::string &id, const std::wstring &name) const;

    std::string hintObjectName;
    bool missClickMark = false;
    bool catcherClickMark = false;
    ObjHandle<BaseGameObj> disabledCursor;
    bool cursorDisabled = false;
    int cursorState = 0;
    std::vector<std::string> passNames;
    std::vector<std::string> removedNames;
    unsigned missCount = 0;
    PanelSlot panelSlots[kPanelLines];
    MyListener myListener;
    std::set<BaseGameObj *> findableSet;
    ObjHandle<BaseGameObj> hintButton;
    ObjHandle<BaseGameObj> mPanelPicture;
    ObjHandle<BaseGameObj> mMissClickCover;
    bool completionPending = false;
    // Animations started through PlayScriptedAnim, and the delayed return of the input.
    ScriptedPlays mPlays{this, false};
};

} // namespace Mire
