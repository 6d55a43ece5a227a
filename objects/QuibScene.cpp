/*
 * Holds a scene's objects, updates them on separate clocks, draws them back to front and deletes
 * them. Additions, removals and deletions are queued and take effect in ProcessPendingLists, which
 * runs at the end of a normal Update, so the snapshots that Update walks hold no freed pointer,
 * provided nothing calls it from inside an object's own update. Scene objects stand in two lists
 * at once, mObjects for updating and mLayers for drawing, while a GUI object stands in the list of
 * its GUI layer. The active input layer also decides which dialogs are updated and drawn. Once
 * closing is set, CloseNow takes the place of the usual frame and hands over to the app.
 */
#include "objects/QuibScene.h"

#include "framework/MireResourceManager.h"
#include "framework/QuibApp.h"
#include "media/MireFont.h"
#include "objects/AnimSprite.h"
#include "objects/BaseGameObj.h"
#include "objects/Easing.h"
#include "objects/ObjMouseListener.h"
#include "objects/ObjectLists.h"
#include "platform/KMiscTools.h"
#include "platform/KUserInput.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace Mire {

namespace {
// Inserts next to the anchor when the list holds it, else at the end.
template <class List> void InsertNear(List &list, BaseGameObj *obj, const BaseGameObj *anchor, bool after) {
    // With the list A, B, C and the anchor B, the object lands in A, B, X, C when after is set and
    // in A, X, B, C otherwise. An anchor that stands in another list counts as none.
    auto it = anchor ? std::find(list.begin(), list.end(), anchor) : list.end();
    if (it == list.end()) {
        list.push_back(obj);
        return;
    }
    if (after) ++it;
    list.insert(it, obj);
}

// Drawing rank of a GUI layer: the scene objects, then layer 4, then the dialogs 1..3.
int GuiRank(int guiLayer) {
    // Gives 0 for scene objects, 1 for layer 4, and 2, 3, 4 for the dialogs 1, 2, 3. It must match
    // the order in Draw, since IsDrawnAbove relies on it.
    return guiLayer <= 0 ? 0 : guiLayer == 4 ? 1 : guiLayer + 1;
}
} // namespace

QuibScene::QuibScene(QuibApp *app) : mApp(app) {
    for (auto &layer : mLayers)
        layer.reserve(1000);
    if (app) {
        ResourceManager *resources = app->GetResourceManager();
        SharedItemRef<MireFont> font = resources ? resources->GetFont(L"FONT_DEFAULT") : SharedItemRef<MireFont>();
        // The resource manager keeps the font loaded; the scene holds a plain pointer.
        mDefaultFont = font.Get();
        if (!mDefaultFont || !mDefaultFont->GetFace()) {
            mDefaultFont = nullptr;
            KMiscTools::showMessageBox("Error", "<FONT_DEFAULT> not loaded");
            app->QuitWithFailure();
        }
        // A virtual call from a constructor runs this class's Resize, not an override in a derived
        // scene.
        Resize(0, 0, app->GetWidth(), app->GetHeight());
    } else {
        Resize(0, 0, 1024, 768);
    }
    RecomputeScales();
}

QuibScene::~QuibScene() {
    // Every object added and not taken out again is the scene's, wherever it waits.
    std::unordered_set<BaseGameObj *> owned;
    // The set weeds out objects found in more than one list, which would otherwise be deleted
    // twice. The vector keeps the order in which they were found, which the set does not.
    std::vector<BaseGameObj *> order;
    auto collect = [&](const auto &list) {
        for (BaseGameObj *obj : list)
            if (owned.insert(obj).second) order.push_back(obj);
    };
    collect(mObjects);
    for (const auto &list : mGuiLayers)
        collect(list);
    collect(mPendingAdd);
    collect(mPendingDelete);
    // The lists are emptied before the first delete, so an object's destructor that reaches back
    // into the scene finds no neighbour that is already freed.
    mObjects.clear();
    for (auto &layer : mLayers)
        layer.clear();
    for (auto &list : mGuiLayers)
        list.clear();
    mPendingAdd.clear();
    mPendingDelete.clear();
    mPendingRemove.clear();
    mMouseEventSceneList.clear();
    mOverlayList.clear();
    mFocusList.clear();
    for (BaseGameObj *obj : order)
        delete obj;
    mCursorSprite.reset();
}

