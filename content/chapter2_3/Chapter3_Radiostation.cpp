/*
 * Drives the radio close-up through stages kept in scene variables: the handle is added, then
 * pushed, then a station is chosen, and the right station opens the door to the spider figure.
 * Catcher clicks and pickups store the new stage, and RefreshRadio rebuilds the close-up from the
 * stored values, after the animation where one plays. StationChosen links the button sprites,
 * their catchers and the tuning cursor, and holds the input while the cursor travels. Apart from
 * the radio, Init takes in the telegraph game's result, which the second pass of the search
 * depends on.
 */
#include "content/chapter2_3/Chapter3_Radiostation.h"

#include "content/HostedMiniGame.h"
#include "content/MiniGameHelpers.h"
#include "content/hidden_object/HidenSceneBase.h"
#include "framework/MireProfile.h"
#include "gameui/HoMsg.h"
#include "gameui/Journal.h"
#include "gameui/MotionCatcher.h"
#include "hints/HintSystem.h"
#include "media/MireSfxTable.h"
#include "objects/SceneObjectRecord.h"
#include "objects/VertexAnimObj.h"
#include "platform/KLog.h"
#include "platform/KMiscTools.h"
#include "scenes/CloseUpLoaderBase.h"
#include "scenes/InventoryPanelBase.h"

