/*
 * Supplies mini-game scenes with parsing of numbered object names, set-up of objects from scene
 * records, and a family of clickable pieces. The pieces are their own mouse listeners: they set
 * the cursor on hover and, on a single left click, run the callback given by their scene. Clicks
 * can also be made in code by calling an object's listener directly, which is how a finished game
 * leaves through its back catcher. Fades go through FadeLinear, which skips a missing object, so
 * optional pictures need no test by the caller.
 */
#include "content/MiniGameHelpers.h"

#include "content/LocationSteps.h"
#include "gameui/MotionCatcher.h"
#include "hints/HintSystem.h"
#include "objects/BaseGameObj.h"
#include "objects/Easing.h"
#include "objects/LightMap.h"
#include "objects/MousePress.h"
#include "objects/QuibScene.h"
#include "objects/SceneObjectRecord.h"
#include "objects/VertexAnimObj.h"
#include "platform/MireString.h"
#include "scenes/HoGameScene.h"
#include "scenes/MiniGameSceneBase.h"
#include "scenes/SceneRegistry.h"

#include <cmath>

namespace Mire {

// Positions count from 1 at the last character: in "cell35", fromEnd 1 gives 5 and fromEnd 2 gives
// 3. The result is 0 for a digit 0, for a character that isn't a digit and for a position outside
// the name, so 0 can't tell these apart.
int GetNumberFromNameEnd(const std::string &name, int fromEnd) {
    if (fromEnd <= 0 || size_t(fromEnd) > name.size()) return 0;
    int digit = 0;
    if (!ParseInt(name.substr(name.size() - size_t(fromEnd), 1), digit)) return 0;
    return digit;
}

// Names count from 1 and arrays from 0. A missing digit and a digit 0 both end as -1, which a
// caller has to test before indexing.
int GetIndexFromNameEnd(const std::string &name, int fromEnd) {
    return GetNumberFromNameEnd(name, fromEnd) - 1;
}

// Reads count characters starting fromEnd places before the end: for "cell_12_a" with 4 and 2 it
// takes "12" and returns 11. fromEnd below count is refused because the number would run past the
// end of the name.
int GetIndexFromNameEndN(const std::string &name, int fromEnd, int count) {
    if (count <= 0 || fromEnd < count || size_t(fromEnd) > name.size()) return -1;
    int number = 0;
    if (!ParseInt(name.substr(name.size() - size_t(fromEnd), size_t(count)), number)) return -1;
    return number - 1;
}

int GetTwoDigitIndexFromName(const std::string &name) {
    return GetIndexFromNameEndN(name, 4, 2);
}

float Distance2D(float x1, float y1, float x2, float y2) {
    const float dx = x1 - x2, dy = y1 - y2;
    return std::sqrt(dx * dx + dy * dy);
}

// Works on a mirrored copy, so the caller's polygon is unchanged. Away from the edges both counts
// have the same parity; the mirroring decides only for points lying on the outline.
bool IsInsidePolygon(const std::vector<Vec2> &polygon, float x, float y) {
    // The scene's hit test counts crossings to the left of the point, this test those to its right:
    // mirrored in x, one is the other.
    std::vector<Vec2> mirrored(polygon);
    for (Vec2 &p : mirrored)
        p.x = -p.x;
    return PointInPolygon(mirrored, -x, y);
}

SceneLightMap *CreateLightMapFromDesc(QuibScene *scene, const SceneObjectRecord &record) {
    auto *light = new SceneLightMap(scene);
    scene->AddToRender(0, light);
    // Only the low byte of each alpha is kept, so 300 becomes 44 and -1 becomes 255.
    light->SetPulse(record.baseAlpha & 0xff, record.flickedAlpha & 0xff, record.time, record.tickTime);
    light->SetPos(record.pos.x, record.pos.y);
    light->SetSize(record.size.x, record.size.y);
    light->SetLayer(record.layer);
    light->SetStaticImageNarrow(record.image);
    // Paused and stripped of its timers only after the set-up, so that nothing started by the
    // calls above goes on pulsing.
    light->Pause();
    light->KillAllTimers();
    // SetPulse showed the base alpha at once; the lamp must stay dark until its game resumes it.
    light->SetAlpha(0);
    return light;
}

void HideCover(BaseGameObj *cover) {
    if (cover) cover->FadeTo(0, 0, kEaseLinear);
}

AnimSprite *AddCoverObjectFromDesc(AnimSprite *cover, const SceneObjectRecord &record) {
    if (!cover) return nullptr;
    AddObjectFromDesc(cover, record);
    // The cover is in the scene from the start but invisible, through a fade of zero seconds; its
    // game only has to fade it in.
    HideCover(cover);
    return cover;
}

void CompleteHintTask(QuibScene *scene, int number) {
    if (HintSystem *hints = HintsOf(scene)) hints->CompleteTask(number);
}

void LeaveThroughBackCatcher(HoGameScene *scene) {
    BaseGameObj *back = scene->GetBackCatcher();
    if (!back || !back->IsMouseActive()) return;
    // Solved, skipped or finished: the game is won, and leads where a finished scene does. Before that
    // (a game's own step out, for what it still lacks) it sends the player into its own place, wherever
    // its way back leads.
    auto *game = dynamic_cast<MiniGameSceneBase *>(scene);
    // A scene that isn't a mini-game gets -1, which counts as not won and leads to its parent.
    const int state = game ? game->GetGameState() : -1;
    const bool won = state == 1 || state == 3 || state == 4;
    // The target has to be rewritten before the click, which sets the teleport off. A back catcher
    // of another class is clicked with its target as it stands.
    if (auto *teleport = dynamic_cast<MotionCatcherTeleport *>(back)) {
        const std::string &place = scene->GetParentSceneId();
        teleport->mTargetSceneId = WidenString(won ? SceneAfterEnd(scene->GetSceneId(), place) : place);
    }
    ClickOnPlayersBehalf(back);
}

void ClickOnPlayersBehalf(BaseGameObj *obj) {
    // The listener is called directly, so this doesn't ask whether the object takes mouse input at
    // the moment; LeaveThroughBackCatcher tests that itself beforehand.
    if (obj && obj->GetMouseListener()) obj->GetMouseListener()->OnMouseDown(obj, obj->mX, obj->mY, 0, 1);
}

void FadeLinear(BaseGameObj *obj, int alpha, float seconds) {
    if (obj) obj->FadeTo(alpha, seconds, kEaseLinear);
}

void ShowWorkCursor(QuibScene *scene) {
    if (scene) scene->SetCursor(L"ANIM_CURSOR_WORK", 28, 29);
}

void ShowArrowCursor(QuibScene *scene) {
    if (scene) scene->SetCursor(L"ANIM_CURSOR_ARROW", 28, 29);
}

void MiniGameCursorListener::OnMouseEnter(BaseGameObj *obj) {
    if (workCursorOnHover) ShowWorkCursor(obj->mScene);
}

void MiniGameCursorListener::OnMouseLeave(BaseGameObj *obj) {
    if (workCursorOnHover) ShowArrowCursor(obj->mScene);
}

MiniGamePiece::MiniGamePiece(QuibScene *scene) : Sprite(scene) {
    // The piece listens to itself, so a derived class only has to override the handlers it needs.
    SetMouseListener(this);
    SetMouseBlocking(true);
}

void MiniGameCursorPiece::OnMouseEnter(BaseGameObj *) {
    ShowWorkCursor(mScene);
}

void MiniGameCursorPiece::OnMouseLeave(BaseGameObj *) {
    ShowArrowCursor(mScene);
}

void PlaceSpriteFromRecord(Sprite *sprite, const SceneObjectRecord &record) {
    sprite->Setup(record.layer, record.pos.x, record.pos.y, record.size.x, record.size.y);
    sprite->SetImageNarrow(record.image);
}

void MiniGameGlowPiece::OnMouseEnter(BaseGameObj *) {
    ShowWorkCursor(mScene);
    SetAdditive(true);
}

void MiniGameGlowPiece::OnMouseLeave(BaseGameObj *) {
    ShowArrowCursor(mScene);
    SetAdditive(false);
}

void MiniGamePushButton::SetPressedPicture(BaseGameObj *picture) {
    mPressedPicture = picture;
    HideCover(picture);
}

MiniGameResetButton::MiniGameResetButton(QuibScene *scene, const SceneObjectRecord &record,
                                         std::function<void()> onPress)
    : MiniGamePiece(scene), mOnPress(std::move(onPress)) {
    Setup(record.layer, record.pos.x, record.pos.y, record.size.x, record.size.y);
    SetImageNarrow(record.image);
    scene->AddToRender(0, this);
}

void MiniGameResetButton::OnTimer(int) {
    // Second half of the press: the button fades back in unless keepOut is set by then, which the
    // press callback can still do, since it runs before the timer.
    if (!keepOut) FadeLinear(this, 255, 0.1f);
}

void MiniGameResetButton::OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) {
    if (!IsSingleLeftClick(button, clickCount)) return;
    FadeLinear(this, 0, 0.2f);
    FadeLinear(lightPicture.Get(), 0, 0.1f);
    // The seconds come first and the timer id second. The fade-out takes 0.2 s, the timer fires at
    // 0.25 s and the fade-in takes 0.1 s, so the button is back about 0.35 s after the press.
    SetTimer(0.25, 0);
    if (mOnPress) mOnPress();
}

