/*
 * Keeps the office's puzzle steps in scene variables and derives from them what is shown and what
 * can be clicked. Init runs the three refresh methods with no fade; later a click, a pickup or a
 * close-up event first writes its variable and then calls the matching refresh, so a handler
 * seldom touches the picture itself. Movies and animations go through plays, whose callbacks carry
 * on a step once the engine has reported the end to OnMovieEnd or OnVertexAnimEnd. A new step
 * therefore needs its variable written before the refresh, or the refresh draws the old state.
 */
#include "content/chapter2_3/Chapter2_PrintingOffice.h"

#include "content/MiniGameHelpers.h"
#include "framework/MireProfile.h"
#include "gameui/CutSceneMonolog.h"
#include "gameui/HoMsg.h"
#include "gameui/Journal.h"
#include "gameui/MotionCatcher.h"
#include "media/MireSfxTable.h"
#include "objects/MovieObj.h"
#include "scenes/CloseUpLoaderBase.h"
#include "scenes/InventoryPanelBase.h"

namespace Mire {

namespace {

const char kCorpseCloseUp[] = "CH2-PrintingOffice-CorpseCU";
const char kNoteCloseUp[] = "CH2-PrintingOffice-CorpseCUnote";
const char kStandCloseUp[] = "CH2-PrintingOffice-NewspaperStandCU";
const char kCorpseMovie[] = "CORPSE_MOVIE";
const char kCorpseSound[] = "CH2-PrintingOffice/print_office_body";
const char kBagPatch[] = "CH2-PrintingOffice_bag-patch_f";
const char kNewspaper[] = "CH2-PrintingOffice-NewspaperStandCU_newspaper_f";
const char kNewspaperPatch[] = "CH2-PrintingOffice_newspaper-patch_f";
const char kStandWithoutSymbol[] = "CH2-PrintingOffice_stand-without-shake_f";
const char kScrewdriverAnim[] = "OTVERTKA01";
// The latch and the two bolts that hold the symbol.
const char *const kFastenings[] = {"ZASHELKA01", "BOLTRIGHT01", "BOLTLEFT01"};

constexpr int kCorpseMonolog = 0;

// The newspaper stand: 0 the newspaper in place, 1 read, 2 the symbol unscrewed, 3 the symbol taken.
int NewspaperState() {
    return GetSceneVarIntIn(L"newspaperState", 0, 0, 3);
}

} // namespace

Chapter2_PrintingOffice::Chapter2_PrintingOffice(QuibApp *app, const std::string &parentSceneId)
    : KeySceneBase(app, parentSceneId, true), press("CH2-Printing-Office-MG-newspaper", "CATCHER_MINIGAME") {}

CutSceneMonolog *Chapter2_PrintingOffice::GetMonolog() const {
    return corpseMonolog.GetLive();
}

void Chapter2_PrintingOffice::Init() {
    PlayAmbientMusic(L"Res/Sounds/Music/print_machine.ogg", true);
    CreateParticleEffect(L"dust_micro_cup", 5, 1, 0);
    RefreshMachine(0);
    RefreshCorpse(0, false);
    RefreshNewspaperStand(0, false);
}

// ---- refresh

void Chapter2_PrintingOffice::RefreshMachine(float seconds) {
    press.RefreshEntry(this);
    if (press.IsDone()) {
        HideStepObject(this, "CH2-PrintingOffice_printing-machine-patch_f", seconds);
        // The scene is rebuilt on every entry and the press stays done, so this flag is what stops
        // the number from being handed out again on later visits.
        if (!Flag(L"IsStartAddToInv")) {
            SetFlag(L"IsStartAddToInv");
            if (InventoryPanelBase *panel = GetInventoryPanel())
                panel->AddItem(L"CH2-615-NUMBER", 0, 0, 0, 0, false);
        }
    } else {
        ShowStepObject(this, "CH2-PrintingOffice_printing-machine-patch_f", seconds);
    }
    if (!Flag(L"isFirstVisit")) {
        // Set as the cut scene starts and not when it ends, so a movie cut short is not shown
        // again on the next entry.
        SetFlag(L"isFirstVisit");
        StartSilentCutScene(this, kCorpseMonolog, corpseMonolog);
    }
}

// Works in two stages. Once the notes are read and the flashlight is taken the corpse is finished:
// its close-up closes, its catcher goes out of play and nothing below runs. Until then the two
// latches decide the picture, and the bag counts as open only when both are. With the notes read
// but the flashlight still inside, the first test fails and the bag stays reachable.
void Chapter2_PrintingOffice::RefreshCorpse(float seconds, bool justOpened) {
    CloseUpLoaderBase *open = OpenCloseUp(this, kCorpseCloseUp);
    if (Flag(L"isNotesRead") && Flag(L"isFlashLightTaken")) {
        if (open) open->CloseAfter(seconds);
        SetInPlay(this, "CATCHER_CORPSECU", false);
        HideStepObject(this, kBagPatch, seconds);
        return;
    }
    if (justOpened) HoMsg::ShowText(L"BB_CH2_PRINTINGOFFICE_CORPSE_OPEN", 0);
    const bool left = Flag(L"isLeftKeyOpen"), right = Flag(L"isRightKeyOpen");
    // These catchers and patches are updated only while the close-up is open; OnCloseUpOpened
    // calls this method again, so a latch opened earlier is right when the player comes back.
    if (open) {
        SetInPlay(this, "CATCHER_KEY_LEFT", !left);
        ShowOrHideStep(this, "CH2-PrintingOffice-CorpseCU_lock-left-close-patch_f", !left, seconds);
        SetInPlay(this, "CATCHER_KEY_RIGHT", !right);
        ShowOrHideStep(this, "CH2-PrintingOffice-CorpseCU_lock-right-close-patch_f", !right, seconds);
        SetInPlay(this, "CATCHER_CORPSE_NOTESCU", left && right);
        if (left && right) HideStepObject(this, "CH2-PrintingOffice-CorpseCU_bag-close-patch_f", seconds);
    }
    ShowOrHideStep(this, kBagPatch, !(left && right), seconds);
    if (left && right) PlaySfx("CH2-PrintingOffice/open_bag");
}

// Maps the state to the stand, both in the close-up and in the scene behind it. State 0 shows the
// newspaper and its catcher; 1 hides it with its texts and brings the symbol's catcher into play;
// 2 keeps that catcher but changes its cursor; 3 closes the close-up and takes the stand's own
// catcher out of play.
void Chapter2_PrintingOffice::RefreshNewspaperStand(float seconds, bool justOpened) {
    if (justOpened) HoMsg::ShowText(L"BB_CH2_PRINTINGOFFICE_NEWSPAPERSTAND_OPEN", 0);
    const int state = NewspaperState();
    if (CloseUpLoaderBase *open = OpenCloseUp(this, kStandCloseUp)) {
        ShowOrHideStep(this, kNewspaper, state == 0, seconds);
        SetInPlay(this, "CATCHER_NEWSPAPER", state == 0);
        SetInPlay(this, "CATCHER_SYMBOLSNAKE", state == 1 || state == 2);
        if (state == 2)
            if (MotionCatcher *symbol = FindStepCatcher(this, "CATCHER_SYMBOLSNAKE")) symbol->mCursorKind = 4;
        // The fastenings stand at their first frame only while they still hold the symbol. In
        // state 2 they are left alone, so the refresh after the unscrewing does not put them back.
        if (state <= 1)
            for (const char *fastening : kFastenings)
                open->ShowVertexAnimFirstFrame(fastening, 0);
        if (state >= 1)
            for (const char *text : {"TEXT1", "TEXT2", "TEXT3", "TEXT4", "TEXT5", "TEXT6"})
                HideStepObject(this, text, seconds);
        if (state == 3) open->CloseAfter(seconds);
    }
    ShowOrHideStep(this, kNewspaperPatch, state == 0, seconds);
    ShowOrHideStep(this, kStandWithoutSymbol, state == 3, seconds);
    if (state == 3) SetInPlay(this, "CATCHER_NEWSPAPERSTANDCU", false);
}

// ---- the movie of the body

void Chapter2_PrintingOffice::OnMonologStarted(int id) {
    HoGameScene::OnMonologStarted(id);
    if (id != kCorpseMonolog) return;
    PlaySfx(kCorpseSound);
    // The movie covers the scene and its interface.
    if (BaseGameObj *movie = FindStepObject(this, kCorpseMovie)) {
        RemoveFromRender(movie);
        AddToRender(1, movie);
    }
    // The movie's end ends the monologue; without the movie it ends at once.
    plays.PlayMovie(
        kCorpseMovie, 0, [this] { EndCutScene(corpseMonolog); }, false);
}

void Chapter2_PrintingOffice::OnMonologClosing(int id) {
    if (id != kCorpseMonolog) return;
    // The movie is looked up anew and may be absent; the sound and the journal note are dealt with
    // either way.
    if (MovieObj *movie = FindMovieObj(kCorpseMovie)) {
        movie->FadeTo(0, 0.2f, 0);
        movie->CloseMovie(0.2f);
    }
    StopSfx(kCorpseSound);
    Journal::AddNote(22, true);
}

void Chapter2_PrintingOffice::OnMovieEnd(MovieObj *movie) {
    plays.OnMovieEnd(movie);
}

// ---- close-ups and items

void Chapter2_PrintingOffice::OnCloseUpCatcherClick(const std::string &name, bool) {
    if (name == "CATCHER_KEY_LEFT") {
        OpenLatch(L"isLeftKeyOpen", 137);
    } else if (name == "CATCHER_KEY_RIGHT") {
        OpenLatch(L"isRightKeyOpen", 138);
    } else if (name == "CATCHER_NEWSPAPER") {
        // A second click on a newspaper already read would otherwise set the state back to 1 from
        // 2 or 3 and bring the symbol back.
        if (NewspaperState() != 0) return;
        CompleteHintTask(this, 141);
        Journal::AddNote(31, true);
        SetSceneVarInt(L"newspaperState", 1);
        RefreshNewspaperStand(0.25f, false);
    } else if (name == "CATCHER_SYMBOLSNAKE") {
        ClickSymbol();
    } else if (name == "CATCHER_CORPSE_NOTES_CLICK") {
        HoMsg::ShowText(L"BB_CH2_PRINTINGOFFICE_CORPSE_NOTES_CLICK", 0);
    }
}

// The flag is set before the refresh, which reads both latches. Opening the left one first only
// removes its own patch over a quarter of a second; the right one then finds both flags set and
// uncovers the bag as well.
void Chapter2_PrintingOffice::OpenLatch(const wchar_t *flag, int task) {
    PlaySfx("CH2-PrintingOffice/open_latch");
    CompleteHintTask(this, task);
    SetFlag(flag);
    RefreshCorpse(0.25f, false);
}

// The same catcher serves two clicks. In state 1 it wants the screwdriver in hand and moves to 2;
// in state 2 it gives the symbol and moves to 3, where the refresh closes the close-up.
void Chapter2_PrintingOffice::ClickSymbol() {
    if (NewspaperState() != 1) {
        // Only the loose symbol is in play here: it is taken.
        CompleteHintTask(this, 143);
        if (InventoryPanelBase *panel = GetInventoryPanel())
            panel->AddItem(L"CH2-SNAKE-IMAGE", 0, 0, 0, 0, false);
        SetSceneVarInt(L"newspaperState", 3);
        RefreshNewspaperStand(0, false);
        return;
    }
    if (HeldItem(this) != L"CH2-SCREWDRIVER") {
        AnswerUnusedItem(this, L"BB_CH2_PRINTINGOFFICE_NEWSPAPERCU_CLICK");
        return;
    }
    // The state is saved before the animations run, so an entry that finds them unfinished still
    // starts from the loosened symbol, with the screwdriver already spent.
    SetSceneVarInt(L"newspaperState", 2);
    if (InventoryPanelBase *panel = GetInventoryPanel()) panel->RemoveHeldItem();
    CompleteHintTask(this, 142);
    PlaySfx("CH2-PrintingOffice/screwdriver_02");
    if (!OpenCloseUp(this, kStandCloseUp)) return;
    // The screwdriver's turn ends the step, so it is waited for last: the input comes back with it.
    for (const char *fastening : kFastenings)
        plays.PlayVertexAnim(fastening, 0, nullptr);
    plays.PlayVertexAnim(kScrewdriverAnim, 0, [this] {
        // Input is given back first; then the screwdriver fades out and the refresh gives the
        // symbol its new cursor.
        SetInputLayer(0);
        FadeStep(this, kScrewdriverAnim, 0, 0.25f, 0);
        RefreshNewspaperStand(0.25f, false);
    });
}

void Chapter2_PrintingOffice::OnVertexAnimEnd(VertexAnimObj *obj) {
    plays.OnVertexAnimEnd(obj);
}

// Opening the note only records that it was read. The refresh waits for OnCloseUpClosed, because
// with the flashlight already taken it would close the bag's close-up while the note is still
// being read.
void Chapter2_PrintingOffice::OnCloseUpOpened(const std::string &closeUpId) {
    if (closeUpId == kCorpseCloseUp)
        RefreshCorpse(0, true);
    else if (closeUpId == kStandCloseUp)
        RefreshNewspaperStand(0, true);
    else if (closeUpId == kNoteCloseUp)
        SetFlag(L"isNotesRead");
}

void Chapter2_PrintingOffice::OnCloseUpClosed(const std::string &closeUpId) {
    if (closeUpId != kNoteCloseUp) return;
    RefreshCorpse(0, false);
    CompleteHintTask(this, 139);
    Journal::AddNote(26, true);
}

void Chapter2_PrintingOffice::OnItemPickedUp(const std::wstring &itemId) {
    if (itemId != L"CH2-FLASHLIGHT") return;
    CompleteHintTask(this, 140);
    // Whichever comes last, this pickup or the closing of the note, finds both flags set and lets
    // RefreshCorpse finish the bag.
    SetFlag(L"isFlashLightTaken");
    RefreshCorpse(0.25f, false);
}

} // namespace Mire