namespace Mire {

namespace {

const char kRadioCloseUp[] = "CH3-Radiostation-RadioCU";
const char kRadioEntry[] = "CATCHER_RADIO_CU";
const char kHandlePlace[] = "CATCHER_RADIO_HANDLE";
const char kHandlePush[] = "CATCHER_RADIO_HANDLE_ON";
const char kCard[] = "CATCHER_CARD";
const char kHandleAnim[] = "HANDLE_VAO";
const char kDoorAnim[] = "SPIDER_VAO";
const char kTopLight[] = "CH3-Radiostation-RadioCU_top-radio-light_f";
const char kDoorPatch[] = "CH3-Radiostation-RadioCU_close-door-patch_f";
const char kPostcard[] = "CH3-Radiostation-RadioCU_wasp-postcard_f";
const char kSpider[] = "inv_CH3-FIGURE-1-SPIDER_o";
const char kLoopSound[] = "CH3-Radiostation/radio_on_loop";
const char kMorseGame[] = "CH3-Radiostation-MorseCodeMG";
const char kMorseEntry[] = "CATCHER_MG";
const char kSearchEntry[] = "CATHCER_HO";

const wchar_t kHandleAdded[] = L"IS_CH3-RADIO-HANDLE_ADDED";
const wchar_t kHandlePushed[] = L"IS_CH3-RADIO-HANDLE_PUSHED";
const wchar_t kButtonPushed[] = L"BUTTON-PUSHED";
const wchar_t kCardRead[] = L"Is_card_readed";
const wchar_t kSpiderTaken[] = L"Is_spider_taken";
const wchar_t kGlassTaken[] = L"Is_glas_taken";
const wchar_t kMorseWon[] = L"IS_MG_WIN";
const wchar_t kIteration[] = L"Chapter3_RadiostationHO_Iteration";
const char kSearch[] = "CH3-Radiostation-HOdouble";

// The third station is the right one: it opens the radio's door.
constexpr int kRightStation = 2;
constexpr int kNoStation = -1;
// OnCloseUpOpened adds this marker to the handle's animation and the push waits for the same
// number; if the two differed, the light's fade would not start.
constexpr int kLightMarker = -200;
constexpr float kCursorSpeed = 4.5f;
constexpr float kButtonFade = 0.25f;
// The station button's place is the digit twelfth from the end of its id; a catcher's, its last character.
constexpr int kButtonDigitFromEnd = 12;

enum Task {
    kTaskBattery = 259,
    kTaskGlass = 260,
    kTaskSpider = 261,
    kTaskHandle = 262,
    kTaskPush = 263,
    kTaskStation = 264,
    kTaskFirstPass = 265,
    kTaskSecondPass = 266
};
constexpr int kCardNote = 57;

// Cursor positions by button index. The first four lie 51.2 apart in x and 5.2 in y, but the last
// step is 56.2 and 5.7, so the places cannot be worked out from one step.
const Vec2 kStations[Chapter3_Radiostation::kButtons] = {
    {690.2f, 145.7f}, {741.4f, 150.9f}, {792.6f, 156.1f}, {843.8f, 161.3f}, {900.0f, 167.0f}};

std::string ButtonCatcher(int index) {
    // Indexes count from 0 and catcher ids from 1: index 2 gives "CATCHER_BUTTON_3".
    return "CATCHER_BUTTON_" + std::to_string(index + 1);
}

int PressedStation() {
    // The read is bounded to 0..4 with -1 as the fallback, so callers can tell "nothing pressed"
    // from the first button, which is 0.
    return GetSceneVarIntIn(kButtonPushed, kNoStation, 0, Chapter3_Radiostation::kButtons - 1);
}

// The place (0..4) a digit of an id names; -1, with the error box, when the digit is no 1..5: the button
// list is never indexed with it.
int StationPlace(const std::string &id, int fromEnd) {
    const int digit = GetNumberFromNameEnd(id, fromEnd);
    // "CATCHER_BUTTON_3" read one from the end gives digit 3 and so place 2, which is
    // kRightStation.
    if (digit >= 1 && digit <= Chapter3_Radiostation::kButtons) return digit - 1;
    KMiscTools::showMessageBox("Chapter3_Radiostation", (id + ": no station button has this number").c_str());
    return -1;
}

} // namespace

// ---- the close-up's pieces

Chapter3_Radiostation::RadButton::RadButton(Chapter3_Radiostation *scene, const SceneObjectRecord &record)
    : AnimSprite(scene), station(scene) {
    PlaceObjectFromDesc(this, record);
}

void Chapter3_Radiostation::RadButton::Press() {
    // A button does not know its own number: it finds itself in the scene's list, which
    // CreateCloseUpObject fills. A sprite that is not in the list does nothing when pressed.
    for (int i = 0; i < kButtons; ++i)
        if (station->GetButton(i) == this) return station->StationChosen(i);
}

Chapter3_Radiostation::RadioCursor::RadioCursor(Chapter3_Radiostation *scene, const SceneObjectRecord &record)
    : AnimSprite(scene), station(scene) {
    PlaceObjectFromDesc(this, record);
}

void Chapter3_Radiostation::RadioCursor::OnMoveDone() {
    // The right station keeps the input until the door has opened.
    if (PressedStation() != kRightStation) station->SetInputLayer(0);
}

// ---- the scene

Chapter3_Radiostation::Chapter3_Radiostation(QuibApp *app, const std::string &parentSceneId)
    : KeySceneBase(app, parentSceneId, true) {}

Chapter3_Radiostation::RadButton *Chapter3_Radiostation::GetButton(int index) const {
    // Null for an index outside 0..4 as well as for a sprite that is no longer live, so callers
    // need no range check but must test the result.
    return index >= 0 && index < kButtons ? buttons[index].GetLive() : nullptr;
}

Chapter3_Radiostation::RadioCursor *Chapter3_Radiostation::GetCursor() const {
    return cursor.GetLive();
}

Vec2 Chapter3_Radiostation::StationOf(int index) {
    // The index is used as it stands and has to be 0..4; kNoStation must not be passed.
    return kStations[index];
}

void Chapter3_Radiostation::Init() {
    PlayAmbientMusic(L"Res/Sounds/Music/radiostation.ogg", true);
    CreateParticleEffect(L"dust_micro_cup", 5, 1, 0);
    if (GetGameVarBool(L"Show_BBT_after_leave_MorseCodeMG")) {
        // Cleared as it is used, so the remark comes once for each time the variable is set.
        SetGameVarBool(L"Show_BBT_after_leave_MorseCodeMG", false);
        // The win's remark in every mode: through the wrong-item remark, outside casual mode it would
        // become "That won't work here".
        HoMsg::ShowText(L"CH3_radiostation_morse_code_MG_win_BBT", 0);
    }
    RefreshRadio(0, false);

    // The win is copied into a scene flag before RefreshSearchEntry runs, since that reads the
    // flag to decide on the second pass. Later entries rely on the flag too.
    if (HostedMiniGame(kMorseGame, kMorseEntry).TakeNewLogState() == 1) SetFlag(kMorseWon);

    HidenSceneBase::AdvancePlacePass(kSearch, kIteration);
    RefreshSearchEntry();
    if (Flag(kMorseWon)) SetInPlay(this, kMorseEntry, false);
}

void Chapter3_Radiostation::RefreshSearchEntry() {
    const int pass = HidenSceneBase::PlacePass(kIteration);
    // Shut first, so that pass 2 without the telegraph win, and whatever comes after pass 2,
    // leaves the search closed with no branch of its own.
    SetInPlay(this, kSearchEntry, false);
    if (pass == 1) {
        SetInPlay(this, kSearchEntry, true);
    } else if (pass == 2) {
        CompleteHintTask(this, kTaskFirstPass);
        // The second pass waits for the telegraph game.
        if (Flag(kMorseWon)) {
            SetInPlay(this, kSearchEntry, true);
            ReopenHintTask(this, kTaskSecondPass);
        }
    } else {
        CompleteHintTask(this, kTaskSecondPass);
    }
}

// ---- refresh

void Chapter3_Radiostation::RefreshRadio(float seconds, bool withRemark) {
    if (withRemark) HoMsg::ShowText(L"BB_CH3_RADIOSTATION_RADIO_CU_OPEN", 0);
    // The radio is done with once both pieces are taken, in either order. With one of them left,
    // the way in stays open.
    if (Flag(kSpiderTaken) && Flag(kGlassTaken)) {
        SetInPlay(this, kRadioEntry, false);
        CloseCloseUpIfOpen(this, kRadioCloseUp);
    }
    const int pressed = PressedStation();
    // The loop sounds from the push of the handle until the right station is stored, when it fades
    // out over a second.
    if (Flag(kHandlePushed)) {
        LoopSfx(kLoopSound, 1.0f);
        if (pressed == kRightStation) FadeOutSfx(kLoopSound, 1.0f);
    }

    CloseUpLoaderBase *open = OpenCloseUp(this, kRadioCloseUp);
    if (!open) return;
    if (Flag(kCardRead)) {
        HideStepObject(this, kPostcard, seconds);
        SetInPlay(this, kCard, false);
    }
    // The spider, the push catcher and the five buttons are all put away first, and the stages
    // below bring back what the stored values allow. This lets the refresh be called at any stage
    // without knowing what was shown before.
    HideStepObject(this, kSpider, 0);
    SetInPlay(this, kHandlePush, false);
    for (int i = 0; i < kButtons; ++i) {
        if (MotionCatcher *button = FindStepCatcher(this, ButtonCatcher(i))) button->RemoveGlint();
        SetInPlay(this, ButtonCatcher(i), false);
    }
    if (Flag(kHandleAdded)) {
        SetInPlay(this, kHandlePlace, false);
        if (!Flag(kHandlePushed)) {
            open->ShowVertexAnimFirstFrame(kHandleAnim, 0);
            SetInPlay(this, kHandlePush, true);
        } else {
            // With station 1 stored, the catchers of buttons 1, 3, 4 and 5 come into play and
            // button 2 stays off; with -1 stored, all five come on.
            open->ShowVertexAnimLastFrame(kHandleAnim, 0);
            HideStepObject(this, kTopLight, 0);
            // The station pressed last stays pressed: its button takes no second press.
            for (int i = 0; i < kButtons; ++i)
                if (i != pressed) SetInPlay(this, ButtonCatcher(i), true);
        }
    }
    // Has to follow the handle's block, as it takes back the buttons switched on there. It also
    // hides the door at once, so after the right press the refresh must wait for the end of the
    // door's animation, or the opening would not be seen.
    if (pressed == kRightStation) {
        for (int i = 0; i < kButtons; ++i)
            SetInPlay(this, ButtonCatcher(i), false);
        if (!Flag(kSpiderTaken)) {
            ShowStepObject(this, kSpider, 0);
            ReopenHintTask(this, kTaskSpider);
            CompleteHintTask(this, kTaskStation);
        }
        HideStepObject(this, kDoorAnim, 0);
        HideStepObject(this, kDoorPatch, 0);
    }
}

// ---- the station buttons

void Chapter3_Radiostation::StationChosen(int index) {
    // One pass sets both sides of the choice. Going from station 0 to 2, button 1 fades back to
    // 255 and takes clicks again, while button 3 fades to 0 and stops taking them, so a single
    // button is down at a time.
    for (int i = 0; i < kButtons; ++i) {
        RadButton *button = GetButton(i);
        if (i != index) {
            SetInPlay(this, ButtonCatcher(i), true);
            if (button) button->FadeTo(255, kButtonFade, 0);
            continue;
        }
        if (button) button->FadeTo(0, kButtonFade, 0);
        // Stored before the cursor sets off, because RadioCursor::OnMoveDone reads it on arrival,
        // and the click handler reads it as soon as this method returns.
        SetSceneVarInt(kButtonPushed, i);
        SetInPlay(this, ButtonCatcher(i), false);
        RadioCursor *slider = GetCursor();
        if (!slider) {
            // Without the cursor nothing would ever give the input back: the scene stays usable.
            KLog::write("%s: the tuning cursor is missing, the station is chosen at once", GetSceneId().c_str());
            continue;
        }
        slider->ClearPath();
        slider->MoveTo(kCursorSpeed, true, kStations[i].x, kStations[i].y);
        // Held until the cursor arrives; OnMoveDone then gives the input back for a wrong station,
        // and the end of the door's animation does so for the right one.
        SetInputLayer(1);
    }
}

// ---- close-ups, catchers, items and animations

BaseGameObj *Chapter3_Radiostation::CreateCloseUpObject(const std::string &objectId,
                                                       const SceneObjectRecord &record) {
    if (objectId.find("RadioCU_button") != std::string::npos) {
        const int place = StationPlace(objectId, kButtonDigitFromEnd);
        // Checked before the list is indexed; a button with a bad number is not created at all.
        if (place < 0) return nullptr;
        auto *button = new RadButton(this, record);
        // GetButton and GetCursor find the pieces through what is stored here; without it, presses
        // would not reach StationChosen and the cursor would not move.
        buttons[place] = button;
        return button;
    }
    if (objectId.find("slider-start") != std::string::npos) {
        auto *slider = new RadioCursor(this, record);
        cursor = slider;
        return slider;
    }
    return nullptr;
}

void Chapter3_Radiostation::OnCloseUpOpened(const std::string &closeUpId) {
    if (closeUpId != kRadioCloseUp) return;
    if (auto *handle = dynamic_cast<VertexAnimObj *>(FindStepObject(this, kHandleAnim)))
        handle->AddMarker(kLightMarker);
    const int pressed = PressedStation();
    // Puts back the station pressed earlier. The sprite and the cursor are set to their final
    // state first, so the fade and the move that StationChosen starts change nothing to the eye.
    // With nothing pressed, the value is -1 and this is skipped.
    if (pressed >= 0 && pressed < kButtons) {
        RadButton *button = GetButton(pressed);
        if (button) button->SetAlpha(0);
        if (RadioCursor *slider = GetCursor()) slider->SetPos(kStations[pressed].x, kStations[pressed].y);
        StationChosen(pressed);
        // Pressed again only to show it: the door stands open already, so nothing else would give the
        // input back.
        if (pressed == kRightStation) SetInputLayer(0);
    }
    // Follows StationChosen, which puts the other four catchers in play whatever the stage; the
    // refresh then sets them by the handle's flags and shuts all five for the right station.
    RefreshRadio(0, true);
}

void Chapter3_Radiostation::OnCloseUpCatcherClick(const std::string &name, bool) {
    if (name == kHandlePlace) {
        if (HeldItem(this) != L"CH3-RADIO-HANDLE") return AnswerUnusedItem(this, L"BB_CH3_RADIOSTATION_ADD_HANDLE");
        if (InventoryPanelBase *panel = GetInventoryPanel()) panel->RemoveHeldItem();
        // The handle has just left the player's hand, so the cursor is set back to the arrow.
        SetCursor(L"ANIM_CURSOR_ARROW", 28, 29);
        SetFlag(kHandleAdded);
        CompleteHintTask(this, kTaskHandle);
        RefreshRadio(0, false);
    } else if (name == kHandlePush) {
        // Stored before the animation starts, so the push counts even if the animation does not
        // reach its end; the next refresh then shows the handle's last frame.
        SetFlag(kHandlePushed);
        CompleteHintTask(this, kTaskPush);
        // The marker starts the light's fade while the handle is still moving. The end gives the
        // input back and refreshes, which brings in the station buttons.
        plays.PlayVertexAnim(
            kHandleAnim, 0,
            [this] {
                plays.ReturnInput();
                RefreshRadio(0, false);
            },
            kLightMarker, [this] { FadeStep(this, kTopLight, 0, 0.25f); });
    } else if (name.find("CATCHER_BUTTON") != std::string::npos) {
        const int place = StationPlace(name, 1);
        if (place < 0) return;
        // Both ways end in StationChosen; the direct call keeps the catcher working when its
        // sprite is missing.
        if (RadButton *button = GetButton(place))
            button->Press();
        else
            StationChosen(place);
        // Already holds the station just chosen. A wrong one needs nothing more here, as the
        // cursor's arrival returns the input.
        if (PressedStation() != kRightStation) return PlaySfx("CH3-Radiostation/radio_wrong_button");
        PlaySfx("CH3-Radiostation/radio_button_90_5");
        PlaySfx("CH3-Radiostation/radio_win");
        FadeStep(this, kDoorPatch, 0, 0.25f);
        plays.PlayVertexAnim(kDoorAnim, 0, [this] {
            plays.ReturnInput();
            RefreshRadio(0, false);
        });
    } else if (name == kCard) {
        SetFlag(kCardRead);
        Journal::AddNote(kCardNote, true);
        // Takes the card's catcher out of play, so the note is not added by a second click, and
        // fades the postcard over 0.3 seconds.
        RefreshRadio(0.3f, false);
    }
}

void Chapter3_Radiostation::OnItemPickedUp(const std::wstring &itemId) {
    if (itemId == L"CH3-FIGURE-1-SPIDER") {
        SetFlag(kSpiderTaken);
        CompleteHintTask(this, kTaskSpider);
    } else if (itemId == L"CH3-PIECE-GLASS") {
        SetFlag(kGlassTaken);
        CompleteHintTask(this, kTaskGlass);
    } else if (itemId == L"CH3-BATTERY") {
        // The battery just completes its task: it has no flag, and the radio's state does not
        // depend on it.
        CompleteHintTask(this, kTaskBattery);
    } else {
        return;
    }
    // Run after the flag is set, so that taking the second of the spider and the glass closes the
    // radio here.
    RefreshRadio(0, false);
}

void Chapter3_Radiostation::OnVertexAnimEnd(VertexAnimObj *obj) {
    // The callbacks that give the input back after the handle and the door run through this call.
    plays.OnVertexAnimEnd(obj);
}

void Chapter3_Radiostation::OnVertexAnimMarkerShow(VertexAnimObj *obj, BaseGameObj *, int markerId, int) {
    // Brings the handle's marker to plays, which then runs the light's fade.
    plays.OnVertexAnimMarker(obj, markerId);
}

} // namespace Mire