void MiniGameResetButton::OnMouseEnter(BaseGameObj *) {
    ShowWorkCursor(mScene);
    FadeLinear(lightPicture.Get(), 255, 0.2f);
}

void MiniGameResetButton::OnMouseLeave(BaseGameObj *) {
    ShowArrowCursor(mScene);
    FadeLinear(lightPicture.Get(), 0, 0.2f);
}

MiniGameActionObj::MiniGameActionObj(QuibScene *scene, Callback callback)
    : AnimSprite(scene), mCallback(std::move(callback)) {
    SetMouseListener(this);
    SetMouseBlocking(true);
    // Starts without mouse input; a scene has to call SetActive(true) before the object can be
    // clicked.
    SetActive(false);
}

void MiniGameActionObj::SetActive(bool active) {
    SetActiveWithMouse(this, mActive, active);
}

void MiniGameActionObj::ApplyRecord(const SceneObjectRecord &record) {
    PlaceAsHotSpot(record);
    SetStaticImageNarrow(record.image);
}

// Adds the object to the scene without giving it a picture. ApplyRecord is this plus the record's
// image, so a scene calls one or the other, not both.
void MiniGameActionObj::PlaceAsHotSpot(const SceneObjectRecord &record) {
    mScene->AddToRender(0, this);
    Setup(record.layer, record.pos.x, record.pos.y, record.size.x, record.size.y);
}

