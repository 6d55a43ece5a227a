/*
 * Opens, runs and closes one close-up view over a scene. Build reads the close-up's records, has
 * the scene create an object for each, sizes a frame to the widest one and ends by calling OnTimer
 * directly to wire cross-fades and tell the scene. The objects are kept twice, by id for the
 * lookups and script operations and in creation order for walking and destroying them. Backdrop
 * clicks, the close button and the delayed-close timer all end in Close, where separate flags
 * guard the glint stack, the scene's close-up stack and the teardown, so the closing paths may
 * overlap.
 */
#include "scenes/CloseUpLoaderBase.h"

#include "media/MireSfxTable.h"
#include "objects/AnimSprite.h"
#include "objects/AnimSpriteExt.h"
#include "objects/CrossFade.h"
#include "objects/ImagePlayer.h"
#include "objects/MagicParticleEffect.h"
#include "objects/MovieObj.h"
#include "objects/Text.h"
#include "objects/VertexAnimObj.h"
#include "platform/KMiscTools.h"
#include "platform/MireString.h"
#include "scenes/GameUiFactory.h"
#include "scenes/HoGameSceneGlints.h"
#include "scenes/KeySceneBase.h"
#include "scenes/SceneLookupObserver.h"
#include "scenes/SceneScriptOps.h"
#include "scenes/XmlScene.h"

#include <cmath>

