/*
 * Drives a room's puzzles from saved scene variables. A click or pick-up handler writes a flag or
 * the squeezer's state, and a Refresh method then reads those variables back to decide which
 * catchers take clicks and which patches show, so the same methods serve both a new visit and a
 * step just taken. The variable therefore has to be written before the refresh that reads it.
 * Steps that play an animation or a movie give plays a callback that does the closing refresh, and
 * the scene passes the end events on to plays.
 */
#include "content/chapter2_3/Chapter2_EditorialOffice.h"

#include "content/MiniGameHelpers.h"
#include "framework/MireProfile.h"
#include "gameui/HoMsg.h"
#include "gameui/Journal.h"
#include "media/MireSfxTable.h"
#include "objects/VertexAnimObj.h"
#include "scenes/CloseUpLoaderBase.h"
#include "scenes/InventoryPanelBase.h"

namespace Mire {

namespace {

const char kTableCloseUp[] = "CH2-EditorialOffice-TableCU";
const char kNotesCloseUp[] = "CH2-EditorialOffice-TableCUnotes";
const char kSqueezerCloseUp[] = "CH2-EditorialOffice-LemonSqueezerCU";
const char kEmptyCup[] = "CH2-EditorialOffice-LemonSqueezerCU_empty-cup_f";
const char kWithoutCup[] = "CH2-EditorialOffice-LemonSqueezerCU_without-cup_f";
const char kCupPatch[] = "CH2-EditorialOffice_cup-patch_f";

// The lemon squeezer: 0 waiting for the lemon and the cup, 1 both in, 2 pressed, 3 the juice taken.
int SqueezerState() {
    return GetSceneVarIntIn(L"squeezerState", 0, 0, 3);
}

} // namespace

Chapter2_EditorialOffice::Chapter2_EditorialOffice(QuibApp *app, const std::string &parentSceneId)
    : KeySceneBase(app, parentSceneId, true),
      typography("CH2-Editorial-Office-Minigame-typography", "CATCHER_MINIGAME") {}

void Chapter2_EditorialOffice::Init() {
    PlayAmbientMusic(L"Res/Sounds/Music/print_office.ogg", true);
    CreateParticleEffect(L"dust_micro_cup", 5, 1, 0);
    // The door is made before RefreshDoor runs, because that method works through this handle.
    // Without the catcher the handle stays empty, and RefreshDoor then looks after the catcher and
    // the flag alone.
    if (BaseGameObj *way = FindStepObject(this, "CATCHER_DOOR")) {
        door = new VaoDoors(this, L"DVETTIPOGRAF01", 19, *way, nullptr);
        door.GetLive()->SetClickable(true);
    }
    RefreshDoor();
    RefreshTable();
    RefreshSqueezer(0);
}

// ---- refresh

void Chapter2_EditorialOffice::RefreshDoor() {
    VaoDoors *shut = door.GetLive();
    if (typography.IsDone()) {
        // IsoppenDoor records that the door has already swung open by itself. The first refresh
        // after the win opens it and sets the flag; later ones find the flag and only make the
        // door clickable.
        if (!Flag(L"IsoppenDoor")) {
            if (shut) shut->OpenAfter(0.2f);
            SetFlag(L"IsoppenDoor");
        } else if (shut) {
            shut->SetClickable(true);
        }
        SetInPlay(this, "CATCHER_DOOR", true);
    } else {
        if (shut) shut->SetClickable(false);
        SetInPlay(this, "CATCHER_DOOR", false);
    }
    typography.RefreshEntry(this);
}

void Chapter2_EditorialOffice::RefreshTable() {
    const bool tableOpen = OpenCloseUp(this, kTableCloseUp) != nullptr;
    // Once the notes are read the table is finished: its close-up shuts, its catcher goes out of
    // play, and the drawer settings below no longer matter.
    if (Flag(L"isTableNoteRead")) {
        CloseCloseUpIfOpen(this, kTableCloseUp);
        SetInPlay(this, "CATCHER_TABLECU", false);
        HideStepObject(this, "CH2-EditorialOffice_close-drawer_f", 0);
        return;
    }
    SetInPlay(this, "CATCHER_TABLECU", true);
    const bool drawerOpen = Flag(L"isTableOpen");
    // Objects inside the close-up are touched only while it is open. OnCloseUpOpened calls this
    // method again, so a close-up opened later catches up with the flags.
    if (tableOpen) {
        ShowOrHideStep(this, "CH2-EditorialOffice-TableCU_clip-patch_f", !drawerOpen, 0);
        ShowOrHideStep(this, "CH2-EditorialOffice-TableCU_close-table_f", !drawerOpen, 0);
        SetInPlay(this, "CATCHER_KEY", !drawerOpen);
        // The notes can be reached only with the drawer open and the paper roll gone. With
        // isTableOpen set and isTableItemTaken clear, both this catcher and the key's are out of
        // play.
        SetInPlay(this, "CATCHER_TABLE_NOTESCU", drawerOpen && Flag(L"isTableItemTaken"));
    }
    ShowOrHideStep(this, "CH2-EditorialOffice_close-drawer_f", !drawerOpen, 0);
}

void Chapter2_EditorialOffice::RefreshSqueezer(float seconds) {
    const int state = SqueezerState();
    // With the juice taken the squeezer is finished, and the room shows the cup patch again. That
    // patch is seen at state 0 before the cup goes in, hidden while the cup is in use, and back at
    // state 3.
    if (state == 3) {
        CloseCloseUpIfOpen(this, kSqueezerCloseUp);
        ShowStepObject(this, kCupPatch, seconds);
        SetInPlay(this, "CATCHER_SQUEEZERCU", false);
        return;
    }
    const bool cupIn = Flag(L"squeezerCupInserted");
    ShowOrHideStep(this, kCupPatch, state == 0 && !cupIn, seconds);
    SetInPlay(this, "CATCHER_SQUEEZERCU", true);
    CloseUpLoaderBase *open = OpenCloseUp(this, kSqueezerCloseUp);
    if (!open) return;
    // At state 0 the cup and the lemon are judged apart, since either may come first. With only
    // the lemon in, the lemon catcher is off, the cup catcher is on and the picture without the
    // cup shows.
    if (state == 0) {
        SetInPlay(this, "CATCHER_CUP", !cupIn);
        ShowOrHideStep(this, kEmptyCup, cupIn, 0);
        ShowOrHideStep(this, kWithoutCup, !cupIn, 0);
        SetInPlay(this, "CATCHER_LEMON", !Flag(L"squeezerLemonInserted"));
        SetInPlay(this, "CATCHER_CUPFULL", false);
    } else {
        // From state 1 on nothing more can be put in. State 1 offers the lever and shows the empty
        // cup; state 2 turns the lever off, hides the empty cup and offers the full one.
        SetInPlay(this, "CATCHER_LEMON", false);
        SetInPlay(this, "CATCHER_CUP", false);
        SetInPlay(this, "CATCHER_CUPFULL", state == 2);
        SetInPlay(this, "CATCHER_LEVER", state == 1);
        HideStepObject(this, kWithoutCup, 0);
        ShowOrHideStep(this, kEmptyCup, state == 1, 0);
    }
    open->ShowVertexAnimFirstFrame("LEMON_VAO", 0);
}

// ---- close-ups and items

void Chapter2_EditorialOffice::OnCloseUpOpened(const std::string &closeUpId) {
    if (closeUpId == kTableCloseUp) {
        HoMsg::ShowText(L"BB_CH2_EDITORIALOFFICE_TABLE_OPEN", 0);
        RefreshTable();
    } else if (closeUpId == kNotesCloseUp) {
        HoMsg::ShowText(L"BB_CH2_EDITORIALOFFICE_TABLE_NOTES_OPEN", 0);
    } else if (closeUpId == kSqueezerCloseUp) {
        HoMsg::ShowText(L"BB_CH2_EDITORIALOFFICE_LEMON_SQUEEZER_OPEN", 0);
        RefreshSqueezer(0);
    }
}

void Chapter2_EditorialOffice::OnCloseUpClosed(const std::string &closeUpId) {
    // However the dossier is put away, it has been read.
    if (closeUpId != kNotesCloseUp) return;
    Journal::AddNote(21, true);
    CompleteHintTask(this, 132);
    SetFlag(L"isTableNoteRead");
    RefreshTable();
}

void Chapter2_EditorialOffice::OnItemPickedUp(const std::wstring &itemId) {
    if (itemId == L"CH2-PAPER-ROLL") {
        CompleteHintTask(this, 131);
        // Taking the roll is what lets RefreshTable bring the notes catcher into play, so the flag
        // goes first.
        SetFlag(L"isTableItemTaken");
        RefreshTable();
    } else if (itemId == L"CH2-KNIFE") {
        CompleteHintTask(this, 129);
    }
}

void Chapter2_EditorialOffice::OnCloseUpCatcherClick(const std::string &name, bool) {
    if (name == "CATCHER_KEY") {
        ClickKey();
    } else if (name == "CATCHER_LEMON") {
        ClickLemon();
    } else if (name == "CATCHER_CUP") {
        ClickCup();
    } else if (name == "CATCHER_CUPFULL") {
        CompleteHintTask(this, 136);
        // State 3 is stored before the refresh, which reads it and closes the squeezer's close-up.
        SetSceneVarInt(L"squeezerState", 3);
        if (InventoryPanelBase *panel = GetInventoryPanel())
            panel->AddItem(L"CH2-LEMON-JUICE", 0, 0, 0, 0, false);
        RefreshSqueezer(0.25f);
    } else if (name == "CATCHER_LEVER") {
        ClickLever();
    } else if (name == "CATCHER_DOSSIER_CLICK") {
        // The flag is set at the click, before the delayed close. The journal note, the hint and
        // the table's refresh follow in OnCloseUpClosed, which sets the same flag again.
        SetFlag(L"isTableNoteRead");
        if (CloseUpLoaderBase *open = OpenCloseUp(this, kNotesCloseUp)) open->CloseAfter(0.25f);
    }
}

void Chapter2_EditorialOffice::ClickKey() {
    if (HeldItem(this) != L"CH2-CLIP") {
        AnswerUnusedItem(this, L"BB_CH2_EDITORIALOFFICE_TABLE_CLICK");
        return;
    }
    CompleteHintTask(this, 130);
    PlaySfx("CH2-PrintingOffice/clip_drawer_open");
    // The open drawer is stored before the clip's animation starts, but RefreshTable waits for the
    // callback, so the patches of the closed drawer stay while the clip plays.
    SetFlag(L"isTableOpen");
    SetInputLayer(1);
    if (InventoryPanelBase *panel = GetInventoryPanel()) panel->RemoveHeldItem();
    if (!OpenCloseUp(this, kTableCloseUp)) return;
    plays.PlayVertexAnim("CLIP_VAO", 0, [this] {
        FadeStep(this, "CLIP_VAO", 0, 0.25f, 0);
        SetInputLayer(0);
        RefreshTable();
    });
}

// Writes state 1 without looking at the present state, so it belongs only in the two clicks that
// put something in; RefreshSqueezer takes both their catchers away from state 1 on. Each click
// sets its own flag first. Lemon first leaves the state at 0, and the cup that follows finds both
// flags and moves it to 1.
void Chapter2_EditorialOffice::CheckSqueezerFull() {
    if (Flag(L"squeezerLemonInserted") && Flag(L"squeezerCupInserted")) SetSceneVarInt(L"squeezerState", 1);
}

void Chapter2_EditorialOffice::ClickLemon() {
    if (HeldItem(this) != L"CH2-LEMON") {
        AnswerUnusedItem(this, L"BB_CH2_EDITORIALOFFICE_LEMON_SQUEEZER_LEMON_ADD");
        return;
    }
    CompleteHintTask(this, 134);
    SetFlag(L"squeezerLemonInserted");
    PlaySfx("CH2-EditorialOffice/lemon_in");
    CheckSqueezerFull();
    // This refresh runs before the animation and takes the lemon catcher out of play at once; the
    // callback refreshes again when the lemon has dropped in.
    RefreshSqueezer(0.25f);
    if (InventoryPanelBase *panel = GetInventoryPanel()) panel->RemoveHeldItem();
    if (!OpenCloseUp(this, kSqueezerCloseUp)) return;
    plays.PlayVertexAnim("LEMON_VAO", 0, [this] {
        FadeStep(this, "LEMON_VAO", 0, 0.1f, 0);
        SetInputLayer(0);
        RefreshSqueezer(0.1f);
    });
}

void Chapter2_EditorialOffice::ClickCup() {
    if (HeldItem(this) != L"CH2-CUP") {
        AnswerUnusedItem(this, L"BB_CH2_EDITORIALOFFICE_LEMON_SQUEEZER_CUP_ADD");
        return;
    }
    CompleteHintTask(this, 133);
    SetFlag(L"squeezerCupInserted");
    PlaySfx("CH2-EditorialOffice/cup_set");
    CheckSqueezerFull();
    if (InventoryPanelBase *panel = GetInventoryPanel()) panel->RemoveHeldItem();
    RefreshSqueezer(0.25f);
}

void Chapter2_EditorialOffice::ClickLever() {
    const bool cupIn = Flag(L"squeezerCupInserted");
    // The remark depends on what is lacking. With the cup in and no lemon the state is still 0 and
    // the first text is shown; without the cup it is the second, whether or not the lemon is in.
    if (SqueezerState() != 1 || !cupIn) {
        HoMsg::ShowWrongItemRemark(cupIn ? L"BB_CH2_EDITORIALOFFICE_LEMON_SQUEEZER_LEVER_CLICK"
                                         : L"BB_CH2_EDITORIALOFFICE_LEMON_SQUEEZER_LEVER_CLICK_2",
                                   0);
        return;
    }
    // State 2 is stored before the movie, yet the refresh that offers the full cup waits for the
    // movie's end.
    SetSceneVarInt(L"squeezerState", 2);
    CompleteHintTask(this, 135);
    PlaySfx("CH2-EditorialOffice/lever_lemon");
    if (!OpenCloseUp(this, kSqueezerCloseUp)) return;
    plays.PlayMovie("LEMON_MOVIE", 0, [this] {
        FadeStep(this, "LEMON_MOVIE", 0, 0.25f, 0);
        SetInputLayer(0);
        RefreshSqueezer(0.25f);
    });
}

void Chapter2_EditorialOffice::OnVertexAnimEnd(VertexAnimObj *obj) {
    plays.OnVertexAnimEnd(obj);
}

void Chapter2_EditorialOffice::OnMovieEnd(MovieObj *movie) {
    plays.OnMovieEnd(movie);
}

} // namespace Mire
