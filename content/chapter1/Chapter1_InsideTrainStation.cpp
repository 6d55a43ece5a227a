/*
 * Runs the station hall as a chain of small tasks whose progress is kept in flags. RefreshScene
 * rebuilds the hall from those flags and RefreshCloseUp does the same for one open close-up, so
 * both can be called again at will. Clicks and pick-ups set a flag first, then fade, refresh or
 * close what is shown. Longer steps hold the input with SetInputLayer(1) and leave a timer to
 * finish the change and release it. Close-ups may lie on one another in mOpenCloseUps, and closing
 * the upper one refreshes the one beneath.
 */
#include "content/chapter1/Chapter1_InsideTrainStation.h"

#include "content/LocationSteps.h"
#include "content/MiniGameHelpers.h"
#include "framework/MireProfile.h"
#include "gameui/HoMsg.h"
#include "gameui/InventoryPanel.h"
#include "gameui/Journal.h"
#include "gameui/MotionCatcher.h"
#include "gameui/PickUpObject.h"
#include "hints/HintSystem.h"
#include "media/MireSfxTable.h"
#include "objects/SceneObjectRecord.h"
#include "objects/Text.h"
#include "objects/VertexAnimObj.h"
#include "scenes/CloseUpLoaderBase.h"

#include <algorithm>

