/*
 * Runs a potion puzzle in which bottles must be poured in a fixed order. Progress lives in scene
 * variables (the step, one poured flag per bottle and two item flags), and the Refresh methods
 * rebuild the jar and the shelf from them, so a variable must be written before its refresh. A
 * catcher click starts a pour animation, whose marker leads to CheckStep and whose end leads to
 * BottlePoured. A wrong bottle starts a delayed Reset, while the last right one makes the potion
 * ready to take.
 */
#include "content/minigames_ch3_bonus/CE_Chemestry_MG.h"

#include "content/LocationSteps.h"
#include "content/minigames_ch3_bonus/PharmacyPotionShared.h"
#include "framework/MireProfile.h"
#include "gameui/HoMsg.h"
#include "media/MireSfxTable.h"
#include "objects/Easing.h"
#include "objects/MagicParticleEffect.h"
#include "objects/SceneObjectRecord.h"
#include "objects/VertexAnimObj.h"
#include "platform/MireString.h"
#include "scenes/InventoryPanelBase.h"

namespace Mire {

namespace {

using Game = CE_Chemestry_MG;
using namespace PharmacyPotion;

// The usual path is 2 (waiting for the items and the recipe), 0 (pouring), 4 (potion ready), then
// 1 (potion taken, scene left). Init picks the matching setup again on a later visit.
constexpr int kStateInPlay = 0, kStateTaken = 1, kStateNotStarted = 2, kStateReady = 4;
// Scene timers.
constexpr int kTimerLeave = 0, kTimerReset = 1;
// Valve timers.
constexpr int kTimerPressBack = 0, kTimerPressDone = 1, kTimerPressCall = 2;

constexpr int kPourLayer = 1;
// Init adds this marker to every bottle animation. Its showing is passed to plays, which was given
// BottlePours for it, and its hiding stops the bottle's particles.
constexpr int kPourMarker = -900;
// Nothing in Fail changes the state, so further pours can still be judged before this delay ends.
constexpr float kResetDelay = 2.3f;

const char kTakePotion[] = "CATHCER_TAKE_FINAL";
const char kVictory[] = "VICTORY_MP";
const char kStepKey[] = "MaintState";
const char kAcidInKey[] = "IsInsertHCL";
const char kSyringeInKey[] = "IsInsertSyringe";

// The animation name does three jobs: it finds the object, it is the scene variable key of the
// poured flag, and it is the key into bottleLayers. Changing one therefore also loses the stored
// flag.
struct Bottle {
    const char *animation;
    const char *catcher;
    int restLayer;
    const char *sound;
    const char *particles;
    int step; // its place in the recipe (0 first), -1 when it has none
};

// Row order is free, because the recipe follows the last column: HCL_VAO, SYRINGE_VAO, HG_VAO,
// SALVIA_VAO, P_VAO, AS_VAO. The four rows with -1 can never equal a step, so pouring one is
// always a mistake.
const Bottle kBottles[] = {
    {"SI_VAO", "CATHCER_CLICK_SI", 8, "CE_apteka/bottle_action", "SI_KRYATALS_MP", -1},
    {"NA_VAO", "CATHCER_CLICK_NA", 8, "CE_apteka/pour_action", "NA_SAND_MP", -1},
    {"P_VAO", "CATHCER_CLICK_P", 8, "CE_apteka/pour_action", "P_SAND_MP", 4},
    {"CL_VAO", "CATHCER_CLICK_CL", 12, "CE_apteka/probirka_action", "CL_BOATLE_MP", -1},
    {"HCL_VAO", "CATHCER_CLICK_HCL", 12, "CE_apteka/probirka_action", "HCL_BOATLE_MP", 0},
    {"HG_VAO", "CATHCER_CLICK_HG", 12, "CE_apteka/probirka_action", "HG_BOATLE_MP", 2},
    {"HUPERI_VAO", "CATHCER_CLICK_HIPERY", 14, "CE_apteka/bottle_action", "3BROWN_BOATLES_MP", -1},
    {"AS_VAO", "CATHCER_CLICK_AS", 14, "CE_apteka/bottle_action", "3BROWN_BOATLES_MP", 5},
    {"SALVIA_VAO", "CATHCER_CLICK_SALVIA", 14, "CE_apteka/bottle_action", "3BROWN_BOATLES_MP", 3},
    {"SYRINGE_VAO", "CATHCER_CLICK_SYRINGE", 15, "CE_apteka/syringe_action", "SHPRIC_MP", 1},
};

// An empty or unknown name gives nullptr. CheckStep relies on this once Reset has cleared
// currentBottle.
const Bottle *BottleByAnimation(const std::string &id) {
    for (const Bottle &bottle : kBottles)
        if (id == bottle.animation) return &bottle;
    return nullptr;
}

const Bottle *BottleByCatcher(const std::string &name) {
    for (const Bottle &bottle : kBottles)
        if (name == bottle.catcher) return &bottle;
    return nullptr;
}

std::string JarLayer(int k) {
    return FormatString(kJarLayerFormat, k);
}

// The count of right pours so far is also the recipe place due next: at 2 the next right bottle is
// HG_VAO, whose step is 2.
int Step() {
    return GetSceneVarIntIn(WidenString(kStepKey), 0, 0, Game::kSteps);
}

bool SceneFlag(const char *key) {
    return GetSceneVarBool(WidenString(key), false);
}

} // namespace

// ---- ApplyObj

Game::ApplyObj::ApplyObj(Game *owner) : MiniGameApplyObj(owner), game(owner) {}

// Takes the two items in either order, one per click, with acid telling which of them was brought.
// The object stays after the first item, and also after both while the recipe is unread, since
// ReadyToPlay needs all three.
void Game::ApplyObj::OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) {
    if (!IsSingleLeftClick(button, clickCount)) return;
    bool acid = false;
    if (!BringsAnItem(game, SceneFlag(kAcidInKey) && SceneFlag(kSyringeInKey), acid)) return;
    PlaySfx(acid ? "CE_apteka/put_probirka" : "CE_apteka/put_syringe");
    CompleteHintTask(game, acid ? kTaskAcid : kTaskSyringe);
    SetGameVarBool(acid ? kAcidAdded : kSyringeAdded, true);
    game->GetInventoryPanel()->RemoveHeldItem();
    SetSceneVarBool(WidenString(acid ? kAcidInKey : kSyringeInKey), true);
    game->ShowObject(acid ? "HCL_VAO" : "SYRINGE_VAO", 0.3f);
    // Input moves to layer 1 for the 0.3 seconds in which the bottle fades in.
    game->SetInputLayer(1);
    game->SetInputLayerDelayed(0, 0.3);
    if (game->ReadyToPlay()) {
        game->SetGameState(kStateInPlay);
        Destroy();
    }
}

