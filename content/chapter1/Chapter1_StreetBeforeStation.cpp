/*
 * Runs the street from a set of saved flags: handlers for clicks, close-ups, pick-ups and
 * monologues change a flag, then call the matching refresh method, which sets catchers and
 * pictures to fit it. Init calls the same refresh methods, so a reloaded scene ends up looking as
 * it was left. Scripted animations and movies go through `plays`, whose callbacks finish a step
 * once the playback ends. The two train cut-scenes run as silent monologues: OnMonologVoice starts
 * the movie, the movie's end closes the monologue, and OnMonologClosing stores the new train
 * state. The steam runs on separate invisible objects with their own timers until the train has
 * gone.
 */
#include "content/chapter1/Chapter1_StreetBeforeStation.h"

#include "content/MiniGameHelpers.h"
#include "framework/MireProfile.h"
#include "gameui/CutSceneMonolog.h"
#include "gameui/HoMsg.h"
#include "gameui/InventoryPanel.h"
#include "gameui/Journal.h"
#include "gameui/PickUpObject.h"
#include "hints/HintSystem.h"
#include "media/MireSfxTable.h"
#include "objects/AnimSpriteExt.h"
#include "objects/Easing.h"
#include "objects/MagicParticleEffect.h"
#include "objects/MovieObj.h"
#include "objects/SceneObjectRecord.h"
#include "objects/VertexAnimObj.h"
#include "platform/MireRandom.h"
#include "platform/MireString.h"
#include "scenes/CloseUpLoaderBase.h"
#include "scenes/HeavenClouds.h"
#include "scenes/HoGameSceneGlints.h"

