/*
 * Runs the cave as separate chains of steps, each with its own stored state: hatch, plate,
 * pipeline, box and the speaking spider. A click tests the held item, then starts a movie,
 * animation, timer or talk; the handler of its end stores the new state, refreshes the pictures
 * and gives the input back. The spider's state climbs from 0 to 6 through talks and gifts and
 * decides which catcher of its close-up answers. The lock and conveyor games are played elsewhere,
 * and Init reads their outcome on entry to open the vault door or start the closing cut scene.
 */
#include "content/bonus_chapter/CE_InsideCave.h"

#include "content/MiniGameHelpers.h"
#include "content/BonusShared.h"
#include "frontend/GamePauseMenu.h"
#include "framework/MireProfile.h"
#include "gameui/CharactersEmotionVoice.h"
#include "gameui/CutSceneMonolog.h"
#include "gameui/HoMsg.h"
#include "gameui/Journal.h"
#include "gameui/MapWindow.h"
#include "hints/HintSystem.h"
#include "media/MireSfxTable.h"
#include "objects/ImagePlayer.h"
#include "objects/MagicParticleEffect.h"
#include "objects/MovieObj.h"
#include "objects/VertexAnimObj.h"
#include "scenes/CloseUpLoaderBase.h"
#include "scenes/XmlScene.h"

#include <cstdint>