// ---- Valve

Game::Valve::Valve(Game *owner, const std::string &id, const SceneObjectRecord &record)
    : Sprite(owner), game(owner), restWidth(record.size.x), restHeight(record.size.y),
      pressedWidth(record.size.x * 0.9f), pressedHeight(record.size.y * 0.9f) {
    owner->AddToRender(0, this);
    Setup(record.layer, record.pos.x, record.pos.y, record.size.x, record.size.y);
    SetName(id);
    SetImageNarrow(record.image);
    SetMouseListener(this);
}

// Both hover cursors and clicks pass through this test, so the valve is inert outside play and
// during its own press.
bool Game::Valve::Responds() const {
    return game->GetGameState() == kStateInPlay && !busy;
}

void Game::Valve::OnMouseEnter(BaseGameObj *) {
    if (Responds()) ShowWorkCursor(mScene);
}

void Game::Valve::OnMouseLeave(BaseGameObj *) {
    if (Responds()) ShowArrowCursor(mScene);
}

// Of the press looks this button only shrinks: the others (turn, slide, cross-fade) are unused.
void Game::Valve::OnMouseUp(BaseGameObj *, float, float, int, int) {
    if (!Responds()) return;
    ShowArrowCursor(mScene);
    // Stays set until kTimerPressDone, so a second click cannot start overlapping size changes.
    // The size goes down in the first half of pressSeconds and back in the second, for example 100
    // to 90 to 100 wide.
    busy = true;
    SizeTo(pressSeconds / 2, kEaseLinear, pressedWidth, pressedHeight);
    SetTimer(pressSeconds / 2, kTimerPressBack);
    SetTimer(pressSeconds, kTimerPressDone);
    SetTimer(callDelay, kTimerPressCall);
}

void Game::Valve::OnTimer(int timerId) {
    switch (timerId) {
    case kTimerPressBack:
        SizeTo(pressSeconds / 2, kEaseLinear, restWidth, restHeight);
        break;
    case kTimerPressDone:
        busy = false;
        break;
    case kTimerPressCall:
        // Holds input off for one second, the same time Reset takes to fade the jar.
        game->SetInputLayer(1);
        game->SetInputLayerDelayed(0, 1.0);
        game->ResetIfInPlay(callParameter);
        break;
    default:
        break;
    }
}

// ---- the scene

Game::CE_Chemestry_MG(QuibApp *app, const std::string &parentSceneId)
    : MiniGameSceneBase(app, parentSceneId, false), plays(std::make_unique<ScriptedPlays>(this, true)) {}

Game::~CE_Chemestry_MG() = default;