void MiniGameActionObj::OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) {
    if (!IsSingleLeftClick(button, clickCount)) return;
    // mActive is tested although an inactive object gets no mouse input, because a click made in
    // code reaches this handler without that filter.
    if (mActive && mCallback) mCallback(this);
}

void MiniGameActionObj::OnMouseEnter(BaseGameObj *) {
    if (!mHoverCursor) return;
    if (mTakeCursor)
        mScene->SetCursor(L"ANIM_CURSOR_TAKE", 28, 29);
    else
        ShowWorkCursor(mScene);
}

void MiniGameActionObj::OnMouseLeave(BaseGameObj *) {
    if (mHoverCursor) ShowArrowCursor(mScene);
}

MiniGameApplyObj::MiniGameApplyObj(HoGameScene *scene, bool workCursor) : BaseGameObj(scene) {
    workCursorOnHover = workCursor;
    // A catcher over a wide area, 1280 by 645 at 640, 300. As it blocks the mouse, it would also
    // cover the exits, hence the raising below.
    Setup(0, 640, 300, 1280, 645);
    SetMouseListener(this);
    SetMouseBlocking(true);
    scene->AddToRender(0, this);
    // The ways out stay open above it: the scene's back catcher and the doors of its own folder, each
    // added again after it (one that still waits to be added moves to the end of the queue, after it).
    const auto raise = [scene](BaseGameObj *way) {
        if (way->mPendingAdd) {
            scene->BringToFront(way);
            return;
        }
        // Read before the removal so that the exit goes back to the same GUI layer.
        const int guiLayer = way->mGuiLayer;
        scene->RemoveFromRender(way);
        scene->AddToRender(guiLayer, way);
    };
    BaseGameObj *back = scene->GetBackCatcher();
    if (back) raise(back);
    // The back catcher may be among the created objects too; it is left out here because it has
    // already been raised.
    for (BaseGameObj *door : scene->GetCreatedObjects())
        if (door != back && dynamic_cast<MotionCatcherTeleport *>(door)) raise(door);
}

