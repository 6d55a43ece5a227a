/*
 * Runs a room whose look is derived from stored variables: shelfState for a stack of papers, and
 * flags for the table's note, the door and the cellar. Event handlers write a variable first and
 * then call one of three refresh methods, which read it back and set sprites and catchers to
 * match. The areas meet in RefreshRoom: revealing the note allows the second search pass, and the
 * crowbar allows the cellar door. Work that must wait for the juice animation sits in a callback
 * given to plays, so OnVertexAnimEnd has to pass the end on.
 */
#include "content/chapter2_3/Chapter2_Pharmacy.h"

#include "content/HostedMiniGame.h"
#include "content/MiniGameHelpers.h"
#include "content/chapter2_3/StoryShared.h"
#include "content/hidden_object/HidenSceneBase.h"
#include "framework/MireProfile.h"
#include "gameui/HoMsg.h"
#include "gameui/Journal.h"
#include "gameui/MotionCatcher.h"
#include "hints/HintSystem.h"
#include "media/MireSfxTable.h"
#include "objects/VertexAnimObj.h"
#include "platform/MireString.h"
#include "scenes/CloseUpLoaderBase.h"
#include "scenes/InventoryPanelBase.h"

namespace Mire {

namespace {

const char kShelfCloseUp[] = "CH2-PharmacyFirstFloor-ShelfPaperCU";
const char kTableCloseUp[] = "CH2-PharmacyFirstFloor-TableDrugsCU";
const char kNoteCloseUp[] = "CH2-Pharmacy-ShelfPaperCUnote";
const char kLetterCloseUp[] = "CH2-Pharmacy-ShelfPaperCUletter";
const char kSummonsCloseUp[] = "CH2-Pharmacy-ShelfPaperCUsummons";
const char kJuicePour[] = "STAKANSOK_VAO";
const char kNoteCatcher[] = "CATHCER_NOTE";
const char kDrugstoreGame[] = "CH2-Pharmacy-MG-drugstore";
const char kSearch[] = "CH2-Pharmacy-HOdouble";

// Namespace-scope strings in one source file are built from top to bottom, so kShelf and kTable
// must stay above the names made from them.
const std::string kShelf = std::string(kShelfCloseUp) + "_";
const std::string kLace = kShelf + "rope-close-folder_f";
const std::string kFolder = kShelf + "close-folder_f";
const std::string kNote = kShelf + "note_f";
const std::string kLetter = kShelf + "letter_f";
const std::string kSummons = kShelf + "summons_f";
const std::string kTable = std::string(kTableCloseUp) + "_";
const std::string kPatches[] = {kTable + "patch-for-note-1_f", kTable + "patch-for-note-2_f",
                                kTable + "patch-for-note-3_f"};

// The values from kTied to kSummonsRead index the looks table in RefreshShelfCloseUp, so they must
// stay 0 to 5 without gaps. kCardTaken has no look and is handled before the table.
enum ShelfState { kTied, kUntied, kFolderOpen, kNoteRead, kLetterRead, kSummonsRead, kCardTaken = 7 };
enum Task {
    kTaskMailboxCode = 104,
    kTaskSearch1 = 116,
    kTaskSearch2 = 117,
    kTaskCup = 118,
    kTaskCard = 119,
    kTaskClickNote = 120,
    kTaskJuice = 121,
    kTaskTakeNote = 122,
    kTaskCellar = 123,
    kTaskCrowbar = 124,
    kTaskFolder = 125,
    kTaskLetter = 126,
    kTaskNote = 127,
    kTaskSummons = 128,
};
enum Note { kLetterNote = 27, kRevealedNote = 28, kBlankNote = 29 };
constexpr int kMarkerFirstLine = -210;
constexpr int kMarkerSecondLine = -220;
constexpr int kCursorWork = 3;
constexpr int kCursorTake = 4;

const char *const kShelfCatchers[] = {"CATCHER_FOLDER", "CATCHER_SHELF_CU_NOTE", "CATCHER_SHELF_CU_LETTER",
                                      "CATCHER_SHELF_CU_SUMMONS"};

int ShelfState() {
    return GetSceneVarIntIn(L"shelfState", kTied, kTied, kCardTaken);
}

} // namespace

Chapter2_Pharmacy::Chapter2_Pharmacy(QuibApp *app, const std::string &parentSceneId)
    : KeySceneBase(app, parentSceneId, true) {}

void Chapter2_Pharmacy::Init() {
    PlayAmbientMusic(L"Res/Sounds/Music/apteka.ogg", true);
    CreateParticleEffect(L"dust_micro_cup", 5, 1, 0);
    // The door must exist before RefreshRoom, which may open it or set whether it can be clicked.
    if (BaseGameObj *area = FindStepObject(this, "CATCHER_SECOND_FLOOR")) {
        door = new VaoDoors(this, L"DOOR01", 8, *area, nullptr);
        door->SetClickable(true);
    }
    RefreshShelfCloseUp(0, false);
    RefreshRoom(0);
    RefreshTableCloseUp(0, false);
}

// ---- refresh

void Chapter2_Pharmacy::RefreshShelfCloseUp(float seconds, bool justOpened) {
    const int state = ShelfState();
    if (justOpened) HoMsg::ShowText(L"BB_CH2_PHARMACY_SHELFPAPER_OPEN", 0);
    if (state == kCardTaken) {
        SetInPlay(this, "CATCHER_SHELF_CU", false);
        return;
    }
    if (!OpenCloseUp(this, kShelfCloseUp)) return;
    SetInPlay(this, "CATCHER_SHELF_CU", true);

    // What lies on top in each state: the catcher in play (none once the card lies free) and the sheets
    // already put aside.
    struct Look {
        const char *sound;
        int catcher; // index into kShelfCatchers, -1 for none
        std::vector<std::string> hidden;
    };
    // At state 3, for example, the note has been read: folder, lace and note are hidden, and
    // catcher 2, the letter's, is the one in play.
    static const Look looks[] = {
        {nullptr, 0, {}},
        {"CH2-Pharmacy/lace", 0, {kLace}},
        {"misc/journal_open_1", 1, {kFolder, kLace}},
        {nullptr, 2, {kFolder, kLace, kNote}},
        {nullptr, 3, {kFolder, kLace, kNote, kLetter}},
        {nullptr, -1, {kFolder, kLace, kNote, kLetter, kSummons}},
    };
    // State 6 lies within the range that ShelfState asks for but has no entry here, so it must
    // stop before the index.
    if (state < kTied || state > kSummonsRead) return;
    const Look &look = looks[state];
    if (look.sound) PlaySfx(look.sound);
    for (int i = 0; i < 4; ++i)
        SetInPlay(this, kShelfCatchers[i], i == look.catcher);
    for (const std::string &id : look.hidden)
        HideStepObject(this, id, seconds);
    // The card's layer follows the caller: closing a paper passes justOpened as true and gives 3,
    // a plain refresh gives 17.
    if (state == kSummonsRead) SetLayerOf(this, "inv_CARD_o", justOpened ? 3 : 17);
}

// The two flags give three looks: a covered note with the work cursor, an uncovered note with the
// take cursor, and a taken note whose sheets are hidden and whose close-up shuts after the given
// seconds. The last line shuts the way in even when the close-up is not open.
void Chapter2_Pharmacy::RefreshTableCloseUp(float seconds, bool justOpened) {
    const bool visible = Flag(L"isNoteVisible");
    const bool taken = Flag(L"isNoteTaken");
    if (justOpened) HoMsg::ShowText(L"BB_CH2_PHARMACY_TABLEDRUGS_OPEN", 0);
    if (CloseUpLoaderBase *table = OpenCloseUp(this, kTableCloseUp)) {
        auto *note = FindStepCatcher(this, kNoteCatcher);
        if (!visible) {
            for (const std::string &patch : kPatches)
                ShowStepObject(this, patch, seconds);
            if (note) note->mCursorKind = kCursorWork;
        } else {
            for (const std::string &patch : kPatches)
                HideStepObject(this, patch, seconds);
            if (!taken) {
                if (note) note->mCursorKind = kCursorTake;
                return;
            }
            SetInPlay(this, kNoteCatcher, false);
            for (const std::string &id : {std::string("TEXT_BODY1"), std::string("TEXT_BODY2"),
                                          kTable + "note-base-patch_f", kTable + "note_f"})
                HideStepObject(this, id, seconds);
            table->CloseAfter(seconds);
        }
    }
    if (taken) SetInPlay(this, "CATCHER_TABLE_CU", false);
}

void Chapter2_Pharmacy::RefreshRoom(float seconds) {
    const int pass = HidenSceneBase::AdvancePlacePass(kSearch, StoryKeys::kPharmacySearchPass);
    if (pass == 2) CompleteHintTask(this, kTaskSearch1);
    if (pass == 3) CompleteHintTask(this, kTaskSearch2);
    // Pass 1 puts the search in play freely, while pass 2 waits until the juice has been used on
    // the note.
    SetInPlay(this, "CATCHER_HO", pass == 1 || (pass == 2 && Flag(L"isNoteVisible")));

    const bool won = HostedMiniGame(kDrugstoreGame, "CATCHER_MINIGAME").IsDone();
    // The flag makes the door swing open once, on the first refresh after the win; later refreshes
    // merely leave it clickable.
    if (won && !Flag(L"IsoppenDoor")) {
        OpenDoorAfter(door, 0.2f);
        SetFlag(L"IsoppenDoor");
    } else {
        SetDoorClickable(door, won);
    }
    SetInPlay(this, "CATCHER_SECOND_FLOOR", won);
    SetInPlay(this, "CATCHER_MINIGAME", !won);

    // An open door needs both flags, which leaves three cases: no cellar catcher in play, the one
    // that opens the door, or CATCHER_CELLAR alone.
    const bool canOpen = Flag(L"cellarCanOpen");
    const bool open = canOpen && Flag(L"isCellarDoorOpen");
    if (open)
        HideStepObject(this, "CH2-Pharmacy_cellar-door-close_f", seconds);
    else
        ShowStepObject(this, "CH2-Pharmacy_cellar-door-close_f", seconds);
    SetInPlay(this, "CATCHER_CELLAR_OPEN", canOpen && !open);
    SetInPlay(this, "CATCHER_CELLAR", open);
}

// ---- the note

void Chapter2_Pharmacy::ReadRevealedNote() {
    // Runs from the pour's callback, or from a later click if the pour was cut short. It completes
    // the first-look task too, since a player may pour the juice without having clicked the blank
    // note. It stores the result without redrawing, so both callers refresh the room and the table
    // afterwards.
    CompleteHintTask(this, kTaskClickNote);
    CompleteHintTask(this, kTaskTakeNote);
    HoMsg::ShowWrongItemRemark(L"BB_C2_PHARMACY_SHELFPAPER_CLICK_AFTER_JUICE", 0);
    Journal::AddNote(kRevealedNote, true);
    ReopenHintTask(this, kTaskSearch2);
    ReopenHintTask(this, kTaskMailboxCode);
    SetGameVarInt(StoryKeys::kMailboxCodeKnown, 1);
    SetFlag(L"isNoteTaken");
}

// ---- events

void Chapter2_Pharmacy::OnCatcherClick(const std::string &name, bool) {
    if (name != "CATCHER_CELLAR_OPEN") return;
    CompleteHintTask(this, kTaskCellar);
    SetFlag(L"isCellarDoorOpen");
    RefreshRoom(0.25f);
    PlaySfx("CH2-Pharmacy/open_podval");
}

void Chapter2_Pharmacy::OnCloseUpCatcherClick(const std::string &name, bool) {
    if (name == kNoteCatcher) {
        const std::wstring held = HeldItem(this);
        if (held == L"CH2-LEMON-JUICE") {
            CompleteHintTask(this, kTaskJuice);
            // Stored before the pour, as the juice is spent: leaving midway then finds an
            // uncovered, untaken note that an empty-handed click can still read.
            SetFlag(L"isNoteVisible");
            PlaySfx("CH2-Pharmacy/pour_juice");
            if (InventoryPanelBase *panel = GetInventoryPanel()) panel->RemoveHeldItem();
            // The pour holds the input until it ends, and ends at once when it cannot play.
            plays.PlayVertexAnim(kJuicePour, 0, [this] {
                // This sets isNoteTaken, so the table refresh below reaches its taken branch and
                // shuts the close-up after 0.25 seconds.
                ReadRevealedNote();
                SetInputLayer(0);
                FadeStep(this, kJuicePour, 0, 0.25f);
                RefreshTableCloseUp(0.25f, false);
                RefreshRoom(0);
            });
            if (auto *pour = dynamic_cast<VertexAnimObj *>(FindQuietly(this, kJuicePour))) {
                pour->AddMarker(kMarkerFirstLine);
                pour->AddMarker(kMarkerSecondLine);
            }
        } else if (held == L"NOTHING" && !Flag(L"isNoteVisible")) {
            // A look before the juice files the blank note and completes its task; held items
            // other than the juice get no answer here.
            HoMsg::ShowWrongItemRemark(L"BB_C2_PHARMACY_SHELFPAPER_CLICK", 0);
            Journal::AddNote(kBlankNote, true);
            CompleteHintTask(this, kTaskClickNote);
        } else if (held == L"NOTHING") {
            // Left while the juice was still pouring: the note is read now.
            ReadRevealedNote();
            RefreshRoom(0);
            RefreshTableCloseUp(0.25f, false);
        }
        return;
    }
    if (name == "CATCHER_FOLDER") {
        // The folder takes two clicks: 0 becomes 1 as the lace comes off, then 1 becomes 2 as the
        // folder opens and its task completes. At 2 the refresh has put this catcher out of play,
        // so the count stops there.
        const int state = ShelfState() + 1;
        SetSceneVarInt(L"shelfState", state);
        RefreshShelfCloseUp(0.25f, false);
        if (state == kFolderOpen) CompleteHintTask(this, kTaskFolder);
        return;
    }
    const struct {
        const char *catcher, *closeUp;
        int state;
        float closeAfter;
    } readings[] = {{"CATCHER_NOTE_CLICK", kNoteCloseUp, kNoteRead, 0},
                    {"CATCHER_LETTER_CLICK", kLetterCloseUp, kLetterRead, 0.5f},
                    {"CATCHER_SUMMONS_CLICK", kSummonsCloseUp, kSummonsRead, 0}};
    // The click moves the state on and asks the paper to close; OnCloseUpClosed then completes the
    // task and redraws the shelf below. The letter alone stays for another 0.5 seconds.
    for (const auto &reading : readings) {
        if (name != reading.catcher) continue;
        SetSceneVarInt(L"shelfState", reading.state);
        if (CloseUpLoaderBase *paper = OpenCloseUp(this, reading.closeUp)) {
            if (reading.closeAfter > 0)
                paper->CloseAfter(reading.closeAfter);
            else
                paper->Close();
        }
        if (reading.state == kLetterRead) Journal::AddNote(kLetterNote, true);
    }
}

void Chapter2_Pharmacy::OnVertexAnimEnd(VertexAnimObj *obj) {
    plays.OnVertexAnimEnd(obj);
}

void Chapter2_Pharmacy::OnVertexAnimMarkerShow(VertexAnimObj *obj, BaseGameObj *, int markerId, int) {
    // Markers of other animations are ignored. The first two patches go while the juice flows; the
    // third has no marker and goes in the table refresh after the pour.
    if (!obj || obj->GetName() != kJuicePour) return;
    CloseUpLoaderBase *table = OpenCloseUp(this, kTableCloseUp);
    if (!table) return;
    if (markerId == kMarkerFirstLine) {
        table->PlayParticleEffect("LIMON_PTC", 0);
        HideStepObject(this, kPatches[0], 0.1f);
    } else if (markerId == kMarkerSecondLine) {
        HideStepObject(this, kPatches[1], 0.1f);
    }
}

void Chapter2_Pharmacy::OnCloseUpOpened(const std::string &closeUpId) {
    if (closeUpId == kShelfCloseUp)
        RefreshShelfCloseUp(0, true);
    else if (closeUpId == kTableCloseUp)
        RefreshTableCloseUp(0, true);
}

// Setting the state here as well means that a paper shut without a click on it still counts as
// read. The -1 marks close-ups that are not papers, which are left alone.
void Chapter2_Pharmacy::OnCloseUpClosed(const std::string &closeUpId) {
    int state = -1, task = 0;
    if (closeUpId == kNoteCloseUp) {
        state = kNoteRead, task = kTaskNote;
    } else if (closeUpId == kLetterCloseUp) {
        Journal::AddNote(kLetterNote, true);
        state = kLetterRead, task = kTaskLetter;
    } else if (closeUpId == kSummonsCloseUp) {
        state = kSummonsRead, task = kTaskSummons;
    }
    if (state < 0) return;
    CompleteHintTask(this, task);
    SetSceneVarInt(L"shelfState", state);
    RefreshShelfCloseUp(0.25f, true);
}

void Chapter2_Pharmacy::OnItemPickedUp(const std::wstring &itemId) {
    if (itemId == L"CARD") {
        CompleteHintTask(this, kTaskCard);
        // At this state the refresh below just shuts the way to the shelf and returns, so the
        // close-up itself needs the separate Close call.
        SetSceneVarInt(L"shelfState", kCardTaken);
        RefreshShelfCloseUp(0, false);
        if (CloseUpLoaderBase *shelf = OpenCloseUp(this, kShelfCloseUp)) shelf->Close();
    } else if (itemId == L"CH2-CROWBAR") {
        // RefreshRoom reads this flag and, while the cellar is still shut, puts
        // CATCHER_CELLAR_OPEN in play.
        SetFlag(L"cellarCanOpen");
        RefreshRoom(0);
        CompleteHintTask(this, kTaskCrowbar);
    } else if (itemId == L"CH2-CUP") {
        CompleteHintTask(this, kTaskCup);
    }
}

} // namespace Mire