BaseGameObj *Game::CreateObject(const std::string &id, const SceneObjectRecord &record) {
    if (id == "CE-Pharmacy-PotionMG_reset_f") return new Valve(this, id, record);
    return MiniGameSceneBase::CreateObject(id, record);
}

bool Game::ReadyToPlay() const {
    return SceneFlag(kAcidInKey) && SceneFlag(kSyringeInKey) && GetGameVarBool(kRecipeRead);
}

// The jar and shelf are rebuilt from the scene variables before the state is examined, so a
// half-finished mixture comes back as it was left.
void Game::Init() {
    MiniGameSceneBase::Init();
    PlayAmbientMusic(L"Res/Sounds/Music/Ambients_CE/CE_apteka.ogg", true);
    if (TextML *caption = GetTipText()) caption->SetTextKey(kCaption);
    RefreshJar(0);
    RefreshBottles(false);
    // Covers a recipe read after both items went in: the state moves on here, before the switch,
    // so no ApplyObj is made for a game that needs no more items.
    if (ReadyToPlay() && GetGameState() == kStateNotStarted) SetGameState(kStateInPlay);
    for (const Bottle &bottle : kBottles)
        bottleLayers[bottle.animation] = bottle.restLayer;

    switch (GetGameState()) {
    case kStateTaken:
        HideJar(0.3f);
        SetInputLayer(1);
        SetTimer(kTimerLeave, 0.2);
        break;
    case kStateNotStarted:
        // These two bottles come from the player's items, so each stays hidden until ApplyObj sets
        // its flag and shows it.
        if (!SceneFlag(kSyringeInKey)) HideObject("SYRINGE_VAO", 0);
        if (!SceneFlag(kAcidInKey)) HideObject("HCL_VAO", 0);
        applyObj = new ApplyObj(this);
        break;
    case kStateReady:
        if (MagicParticleEffect *victory = FindMagicParticleEffect(kVictory)) {
            victory->SetLoopMode(1);
            victory->Play();
        }
        break;
    default:
        break;
    }
    for (const Bottle &bottle : kBottles)
        if (VertexAnimObj *animation = FindVertexAnimObj(bottle.animation)) animation->AddMarker(kPourMarker);
}

void Game::HideJar(float seconds) {
    for (int k = 1; k <= kJarLayers; ++k)
        HideObject(JarLayer(k), seconds);
    HideObject(kJarFront, seconds);
    HideObject(kJarBack, seconds);
}

// Layers count from 1 and only the one equal to the step shows, so at step 0 every layer is
// hidden. The potion's catcher is turned off first and comes back only at the last step.
void Game::RefreshJar(float seconds) {
    DisableCatcher(kTakePotion);
    const int step = Step();
    for (int k = 1; k <= kJarLayers; ++k) {
        if (k == step)
            ShowObject(JarLayer(k), seconds);
        else
            HideObject(JarLayer(k), seconds);
    }
    if (step != kSteps) return;
    for (const Bottle &bottle : kBottles)
        DisableCatcher(bottle.catcher);
    EnableCatcher(kTakePotion);
}

// Sets each bottle to its first or last frame by its poured flag, leaving out currentBottle, whose
// animation has its own course. With keepAnimations only the catchers change.
void Game::RefreshBottles(bool keepAnimations) {
    for (const Bottle &bottle : kBottles) {
        const bool poured = SceneFlag(bottle.animation);
        if (!keepAnimations && currentBottle != bottle.animation) {
            if (poured)
                ShowVertexAnimLastFrame(bottle.animation, 0);
            else
                ShowVertexAnimFirstFrame(bottle.animation, 0);
        }
        if (poured)
            DisableCatcher(bottle.catcher);
        else
            EnableCatcher(bottle.catcher);
    }
    // The loop above has just enabled the bottles the recipe did not use, so a finished potion
    // must disable them again.
    if (Step() != kSteps) return;
    for (const Bottle &bottle : kBottles)
        DisableCatcher(bottle.catcher);
    EnableCatcher(kTakePotion);
}

// currentBottle is set before the play starts because CheckStep, run from the marker, reads it.
// The bottle moves to kPourLayer for the pour, and BottlePoured puts it back.
void Game::OnCatcherClick(const std::string &name, bool success) {
    MiniGameSceneBase::OnCatcherClick(name, success);
    if (const Bottle *bottle = BottleByCatcher(name)) {
        currentBottle = bottle->animation;
        if (VertexAnimObj *animation = FindVertexAnimObj(bottle->animation)) animation->SetLayer(kPourLayer);
        PlaySfx(bottle->sound);
        // The shelf waits for the pour; a bottle without its animation pours at once.
        plays->PlayVertexAnim(
            bottle->animation, 0, [this, bottle] { BottlePoured(bottle->animation); }, kPourMarker,
            [this, bottle] { BottlePours(bottle->animation); });
        return;
    }
    if (name != kTakePotion) return;
    // The potion is handed over only to an empty hand; otherwise the state and the jar stay as
    // they are and the click can be repeated.
    if (!IsHandEmpty(this)) {
        SayWrongItemRemark();
        return;
    }
    SetInputLayer(1);
    if (InventoryPanelBase *panel = GetInventoryPanel()) panel->AddItem(kPotionPickUp, 0, 0, 0, 0, false);
    SetGameState(kStateTaken);
    CompleteHintTask(this, kTaskPotion);
    SetTimer(kTimerLeave, 1.5);
    HideJar(0.3f);
    if (MagicParticleEffect *victory = FindMagicParticleEffect(kVictory)) victory->Stop(true);
}

