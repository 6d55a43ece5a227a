/*
 * Drives a mini-game through the states kept in GAME_STATE. Init reads the saved state and passes
 * it to SetGameState, which saves the value, picks the corner button and then either raises the
 * bottom panel with the inventory off or lowers it with the inventory on. While the corner button
 * is of the skip kind, a hint request becomes Skip. The back catcher moves with the panel, between
 * GUI layer 4 and layer 0.
 */
#include "scenes/MiniGameSceneBase.h"

#include "framework/MireProfile.h"
#include "media/MireSfxTable.h"
#include "objects/AnimSprite.h"
#include "objects/Easing.h"
#include "objects/Text.h"
#include "platform/MireString.h"
#include "scenes/GameUiFactory.h"

namespace Mire {

namespace {

constexpr int kStateInPlay = 0, kStateSolved = 1, kStateNotStarted = 2, kStateSkipped = 3, kStateFinished = 4;
constexpr float kPanelWidth = 806, kPanelHeight = 146;
constexpr float kSlideSeconds = 0.3f;

} // namespace

// The base is told to make no hint button, since UpdateHintButton makes the corner button once the
// state is known.
MiniGameSceneBase::MiniGameSceneBase(QuibApp *app, const std::string &parentSceneId, bool stayInScene)
    : KeySceneBase(app, parentSceneId, false), mStayInScene(stayInScene) {
    auto *panel = new AnimSprite(this);
    AddToRender(4, panel);
    mPanel = panel;

    auto *tip = new TextML(this);
    AddToRender(4, tip);
    tip->SetFont(L"FONT_Arial16Italics", 16);
    tip->mAlignment = 1;
    tip->SetLetterSpacing(2);
    tip->SetSize(600, 20);
    tip->SetColor(255, 202, 105, 255);
    tip->AttachToParentAt(panel, 0, 0.45f, true, true, true);
    tip->mInheritAlphaOnly = true;
    tip->SetPos(0, -1000);
    tip->SetVisible(false);
    mTipText = tip;
}

void MiniGameSceneBase::Init() {
    int state = GetSceneVarInt(L"GAME_STATE", kStateNotStarted);
    // A skipped game is shown as finished from the next visit on.
    if (state == kStateSkipped) state = kStateFinished;
    // Set beforehand so that SetGameState sees no change and plays no win sound when a saved game
    // is opened.
    mGameState = state;
    SetGameState(state);
}

void MiniGameSceneBase::OnSceneUpdate(double sceneClock) {
    KeySceneBase::OnSceneUpdate(sceneClock);
    if (TextML *tip = GetTipText()) tip->SetSize(tip->mWidth, tip->GetWrappedHeight());
}

bool MiniGameSceneBase::OnHintRequested(bool *showFlight, Vec2 *target) {
    if (!GetButton() || mButtonIsHint) return KeySceneBase::OnHintRequested(showFlight, target);
    if (GameUiFactory *ui = GetGameUiFactory()) ui->SetHintButtonCharging(GetButton(), false);
    Skip();
    // No flight is shown for a skip, so target stays unwritten.
    if (showFlight) *showFlight = false;
    return true;
}

void MiniGameSceneBase::Skip() {
    // Without the stay flag a skip is saved as 1, the same as a solved game.
    SetGameState(mStayInScene ? kStateSkipped : kStateSolved);
}

void MiniGameSceneBase::SetGameState(int state) {
    const int old = mGameState;
    // The win sound belongs to leaving state 0: going from 0 to 1 plays it, a later 1 to 4 does
    // not.
    if (old == kStateInPlay && (state == kStateSolved || state == kStateSkipped || state == kStateFinished))
        PlaySfx("misc/minigame_win");
    mGameState = state;
    SetSceneVarInt(L"GAME_STATE", state);
    UpdateHintButton();

    if (state == kStateInPlay) {
        UpdateHintButton();
        if (mInventoryPanel) mInventoryPanel->Deactivate();
        ShowPanel();
        return;
    }
    // UpdateHintButton has just switched a remaining skip button on for these states, so this must
    // come after it to leave the button dead.
    if (BaseGameObj *button = GetButton(); button && !mButtonIsHint) {
        if (GameUiFactory *ui = GetGameUiFactory()) ui->SetHintButtonCharging(button, false);
        button->SetMouseEnabled(false);
    }
    const bool givesSceneBack = state == kStateNotStarted || state == kStateFinished ||
                                (state == kStateSolved && mStayInScene);
    if (givesSceneBack) {
        if (mInventoryPanel) mInventoryPanel->Activate();
        // With the height of 146 from ShowPanel the panel ends at y 848, 146 below its raised
        // place.
        if (AnimSprite *panel = GetPanel())
            panel->SlideTo(kEaseSineInOut, kSlideSeconds, 640, panel->mHeight + 702);
        LowerBackCatcher();
    } else {
        // Skipped, solved without the stay flag, and any unknown value.
        if (mInventoryPanel) mInventoryPanel->Deactivate();
        ShowPanel();
    }
}

void MiniGameSceneBase::CreateButton(bool hintKind) {
    GameUiFactory *ui = GetGameUiFactory();
    BaseGameObj *button =
        ui ? ui->CreateHintButton(this, hintKind ? std::wstring() : WidenString(GetSceneId() + "_"), hintKind, this)
           : nullptr;
    // Both handles get the button, so GetHintButton of the base finds it whichever kind it is.
    mButton = button;
    mHintButton = button;
    mButtonIsHint = hintKind;
}

void MiniGameSceneBase::ReplaceButton(bool hintKind) {
    if (BaseGameObj *old = GetButton()) {
        // The old button outlives this call by a moment and must not take another click.
        old->SetMouseEnabled(false);
        old->DestroyAfter(0.1);
    }
    CreateButton(hintKind);
}

// Going from 2 to 0 swaps the hint button for a skip button, and reaching 4 swaps it back. Solving
// without the stay flag keeps the skip button.
void MiniGameSceneBase::UpdateHintButton() {
    const int state = mGameState;
    const bool hintState = state == kStateFinished || (state == kStateSolved && mStayInScene);
    BaseGameObj *button = GetButton();
    if (!button) {
        CreateButton(hintState || state == kStateNotStarted);
        return;
    }
    if (hintState) {
        if (!mButtonIsHint) ReplaceButton(true);
    } else if (state == kStateInPlay) {
        if (mButtonIsHint) ReplaceButton(false);
    } else if (!mButtonIsHint) {
        if (GameUiFactory *ui = GetGameUiFactory()) ui->SetHintButtonCharging(button, true);
        button->SetMouseEnabled(true);
    }
}

void MiniGameSceneBase::BringButtonsToFront() {
    for (BaseGameObj *obj : {GetJournalButton(), GetMenuButton(), GetButton()})
        if (obj) BringToFront(obj);
}

void MiniGameSceneBase::PlaceBackCatcher(int guiLayer) {
    BaseGameObj *catcher = GetBackCatcher();
    if (!catcher) return;
    // A catcher of a GUI layer above the scene's stands in no object layer, and the scene refuses to move
    // it between object layers: its layer is only recorded, for its return to the scene's layer.
    const bool inObjectLayer = catcher->mGuiLayer == 0;
    RemoveFromRender(catcher);
    catcher->SetPos(640, 728);
    catcher->SetSize(572, 160);
    if (inObjectLayer)
        catcher->SetLayer(0);
    else
        catcher->mLayer = 0;
    AddToRender(guiLayer, catcher);
}

void MiniGameSceneBase::ShowPanel() {
    // Solving without the stay flag calls this again after play; the flag keeps the panel from
    // sliding in a second time.
    if (mPanelShown) return;
    mPanelShown = true;
    if (AnimSprite *panel = GetPanel()) {
        BringToFront(panel);
        panel->SetStaticImage(L"IMAGE_GAME_SCENE_HIDDEN_PANEL");
        panel->SetSize(kPanelWidth, kPanelHeight);
        panel->SetPos(640, kPanelHeight + 695);
        panel->SlideTo(kEaseSineInOut, kSlideSeconds, 640, 702);
    }
    if (TextML *tip = GetTipText()) {
        BringToFront(tip);
        tip->SetVisible(true);
    }
    // Comes after the panel and the tip, which were just brought to the front themselves.
    BringButtonsToFront();
    PlaceBackCatcher(4);
}

void MiniGameSceneBase::LowerBackCatcher() {
    BringButtonsToFront();
    PlaceBackCatcher(0);
}

} // namespace Mire