// Queues the object and calls its OnAddedToRender at once, while it is not yet in a layer list.
// From here on the scene will delete it, even if it is still waiting when the scene goes. A layer
// outside the range is reported and becomes 0.
bool QuibScene::AddToRender(int guiLayer, BaseGameObj *obj) {
    if (!obj) return false;
    obj->mAddedToRender = true;
    obj->mPendingAdd = true;
    if (guiLayer < 0 || guiLayer >= kGuiLayers) {
        KMiscTools::showMessageBox("Error", "QuibScene::AddToRender --> левый Гуи Слой");
        guiLayer = 0;
    }
    obj->mGuiLayer = guiLayer;
    mPendingAdd.push_back(obj);
    obj->OnAddedToRender();
    return true;
}

// Takes the object out without deleting it, so once the request is processed the scene's
// destructor no longer frees it.
bool QuibScene::RemoveFromRender(BaseGameObj *obj) {
    if (!obj) return false;
    obj->mPendingRemove = true;
    obj->mAddedToRender = false;
    // The layer is noted now because a new AddToRender may change mGuiLayer before the queue is
    // processed. An object removed from layer 1 and then added to layer 2 in the same frame is
    // still taken from list 1.
    obj->mRemovalGuiLayer = obj->mGuiLayer;
    mPendingRemove.push_back(obj);
    return true;
}

void QuibScene::DestroyObject(BaseGameObj *obj) {
    // Queued once: a second request for the same object would delete it twice.
    if (!obj || Holds(mPendingDelete, obj)) return;
    // The object stays in its lists until the queue is processed. Until then this mark keeps the
    // update loops for scene and GUI objects from calling it.
    obj->mDead = true;
    obj->mRemovalGuiLayer = obj->mGuiLayer;
    obj->OnRemoved();
    mPendingDelete.push_back(obj);
}

bool QuibScene::SetObjectLayer(BaseGameObj *obj, int layer) {
    if (!obj || !obj->mInScene) return false;
    if (obj->mGuiLayer != 0) {
        KMiscTools::showMessageBox("Error", "QuibScene::SetObjectLayer: Нельзя менять слой у гуи Объекта");
        return false;
    }
    if (layer == obj->mLayer) return true;
    // As unsigned, a negative layer becomes a huge number, so this one comparison rejects both
    // ends of the range.
    if (unsigned(layer) >= unsigned(kObjectLayers)) {
        KMiscTools::showMessageBox("Error", "QuibScene::SetObjectLayer: Заоблачный слой");
        return false;
    }
    if (unsigned(obj->mLayer) >= unsigned(kObjectLayers) || !EraseFirst(mLayers[obj->mLayer], obj)) {
        KMiscTools::showMessageBox("Error", "QuibScene::SetObjectLayer: Объекта нет в своем слое");
        return false;
    }
    mLayers[layer].push_back(obj);
    return true;
}

// The end of a list is reached last by the loops. An object still in the add queue is moved within
// that queue instead, so it is inserted after the others that wait.
bool QuibScene::BringToFront(BaseGameObj *obj) {
    if (!obj) return false;
    auto toEnd = [obj](std::list<BaseGameObj *> &list) {
        auto it = std::find(list.begin(), list.end(), obj);
        if (it == list.end()) return false;
        // splice relinks the node without copying it, and iterators to the other nodes stay valid.
        list.splice(list.end(), list, it);
        return true;
    };
    if (toEnd(mPendingAdd)) return true;
    if (obj->mGuiLayer <= 0) return toEnd(mObjects);
    if (obj->mGuiLayer < kGuiLayers) return toEnd(mGuiLayers[obj->mGuiLayer - 1]);
    return false;
}

bool QuibScene::AddToMouseEventList(BaseGameObj *obj) {
    if (!obj) return false;
    // The opposite request is dropped first, so the later of two calls wins. Without this a remove
    // followed by an add would end as a remove, as ProcessPendingLists handles the adds first.
    EraseFirst(mPendingMouseRemove, obj);
    mPendingMouseAdd.push_back(obj);
    return true;
}

