/*
 * Runs the street before the museum and its four close-ups: door, notice, puddle and bench. Flags
 * hold the progress; RefreshScene applies them to the street and RefreshCloseUp to a close-up that
 * is open, so each action sets its flag, plays its effect and lets a refresh settle the result.
 * Longer actions go through plays or a timer, whose end gives the input back or finishes the
 * exchange of items. The two pigeons are sprites of the scene, not of the bench close-up, and are
 * therefore shown and hidden by hand.
 */
#include "content/chapter1/Chapter1_MuseumStreet.h"

#include "content/MiniGameHelpers.h"
#include "framework/MireProfile.h"
#include "gameui/HoMsg.h"
#include "gameui/InventoryPanel.h"
#include "gameui/MotionCatcher.h"
#include "hints/HintSystem.h"
#include "media/MireSfxTable.h"
#include "objects/AnimSprite.h"
#include "objects/ImagePlayer.h"
#include "objects/MovieObj.h"
#include "objects/Text.h"
#include "objects/VertexAnimObj.h"
#include "scenes/CloseUpLoaderBase.h"

#include <iterator>

namespace Mire {

namespace {

const char kDoorCloseUp[] = "ch1-museum-street-CUdoor";
const char kNoticeCloseUp[] = "ch1-museum-street-CUinsideCUdoor";
const char kPoolCloseUp[] = "ch1-museum-street-CUpool";
const char kBenchCloseUp[] = "ch1-museum-street-benchCU";
const char kPlate[] = "ch1-museum-street-CUdoor_plate_f";
const char kTicket[] = "ch1-museum-street-CUdoor_ticket_f";
const char kDoveLoop[] = "Chapter1_MuseumStreet/closeup_dove";
const char kFliesLoop[] = "Chapter1_MuseumStreet/closeup_flies";
const char *const kFlies[] = {"ANIM_fly3_fly", "ANIM_fly4_fly", "ANIM_fly5_fly"};
// Entry 0 has a special part in CatchFlies: its end completes the catch, while the later entries
// are only started.
const char *const kFliesOnTape[] = {"ANIM_fly3_flytape", "ANIM_fly4_flytape", "ANIM_fly5_flytape"};

// Both timers end in RefreshCloseUp for the door, one after the ticket has gone in and one after
// the door has swung open.
enum Timer { kTicketIn = 1, kDoorOpened = 2 };

// HideHeldItem and ShowHeldItem are called on InventoryPanel, hence the cast. It yields null for a
// panel of another type, and callers test for that.
InventoryPanel *PanelOf(KeySceneBase *scene) {
    return dynamic_cast<InventoryPanel *>(scene->GetInventoryPanel());
}

void UseUpHeldItem(KeySceneBase *scene) {
    if (InventoryPanelBase *inventory = scene->GetInventoryPanel()) inventory->RemoveHeldItem();
}

// Close-up switches: each lookup is the close-up's own, so a missing object is reported and skipped.
void CloseUpAlpha(CloseUpLoaderBase *closeUp, const std::string &id, int alpha) {
    if (BaseGameObj *obj = closeUp->FindObject(id)) obj->FadeTo(alpha, 0, 0);
}

void CloseUpCatcher(CloseUpLoaderBase *closeUp, const std::string &id, bool inPlay) {
    if (inPlay)
        closeUp->EnableCatcher(id);
    else
        closeUp->DisableCatcher(id);
}

// The handle gives null when the sprite was never created or no longer lives, and the call then
// does nothing.
void SetAlphaNow(const ObjHandle<AnimSprite> &sprite, int alpha) {
    if (AnimSprite *live = sprite.GetLive()) live->FadeTo(alpha, 0, 0);
}

} // namespace

Chapter1_MuseumStreet::Chapter1_MuseumStreet(QuibApp *app, const std::string &parentSceneId)
    : KeySceneBase(app, parentSceneId, true) {}

void Chapter1_MuseumStreet::Init() {
    PlayAmbientMusic(L"Res/Sounds/Music/CH1-Museum-street_amb.ogg", true);
    if (AnimSprite *pigeon = CreateAnimSpriteNarrow("PIGEON_LOOP", 838, 226, 218, 114, 5)) {
        pigeon->mDepth = 6;
        // Both pigeons start unseen. RefreshScene at the end of Init shows the street's pigeon if
        // no seed is put, while the bench's waits for its close-up to open.
        pigeon->SetAlpha(0);
        benchPigeon = pigeon;
    }
    if (AnimSprite *pigeon = CreateAnimSpriteNarrow("PIGEONSCENE_LOOP", 880, 634, 36, 36, 6)) {
        pigeon->mDepth = 6;
        pigeon->SetAlpha(0);
        scenePigeon = pigeon;
    }
    // The door takes its place from the catcher object, so without that object there is no museum
    // door and the handle stays empty.
    if (BaseGameObj *way = FindStepObject(this, "CATCHER_MUSEUM")) {
        auto *door = new VaoDoors(this, L"DOORS", 6, *way, nullptr);
        door->SetClickable(true);
        museumDoor = door;
    }
    // This is a game variable of its own, apart from IS_SPIDER_TAKEN, and it is read only here on
    // entry.
    if (GetGameVarInt(L"IS_SPIDER_DONE", 0) == 1) {
        HideObject("ch1-museum-street_spider_f", 0);
        DisableCatcher("CATCHER_SPIDER_MSG");
    }
    RefreshScene();
}

// Searches from the most recently opened close-up down, so the topmost match wins. Null means it
// is not open, a normal case that callers check.
CloseUpLoaderBase *Chapter1_MuseumStreet::OpenedCloseUp(const std::string &closeUpId) const {
    for (auto it = mOpenCloseUps.rbegin(); it != mOpenCloseUps.rend(); ++it)
        if ((*it)->GetId() == closeUpId) return *it;
    return nullptr;
}

// ---- refresh

void Chapter1_MuseumStreet::RefreshScene() {
    // The feather lies in the street only between feeding and picking up: seeds put and feather
    // not taken. Before the seeds the pigeon stands there instead, and both plate and feather are
    // hidden.
    if (Flag(L"IS_SEED_PUT")) {
        SetAlphaNow(scenePigeon, 0);
        ShowObject("ch1-museum-street_tarelka_f", 0);
        if (Flag(L"IS_FEATHER_TAKEN"))
            HideObject("ch1-museum-street_pero_f", 0);
        else
            ShowObject("ch1-museum-street_pero_f", 0);
    } else {
        SetAlphaNow(scenePigeon, 255);
        HideObject("ch1-museum-street_tarelka_f", 0);
        HideObject("ch1-museum-street_pero_f", 0);
    }
    // The bench holds two finds, so its close-up leaves play only when both are taken. The catcher
    // is never put back here, which suits flags that are only ever set.
    if (Flag(L"IS_FEATHER_TAKEN") && Flag(L"IS_SPIDER_TAKEN")) SetInPlay(this, "CATCHER_BENCH_CU", false);
    // The door close-up stays in play once the door is open: the way up to the roof lies in it.
    if (Flag(L"IS_CASH_OPENED") && Flag(L"IS_ANT_TAKEN"))
        if (HintSystem *hints = HintsOf(this)) hints->OpenPath(L"ch1-museum-street", L"Chapter1-museum-roof");
    FadeStep(this, "ch1-museum-street_stairpatch_f", Flag(L"IS_CASH_OPENED") ? 255 : 0, 0);
    if (Flag(L"IS_FLIES_TAKEN")) {
        SetInPlay(this, "CATCHER_POOL_CU", false);
        if (ImagePlayer *flies = FindImagePlayer("ANIM_flyes_scene")) flies->Stop();
    }
}

// Brings an open close-up in line with the flags at once, without fades, and does nothing if it is
// closed. It runs on opening and again when an animation or timer is over, so its final positions
// must agree with those the animations move to.
void Chapter1_MuseumStreet::RefreshCloseUp(const std::string &closeUpId) {
    CloseUpLoaderBase *closeUp = OpenedCloseUp(closeUpId);
    if (!closeUp) return;
    if (closeUpId == kDoorCloseUp) {
        const bool open = Flag(L"IS_CASH_OPENED");
        if (Flag(L"IS_ANT_TAKEN")) {
            CloseUpAlpha(closeUp, "ch1-museum-street-CUdoor_patch_f", 0);
            CloseUpCatcher(closeUp, "CATCHER_INSIDE_DOOR_CU", false);
        }
        if (open) {
            // Zero in place of the lever's 0.5 puts the plate at its open place without the slide.
            SlidePlateOpen(0);
            CloseUpAlpha(closeUp, "ch1-museum-street-CUdoor_lever-patch_f", 0);
            CloseUpCatcher(closeUp, "CATCHER_LEVER", false);
            CloseUpAlpha(closeUp, "ch1-museum-street-CUdoor_door_f", 0);
            if (HintSystem *hints = HintsOf(this)) hints->OpenPath(L"ch1-museum-street", L"Chapter1-museum-roof");
            CloseUpCatcher(closeUp, "CATCHER_MUSEUM_ROOF", true);
            CloseUpCatcher(closeUp, "CATCHER_DOORINFO", false);
        } else {
            PlacePlateClosed();
            CloseUpAlpha(closeUp, "ch1-museum-street-CUdoor_lever-patch_f", 255);
            CloseUpAlpha(closeUp, "ch1-museum-street-CUdoor_door_f", 255);
            CloseUpCatcher(closeUp, "CATCHER_MUSEUM_ROOF", false);
            CloseUpCatcher(closeUp, "CATCHER_DOORINFO", true);
        }
        // The lever works only between the two flags. Ticket put and cash closed: lever on, hole
        // off. Cash opened: the block above has already switched the lever off and the test on
        // open keeps it so. No ticket: the lever is off and the ticket hidden.
        if (Flag(L"IS_TICKET_PUT")) {
            if (!open) CloseUpCatcher(closeUp, "CATCHER_LEVER", true);
            CloseUpCatcher(closeUp, "CATCHER_TICKET_HOLE", false);
            if (BaseGameObj *ticket = closeUp->FindObject(kTicket)) {
                ticket->FadeTo(255, 0, 0);
                // The same point InsertTicket moves to, so a refresh after the slide does not make
                // the ticket jump.
                ticket->SetPos(657, 499);
            }
        } else {
            CloseUpCatcher(closeUp, "CATCHER_LEVER", false);
            CloseUpAlpha(closeUp, kTicket, 0);
        }
    } else if (closeUpId == kBenchCloseUp) {
        if (Flag(L"IS_SEED_PUT")) {
            SetAlphaNow(benchPigeon, 0);
            closeUp->HideObject("ch1-museum-street-benchCU_shqdow_pig_f", 0);
            CloseUpCatcher(closeUp, "CATCHER_PIGEON", false);
            CloseUpCatcher(closeUp, "CATCHER_PIGEON_INFO", false);
            if (BaseGameObj *feather = closeUp->FindObject("inv_FEATHER_o")) {
                // Alpha and mouse go together: a feather that is taken, or not yet uncovered, must
                // not catch clicks while invisible.
                const bool taken = Flag(L"IS_FEATHER_TAKEN");
                feather->FadeTo(taken ? 0 : 255, 0, 0);
                feather->SetMouseEnabled(!taken);
            }
        } else {
            SetAlphaNow(benchPigeon, 255);
            if (BaseGameObj *feather = closeUp->FindObject("inv_FEATHER_o")) {
                feather->FadeTo(0, 0, 0);
                feather->SetMouseEnabled(false);
            }
            CloseUpAlpha(closeUp, "ch1-museum-street-benchCU_semki_f", 0);
        }
    }
}

// The open place is 16 left of and 46 below the closed one, from 718, 393 to 702, 439. A change to
// one pair of numbers has to be weighed against the other.
void Chapter1_MuseumStreet::SlidePlateOpen(float speed) {
    if (CloseUpLoaderBase *door = OpenedCloseUp(kDoorCloseUp))
        if (BaseGameObj *plate = door->FindObject(kPlate)) plate->MoveTo(speed, true, 702, 439);
}

void Chapter1_MuseumStreet::PlacePlateClosed() {
    if (CloseUpLoaderBase *door = OpenedCloseUp(kDoorCloseUp))
        if (BaseGameObj *plate = door->FindObject(kPlate)) plate->SetPos(718, 393);
}

// Only moves and fades the picture; the flag and the used-up item are UseTicketHole's business.
void Chapter1_MuseumStreet::InsertTicket(float speed) {
    if (CloseUpLoaderBase *door = OpenedCloseUp(kDoorCloseUp))
        if (BaseGameObj *ticket = door->FindObject(kTicket)) {
            ticket->FadeTo(255, 0.2f, 0);
            ticket->MoveTo(speed, true, 657, 499);
        }
}

// Uncovers what the paper hides, in the topmost close-up and, where that is the notice, in the
// door beneath it. It does nothing before the paper is clicked or with no close-up open. With door
// and notice stacked the size is 2, so index 0 is the door and both are changed; with the door
// alone on top only the door is.
void Chapter1_MuseumStreet::RefreshPaper(float fadeSeconds) {
    if (!Flag(L"IS_PAPER_CLICKED") || mOpenCloseUps.empty()) return;
    CloseUpLoaderBase *top = mOpenCloseUps.back();
    CloseUpLoaderBase *door = nullptr;
    if (top->GetId() == kNoticeCloseUp) {
        top->DisableCatcher("CATHCER_CLICK_PAPER");
        top->HideObject("ch1-museum-street-CUinsideCUdoor_patch-for-paper_f", fadeSeconds);
        top->HideObject("List2_VAO", fadeSeconds);
        // The door close-up beneath shows the ant uncovered as soon as the notice closes.
        if (mOpenCloseUps.size() >= 2 && mOpenCloseUps[mOpenCloseUps.size() - 2]->GetId() == kDoorCloseUp)
            door = mOpenCloseUps[mOpenCloseUps.size() - 2];
    } else if (top->GetId() == kDoorCloseUp) {
        door = top;
    }
    // Null when the notice lies over something other than the door, or when another close-up is on
    // top.
    if (!door) return;
    door->HideObject("List_VAO", 0);
    door->HideObject("ch1-museum-street-CUdoor_patch-ant_f", 0);
}

// ---- close-ups

void Chapter1_MuseumStreet::OnCloseUpOpened(const std::string &closeUpId) {
    // Called first, so a paper already clicked away is gone before the remark and the rest of the
    // set-up.
    RefreshPaper(0);
    CloseUpLoaderBase *closeUp = OpenedCloseUp(closeUpId);
    if (closeUpId == kDoorCloseUp) {
        HoMsg::ShowText(L"BB_C1_MUSEUM_STREET_DOOR_CU_OPEN", 0);
        // On a later visit the opening is not replayed; the door is shown at once in the
        // animation's last frame.
        if (closeUp && Flag(L"IS_CASH_OPENED")) closeUp->ShowVertexAnimLastFrame("Door_VAO", 0);
    } else if (closeUpId == kNoticeCloseUp) {
        HoMsg::ShowText(L"BB_C1_MUSEUM_STREET_INSIDE_DOOR_CU_OPEN", 0);
        for (const char *line : {"TEXT_1", "TEXT_2", "TEXT_3", "TEXT_4", "TEXT_5"})
            if (TextML *text = closeUp ? closeUp->FindTextML(line) : nullptr) text->mAlignment = 2;
    } else if (closeUpId == kPoolCloseUp) {
        HoMsg::ShowText(L"BB_C1_MUSEUM_STREET_POOL_CU_OPEN", 0);
        if (closeUp) CloseUpAlpha(closeUp, "ch1-museum-street-CUpool_scotch_f", 0);
        // The buzz over the puddle, which the close-up's closing fades out again.
        if (!IsSfxPlaying(kFliesLoop)) LoopSfx(kFliesLoop, 5);
    } else if (closeUpId == kBenchCloseUp) {
        // The test keeps a second loop from starting over one that still plays.
        if (!IsSfxPlaying(kDoveLoop)) LoopSfx(kDoveLoop, 5);
        HoMsg::ShowText(L"BB_C1_MUSEUM_STREET_BENCH_CU_OPEN", 0);
        SetAlphaNow(benchPigeon, Flag(L"IS_SEED_PUT") ? 0 : 255);
    }
    RefreshCloseUp(closeUpId);
}

// The closed close-up may have covered another: leaving the notice refreshes the door, where the
// ant may have been taken meanwhile. RefreshScene follows in every case.
void Chapter1_MuseumStreet::OnCloseUpClosed(const std::string &closeUpId) {
    if (closeUpId == kNoticeCloseUp) {
        RefreshCloseUp(kDoorCloseUp);
    } else if (closeUpId == kPoolCloseUp) {
        FadeOutSfx(kFliesLoop, 5);
    } else if (closeUpId == kBenchCloseUp) {
        FadeOutSfx(kDoveLoop, 5);
        // The bench pigeon belongs to the scene, so closing the close-up would leave it standing
        // in the street without this.
        SetAlphaNow(benchPigeon, 0);
    }
    RefreshScene();
}

void Chapter1_MuseumStreet::OnCatcherClick(const std::string &name, bool) {
    if (name == "CATCHER_SPIDER_MSG") HoMsg::ShowText(L"BB_C1_MUSEUM_STREET_SPIDER_MSG", 0);
}

void Chapter1_MuseumStreet::OnCloseUpCatcherClick(const std::string &name, bool) {
    if (name == "CATCHER_LEVER") {
        SlidePlateOpen(0.5f);
        // The flag is set while plate and door still move. The door's full refresh waits for
        // kDoorOpened, since it would place the plate at once and cut its slide short.
        SetFlag(L"IS_CASH_OPENED");
        PlaySfx("Chapter1_MuseumStreet/lever_push");
        CompleteHintTask(this, 50);
        FadeStep(this, "ch1-museum-street-CUdoor_lever-patch_f", 0, 0.4f);
        FadeStep(this, "ch1-museum-street-CUdoor_door_f", 0, 0);
        SetInPlay(this, "CATCHER_LEVER", false);
        SetInPlay(this, "CATCHER_MUSEUM_ROOF", true);
        // The input comes back 0.2 s after the door has swung open (timer event 2).
        plays.PlayVertexAnim("Door_VAO", 0, [this] { SetTimer(kDoorOpened, 0); });
    } else if (name == "CATCHER_DOORINFO") {
        HoMsg::ShowText(L"BB_C1_MUSEUM_STREET_DOOR_CU_INFO", 0);
    } else if (name == "CATCHER_TICKET_HOLE") {
        UseTicketHole();
    } else if (name == "CATCHER_FLIES") {
        if (HeldItem(this) == L"TAPE")
            CatchFlies();
        else
            AnswerUnusedItem(this, L"BB_C1_MUSEUM_STREET_POOL_CU_FLIES");
    } else if (name == "CATCHER_PIGEON_INFO") {
        HoMsg::ShowText(L"BB_C1_MUSEUM_STREET_BENCH_CU_PINGIN", 0);
    } else if (name == "CATCHER_PIGEON") {
        if (HeldItem(this) == L"PLATEWITHSEEDS")
            FeedPigeon();
        else
            AnswerUnusedItem(this, L"BB_C1_MUSEUM_STREET_BENCH_CU_PINGIN_PLATE");
    } else if (name == "CATHCER_CLICK_PAPER") {
        // RefreshPaper returns at once while this flag is unset, so the order matters.
        SetFlag(L"IS_PAPER_CLICKED");
        RefreshPaper(0.3f);
    }
}

// Takes the full ticket only. TICKET gets a remark of its own and stays in hand; anything else
// goes to the general answer.
void Chapter1_MuseumStreet::UseTicketHole() {
    const std::wstring held = HeldItem(this);
    if (held == L"TICKETFULL") {
        SetFlag(L"IS_TICKET_PUT");
        PlaySfx("Chapter1_MuseumStreet/ticket_insert");
        CompleteHintTask(this, 49);
        UseUpHeldItem(this);
        InsertTicket(1.0f);
        // Until kTicketIn fires the hole's catcher is still in play and the lever still off, so
        // input is held on layer 1 for those 3 seconds. OnTimer swaps the catchers first and then
        // returns to layer 0. The slide is started with 1.0, and the remark is given the same 3 as
        // the timer.
        SetInputLayer(1);
        SetTimer(kTicketIn, 3);
        HoMsg::ShowText(L"BB_C1_MUSEUM_STREET_DOOR_CU_TICKET_HOLE_AFTER", 3);
    } else if (held == L"TICKET") {
        HoMsg::ShowText(L"BB_C1_MUSEUM_STREET_DOOR_CU_TICKET_HOLE_TICKET_USE", 0);
    } else {
        AnswerUnusedItem(this, L"BB_C1_MUSEUM_STREET_DOOR_CU_TICKET_HOLE_CLICK");
    }
}

// ---- the flies

void Chapter1_MuseumStreet::CatchFlies() {
    // Input stays on layer 1 until FliesCaught sets it back. The tape is only hidden for now; it
    // is removed, and IS_FLIES_TAKEN set, when the first fly's animation has ended.
    SetInputLayer(1);
    if (InventoryPanel *panel = PanelOf(this)) panel->HideHeldItem(0.25f);
    PlaySfx("Chapter1_MuseumStreet/tape_flies");
    FadeStep(this, "ch1-museum-street-CUpool_scotch_f", 255, 0.25f);
    for (const char *fly : kFlies)
        if (BaseGameObj *obj = FindStepObject(this, fly)) obj->FadeTo(0, 0, 0);
    // The first fly's run is the catch; the other two only play along.
    if (CloseUpLoaderBase *pool = OpenedCloseUp(kPoolCloseUp))
        for (size_t i = 1; i < std::size(kFliesOnTape); ++i)
            pool->PlayImagePlayer(kFliesOnTape[i], 0);
    plays.PlayImagePlayer(kFliesOnTape[0], 0, [this] { FliesCaught(); });
}

// Completes what CatchFlies began. The held item is shown again before it is removed, which undoes
// the hiding, and TAPEFLIES then takes the tape's place in the inventory.
void Chapter1_MuseumStreet::FliesCaught() {
    if (InventoryPanel *panel = PanelOf(this)) {
        panel->ShowHeldItem(0.25f);
        panel->RemoveHeldItem();
    }
    if (InventoryPanelBase *inventory = GetInventoryPanel()) inventory->AddItem(L"TAPEFLIES", 0, 0, 0, 0, false);
    CompleteHintTask(this, 45);
    // Set before the pool closes and before RefreshScene, which reads it to take the puddle out of
    // play and stop the flies in the street.
    SetFlag(L"IS_FLIES_TAKEN");
    if (CloseUpLoaderBase *pool = OpenedCloseUp(kPoolCloseUp)) pool->CloseAfter(0);
    SetInputLayer(0);
    RefreshScene();
}

// ---- the pigeon

void Chapter1_MuseumStreet::FeedPigeon() {
    // Unlike the flies, the feeding counts from the start: flag, item and hint are settled before
    // the movie, and only the look of the close-up is left for PigeonFed.
    SetFlag(L"IS_SEED_PUT");
    UseUpHeldItem(this);
    CompleteHintTask(this, 47);
    FadeOutSfx(kDoveLoop, 5);
    PlaySfx("Chapter1_MuseumStreet/dove_eat");
    if (AnimSprite *pigeon = benchPigeon.GetLive()) pigeon->FadeTo(0, 0.3f, 0);
    HideStepObject(this, "ch1-museum-street-benchCU_shqdow_pig_f", 0);
    if (BaseGameObj *feather = FindStepObject(this, "inv_FEATHER_o")) {
        feather->FadeTo(255, 0.3f, 0);
        feather->SetMouseBlocking(true);
    }
    FadeStep(this, "ch1-museum-street-benchCU_semki_f", 255, 0);
    SetInPlay(this, "CATCHER_PIGEON", false);
    SetInPlay(this, "CATCHER_PIGEON_INFO", false);
    // With the flag set this already swaps the street's pigeon for the plate and the feather,
    // while the movie runs in the close-up.
    RefreshScene();
    plays.PlayMovie("PIGEON_MOVIE", 0, [this] { PigeonFed(); });
}

// The input returns after 0.26 s, just past the movie's 0.25 s fade, so no click lands while the
// picture is still going. The refresh then settles the feather and the catchers.
void Chapter1_MuseumStreet::PigeonFed() {
    SetInputLayerDelayed(0, 0.26);
    FadeStep(this, "PIGEON_MOVIE", 0, 0.25f);
    RefreshCloseUp(kBenchCloseUp);
}

// ---- players and timers

void Chapter1_MuseumStreet::OnImagePlayerEnd(ImagePlayer *player) {
    // This and the next two handlers pass the end on to plays, which holds the callbacks given to
    // it; without them FliesCaught, PigeonFed and the door's timer would not be reached.
    plays.OnImagePlayerEnd(player);
}

void Chapter1_MuseumStreet::OnMovieEnd(MovieObj *movie) {
    plays.OnMovieEnd(movie);
}

void Chapter1_MuseumStreet::OnVertexAnimEnd(VertexAnimObj *obj) {
    plays.OnVertexAnimEnd(obj);
}

void Chapter1_MuseumStreet::OnTimer(int timerId) {
    if (timerId == kTicketIn) {
        // The refresh enables the lever and disables the hole before input returns on the next
        // line.
        RefreshCloseUp(kDoorCloseUp);
        SetInputLayer(0);
    } else if (timerId == kDoorOpened) {
        SetInputLayerDelayed(0, 0.2);
        RefreshCloseUp(kDoorCloseUp);
    }
}

// ---- pick-ups

void Chapter1_MuseumStreet::OnItemPickedUp(const std::wstring &itemId) {
    // The topmost close-up is taken to be the one the item came from; null if none is open, and
    // then nothing is closed.
    CloseUpLoaderBase *top = mOpenCloseUps.empty() ? nullptr : mOpenCloseUps.back();
    if (itemId == L"ANT") {
        // Set before the close-up closes, so that a refresh on closing already finds the ant taken
        // and removes its patch and catcher from the door.
        SetFlag(L"IS_ANT_TAKEN");
        CompleteHintTask(this, 44);
        if (top) top->Close();
    } else if (itemId == L"SPIDER") {
        SetFlag(L"IS_SPIDER_TAKEN");
        CompleteHintTask(this, 46);
        // Spider and feather each look for the other's flag, so the second one taken closes the
        // bench. With the spider first, IS_FEATHER_TAKEN is still unset and the close-up stays;
        // the feather then finds IS_SPIDER_TAKEN set and closes it.
        if (top && Flag(L"IS_FEATHER_TAKEN")) top->CloseAfter(0);
    } else if (itemId == L"FEATHER") {
        SetFlag(L"IS_FEATHER_TAKEN");
        CompleteHintTask(this, 48);
        if (top && Flag(L"IS_SPIDER_TAKEN")) top->CloseAfter(0);
    }
    // Runs for other items too, which changes nothing, as the flags are the same as before.
    RefreshScene();
}

} // namespace Mire