namespace Mire {

namespace {

const char kScene[] = "CH1-InsideTrainStation";
const char kLeverCloseUp[] = "Chapter1-InsideTrainStation-richagCU";
const char kCandyCloseUp[] = "CH1-InsideTrainStation-candyCU";
const char kCashCloseUp[] = "CH1-InsideTrainStation-CUcassa";
const char kJournalCloseUp[] = "CH1-InsideTrainStation-CUcassajournal";
const char kShelfCloseUp[] = "CH1-InsideTrainStation-CUshelf";
const char kLetterCloseUp[] = "CH1-InsideTrainStation-CUshelfPaper";

// Scene timers.
enum Event { kEventLiftUp = 0, kEventLiftInput = 1, kEventCoinDone = 2, kEventFileDone = 3, kEventCashDone = 4 };

void Remark(const wchar_t *key) {
    HoMsg::ShowText(key, 0);
}

// A fade of zero seconds, used where the state is set outright and not animated.
void SetAlpha(HoGameScene *scene, const std::string &id, int alpha) {
    FadeStep(scene, id, alpha, 0);
}

// Null when the scene's panel is missing or of another type, so each caller tests the result.
InventoryPanel *PanelOf(KeySceneBase *scene) {
    return dynamic_cast<InventoryPanel *>(scene->GetInventoryPanel());
}

} // namespace

// ---- FrameAnimSprite

Chapter1_InsideTrainStation::FrameAnimSprite::FrameAnimSprite(Chapter1_InsideTrainStation *scene)
    : AnimSprite(scene), ownerScene(scene) {}

// The frame reacts only while its own close-up is the one reported open; otherwise hovering and
// clicking do nothing.
bool Chapter1_InsideTrainStation::FrameAnimSprite::IsOwnCloseUpOpen() const {
    return ownerScene->GetOpenCloseUpId() == closeUpId;
}

void Chapter1_InsideTrainStation::FrameAnimSprite::OnMouseEnter(BaseGameObj *) {
    if (IsOwnCloseUpOpen()) FadeTo(255, 0.3f, 0);
}

void Chapter1_InsideTrainStation::FrameAnimSprite::OnMouseLeave(BaseGameObj *) {
    if (IsOwnCloseUpOpen()) FadeTo(0, 0.3f, 0);
}

// Only button 0 closes the close-up, which gives the lever's close-up a way out by clicking its
// frame.
void Chapter1_InsideTrainStation::FrameAnimSprite::OnMouseDown(BaseGameObj *, float, float, int button, int) {
    if (!IsOwnCloseUpOpen() || button != 0) return;
    if (CloseUpLoaderBase *open = OpenCloseUp(ownerScene, closeUpId)) open->Close();
}

// ---- the hall

Chapter1_InsideTrainStation::Chapter1_InsideTrainStation(QuibApp *app, const std::string &parentSceneId)
    : KeySceneBase(app, parentSceneId, true),
      boxes("CH1-InsideTrainStation-Minigame-boxes", "CATCHER_BOX_MG"),
      clocks("CH1-InsideTrainStation-MG-clok", "CATCHER_CLOCK_MINIGAME") {}

// The four trees become FgBranch objects placed 25 up and left of their record, with the size
// unchanged: a record at 100, 200 is set up at 75, 175. Other ids go to the base class.
BaseGameObj *Chapter1_InsideTrainStation::CreateObject(const std::string &id, const SceneObjectRecord &record) {
    for (const char *tree : {"CH1-InsideTrainStation_tree1_f", "CH1-InsideTrainStation_tree2_f",
                             "CH1-InsideTrainStation_tree3_f", "CH1-InsideTrainStation_tree4_f"}) {
        if (id != tree) continue;
        auto *branch = new FgBranch(this, -1.0f, 1.0f);
        branch->Setup(record.layer, record.pos.x - 25, record.pos.y - 25, record.size.x, record.size.y);
        branch->SetStaticImageNarrow(record.image);
        return branch;
    }
    return HoGameScene::CreateObject(id, record);
}

void Chapter1_InsideTrainStation::Init() {
    CreateParticleEffect(L"dust_micro_cup", 5, 1, 0);
    PlayAmbientMusic(L"Res/Sounds/Music/CH1-InsideTrainStation_amb.ogg", true);
    // The doors need the catcher they are built on; without it the handle gets nothing and
    // RefreshScene skips its door steps.
    if (BaseGameObj *way = FindStepObject(this, "CATCHER_NEXT_LOCATION"))
        doors = new VaoDoors(this, L"DOORS", 10, *way, nullptr);
    // Cleared before anything can test them: OnCloseUpOpened makes a new candy machine only when
    // this handle holds no live one.
    coinAnim = nullptr;
    candyMachineAnim = nullptr;
    pilochkaAnim = nullptr;
    if (GetSceneVarBool(L"isFirstVisitHere", true)) {
        SetSceneVarBool(L"isFirstVisitHere", false);
        Remark(L"BB_C1_INSIDE_TRAIN_FIRSTTIME_MSG");
    }
    // Comes last because it sets whether the doors made above can be clicked.
    RefreshScene();
}

// Sets the hall from the flags without animation. It runs on entry, after a close-up shuts, when
// the lift has risen, and as soon as the lever is inserted.
void Chapter1_InsideTrainStation::RefreshScene() {
    // The plates, and the shelf behind them.
    if (boxes.IsDone()) {
        if (boxes.FirstVisitAfterDone(this, L"IS_FIRST_TIME"))
            if (MotionCatcher *shelf = FindStepCatcher(this, "CATCHER_SHELF_CU")) shelf->OnActivate(true);
        ShowStepObject(this, "CH1-InsideTrainStation_birki_f", 0);
        boxes.RefreshEntry(this);
        if (Flag(L"IS_SHELF_OPEN")) {
            ShowStepObject(this, "CH1-InsideTrainStation_openbox_f", 0);
            // An open shelf can be entered until the clock hand is taken from it; after that
            // nothing is left to do there.
            SetInPlay(this, "CATCHER_SHELF_CU", !Flag(L"IS_ARROW_TAKEN"));
        } else {
            // The shelf's catcher keeps the state the scene file gives it.
            HideStepObject(this, "CH1-InsideTrainStation_openbox_f", 0);
        }
    } else {
        HideStepObject(this, "CH1-InsideTrainStation_openbox_f", 0);
        HideStepObject(this, "CH1-InsideTrainStation_birki_f", 0);
        SetInPlay(this, "CATCHER_SHELF_CU", false);
        boxes.RefreshEntry(this);
    }

    SetAlpha(this, "CH1-InsideTrainStation_openkassa_f", Flag(L"IS_WINDOW_MOVED") ? 255 : 0);
    // The lever and the red light exclude each other: inserting the lever shows the one and puts
    // out the other.
    const bool lever = Flag(L"IS_LEVER_AT_SWITCHER");
    SetAlpha(this, "CH1-InsideTrainStation_lever_f", lever ? 255 : 0);
    SetAlpha(this, "CH1-InsideTrainStation_red_f", lever ? 0 : 255);

    // These two are game variables, not flags of this scene. The hall only reads them, and any
    // value but 1 hides the patch.
    if (GetGameVarInt(L"IS_COGWHEEL_IN_CLOCKS_MINI_GAME_PLACED", 0) == 1)
        ShowStepObject(this, "CH1-InsideTrainStation_wheel-patch_f", 0);
    else
        HideStepObject(this, "CH1-InsideTrainStation_wheel-patch_f", 0);
    if (GetGameVarInt(L"IS_ARROW_IN_CLOCKS_MINI_GAME_PLACED", 0) == 1)
        ShowStepObject(this, "CH1-InsideTrainStation_number-patch_f", 0);
    else
        HideStepObject(this, "CH1-InsideTrainStation_number-patch_f", 0);

    // The lift, the clocks and the door.
    VaoDoors *door = doors.GetLive();
    // The way out needs two things in turn. With the switch off, the clocks and the door are both
    // shut; with it on, the clocks can be entered; only when they are also done do the door and
    // the next location open.
    if (Flag(L"IS_SWITCH_ON")) {
        SetAlpha(this, "CH1-InsideTrainStation_liftverh_f", 255);
        SetAlpha(this, "CH1-InsideTrainStation_liftpol_f", 0);
        SetInPlay(this, "CATCHER_SWITCHER_CU", false);
        SetInPlay(this, "CATCHER_CLOCK_MSG", false);
        clocks.RefreshEntry(this);
        if (clocks.IsDone()) {
            // The door swings open by itself only when FirstVisitAfterDone says so. Being
            // clickable does not depend on that and is set on each refresh.
            if (clocks.FirstVisitAfterDone(this, L"IS_FIRST_TIME_AFTER_CLOCK") && door) door->OpenAfter(0.5f);
            if (door) door->SetClickable(true);
            SetInPlay(this, "CATCHER_NEXT_LOCATION", true);
            if (HintSystem *hints = HintsOf(this)) hints->OpenPath(L"CH1-InsideTrainStation", L"Ch1-square");
        } else {
            if (door) door->SetClickable(false);
            SetInPlay(this, "CATCHER_NEXT_LOCATION", false);
        }
    } else {
        if (door) door->SetClickable(false);
        SetInPlay(this, "CATCHER_NEXT_LOCATION", false);
        clocks.RefreshEntry(this, false);
        SetAlpha(this, "CH1-InsideTrainStation_liftverh_f", 0);
        SetAlpha(this, "CH1-InsideTrainStation_liftpol_f", 255);
    }

    // The pouch.
    if (Flag(L"IS_POUCH_TAKEN")) {
        SetInPlay(this, "CATCHER_TAGS_CU", false);
        SetAlpha(this, "CH1-InsideTrainStation_meshok_f", 0);
        SetAlpha(this, "CH1-InsideTrainStation_mashok2_f", 0);
    } else {
        // Two pictures of the pouch swap when the coin goes in, so one of them shows until the
        // pouch is taken.
        const bool coin = Flag(L"IS_COIN_PUT");
        SetAlpha(this, "CH1-InsideTrainStation_meshok_f", coin ? 0 : 255);
        SetAlpha(this, "CH1-InsideTrainStation_mashok2_f", coin ? 255 : 0);
    }
    // The cash desk holds the journal and the coin. With both dealt with, its close-up can no
    // longer be entered.
    if (Flag(L"IS_JOURNAL_WAS_SHOWN") && Flag(L"IS_COIN_TAKEN")) SetInPlay(this, "CATCHER_CASH_CU", false);
}

void Chapter1_InsideTrainStation::OnCatcherClick(const std::string &name, bool) {
    if (name == "CATCHER_DOOR")
        Remark(L"BB_C1_INSIDE_TRAIN_DOOR_CLICK");
    else if (name == "CATCHER_CLOCK_MSG")
        Remark(L"BB_C1_INSIDE_TRAIN_CLOCK_MSG");
}

// Acts on the last entry of mOpenCloseUps, the topmost close-up, and leaves those beneath open.
// With nothing open it does nothing.
void Chapter1_InsideTrainStation::CloseOpenCloseUp(float seconds) {
    if (mOpenCloseUps.empty()) return;
    CloseUpLoaderBase *open = mOpenCloseUps.back();
    if (seconds > 0)
        open->CloseAfter(seconds);
    else
        open->Close();
}

// Brings whatever lay under the closed close-up up to date. The hall is refreshed first, then the
// close-up beneath if there is one to refresh.
void Chapter1_InsideTrainStation::OnCloseUpClosed(const std::string &closeUpId) {
    if (closeUpId == kLeverCloseUp) {
        // Returns before RefreshScene on purpose of order: IS_SWITCH_ON is already set, so a
        // refresh here would put the lift up at once and spoil the fade. The refresh waits for
        // kEventLiftUp, 1.5 seconds on, when the fades end.
        if (!Flag(L"IS_SWITCH_ON")) return;
        // The lift rises with the input held.
        SetInputLayer(1);
        SetTimer(kEventLiftInput, 1.5);
        SetTimer(kEventLiftUp, 1.5);
        FadeStep(this, "CH1-InsideTrainStation_liftverh_f", 255, 1.5f);
        FadeStep(this, "CH1-InsideTrainStation_liftpol_f", 0, 1.5f);
        return;
    }
    RefreshScene();
    if (closeUpId == kCandyCloseUp) {
        // The machine's animation is made by this scene and not by the close-up, so it is removed
        // here. Opening the close-up again makes a new one as long as no coin was put in.
        if (VertexAnimObj *machine = candyMachineAnim.GetLive()) machine->Destroy();
        candyMachineAnim = nullptr;
    } else if (closeUpId == kLetterCloseUp) {
        RefreshCloseUp(kShelfCloseUp);
        ShowArrowCursor(this);
    } else if (closeUpId == kJournalCloseUp) {
        // Set before the refresh, which has the last word: with the journal read and the coin
        // taken it takes the catcher out again and closes the cash desk too.
        SetInPlay(this, "CATCHER_JOURNAL", true);
        RefreshCloseUp(kCashCloseUp);
    }
}

void Chapter1_InsideTrainStation::OnItemPickedUp(const std::wstring &itemId) {
    if (itemId == L"POUCH") {
        CompleteHintTask(this, 27);
        SetFlag(L"IS_POUCH_TAKEN");
        CloseOpenCloseUp(0);
    } else if (itemId == L"ARROW") {
        CompleteHintTask(this, 32);
        SetFlag(L"IS_ARROW_TAKEN");
        CloseOpenCloseUp(0.1f);
    } else if (itemId == L"COIN") {
        CompleteHintTask(this, 25);
        SetFlag(L"IS_COIN_TAKEN");
        // Before the journal has been read the cash desk stays open, since the journal is reached
        // through it.
        if (Flag(L"IS_JOURNAL_WAS_SHOWN")) CloseOpenCloseUp(0);
    }
}

void Chapter1_InsideTrainStation::OnTimer(int timerId) {
    switch (timerId) {
    case kEventLiftUp:
        RefreshScene();
        break;
    case kEventLiftInput:
        SetInputLayer(0);
        HoMsg::HideMessage();
        break;
    case kEventCoinDone:
        // The coin and the machine fade over 0.2 seconds and are destroyed as the fade ends. Both
        // handles are dropped at once, so nothing later takes a fading animation for a live one.
        for (ObjHandle<VertexAnimObj> *anim : {&coinAnim, &candyMachineAnim}) {
            if (VertexAnimObj *obj = anim->GetLive()) {
                obj->FadeTo(0, 0.2f, 0);
                obj->DestroyAfter(0.2);
            }
            *anim = nullptr;
        }
        SetInputLayerDelayed(0, 0.2);
        // IS_COIN_PUT was set at the click, but the pouch is revealed only by this refresh, once
        // the animations are over.
        RefreshCloseUp(kCandyCloseUp);
        break;
    case kEventFileDone:
        if (VertexAnimObj *file = pilochkaAnim.GetLive()) {
            file->FadeTo(0, 0.3f, 0);
            file->DestroyAfter(0.3);
        }
        pilochkaAnim = nullptr;
        // The nail file is needed again elsewhere: it goes back to its slot.
        if (InventoryPanel *panel = PanelOf(this)) {
            panel->ShowHeldItem(0.25f);
            panel->ReturnHeldItem();
        }
        SetInputLayerDelayed(0, 0.3);
        FadeStep(this, "CH1-InsideTrainStation-CUcassa_zamok1_f", 0, 0.3f);
        FadeStep(this, "CH1-InsideTrainStation-CUcassa_zamok2_f", 255, 0.3f);
        FadeStep(this, "CH1-InsideTrainStation-CUcassa_zap_f", 0, 0.3f);
        // The fades, the file's removal and the held input all end after the same 0.3 seconds,
        // when the cash desk is refreshed.
        SetTimer(kEventCashDone, 0.3);
        break;
    // Reached by kEventCashDone. The refresh repeats the end values of the fades and brings in the
    // catcher that moves the window.
    default:
        RefreshCloseUp(kCashCloseUp);
        break;
    }
}

// ---- the close-ups

VertexAnimObj *Chapter1_InsideTrainStation::MakeAnimation(const wchar_t *name, int depth,
                                                          const std::string &parentId) {
    auto *anim = new VertexAnimObj(this);
    AddToRender(0, anim);
    anim->SetLayer(5);
    anim->mDepth = depth;
    if (BaseGameObj *parent = FindStepObject(this, parentId)) anim->AttachToParent(parent, false, true, false, true, 0, 0);
    anim->PlayAnimation(name, 0);
    anim->ApplyAnimationBounds();
    return anim;
}

void Chapter1_InsideTrainStation::AddPageText(const std::string &pageId, const wchar_t *textKey, float size,
                                              float x, float y) {
    auto *text = new TextML(this);
    AddToRender(0, text);
    text->SetFont(L"FONT_GEORGIA18", size);
    text->mAlignment = 1;
    text->SetLetterSpacing(2);
    text->SetSize(184, 6);
    text->SetPos(x, y);
    text->SetLayer(3);
    text->mDepth = 3;
    text->SetRotation(0);
    text->SetColor(42, 31, 24, 255);
    // The position is given in scene coordinates, while attaching needs a point local to the page,
    // hence the conversion. Without the page the text stays where SetPos put it.
    if (BaseGameObj *page = FindStepObject(this, pageId)) {
        const Vec2 at = page->SceneToLocal(x, y);
        text->AttachToParentAt(page, at.x, at.y, false, true, false);
    }
    text->SetTextKey(textKey);
}

void Chapter1_InsideTrainStation::OnCloseUpOpened(const std::string &closeUpId) {
    if (closeUpId == kCandyCloseUp) {
        Remark(L"BB_C1_INSIDE_TRAIN_STATION_CANDY_CU_OPEN");
        // Once the coin is in, the machine is not made again, and the close-up shows its pictures
        // and the pouch instead.
        if (!Flag(L"IS_COIN_PUT") && !candyMachineAnim.GetLive()) {
            VertexAnimObj *machine = MakeAnimation(L"ALLFORCANDY", 13, "CH1-InsideTrainStation_back2vok_f");
            // MakeAnimation starts playing at once, so the machine is stopped here and waits for
            // the coin, which plays it again.
            machine->Stop(false);
            candyMachineAnim = machine;
        }
    } else if (closeUpId == kJournalCloseUp) {
        // The cash desk lies beneath: its way into the journal rests while the journal is open.
        if (mOpenCloseUps.size() >= 2)
            if (MotionCatcher *journal = mOpenCloseUps[mOpenCloseUps.size() - 2]->FindCatcher("CATCHER_JOURNAL"))
                journal->Disable(true);
        AddPageText("CH1-InsideTrainStation-CUcassajournal_journal_f", L"TT_INSIDE_TRAIN_JOURNALCASSA_TEXT", 16,
                    770, 350);
        Remark(L"BB_C1_INSIDE_TRAIN_STATION_JOURNAL_CU_OPEN");
    } else if (closeUpId == kLetterCloseUp) {
        if (mOpenCloseUps.size() >= 2)
            if (MotionCatcher *papers = mOpenCloseUps[mOpenCloseUps.size() - 2]->FindCatcher("CATCHER_PAPERS"))
                papers->Disable(true);
        Remark(L"BB_C1_INSIDE_TRAIN_STATION_LETTER_CU_OPEN");
        AddPageText("CH1-InsideTrainStation-CUshelfPaper_paper1_f", L"TT_INSIDE_TRAIN_PAPER_TEXT", 18, 458, 329);
    }
    // Runs for each close-up opened, after the additions above, so its contents match the flags.
    RefreshCloseUp(closeUpId);
}

// Only the lever close-up's exit frame is built here, and null is returned for the other ids. The
// frame is its own mouse listener and knows its close-up by closeUpId.
BaseGameObj *Chapter1_InsideTrainStation::CreateCloseUpObject(const std::string &objectId,
                                                              const SceneObjectRecord &record) {
    if (objectId != "Chapter1-InsideTrainStation-richagCU_ramka2exit_f") return nullptr;
    auto *frame = new FrameAnimSprite(this);
    frame->SetStaticImageNarrow(record.image);
    frame->SetPos(record.pos.x, record.pos.y);
    frame->SetSize(record.size.x, record.size.y);
    frame->SetMouseListener(frame);
    // Keeps the colour and sets only the alpha to 0: the frame is unseen until OnMouseEnter fades
    // it in.
    frame->SetColor(frame->mRed, frame->mGreen, frame->mBlue, 0);
    frame->SetLayer(5);
    frame->mDepth = 0;
    frame->closeUpId = kLeverCloseUp;
    return frame;
}

// Does nothing when the close-up is not open, so timers and closings can call it freely. The id is
// a copy and stays valid even if a close-up is closed during the call.
void Chapter1_InsideTrainStation::RefreshCloseUp(std::string closeUpId) {
    if (!OpenCloseUp(this, closeUpId)) return;
    if (closeUpId == kLeverCloseUp) {
        // The lever picture has three states: none, inserted (lever2) and switched (lever1).
        // Either of the last two turns the light from red to green.
        const bool lever = Flag(L"IS_LEVER_AT_SWITCHER"), on = Flag(L"IS_SWITCH_ON");
        SetAlpha(this, "Chapter1-InsideTrainStation-richagCU_lever1_f", on ? 255 : 0);
        SetAlpha(this, "Chapter1-InsideTrainStation-richagCU_lever2_f", !on && lever ? 255 : 0);
        SetAlpha(this, "Chapter1-InsideTrainStation-richagCU_red_f", on || lever ? 0 : 255);
        SetAlpha(this, "Chapter1-InsideTrainStation-richagCU_green_f", on || lever ? 255 : 0);
        if (lever) {
            SetAlpha(this, "Chapter1-InsideTrainStation-richagCU_gnezdo_f", 0);
            SetInPlay(this, "CATCHER_INSERT_LEVER", false);
            SetInPlay(this, "CATCHER_SWITCH_THE_SWITCHER", true);
        } else {
            SetInPlay(this, "CATCHER_SWITCH_THE_SWITCHER", false);
        }
    } else if (closeUpId == kCandyCloseUp) {
        if (Flag(L"IS_COIN_PUT")) {
            SetInPlay(this, "CATCHER_ENTER_COIN", false);
            SetInPlay(this, "CATCHER_BALOON_CLICK", false);
            // The pouch lies behind the machine's pictures.
            for (const char *part : {"CH1-InsideTrainStation-candyCU_candy-front_f",
                                     "CH1-InsideTrainStation-candyCU_ruchkaopen_f",
                                     "CH1-InsideTrainStation-candyCU_shadow_f",
                                     "CH1-InsideTrainStation-candyCU_candy-move_f",
                                     "CH1-InsideTrainStation-candyCU_coinpatch_f"})
                SetMouseBlockingOf(this, part, false);
            // Without this test a refresh after the pick-up would bring the pouch back into the
            // machine.
            if (!Flag(L"IS_POUCH_TAKEN")) {
                SetAlpha(this, "inv_POUCH_o", 255);
                SetMouseInput(this, "inv_POUCH_o", true);
            }
        } else {
            SetInPlay(this, "CATCHER_BALOON_CLICK", true);
            // Hidden and deaf to the mouse together, so the pouch cannot be picked up by clicking
            // where it will later appear.
            SetAlpha(this, "inv_POUCH_o", 0);
            SetMouseInput(this, "inv_POUCH_o", false);
        }
    } else if (closeUpId == kCashCloseUp) {
        if (Flag(L"IS_CASH_OPENED")) {
            SetAlpha(this, "CH1-InsideTrainStation-CUcassa_zamok1_f", 0);
            SetAlpha(this, "CH1-InsideTrainStation-CUcassa_zamok2_f", 255);
            SetAlpha(this, "CH1-InsideTrainStation-CUcassa_zap_f", 0);
            SetAlpha(this, "CH1-InsideTrainStation-CUcassa_zapj_f", Flag(L"IS_COIN_TAKEN") ? 255 : 0);
            SetInPlay(this, "CATCHER_OPEN_WINDOW", false);
            SetInPlay(this, "CATCHER_MOVE_WINDOW", true);
        } else {
            SetAlpha(this, "CH1-InsideTrainStation-CUcassa_close_f", 255);
            SetAlpha(this, "CH1-InsideTrainStation-CUcassa_zamok1_f", 255);
            SetAlpha(this, "CH1-InsideTrainStation-CUcassa_zamok2_f", 0);
            SetAlpha(this, "CH1-InsideTrainStation-CUcassa_zapj_f", 0);
            SetInPlay(this, "CATCHER_MOVE_WINDOW", false);
            SetInPlay(this, "CATCHER_JOURNAL", false);
        }
        // Has to follow the block above, which puts CATCHER_MOVE_WINDOW in play for any opened
        // desk. For a window already moved, this takes it out again and admits the journal.
        if (Flag(L"IS_WINDOW_MOVED")) {
            SetAlpha(this, "CH1-InsideTrainStation-CUcassa_close_f", 0);
            SetInPlay(this, "CATCHER_MOVE_WINDOW", false);
            SetInPlay(this, "CATCHER_JOURNAL", true);
        } else {
            SetInPlay(this, "CATCHER_JOURNAL", false);
        }
        // Reading the journal and taking the coin can happen in either order; whichever comes
        // second, the desk shuts itself here when refreshed.
        if (Flag(L"IS_JOURNAL_WAS_SHOWN") && Flag(L"IS_COIN_TAKEN")) {
            SetInPlay(this, "CATCHER_JOURNAL", false);
            CloseOpenCloseUp(0);
        }
    } else if (closeUpId == kShelfCloseUp) {
        const bool open = Flag(L"IS_SHELF_OPEN");
        for (const char *id : {"CH1-InsideTrainStation-CUshelf_cell_f", "CH1-InsideTrainStation-CUshelf_paper_f",
                               "inv_ARROW_o", "CH1-InsideTrainStation-CUshelf_shadow_f",
                               "CH1-InsideTrainStation-CUshelf_key_f"})
            SetAlpha(this, id, open ? 255 : 0);
        if (open) {
            SetAlpha(this, "CH1-InsideTrainStation-CUshelf_key2_f", 0);
            SetInPlay(this, "CATCHER_KEY_HOLE", false);
            SetInPlay(this, "CATCHER_PAPERS", true);
            if (Flag(L"IS_PAPERS_WAS_SHOWN")) {
                // The letter read, nothing lies over the clock hand any more.
                for (const char *id : {"CH1-InsideTrainStation-CUshelf_paper_f", "CH1-InsideTrainStation-CUshelf_shadow_f"}) {
                    SetAlpha(this, id, 0);
                    SetMouseBlockingOf(this, id, false);
                }
                SetInPlay(this, "CATCHER_PAPERS", false);
            }
        } else {
            SetInPlay(this, "CATCHER_PAPERS", false);
        }
        if (Flag(L"IS_STATION_KEY_FIRST_TURN_DONE")) {
            SetAlpha(this, "CH1-InsideTrainStation-CUshelf_key1_f", 0);
            SetAlpha(this, "CH1-InsideTrainStation-CUshelf_key2_f", 255);
        } else {
            const bool key = Flag(L"IS_STATION_KEY_AT_KEYHOLE");
            SetAlpha(this, "CH1-InsideTrainStation-CUshelf_key1_f", key ? 255 : 0);
            SetAlpha(this, "CH1-InsideTrainStation-CUshelf_key2_f", 0);
        }
    }
}

// The held item is read once at the top, so later steps may remove or hide it without changing
// which case applies.
void Chapter1_InsideTrainStation::OnCloseUpCatcherClick(const std::string &name, bool) {
    const std::wstring held = HeldItem(this);
    InventoryPanel *panel = PanelOf(this);
    if (name == "CATCHER_SWITCH_THE_SWITCHER") {
        // The close-up stays open for another 0.5 seconds after the switch, and a second click in
        // that time must not repeat the sound and the hint task.
        if (Flag(L"IS_SWITCH_ON")) return;
        SetFlag(L"IS_SWITCH_ON");
        PlaySfx("Chapter1_InsideTrainStation/turn_lever");
        CompleteHintTask(this, 34);
        FadeStep(this, "Chapter1-InsideTrainStation-richagCU_lever1_f", 255, 0.3f);
        FadeStep(this, "Chapter1-InsideTrainStation-richagCU_lever2_f", 0, 0.3f);
        // The lift is not started here: OnCloseUpClosed does that once this close-up is gone and
        // the hall can be seen.
        CloseOpenCloseUp(0.5f);
    } else if (name == "CATCHER_BALOON_CLICK") {
        Remark(L"BB_C1_INSIDE_TRAIN_STATION_BALOON_CLICK");
    } else if (name == "CATCHER_INSERT_LEVER") {
        if (held != L"LEVER") return AnswerUnusedItem(this, L"BB_C1_INSIDE_TRAIN_STATION_SWITCHER_CLICK");
        CompleteHintTask(this, 33);
        SetFlag(L"IS_LEVER_AT_SWITCHER");
        PlaySfx("Chapter1_InsideTrainStation/insert_ratchet");
        // Refreshes the hall behind the close-up right after the flag is set, so it already shows
        // the lever. The fades below then reach the same state that RefreshCloseUp would set
        // outright.
        RefreshScene();
        if (panel) panel->RemoveHeldItem();
        FadeStep(this, "Chapter1-InsideTrainStation-richagCU_gnezdo_f", 0, 0.2f);
        FadeStep(this, "Chapter1-InsideTrainStation-richagCU_lever2_f", 255, 0.2f);
        FadeStep(this, "Chapter1-InsideTrainStation-richagCU_green_f", 255, 0.2f);
        FadeStep(this, "Chapter1-InsideTrainStation-richagCU_red_f", 0, 0.2f);
        SetInPlay(this, "CATCHER_SWITCH_THE_SWITCHER", true);
        SetInPlay(this, "CATCHER_INSERT_LEVER", false);
    } else if (name == "CATCHER_ENTER_COIN") {
        if (held != L"COIN") return AnswerUnusedItem(this, L"BB_C1_INSIDE_TRAIN_TAGS_BALL_CLICK");
        // The input stays held until kEventCoinDone releases it, so the close-up cannot be left
        // halfway through the animations.
        SetInputLayer(1);
        CompleteHintTask(this, 26);
        if (panel) panel->RemoveHeldItem();
        float seconds = 0;
        if (VertexAnimObj *machine = candyMachineAnim.GetLive()) {
            machine->PlayAnimation(L"ALLFORCANDY", 0);
            seconds = machine->GetDuration();
        }
        PlaySfx("Chapter1_InsideTrainStation/insert_coin");
        VertexAnimObj *coin = MakeAnimation(L"COIN", 6, "CH1-InsideTrainStation_back2vok_f");
        coinAnim = coin;
        SetFlag(L"IS_COIN_PUT");
        // Waits for the longer of the two animations: with 3 seconds for the machine and 2 for the
        // coin, the timer runs at 3.2. Without a machine, seconds is 0 and the coin's length
        // decides.
        SetTimer(kEventCoinDone, std::max(seconds, coin->GetDuration()) + 0.2);
    } else if (name == "CATCHER_KEY_HOLE") {
        // The shelf takes three clicks: one with the key in hand to insert it, then two with an
        // empty hand to turn it.
        if (held == L"PLATFORMKEY") {
            CompleteHintTask(this, 30);
            SetFlag(L"IS_STATION_KEY_AT_KEYHOLE");
            if (panel) panel->RemoveHeldItem();
            FadeStep(this, "CH1-InsideTrainStation-CUshelf_key1_f", 255, 0.2f);
            RefreshCloseUp(kShelfCloseUp);
            PlaySfx("misc/insert_key");
        } else if (held != L"NOTHING") {
            // The later stage is tested first because the earlier flag stays set. The other way
            // round, the second turn would be taken for the first and the shelf would never open.
            Remark(L"bb_you_must_try_something_else");
        } else if (Flag(L"IS_STATION_KEY_FIRST_TURN_DONE")) {
            CompleteHintTask(this, 31);
            SetFlag(L"IS_SHELF_OPEN");
            PlaySfx("misc/key_move");
            RefreshCloseUp(kShelfCloseUp);
        } else if (Flag(L"IS_STATION_KEY_AT_KEYHOLE")) {
            SetFlag(L"IS_STATION_KEY_FIRST_TURN_DONE");
            PlaySfx("misc/key_move");
            RefreshCloseUp(kShelfCloseUp);
        } else {
            PlaySfx("Chapter1_InsideTrainStation/metal_draw_closed");
            AnswerUnusedItem(this, L"BB_C1_INSIDE_TRAIN_STATION_SHELF_CU_KEY_HOLE_CLICK");
        }
    } else if (name == "CATCHER_CLICK_AT_PAPER") {
        // Set before closing, because the shelf is refreshed when the letter closes and this flag
        // is what clears the papers off the clock hand.
        SetFlag(L"IS_PAPERS_WAS_SHOWN");
        Journal::AddNote(6, true);
        CloseOpenCloseUp(0.1f);
    } else if (name == "CATCHER_CLICK_AT_JOURNAL") {
        SetFlag(L"IS_JOURNAL_WAS_SHOWN");
        Journal::AddNote(14, true);
        ShowArrowCursor(this);
        Remark(L"BB_C1_INSIDE_TRAIN_CLOCKJOURNAL_MSG");
        // With the coin already taken, closing the journal refreshes the cash desk, which then
        // finds both flags set and closes as well. Otherwise the journal stays open for the player
        // to close.
        if (Flag(L"IS_COIN_TAKEN")) CloseOpenCloseUp(0);
    } else if (name == "CATCHER_MOVE_WINDOW") {
        SetFlag(L"IS_WINDOW_MOVED");
        // The fade and the two catchers lead to the state RefreshCloseUp gives a moved window, so
        // no refresh is needed here.
        FadeStep(this, "CH1-InsideTrainStation-CUcassa_close_f", 0, 0.3f);
        SetInPlay(this, "CATCHER_MOVE_WINDOW", false);
        SetInPlay(this, "CATCHER_JOURNAL", true);
        PlaySfx("Chapter1_InsideTrainStation/window_open");
    } else if (name == "CATCHER_OPEN_WINDOW") {
        if (held != L"PILOCHKA") {
            if (held == L"NOTHING") PlaySfx("Chapter1_InsideTrainStation/window_closed");
            return AnswerUnusedItem(this, L"BB_C1_INSIDE_TRAIN_CASH_CU_WINDOW_CLICK");
        }
        SetInputLayer(1);
        CompleteHintTask(this, 24);
        // The file is hidden and not removed, unlike the other items used here, because
        // kEventFileDone shows it again and returns it.
        if (panel) panel->HideHeldItem(0.25f);
        pilochkaAnim = MakeAnimation(L"PILOCHKA", 13, "CH1-InsideTrainStation_lever_f");
        PlaySfx("Chapter1_InsideTrainStation/knife_open");
        // Set at the click, though the desk changes later: the file works for 2.2 seconds, the
        // lock fades for 0.3, and the window can be moved 2.5 seconds after the click.
        SetFlag(L"IS_CASH_OPENED");
        SetTimer(kEventFileDone, 2.2);
    }
}

} // namespace Mire