bool QuibScene::RemoveFromMouseEventList(BaseGameObj *obj) {
    if (!obj) return false;
    EraseFirst(mPendingMouseAdd, obj);
    mPendingMouseRemove.push_back(obj);
    return true;
}

namespace {
// A new sprite of the scene at the description's centre, size and layer.
template <class T> T *PlacedSprite(QuibScene *scene, const SpriteDesc &desc) {
    T *sprite = new T(scene);
    sprite->SetPos(desc.x, desc.y);
    sprite->SetSize(desc.width, desc.height);
    sprite->SetLayer(desc.layer);
    return sprite;
}
} // namespace

// The scene owns the sprite it returns, and the caller must not delete it. It enters the lists
// when the pending queue is next processed.
Sprite *QuibScene::CreateSprite(const SpriteDesc &desc) {
    Sprite *sprite = PlacedSprite<Sprite>(this, desc);
    sprite->SetImage(desc.id, 0);
    AddToRender(0, sprite);
    return sprite;
}

AnimSprite *QuibScene::CreateAnimSprite(const SpriteDesc &desc) {
    AnimSprite *sprite = PlacedSprite<AnimSprite>(this, desc);
    sprite->SetAnimation(desc.id, true);
    AddToRender(0, sprite);
    return sprite;
}

// A missing scene, or one without an app, falls back to the global app. The result is null when
// that is missing too.
ResourceManager *ResourcesOf(const QuibScene *scene) {
    MireAppBase *app = scene && scene->GetApp() ? scene->GetApp() : gApp;
    return app ? app->GetResourceManager() : nullptr;
}

// Takes the layer as an argument because the object's own mGuiLayer may already name the place it
// is moving to. mInScene is cleared where the object was really found, so a repeated removal
// changes nothing.
void QuibScene::RemoveObjectNow(BaseGameObj *obj, int guiLayer) {
    obj->mPendingRemove = false;
    if (guiLayer <= 0) {
        if (obj->IsMouseActive()) EraseAll(mMouseEventSceneList, obj);
        const bool inLayer = unsigned(obj->mLayer) < unsigned(kObjectLayers) && Holds(mLayers[obj->mLayer], obj);
        if (inLayer && Holds(mObjects, obj)) {
            EraseFirst(mObjects, obj);
            EraseFirst(mLayers[obj->mLayer], obj);
            obj->mInScene = false;
        }
    } else if (guiLayer < kGuiLayers) {
        if (EraseFirst(mGuiLayers[guiLayer - 1], obj)) obj->mInScene = false;
    }
}

void QuibScene::AddObjectNow(BaseGameObj *obj) {
    obj->mPendingAdd = false;
    // Added to another GUI layer than the one it stands in, the object moves: one object is updated and
    // drawn once.
    if (obj->mInScene) {
        if (obj->mGuiLayer > 0 && Holds(mObjects, obj)) {
            EraseAll(mMouseEventSceneList, obj);
            EraseAll(mObjects, obj);
            if (unsigned(obj->mLayer) < unsigned(kObjectLayers)) EraseAll(mLayers[obj->mLayer], obj);
        }
        // For an object going to layer 0 no list is skipped, so it leaves whichever GUI list held
        // it.
        for (int layer = 1; layer < kGuiLayers; ++layer)
            if (layer != obj->mGuiLayer) EraseAll(mGuiLayers[layer - 1], obj);
    }
    BaseGameObj *anchor = obj->mAnchor.Get();
    const bool after = obj->mInsertAfterAnchor;
    if (obj->mGuiLayer > 0) {
        auto &list = mGuiLayers[obj->mGuiLayer - 1];
        if (Holds(list, obj)) return;
        InsertNear(list, obj, anchor, after);
        obj->mInScene = true;
        return;
    }
    if (Holds(mObjects, obj)) return;
    // An impossible layer becomes 0, the one drawn last and so in front of the other scene layers.
    if (unsigned(obj->mLayer) >= unsigned(kObjectLayers)) obj->mLayer = 0;
    auto &layer = mLayers[obj->mLayer];
    if (!Holds(layer, obj)) {
        // The anchor is looked up in the two lists separately. If it stands in a different drawing
        // layer, the object is placed beside it in the update order but at the end of its own
        // layer.
        InsertNear(mObjects, obj, anchor, after);
        InsertNear(layer, obj, anchor, after);
    }
    obj->mInScene = true;
    // Serials grow with each insertion among the scene objects. SortLayer uses them to order
    // objects of equal depth.
    obj->mSerial = mSerialCounter++;
    if (obj->IsMouseActive() && !Holds(mMouseEventSceneList, obj)) mMouseEventSceneList.push_back(obj);
}

