/*
 * Runs the pharmacy room, where progress is kept in flags and a set of Refresh methods turns those
 * flags into what is shown and what can be clicked. A click, a pickup or a closed close-up sets
 * its flag, completes its hint task and then calls the matching Refresh method, so the flag has to
 * be written first. Longer steps finish later: the weight runs on this scene's timers, while the
 * syringe and the helper's video go through plays, which calls back when they end. The engine's
 * timer, movie and animation events are therefore handed on to plays.
 */
#include "content/bonus_chapter/CE_Pharmacy.h"

#include "content/BonusShared.h"
#include "content/MiniGameHelpers.h"
#include "framework/MireProfile.h"
#include "gameui/CutSceneMonolog.h"
#include "gameui/HoMsg.h"
#include "gameui/InventoryPanel.h"
#include "gameui/Journal.h"
#include "media/MireSfxTable.h"
#include "objects/VertexAnimObj.h"
#include "scenes/CloseUpLoaderBase.h"

namespace Mire {

namespace {

const char kBookCloseUp[] = "CE-Pharmacy-BookCU";
const char kFirstHintCloseUp[] = "CE-Pharmacy-BookCUfirstHint";
const char kSecondHintCloseUp[] = "CE-Pharmacy-BookCUsecondHint";
const char kTwoInOneCloseUp[] = "CE-Pharmacy-TwoInOneCU";

const char kBookEntry[] = "CATCHER_BOOK_CU";
const char kTwoInOneEntry[] = "CATCHER_TWOINONE_CU";
const char kToSearch[] = "CATHCER_HO";
// The header passes the same literal to chemistry, so the two have to change together.
const char kToChemistry[] = "CATHCER_MG";
const char kFirstHint[] = "FIRST_HINT";
const char kSecondHint[] = "SECOND_HINT";
const char kFolder[] = "BOOK_CLOSED";
const char kAddWeight[] = "ADD_WEIGHT";
const char kAddSyringe[] = "ADD_SYRINGE";

const char kRopeTied[] = "CE-Pharmacy-BookCU_verevka-close_f";
const char kRopeOpen1[] = "CE-Pharmacy-BookCU_verevka-open1_f";
const char kRopeOpen2[] = "CE-Pharmacy-BookCU_verevka-open2_f";
const char kArrow1[] = "CE-Pharmacy-TwoInOneCU_arrow1_a";
const char kArrow2[] = "CE-Pharmacy-TwoInOneCU_arrow2_a";
const char kClosedChest[] = "CE-Pharmacy-TwoInOneCU_close-chest_f";
const char kWeightInCloseUp[] = "CE-Pharmacy-TwoInOneCU_weight_f";
const char kSyringeAnim[] = "Shpric_VAO";
const char kHelperVideo[] = "HELPER_VIDEO";
const char kSign[] = "Tablichka01_VAO";
// What the two-in-one shows in the room once the weight is on it.
const char *const kChestInRoom[] = {"CE-Pharmacy_open-arrow-patch_f", "CE-Pharmacy_girya_f", "CE-Pharmacy_coin_f"};

// The folder's two clicks set these in order: the first sets kBookUntied, the second kBookOpen, so
// an open book has both.
const wchar_t kBookUntied[] = L"IS_BOOK_OPEN";
const wchar_t kBookOpen[] = L"IS_BOOK_OPEN2";
const wchar_t kFirstHintRead[] = L"IS_1HINT_READED";
const wchar_t kSecondHintRead[] = L"IS_2HINT_READED";
const wchar_t kTicketTaken[] = L"IS_TICKET_TAKEN";
const wchar_t kWeightAdded[] = L"IS_CE-WEIGHT_ADDED";
const wchar_t kCoinTaken[] = L"IS_COIN_TAKEN";
const wchar_t kSyringeAdded[] = L"IS_CE-SYRINGE_ADDED";
const wchar_t kChainDown[] = L"IS_CHAIN_DOWN";
const wchar_t kChainTaken[] = L"IS_CHAIN_TAKEN";
const wchar_t kChemistryWon[] = L"IS_MG_WIN";

constexpr int kHelperMonolog = 0;
constexpr int kSolved = 1;
// The weight's sequence: the first arrow, the second arrow and the lid, the input back.
enum Event { kEventArrows = 0, kEventLid = 1, kEventWeightDone = 2 };
// Ids for the hint system, completed as the matching step is done. kTaskSearch is the one that
// RefreshExits can also reopen.
enum Task {
    kTaskWeight = 363,
    kTaskCoin = 364,
    kTaskSyringe = 365,
    kTaskFolder = 366,
    kTaskTicket = 367,
    kTaskSearch = 368,
    kTaskHelper = 369,
    kTaskRecipe = 370,
    kTaskChain = 371
};
enum Note { kNoteHint = 54, kNotePotion = 71 };
// Durations in seconds. kPageFade is shorter than kWeightStep, so each fade of the weight's
// sequence is over before the next step begins.
constexpr float kPageFade = 0.34f, kWeightStep = 0.6f, kHeldFade = 0.25f, kVideoFade = 0.5f;

// Gives null when there is no panel or it is not an InventoryPanel, so callers test the result.
// Hiding, showing and returning the held item go through this type; adding and removing need just
// the base panel.
InventoryPanel *PanelOf(KeySceneBase *scene) {
    return dynamic_cast<InventoryPanel *>(scene->GetInventoryPanel());
}

void AddItem(KeySceneBase *scene, const wchar_t *item) {
    if (InventoryPanelBase *panel = scene->GetInventoryPanel()) panel->AddItem(item, 0, 0, 0, 0, false);
}

} // namespace

CE_Pharmacy::CE_Pharmacy(QuibApp *app, const std::string &parentSceneId) : KeySceneBase(app, parentSceneId, true) {}

CutSceneMonolog *CE_Pharmacy::GetHelperMonolog() const {
    return helperMonolog.GetLive();
}

void CE_Pharmacy::Init() {
    PlayAmbientMusic(L"Res/Sounds/Music/Ambients_CE/CE_apteka.ogg", true);
    CreateParticleEffect(L"dust_micro_cup", 5, 1, 0);
    // Each state of the shelf's game is noted once; the first visit after its potion was taken counts it
    // won for good.
    if (chemistry.TakeNewLogState() == kSolved) SetFlag(kChemistryWon);

    // These follow the chemistry check because RefreshExits and RefreshIngredients read
    // kChemistryWon. Run earlier, they would still offer the shelf on the visit that counts the
    // win.
    RefreshBookCloseUp(0, false);
    RefreshTwoInOneCloseUp(false);
    RefreshExits();
    RefreshIngredients();
    RefreshChain();
}

// ---- refresh

void CE_Pharmacy::RefreshBookCloseUp(float seconds, bool withRemark) {
    if (withRemark) HoMsg::ShowText(L"BB_CE_PHARMACY_BOOK_CU_OPEN", 0);
    if (CloseUpLoaderBase *book = OpenCloseUp(this, kBookCloseUp)) {
        // Both hint catchers start out of play, the open book brings them in, and the read flags
        // take them out again, so the blocks below must keep this order. With the book open and
        // only the first hint read, the first catcher ends up off and the second on.
        SetInPlay(this, kSecondHint, false);
        SetInPlay(this, kFirstHint, false);
        if (Flag(kBookUntied)) {
            HideStepObject(this, kRopeTied, seconds);
            ShowStepObject(this, kRopeOpen1, seconds);
            ShowStepObject(this, kRopeOpen2, seconds);
        } else {
            HideStepObject(this, kRopeOpen1, seconds);
            HideStepObject(this, kRopeOpen2, seconds);
        }
        if (Flag(kBookOpen)) {
            HideStepObject(this, "CE-Pharmacy-BookCU_folder-close-patch_f", seconds);
            HideStepObject(this, "BOOK_TEXT", seconds);
            SetInPlay(this, kFolder, false);
            SetInPlay(this, kSecondHint, true);
            SetInPlay(this, kFirstHint, true);
            // Undoes the showing of this rope piece above, so an open book keeps only kRopeOpen2.
            // Moved before the kBookUntied block, it would have no effect.
            HideStepObject(this, kRopeOpen1, seconds);
        }
        if (Flag(kSecondHintRead)) {
            SetInPlay(this, kSecondHint, false);
            book->HideObject("CE-Pharmacy-BookCU_secondhint_f", 0);
        }
        if (Flag(kFirstHintRead)) {
            SetInPlay(this, kFirstHint, false);
            book->HideObject("CE-Pharmacy-BookCU_first-hint_f", 0);
        }
    }
    // Stands outside the close-up's block so that Init can also shut the entry when the book is
    // not open. Two read hints without the ticket are not enough, as the ticket must still be
    // reachable.
    if (Flag(kSecondHintRead) && Flag(kFirstHintRead) && Flag(kTicketTaken)) {
        SetInPlay(this, kBookEntry, false);
        CloseCloseUpIfOpen(this, kBookCloseUp);
    }
}

void CE_Pharmacy::RefreshTwoInOneCloseUp(bool withRemark) {
    if (withRemark) HoMsg::ShowText(L"BB_CE_PHARMACY_TWOINONE_CU_OPEN", 0);
    CloseUpLoaderBase *chest = OpenCloseUp(this, kTwoInOneCloseUp);
    // Hides the room's pieces first, so that kWeightAdded alone decides whether they come back.
    for (const char *id : kChestInRoom)
        HideObject(id, 0);
    if (chest) {
        chest->HideObject(kArrow2, 0);
        chest->HideObject(kWeightInCloseUp, 0);
    }
    if (Flag(kWeightAdded)) {
        for (const char *id : kChestInRoom)
            ShowObject(id, 0);
        if (chest) {
            chest->HideObject(kArrow1, 0);
            chest->HideObject(kClosedChest, 0);
            SetMouseBlockingOf(this, "CE-Pharmacy-TwoInOneCU_open-chest_f", false);
            chest->ShowObject(kWeightInCloseUp, 0);
            SetInPlay(this, kAddWeight, false);
        }
    }
    // Must follow the loop that shows kChestInRoom, because that list includes the coin and would
    // bring a taken one back.
    if (Flag(kCoinTaken)) HideObject("CE-Pharmacy_coin_f", 0);
    if (Flag(kSyringeAdded) && chest) {
        chest->HideObject("CE-Pharmacy-TwoInOneCU_perekis-01_f", 0);
        SetInPlay(this, kAddSyringe, false);
    }
    // The coin and the syringe can be dealt with in either order; whichever comes last removes the
    // entry and closes the close-up.
    if (Flag(kCoinTaken) && Flag(kSyringeAdded)) {
        SetInPlay(this, kTwoInOneEntry, false);
        CloseCloseUpIfOpen(this, kTwoInOneCloseUp);
    }
}

void CE_Pharmacy::RefreshExits() {
    // The search starts out of play and comes back only when the game is won and the search is not
    // complete. Before the win the method returns early, leaving the shelf's catcher alone.
    SetInPlay(this, kToSearch, false);
    if (!Flag(kChemistryWon)) {
        HideObject("CE-Pharmacy_close-open_f", 0);
        return;
    }
    ShowObject("CE-Pharmacy_close-open_f", 0);
    if (VertexAnimObj *sign = FindVertexAnimObj(kSign)) sign->Stop(true);
    HideObject(kSign, 0);
    // With the win counted and this variable at 0, the search opens and its task is reopened. At
    // any other value the task is completed and the search stays shut. The shelf closes in both
    // cases.
    if (GetGameVarInt(BonusKeys::kPharmacySearchComplete, 0) == 0) {
        SetInPlay(this, kToSearch, true);
        ReopenHintTask(this, kTaskSearch);
    } else {
        CompleteHintTask(this, kTaskSearch);
    }
    SetInPlay(this, kToChemistry, false);
}

void CE_Pharmacy::RefreshIngredients() {
    // BonusKeys::kSyringeAdded is a game variable and not the same as this file's kSyringeAdded, a
    // flag set when the peroxide has filled the syringe.
    ShowOrHideStep(this, "CE-Pharmacy_shprits_f", GetGameVarBool(BonusKeys::kSyringeAdded), 0);
    ShowOrHideStep(this, "CE-Pharmacy_acid_f", GetGameVarBool(BonusKeys::kAcidAdded), 0);
    HideObject("CE-Pharmacy_salvia_f", 0);
    if (Flag(kChemistryWon)) HideObject("CE-Pharmacy_cup_f", 0);
}

void CE_Pharmacy::RefreshChain() {
    // There are three states: up, down and waiting, down and taken. Only the middle one makes
    // reachable true, which shows the lowered chain and puts its catcher in play.
    const bool down = Flag(kChainDown), reachable = down && !Flag(kChainTaken);
    if (down) {
        SetInPlay(this, "CHAIN_UP", false);
        HideObject("inv_CE-CHAIN_o", 0);
    }
    SetInPlay(this, "CHAIN_DOWN", reachable);
    ShowOrHideStep(this, "CE-Pharmacy_chain-final-pos_f", reachable, 0);
}

// ---- the room's catchers: the chain

void CE_Pharmacy::OnCatcherClick(const std::string &name, bool) {
    if (name == "CHAIN_UP") {
        if (HeldItem(this) != L"CE-HELP") return AnswerUnusedItem(this, L"BB_CE_PHARMACY_I_NEED_HELP");
        // The helper is hidden and not removed, because ChainDown hands it back when the cutscene
        // closes.
        if (InventoryPanel *panel = PanelOf(this)) panel->HideHeldItem(kHeldFade);
        PlaySfx("CE_apteka/spider_action_02");
        // The helper's video, in the frame of a silent monologue that a click skips whole.
        StartSilentCutScene(this, kHelperMonolog, helperMonolog);
    } else if (name == "CHAIN_DOWN") {
        // Keeps a repeated click from adding a second chain.
        if (Flag(kChainTaken)) return;
        AddItem(this, L"CE-CHAIN");
        SetFlag(kChainTaken);
        CompleteHintTask(this, kTaskChain);
        RefreshChain();
    }
}

// Second link of the helper's path: the click starts the cutscene, this starts its video, the
// video's end closes the cutscene, and OnMonologClosing lowers the chain.
void CE_Pharmacy::OnMonologStarted(int id) {
    KeySceneBase::OnMonologStarted(id);
    if (id != kHelperMonolog) return;
    // The video's end, or its absence, ends the monologue that frames it.
    plays.PlayMovie(kHelperVideo, 0, [this] { EndCutScene(helperMonolog); }, false);
}

void CE_Pharmacy::OnMovieEnd(MovieObj *movie) {
    plays.OnMovieEnd(movie);
}

void CE_Pharmacy::OnMonologClosing(int id) {
    if (id != kHelperMonolog) return;
    // The chain is lowered here and not in the movie's callback, so that skipping the cutscene has
    // the same result as watching it.
    ChainDown();
}

void CE_Pharmacy::ChainDown() {
    ReleaseMovie(this, kHelperVideo, kVideoFade);
    SetFlag(kChainDown);
    CompleteHintTask(this, kTaskHelper);
    // The helper goes back into the inventory.
    if (InventoryPanel *panel = PanelOf(this)) {
        panel->ShowHeldItem(kHeldFade);
        if (BaseGameObj *held = panel->GetHeldItemSprite()) held->SetPos(495, 640);
        panel->ReturnHeldItem();
    }
    RefreshChain();
}

// ---- close-ups

void CE_Pharmacy::OnCloseUpOpened(const std::string &closeUpId) {
    if (closeUpId == kBookCloseUp) {
        // A close-up's own objects can be set only while it is open, so its state is applied again
        // here. These are the calls that ask for the remark.
        RefreshBookCloseUp(0, true);
    } else if (closeUpId == kTwoInOneCloseUp) {
        RefreshTwoInOneCloseUp(true);
        // Clicks reach the peroxide's catcher beneath the syringe.
        SetMouseBlockingOf(this, kSyringeAnim, false);
    }
}

void CE_Pharmacy::OnCloseUpClosed(const std::string &closeUpId) {
    if (closeUpId == kTwoInOneCloseUp) {
        // The syringe's animation went with its close-up: the syringe is filled all the same.
        if (plays.IsWaitingFor(kSyringeAnim)) SyringeFilled();
    } else if (closeUpId == kSecondHintCloseUp) {
        // A hint counts as read when its page is closed. The flag goes first because the refresh
        // reads it, and if this was the last of the book's three tasks, the refresh closes the
        // book too.
        SetFlag(kSecondHintRead);
        RefreshBookCloseUp(0, false);
        Journal::AddNote(kNotePotion, true);
        SetGameVarBool(BonusKeys::kRecipeRead, true);
        CompleteHintTask(this, kTaskRecipe);
    } else if (closeUpId == kFirstHintCloseUp) {
        SetFlag(kFirstHintRead);
        RefreshBookCloseUp(0, false);
        Journal::AddNote(kNoteHint, true);
    }
}

void CE_Pharmacy::OnCloseUpCatcherClick(const std::string &name, bool) {
    // Each click moves the folder one stage on: tied to untied, then untied to open. Once open, a
    // click returns before the refresh.
    if (name == kFolder) {
        if (!Flag(kBookUntied)) {
            SetFlag(kBookUntied);
            PlaySfx("CE_apteka/lace");
        } else if (!Flag(kBookOpen)) {
            SetFlag(kBookOpen);
            CompleteHintTask(this, kTaskFolder);
            PlaySfx("misc/journal_page_1");
        } else {
            return;
        }
        RefreshBookCloseUp(kPageFade, false);
    } else if (name == "READ") {
        // Closes the topmost close-up; for a hint page, OnCloseUpClosed then marks it read. The
        // test is needed because back() on an empty container is undefined.
        if (!mOpenCloseUps.empty()) mOpenCloseUps.back()->Close();
    } else if (name == kAddWeight) {
        if (HeldItem(this) != L"CE-WEIGHT") return AnswerUnusedItem(this, L"BB_CE_PHARMACY_ADD_WEIGHT_CU");
        PutWeight();
    } else if (name == kAddSyringe) {
        if (HeldItem(this) != L"CE-SYRINGE") return AnswerUnusedItem(this, L"BB_CE_PHARMACY_ADD_SYRINGE_CU");
        DipSyringe();
    }
}

void CE_Pharmacy::OnItemPickedUp(const std::wstring &itemId) {
    if (itemId == L"CE-COIN") {
        SetFlag(kCoinTaken);
        CompleteHintTask(this, kTaskCoin);
        RefreshTwoInOneCloseUp(false);
    } else if (itemId == L"CE-TICKET") {
        SetFlag(kTicketTaken);
        CompleteHintTask(this, kTaskTicket);
        RefreshBookCloseUp(0, false);
    }
}

// ---- the two-in-one: the weight and the syringe

void CE_Pharmacy::PutWeight() {
    PlaySfx("CE_apteka/weight");
    if (InventoryPanelBase *panel = GetInventoryPanel()) panel->RemoveHeldItem();
    SetCursor(L"ANIM_CURSOR_ARROW", 28, 29);
    // Set before the sequence plays, so a scene left midway is rebuilt with the weight in place.
    // The full refresh waits for kEventWeightDone, since it would show the opened chest at once.
    SetFlag(kWeightAdded);
    CompleteHintTask(this, kTaskWeight);
    SetInputLayer(1);
    ShowStepObject(this, kWeightInCloseUp, kPageFade);
    // The sequence runs to its end, and gives the input back, whatever close-up is open by then.
    SetTimer(kEventArrows, kWeightStep);
}

void CE_Pharmacy::OnTimer(int timerId) {
    // plays sees every timer first, and one that it claims must not reach the switch.
    if (plays.OnTimer(timerId)) return;
    CloseUpLoaderBase *chest = OpenCloseUp(this, kTwoInOneCloseUp);
    // Counted from the weight being placed, the arrows change at 0.6 seconds, the lid goes at 1.2
    // and the input returns at 1.8. Each case starts the next timer even with the close-up gone;
    // otherwise input layer 1 would stay on.
    switch (timerId) {
    case kEventArrows:
        if (chest) {
            chest->HideObject(kArrow1, kPageFade);
            chest->ShowObject(kArrow2, kPageFade);
        }
        SetTimer(kEventLid, kWeightStep);
        break;
    case kEventLid:
        if (chest) {
            chest->HideObject(kArrow2, kPageFade);
            chest->HideObject(kClosedChest, kPageFade);
        }
        SetTimer(kEventWeightDone, kWeightStep);
        break;
    case kEventWeightDone:
        SetInputLayer(0);
        // Brings the room's own pieces into view, which the sequence has not touched.
        RefreshTwoInOneCloseUp(false);
        break;
    default:
        break;
    }
}

void CE_Pharmacy::DipSyringe() {
    // Only hidden for now; SyringeFilled removes it and adds the filled one.
    if (InventoryPanel *panel = PanelOf(this)) panel->HideHeldItem(kHeldFade);
    SetCursor(L"ANIM_CURSOR_ARROW", 28, 29);
    PlaySfx("CE_apteka/syringe");
    // The syringe is exchanged at the animation's end, or at once without the animation.
    plays.PlayVertexAnim(kSyringeAnim, 0, [this] { SyringeFilled(); });
}

void CE_Pharmacy::SyringeFilled() {
    // Reached from the animation's end or from the close-up closing during it. The input is
    // returned before the flag is tested, so both ways release it, while the exchange below
    // happens once.
    plays.ReturnInput();
    if (Flag(kSyringeAdded)) return;
    SetFlag(kSyringeAdded);
    CompleteHintTask(this, kTaskSyringe);
    if (InventoryPanel *panel = PanelOf(this)) {
        // Reverses the hiding done in DipSyringe before the item is removed.
        panel->ShowHeldItem(0);
        panel->RemoveHeldItem();
    }
    AddItem(this, L"CE-SYRINGE-WITH-PEROXIDE");
    RefreshTwoInOneCloseUp(false);
    // Looked up afresh, because the refresh above closes the close-up when the coin has already
    // been taken.
    if (CloseUpLoaderBase *chest = OpenCloseUp(this, kTwoInOneCloseUp)) chest->HideObject(kSyringeAnim, 0);
}

void CE_Pharmacy::OnVertexAnimEnd(VertexAnimObj *obj) {
    // Without this hand-over plays would not learn that the syringe's animation had ended.
    plays.OnVertexAnimEnd(obj);
}

} // namespace Mire
