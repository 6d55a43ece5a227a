/*
 * Runs the house from flags saved with the scene: each refresh method reads its flags and sets the
 * matching pictures, catchers and doors. Init creates the door objects first, applies every
 * refresh, then starts the spiders' movie if it has not been shown. Clicks and pickups set a flag
 * and refresh again, while the photos pass through a chain of close-up events that ends by
 * updating the table. The key's movie runs through plays, so OnMovieEnd and OnTimer must keep
 * handing their events on.
 */
#include "content/chapter2_3/Chapter2_SantosHouse.h"

#include "content/MiniGameHelpers.h"
#include "content/chapter2_3/StoryShared.h"
#include "content/hidden_object/HidenSceneBase.h"
#include "framework/MireProfile.h"
#include "gameui/CutSceneMonolog.h"
#include "gameui/HoMsg.h"
#include "gameui/Journal.h"
#include "media/MireSfxTable.h"
#include "objects/MovieObj.h"
#include "objects/VertexAnimObj.h"
#include "scenes/CloseUpLoaderBase.h"
#include "scenes/InventoryPanelBase.h"

namespace Mire {

namespace {

const char kDoorCloseUp[] = "CH2-SantosHouse-DoorCU";
const char kCorpseCloseUp[] = "CH2-SantosHouse-CorpseSantosCU";
const char kTableCloseUp[] = "CH2-SantosHouse-TableCU";
const char kSantosPhotoCloseUp[] = "CH2-SantosHouse-TableCUphotoSantos";
const char kWeddingPhotoCloseUp[] = "CH2-SantosHouse-TableCUphotoWedding";
const char kSpidersMovie[] = "SPIDERS_MOVIE";
const char kKeyMovie[] = "KEY_MOVIE";
const char kSearchWay[] = "CATHCER_HO";

const wchar_t kRightDoorOpen[] = L"doorRightState";
const wchar_t kLeftDoorOpen[] = L"doorState";
const wchar_t kWeddingFiled[] = L"wadingState";
const wchar_t kSantosFiled[] = L"photoState";
const wchar_t kScrewdriverTaken[] = L"screwState";
const wchar_t kLeverTaken[] = L"Take_inv_FERRYLEVER_o";
const wchar_t kFirstMovieShown[] = L"ID_MONOLOG_FIRST_MOVIE_PLAY";

const char kSearch[] = "CH2-SantosHouse-TableHOdouble";
const wchar_t kSearchPass[] = L"Chapter2_SantosHouseHO_Iteration";
// Set by the ferry's interior once the table's second search is due.
constexpr const wchar_t *kSecondPassReleased = StoryKeys::kSantosSecondSearchOpen;

constexpr int kFirstVisitMonolog = 0;
constexpr int kPhotosNote = 49;

void Remark(const wchar_t *key) {
    HoMsg::ShowText(key, 0);
}

// The list of open close-ups is used as a stack: the last one is the topmost. Closing it leaves
// the one beneath, such as the table under a photo, open.
void CloseTopCloseUp(HoGameScene *scene) {
    if (!scene->mOpenCloseUps.empty()) scene->mOpenCloseUps.back()->Close();
}

} // namespace

Chapter2_SantosHouse::Chapter2_SantosHouse(QuibApp *app, const std::string &parentSceneId)
    : KeySceneBase(app, parentSceneId, true), chain("CH2-Zuma-MG", "CATHCER_TELEPORT_MG") {}

VaoDoors *Chapter2_SantosHouse::GetLeftDoor() const {
    return leftDoor.GetLive();
}

VaoDoors *Chapter2_SantosHouse::GetRightDoor() const {
    return rightDoor.GetLive();
}

CutSceneMonolog *Chapter2_SantosHouse::GetMonolog() const {
    return monolog.GetLive();
}

// The order matters: the doors must exist before their refreshes set whether they can be clicked,
// and the first-visit movie comes last, over a scene already in its right state.
void Chapter2_SantosHouse::Init() {
    PlayAmbientMusic(L"Res/Sounds/Music/ingeneer_room.ogg", true);
    CreateParticleEffect(L"dust_micro_cup", 5, 1, 0);
    Journal::AddNote(18, true);

    // "DoorRight01" is the left door as the house's file has it.
    if (BaseGameObj *way = FindStepObject(this, "CATHCER_TELEPORT_TO_LEFT_DOOR"))
        leftDoor = new VaoDoors(this, L"DoorRight01", 28, *way, nullptr);
    if (BaseGameObj *way = FindStepObject(this, "CATHCER_TELEPORT_TO_RIGHT_DOOR"))
        rightDoor = new VaoDoors(this, L"Dver01", 23, *way, nullptr);
    RefreshRightDoor();
    RefreshLeftDoor(0, false);

    // The ball chain opens the right door by itself once, on the first visit after it is won.
    if (chain.TakeNewLogState() == 1) {
        // The flag was still unset when the right door was refreshed above, so the refresh is
        // repeated to swap the way to the game for the way through the door. Only then is the door
        // opened, after 0.2 seconds.
        SetFlag(kRightDoorOpen);
        RefreshRightDoor();
        OpenDoorAfter(rightDoor, 0.2f);
    }

    RefreshSearch();
    RefreshWeddingPhoto(0, false);
    RefreshSantosPhoto(0, false);
    RefreshScrewdriver(0, false);
    RefreshTable(0, false);

    if (!Flag(kFirstMovieShown)) StartFirstVisit();
}

// Pass 1 leaves the search open. Pass 2 completes the first search's task and keeps the way shut
// until the ferry's interior has released the second. Pass 3 completes the other task and shuts
// the way for good. With pass 2 and the release still 0, the table's search cannot be entered.
void Chapter2_SantosHouse::RefreshSearch() {
    const int pass = HidenSceneBase::AdvancePlacePass(kSearch, kSearchPass);
    if (pass == 2) CompleteHintTask(this, 174);
    if (pass == 3) CompleteHintTask(this, 175);
    SetInPlay(this, kSearchWay, pass == 1 || (pass == 2 && GetGameVarInt(kSecondPassReleased, 0) != 0));
}

void Chapter2_SantosHouse::StartFirstVisit() {
    // Stays set until OnMonologClosing clears it; a way of ending this frame that went round that
    // handler would leave the scene hidden.
    HideSceneLayer = true;
    // The movie plays above the scene's own layers, which are hidden while it runs.
    if (BaseGameObj *movie = FindStepObject(this, kSpidersMovie)) {
        RemoveFromRender(movie);
        AddToRender(1, movie);
    }
    // Written before the movie starts, so an interrupted first visit does not play it again.
    SetFlag(kFirstMovieShown);
    PlaySfx("CH2-SantosHouse/santos_house_body");
    StartSilentCutScene(this, kFirstVisitMonolog, monolog);
    // The movie's end ends the frame; a frame the player skipped first is left alone, as it may be gone.
    plays.PlayMovie(kSpidersMovie, 0, [this] { EndCutScene(monolog); }, false);
}

void Chapter2_SantosHouse::OnTimer(int timerId) {
    plays.OnTimer(timerId);
}

// ---- refresh

void Chapter2_SantosHouse::RefreshRightDoor() {
    const bool open = Flag(kRightDoorOpen);
    SetDoorClickable(rightDoor, open);
    SetInPlay(this, "CATHCER_TELEPORT_MG", !open);
    SetInPlay(this, "CATHCER_TELEPORT_TO_RIGHT_DOOR", open);
}

// The unlocked flag swaps the lock's close-up for the way through the door and removes the lock
// from the scene. The remark is spoken only when the refresh comes from the opening of the
// close-up.
void Chapter2_SantosHouse::RefreshLeftDoor(float seconds, bool withRemark) {
    if (withRemark) Remark(L"BB_CH2_SANTOS_HOUSE_DOOR_CU_OPEN");
    const bool open = Flag(kLeftDoorOpen);
    SetDoorClickable(leftDoor, open);
    SetInPlay(this, "CATCHER_CLOSEUP_DOOR", !open);
    SetInPlay(this, "CATHCER_TELEPORT_TO_LEFT_DOOR", open);
    ShowOrHideStep(this, "CH2-SantosHouse_close-lock_f", !open, seconds);
}

void Chapter2_SantosHouse::RefreshWeddingPhoto(float seconds, bool withRemark) {
    if (withRemark) Remark(L"BB_CH2_SANTOS_HOUSE_WEDDING_CU_OPEN");
    ShowOrHideStep(this, "CH2-SantosHouse_wedding-photo_f", !Flag(kWeddingFiled), seconds);
}

void Chapter2_SantosHouse::RefreshSantosPhoto(float seconds, bool withRemark) {
    if (withRemark) Remark(L"BB_CH2_SANTOS_HOUSE_PHOTO_CU_OPEN");
    ShowOrHideStep(this, "CH2-SantosHouse_santos-photo_f", !Flag(kSantosFiled), seconds);
}

void Chapter2_SantosHouse::RefreshScrewdriver(float seconds, bool withRemark) {
    if (withRemark) Remark(L"BB_CH2_SANTOS_HOUSE_SCREW_CU_OPEN");
    const bool taken = Flag(kScrewdriverTaken);
    SetInPlay(this, "CATCHER_CLOSEUP_SCREW", !taken);
    ShowOrHideStep(this, "CH2-SantosHouse_screwdriver_f", !taken, seconds);
}

void Chapter2_SantosHouse::RefreshTable(float seconds, bool withRemark) {
    if (withRemark) Remark(L"BB_CH2_SANTOS_HOUSE_TABLE_CU_OPEN");
    const bool santos = Flag(kSantosFiled), wedding = Flag(kWeddingFiled);
    // The photos inside the close-up are handled only while it is open, and opening it runs this
    // method again, so photos filed earlier are already gone from it.
    if (OpenCloseUp(this, kTableCloseUp)) {
        SetInPlay(this, "CATCHER_CLOSEUP_FOTO", !santos);
        ShowOrHideStep(this, "CH2-SantosHouse-TableCU_santos-photo_f", !santos, seconds);
        SetInPlay(this, "CATCHER_CLOSEUP_WADING", !wedding);
        ShowOrHideStep(this, "CH2-SantosHouse-TableCU_wedding-photo_f", !wedding, seconds);
    }
    // The table stops being clickable only when nothing is left on it: both photos filed and the
    // lever taken. With one photo still there the catcher stays. This line does not close an open
    // close-up; PhotoCloseUpClosed and OnItemPickedUp do that.
    if (santos && wedding && Flag(kLeverTaken)) SetInPlay(this, "CATCHER_CLOSEUP_TABLE", false);
}

// ---- close-ups, clicks and items

void Chapter2_SantosHouse::OnCloseUpOpened(const std::string &closeUpId) {
    if (closeUpId == kWeddingPhotoCloseUp)
        RefreshWeddingPhoto(0, true);
    else if (closeUpId == kSantosPhotoCloseUp)
        RefreshSantosPhoto(0, true);
    else if (closeUpId == kCorpseCloseUp)
        RefreshScrewdriver(0, true);
    else if (closeUpId == kTableCloseUp)
        RefreshTable(0, true);
    else if (closeUpId == kDoorCloseUp)
        RefreshLeftDoor(0, true);
}

void Chapter2_SantosHouse::OnCloseUpClosed(const std::string &closeUpId) {
    if (closeUpId == kWeddingPhotoCloseUp)
        PhotoCloseUpClosed(177);
    else if (closeUpId == kSantosPhotoCloseUp)
        PhotoCloseUpClosed(178);
}

// The table is refreshed here, once the photo's close-up has gone, so the photo fades from the
// table in the player's sight. If the lever was taken before the second photo was filed, this is
// also where the emptied table closes.
void Chapter2_SantosHouse::PhotoCloseUpClosed(int hintTask) {
    RefreshTable(0.4f, false);
    CompleteHintTask(this, hintTask);
    if (!Flag(kSantosFiled) || !Flag(kWeddingFiled)) return;
    Journal::MarkNoteNew(kPhotosNote);
    if (Flag(kLeverTaken)) CloseCloseUpIfOpen(this, kTableCloseUp);
}

// Both photos share one journal note and differ only in the flag and the refresh method passed in.
// The flag must be set before that refresh, which reads it. Closing the top close-up then leads to
// OnCloseUpClosed, which brings the table up to date.
void Chapter2_SantosHouse::FilePhoto(const wchar_t *flag, void (Chapter2_SantosHouse::*refresh)(float, bool)) {
    Journal::AddNote(kPhotosNote, false);
    SetFlag(flag);
    (this->*refresh)(0.4f, false);
    CloseTopCloseUp(this);
}

void Chapter2_SantosHouse::OnCloseUpCatcherClick(const std::string &name, bool) {
    if (name == "CATHCER_WEDING_CLICK") {
        FilePhoto(kWeddingFiled, &Chapter2_SantosHouse::RefreshWeddingPhoto);
    } else if (name == "CATHCER_PHOTO_CLICK") {
        FilePhoto(kSantosFiled, &Chapter2_SantosHouse::RefreshSantosPhoto);
    } else if (name == "CATHCER_SCREW_CLICK") {
        if (InventoryPanelBase *panel = GetInventoryPanel()) panel->AddItem(L"CH2-SCREWDRIVER", 0, 0, 0, 0, false);
        CompleteHintTask(this, 176);
        SetFlag(kScrewdriverTaken);
        RefreshScrewdriver(0.4f, false);
        CloseTopCloseUp(this);
    } else if (name == "CATHCER_PASTE_KEY") {
        // Any other item, or an empty hand, gets the remark and leaves the lock and the inventory
        // as they are.
        if (HeldItem(this) != L"CH2-WORKSHOP-KEY") return AnswerUnusedItem(this, L"BB_CH2_SANTOS_HOUSE_DOOR_CU_KEY");
        if (InventoryPanelBase *panel = GetInventoryPanel()) panel->RemoveHeldItem();
        PlaySfx("CH2-SantosHouse/insert_engeneer_key");
        CompleteHintTask(this, 180);
        // The door counts as unlocked before the key's movie plays, so the progress does not
        // depend on the movie reaching its end.
        SetFlag(kLeftDoorOpen);
        RefreshLeftDoor(0, false);
        // The key's turn holds the input until it ends, at once when the movie is missing.
        plays.PlayMovie(kKeyMovie, 0, [this] { KeyTurned(); });
    }
}

// Follows the key's movie: input returns, the lock's close-up closes, and the door opens after a
// short delay so that it is seen in the scene and not behind the close-up.
void Chapter2_SantosHouse::KeyTurned() {
    SetInputLayer(0);
    CloseCloseUpIfOpen(this, kDoorCloseUp);
    OpenDoorAfter(leftDoor, 0.2f);
}

void Chapter2_SantosHouse::OnItemPickedUp(const std::wstring &itemId) {
    if (itemId != L"FERRYLEVER") return;
    SetFlag(kLeverTaken);
    CompleteHintTask(this, 179);
    // The lever can be the last thing on the table or not. With both photos filed the close-up has
    // nothing more to offer and closes; with a photo left it stays open, and the closing falls to
    // PhotoCloseUpClosed.
    if (Flag(kSantosFiled) && Flag(kWeddingFiled)) CloseCloseUpIfOpen(this, kTableCloseUp);
    RefreshTable(0, false);
}

void Chapter2_SantosHouse::OnMovieEnd(MovieObj *movie) {
    plays.OnMovieEnd(movie);
}

void Chapter2_SantosHouse::OnMonologClosing(int id) {
    if (id != kFirstVisitMonolog) return;
    // Brings back the layers StartFirstVisit hid, before the movie's half-second fade, so the
    // house shows through as the movie disappears.
    HideSceneLayer = false;
    if (MovieObj *movie = FindMovieObj(kSpidersMovie)) {
        movie->FadeTo(0, 0.5f, 0);
        movie->CloseMovie(0.5f);
    }
}

} // namespace Mire