// The order matters: removals come before additions, so an object taken out and added again in one
// frame ends up in the scene, and deletions come last, after waiting objects have been placed.
void QuibScene::ProcessPendingLists() {
    while (!mPendingMouseAdd.empty()) {
        BaseGameObj *obj = mPendingMouseAdd.back();
        mPendingMouseAdd.pop_back();
        // GUI objects are turned away here, as this list serves the scene layers.
        if (obj->mGuiLayer <= 0 && !Holds(mMouseEventSceneList, obj)) mMouseEventSceneList.push_back(obj);
    }
    while (!mPendingMouseRemove.empty()) {
        BaseGameObj *obj = mPendingMouseRemove.back();
        mPendingMouseRemove.pop_back();
        EraseFirst(mMouseEventSceneList, obj);
    }
    while (!mPendingRemove.empty()) {
        BaseGameObj *obj = mPendingRemove.back();
        mPendingRemove.pop_back();
        RemoveObjectNow(obj, obj->mRemovalGuiLayer);
    }
    // Taken from the front, so objects added first stand first in their list and are drawn below
    // later ones, unless an anchor or a sort says otherwise.
    while (!mPendingAdd.empty()) {
        BaseGameObj *obj = mPendingAdd.front();
        mPendingAdd.pop_front();
        AddObjectNow(obj);
    }
    // The queue is read again on each pass, so objects destroyed by OnObjectDeleted or by a
    // destructor go in this same call.
    while (!mPendingDelete.empty()) {
        BaseGameObj *obj = mPendingDelete.back();
        mPendingDelete.pop_back();
        RemoveObjectNow(obj, obj->mRemovalGuiLayer);
        OnObjectDeleted(obj);
        // Whatever still names the object forgets it before it goes.
        EraseAll(mObjects, obj);
        if (unsigned(obj->mLayer) < unsigned(kObjectLayers)) EraseAll(mLayers[obj->mLayer], obj);
        for (auto &list : mGuiLayers)
            EraseAll(list, obj);
        EraseAll(mMouseEventSceneList, obj);
        EraseAll(mPendingMouseAdd, obj);
        EraseAll(mPendingMouseRemove, obj);
        EraseAll(mPendingAdd, obj);
        EraseAll(mPendingRemove, obj);
        EraseAll(mPendingDelete, obj);
        EraseAll(mOverlayList, obj);
        EraseAll(mFocusList, obj);
        delete obj;
    }
}

// False also means that the order is unknown, for instance when one of the objects is not in its
// list yet.
bool QuibScene::IsDrawnAbove(const BaseGameObj *a, const BaseGameObj *b) const {
    if (!a || !b || a == b) return false;
    const int rankA = GuiRank(a->mGuiLayer), rankB = GuiRank(b->mGuiLayer);
    if (rankA != rankB) return rankA > rankB;
    if (a->mGuiLayer <= 0) {
        // The lower layer number wins, because Draw goes from the highest layer down to 0.
        if (a->mLayer != b->mLayer) return a->mLayer < b->mLayer;
        if (unsigned(a->mLayer) >= unsigned(kObjectLayers)) return false;
        const auto &layer = mLayers[a->mLayer];
        const auto ia = std::find(layer.begin(), layer.end(), a), ib = std::find(layer.begin(), layer.end(), b);
        return ia != layer.end() && ib != layer.end() && ia > ib;
    }
    // Later in the list means drawn later, so meeting b first proves that a lies above it.
    for (const BaseGameObj *obj : mGuiLayers[a->mGuiLayer - 1]) {
        if (obj == b) return true;
        if (obj == a) return false;
    }
    return false;
}

void QuibScene::RemoveFocusListener(BaseGameObj *obj) {
    EraseFirst(mFocusList, obj);
}

