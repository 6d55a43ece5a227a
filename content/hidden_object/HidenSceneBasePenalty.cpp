// The miss-click penalty and the completion of the hidden-object scene base.
#include "content/hidden_object/HidenSceneBase.h"
#include "content/hidden_object/HidenSceneBaseParts.h"
#include "framework/MireProfile.h"
#include "framework/QuibApp.h"
#include "gameui/HardMode.h"
#include "gameui/HidenCompleteWindow.h"
#include "gameui/InventoryPanel.h"
#include "media/MireSfxTable.h"
#include "platform/KUserInput.h"
#include "platform/MireRandom.h"

#include <algorithm>

namespace Mire {

namespace {

// OnSceneUpdate compares after counting, so the eighth miss is the one that starts the penalty.
constexpr unsigned kMissesBeforePenalty = 8;
constexpr double kPenaltySeconds = 3.0;
constexpr double kCompletionDelay = 1.0;
// Added when the broken cursor is placed and taken off again when the pointer is pinned. A pointer
// at (400, 300) puts the sprite at (420, 330), and pinning gives (400, 300) back, so both uses
// must change together.
constexpr float kCursorOffsetX = 20, kCursorOffsetY = 30;

// A missing scene or app counts as no custom cursors, which selects the wandering pointer.
bool CustomCursors(QuibScene *scene) {
    QuibApp *app = scene ? scene->GetApp() : nullptr;
    return app && app->IsCustomCursorsEnabled();
}

// Moves the system pointer to a point of the scene view.
void PinPointer(QuibScene *scene, float x, float y) {
    const Vec2 window = scene->ViewToScreen(x, y, false);
    KUserInput::setMousePosition(int(window.x), int(window.y));
}

} // namespace

// ---- counting --------------------------------------------------------------------------------------------

void HidenSceneBase::OnSceneUpdate(double sceneClock) {
    HoGameScene::OnSceneUpdate(sceneClock);
    // The marks gather what the mouse handlers saw since the last update. A click on a catcher
    // excuses the miss, and both marks are dropped together so that the excuse does not carry over
    // to a later click.
    if (!missClickMark || catcherClickMark) {
        missClickMark = catcherClickMark = false;
        return;
    }
    // Nothing is counted while a penalty runs.
    if (cursorState == 1) return;
    ++missCount;
    // In casual mode the count keeps growing without effect. Otherwise the new BrockenCursor sets
    // cursorState to 1, so the test above keeps a second penalty from starting on top of the
    // first.
    if (missCount >= kMissesBeforePenalty && HardMode::GetMode() != kGameModeCasual) StartPenalty();
    missClickMark = catcherClickMark = false;
}

// The BrockenCursor constructor does the locking. Without custom cursors the sprite is hidden but
// still needed, because its own timer event is what unlocks the scene again.
void HidenSceneBase::StartPenalty() {
    auto *cursor = new BrockenCursor(this);
    disabledCursor = cursor;
    if (!CustomCursors(this)) {
        cursor->SetVisible(false);
        new BrockenCursorNotCustomMove(this);
    }
    SetTimer(kHoEventPenaltyEnd, kPenaltySeconds);
}

void HidenSceneBase::OnTimer(int timerId) {
    switch (timerId) {
    case kHoEventPenaltyEnd:
        // This begins the end of the penalty: input stays locked until BrockenCursor::OnTimer
        // runs, after the off animation or 0.1 s.
        if (BrockenCursor *cursor = GetDisabledCursor()) cursor->StartOff();
        missCount = 0;
        break;
    case kHoEventComplete:
        Complete();
        break;
    case kHoEventInputLayer0:
        ReturnInputLayer(0);
        break;
    default:
        break;
    }
}

// ---- completion ------------------------------------------------------------------------------------------

void HidenSceneBase::CheckAllFound() {
    // The pending flag keeps repeated calls from restarting the delay.
    if (!findableSet.empty() || completionPending) return;
    // A pass whose completion is recorded has given its reward: a search entered again once it is done
    // (through a hall of doors) stands finished and gives nothing more. Only a completion window still
    // waiting for its click when the game was left comes back, with the reward it holds.
    if (GetSceneVarInt(L"complete_no_object_name", 0) != 0 && !HidenCompleteWindow::IsPending()) return;
    completionPending = true;
    SetInputLayer(3);
    // Must come before SetTimer, or it would remove the completion event as well.
    KillAllTimers();
    SetTimer(kHoEventComplete, kCompletionDelay);
}

void HidenSceneBase::Complete() {
    KillAllTimers();
    PlaySfx("misc/item_recieve");
    // Without pass names there is no reward to derive, so neither the completion is recorded nor
    // the window shown. The first name of the pass decides the item.
    if (passNames.empty()) return;
    SetSceneVarInt(L"complete_no_object_name", 1);
    HidenCompleteWindow::Show(this, InventoryPanel::ItemIdFromObjectName(passNames.front()));
}

// ---- the miss-click catcher ------------------------------------------------------------------------------

HidenSceneBase::MissClickReCover::MissClickReCover(HidenSceneBase *scene)
    : BaseGameObj(scene), mHoScene(scene) {
    scene->AddToRender(0, this);
    Setup(0, 640, 384, 1280, 768);
    SetMouseListener(this);
}

void HidenSceneBase::MissClickReCover::OnMouseDown(BaseGameObj *, float, float, int button, int) {
    // Only a mark is set here. The verdict waits for OnSceneUpdate, so it does not matter whether
    // a catcher handles the same press before or after this object.
    if (button == 0) mHoScene->missClickMark = true;
}

// ---- the broken cursor -----------------------------------------------------------------------------------

HidenSceneBase::BrockenCursor::BrockenCursor(HidenSceneBase *scene) : AnimSprite(scene), mHoScene(scene) {
    scene->AddToRender(4, this);
    const Vec2 at = GetLastPointerPos(scene);
    Setup(0, at.x + kCursorOffsetX, at.y + kCursorOffsetY, 250, 250);
    scene->cursorDisabled = true;
    scene->cursorState = 1;
    scene->SetInputLayer(1);
    scene->mPointerFrozen = true;
    if (CustomCursors(scene)) {
        mChild = std::make_unique<AnimSprite>(scene);
        mChild->Setup(0, mX, mY, 250, 250);
        // The overlay list holds a plain pointer, so the child has to be taken out of it before it
        // is deleted, as OnTimer and the destructor do.
        scene->mOverlayList.push_back(mChild.get());
        mChild->SetAnimation(L"ANIM_CURSOR_DISABLE_HIDEN_ON", true);
    }
}

// Covers a cursor destroyed before its off animation has ended; after OnTimer the child is already
// gone.
HidenSceneBase::BrockenCursor::~BrockenCursor() {
    if (mChild) mScene->mOverlayList.remove(mChild.get());
}

void HidenSceneBase::BrockenCursor::UpdateTweens(float ticks) {
    AnimSprite::UpdateTweens(ticks);
    // Repeated on every update, which undoes whatever the player does with the mouse.
    if (mChild) PinPointer(mScene, mX - kCursorOffsetX, mY - kCursorOffsetY);
}

void HidenSceneBase::BrockenCursor::StartOff() {
    if (mChild) {
        mChild->SetAnimation(L"ANIM_CURSOR_DISABLE_HIDEN_OFF", true);
        SetTimer(mChild->GetAnimationLength(), 0);
    } else {
        SetTimer(0.1, 0);
    }
}

void HidenSceneBase::BrockenCursor::OnTimer(int timerId) {
    if (timerId != 0) return;
    // Cleared before ReturnInputLayer, which leaves the input alone while a penalty runs. The
    // wandering pointer also takes this flag as its signal to destroy itself.
    mHoScene->cursorDisabled = false;
    mHoScene->cursorState = 0;
    mHoScene->mPointerFrozen = false;
    // A completion that came due meanwhile keeps its input layer.
    mHoScene->ReturnInputLayer(0);
    if (mChild) {
        mScene->mOverlayList.remove(mChild.get());
        mChild.reset();
    }
    Destroy();
}

HidenSceneBase::BrockenCursorNotCustomMove::BrockenCursorNotCustomMove(HidenSceneBase *scene)
    : BaseGameObj(scene), mHoScene(scene) {
    scene->AddToRender(0, this);
    const Vec2 at = GetLastPointerPos(scene);
    Setup(0, at.x, at.y, 1, 1);
    Wander();
}

void HidenSceneBase::BrockenCursorNotCustomMove::Wander() {
    const float u2 = float(NextRandom()) / 2147483647.0f;
    const float u1 = float(NextRandom()) / 2147483647.0f;
    // Each step shifts a coordinate by its random fraction times 150, less 75: 0.5 leaves it alone
    // and 1 adds 75. From x = 1000 that gives 1075, which is clamped to 1024.
    const float x = std::clamp(mX + (u1 * 150 - 75), 0.0f, 1024.0f);
    const float y = std::clamp(mY + (u2 * 150 - 75), 0.0f, 768.0f);
    MoveTo(3.0f, true, x, y);
}

void HidenSceneBase::BrockenCursorNotCustomMove::OnMoveDone() {
    // Each finished move starts another, so the drifting ends only through the check in
    // UpdateTweens.
    Wander();
}

void HidenSceneBase::BrockenCursorNotCustomMove::UpdateTweens(float ticks) {
    BaseGameObj::UpdateTweens(ticks);
    if (!mHoScene->cursorDisabled) {
        Destroy();
        return;
    }
    PinPointer(mScene, mX, mY);
}

} // namespace Mire
