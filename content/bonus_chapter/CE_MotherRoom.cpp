/*
 * Keeps the puzzles of a bedroom as stored states and lets the Refresh methods turn them into
 * pictures, catchers and pick-ups. Feeding the parrot drops a code, reading the code enables the
 * table's buttons, and pressing those in the right order opens the shelf with the keys; the box
 * with the seal and the leaflet run beside that chain. Each press is stored at once and judged by
 * a timer after its fade. The button objects exist in the list while the table's close-up is open,
 * whereas the pressed bits and the order are stored and reloaded at each opening.
 */
#include "content/bonus_chapter/CE_MotherRoom.h"

#include "content/MiniGameHelpers.h"
#include "framework/MireProfile.h"
#include "gameui/HoMsg.h"
#include "gameui/Journal.h"
#include "gameui/MotionCatcher.h"
#include "media/MireSfxTable.h"
#include "objects/AnimSprite.h"
#include "objects/VertexAnimObj.h"
#include "platform/MireString.h"
#include "scenes/CloseUpLoaderBase.h"
#include "scenes/InventoryPanelBase.h"

namespace Mire {

namespace {

const char kTableCloseUp[] = "CE-MotherRoom-TableCacheCU";
const char kDiagnosisCloseUp[] = "CE-MotherRoom-TableCacheCUdiagnosis";
const char kLeafletCloseUp[] = "CE-MotherRoom-LeafletCU";
const char kNewspaperCloseUp[] = "CE-MotherRoom-LeafletCUnewspaper";
const char kParrotCloseUp[] = "CE-MotherRoom-ParrotCU";
const char kCodeCloseUp[] = "CE-MotherRoom-ParrotCUcode";
const char kBoxCloseUp[] = "CE-MotherRoom-BoxCU";

const char kShelfAnim[] = "DOOR_VAO";
const char kKeysPickUp[] = "inv_CE-BRUNCH-OF-KEYS_o";
const char kParrotIdle[] = "POPYGALCU_IDLE_VAO";
const char kParrotClick[] = "POPYGALCU_CLICK_VAO";
const char kParrotDrop[] = "POPYGALCU_DROP_VAO";
const char kParrotDropIdle[] = "POPYGALCU_DROPIDLE_VAO";
const char kChiselAnim[] = "OTVERTKA_VAO";
const char kSealPickUp[] = "inv_CE-SEAL_o";

const wchar_t kParrotState[] = L"parrotState";
const wchar_t kButtonState[] = L"buttonState";
const wchar_t kShelfOpened[] = L"shelfOpened";
const wchar_t kKeysTaken[] = L"branchOfKeysTaken";
const wchar_t kBoxState[] = L"boxState";
// Game-wide, without the room's scope, as the stored files have them.
const wchar_t kDiagnosisRead[] = L"diagnosisHintTaken";
const wchar_t kNewspaperRead[] = L"newspaperHintTaken";
const wchar_t kTriangleTaken[] = L"triangleTaken";

// The states rise in one direction. kCodeRead matters beyond the parrot, since RefreshTable keeps
// the buttons disabled until it is reached.
enum Parrot { kNoCookies = 0, kCodeDropped = 1, kCodeRead = 2 };
enum Box { kBoxShut = 0, kBoxOpen = 1, kSealTaken = 2 };
enum Task {
    kTaskKeys = 309,
    kTaskDiagnosis = 310,
    kTaskFirstButton = 311, // button n is task 310 + n
    kTaskShelf = 317,
    kTaskNewspaper = 318,
    kTaskTriangle = 319,
    kTaskCookies = 320,
    kTaskCode = 321,
    kTaskChisel = 322,
    kTaskSeal = 323
};
// The size of the puzzle: it sets the bits in kButtonState, the stored order keys and the length
// of the solution, whose entries count from 0, so button 4 appears as 3.
constexpr int kButtons = 6;
// Buttons 4, 5, 2, 6, 3, 1.
constexpr int kSolutionOrder[kButtons] = {3, 4, 1, 5, 2, 0};
constexpr int kCheckEvent = 0;
constexpr int kCodeNote = 50, kDiagnosisNote = 55, kNewspaperNote = 56;
// Also the delay before a press is judged, which lets the button's fade finish before a mistake
// raises the buttons again.
constexpr float kStepFade = 0.25f;
constexpr int kKeysDepth = 22;
// The chisel is moved to the first layer while its animation plays and to the second when it ends.
constexpr int kChiselLayer = 3, kChiselRestLayer = 25;

// The parrot's, the box's and the shelf's states, 0 to 2.
int SceneInt(const wchar_t *key) {
    // One upper bound serves all three keys because the highest parrot state and the highest box
    // state are both 2.
    return GetSceneVarIntIn(key, 0, 0, kSealTaken);
}

std::wstring PressKey(int position) {
    // The number is the place in the order, not the button: position 0 gives "button-00" and
    // position 5 gives "button-05".
    return WidenString(FormatString("button-%02d", position));
}

void StopAt(HoGameScene *scene, const char *anim) {
    // A fade to alpha 0 in 0 seconds, which takes the animation out of sight at once.
    FadeStep(scene, anim, 0, 0);
}

void GiveItem(KeySceneBase *scene, const wchar_t *item) {
    if (InventoryPanelBase *panel = scene->GetInventoryPanel()) panel->AddItem(item, 0, 0, 0, 0, false);
}

void UseUpHeld(KeySceneBase *scene) {
    if (InventoryPanelBase *panel = scene->GetInventoryPanel()) panel->RemoveHeldItem();
}

void CloseIfOpen(HoGameScene *scene, const char *closeUp) {
    CloseCloseUpIfOpen(scene, closeUp);
}

} // namespace

CE_MotherRoom::CE_MotherRoom(QuibApp *app, std::string parentSceneId) : KeySceneBase(app, parentSceneId, true) {}

int CE_MotherRoom::GetButtonState() {
    // One bit per button, so the largest value is (1 << 6) - 1 = 63 with all of them pressed.
    return GetSceneVarIntIn(kButtonState, 0, 0, (1 << kButtons) - 1);
}

// Rebuilds the four places from storage with no fades and no remarks, as the player has not opened
// anything yet.
void CE_MotherRoom::Init() {
    PlayAmbientMusic(L"Res/Sounds/Music/Ambients_CE/CE_bed_room.ogg", true);
    CreateParticleEffect(L"dust_micro_cup", 5, 1, 0);
    RefreshLeaflet(0, false);
    RefreshTable(0, false);
    RefreshParrot(0, false);
    RefreshBox(0, false);
}

// ---- the buttons

void CE_MotherRoom::SetButtonUp(int index, bool up, float seconds) {
    // Looks the button up by its index. While the table's close-up is closed the list is empty, so
    // the call does nothing and the stored state alone carries the change.
    for (TableButton &button : buttons) {
        if (button.index != index) continue;
        if (MotionCatcher *catcher = button.catcher.GetLive()) {
            if (up)
                catcher->Enable();
            else
                catcher->Disable(true);
        }
        // The picture shows the button that is not pressed: alpha 255 for up, 0 for down, which
        // uncovers the pressed look beneath.
        if (AnimSprite *picture = button.picture.GetLive()) picture->FadeTo(up ? 255 : 0, seconds, 0);
        return;
    }
}

void CE_MotherRoom::SetButtonsFromState(float seconds) {
    // A set bit means pressed, so the button is down and its catcher disabled. State 24 has bits 3
    // and 4 set: buttons 4 and 5 are down and the other four are up.
    const int state = GetButtonState();
    for (int i = 0; i < kButtons; ++i)
        SetButtonUp(i, !(state & (1 << i)), seconds);
}

void CE_MotherRoom::PressButton(int index) {
    // The bits tell which buttons are down, the list in what order, and both must change together.
    // Button 4 has index 3: it adds bit 8 and completes task 311 + 3 = 314. Its catcher is then
    // disabled, which keeps an index from entering the list twice.
    SetSceneVarInt(kButtonState, GetButtonState() | (1 << index));
    pressOrder.push_back(index);
    CompleteHintTask(this, kTaskFirstButton + index);
    PlaySfx("CE_bed_room/wood_button");
    ShowButtons();
}

void CE_MotherRoom::ShowButtons() {
    SetButtonsFromState(kStepFade);
    SavePressOrder();
    // The order is saved before the wait, so a press survives leaving the room during these 0.25
    // s.
    SetTimer(kCheckEvent, kStepFade);
}

void CE_MotherRoom::SavePressOrder() {
    // Every place is set to -1 first, otherwise a shortened order would leave old entries behind.
    // The order {3, 4} is stored as 3, 4, -1, -1, -1, -1, and an empty one as six times -1.
    for (int k = 0; k < kButtons; ++k)
        SetSceneVarInt(PressKey(k).c_str(), -1);
    for (size_t k = 0; k < pressOrder.size() && k < kButtons; ++k)
        SetSceneVarInt(PressKey(static_cast<int>(k)).c_str(), pressOrder[k]);
}

// The hint tasks are set again from the bits, reopened where a button is up, and the order is read
// from its own keys.
void CE_MotherRoom::LoadPressOrder() {
    pressOrder.clear();
    const int state = GetButtonState();
    for (int i = 0; i < kButtons; ++i) {
        if (state & (1 << i))
            CompleteHintTask(this, kTaskFirstButton + i);
        else
            ReopenHintTask(this, kTaskFirstButton + i);
    }
    for (int k = 0; k < kButtons; ++k) {
        const int index = GetSceneVarIntIn(PressKey(k).c_str(), -1, 0, kButtons - 1);
        // The first -1 marks the end of the stored order; the places after it are unused.
        if (index == -1) break;
        pressOrder.push_back(index);
    }
}

// Compares the presses so far with the start of the solution. After 3, 4 it returns false but
// keeps them, as the order is right yet unfinished; after 3, 4, 2 the third should be 1, so
// everything is reset. True needs all six in place, and an empty order gives false.
bool CE_MotherRoom::CheckSolution() {
    for (size_t k = 0; k < pressOrder.size(); ++k) {
        if (k < kButtons && pressOrder[k] == kSolutionOrder[k]) continue;
        // The list, the bits and the hint tasks are cleared together; leaving one of them would
        // show buttons down that no longer count.
        pressOrder.clear();
        SetSceneVarInt(kButtonState, 0);
        for (int i = 0; i < kButtons; ++i)
            ReopenHintTask(this, kTaskFirstButton + i);
        return false;
    }
    return pressOrder.size() == kButtons;
}

void CE_MotherRoom::OnTimer(int timerId) {
    if (timerId != kCheckEvent) return;
    // CheckSolution may change the state itself: on a mistake it has already cleared the presses,
    // and the refresh below then fades the buttons up again.
    if (CheckSolution()) {
        // Stored before the shelf's animation, so the shelf is open on the next entry even if the
        // animation is cut short.
        SetSceneVarInt(kShelfOpened, 1);
        CompleteHintTask(this, kTaskShelf);
        if (OpenCloseUp(this, kTableCloseUp)) {
            SetButtonsFromState(kStepFade);
            PlaySfx("CE_bed_room/open_mechanical");
            plays.PlayVertexAnim(kShelfAnim, 0, [this] {
                plays.ReturnInput();
                RefreshTable(0, false);
            });
        } else {
            // The close-up was closed during the wait, so there is no door to animate and the
            // refresh shows the result directly.
            RefreshTable(kStepFade, false);
        }
    } else {
        RefreshTable(kStepFade, false);
    }
    // Saves after the check, because a wrong press has emptied the order since ShowButtons stored
    // it.
    SavePressOrder();
}

// ---- refresh

void CE_MotherRoom::RefreshTable(float seconds, bool withRemark) {
    if (withRemark) HoMsg::ShowText(L"BB_CE_MOTHERROOM_TABLE_CU_OPEN", 0);
    const bool keysTaken = Flag(kKeysTaken), shelfOpen = SceneInt(kShelfOpened) != 0,
               diagnosisRead = GetGameVarBool(kDiagnosisRead);
    // The code comes from the parrot, so the table depends on another object's state and must be
    // refreshed after it changes. OnCloseUpOpened does that at each opening.
    const bool codeRead = SceneInt(kParrotState) == kCodeRead;
    if (diagnosisRead) {
        // The table is finished when both the diagnosis has been read and the keys taken; with one
        // of them left, the way into its close-up stays.
        if (keysTaken) {
            SetInPlay(this, "CATCHER_TABLECACHECU", false);
            CloseIfOpen(this, kTableCloseUp);
        }
        CloseIfOpen(this, kDiagnosisCloseUp);
        if (OpenCloseUp(this, kTableCloseUp))
            HideStepObject(this, "CE-MotherRoom-TableCacheCU_mother-diagnosis_f", seconds);
        HideStepObject(this, "CE-MotherRoom_mother-diagnosis_f", seconds);
    }
    if (keysTaken) HideStepObject(this, "CE-MotherRoom_bunch-of-keys_f", seconds);
    if (CloseUpLoaderBase *table = OpenCloseUp(this, kTableCloseUp)) {
        if (diagnosisRead) SetInPlay(this, "CATCHER_TABLEDIAGNOSISCU", false);
        // Until the code is known this catcher answers with a remark, and the loop below disables
        // the buttons; once it is known the buttons follow their stored bits.
        SetInPlay(this, "CATHCER_NO_HINT", !codeRead);
        if (codeRead) {
            SetButtonsFromState(seconds);
        } else {
            for (TableButton &button : buttons)
                if (MotionCatcher *catcher = button.catcher.GetLive()) catcher->Disable(true);
        }
        // The keys lie behind the shelf's door: out of reach until it has opened, and gone once taken.
        if (shelfOpen) {
            table->ShowVertexAnimLastFrame(kShelfAnim, 0);
            if (BaseGameObj *keys = FindStepObject(this, kKeysPickUp)) keys->mDepth = kKeysDepth;
            if (!keysTaken) table->ShowPickUp(kKeysPickUp, seconds);
        } else {
            table->HidePickUp(kKeysPickUp, 0);
        }
    }
    // Outside the close-up's block, since this patch belongs to the room and has to go whether or
    // not the table is open.
    if (shelfOpen) HideStepObject(this, "CE-MotherRoom_close-door-patch_f", seconds);
}

void CE_MotherRoom::RefreshLeaflet(float seconds, bool withRemark) {
    if (withRemark) HoMsg::ShowText(L"BB_CE_MOTHERROOM_LEAFLET_CU_OPEN", 0);
    // The newspaper and the triangle are independent. Taking the triangle shuts the way into the
    // leaflet even when the newspaper has not been read.
    if (GetGameVarBool(kNewspaperRead)) {
        HideStepObject(this, "CE-MotherRoom_newspaper_f", seconds);
        if (OpenCloseUp(this, kLeafletCloseUp)) {
            HideStepObject(this, "CE-MotherRoom-LeafletCU_newspaper_f", seconds);
            SetInPlay(this, "CATHCER_NEWSPAPER", false);
        }
    }
    if (GetGameVarBool(kTriangleTaken)) {
        HideStepObject(this, "CE-MotherRoom_triangle_f", seconds);
        SetInPlay(this, "CATCHER_LEAFLETCU", false);
    }
}

void CE_MotherRoom::RefreshParrot(float seconds, bool withRemark) {
    if (withRemark) HoMsg::ShowText(L"BB_CE_MOTHERROOM_PARROT_CU_OPEN", 0);
    CloseUpLoaderBase *parrot = OpenCloseUp(this, kParrotCloseUp);
    // The parrot's animations let clicks through to the catchers beneath them.
    if (parrot)
        for (const char *anim : {kParrotDrop, kParrotDropIdle, kParrotIdle, kParrotClick})
            SetMouseInput(this, anim, false);
    const int state = SceneInt(kParrotState);
    if (state == kNoCookies) {
        // Without cookies there is nothing to change in the room itself, so a closed close-up ends
        // the work here.
        if (!parrot) return;
        HideStepObject(this, "CE-MotherRoom-ParrotCU_code_f", seconds);
        ShowStepObject(this, "CE-MotherRoom-ParrotCU_without-cookies_f", seconds);
        SetInPlay(this, "CATCHER_PARROTCU_HINT", false);
        return;
    }
    if (state != kCodeDropped && state != kCodeRead) return;
    if (parrot) {
        ShowStepObject(this, "CE-MotherRoom-ParrotCU_code_f", seconds);
        HideStepObject(this, "CE-MotherRoom-ParrotCU_without-cookies_f", seconds);
        parrot->PlayVertexAnim(kParrotDropIdle, 0);
        StopAt(this, kParrotIdle);
        // The dropped code can be clicked in the state between its fall and its reading. The
        // parrot's own catcher is off in both states, as it accepts cookies once.
        SetInPlay(this, "CATCHER_PARROTCU_HINT", state == kCodeDropped);
        SetInPlay(this, "CATCHER_PARROTCU_PARROT", false);
        // Waits as long as the fades above, so they are seen before the close-up goes.
        if (state == kCodeRead) parrot->CloseAfter(seconds);
    }
    HideStepObject(this, "CE-MotherRoom_without-cookies_f", seconds);
    HideStepObject(this, "CE-MotherRoom_code-parrot-parch_f", seconds);
    if (state == kCodeRead) {
        SetInPlay(this, "CATCHER_PARROTCU", false);
        HideStepObject(this, "CE-MotherRoom_code_f", seconds);
    }
}

void CE_MotherRoom::RefreshBox(float seconds, bool withRemark) {
    if (withRemark) HoMsg::ShowText(L"BB_CE_MOTHERROOM_BOX_CU_OPEN", 0);
    const int state = SceneInt(kBoxState);
    if (state < kBoxShut || state > kSealTaken) return;
    if (CloseUpLoaderBase *box = OpenCloseUp(this, kBoxCloseUp)) {
        // Shut shows neither picture, open shows the box and the spider, and a taken seal leaves
        // the open box without the spider.
        ShowOrHideStep(this, "CE-MotherRoom-BoxCU_open-box_f", state != kBoxShut, seconds);
        ShowOrHideStep(this, "CE-MotherRoom-BoxCU_spider-patch_f", state == kBoxOpen, seconds);
        // Covers the chisel's animation, which shows this patch when it starts; the refresh at its
        // end removes it.
        HideStepObject(this, "CE-MotherRoom-BoxCU_for-vao-patch_f", seconds);
        // The seal may be a pick-up of its own: within reach only while the open box holds it.
        if (state == kBoxOpen)
            box->ShowPickUp(kSealPickUp, seconds);
        else
            box->HidePickUp(kSealPickUp, state == kBoxShut ? 0 : seconds);
        SetInPlay(this, "CATCHER_BOX", state == kBoxShut);
        SetInPlay(this, "CATCHER_BOXCU_SPIDER", state == kBoxOpen);
        if (state == kSealTaken) box->CloseAfter(seconds);
    }
    ShowOrHideStep(this, "CE-MotherRoom_open-box_f", state != kBoxShut, seconds);
    if (state == kSealTaken) SetInPlay(this, "CATCHER_BOXCU", false);
}

// ---- events

void CE_MotherRoom::OnCloseUpOpened(const std::string &closeUpId) {
    if (closeUpId == kLeafletCloseUp) {
        RefreshLeaflet(0, true);
    } else if (closeUpId == kParrotCloseUp) {
        RefreshParrot(0, true);
    } else if (closeUpId == kBoxCloseUp) {
        RefreshBox(0, true);
    } else if (closeUpId == kTableCloseUp) {
        // The handles belong to the close-up just opened, so the list is built anew each time.
        // Names count from 1 and indices from 0: "CATHCER_BUTTON_4" becomes index 3.
        buttons.clear();
        if (CloseUpLoaderBase *table = OpenCloseUp(this, kTableCloseUp)) {
            for (int n = 1; n <= kButtons; ++n) {
                TableButton button;
                button.catcher = table->FindCatcher(FormatString("CATHCER_BUTTON_%d", n));
                button.picture =
                    table->FindAnimSprite(FormatString("CE-MotherRoom-TableCacheCU_button-%d-not-push_f", n));
                button.index = n - 1;
                buttons.push_back(button);
            }
        }
        // Has to come before RefreshTable, and the press order has to be restored before the next
        // click appends to it.
        LoadPressOrder();
        RefreshTable(0, true);
    }
}

void CE_MotherRoom::OnCloseUpClosed(const std::string &closeUpId) {
    if (closeUpId == kDiagnosisCloseUp) {
        // Closing the note counts as reading it, even without a click on its catcher. The code's
        // close-up below works the same way.
        SetGameVarBool(kDiagnosisRead, true);
        CompleteHintTask(this, kTaskDiagnosis);
        RefreshTable(0, false);
    } else if (closeUpId == kCodeCloseUp) {
        SetSceneVarInt(kParrotState, kCodeRead);
        CompleteHintTask(this, kTaskCode);
        RefreshParrot(kStepFade, false);
        Journal::AddNote(kCodeNote, true);
    } else if (closeUpId == kTableCloseUp) {
        // Empties the list with its close-up, after which SetButtonUp finds nothing to change.
        buttons.clear();
    }
}

void CE_MotherRoom::OnItemPickedUp(const std::wstring &itemId) {
    if (itemId == L"CE-BRUNCH-OF-KEYS") {
        SetFlag(kKeysTaken);
        CompleteHintTask(this, kTaskKeys);
        RefreshTable(0, false);
    } else if (itemId == L"CE-SEAL") {
        // The pick-up has its item already, so TakeSeal is told not to give a second one.
        TakeSeal(true);
    }
}

void CE_MotherRoom::TakeSeal(bool fromPickUp) {
    // One seal, whether its picture was picked up or its catcher clicked.
    if (SceneInt(kBoxState) != kBoxOpen) return;
    SetSceneVarInt(kBoxState, kSealTaken);
    if (!fromPickUp) GiveItem(this, L"CE-SEAL");
    CompleteHintTask(this, kTaskSeal);
    RefreshBox(kStepFade, false);
}

void CE_MotherRoom::GiveCookies() {
    PlaySfx("CE_bed_room/cook_put");
    // The state moves on before the drop is played, so further clicks on the parrot are ignored
    // and an interrupted drop still leaves the code lying there on the next entry.
    SetSceneVarInt(kParrotState, kCodeDropped);
    UseUpHeld(this);
    CompleteHintTask(this, kTaskCookies);
    if (OpenCloseUp(this, kParrotCloseUp)) {
        FadeStep(this, kParrotIdle, 0, 0.1f);
        HideStepObject(this, "CE-MotherRoom-ParrotCU_without-cookies_f", kStepFade);
    }
    // The drop gives the input back at its end, or at once without the animation.
    plays.PlayVertexAnim(kParrotDrop, 0, [this] {
        plays.ReturnInput();
        // Hides the finished drop before the refresh starts the idle animation that follows it, so
        // the two are not drawn together.
        StopAt(this, kParrotDrop);
        RefreshParrot(0, false);
    });
}

void CE_MotherRoom::OnCloseUpCatcherClick(const std::string &name, bool) {
    const std::wstring held = HeldItem(this);
    // The six buttons are matched by name first; PressButton then takes the index, one less than
    // the number in the name.
    for (int n = 1; n <= kButtons; ++n)
        if (name == FormatString("CATHCER_BUTTON_%d", n)) return PressButton(n - 1);
    if (name == "CATHCER_DIAGNOSISHINT") {
        SetGameVarBool(kDiagnosisRead, true);
        RefreshTable(0, false);
        CompleteHintTask(this, kTaskDiagnosis);
        Journal::AddNote(kDiagnosisNote, true);
    } else if (name == "CATHCER_NEWSPAPERHINT") {
        SetGameVarBool(kNewspaperRead, true);
        CompleteHintTask(this, kTaskNewspaper);
        Journal::AddNote(kNewspaperNote, true);
        CloseIfOpen(this, kNewspaperCloseUp);
        RefreshLeaflet(0, false);
    } else if (name == "CATHCER_TRIANGLE") {
        SetGameVarBool(kTriangleTaken, true);
        GiveItem(this, L"CE-TREANGLE");
        CompleteHintTask(this, kTaskTriangle);
        CloseIfOpen(this, kLeafletCloseUp);
        RefreshLeaflet(0, false);
    } else if (name == "CATCHER_PARROTCU_PARROT") {
        if (SceneInt(kParrotState) != kNoCookies) return;
        if (held == L"CE-COOKIES") return GiveCookies();
        AnswerWrongItem(this, L"BB_CE_MOTHERROOM_PARROT_CU_CLICK");
        // A wrong item gets its answer and nothing more. An empty hand also sets off the parrot's
        // click animation, provided the close-up is open.
        if (held != L"NOTHING" || !OpenCloseUp(this, kParrotCloseUp)) return;
        FadeStep(this, kParrotIdle, 0, 0.1f);
        PlaySfx("CE_bed_room/parrot_click");
        plays.PlayVertexAnim(kParrotClick, 0, [this] {
            plays.ReturnInput();
            StopAt(this, kParrotClick);
            // The close-up may have gone while the click played, so it is looked up again before
            // the idle animation resumes.
            if (CloseUpLoaderBase *parrot = OpenCloseUp(this, kParrotCloseUp)) parrot->PlayVertexAnim(kParrotIdle, 0);
        });
    } else if (name == "CATCHER_TABLE_HINT") {
        SetSceneVarInt(kParrotState, kCodeRead);
        Journal::AddNote(kCodeNote, true);
        CompleteHintTask(this, kTaskCode);
        // Its closing runs the same step again in OnCloseUpClosed, which sets the same state and
        // therefore leads to the same picture.
        if (CloseUpLoaderBase *code = OpenCloseUp(this, kCodeCloseUp)) code->CloseAfter(0);
        RefreshParrot(kStepFade, false);
    } else if (name == "CATHCER_NO_HINT") {
        HoMsg::ShowText(L"BB_CE_MOTHERROOM_TABLE_CU_NO_HINT", 0);
    } else if (name == "CATCHER_BOX") {
        if (held != L"CE-CHISEL") return AnswerWrongItem(this, L"BB_CE_MOTHERROOM_BOX_CU_CLICK");
        PlaySfx("CE_bed_room/open_drawer");
        // Stored before the chisel moves, so the box counts as open from here on. Without the
        // close-up the animation is left out and the room is refreshed directly.
        SetSceneVarInt(kBoxState, kBoxOpen);
        UseUpHeld(this);
        CompleteHintTask(this, kTaskChisel);
        if (!OpenCloseUp(this, kBoxCloseUp)) return RefreshBox(kStepFade, false);
        // The patch is shown with no fade because the chisel's animation starts right away; both
        // are cleared away in the callback.
        ShowStepObject(this, "CE-MotherRoom-BoxCU_for-vao-patch_f", 0);
        SetLayerOf(this, kChiselAnim, kChiselLayer);
        plays.PlayVertexAnim(kChiselAnim, 0, [this] {
            plays.ReturnInput();
            StopAt(this, kChiselAnim);
            SetLayerOf(this, kChiselAnim, kChiselRestLayer);
            RefreshBox(kStepFade, false);
        });
    } else if (name == "CATCHER_BOXCU_SPIDER") {
        TakeSeal(false);
    }
}

void CE_MotherRoom::OnVertexAnimEnd(VertexAnimObj *obj) {
    // Lets plays run the callback given with the animation, which returns the input and refreshes
    // the close-up.
    plays.OnVertexAnimEnd(obj);
}

} // namespace Mire