// A scale is window pixels per view unit: a window 2048 wide over a view 1024 wide gives 2. It
// must be called after a change to either size, or drawing and mouse positions no longer agree.
void QuibScene::RecomputeScales() {
    mSceneView.scaleX = float(mWidth) / mSceneView.width;
    mSceneView.scaleY = float(mHeight) / mSceneView.height;
    mGuiView.scaleX = float(mWidth) / mGuiView.width;
    mGuiView.scaleY = float(mHeight) / mGuiView.height;
}

void QuibScene::NotifyViewResized() {
    // Walks a copy, as a handler may change the lists.
    for (BaseGameObj *obj : Snapshot(mObjects))
        obj->OnViewResized();
    for (const auto &list : mGuiLayers)
        for (BaseGameObj *obj : Snapshot(list))
            obj->OnViewResized();
}

namespace {
void SetViewSize(SceneView &view, float width, float height) {
    // The lower bounds keep the divisions in RecomputeScales away from zero, even for an empty
    // zoom rectangle.
    view.width = std::max(width, 4.0f);
    view.height = std::max(height, 3.0f);
    view.halfWidth = view.width * 0.5f;
    view.halfHeight = view.height * 0.5f;
}
} // namespace

void QuibScene::SetGuiViewSize(float width, float height) {
    SetViewSize(mGuiView, width, height);
    RecomputeScales();
    NotifyViewResized();
}

void QuibScene::SetSceneViewSize(float width, float height) {
    SetViewSize(mSceneView, width, height);
    RecomputeScales();
    NotifyViewResized();
}

Vec2 QuibScene::ViewToScreen(float x, float y, bool guiView) const {
    const SceneView &v = guiView ? mGuiView : mSceneView;
    // The view's top left corner maps to pixel 0, 0. With centre 512, half width 512 and scale 2,
    // x = 600 gives (600 - 0) * 2 = 1200, and ScreenToView turns 1200 back into 600.
    return Vec2{(x - (v.centreX - v.halfWidth)) * v.scaleX, (y - (v.centreY - v.halfHeight)) * v.scaleY};
}

Vec2 QuibScene::ScreenToView(float x, float y, bool guiView) const {
    const SceneView &v = guiView ? mGuiView : mSceneView;
    // A widget of no size maps every pixel to the view's corner rather than dividing by 0.
    return Vec2{v.centreX - v.halfWidth + (v.scaleX != 0 ? x / v.scaleX : 0.0f),
                v.centreY - v.halfHeight + (v.scaleY != 0 ? y / v.scaleY : 0.0f)};
}

// Sets the goal without moving anything. The rectangle 100, 50, 500, 350 becomes centre 300, 200
// and size 400 by 300. StartCameraZoom then takes the present view as the start.
void QuibScene::SetCameraZoomRect(float left, float top, float right, float bottom) {
    mZoom.targetX = (left + right) * 0.5f;
    mZoom.targetY = (top + bottom) * 0.5f;
    mZoom.targetWidth = right - left;
    mZoom.targetHeight = bottom - top;
}

void QuibScene::StartCameraZoom(float seconds, int easing) {
    mZoom.startX = mSceneView.centreX;
    mZoom.startY = mSceneView.centreY;
    mZoom.startWidth = mSceneView.width;
    mZoom.startHeight = mSceneView.height;
    mZoom.elapsed = 0;
    mZoom.duration = seconds;
    mZoom.easing = easing;
    mZoom.active = true;
}

void QuibScene::UpdateCameraZoom(float ticks) {
    // Elapsed against duration first: a zoom of duration 0 finishes at once.
    const float t = mZoom.duration > 0 ? mZoom.elapsed / mZoom.duration : 1.0f;
    if (mZoom.elapsed >= mZoom.duration || t > 1.0f || std::fabs(t - 1.0f) < 1e-8f) {
        mSceneView.centreX = mZoom.targetX;
        mSceneView.centreY = mZoom.targetY;
        // Cleared before the callback, so that OnCameraZoomDone may start another zoom without
        // having it switched off again.
        mZoom.active = false;
        SetSceneViewSize(mZoom.targetWidth, mZoom.targetHeight);
        OnCameraZoomDone(mZoom.targetWidth, mZoom.targetHeight);
        return;
    }
    auto ease = [this, t](float from, float to) {
        // With an unknown easing the view stays at its start and jumps to the target when the time
        // is up.
        return IsEaseType(mZoom.easing) ? EaseInterpolate(mZoom.easing, from, to, t) : from;
    };
    mSceneView.centreX = ease(mZoom.startX, mZoom.targetX);
    mSceneView.centreY = ease(mZoom.startY, mZoom.targetY);
    SetSceneViewSize(ease(mZoom.startWidth, mZoom.targetWidth), ease(mZoom.startHeight, mZoom.targetHeight));
    // Duration is in seconds and a tick counts as a hundredth of one: 100 ticks complete a zoom of
    // 1 second. Adding after the step means the first one shows the start position.
    mZoom.elapsed += ticks * 0.01f;
}