namespace Mire {

namespace {

const char kHatchCloseUp[] = "CE-InsideCave-HatchCU";
const char kPlateCloseUp[] = "CE-InsideCave-PlateCU";
const char kPipelineCloseUp[] = "CE-InsideCave-ConveyorCU";
const char kSpiderCloseUp[] = "CE-InsideCave-SpiderCU";
// The closing of this close-up, not its opening, moves the spider from state 1 to 2.
const char kPaperCloseUp[] = "CE-InsideCave-SpiderPaperCU";

const char kToSquare[] = "CATHCER_TELEPORT_TO_SQUARE";
const char kToEntrance[] = "CATHCER_TELEPORT_TO_CAVE_ENTRANCE";
// This way and the next are also handed to the lock and conveyor members in the constructor, which
// tie each game to its catcher.
const char kToLock[] = "CATHCER_TELEPORT_TO_DOOR_MG";
const char kToConveyor[] = "CATHCER_TELEPORT_TO_MG";
const char kToSearch[] = "CATHCER_HO";
// Takes the place of the spider's close-up entry once the spider has reached state 6.
const char kAfterSpeak[] = "CATHCER_AFTER_SPIDER_SPEAK";
const char kHatchEntry[] = "CATCHER_CLOSEUP_HATCH";
const char kPlateEntry[] = "CATCHER_CLOSEUP_PLATE";
const char kPipelineEntry[] = "CATCHER_CLOSEUP_PIPELINE";
const char kBoxEntry[] = "CATCHER_CLOSEUP_HO";
const char kSpiderEntry[] = "CATCHER_CLOSEUP_SPIDER";

const char kHatchPatch[] = "CE-InsideCave-scene_open-hatch-patch_f";
const char kBoxDark[] = "CE-InsideCave-scene_open-box-without-light_f";
const char kBoxLit[] = "CE-InsideCave-scene_open-box-with-light_f";
const char kBoxLight[] = "CE-InsideCave-scene_light-of-open-box-illuminated_f";
const char kConveyorTop[] = "CE-InsideCave-scene_conveyor-top_f";
const char kConveyorBottom[] = "CE-InsideCave-scene_conveyor-buttom_f";
const char kCloseUpPatch[] = "CE-InsideCave-HatchCU_open-hatch-patch_f";
// One valve picture for each position: the first in hatch state 1, the second in state 2, the
// third during the half second before the hatch opens.
const char kValve1[] = "CE-InsideCave-HatchCU_ventil-01_f";
const char kValve2[] = "CE-InsideCave-HatchCU_ventil-02_f";
const char kValve3[] = "CE-InsideCave-HatchCU_ventil-03_f";
const char kPlateDisk[] = "CE-InsideCave-PlateCU_disk_a";
const char kPlateSpider[] = "CE-InsideCave-PlateCU_spider-gear_a";
const char kPipelineBack[] = "CE-InsideCave-ConveyorCU_background_f";
const char kOpenPipeline[] = "OPEN_PIPELINE_VAO";
const char kMedal[] = "INKUBATOR_MEDALEN_VAO";
const char kBoxMovie[] = "SPIDER_HELP_OPEN_HO_MOVIE";
const char kIntroMovie[] = "INTRO_MOVIE";
const char kProfitMovie[] = "PROFIT_MOVIE";

// The spider's own objects.
const char kPaper[] = "CE-InsideCave_paper_f";
// The paper, the disc and the part hang above the spot where each will lie; Init works out those
// spots with TakeHome.
const char kDisc[] = "CE-InsideCave_DISC-WITH-SPIDER_f";
const char kPart[] = "CE-InsideCave_SPIDER-PART_f";
// The scene's right leg by spider state: living at first, bandaged in 3 and 4, mechanical from 5
// on.
const char kSceneLiveLeg[] = "CaveInsideLapaRLiveSceneIDLE_VAO";
const char kSceneBandagedLeg[] = "CaveInsideLapaRLiveBintSceneIDLE_VAO";
const char kSceneMechLeg[] = "CaveInsideLapaRMechSceneIDLE_VAO";
const char kTemptation[] = "TEMPTATION_MOVIE";
const char kBreath[] = "BIG_SPIDER_BREATH_PE";
const char kIdlePlayer[] = "SPIDER_IDLE_IP";
const char kProfitPlayer[] = "SPIDER_PROFIT_IP";
const char kLiveLeg[] = "CAVE_INSIDE_LAPA_R_LIVE_IDLE_VAO";
const char kBandagedLeg[] = "CAVE_INSIDE_LAPA_R_LIVE_BINT_IDLE_VAO";
const char kHealing[] = "CAVE_INSIDE_LAPA_R_LIVE_LECHENIE_VAO";
const char kMechLeg[] = "CAVE_INSIDE_LAPA_R_MECH_IDLE_VAO";
const char kLeftLeg[] = "CAVE_INSIDE_LAPA_L_IDLE_VAO";
// The left leg's giving movement, played together with one of the three gift animations below. Its
// length also times the slide of the gift's picture in the scene.
const char kGive[] = "CAVE_INSIDE_LAPA_L_GIVE_AS_VAO";
const char kGiftPaper[] = "CAVE_INSIDE_SPIDER_ITEM_01_VAO";
const char kGiftDisc[] = "CAVE_INSIDE_SPIDER_ITEM_02_VAO";
const char kGiftPart[] = "CAVE_INSIDE_SPIDER_ITEM_03_VAO";

// The spider close-up's catchers, one for each state 0..5.
const char *const kSpiderCatchers[] = {"CATHCER_FIRST_SPEAK_WITH_SPIDER", "CATHCER_TAKE_HINT",
                                       "CATHCER_APPLY_DRUG",              "CATHCER_TAKE_SPIDER_DISK",
                                       "CATHCER_APPLY_PAW",               "CATHCER_TAKE_SPIDER_BUTT"};

// 0: no valve yet; 1: valve inserted; 2: turned once; 3: hatch open.
const wchar_t kHatchState[] = L"hatchLogic";
const wchar_t kPlateInserted[] = L"isPlateInsert";
const wchar_t kPipelineOpen[] = L"isPipelineState";
const wchar_t kBoxOpen[] = L"IsHOActivated";
const wchar_t kDoorOpened[] = L"Is_mVaoDoors_first_open";
const wchar_t kIntroSeen[] = L"IsPlayIntroMovie";
// Even states wait for a talk or an item: 0 the first talk, 2 the drug, 4 the paw. Odd states hold
// out a gift: 1 the paper, 3 the disc, 5 the part. At 6 the spider is finished.
const wchar_t kSpiderState[] = L"spiderState";
// This and the next two are read as game variables, unlike the scene variables above; the two
// stores aren't interchangeable.
const wchar_t kSearchDone[] = L"CE-InsideCave-HO_complete_no_object_name";
const wchar_t kSearchLit[] = L"CE_InsideCaveHO_Enabled_Light";
const wchar_t kMapClosed[] = L"CE_InsideCaveHO_Deactivale_Map";

const wchar_t kNothing[] = L"NOTHING";
// The phrase with this key carries the movie. It has no entry in kSpiderLines, because
// OnMonologVoice handles it before searching that table.
const wchar_t kMovieKey[] = L"TT_CE_INSIDE_CAVE_SPIDER_SPEAK_1_MOVIE";

// The three talks with the spider must keep neighbouring numbers: IsSpiderTalk tests them as a
// range.
enum Monolog { kFirstTalk = 1, kHealedTalk = 2, kLegTalk = 3, kFinal = 4, kIntro = 5 };
// OnTimer offers each id to plays first, so an id that plays claims would not reach the code here.
enum Timer {
    kOpenHatch = 0,
    kPlateTurn = 1,
    kPipelineTurn = 2,
    kProfit = 4,
    kFlash1 = 5,
    kFlash2 = 6,
    kFlash3 = 7
};
enum Task {
    kTaskPaper = 386,
    kTaskDrug = 387,
    kTaskDisk = 388,
    kTaskPaw = 389,
    kTaskPart = 390,
    kTaskBox = 391,
    kTaskValve = 392,
    kTaskHatch = 393,
    kTaskSearch = 394,
    kTaskPipeline = 395
};
enum Note { kIntroNote = 62, kHelperNote = 63, kDiscNote = 66, kPartNote = 69 };

constexpr float kHomeDrop = 32.0f;

// The voice of each spoken phrase and the emotion script its mouth follows.
struct SpiderLine {
    // Matched with the talk's current phrase; the order of the table doesn't matter.
    const wchar_t *key;
    const wchar_t *voice;
    const char *line;
};
const SpiderLine kSpiderLines[] = {
    {L"TT_CE_INSIDE_CAVE_SPIDER_SPEAK_1", L"Res/Sounds/voices/Spider_Talk/spider_first.ogg", "spider1"},
    {L"TT_CE_INSIDE_CAVE_SPIDER_SPEAK_1_b", L"Res/Sounds/voices/Spider_Talk/spider_second.ogg", "spider2"},
    {L"TT_CE_INSIDE_CAVE_SPIDER_SPEAK_2", L"Res/Sounds/voices/Spider_Talk/spider_third.ogg", "spider3"},
    {L"TT_CE_INSIDE_CAVE_SPIDER_SPEAK_3", L"Res/Sounds/voices/Spider_Talk/spider_four.ogg", "spider4"},
};

// True for 1 to 3; the final and the intro, 4 and 5, are cut scenes without the spider's voice.
bool IsSpiderTalk(int id) {
    return id >= kFirstTalk && id <= kLegTalk;
}

void Remark(const wchar_t *key) {
    HoMsg::ShowText(key, 0);
}

// Without an inventory panel the item is not given, and the caller isn't told.
void GiveItem(KeySceneBase *scene, const wchar_t *item) {
    if (InventoryPanelBase *panel = scene->GetInventoryPanel()) panel->AddItem(item, 0, 0, 0, 0, false);
}

// Closes the last close-up in the scene's list. The test is needed because back() on an empty list
// is undefined.
void CloseTopCloseUp(HoGameScene *scene) {
    if (!scene->mOpenCloseUps.empty()) scene->mOpenCloseUps.back()->Close();
}

// A scene movie played above the hidden scene layer.
void LiftToGuiLayer1(HoGameScene *scene, const char *id) {
    // Removed before it is added, so that the movie changes layer and isn't listed in two. A
    // missing movie is passed over.
    if (BaseGameObj *movie = FindStepObject(scene, id)) {
        scene->RemoveFromRender(movie);
        scene->AddToRender(1, movie);
    }
}

// Zero seconds: the finished pose appears without a fade.
void ShowLastFrame(CloseUpLoaderBase *closeUp, const char *id) {
    closeUp->ShowVertexAnimLastFrame(id, 0);
}

} // namespace

CE_InsideCave::CE_InsideCave(QuibApp *app, const std::string &parentSceneId)
    : KeySceneBase(app, parentSceneId, true), lock("CE-InsideCave-ZamokMG", kToLock),
      conveyor("CE-InsideCave-ConveyorMG", kToConveyor) {}

// Read with the bounds 0 and 6, the range that RefreshSpider's cases cover.
int CE_InsideCave::GetSpiderState() const {
    return GetSceneVarIntIn(kSpiderState, 0, 0, 6);
}

// Stores the number and nothing else; callers follow it with RefreshSpider when the pictures have
// to change at once.
void CE_InsideCave::SetSpiderState(int state) {
    SetSceneVarInt(kSpiderState, state);
}

VaoDoors *CE_InsideCave::GetDoor() const {
    return door.GetLive();
}

CutSceneMonolog *CE_InsideCave::GetMonolog() const {
    return monolog.GetLive();
}

// Null except while the spider's close-up is open: OnCloseUpOpened makes the voice and
// OnCloseUpClosed destroys it.
CharactersEmotionVoice *CE_InsideCave::GetSpiderVoice() const {
    return spiderVoice.GetLive();
}

CE_InsideCave::Home CE_InsideCave::TakeHome(const char *pictureId) const {
    Home home;
    // The resting place is 32 below where the picture stands now: a picture at y 400 gets the home
    // 432. It has to be measured before the picture is moved, or the drop would be counted twice
    // and give 464. Without the picture the home keeps its default.
    if (BaseGameObj *picture = FindObject(pictureId)) home = {picture->mX, picture->mY + kHomeDrop};
    return home;
}

// Puts a gift where its slide would have ended, for a refresh that comes without the slide.
void CE_InsideCave::PlaceAt(const char *pictureId, const Home &home) {
    if (BaseGameObj *picture = FindStepObject(this, pictureId)) picture->SetPos(home.x, home.y);
}

void CE_InsideCave::Init() {
    PlayAmbientMusic(L"Res/Sounds/Music/Ambients_CE/CE_cave_spider.ogg", true);
    CreateParticleEffect(L"dust_micro_cup", 5, 1, 0);
    // The hatch leads to the square; RefreshHatch puts this way in play at state 3.
    SetInPlay(this, kToSquare, false);
    // Without the catcher there is no door. Otherwise it starts shut and unclickable, and the
    // lock's result further down may open it.
    if (BaseGameObj *way = FindStepObject(this, kToEntrance)) door = new VaoDoors(this, L"door", 30, *way, nullptr);
    SetDoorClickable(door, false);
    SetInPlay(this, kToEntrance, false);
    SetInPlay(this, kAfterSpeak, false);
    // Before RefreshSpider, which in states 1, 3 and 5 moves a gift's picture to its home and so
    // needs the homes measured first.
    discHome = TakeHome(kDisc);
    paperHome = TakeHome(kPaper);
    partHome = TakeHome(kPart);

    RefreshHatch(0, false);
    RefreshPipeline(0, false);
    RefreshSpider(0, false);

    // Until the assistant has opened the box there is no way into the search and the open box
    // isn't shown; afterwards the box's own entry is shut.
    if (!Flag(kBoxOpen)) {
        SetInPlay(this, kToSearch, false);
        HideStepObject(this, kBoxDark, 0);
    } else {
        SetInPlay(this, kBoxEntry, false);
    }
    // The search reports its end through this game variable, so its way is shut and its hint task
    // completed on coming back here.
    if (GetGameVarInt(kSearchDone, 0) != 0) {
        SetInPlay(this, kToSearch, false);
        CompleteHintTask(this, kTaskSearch);
    }
    if (!GetGameVarBool(kSearchLit)) {
        HideStepObject(this, kBoxLit, 0);
        HideStepObject(this, kBoxLight, 0);
    }
    // The way back is shut once, on the first entry; the vault's opening gives it back.
    if (!GetGameVarBool(kMapClosed)) {
        SetGameVarBool(kMapClosed, true);
        Map::SetMuseumLocationsBlocked(false);
    }

    // The log marks only: a game between won and complete changes nothing here.
    conveyor.TakeNewLogState(false);
    if (conveyor.IsDone()) {
        // The movie goes above the scene layer, which OnMonologStarted hides when this cut scene
        // begins.
        LiftToGuiLayer1(this, kProfitMovie);
        // Two parts: the first without a text key, the second with the closing words.
        MonologParts parts(2);
        MakeMonologPart(parts[0], L"", 1.0f, -1.0f, false, -1.0f);
        MakeMonologPart(parts[1], L"BB_CE_INSIDE_CAVE_FINAL_SPEEK", 1000.0f, -1.0f, false, -1.0f);
        // The chapter's last words cannot be skipped: the movie's end closes them.
        monolog = new CutSceneMonolog(this, 2, kFinal, parts, this, true, true);
    }

    SetInPlay(this, kPlateEntry, false);

    lock.TakeNewLogState(false);
    if (lock.IsDone()) {
        // The lock's game is won: its catcher gives way to the entrance it was guarding.
        SetInPlay(this, kToEntrance, true);
        SetInPlay(this, kToLock, false);
        if (!Flag(kDoorOpened)) {
            // The flag lets the opening and its sound play on one entry; on later ones the door
            // simply stands open.
            SetFlag(kDoorOpened);
            OpenDoorAfter(door, 0.3f);
            Map::SetMuseumLocationsBlocked(true);
            PlaySfx("CE_cave_spider/unlock_vault");
        } else if (VaoDoors *vault = door.GetLive()) {
            vault->ShowOpen();
        }
    }

    if (!Flag(kIntroSeen)) {
        // The intro is set up last, over a finished scene, so that clearing this flag in
        // OnMonologClosing is enough to reveal it.
        HideSceneLayer = true;
        LiftToGuiLayer1(this, kIntroMovie);
        StartSilentCutScene(this, kIntro, monolog);
    }
}

// ---- refresh

void CE_InsideCave::RefreshHatch(float seconds, bool withRemark) {
    if (withRemark) Remark(L"BB_CE_INSIDE_CAVE_HATCH_CU_OPEN");
    const int state = GetSceneVarIntIn(kHatchState, 0, 0, 3);
    // Null when the close-up isn't open; then only the objects of the scene itself are set.
    CloseUpLoaderBase *hatch = OpenCloseUp(this, kHatchCloseUp);
    if (state < 3) {
        HideStepObject(this, kHatchPatch, seconds);
        if (!hatch) return;
        // One of the two catchers answers at a time: inserting in state 0, turning in 1 and 2.
        SetInPlay(this, "CATHCER_INS_VALVE", state == 0);
        SetInPlay(this, "CATHCER_ROT_VALVE", state != 0);
        HideStepObject(this, kCloseUpPatch, seconds);
        // The third valve is hidden in each of these states; the click that opens the hatch shows
        // it by hand.
        HideStepObject(this, kValve3, seconds);
        // With state 1 the first valve is visible and the second hidden; with state 2 it is the
        // reverse; in state 0 neither shows.
        ShowOrHideStep(this, kValve2, state == 2, seconds);
        ShowOrHideStep(this, kValve1, state == 1, seconds);
        return;
    }
    // State 3: the entry to the close-up is replaced by the way to the square, and the patch shows
    // the hatch open.
    SetInPlay(this, kHatchEntry, false);
    SetInPlay(this, kToSquare, true);
    ShowStepObject(this, kHatchPatch, seconds);
    if (!hatch) return;
    SetInPlay(this, "CATHCER_INS_VALVE", false);
    SetInPlay(this, "CATHCER_ROT_VALVE", false);
    ShowStepObject(this, kCloseUpPatch, seconds);
    for (const char *valve : {kValve1, kValve2, kValve3})
        HideStepObject(this, valve, seconds);
    // The close-up leaves when the fades above are over, so the player sees the hatch open.
    hatch->CloseAfter(seconds);
}

void CE_InsideCave::RefreshPlate(float seconds, bool withRemark) {
    if (withRemark) Remark(L"BB_CE_INSIDE_CAVE_PLATE_CU_OPEN");
    CloseUpLoaderBase *plate = OpenCloseUp(this, kPlateCloseUp);
    // Without the disc the entrance stays out of play and the plate can still be entered.
    if (!Flag(kPlateInserted)) {
        SetInPlay(this, kToEntrance, false);
        SetInPlay(this, kPlateEntry, true);
        if (plate) HideStepObject(this, kPlateSpider, seconds);
        return;
    }
    SetInPlay(this, kPlateEntry, false);
    // The disc opens the same vault door; the caller times the opening to match the close-up's
    // closing.
    SetDoorClickable(door, true);
    SetInPlay(this, kToEntrance, true);
    if (plate) plate->CloseAfter(seconds);
}

void CE_InsideCave::RefreshPipeline(float seconds, bool withRemark) {
    if (withRemark) Remark(L"BB_CE_INSIDE_CAVE_PIPELINE_CU_OPEN");
    const bool open = Flag(kPipelineOpen);
    // The two catchers exclude each other: the entry to the pipeline until it is open, the way to
    // the conveyor afterwards.
    SetInPlay(this, kToConveyor, open);
    SetInPlay(this, kPipelineEntry, !open);
    ShowOrHideStep(this, kConveyorTop, open, seconds);
    // Nothing is done with the bottom while the pipeline is closed: it keeps its look from the
    // scene.
    if (open) HideStepObject(this, kConveyorBottom, seconds);
}

// ---- close-ups

void CE_InsideCave::OnCloseUpOpened(const std::string &closeUpId) {
    if (closeUpId == kHatchCloseUp) {
        RefreshHatch(0, true);
    } else if (closeUpId == kPlateCloseUp) {
        RefreshPlate(0, true);
    } else if (closeUpId == kPipelineCloseUp) {
        RefreshPipeline(0, true);
        // The pipeline's pieces answer anywhere on the close-up's picture.
        if (BaseGameObj *back = FindStepObject(this, kPipelineBack))
            for (const char *id : {kOpenPipeline, kMedal})
                if (BaseGameObj *anim = FindStepObject(this, id))
                    anim->SetHitRect(back->mX, back->mY, back->mWidth, back->mHeight);
    } else if (closeUpId == kSpiderCloseUp) {
        // Made before the refresh and anew for each opening, because it takes its head and mouth
        // pictures from the close-up.
        CreateSpiderVoice();
        RefreshSpider(0, true);
    }
}

void CE_InsideCave::OnCloseUpClosed(const std::string &closeUpId) {
    if (closeUpId == kSpiderCloseUp) {
        // Destroyed with the close-up whose sprites it uses, and the handle is emptied so that
        // GetSpiderVoice gives null.
        if (CharactersEmotionVoice *voice = spiderVoice.GetLive()) voice->Destroy();
        spiderVoice = nullptr;
    } else if (closeUpId == kPaperCloseUp) {
        // The paper counts as read when its close-up closes. The input is held for the same half
        // second that the refresh takes to fade the paper out and bring the idle left leg back.
        SetInputLayer(1);
        plays.ReturnInput(0.5);
        SetSpiderState(2);
        RefreshSpider(0.5f, false);
        CompleteHintTask(this, kTaskPaper);
        CloseCloseUpIfOpen(this, kSpiderCloseUp);
    }
}

// The hand is read once, before any branch can hide or remove the item. Names that aren't found
// here go on to SpiderCloseUpCatcher.
void CE_InsideCave::OnCloseUpCatcherClick(const std::string &name, bool) {
    const std::wstring held = HeldItem(this);
    if (name == "CATHCER_CLICK_OPEN_HO") {
        if (held != L"CE-HELP") return AnswerUnusedItem(this, L"BB_CE_INSIDE_CAVE_APPLY_HELPER");
        // Each HideHeldForStep needs an EndHeldForStep when the step is over: false puts the item
        // back in its slot, true is passed where it has been used up.
        HideHeldForStep(this);
        // The box counts as opened when the movie ends; until then the flag is unset and the
        // assistant still belongs to the hand.
        plays.PlayMovie(kBoxMovie, 0, [this] {
            plays.ReturnInput();
            SetFlag(kBoxOpen);
            SetInPlay(this, kToSearch, true);
            ShowStepObject(this, kBoxDark, 0);
            SetInPlay(this, kBoxEntry, false);
            // The assistant helps again elsewhere: it goes back to its slot.
            EndHeldForStep(this, false);
            CompleteHintTask(this, kTaskBox);
            CloseTopCloseUp(this);
        });
        PlaySfx("CE_cave_spider/use_spider_01");
    } else if (name == "CATHCER_INS_VALVE") {
        if (held != L"CE-LEVER") return AnswerUnusedItem(this, L"BB_CE_INSIDE_CAVE_HATCH_CU_INS_VALVE");
        PlaySfx("CE_cave_spider/insert_valve");
        if (InventoryPanelBase *panel = GetInventoryPanel()) panel->RemoveHeldItem();
        SetInputLayer(1);
        plays.ReturnInput(0.5);
        // Stored before the refresh, which reads it to swap the inserting catcher for the turning
        // one and to show the first valve.
        SetSceneVarInt(kHatchState, 1);
        RefreshHatch(0.5f, false);
        CompleteHintTask(this, kTaskValve);
    } else if (name == "CATHCER_ROT_VALVE") {
        const int state = GetSceneVarIntIn(kHatchState, 0, 0, 3);
        // Turning needs an empty hand and a valve that is in but not yet fully turned. The upper
        // bound keeps a click during the opening from storing 4.
        if (held != kNothing || state < 1 || state > 2) return;
        SetInputLayer(1);
        SetSceneVarInt(kHatchState, state + 1);
        // From state 1 a click stores 2 and the refresh changes the valve pictures in 0.5 s. From
        // state 2 it stores 3, but RefreshHatch would hide all the valves for 3, so the last turn
        // is shown by hand and the refresh waits for kOpenHatch.
        if (state + 1 == 3) {
            PlaySfx("CE_cave_spider/open_hole");
            ShowStepObject(this, kValve3, 0.5f);
            HideStepObject(this, kValve2, 0.5f);
            SetTimer(kOpenHatch, 0.5);
            CompleteHintTask(this, kTaskHatch);
        } else {
            PlaySfx("CE_cave_spider/move_valve");
            plays.ReturnInput(0.5);
            RefreshHatch(0.5f, false);
        }
    } else if (name == "CATHCER_INS_SPIDER") {
        if (held != L"CE-DISC-WITH-SPIDER") return AnswerUnusedItem(this, L"BB_CE_INSIDE_CAVE_PLATE_CU_INS_SPIDER");
        HideHeldForStep(this);
        // The gear fades in for half a second before the plate turns; the flag and the item wait
        // for the timer.
        SetTimer(kPlateTurn, 0.5);
        ShowStepObject(this, kPlateSpider, 0.5f);
        SetInputLayer(1);
    } else if (name == "CATHCER_INS_MASCOT") {
        if (held != L"CE-MASCOT") return AnswerUnusedItem(this, L"BB_CE_INSIDE_CAVE_PIPELINE_CU_INS_MASCOT");
        HideHeldForStep(this);
        PlaySfx("CE_cave_spider/insert_part");
        SetInputLayer(1);
        // Zero delay: the rest of the step runs from OnTimer and not inside this click.
        SetTimer(kPipelineTurn, 0);
    } else if (name == "CATHCER_CLICK_CLOSE_HINT") {
        CloseTopCloseUp(this);
    } else {
        SpiderCloseUpCatcher(name, held);
    }
}

// ---- timers and ends

void CE_InsideCave::OnTimer(int timerId) {
    // plays has timers of its own, such as the delayed return of the input, and must see each id
    // first; one that it claims goes no further.
    if (plays.OnTimer(timerId)) return;
    if (timerId == kOpenHatch) {
        // Held since the click half a second ago, the input comes back after the opening's one
        // second: 1.5 s in all.
        plays.ReturnInput(1.0);
        RefreshHatch(1.0f, false);
    } else if (timerId == kPlateTurn) {
        if (OpenCloseUp(this, kPlateCloseUp)) {
            // The same 3.5 s is used below for the close-up, the input and the door, so the plate
            // finishes turning as the vault opens.
            for (const char *id : {kPlateDisk, kPlateSpider})
                if (BaseGameObj *turning = FindStepObject(this, id)) turning->RotateTo(180, 3.5f, 5);
            // The gears' spins come from a fixed linear generator: always the same five speeds.
            uint32_t seed = 0;
            // Worked through: the first seed is 1, so r is 1/32768 and the speed about -1.5. The
            // second is 69070, whose low 15 bits are 3534, so r is about 0.108 and the speed about
            // -1.34. As r stays below 1, the speeds lie from -1.5 to just under 0 and the gears
            // turn the same way.
            for (const char *gear : {"gear-03_a", "gears-02_a", "gear-01_a", "gear-05_a", "gear-04_a"}) {
                // Overflow of the unsigned 32-bit product wraps by definition, so the sequence is
                // the same on each platform.
                seed = seed * 69069u + 1u;
                const float r = float(seed & 0x7FFF) / 32768.0f;
                if (BaseGameObj *obj = FindStepObject(this, std::string("CE-InsideCave-PlateCU_") + gear))
                    obj->mSpinSpeed = (r * 0.5f - 0.5f) * 3.0f;
            }
        }
        // Before RefreshPlate, which without the flag would take the entrance out of play again.
        SetFlag(kPlateInserted);
        RefreshPlate(3.5f, false);
        plays.ReturnInput(3.5);
        EndHeldForStep(this, true);
        OpenDoorAfter(door, 3.5f);
    } else if (timerId == kPipelineTurn) {
        // The opening waits for the pipeline's own animation, and goes on at once without it.
        if (CloseUpLoaderBase *pipeline = OpenCloseUp(this, kPipelineCloseUp))
            for (const char *id : {"INKYBATOR_NOGAZAKRITA_VAO", "INKYBATOR_NOGAOTKRITA_VAO", kMedal})
                pipeline->PlayVertexAnim(id, 0);
        // The flag is stored when the animation ends, then the refresh puts the way to the
        // conveyor in play. The click on that way comes last, when the item and the hint task are
        // settled too.
        plays.PlayVertexAnim(kOpenPipeline, 0, [this] {
            CloseTopCloseUp(this);
            plays.ReturnInput();
            SetFlag(kPipelineOpen);
            RefreshPipeline(0, false);
            EndHeldForStep(this, true);
            CompleteHintTask(this, kTaskPipeline);
            // Straight on into the conveyor game, as the player's own click on the way in would.
            ClickOnPlayersBehalf(FindStepObject(this, kToConveyor));
        });
    } else {
        SpiderTimer(timerId);
    }
}

// This and the next two handlers pass the engine's end events to plays, which runs the callback
// waiting for that object. Without them a step would stop halfway with the input held.
void CE_InsideCave::OnMovieEnd(MovieObj *movie) {
    plays.OnMovieEnd(movie);
}

void CE_InsideCave::OnVertexAnimEnd(VertexAnimObj *obj) {
    plays.OnVertexAnimEnd(obj);
}

void CE_InsideCave::OnImagePlayerEnd(ImagePlayer *player) {
    plays.OnImagePlayerEnd(player);
}

// ---- the intro and the end

// A cut-scene's movie: its end, or its absence, closes the monologue that carries it.
void CE_InsideCave::PlayMonologMovie(const char *movieId) {
    plays.PlayMovie(movieId, 0, [this] { EndCutScene(monolog); }, false);
}

void CE_InsideCave::OnMonologStarted(int id) {
    KeySceneBase::OnMonologStarted(id);
    // The intro's scene layer was hidden by Init already; the final hides it here, once its cut
    // scene has begun.
    if (id == kIntro) {
        PlayMonologMovie(kIntroMovie);
        PlayVoice(L"Res/Sounds/voices/CE_Other/pauk.ogg");
    } else if (id == kFinal) {
        HideSceneLayer = true;
        PlayMonologMovie(kProfitMovie);
        PlayVoice(L"Res/Sounds/voices/CE_Other/Mirethorne.ogg");
    }
}

// Runs before the cut scene is gone, and undoes what the start set up. The spider's talks pass
// through without effect; they are finished in OnMonologClosed.
void CE_InsideCave::OnMonologClosing(int id) {
    if (id == kIntro) {
        StopVoice();
        HideSceneLayer = false;
        Journal::AddNote(kIntroNote, true);
        ReleaseMovie(this, kIntroMovie, 0.25f);
        // Stored at the closing, so an intro that didn't get this far plays again on the next
        // entry.
        SetFlag(kIntroSeen);
        if (HintSystem *hints = HintsOf(this)) hints->ClosePath(L"CE-InsideCave-scene", L"CE-CaveEntrance");
    } else if (id == kFinal) {
        StopVoice();
        if (MovieObj *movie = FindMovieObj(kProfitMovie)) {
            movie->FadeTo(0, 0.25f, 0);
            movie->CloseMovie(1.0f);
        }
        // Recorded before the scene is left for the credits. The scene layer stays hidden, since
        // nothing more of the cave is to be seen.
        SetGameVarInt(BonusKeys::kGameWon, 1);
        LeaveSceneToCredits(this);
    }
}

// ---- the speaking spider

float CE_InsideCave::GiveSeconds() {
    // The length of the giving animation, or 0 when the object is missing or is no vertex
    // animation; the gift's slide then takes no time.
    auto *give = dynamic_cast<VertexAnimObj *>(FindQuietly(this, kGive));
    return give ? give->GetDuration() : 0;
}

void CE_InsideCave::CreateSpiderVoice() {
    auto *voice = new CharactersEmotionVoice(this);
    // The voice is drawn as an object of layer 0, while the member keeps just a handle for
    // speaking and destroying it.
    AddToRender(0, voice);
    voice->SetVisible(true);
    spiderVoice = voice;
    auto *head = dynamic_cast<Sprite *>(FindOptional(this, "CE-InsideCave-SpiderCU_head_f"));
    // The head is optional: without it the voice has no anchor but still gets its mouth pictures.
    if (head) {
        // The head nods about the middle of its bottom edge.
        head->mPivotU = 0;
        head->mPivotV = 1;
        head->mRotateAboutCentre = false;
        voice->mAnchor = head;
    }
    voice->mSwayOn = false;
    // The mouth picture is the idle look; the two pincers are added as the phases used while
    // speaking.
    voice->SetIdleSprite(dynamic_cast<Sprite *>(FindStepObject(this, "CE-InsideCave-SpiderCU_mounth_f")));
    for (const char *phase : {"CE-InsideCave-SpiderCU_pincers-1_f", "CE-InsideCave-SpiderCU_pincers-2_f"})
        voice->AddPhaseSprite(dynamic_cast<Sprite *>(FindStepObject(this, phase)));
}

// Sets the scene first, whether or not the close-up is open, and then the close-up's own pieces.
// Runs on entry, when the close-up opens and after changes of state.
void CE_InsideCave::RefreshSpider(float seconds, bool withRemark) {
    if (withRemark) Remark(L"BB_CE_INSIDE_CAVE_SPIDER_CU_OPEN");
    CloseUpLoaderBase *spider = OpenCloseUp(this, kSpiderCloseUp);
    if (spider) {
        // Both players are hidden first; state 0 shows the idle one again below.
        HideStepObject(this, kIdlePlayer, 0);
        HideStepObject(this, kProfitPlayer, 0);
    }
    const int state = GetSpiderState();

    // The scene: the right leg, living, bandaged or mechanical, and the gift lying below the spider.
    ShowOrHideStep(this, kSceneBandagedLeg, state == 3 || state == 4, seconds);
    ShowOrHideStep(this, kSceneMechLeg, state >= 5, seconds);
    // The living leg isn't hidden in states 3 and 4, when the bandaged one is shown as well; it
    // goes when the mechanical leg arrives.
    if (state >= 5) HideStepObject(this, kSceneLiveLeg, seconds);
    // Each gift lies in the scene for one state and is gone from the next: the paper lies in 1,
    // the disc in 3, the part in 5.
    if (state >= 2) HideStepObject(this, kPaper, seconds);
    if (state >= 4) HideStepObject(this, kDisc, seconds);
    if (state >= 6) HideStepObject(this, kPart, seconds);
    if (state == 1) PlaceAt(kPaper, paperHome);
    if (state == 3) PlaceAt(kDisc, discHome);
    if (state == 5) PlaceAt(kPart, partHome);
    // The spider has nothing more to give: its entry is replaced by the catcher that just answers
    // with a remark, and an open close-up closes. The return skips the catchers and poses, which
    // exist for 0 to 5.
    if (state >= 6) {
        SetInPlay(this, kSpiderEntry, false);
        SetInPlay(this, kAfterSpeak, true);
        if (spider) spider->CloseAfter(seconds);
        return;
    }
    if (!spider) return;

    // The state is the index: in state 3 the disc's catcher is in play and the other five are out.
    for (int i = 0; i < 6; ++i)
        SetInPlay(this, kSpiderCatchers[i], i == state);
    switch (state) {
    case 0:
        ShowStepObject(this, kIdlePlayer, 0);
        HideStepObject(this, kBandagedLeg, seconds);
        HideStepObject(this, kMechLeg, seconds);
        break;
    case 1:
        for (const char *id : {kBandagedLeg, kMechLeg, kLeftLeg})
            HideStepObject(this, id, seconds);
        // In the gift states the idle left leg is hidden and the giving animation stands on its
        // last frame with the gift, as if it had just been handed over.
        ShowLastFrame(spider, kGive);
        ShowLastFrame(spider, kGiftPaper);
        break;
    case 2:
        HideStepObject(this, kBandagedLeg, seconds);
        HideStepObject(this, kMechLeg, seconds);
        // The gift has been taken, so the idle left leg replaces the outstretched one; state 4
        // does the same for the disc.
        ShowStepObject(this, kLeftLeg, seconds);
        HideStepObject(this, kGive, seconds);
        HideStepObject(this, kGiftPaper, seconds);
        break;
    case 3:
        ShowStepObject(this, kBandagedLeg, seconds);
        for (const char *id : {kMechLeg, kLeftLeg, kGiftPaper})
            HideStepObject(this, id, seconds);
        ShowLastFrame(spider, kGive);
        ShowLastFrame(spider, kGiftDisc);
        break;
    case 4:
        ShowStepObject(this, kBandagedLeg, seconds);
        ShowStepObject(this, kLeftLeg, seconds);
        for (const char *id : {kMechLeg, kGive, kGiftPaper, kGiftDisc})
            HideStepObject(this, id, seconds);
        break;
    // State 6 has returned above and 0 to 4 have their own cases, so this one stands for 5.
    default: // 5
        HideStepObject(this, kLiveLeg, 0.5f);
        HideStepObject(this, kGiftDisc, 0);
        for (const char *id : {kBandagedLeg, kLeftLeg, kGiftPaper})
            HideStepObject(this, id, seconds);
        ShowStepObject(this, kMechLeg, seconds);
        ShowLastFrame(spider, kGive);
        ShowLastFrame(spider, kGiftPart);
        break;
    }
}

void CE_InsideCave::SpiderCloseUpCatcher(const std::string &name, const std::wstring &held) {
    if (name == "CATHCER_FIRST_SPEAK_WITH_SPIDER") {
        if (held == kNothing) StartSpiderMonolog(kFirstTalk);
    } else if (name == "CATHCER_APPLY_DRUG") {
        // The potion gets a remark of its own; other wrong items get the general answer below.
        if (held == L"CE-POTION") return HoMsg::ShowWrongItemRemark(L"BB_CE_INSIDE_CAVE_SPIDER_CU_ERROR_DRUG", 0);
        if (held != L"CE-DRUG") return AnswerUnusedItem(this, L"BB_CE_INSIDE_CAVE_SPIDER_CU_APLLY_DRUG");
        HideHeldForStep(this);
        auto *healing = dynamic_cast<VertexAnimObj *>(FindStepObject(this, kHealing));
        // Read before playing so that the bandaged leg can fade in for as long as the healing
        // lasts; 0, at once, without the animation.
        const float healingSeconds = healing ? healing->GetDuration() : 0;
        // The state stays 2 for now. Healing leads to the talk, the talk to HandOver, and the end
        // of the gift's animation stores 3 and ends the hold on the drug.
        plays.PlayVertexAnim(kHealing, 0, [this] {
            plays.ReturnInput();
            HideStepObject(this, kHealing, 0);
            StartSpiderMonolog(kHealedTalk);
        });
        ShowStepObject(this, kBandagedLeg, healingSeconds);
    } else if (name == "CATHCER_TAKE_SPIDER_DISK") {
        if (held != kNothing) return;
        GiveItem(this, L"CE-DISC-WITH-SPIDER");
        // Raised to 4 before the refresh, so the disc disappears from the scene and the paw's
        // catcher comes into play.
        SetSpiderState(4);
        RefreshSpider(0.3f, false);
        CompleteHintTask(this, kTaskDisk);
        CloseCloseUpIfOpen(this, kSpiderCloseUp);
    } else if (name == "CATHCER_APPLY_PAW") {
        if (held != L"CE-PAW") return AnswerUnusedItem(this, L"BB_CE_INSIDE_CAVE_SPIDER_CU_APLLY_PAW");
        HideHeldForStep(this);
        // The legs change over half a second while the talk begins. State 5 is stored later, when
        // the part has been handed over.
        HideStepObject(this, kBandagedLeg, 0.5f);
        HideStepObject(this, kLiveLeg, 0.5f);
        ShowStepObject(this, kMechLeg, 0.5f);
        PlaySfx("CE_cave_spider/give_leg");
        StartSpiderMonolog(kLegTalk);
    } else if (name == "CATHCER_TAKE_SPIDER_BUTT") {
        if (held != kNothing) return;
        GiveItem(this, L"CE-SPIDER-BUTT");
        SetSpiderState(6);
        RefreshSpider(0.3f, false);
        CompleteHintTask(this, kTaskPart);
        CloseCloseUpIfOpen(this, kSpiderCloseUp);
    }
}

void CE_InsideCave::OnCatcherClick(const std::string &name, bool) {
    // The scene's other catchers need no answer here. This one comments on an empty hand or the
    // mascot and ignores other items.
    if (name != kAfterSpeak) return;
    const std::wstring held = HeldItem(this);
    if (held == kNothing)
        Remark(L"BB_CE_INSIDE_CAVE_SPIDER_CU_AFTER_WORK");
    else if (held == L"CE-MASCOT")
        HoMsg::ShowWrongItemRemark(L"BB_CE_INSIDE_CAVE_SPIDER_CU_ERROR_APP_BUTT", 0);
}

void CE_InsideCave::StartSpiderMonolog(int id) {
    // The first talk has three phrases with the movie in the middle; the other two have one each.
    // The number of parts follows from this list.
    std::vector<const wchar_t *> keys;
    if (id == kFirstTalk)
        keys = {L"TT_CE_INSIDE_CAVE_SPIDER_SPEAK_1", kMovieKey, L"TT_CE_INSIDE_CAVE_SPIDER_SPEAK_1_b"};
    else if (id == kHealedTalk)
        keys = {L"TT_CE_INSIDE_CAVE_SPIDER_SPEAK_2"};
    else
        keys = {L"TT_CE_INSIDE_CAVE_SPIDER_SPEAK_3"};
    MonologParts parts(keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        MakeMonologPart(parts[i], keys[i], 5.0f, 2.5f, true, -1.0f);
    // Untimed: each phrase waits for a click, the movie's phrase for the movie's end.
    monolog = new CutSceneMonolog(this, 2, id, parts, this, false, true);
}

void CE_InsideCave::OnMonologVoice(int id, int) {
    CutSceneMonolog *talk = monolog.GetLive();
    // The handle may be empty or already hold another monologue; its voice must not be started
    // then.
    if (!talk || talk->GetId() != id) return;
    const std::wstring key = talk->GetCurrentPhraseKey();
    if (key == kMovieKey) {
        plays.PlayMovie(
            kTemptation, 0,
            [this] {
                // Only the phrase the movie belongs to ends with it: a click may have ended it already.
                if (CutSceneMonolog *live = monolog.GetLive(); live && live->GetCurrentPhraseKey() == kMovieKey)
                    live->SkipPhrase();
            },
            false);
        PlaySfx("CE_cave_spider/flash_01");
        // Starts a chain of timers two seconds apart: flash_01 sounds at once, flash_02 after 2
        // and 4 seconds, flash_03 after 6.
        SetTimer(kFlash1, 2.0);
        return;
    }
    for (const SpiderLine &line : kSpiderLines) {
        if (key != line.key) continue;
        PlayVoice(line.voice);
        if (CharactersEmotionVoice *voice = spiderVoice.GetLive()) voice->Speak(line.line);
    }
}

void CE_InsideCave::OnMonologPhraseEnded(int id, int) {
    if (!IsSpiderTalk(id)) return;
    // A phrase may end early through a click, so the mouth is stopped here and doesn't run on to
    // the end of its script.
    if (CharactersEmotionVoice *voice = spiderVoice.GetLive()) voice->Stop();
    CutSceneMonolog *talk = monolog.GetLive();
    // Relies on the ended phrase still being the current one. When it was the movie's, the movie
    // is released and the remaining flash timers are stopped, or their sounds would run into the
    // next phrase.
    if (talk && talk->GetCurrentPhraseKey() == kMovieKey) {
        ReleaseMovie(this, kTemptation, 0.3f);
        for (int flash : {kFlash1, kFlash2, kFlash3})
            KillTimer(flash);
    }
    StopVoice();
}

// The base class hears of the closing first, then the spider's talks go on to their gift.
void CE_InsideCave::OnMonologClosed(int id) {
    KeySceneBase::OnMonologClosed(id);
    if (IsSpiderTalk(id)) SpiderMonologClosed(id);
}

void CE_InsideCave::SpiderMonologClosed(int id) {
    StopVoice();
    // The gifts are shown in the close-up; without it nothing is handed over and the state stays
    // as it was.
    if (!OpenCloseUp(this, kSpiderCloseUp)) return;
    // Blocks the clicks until the gift's ending calls ReturnInput.
    SetInputLayer(1);
    if (id == kFirstTalk) {
        if (MagicParticleEffect *breath = FindMagicParticleEffect(kBreath)) breath->Play();
        PlaySfx("CE_cave_spider/make_assistant");
        // The spider's breath has one second before SpiderTimer starts the making of the
        // assistant.
        SetTimer(kProfit, 1.0);
    } else if (id == kHealedTalk) {
        HandOver(kGiftDisc, kDisc, discHome);
    } else {
        HandOver(kGiftPart, kPart, partHome);
    }
}

// The left leg hands a gift over while its picture slides to where it will lie; the input waits for the
// gift's animation.
void CE_InsideCave::HandOver(const char *itemAnim, const char *pictureId, const Home &home) {
    // The idle leg gives way to the giving animation, which has no callback; the gift's own
    // animation carries the step on.
    HideStepObject(this, kLeftLeg, 0.1f);
    if (CloseUpLoaderBase *spider = OpenCloseUp(this, kSpiderCloseUp)) spider->PlayVertexAnim(kGive, 0);
    // A copy that the callback keeps for itself, and that SpiderAnimEnded can compare as a string.
    const std::string anim = itemAnim;
    plays.PlayVertexAnim(anim, 0, [this, anim] { SpiderAnimEnded(anim); });
    // The slide lasts as long as the giving movement and ends at the home measured in Init.
    if (BaseGameObj *picture = FindStepObject(this, pictureId)) picture->SlideTo(0, GiveSeconds(), home.x, home.y);
}

void CE_InsideCave::SpiderAnimEnded(const std::string &name) {
    // The paper needs no new state: state 1 was stored when the assistant was given, so the
    // refresh alone sets the pose and the paper's catcher.
    if (name == kGiftPaper) {
        RefreshSpider(0.2f, false);
        plays.ReturnInput();
    } else if (name == kGiftDisc || name == kGiftPart) {
        // One path for two gifts: the disc gives note 66, state 3 and the drug's task; the part
        // gives note 69, state 5 and the paw's task, with a remark.
        const bool disc = name == kGiftDisc;
        plays.ReturnInput();
        Journal::AddNote(disc ? kDiscNote : kPartNote, true);
        // Ends the hold that began when the drug or the paw was used on the spider.
        EndHeldForStep(this, true);
        SetSpiderState(disc ? 3 : 5);
        RefreshSpider(0.3f, false);
        CompleteHintTask(this, disc ? kTaskDrug : kTaskPaw);
        if (!disc) Remark(L"BB_CE_INSIDE_CAVE_SPIDER_CU_GIVE_BUTT");
    }
}

void CE_InsideCave::SpiderTimer(int timerId) {
    if (timerId == kProfit) {
        // The shared ending, with or without the animation. It stores state 1 but doesn't refresh:
        // the paper follows from OnCongratulationClosed, and the refresh comes when its animation
        // ends.
        const auto assistantMade = [this] {
            HideStepObject(this, kIdlePlayer, 0.5f);
            HideStepObject(this, kProfitPlayer, 0.5f);
            plays.ReturnInput();
            GiveItem(this, L"CE-HELP");
            Journal::AddNote(kHelperNote, true);
            SetSpiderState(1);
        };
        // With the close-up gone there is nothing to watch: the assistant is handed over at once.
        if (!OpenCloseUp(this, kSpiderCloseUp)) return assistantMade();
        // The idle player fades out while the other fades in, over the same 0.23 s, so the spider
        // doesn't vanish between them.
        HideStepObject(this, kIdlePlayer, 0.23f);
        ShowStepObject(this, kProfitPlayer, 0.23f);
        plays.PlayImagePlayer(kProfitPlayer, 0, assistantMade);
    } else if (timerId == kFlash1) {
        PlaySfx("CE_cave_spider/flash_02");
        // Each flash sets the timer of the next, so stopping the pending one ends the chain.
        SetTimer(kFlash2, 2.0);
    } else if (timerId == kFlash2) {
        PlaySfx("CE_cave_spider/flash_02");
        SetTimer(kFlash3, 2.0);
    } else if (timerId == kFlash3) {
        PlaySfx("CE_cave_spider/flash_03");
    }
}

void CE_InsideCave::OnCongratulationClosed(std::wstring itemId) {
    // Other items don't concern the spider. If the close-up has gone, the slide is skipped; state
    // 1 is already stored, and the next RefreshSpider puts the paper at its home.
    if (itemId != L"CE-HELP" || !OpenCloseUp(this, kSpiderCloseUp)) return;
    SetInputLayer(1);
    // Already in the journal since the assistant was given: this changes nothing.
    Journal::AddNote(kHelperNote, true);
    // The paper is the one gift that follows the closing of an item's congratulation and not the
    // end of a talk.
    HandOver(kGiftPaper, kPaper, paperHome);
}

} // namespace Mire