namespace Mire {

namespace {

const char kSunflowerCloseUp[] = "Chapter1-StreetBeforeStation-sunflowerCU";
const char kPilochkaCloseUp[] = "Chapter1-StreetBeforeStation-pilochkaCU";
const char kDoorCloseUp[] = "ch1-street-before-station-CUdoor";
const char kFlamethrowerSound[] = "Chapter1_StreetBeforeStation/flamethrower";
const char kPullAwaySound[] = "Chapter1_StreetBeforeStation/train_pull_away";

// Monologues: the machinist's talk and his help (voiced), and the carriers of the two train cut-scenes.
const int kTalkMonolog = 25, kHelpMonolog = 10, kBurnWebMonolog = 1000, kDepartureMonolog = 1001;

// Timer ids of SteamObj. They are set on the steam objects themselves and not on the scene, so
// they do not mix with the timers the scene hands to `plays`.
enum SteamEvent { kSteamTrain = 0, kSteamOther = 1, kSteamPipe = 2 };

// Saved in the scene variable "trainState". The first and last values are also the bounds given to
// GetSceneVarIntIn, so a new state has to go between them or the bounds must change too.
enum TrainState { kTrainStanding = 0, kTrainFreed = 1, kTrainGone = 2 };

const char *const kSeedImages[] = {"Chapter1-StreetBeforeStation-sunflowerCU_seeds-01_f",
                                   "Chapter1-StreetBeforeStation-sunflowerCU_seeds-02_f",
                                   "Chapter1-StreetBeforeStation-sunflowerCU_seeds-03_f"};
const char kPlateImage[] = "Chapter1-StreetBeforeStation-sunflowerCU_plate_f";

} // namespace

// ---- the steam
// ---------------------------------------------------------------------------------------------

void Chapter1_StreetBeforeStation::SteamObj::OnTimer(int timerId) {
    // Every case below sets its own timer again, so returning here is enough to break the chain
    // once SwitchOff has run.
    if (!active) return;
    switch (timerId) {
    case kSteamTrain:
        if (effectA) effectA->Play();
        if (effectB) effectB->Play();
        SetTimer(interval, kSteamTrain);
        PlaySfx("Chapter1_StreetBeforeStation/train_steam");
        break;
    case kSteamOther:
        if (effectC) effectC->Play();
        SetTimer(interval, kSteamOther);
        break;
    case kSteamPipe: {
        // The fourth spot comes up a little less often than the others, never a fifth.
        const size_t spot = size_t(RandomFloat(0, 3.99f));
        // The two lists are read with one index, so the spot must exist in both; with a shorter
        // list the puff is skipped but the timer goes on. A draw of 2.7 is cut to 2, which for the
        // pipe means position (453, 311) and rotation 27.
        if (effectA && spot < spotPositions.size() && spot < spotRotations.size()) {
            effectA->SetPos(spotPositions[spot].first, spotPositions[spot].second);
            effectA->SetRotation(spotRotations[spot]);
            effectA->Play();
        }
        // Each pause is drawn anew, so the pipe does not puff in a fixed rhythm as the train does
        // with its constant interval.
        SetTimer(RandomFloat(5, 10), kSteamPipe);
        break;
    }
    default:
        break;
    }
}

// Clears `active` as well as the timers, so that a late OnTimer cannot start a new round. The
// effect pointers may be null, since an object sets just the ones it uses.
void Chapter1_StreetBeforeStation::SteamObj::SwitchOff() {
    for (MagicParticleEffect *effect : {effectA, effectB, effectC})
        if (effect) effect->Stop(true);
    active = false;
    KillAllTimers();
}

// ---- the scene
// -----------------------------------------------------------------------------------------------

Chapter1_StreetBeforeStation::Chapter1_StreetBeforeStation(QuibApp *app, const std::string &parentSceneId)
    : KeySceneBase(app, parentSceneId, true) {}

CutSceneMonolog *Chapter1_StreetBeforeStation::GetMonolog() const {
    return currentMonolog.GetLive();
}

BaseGameObj *Chapter1_StreetBeforeStation::CreateObject(const std::string &id,
                                                        const SceneObjectRecord &record) {
    // The two branches get a class of their own; the rest is built by the base scene.
    if (id != "Chapter1-StreetBeforeStation_brunch3_f" && id != "Chapter1-StreetBeforeStation_branch2_f")
        return HoGameScene::CreateObject(id, record);
    auto *branch = new FgBranch(this, 1.0f, -1.0f);
    // The branch is shifted by 25 to the right and 25 up against its record: one recorded at (100,
    // 200) is set up at (125, 175).
    branch->Setup(record.layer, record.pos.x + 25, record.pos.y - 25, record.size.x, record.size.y);
    branch->SetStaticImageNarrow(record.image);
    return branch;
}

// Builds the plate and the three seed pictures as AnimSpriteExt, because FadeInAfterDelay sends
// them that class's fade command. For other ids it returns null and makes nothing.
BaseGameObj *Chapter1_StreetBeforeStation::CreateCloseUpObject(const std::string &objectId,
                                                               const SceneObjectRecord &record) {
    // The plate and the seeds fade in on their own timers.
    bool delayedFade = objectId == kPlateImage;
    for (const char *seeds : kSeedImages)
        delayedFade = delayedFade || objectId == seeds;
    if (!delayedFade) return nullptr;
    auto *sprite = new AnimSpriteExt(this);
    sprite->SetStaticImageNarrow(record.image);
    sprite->Setup(record.layer, record.pos.x, record.pos.y, record.size.x, record.size.y);
    return sprite;
}

void Chapter1_StreetBeforeStation::FadeInAfterDelay(BaseGameObj *obj, float fadeSeconds, float delaySeconds) {
    if (!obj) return;
    // The timer carries the command's arguments as text: the target alpha, then the fade time. A
    // fade of 0.25 seconds is sent as "255 0.250000".
    obj->SetNamedTimer(delaySeconds, AnimSpriteExt::kCmdFade, FormatString("%d %f", 255, fadeSeconds));
}

// Order matters here: the steam objects and the machinist's sprite are made first, because
// RefreshTrain near the end switches them off or fades them according to the saved state.
void Chapter1_StreetBeforeStation::Init() {
    auto *train = new SteamObj(this);
    AddToRender(0, train);
    train->interval = 15;
    train->SetTimer(15, kSteamTrain);
    train->effectA = CreateParticleEffect(L"CH1-StreetBeforeStation/shshshsh2", 6, 0, 0);
    train->effectB = CreateParticleEffect(L"CH1-StreetBeforeStation/listo4ki_pspspsh2", 6, 0, 0);
    // The effects are stopped right after creation, so that the first puff waits for the 15 second
    // timer.
    for (MagicParticleEffect *effect : {train->effectA, train->effectB})
        if (effect) effect->Stop(true);
    trainSteam = train;

    auto *pipe = new SteamObj(this);
    // Positions and rotations belong together by index; a spot added to one list needs its partner
    // in the other.
    pipe->spotPositions = {{378, 392}, {343, 493}, {453, 311}, {382, 309}};
    pipe->spotRotations = {60, 189, 27, 36};
    pipe->effectA = CreateParticleEffect(L"CH1-StreetBeforeStation/shshshsh_truba", 6, 0, 0);
    if (pipe->effectA) pipe->effectA->Stop(true);
    AddToRender(0, pipe);
    // The random part runs from 0 to 5, so the first puff comes after 5 to 10 seconds, the same
    // range that OnTimer uses later. A draw at half of kCRandMax gives 7.5 seconds.
    pipe->SetTimer(5 + 5 * float(CRand()) / kCRandMax, kSteamPipe);
    pipeSteam = pipe;

    auto *clouds = new cHeavenClouds(this);
    clouds->SetBand(0, 50);
    clouds->SetupDefault(24);

    currentMonolog.Reset();
    machinistSprite = CreateAnimSpriteNarrow("ANIM_MASHINIST_IDLE", 312, 174, 44, 114, 10);

    RefreshPilochkaCatcher();
    RefreshSunflower(0);
    RefreshDoorCloseUp(0, false);

    // The ways out start closed, and the game variables read below open the ones the story has
    // reached. A new exit should follow the same pattern, so that the result does not depend on
    // the catcher's earlier state.
    DisableCatcher("TELEPORT_TO_ENTOMOLOGIST_HAUSE");
    HideObject("CH1-StreetBeforeStation_cellar_f", 0);
    if (GetGameVarInt(L"IS_THE_THIRD_CHAPTER_STARTED", 0) != 0) {
        EnableCatcher("TELEPORT_TO_ENTOMOLOGIST_HAUSE");
        ShowObject("CH1-StreetBeforeStation_cellar_f", 0);
        // Moves the way back far outside the visible scene, so it can no longer be clicked once
        // the third chapter has begun.
        if (BaseGameObj *back = GetBackCatcher()) back->SetPos(-5000, 0);
        // The flag is set together with the remark, so later visits do not show it again.
        if (!Flag(L"IsShowBBT_After_Exp")) {
            SetSceneVarBool(L"IsShowBBT_After_Exp", true);
            HoMsg::ShowText(L"BB_CH1_STREET_BEFORE_STATION_I_COME_WITH_ENTOMOLOGI_HOUSE", 0);
        }
    }
    DisableCatcher("TELEPORT_TO_FOREST");
    DisableCatcher("CATHCER_HO");
    DisableCatcher("CLICK_TO_FOREST_LOCK");

    if (GetGameVarInt(L"CH3_Cab_MonologPart", 0) == 2) {
        // The state becomes kTrainGone when the cut-scene closes and not here, so a visit broken
        // off during the movie plays the departure again the next time.
        if (GetSceneVarIntIn(L"trainState", kTrainStanding, kTrainStanding, kTrainGone) != kTrainGone) {
            if (BaseGameObj *movie = FindObject("Departure_of_the_train_MOVIE")) {
                // Taken out before it is added again, so that the movie is not listed for drawing
                // twice.
                RemoveFromRender(movie);
                AddToRender(1, movie);
            }
            // Stays set for the whole cut-scene; OnMonologClosing clears it again.
            HideSceneLayer = true;
            StartMonolog(kDepartureMonolog);
            if (HintSystem *hints = HintsOf(this)) hints->ReopenTask(19);
            // Has to be set before the music is chosen at the end of Init, so that the forest
            // track already plays on the visit during which the train leaves.
            SetSceneVarBool(L"ID_IS_AFTER_GO_TRAIN", true);
        }
        // Exactly one of the two forest catchers is enabled: the real way once the scratch is
        // placed, otherwise the one that answers with a remark.
        EnableCatcher(GetGameVarInt(L"IS_SCRETCH_PLACED", 0) != 0 ? "TELEPORT_TO_FOREST"
                                                                  : "CLICK_TO_FOREST_LOCK");
        SetGameVarInt(L"CanStartSecondEntomologistHO", 1);
        if (GetGameVarInt(L"CH1-StreetBeforeStation-HO_complete_no_object_name", 0) != 0) {
            DisableCatcher("CATHCER_HO");
            CompleteHintTask(this, 19);
        } else {
            EnableCatcher("CATHCER_HO");
        }
    }

    // During the departure cut-scene the stored state is still the earlier one, so this sets up
    // the street with its train; the empty street comes from the refresh in OnMonologClosing.
    RefreshTrain(0);
    if (GetGameVarBool(L"Is_StreatBeforeSttaion_Disable_red_lamp"))
        HideObject("Chapter1-StreetBeforeStation_redlight_lm2", 0);
    PlayAmbientMusic(Flag(L"ID_IS_AFTER_GO_TRAIN") ? L"Res/Sounds/Music/forest.ogg"
                                                   : L"Res/Sounds/Music/CH1-StreetBeforeStation_amb.ogg",
                     true);
}

void Chapter1_StreetBeforeStation::RefreshPilochkaCatcher() {
    if (Flag(L"IS_PILOCHKA_TAKEN"))
        DisableCatcher("CATCHER_CLOSEUP_PILOCHKA");
    else
        EnableCatcher("CATCHER_CLOSEUP_PILOCHKA");
}

// With the seeds taken, the close-up has nothing left to offer: its catcher goes off and an open
// one is closed. Before that, the plate and seeds are kept invisible, as they appear only while
// the plate is being filled.
void Chapter1_StreetBeforeStation::RefreshSunflower(float seconds) {
    CloseUpLoaderBase *open = OpenCloseUp(this, kSunflowerCloseUp);
    if (Flag(L"IS_SEEDS_TAKEN")) {
        DisableCatcher("CATCHER_CLOSEUP_SUNFLOWER");
        if (open) open->Close();
        return;
    }
    EnableCatcher("CATCHER_CLOSEUP_SUNFLOWER");
    if (!open) return;
    FadeStep(this, kPlateImage, 0, seconds);
    for (const char *seeds : kSeedImages)
        FadeStep(this, seeds, 0, seconds);
}

// `opening` is true just when the close-up has been opened, which is when the glint spot and the
// owed note are due. The other callers pass false to bring the picture up to date.
void Chapter1_StreetBeforeStation::RefreshDoorCloseUp(float seconds, bool opening) {
    const bool leverTaken = Flag(L"IS_LEVER_TAKEN");
    if (opening && !leverTaken)
        if (GlintsDistribute *glints = GetGlints()) glints->AddGlintSpot(260, 380);
    CloseUpLoaderBase *open = OpenCloseUp(this, kDoorCloseUp);
    if (!open) return;
    if (leverTaken) open->HideObject("LEVER_lm", seconds);
    if (Flag(L"IS_FIRST_TIME_OPEN", true)) {
        CompleteHintTask(this, 14);
        // Cleared before the monologue starts, because OnMonologClosed comes back to this method
        // and would otherwise begin the talk a second time.
        SetSceneVarBool(L"IS_FIRST_TIME_OPEN", false);
        open->PlayMovie("MACHINISTIDLE_TALK", 0);
        PlayVoice(L"Res/Sounds/voices/CH1-StreetBeforeStation/machinist_first.ogg");
        StartMonolog(kTalkMonolog);
    } else if (opening) {
        // The talk's note comes as the talk ends; a game left during the talk still owes it.
        Journal::AddNote(5, true);
    }
}

// Applies the saved train state to catchers, pictures and effects. `seconds` is the fade time; 0
// switches at once, as needed when the scene loads or a movie covers the change.
void Chapter1_StreetBeforeStation::RefreshTrain(float seconds) {
    AnimSprite *machinist = machinistSprite.GetLive();
    switch (GetSceneVarIntIn(L"trainState", kTrainStanding, kTrainStanding, kTrainGone)) {
    case kTrainStanding:
        DisableCatcher("TELEPORT_TO_CAB");
        HideObject("CH1-StreetBeforeStation_opendoor_f", seconds);
        break;
    case kTrainFreed:
        DisableCatcher("CATCHER_CLICK_TRAIN");
        DisableCatcher("CATCHER_CLOSEUP_ON_WINDOW_TRAIN");
        EnableCatcher("TELEPORT_TO_CAB");
        for (const char *web : {"Chapter1-StreetBeforeStation_trainweb_f", "STREETBEFORESTATIONWEB",
                                "Chapter1-StreetBeforeStation_trainwebmashinist_f"})
            HideObject(web, seconds);
        ShowObject("CH1-StreetBeforeStation_opendoor_f", seconds);
        if (machinist) machinist->FadeTo(0, seconds, 0);
        break;
    // A loaded game may come here without passing through kTrainFreed in this session, so the
    // webs, the open door and the machinist are dealt with again.
    case kTrainGone:
        for (const char *catcher :
             {"CATCHER_CLICK_TRAIN", "CATCHER_CLOSEUP_ON_WINDOW_TRAIN", "TELEPORT_TO_CAB"})
            DisableCatcher(catcher);
        for (const char *gone : {"Chapter1-StreetBeforeStation_trainweb_f", "STREETBEFORESTATIONWEB",
                                 "Chapter1-StreetBeforeStation_train_f"})
            HideObject(gone, seconds);
        for (const char *effect :
             {"SMOKE", "SHSHSHSH_LONG2", "RAIN_CUP1", "RAIN_CUP2", "RAIN_CUP3", "RAIN_CUP4"})
            if (MagicParticleEffect *particles = FindMagicParticleEffect(effect)) particles->Stop(true);
        HideObject("Chapter1-StreetBeforeStation_trainwebmashinist_f", seconds);
        HideObject("CH1-StreetBeforeStation_opendoor_f", seconds);
        if (machinist) machinist->FadeTo(0, seconds, 0);
        // These timers would otherwise go on puffing steam and playing its sound where no train
        // stands.
        if (SteamObj *steam = GetTrainSteam()) steam->SwitchOff();
        if (SteamObj *steam = GetPipeSteam()) steam->SwitchOff();
        break;
    default:
        break;
    }
}

void Chapter1_StreetBeforeStation::StartMonolog(int id) {
    // The train cut-scenes have no text of their own. Their monologue serves to hold the scene
    // while the movie started in OnMonologVoice runs.
    if (id == kBurnWebMonolog || id == kDepartureMonolog) {
        StartSilentCutScene(this, id, currentMonolog, 1000.5f);
        return;
    }
    MonologParts parts(1);
    if (id == kTalkMonolog)
        MakeMonologPart(parts[0], L"TT_C1_STREETBEFORESTATION_MACHINIST_TALK", 1000, -1, true, 0.5f);
    else
        MakeMonologPart(parts[0], L"BB_CH1_STREET_BEFORE_STATION_DOOR_WINDOW_CLICK_CU", 1000, -1, true, 1.0f);
    currentMonolog = new CutSceneMonolog(this, 2, id, parts, this, false, true);
}

void Chapter1_StreetBeforeStation::OnTimer(int timerId) {
    // Scene timers belong to `plays`; the steam timers arrive at SteamObj::OnTimer instead.
    plays.OnTimer(timerId);
}

void Chapter1_StreetBeforeStation::OnCatcherClick(const std::string &name, bool) {
    const std::wstring held = HeldItem(this);
    if (name == "CATCHER_CLICK_TRAIN") {
        if (held == L"CH3-FLAMETHOWER") {
            // The flamethrower is only hidden for the cut-scene. OnMonologClosing removes it for
            // good, together with the change to kTrainFreed.
            if (auto *panel = dynamic_cast<InventoryPanel *>(GetInventoryPanel())) panel->HideHeldItem(0.25f);
            StartMonolog(kBurnWebMonolog);
        } else if (held == L"JAKOBACID") {
            HoMsg::ShowText(L"BB_CH1_STREET_BEFORE_STATION_TRAIN_CLICK_ACID", 0);
        } else if (held == L"NOTHING") {
            HoMsg::ShowWrongItemRemark(L"BB_CH1_STREET_BEFORE_STATION_TRAIN_CLICK", 0);
        } else {
            SayWrongItemRemark();
        }
    } else if (name == "CLICK_TO_FOREST_LOCK" && held == L"NOTHING") {
        // Reached with an empty hand only; a click with an item held gets no answer here.
        Journal::AddNote(37, true);
        HoMsg::ShowText(L"BB_FOREST_TRAIL_UNKNOWN", 0);
    }
}

void Chapter1_StreetBeforeStation::OnCloseUpOpened(const std::string &closeUpId) {
    if (closeUpId == kSunflowerCloseUp) {
        RefreshSunflower(0);
        HoMsg::ShowText(L"BB_CH1_STREET_BEFORE_STATION_SUNFLOWER_OPEN_CU", 0);
    } else if (closeUpId == kPilochkaCloseUp) {
        RefreshPilochkaCatcher();
        HoMsg::ShowText(L"BB_CH1_STREET_BEFORE_STATION_PILOCHKA_OPEN_CU", 0);
    } else if (closeUpId == kDoorCloseUp) {
        RefreshDoorCloseUp(0, true);
    }
}

void Chapter1_StreetBeforeStation::OnCloseUpClosed(const std::string &closeUpId) {
    if (closeUpId == kSunflowerCloseUp)
        RefreshSunflower(0);
    else if (closeUpId == kPilochkaCloseUp)
        RefreshPilochkaCatcher();
    else if (closeUpId == kDoorCloseUp)
        RefreshDoorCloseUp(0, false);
}

void Chapter1_StreetBeforeStation::OnCloseUpCatcherClick(const std::string &name, bool) {
    const std::wstring held = HeldItem(this);
    // Null when no close-up is open, hence the checks before each use below.
    CloseUpLoaderBase *open = mOpenCloseUps.empty() ? nullptr : mOpenCloseUps.back();
    if (name == "CATHCER_CLICK_SUNFLOWER_CU") {
        if (held != L"PLATE")
            return AnswerUnusedItem(this, L"BB_CH1_STREET_BEFORE_STATION_SUNFLOWER_CLICK_CU");
        // The empty plate leaves the cursor but stays in the inventory until SeedsCollected
        // exchanges it for the full one.
        if (auto *panel = dynamic_cast<InventoryPanel *>(GetInventoryPanel())) panel->HideHeldItem(0.25f);
        if (open) {
            open->PlayVertexAnim("PODSSEMKI_VAO", 0);
            open->PlayVertexAnim("NOGA_VAO", 0);
        }
        PlaySfx("Chapter1_StreetBeforeStation/get_seed");
        // The husks take three quarters of their animation's length to fade: an animation of 4
        // seconds gives a fade of 3, so they are gone before it stops.
        if (auto *husks = dynamic_cast<VertexAnimObj *>(FindStepObject(this, "PODSSEMKI_VAO")))
            husks->FadeTo(0, 0.75f * husks->GetDuration(), 0);
        FadeStep(this, kPlateImage, 255, 0.25f);
        if (open) open->PlayParticleEffect("SEMKI_PART", 0);
        // Start times of the three seed pictures, in the order of kSeedImages. With a fade of 0.25
        // seconds each, they are fully visible after 1.05, 1.95 and 2.75 seconds.
        const float delays[] = {0.8f, 1.7f, 2.5f};
        for (int i = 0; i < 3; ++i)
            FadeInAfterDelay(FindStepObject(this, kSeedImages[i]), 0.25f, delays[i]);
        // The scene takes no clicks until the seeds are in the plate, and gets them back at once when
        // the falling seeds have nothing to play.
        plays.PlayVertexAnim("PODSBEZ_VAO", 0, [this] { SeedsCollected(); });
    } else if (name == "CATHCER_CLICK_WINDOW_CU") {
        if (held != L"NOTHING") return HoMsg::ShowText(L"bb_this_wont_help", 0);
        if (open) open->PlayMovie("MACHINISTIDLE_CLICK", 0.25f);
        PlayVoice(L"Res/Sounds/voices/CH1-StreetBeforeStation/machinist_help.ogg");
        StartMonolog(kHelpMonolog);
    }
}

// Ends the pouring started in OnCloseUpCatcherClick. The plate is shown again before it is
// removed, undoing the earlier hiding, and the input layer goes back to 0 at the end.
void Chapter1_StreetBeforeStation::SeedsCollected() {
    if (auto *panel = dynamic_cast<InventoryPanel *>(GetInventoryPanel())) {
        panel->ShowHeldItem(0.25f);
        panel->RemoveHeldItem();
    }
    // Must come before RefreshSunflower, which reads it: with the flag still unset, the refresh
    // would leave the catcher on and the close-up open.
    SetSceneVarBool(L"IS_SEEDS_TAKEN", true);
    if (InventoryPanelBase *panel = GetInventoryPanel()) panel->AddItem(L"PLATEWITHSEEDS", 0, 0, 0, 0, false);
    RefreshSunflower(0);
    CompleteHintTask(this, 16);
    SetInputLayer(0);
}

void Chapter1_StreetBeforeStation::OnVertexAnimEnd(VertexAnimObj *obj) {
    // Without this call the callback given to PlayVertexAnim would not run, and the seeds would
    // not be collected.
    plays.OnVertexAnimEnd(obj);
}

// In both cases the flag is stored first, because the refresh that follows decides from it what to
// hide or disable.
void Chapter1_StreetBeforeStation::OnItemPickedUp(const std::wstring &itemId) {
    if (itemId == L"PILOCHKA") {
        SetSceneVarBool(L"IS_PILOCHKA_TAKEN", true);
        CompleteHintTask(this, 15);
        RefreshPilochkaCatcher();
        if (CloseUpLoaderBase *open = OpenCloseUp(this, kPilochkaCloseUp)) open->Close();
    } else if (itemId == L"LEVER") {
        SetSceneVarBool(L"IS_LEVER_TAKEN", true);
        RefreshDoorCloseUp(0, false);
        CompleteHintTask(this, 17);
    }
}

void Chapter1_StreetBeforeStation::OnMonologVoice(int id, int) {
    // The cut-scenes' movies end their monologues; without a movie the cut-scene ends at once.
    if (id == kBurnWebMonolog) {
        plays.PlayMovie(
            "Burn_web_MOVIE", 0, [this] { EndCutScene(currentMonolog); }, false);
        PlaySfx(kFlamethrowerSound);
    } else if (id == kDepartureMonolog) {
        plays.PlayMovie(
            "Departure_of_the_train_MOVIE", 0, [this] { EndCutScene(currentMonolog); }, false);
        PlaySfx(kPullAwaySound);
    }
}

void Chapter1_StreetBeforeStation::OnMonologPhraseEnded(int id, int) {
    if (GlintsDistribute *glints = GetGlints()) glints->SetEnabled(true);
    // The train cut-scenes have the ids from 1000 up, and the spoken monologues lie below. This
    // comparison, used again in OnMonologClosed, relies on that split, so a new spoken monologue
    // needs an id under 1000.
    if (id >= kBurnWebMonolog) return;
    StopVoice();
    if (id != kTalkMonolog) return;
    HideStepObject(this, "MACHINISTIDLE_TALK", 0);
    if (GlintsDistribute *glints = GetGlints()) glints->AddGlintSpot(260, 380);
}

// Stores the outcome of a train cut-scene while its last picture is still there: the street is
// refreshed at once, and the movie then fades for half a second over the finished result.
void Chapter1_StreetBeforeStation::OnMonologClosing(int id) {
    InventoryPanel *panel = dynamic_cast<InventoryPanel *>(GetInventoryPanel());
    const char *movieId = nullptr;
    if (id == kBurnWebMonolog) {
        if (panel) {
            panel->ShowHeldItem(0.25f);
            panel->RemoveHeldItem();
        }
        CompleteHintTask(this, 18);
        movieId = "Burn_web_MOVIE";
        SetSceneVarInt(L"trainState", kTrainFreed);
        RefreshTrain(0);
        StopSfx(kFlamethrowerSound);
    } else if (id == kDepartureMonolog) {
        HideSceneLayer = false;
        movieId = "Departure_of_the_train_MOVIE";
        SetGameVarInt(L"TRAIN_GONE", 1);
        SetSceneVarInt(L"trainState", kTrainGone);
        RefreshTrain(0);
        Journal::AddNote(36, true);
        StopSfx(kPullAwaySound);
    }
    // The machinist's talk and help have no cut-scene movie to close here; OnMovieEnd and
    // OnMonologPhraseEnded look after theirs.
    if (!movieId) return;
    HideObject(movieId, 0.5f);
    if (MovieObj *movie = FindMovieObj(movieId)) movie->CloseMovie(0.5f);
}

void Chapter1_StreetBeforeStation::OnMonologClosed(int id) {
    KeySceneBase::OnMonologClosed(id);
    CutSceneMonolog *monolog = currentMonolog.Get();
    // The handle is let go only if it is empty or still means the monologue that closed, so one
    // with another id started in the meantime is kept.
    if (!monolog || monolog->GetId() == id) currentMonolog.Reset();
    if (id >= kBurnWebMonolog) return;
    Journal::AddNote(5, true);
    RefreshDoorCloseUp(0, false);
}

void Chapter1_StreetBeforeStation::OnMovieEnd(MovieObj *movie) {
    // `plays` gets the first look and claims the movies it started itself. The machinist's two
    // movies were started through the close-up, so they are told apart by name below.
    if (plays.OnMovieEnd(movie)) return;
    const std::string name = movie->GetName();
    if (name == "MACHINISTIDLE_TALK") {
        // The phrase ends with its movie, so the text does not stay after the machinist has
        // stopped talking.
        SkipCutScenePhrase(currentMonolog);
        movie->FadeTo(0, 0.25f, 0);
        Journal::AddNote(5, true);
        RefreshDoorCloseUp(0, false);
    } else if (name == "MACHINISTIDLE_CLICK") {
        movie->FadeTo(0, 0.25f, 0);
        SkipCutScenePhrase(currentMonolog);
    }
}

} // namespace Mire