void QuibScene::SetCursorImage(const std::wstring &cursorId, float offsetX, float offsetY, float width,
                               float height) {
    mCursorId = cursorId;
    mCursorOffsetX = offsetX;
    mCursorOffsetY = offsetY;
    mCursorWidth = width;
    mCursorHeight = height;
    // The values are kept even when no sprite exists yet, and the first Update then uses the
    // stored id. An empty id leaves the present picture in place.
    if (!mCursorSprite || cursorId.empty()) return;
    // rfind from position 0 can match at the start alone, so this tests for the prefix. Other ids
    // are taken as animations.
    if (cursorId.rfind(L"IMAGE_", 0) == 0)
        mCursorSprite->SetStaticImage(cursorId);
    else
        mCursorSprite->SetAnimation(cursorId, false);
}

void QuibScene::SetInputLayer(int layer) {
    // Only the dialog layers 0..3 can take the mouse; anything else would index past the lists.
    layer = std::clamp(layer, 0, kGuiLayers - 2);
    // The hover is cancelled while the old layer is still the active one.
    if (layer != mActiveGuiLayer) CancelHover(true);
    // A direct switch overrides a delayed one that is still waiting.
    mDelayedLayer.pending = false;
    mActiveGuiLayer = layer;
}

// There is one slot, so a second call replaces the first. The layer is clamped when the time
// comes, in SetInputLayer.
void QuibScene::SetInputLayerDelayed(int layer, double seconds) {
    mDelayedLayer.pending = true;
    mDelayedLayer.due = GetGuiClock() + seconds;
    mDelayedLayer.layer = layer;
}

// Timers run on the GUI clock, which is stepped while the scene is paused too, so they still fire
// then.
void QuibScene::SetTimer(int timerId, double delay) {
    mTimers.Set(timerId, GetGuiClock() + delay);
}

void QuibScene::SetNamedTimer(int timerId, double delay, const std::string &name) {
    mTimers.Set(timerId, GetGuiClock() + delay, name);
}

bool QuibScene::KillTimer(int timerId) {
    return mTimers.Kill(timerId);
}

void QuibScene::SetPaused(bool paused, bool freezeTopLayer) {
    const bool changed = paused != mPaused;
    mPaused = paused;
    mTopLayerFrozen = freezeTopLayer;
    // Called on a real change alone, although the freeze flag is taken over each time.
    if (changed) OnStateReset(paused);
}

void QuibScene::CloseNow() {
    mCursorSprite.reset();
    // Puts waiting objects into their lists first, so that the loops below reach them.
    ProcessPendingLists();
    for (auto &list : mGuiLayers)
        for (BaseGameObj *obj : Snapshot(list))
            obj->Destroy();
    for (BaseGameObj *obj : Snapshot(mObjects))
        obj->Destroy();
    ProcessPendingLists();
    // The handover to the app happens once, however often a closing scene is updated.
    if (mHandedOver) return;
    mHandedOver = true;
    if (!mApp) return;
    mApp->ReleaseSpareMemoryAfterFrame();
    mApp->GoToStartScene(this);
}