namespace Mire {

namespace {

// Timer ids told apart in OnTimer. CloseAfter hands this one to SetTimer; kOpened is passed to
// OnTimer straight from Build.
constexpr int kDelayedClose = -2000;
constexpr int kOpened = 0;

void ShowNotFound(const char *prefix, const std::string &id) {
    KMiscTools::showMessageBox("CloseUpLoaderBase Error", (prefix + id + " not found!").c_str());
}

// Types left out when the frame is sized, so a large click area does not stretch the frame.
bool IsCatcherType(const std::string &type) {
    return type == "CatcherClick" || type == "CatcherTeleport" || type == "CatcherCloseUp";
}

} // namespace

CloseUpLoaderBase::CloseUpLoaderBase(QuibScene *scene) : Sprite(scene) {}

CloseUpLoaderBase::~CloseUpLoaderBase() = default;

// Null when the close-up sits in a scene of another class, so callers test the result before using
// it.
HoGameScene *CloseUpLoaderBase::PlayableScene() const {
    return dynamic_cast<HoGameScene *>(mScene);
}

Sprite *CloseUpLoaderBase::GetCloseButton() const {
    return mCloseButton.GetLive();
}

std::vector<BaseGameObj *> CloseUpLoaderBase::GetObjects() const {
    std::vector<BaseGameObj *> objects;
    // The list holds handles, and those that no longer yield an object are skipped, so the result
    // can be shorter than the number created.
    for (const ObjHandle<BaseGameObj> &handle : mObjectOrder)
        if (BaseGameObj *obj = handle.Get()) objects.push_back(obj);
    return objects;
}

void CloseUpLoaderBase::Build(const std::string &closeUpId, int layer, int guiLayer, bool note,
                              const std::string &frameType) {
    HoGameScene *scene = PlayableScene();
    GameUiFactory *ui = GetGameUiFactory();
    // Pushed here and popped in Close under mGlintPopped, which keeps the two calls balanced.
    if (scene)
        if (HoGameScene::GlintsDistribute *glints = scene->GetGlints())
            glints->PushCloseUp(WidenString(closeUpId));

    mLayerL = layer;
    mGuiLayerG = guiLayer;
    mNote = note;
    mClosing = false;
    mClosedMark = false;
    mDepth = 10000;
    SetMouseListener(this);
    SetMouseBlocking(true);
    SetImage(L"IMAGE_FG_BLACK");
    // Starts transparent and fades to 128 of 255, so the location stays visible, about half
    // darkened. The position is the centre: 640, 384 with size 1280 by 768 covers 0 to 1280 and 0
    // to 768.
    SetAlpha(0);
    Setup(layer, 640, 384, 1280, 768);
    mScene->AddToRender(guiLayer, this);
    FadeTo(128, 0.25f, 0);

    auto *location = dynamic_cast<KeySceneBase *>(scene);
    if (location) {
        // The location's back catcher stays off while a close-up is open. Close turns it on again
        // once the stack of open close-ups is empty.
        if (ui && location->GetBackCatcher()) ui->DisableCatcher(location->GetBackCatcher(), true);
        location->SetOpenCloseUpId(closeUpId);
    }

    mCloseUpId = closeUpId;
    std::vector<SceneObjectRecord> records;
    const std::string sceneId = scene ? scene->GetSceneId() : std::string();
    XmlScene::ReadSceneFile(sceneId, closeUpId, records);
    for (const SceneObjectRecord &record : records) {
        // The scene's close-up hook gets the first chance and the general factory is the fallback.
        // A record that neither turns into an object is skipped here, yet it still counts when the
        // frame is sized below. Without a playable scene no objects are made.
        BaseGameObj *obj = scene ? scene->CreateCloseUpObject(record.id, record) : nullptr;
        if (!obj && scene) obj = scene->CreateSceneObject(WidenString(closeUpId), record);
        if (!obj) continue;
        mScene->AddToRender(guiLayer, obj);
        obj->SetLayer(layer);
        // For a CatcherCloseUp the record's layer is not a depth: it becomes the object layer
        // further down, once the UI factory has accepted the object as a catcher.
        if (record.type != "CatcherCloseUp") obj->mDepth = record.layer;
        mScene->mLayerSortMode[layer] = 5;
        if (auto *player = dynamic_cast<ImagePlayer *>(obj)) {
            player->SetFramesLayer(layer);
            player->SetFramesDepth(record.layer);
        }
        const bool catcher = ui && ui->MarkCloseUpCatcher(obj);
        if (catcher && record.type == "CatcherCloseUp") obj->SetLayer(record.layer);
        // An ImageAnim never takes the mouse, even if its factory gave it a listener. Other types
        // keep the listener they came with and get the null one only when they have none.
        if (record.type == "ImageAnim") {
            obj->SetMouseBlocking(false);
            obj->SetMouseListener(ObjMouseListener::GetNullListener());
        } else {
            obj->SetMouseBlocking(!record.closeupNoBlockMouse);
            if (!obj->mMouseListener) obj->SetMouseListener(ObjMouseListener::GetNullListener());
        }
        if (ui) ui->SetPickUpCloseUp(obj, this);
        obj->SetName(record.id);
        // With a repeated id the later object replaces the earlier one in the map, so lookups find
        // only the last. Both stay in mObjectOrder, so DestroyContents still reaches both.
        mObjects[record.id] = obj;
        mObjectOrder.emplace_back(obj);
        mRecords[record.id] = record;
        if (scene) scene->OnCloseUpObjectCreated(record.id, obj);
    }

    // The frame surrounds the widest object (then the tallest of those, the first on ties).
    const SceneObjectRecord *biggest = nullptr;
    // Sizes are compared in whole pixels. For example, 300.7 by 200 followed by 300.2 by 250 tie
    // at width 300, and the second wins on height 250 against 200. The pointer refers into
    // records, which must not change until the frame fields are set.
    for (const SceneObjectRecord &record : records) {
        if (IsCatcherType(record.type)) continue;
        if (!biggest || std::floor(record.size.x) > std::floor(biggest->size.x) ||
            (std::floor(record.size.x) == std::floor(biggest->size.x) &&
             std::floor(record.size.y) > std::floor(biggest->size.y)))
            biggest = &record;
    }
    // A record's position is its centre: 640, 384 with size 600 by 400 gives left 340 and top 184.
    // When there are only catchers or no records, the frame fields keep their earlier values.
    if (biggest) {
        mFrameWidth = biggest->size.x;
        mFrameHeight = biggest->size.y;
        mFrameLeft = biggest->pos.x - mFrameWidth / 2;
        mFrameTop = biggest->pos.y - mFrameHeight / 2;
    }

    // A note gets no frame and so no close button, which leaves the backdrop to take the closing
    // click.
    if (note) {
        PlaySfx("misc/open_note_closeup");
    } else {
        PlaySfx("misc/open_not_note_closeup");
        // Kind 0 is the square frame and also the result for any unknown name. Kinds 1 to 3 select
        // a row of the circle table in BuildFrame.
        int kind = 0;
        if (frameType == "circleBig")
            kind = 1;
        else if (frameType == "circleMiddle")
            kind = 2;
        else if (frameType == "circleSmall")
            kind = 3;
        BuildFrame(kind);
    }
    // Called directly rather than through a timer, and last: wiring the cross-fades looks up
    // sprites by id, and the scene's opened hook may expect the objects and frame to exist.
    OnTimer(kOpened);
}

// The position is the part's centre. Storing the part in mFrameParts is what lets
// LowerObjectLayers and DestroyContents reach it, so frame sprites should be made through here.
Sprite *CloseUpLoaderBase::AddFramePart(const std::string &image, int cell, float x, float y, float width,
                                        float height) {
    auto *part = new Sprite(mScene);
    part->SetImageNarrow(image, cell);
    part->Setup(mLayerL, x, y, width, height);
    part->mDepth = 0;
    mScene->AddToRender(mGuiLayerG, part);
    mFrameParts.emplace_back(part);
    return part;
}

void CloseUpLoaderBase::AddFrameEdge(const std::string &image, int cell, float x, float y, float length,
                                     bool horizontal) {
    // The edge image is always set up 700 long and cropped equally at both ends, leaving length /
    // 700 of it. A length of 420 gives c = 280 / 1400 = 0.2, so 0.2 to 0.8 remains, which is 420
    // pixels. The length must not exceed 700, or c turns negative.
    const float c = (700.0f - length) / 1400.0f;
    Sprite *edge =
        horizontal ? AddFramePart(image, cell, x, y, 700, 42) : AddFramePart(image, cell, x, y, 42, 700);
    if (horizontal)
        edge->SetCrop(c, 0, 1 - c, 1);
    else
        edge->SetCrop(0, c, 1, 1 - c);
}

void CloseUpLoaderBase::AddFrameCorner(int cell, float x, float y) {
    AddFramePart("IMAGE_CONERS", cell, x, y, 64, 64);
}

void CloseUpLoaderBase::BuildFrame(int kind) {
    const float X = mFrameLeft, Y = mFrameTop, W = mFrameWidth, H = mFrameHeight;
    Sprite *button = nullptr;
    if (kind == 0) {
        // An edge of length W - 42 centred on the side runs from X + 21 to X + W - 21, which is
        // exactly where the corner pieces have their centres, so the 64 pixel corners cover the
        // joints.
        AddFrameEdge("IMAGE_LINEW", 0, X + W / 2, Y, W - 42, true);
        AddFrameEdge("IMAGE_LINEW", 1, X + W / 2, Y + H - 1, W - 42, true);
        AddFrameEdge("IMAGE_LINEH", 0, X - 3, Y + H / 2, H - 42, false);
        AddFrameEdge("IMAGE_LINEH", 1, X + W + 3, Y + H / 2, H - 42, false);
        AddFrameCorner(0, X + 21, Y + 21);
        AddFrameCorner(1, X + W - 21, Y + 21);
        AddFrameCorner(2, X + 21, Y + H - 21);
        AddFrameCorner(3, X + W - 21, Y + H - 21);
        button = AddFramePart("IMAGE_XBT", 0, X + W - 17, Y + 21, 86, 86);
        button->SetHitPolygon("-0.363, -0.810, 0.884, -1.000, 0.928, 0.344, 0.010, 0.123");
        mSquareCloseButton = true;
    } else {
        const float cx = X + W / 2, cy = Y + H / 2;
        // Size of each ring and the close button's offset from its centre. Since y grows
        // downwards, a negative dy puts the button up and to the right: for the big ring, 194 and
        // -200 lie about 279 from the centre, just past the radius of 270. The ring keeps this
        // fixed size whatever the object measures; only its centre comes from the frame rectangle.
        static const struct {
            const char *image;
            float width, height, dx, dy;
        } kCircles[3] = {{"IMAGE_CIRCLECU_BIG", 540, 540, 194, -200},
                         {"IMAGE_CIRCLECU_MIDDLE", 398, 398, 134, -161},
                         {"IMAGE_CIRCLECU_SMALL", 316, 314, 111, -122}};
        // Needs kind 1 to 3; any other nonzero value would read outside the table.
        const auto &circle = kCircles[kind - 1];
        AddFramePart(circle.image, 0, cx, cy, circle.width, circle.height);
        button = AddFramePart("IMAGE_XBTC", 0, cx + circle.dx, cy + circle.dy, 56, 58);
        button->SetHitPolygon("-0.732, -0.688, 0.000, -0.948, 0.702, -0.643, 1.000, -0.015, 0.732, 0.570, "
                              "-0.015, 0.904, -0.682, 0.550, -0.977, 0.020");
        mSquareCloseButton = false;
    }
    // The listener is a member of this close-up, so the button must not outlive it. Close destroys
    // the button at once and the close-up itself only after its fade.
    button->SetMouseListener(&mCornerListener);
    mCloseButton = button;
}

void CloseUpLoaderBase::LowerObjectLayers() {
    // The square frame's button is held back so that it enters layer 3 after the other parts. A
    // circle's button gets no such treatment and moves in creation order.
    Sprite *button = mSquareCloseButton ? GetCloseButton() : nullptr;
    for (const ObjHandle<Sprite> &part : mFrameParts)
        if (Sprite *sprite = part.GetLive(); sprite && sprite != button) sprite->SetLayer(3);
    if (button) button->SetLayer(3);
}

// Pairs by name: a cross-fade called "lamp" needs the sprites "lamp-1_sm" and "lamp-2_sm" in the
// same close-up. If either is absent or of another class, a message box appears and that
// cross-fade is not started.
void CloseUpLoaderBase::WireCrossFades() {
    for (BaseGameObj *obj : GetObjects()) {
        auto *crossFade = dynamic_cast<CrossFadeLightMap *>(obj);
        if (!crossFade) continue;
        const std::string name = obj->GetName();
        AnimSprite *first = FindAnimSprite(name + "-1_sm");
        AnimSprite *second = FindAnimSprite(name + "-2_sm");
        if (first && second) {
            crossFade->SetFirstObject(first);
            crossFade->SetSecondObject(second);
            crossFade->Start(false);
        } else {
            KMiscTools::showMessageBox(name.c_str(), "No initialized crossfade sprites detected in closeup!");
        }
    }
}

void CloseUpLoaderBase::OnItemPickedUp(BaseGameObj *, const std::wstring &itemId) {
    if (auto *location = dynamic_cast<KeySceneBase *>(mScene)) location->OnItemPickedUp(itemId);
}

void CloseUpLoaderBase::MarkClosed() {
    // The pop below removes whatever is on top, without checking that it is this close-up. The
    // flag stops a second call from removing the one beneath: with A and B open, CloseAfter on B
    // leaves A, and the later Close on B must not remove A too.
    if (mClosedMark) return;
    mClosedMark = true;
    HoGameScene *scene = PlayableScene();
    if (!scene) return;
    if (!scene->mOpenCloseUps.empty()) scene->mOpenCloseUps.pop_back();
    scene->mCurrentCloseUp = scene->mOpenCloseUps.empty() ? nullptr : scene->mOpenCloseUps.back();
    if (auto *location = dynamic_cast<KeySceneBase *>(scene))
        location->SetOpenCloseUpId(scene->mCurrentCloseUp ? scene->mCurrentCloseUp->GetId() : std::string());
}

// During the delay the close-up is still drawn with its contents, but the scene already counts it
// as closed: IsMarkedClosed is true while IsClosing is still false.
void CloseUpLoaderBase::CloseAfter(float seconds) {
    MarkClosed();
    SetTimer(seconds, kDelayedClose);
}

void CloseUpLoaderBase::Close() {
    HoGameScene *scene = PlayableScene();
    // A close-up closed twice (a delayed close after a click) leaves the glint stack only once.
    if (scene && !mGlintPopped) {
        mGlintPopped = true;
        if (HoGameScene::GlintsDistribute *glints = scene->GetGlints()) glints->PopCloseUp();
    }
    // Must come before the location is told and before the empty-stack test below, as both depend
    // on this close-up being off the stack.
    MarkClosed();
    if (mClosing) return;
    FadeTo(0, 0.25f, 0);
    // Slightly longer than the 0.25 second fade, so the backdrop can finish fading before it goes.
    // The contents do not fade; they are destroyed straight away.
    DestroyAfter(0.28);
    mClosing = true;
    DestroyContents();
    if (auto *location = dynamic_cast<KeySceneBase *>(scene)) {
        location->OnCloseUpClosed(mCloseUpId);
        GameUiFactory *ui = GetGameUiFactory();
        // With another close-up still open underneath, the back catcher has to stay disabled.
        if (ui && location->mOpenCloseUps.empty() && location->GetBackCatcher())
            ui->EnableCatcher(location->GetBackCatcher());
        location->SetCursor(L"ANIM_CURSOR_ARROW", 28, 29);
    }
}

void CloseUpLoaderBase::DestroyContents() {
    for (BaseGameObj *obj : GetObjects())
        obj->Destroy();
    for (const ObjHandle<Sprite> &part : mFrameParts)
        if (Sprite *sprite = part.GetLive()) sprite->Destroy();
}

void CloseUpLoaderBase::OnLeftMouseDown(BaseGameObj *obj, float, float) {
    // Only the backdrop itself closes the view. The close button passes this test because Activate
    // hands over its owner as the clicked object.
    if (obj != this) return;
    // Keeps the backdrop from taking another click while it fades out.
    SetMouseEnabled(false);
    Close();
    if (auto *location = dynamic_cast<KeySceneBase *>(mScene))
        if (!KeySceneBase::IsHandEmpty(location)) location->GetInventoryPanel()->MarkClickHandled();
}

void CloseUpLoaderBase::OnTimer(int timerId) {
    if (timerId == kDelayedClose) {
        Close();
    } else if (timerId == kOpened) {
        WireCrossFades();
        if (HoGameScene *scene = PlayableScene()) scene->OnCloseUpOpened(mCloseUpId);
    }
}

// Virtual, so a derived listener can change what a press does and keep the button's cell changes.
// The zero coordinates do not matter, as the handler ignores them.
void CloseUpLoaderBase::CornerBtnListener::Activate() {
    mOwner->OnLeftMouseDown(mOwner, 0, 0);
}

// The button image has cell 0 at rest, 1 under the pointer and 2 pressed. A disabled button keeps
// its current cell.
void CloseUpLoaderBase::CornerBtnListener::OnMouseEnter(BaseGameObj *obj) {
    if (auto *button = dynamic_cast<Sprite *>(obj); button && !button->mButtonDisabled) button->SetCell(1);
}

void CloseUpLoaderBase::CornerBtnListener::OnMouseLeave(BaseGameObj *obj) {
    if (auto *button = dynamic_cast<Sprite *>(obj); button && !button->mButtonDisabled) button->SetCell(0);
}

void CloseUpLoaderBase::CornerBtnListener::OnLeftMouseDown(BaseGameObj *obj, float, float) {
    auto *button = dynamic_cast<Sprite *>(obj);
    if (!button || button->mButtonDisabled) return;
    button->SetCell(2);
    Activate();
}

// Goes back to the hover cell, not the resting one. The closing has already been started by the
// press.
void CloseUpLoaderBase::CornerBtnListener::OnLeftMouseUp(BaseGameObj *obj, float, float) {
    if (auto *button = dynamic_cast<Sprite *>(obj); button && !button->mButtonDisabled) button->SetCell(1);
}

// Lookups.
BaseGameObj *CloseUpLoaderBase::FindOptionalObject(const std::string &id) const {
    // Null both for an id that was never created and for an object whose handle no longer yields
    // it.
    const auto it = mObjects.find(id);
    return it == mObjects.end() ? nullptr : it->second.Get();
}
// Reports a miss to the observer, if there is one, with scene id, close-up id and object id. The
// scene id is empty when the scene is not an XmlScene.
BaseGameObj *CloseUpLoaderBase::FindObject(const std::string &id) const {
    if (BaseGameObj *obj = FindOptionalObject(id)) return obj;
    if (SceneLookupObserver *observer = GetSceneLookupObserver()) {
        const auto *scene = dynamic_cast<const XmlScene *>(mScene);
        observer->OnUnansweredLookup(scene ? scene->GetSceneId() : std::string(), mCloseUpId, id);
    }
    return nullptr;
}
// The object is looked up even without a UI factory, so a missing id is still reported; the result
// is then null.
MotionCatcher *CloseUpLoaderBase::FindCatcher(const std::string &id) const {
    GameUiFactory *ui = GetGameUiFactory();
    BaseGameObj *obj = FindObject(id);
    return ui && obj ? ui->AsCatcher(obj) : nullptr;
}
AnimSprite *CloseUpLoaderBase::FindAnimSprite(const std::string &id) const {
    // An object of another class gives null without a report to the observer, since the id itself
    // was found. The typed lookups below work the same way.
    return dynamic_cast<AnimSprite *>(FindObject(id));
}
AnimSpriteExt *CloseUpLoaderBase::FindAnimSpriteExt(const std::string &id) const {
    return dynamic_cast<AnimSpriteExt *>(FindObject(id));
}
VertexAnimObj *CloseUpLoaderBase::FindVertexAnimObj(const std::string &id) const {
    return dynamic_cast<VertexAnimObj *>(FindObject(id));
}
MovieObj *CloseUpLoaderBase::FindMovieObj(const std::string &id) const {
    return dynamic_cast<MovieObj *>(FindObject(id));
}
TextML *CloseUpLoaderBase::FindTextML(const std::string &id) const {
    return dynamic_cast<TextML *>(FindObject(id));
}
MagicParticleEffect_ext *CloseUpLoaderBase::FindMagicParticleEffect(const std::string &id) const {
    return dynamic_cast<MagicParticleEffect_ext *>(FindObject(id));
}
ImagePlayer *CloseUpLoaderBase::FindImagePlayer(const std::string &id) const {
    return dynamic_cast<ImagePlayer *>(FindObject(id));
}
// The shadow of "vase" is the object with the id "vase_s".
BaseGameObj *CloseUpLoaderBase::FindShadow(const std::string &id) const {
    // Most objects have no shadow: the close-up's file need not answer this one.
    const auto it = mObjects.find(id + "_s");
    return it == mObjects.end() ? nullptr : it->second.Get();
}

// Script operations.
void CloseUpLoaderBase::ShowObject(const std::string &id, float seconds) {
    ShowObjectAndShadow(FindObject(id), FindShadow(id), seconds);
}

void CloseUpLoaderBase::HideObject(const std::string &id, float seconds) {
    HideObjectAndShadow(FindObject(id), FindShadow(id), seconds);
}

void CloseUpLoaderBase::EnableCatcher(const std::string &id) {
    GameUiFactory *ui = GetGameUiFactory();
    if (BaseGameObj *obj = FindObject(id); ui && obj) ui->EnableCatcher(obj);
}

void CloseUpLoaderBase::DisableCatcher(const std::string &id) {
    GameUiFactory *ui = GetGameUiFactory();
    if (BaseGameObj *obj = FindObject(id); ui && obj) ui->DisableCatcher(obj, true);
}

void CloseUpLoaderBase::DisablePickUp(const std::string &id) {
    GameUiFactory *ui = GetGameUiFactory();
    BaseGameObj *obj = FindObject(id);
    // When SetPickUpGlint returns false, the object's mouse state is left as it was. The other
    // pick-up operations stop at the same test.
    if (!ui || !obj || !ui->SetPickUpGlint(obj, false)) return;
    obj->SetMouseEnabled(false);
}

void CloseUpLoaderBase::EnablePickUp(const std::string &id) {
    GameUiFactory *ui = GetGameUiFactory();
    BaseGameObj *obj = FindObject(id);
    if (!ui || !obj || !ui->SetPickUpGlint(obj, true)) return;
    obj->SetMouseEnabled(true);
}

void CloseUpLoaderBase::HidePickUp(const std::string &id, float seconds) {
    GameUiFactory *ui = GetGameUiFactory();
    BaseGameObj *obj = FindObject(id);
    if (!ui || !obj || !ui->SetPickUpGlint(obj, false)) return;
    // Switched off before the fade, so the item cannot be clicked while it disappears.
    obj->SetMouseEnabled(false);
    obj->FadeTo(0, seconds, 0);
}

void CloseUpLoaderBase::ShowPickUp(const std::string &id, float seconds) {
    GameUiFactory *ui = GetGameUiFactory();
    BaseGameObj *obj = FindObject(id);
    if (!ui || !obj || !ui->SetPickUpGlint(obj, true)) return;
    // The item accepts clicks from the start of the fade-in, not only once it is fully visible.
    obj->SetMouseEnabled(true);
    obj->FadeTo(255, seconds, 0);
}

void CloseUpLoaderBase::PlayMovie(const std::string &id, float seconds) {
    MovieObj *movie = FindMovieObj(id);
    if (!movie) return ShowNotFound("Movie: ", id);
    StartMovie(movie, seconds);
}

void CloseUpLoaderBase::PlayVertexAnim(const std::string &id, float seconds) {
    VertexAnimObj *obj = FindVertexAnimObj(id);
    if (!obj) return ShowNotFound("Vao: ", id);
    // The three vertex animation operations differ only in this last argument: play on, 0 for the
    // first frame, or the last frame.
    StartVertexAnim(obj, seconds, kVertexAnimPlayOn);
}

void CloseUpLoaderBase::ShowVertexAnimFirstFrame(const std::string &id, float seconds) {
    VertexAnimObj *obj = FindVertexAnimObj(id);
    if (!obj) return ShowNotFound("Vao: ", id);
    StartVertexAnim(obj, seconds, 0);
}

void CloseUpLoaderBase::ShowVertexAnimLastFrame(const std::string &id, float seconds) {
    VertexAnimObj *obj = FindVertexAnimObj(id);
    if (!obj) return ShowNotFound("Vao: ", id);
    StartVertexAnim(obj, seconds, kVertexAnimLastFrame);
}

void CloseUpLoaderBase::PlayParticleEffect(const std::string &id, float seconds) {
    MagicParticleEffect_ext *effect = FindMagicParticleEffect(id);
    if (!effect) return ShowNotFound("MagicPartEff: ", id);
    effect->Play();
    // Here the time is how long the effect runs; zero or less sets no stop.
    if (seconds > 0) effect->StopAfter(seconds);
}

void CloseUpLoaderBase::PlayImagePlayer(const std::string &id, float seconds) {
    ImagePlayer *player = FindImagePlayer(id);
    if (!player) return ShowNotFound("ImagePlayer: ", id);
    player->Play(0);
    // Here the time is the length of the fade-in, not of the playback. Alpha is reset first, so a
    // player that is already visible fades in from nothing again.
    player->SetAlpha(0);
    player->FadeTo(255, seconds, 0);
}

} // namespace Mire