void Game::OnVertexAnimMarkerShow(VertexAnimObj *obj, BaseGameObj *, int markerId, int) {
    plays->OnVertexAnimMarker(obj, markerId);
}

void Game::OnVertexAnimMarkerHide(VertexAnimObj *obj, BaseGameObj *, int markerId, int) {
    if (markerId != kPourMarker || !obj) return;
    if (const Bottle *bottle = BottleByAnimation(obj->GetName()))
        if (MagicParticleEffect *particles = FindMagicParticleEffect(bottle->particles)) particles->Stop(false);
}

void Game::OnVertexAnimEnd(VertexAnimObj *obj) {
    plays->OnVertexAnimEnd(obj);
}

// The name comes from a kBottles row through the lambda in OnCatcherClick, so the lookup finds its
// entry.
void Game::BottlePours(const char *animation) {
    if (MagicParticleEffect *particles = FindMagicParticleEffect(BottleByAnimation(animation)->particles))
        particles->Play();
    CheckStep();
}

// Sets currentBottle again, since a Reset during the pour may have cleared it and the layer lookup
// below depends on it.
void Game::BottlePoured(const char *animation) {
    currentBottle = animation;
    RefreshBottles(false);
    SetInputLayer(0);
    if (VertexAnimObj *obj = FindVertexAnimObj(animation)) obj->SetLayer(bottleLayers[currentBottle]);
}

// The poured flag is set before the recipe is checked, so a wrong bottle is used up too until
// Reset. At step 2, HG_VAO gives 3, while SI_VAO calls Fail and leaves 2. The step is stored
// before RefreshJar, which reads it back.
void Game::CheckStep() {
    const Bottle *bottle = BottleByAnimation(currentBottle);
    int step = Step();
    if (bottle) {
        SetSceneVarBool(WidenString(bottle->animation), true);
        if (bottle->step == step)
            ++step;
        else
            Fail();
    }
    SetSceneVarInt(WidenString(kStepKey), step);
    RefreshJar(0.3f);
    if (step == kSteps) PotionReady();
}

// Reached from the last right pour and from Skip.
void Game::PotionReady() {
    // A spoilt mixture still waiting to be poured away would take the potion with it.
    KillTimer(kTimerReset);
    SetGameState(kStateReady);
    HoMsg::ShowText(L"BB_CE_PHARMACY_MG_WIN", 0);
    if (MagicParticleEffect *victory = FindMagicParticleEffect(kVictory)) {
        victory->SetLoopMode(1);
        victory->Play();
    }
}

void Game::Fail() {
    PlaySfx("CE_apteka/mistake_02");
    if (MagicParticleEffect *fail = FindMagicParticleEffect("FAIL_MP")) fail->Play();
    HoMsg::ShowText(L"BB_CE_PHARMACY_MG_FAIL", 0);
    SetTimer(kTimerReset, kResetDelay);
}

// Clears the step and all poured flags but keeps both item flags, so the acid and the syringe need
// not be brought again.
void Game::Reset() {
    SetSceneVarInt(WidenString(kStepKey), 0);
    for (const Bottle &bottle : kBottles)
        SetSceneVarBool(WidenString(bottle.animation), false);
    currentBottle.clear();
    RefreshJar(1.0f);
    RefreshBottles(true);
}

// The state is tested again because the valve calls this from a timer, and the potion may have
// become ready since the click.
void Game::ResetIfInPlay(int) {
    if (GetGameState() == kStateInPlay) Reset();
}

void Game::OnTimer(int timerId) {
    MiniGameSceneBase::OnTimer(timerId);
    if (timerId == kTimerLeave)
        LeaveThroughBackCatcher(this);
    else if (timerId == kTimerReset)
        Reset();
}

// Writes the final step without touching the poured flags; RefreshJar then disables the bottles
// and enables the potion's catcher from the step alone.
void Game::Skip() {
    MiniGameSceneBase::Skip();
    SetSceneVarInt(WidenString(kStepKey), kSteps);
    RefreshJar(0.5f);
    PotionReady();
}

} // namespace Mire