void QuibScene::Update() {
    if (!mCursorCreated) {
        mCursorCreated = true;
        mCursorSprite = std::make_unique<AnimSprite>(this);
        mCursorSprite->mUsesGuiClock = true;
        mCursorSprite->SetSize(64, 64);
        if (!mCursorId.empty()) SetCursor(mCursorId, 28, 29);
    }
    Widget::Update();
    // Nothing after CloseNow may run, as the objects are gone and the app has been told to move
    // on.
    if (mClosing) {
        CloseNow();
        return;
    }
    mGuiClock.Step();
    const double gui = GetGuiClock();
    if (mDelayedLayer.pending && SceneTimerList::Reached(gui, mDelayedLayer.due)) SetInputLayer(mDelayedLayer.layer);
    if (mHoverRefreshArmed && mHoverRefreshDue < gui) MouseMove(mLastWindowX, mLastWindowY);
    // Dialogs above the active layer stand still: with layer 2 active, lists 1 and 2 are updated
    // and list 3 waits. Draw uses the same limit.
    for (int layer = 1; layer <= mActiveGuiLayer; ++layer)
        for (BaseGameObj *obj : Snapshot(mGuiLayers[layer - 1]))
            if (!obj->mDead) obj->Update(gui);
    // Layer 4 has its own clock, stepped when the layer holds objects and is not frozen, so it can
    // stop apart from the dialogs.
    if (!mGuiLayers[3].empty() && !mTopLayerFrozen) {
        const double top = GetTopLayerClock();
        for (BaseGameObj *obj : Snapshot(mGuiLayers[3]))
            if (!obj->mDead) obj->Update(top);
        mTopClock.Step();
    }
    OnGuiUpdate(gui);
    mTimers.ApplyKills();
    TimerEvent fired(0, 0);
    // At most one timer fires per frame. If two are due together, the second waits for a later
    // Update.
    if (mTimers.TakeDue(gui, fired)) {
        OnTimer(fired.timerId);
        OnNamedTimer(fired.timerId, fired.name);
    }
    // In a pause the scene clock is not stepped and the objects on the GUI clock alone go on. The
    // queues are still processed, so objects can come and go meanwhile.
    if (mPaused) {
        for (BaseGameObj *obj : Snapshot(mObjects))
            if (obj->mUsesGuiClock && !obj->mDead) obj->Update(gui);
        ProcessPendingLists();
        MarkDirty();
        return;
    }
    mSceneClock.Step();
    const double scene = GetSceneClock();
    if (mCursorVisible && mCursorSprite) mCursorSprite->Update(gui);
    const std::vector<BaseGameObj *> overlay = Snapshot(mOverlayList);
    for (BaseGameObj *obj : overlay)
        if (Holds(mOverlayList, obj)) obj->Update(gui);
    for (BaseGameObj *obj : Snapshot(mObjects))
        if (!obj->mDead) obj->Update(obj->mUsesGuiClock ? gui : scene);
    OnSceneUpdate(scene);
    if (SceneTimerList::Reached(scene, mSecondMark)) {
        OnSecond(scene);
        // Counted from now rather than from the old mark, so a long frame brings no burst of
        // calls: firing at 5.3 sets the next mark to 6.3.
        mSecondMark = scene + 1.0;
    }
    ProcessPendingLists();
}

void QuibScene::UpdateSmooth(float ticks) {
    if (mClosing) return;
    MarkDirty();
    if (mZoom.active) {
        UpdateCameraZoom(ticks);
        // The frame that ends a zoom skips the tweens, unless the callback has already started a
        // new zoom.
        if (!mZoom.active) return;
    }
    for (int layer = 1; layer <= mActiveGuiLayer; ++layer)
        for (BaseGameObj *obj : Snapshot(mGuiLayers[layer - 1]))
            if (!obj->mDead) obj->UpdateTweens(ticks);
    if (!mGuiLayers[3].empty() && !mTopLayerFrozen)
        for (BaseGameObj *obj : Snapshot(mGuiLayers[3]))
            if (!obj->mDead) obj->UpdateTweens(ticks);
    if (!mPaused) {
        for (BaseGameObj *obj : Snapshot(mObjects))
            if (!obj->mDead) obj->UpdateTweens(ticks);
        const double gui = GetGuiClock();
        // Overlay objects get Update here as well as in the main Update, so their code must cope
        // with several calls at the same clock value.
        for (BaseGameObj *obj : Snapshot(mOverlayList))
            if (Holds(mOverlayList, obj)) obj->Update(gui);
    } else {
        for (BaseGameObj *obj : Snapshot(mObjects))
            if (obj->mUsesGuiClock && !obj->mDead) obj->UpdateTweens(ticks);
    }
}