namespace {
constexpr int kBlinkOut = 0, kBlinkIn = 1;
constexpr float kBlinkSeconds = 0.5f;
} // namespace

// The blink is two chained steps: half a second out, then the timer starts half a second back in,
// one second in all. The second step sets no timer, so it ends there.
void MiniGameBlinkButton::OnTimer(int timerId) {
    if (timerId == kBlinkOut) {
        FadeLinear(this, 0, kBlinkSeconds);
        SetTimer(kBlinkSeconds, kBlinkIn);
    } else if (timerId == kBlinkIn) {
        FadeLinear(this, 255, kBlinkSeconds);
    }
}

void MiniGameBlinkButton::OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) {
    // All conditions of the base handler are tested before the input is locked. Left to the base
    // call, a refused click would lock the input with no callback to release it.
    if (!IsSingleLeftClick(button, clickCount) || !mActive || !mCallback) return;
    mScene->SetInputLayer(1);
    // Called directly to start the blink at once. The callback follows in the same click, while
    // the button is still fading, and the scene has to give the input back, as nothing in this
    // class does.
    OnTimer(kBlinkOut);
    MiniGameActionObj::OnMouseDown(obj, x, y, button, clickCount);
}

void MiniGameBlinkButton::OnMouseEnter(BaseGameObj *obj) {
    MiniGameActionObj::OnMouseEnter(obj);
    if (mGlowOnHover) SetAdditive(true);
}

void MiniGameBlinkButton::OnMouseLeave(BaseGameObj *obj) {
    MiniGameActionObj::OnMouseLeave(obj);
    if (mGlowOnHover) SetAdditive(false);
}

VertexAnimObj *CreateStoppedVertexAnim(HoGameScene *scene, const std::wstring &animation) {
    auto *obj = new VertexAnimObj(scene);
    obj->SetListener(scene);
    // Playing and stopping at once gives the object its animation without letting it run; the
    // bounds are applied after that because they come from the animation.
    obj->PlayAnimation(animation, 0);
    obj->Stop(false);
    obj->ApplyAnimationBounds();
    scene->AddToRender(0, obj);
    return obj;
}

// The flag is the caller's own field, passed by reference, and is set even when there is no
// object, so both stay in step whenever there is one.
void SetActiveWithMouse(BaseGameObj *obj, bool &activeFlag, bool active) {
    activeFlag = active;
    if (obj) obj->SetMouseEnabled(active);
}

// Lets one mouse press act only once, even if it reaches several handlers. While press 5 is
// delivered the first call gives true and the next ones false; press 6 gives true again. Outside a
// delivery the number is 0, and the answer is true without changing the latch, so calls made by
// code always pass.
bool CarryPressLatch::Take() {
    const unsigned press = PressInDelivery();
    if (press == 0) return true;
    if (press == mPress) return false;
    mPress = press;
    return true;
}

} // namespace Mire