void QuibScene::SortLayer(int index) {
    auto &layer = mLayers[index];
    if (mLayerSortMode[index] == 1) {
        // Sorts by a point on the object's height, and the greater value is drawn later, in front.
        // At y 100 with factor 1 and half height 20 the key is 120, which covers an object whose
        // key is 115.
        auto key = [](const BaseGameObj *obj) { return obj->mY + obj->mSortFactor * obj->mHalfHeight; };
        std::sort(layer.begin(), layer.end(),
                  [&key](const BaseGameObj *a, const BaseGameObj *b) { return key(a) < key(b); });
        // Equal keys would swap from frame to frame: the first of a tie moves down a little, which
        // orders the pair from the next frame on.
        for (size_t i = 1; i < layer.size(); ++i)
            if (std::fabs(key(layer[i - 1]) - key(layer[i])) < 1e-8f) layer[i - 1]->mY += 0.0005f;
    } else if (mLayerSortMode[index] == 5) {
        std::sort(layer.begin(), layer.end(), [](const BaseGameObj *a, const BaseGameObj *b) {
            // Greater depth comes first and so lies behind. The serial settles ties, with the
            // older object below. Modes other than 1 and 5 keep the order of insertion.
            if (a->mDepth != b->mDepth) return a->mDepth > b->mDepth;
            return a->mSerial < b->mSerial;
        });
    }
}

void QuibScene::Draw(Graphics *g) {
    if (mClosing) return;
    const float width = float(mWidth), height = float(mHeight);
    for (int layer = kObjectLayers - 1; layer >= 0; --layer) {
        SortLayer(layer);
        for (BaseGameObj *obj : Snapshot(mLayers[layer]))
            obj->DrawObject(g, width, height);
    }
    // Layer 4 is drawn over the scene and under the dialogs, whichever input layer is active. The
    // cursor covers these, and the overlay objects cover even the cursor.
    for (BaseGameObj *obj : Snapshot(mGuiLayers[3]))
        obj->DrawObject(g, width, height);
    for (int layer = 1; layer <= mActiveGuiLayer; ++layer)
        for (BaseGameObj *obj : Snapshot(mGuiLayers[layer - 1]))
            obj->DrawObject(g, width, height);
    if (mCursorVisible && mCursorSprite) DrawCursor(g);
    for (BaseGameObj *obj : Snapshot(mOverlayList))
        obj->DrawObject(g, width, height);
}

void QuibScene::DrawCursor(Graphics *g) {
    // While frozen, the cursor stays at the last stored position instead of following the mouse.
    if (!mPointerFrozen) {
        mPointerX = KUserInput::getMouseX();
        mPointerY = KUserInput::getMouseY();
    }
    if (!Contains(mPointerX, mPointerY)) return;
    // The offset leads from the pointer to the sprite's centre. With the pointer at 100, offset 28
    // and width 64, the left edge is 100 + 28 - 32 = 96.
    const float centreX = mPointerX + mCursorOffsetX, centreY = mPointerY + mCursorOffsetY;
    mCursorSprite->DrawAt(g, centreX - mCursorWidth * 0.5f, centreY - mCursorHeight * 0.5f, mCursorWidth,
                          mCursorHeight);
}

void QuibScene::OnFirstAdded() {
    Widget::OnFirstAdded();
    OnAttach();
    // Objects added in OnAttach are placed right away, so they are in the lists before the first
    // Update.
    ProcessPendingLists();
}

void QuibScene::ScreenResized(int width, int height) {
    Resize(0, 0, width, height);
}

void QuibScene::Resize(int x, int y, int width, int height) {
    Widget::Resize(x, y, width, height);
    // The scales come before the notice, so that objects reading them in OnViewResized get the new
    // values.
    RecomputeScales();
    NotifyViewResized();
}

void QuibScene::AppGotFocus() {
    Widget::AppGotFocus();
    // Objects hear about focus when they stand in mFocusList. The others are not paused by a loss
    // of focus here.
    for (BaseGameObj *obj : Snapshot(mFocusList))
        obj->Resume();
}

void QuibScene::AppLostFocus() {
    Widget::AppLostFocus();
    for (BaseGameObj *obj : Snapshot(mFocusList))
        obj->Pause();
}

} // namespace Mire
