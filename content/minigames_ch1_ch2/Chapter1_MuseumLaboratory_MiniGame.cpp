/*
 * Runs the laboratory table: ingredients are put down from the inventory, then burners, spoons,
 * sugar and the feather must be used in one fixed order to brew an acid, which the valve pours
 * into a cup. Most clicks only set a scene timer whose number is the step or event, and OnTimer
 * carries it out. RunStep appends the step to playedSteps and saves its flag; a later timer has
 * CheckRecipe judge the list. Init rebuilds the table from those flags. While a piece is carried
 * or a step plays, input layer 1 keeps the other pieces out of reach.
 */
#include "content/minigames_ch1_ch2/Chapter1_MuseumLaboratory_MiniGame.h"

#include "content/MiniGameHelpers.h"
#include "content/chapter1/Chapter1_Museum.h"
#include "framework/MireProfile.h"
#include "framework/QuibApp.h"
#include "gameui/HoMsg.h"
#include "media/MireMusicManager.h"
#include "media/MireSfxTable.h"
#include "objects/Easing.h"
#include "objects/MagicParticleEffect.h"
#include "objects/SceneObjectRecord.h"
#include "objects/VertexAnimObj.h"
#include "objects/VertexAnimationManager.h"
#include "scenes/InventoryPanelBase.h"

#include <algorithm>

namespace Mire {

namespace {

using Game = Chapter1_MuseumLaboratory_MiniGame;

// The state stays 2 while ingredients are missing and becomes 0 on the first visit with all of
// them put down. Filling or taking the cup stores 4. A stored 1 turns into 4 when the skip run
// fills the cup or, failing that, in the next Init.
constexpr int kStateInPlay = 0, kStateSkipped = 1, kStateNotStarted = 2, kStateFinished = 4;

// Scene timer events; 0 to 8 are the steps of the same numbers.
constexpr int kEventRecipeDone = 9, kEventValve = 10, kEventSkipRun = 11, kEventEndBigPollen = 12,
              kEventEndSmallPollen = 13, kEventEndBigMoss = 14, kEventEndSmallMoss = 15, kEventEndSugar = 16,
              kEventEndFeather = 17, kEventCupPoured = 18, kEventTakeCup = 19, kEventEnd = 20,
              kEventInTheCup = 21, kEventCheck = 22, kEventShowAcid = 23, kEventLeave = 24;
// The carrier's own timers.
constexpr int kTimerReturn = 1, kTimerReturned = 2;

// Hint tasks: 80 is completed when the acid is in the cup, 81 when the cup has been taken.
constexpr int kTaskFinished = 80, kTaskTakeCup = 81;

// Fade adds this prefix itself and takes the short name; FindObject, HideObject and ShowObject
// need Id() around it.
const char kPrefix[] = "CH1-laboratory-Minigame-vehicle_";
std::string Id(const char *name) {
    return std::string(kPrefix) + name;
}

const char kBackground[] = "fon_f";
const char kValvePressed[] = "ventil2_a";
const char kCupLiquid[] = "vodachashka_a";
// Used twice: as the cup's picture, and in CreateObject as the record that gives the cup its click
// area.
const char kCup1[] = "chashka1_f";
const char kCup2[] = "chashka2_f";
const char kBottle[] = "butilka_a";
const char kBlue[] = "vodablue_f";
const char kGreen[] = "vodagreen_f";
const char kPink[] = "vodapink_f";
const char kMossBig[] = "iamkamox1_f";
const char kMossSmall[] = "iamkamox2_f";
const char kPollenBig[] = "iamkapilca1_a";
const char kPollenSmall[] = "iamkapilca2_a";

// Indexed by step number. A flag tells that a step was done but not when, so the playing order is
// lost between visits and StepsFromFlags has to assume one.
const wchar_t *const kStepFlags[Game::kStepCount] = {
    L"EV_RED_BUTTON_CLICK",    L"EV_YELLOW_BUTTON_CLICK", L"EV_PURPLE_BUTTON_CLICK",
    L"EV_BIG_GREEN_POW_ADD",   L"EV_BIG_RED_POW_ADD",     L"EV_SMALL_RED_POW_ADD",
    L"EV_SMALL_GREEN_POW_ADD", L"EV_SUGAR_ADD",           L"EV_FEATHER_ADD"};

// The order a later visit rebuilds the steps in: the recipe, then the two steps outside it.
const int kRestoreOrder[Game::kStepCount] = {1, 6, 7, 2, 8, 4, 0, 3, 5};

// Read in parallel with the two tables below, all three by the same effect index in Init. Entry 6
// is the only one with loop value 0. A new effect needs its row at the same place in each table.
const wchar_t *const kEffectNames[] = {L"CH1-Museum-Lab-MG/fire1",   L"CH1-Museum-Lab-MG/fire2",
                                       L"CH1-Museum-Lab-MG/fire3",   L"CH1-Museum-Lab-MG/Steam",
                                       L"CH1-Museum-Lab-MG/kipenie", L"CH1-Museum-Lab-MG/Lighting",
                                       L"CH1-Museum-Lab-MG/Wrong"};
const int kEffectLayers[] = {23, 23, 23, 10, 10, 14, 0};
const int kEffectLoops[] = {1, 1, 1, 1, 1, 1, 0};

// The three burners by step (0 red, 1 yellow, 2 violet), with their flames.
struct Burner {
    // Tables of these are indexed by step number, so the rows must keep the order red, yellow,
    // violet: step 2 finds kVioletBurner with kFire1.
    Game::Piece piece;
    int flame; // an Effect of the game
};

// A spoon or a carried piece put somewhere: the step's look, sounds and the event that ends it.
struct StepInfo {
    const wchar_t *animation;
    // A spoon is hidden while the animation plays and comes back in EndStepAnimation; sugar and
    // feather stay used until ResetRecipe returns them.
    Game::Piece piece;
    int area;               // the jar switched off, -1 for none
    const char *portion;    // the portion shown, null for none
    const char *soundFirst; // before the step, null for none
    const char *soundAfter; // after the animation starts, null for none
    // These do not follow the step order: step 3 ends with event 14, step 4 with 12 and step 5
    // with 13. OnTimer turns the event back into its step, so both places must change together.
    int endEvent;
};

// Accepts steps 3 to 8 only, because the row is step - 3: step 7 gives row 4, the sugar. Steps 0
// to 2 would index before the table, so RunStep and RestoreSteps branch the burners off first.
const StepInfo &InfoOf(int step) {
    static const StepInfo steps[] = {
        {L"BIGLOJKA2", Game::kBigSpoon, Game::kMossJar, kMossBig, nullptr, "Chapter1_Laboratory/pour_moss",
         kEventEndBigMoss},
        {L"BIGLOJKA1", Game::kBigSpoon, Game::kPollenJar, kPollenBig, nullptr,
         "Chapter1_Laboratory/pour_pollen", kEventEndBigPollen},
        {L"LITTLELOJKA1", Game::kSmallSpoon, Game::kPollenJar, kPollenSmall,
         "Chapter1_Laboratory/drop_pollen", "Chapter1_Laboratory/pour_pollen", kEventEndSmallPollen},
        {L"LITTLELOJKA2", Game::kSmallSpoon, Game::kMossJar, kMossSmall, "Chapter1_Laboratory/drop_moss",
         "Chapter1_Laboratory/pour_moss", kEventEndSmallMoss},
        {L"SAHAR", Game::kSugar, -1, nullptr, "Chapter1_Laboratory/drop_sugar", nullptr, kEventEndSugar},
        {L"PERO", Game::kFeather, -1, nullptr, "Chapter1_Laboratory/drop_feather",
         "Chapter1_Laboratory/put_feather", kEventEndFeather},
    };
    return steps[step - 3];
}

// The ingredients of the table, in the order the table shows them.
struct Ingredient {
    const wchar_t *item;
    const char *sound;
    int task;
    const wchar_t *flag;
    // The same fact as flag, kept as a game variable; RefreshIngredients sets it to 1 whenever it
    // finds the flag set.
    const wchar_t *placedKey;
};
// RefreshIngredients addresses the rows by literal index, from 0 for the feather to 5 for the
// sugar, so they cannot be reordered here alone. The number of rows is also the count at which the
// table is full.
const Ingredient kIngredients[] = {
    {L"FEATHER", "Chapter1_Laboratory/feather", 78, L"IS_FEATHER_PUT", L"IS_LABFEATHER_PLACED"},
    {L"DUST", "Chapter1_Laboratory/pollen", 75, L"IS_DUST_PUT", L"IS_LABPOWDER_PLACED"},
    {L"LEJDENJAR", "Chapter1_Laboratory/spark_flask", 79, L"IS_LEJDENJAR_PUT", L"IS_LABJAR_PLACED"},
    {L"MOSS", "Chapter1_Laboratory/put_moss", 76, L"IS_MOSS_PUT", L"IS_LABMOSS_PLACED"},
    {L"BOTTLE", "Chapter1_Laboratory/bottle", 77, L"IS_BOOTLE_PUT", L"IS_LABKETCHUP_PLACED"},
    {L"ANTACID", "Chapter1_Laboratory/sugar", 74, L"IS_ANTACID_PUT", L"IS_LABSUGAR_PLACED"},
};

void Fade(HoGameScene *scene, const char *name, int alpha, float seconds) {
    FadeLinear(scene->FindObject(Id(name)), alpha, seconds);
}

void SetMouse(BaseGameObj *obj, bool on) {
    if (obj) obj->SetMouseEnabled(on);
}

// The last frame of the animation, where it rests without playing.
void RestAtLastFrame(VertexAnimObj *obj) {
    // Stopping comes first, then the frame is set by hand: 30 frames give index 29, and an
    // animation without frames stays at 0 instead of -1.
    obj->Stop(false);
    if (const VertexAnimation *animation = obj->GetAnimation())
        obj->mFrame = float(std::max(0, animation->frameCount - 1));
}

} // namespace

// Yellow burner, small spoon of moss, sugar, violet burner, feather, big spoon of pollen, red
// burner. kRestoreOrder must begin with the same seven steps, or a correct brew would be judged
// wrong after a return to the scene.
const std::array<int, Game::kRecipeLength> Game::kRecipe = {1, 6, 7, 2, 8, 4, 0};

// Compares only as far as both lists reach. {1, 6} is Partial, {1, 7} is Wrong at the second step,
// and an empty list is Partial. Steps played beyond the seventh are not looked at, so a complete
// recipe stays Complete.
Game::Verdict Game::JudgeSteps(const std::vector<int> &played) {
    const size_t compared = std::min(played.size(), kRecipe.size());
    for (size_t i = 0; i < compared; ++i)
        if (played[i] != kRecipe[i]) return Verdict::Wrong;
    return compared == kRecipe.size() ? Verdict::Complete : Verdict::Partial;
}

// Puts the steps done into recipe order, with 3 and 5 at the end. Flags for 2, 3 and 1 give {1, 2,
// 3}, whatever order they were played in.
std::vector<int> Game::StepsFromFlags(const std::array<bool, kStepCount> &flags) {
    std::vector<int> steps;
    for (int step : kRestoreOrder)
        if (flags[size_t(step)]) steps.push_back(step);
    return steps;
}

const wchar_t *Game::StepFlag(int step) {
    return step >= 0 && step < kStepCount ? kStepFlags[step] : L"";
}

// ---- the game

Game::Chapter1_MuseumLaboratory_MiniGame(QuibApp *app, const std::string &parentSceneId)
    : MiniGameSceneBase(app, parentSceneId, false) {
    carrier = new InteractiveCatcher(this);
}

Game::~Chapter1_MuseumLaboratory_MiniGame() = default;

Game::ApplyObj *Game::GetApplyObj() const {
    return applyObj.GetLive();
}

Game::ActiveObj *Game::GetPiece(Piece piece) const {
    return pieces[size_t(piece)];
}

Game::ActiveButton *Game::GetButton(Piece piece) const {
    // The cast relies on the order of Piece: everything from kRedBurner on was created as an
    // ActiveButton, while the spoons, the sugar and the feather come before it.
    return piece >= kRedBurner ? static_cast<ActiveButton *>(pieces[size_t(piece)]) : nullptr;
}

Game::ActiveCatcher *Game::GetArea(Area area) const {
    return areas[size_t(area)];
}

// Makes special objects for eight pieces, lays an extra click area over four pictures and hands
// other ids to the base class. The pointers in pieces and areas are filled here alone, which is
// why the other methods test a piece for null before using it.
BaseGameObj *Game::CreateObject(const std::string &id, const SceneObjectRecord &record) {
    static const struct {
        const char *name;
        Piece piece;
    } kPieces[] = {{"logka1krepl_a", kBigSpoon},
                   {"logka2kreplen_a", kSmallSpoon},
                   {"saxar_a", kSugar},
                   {"pero_a", kFeather},
                   {"knopkared_a", kRedBurner},
                   {"knopkayellow_a", kYellowBurner},
                   {"knopkaviolet_a", kVioletBurner},
                   {"ventil1_a", kValve}};
    static const struct {
        const char *name;
        Area area;
    } kAreas[] = {{"mox_f", kMossJar}, {"pilca_f", kPollenJar}, {"zaplatkastrulia2_f", kPot}, {kCup1, kCup}};

    for (const auto &row : kPieces) {
        if (id != Id(row.name)) continue;
        ActiveObj *piece = nullptr;
        // The order of Piece decides the class: spoons first, then sugar and feather, then the
        // three burners and the valve. A piece inserted elsewhere in the enum would get the wrong
        // one.
        if (row.piece <= kSmallSpoon)
            piece = new ActiveSpoon(this, row.piece, record);
        else if (row.piece <= kFeather)
            piece = new ActiveObj(this, row.piece, record);
        else
            piece = new ActiveButton(this, row.piece, record);
        pieces[size_t(row.piece)] = piece;
        return piece;
    }
    for (const auto &row : kAreas) {
        if (id != Id(row.name)) continue;
        auto *area = new ActiveCatcher(this, row.area, record);
        areas[size_t(row.area)] = area;
        // The loader also makes the record's own picture, under the slightly larger area.
        return nullptr;
    }
    return MiniGameSceneBase::CreateObject(id, record);
}

void Game::Init() {
    // Has to be read before RefreshAcid below, which already decides by it whether the cup is
    // full, empty or gone.
    acidTaken = GetGameVarInt(L"IS_LABFULLJAR_TAKEN", 0) == 1;
    MiniGameSceneBase::Init();
    PlayAmbientMusic(L"Res/Sounds/Music/CH1-Museum-Laboratory_amb.ogg", true);
    RefreshAcid();
    for (int i = 0; i < kEffectCount; ++i)
        effects[size_t(i)] = CreateParticleEffect(kEffectNames[i], kEffectLayers[i], kEffectLoops[i], 0);
    for (const char *water : {kBlue, kGreen, kPink})
        if (BaseGameObj *obj = FindObject(Id(water))) obj->FadeTo(0, 0.25f, 0);
    // Every effect starts silent; those that belong to the saved state are started again by
    // RestoreSteps or, for the sparks, by RefreshIngredients.
    for (int i = 0; i < kEffectCount; ++i)
        StopEffect(Effect(i));
    if (TextML *caption = GetTipText()) caption->SetTextKey(L"CH1-laboratory-minigame");
    for (const char *hidden : {"logka1pilca_a", "logka2pilca_a", "verxpilcalogka1_a", "verxpilcalogka2_a"})
        if (BaseGameObj *obj = FindObject(Id(hidden))) obj->SetVisible(false);

    // Shadows and second pictures are attached before the state is looked at, because RestoreSteps
    // and the ApplyObj constructor already fade them.
    if (ActiveObj *feather = pieces[kFeather]) feather->SetShadow(FindAnimSprite(Id("pero_s")));
    if (ActiveObj *sugar = pieces[kSugar]) sugar->SetShadow(FindAnimSprite(Id("saxar_s")));
    static const struct {
        Piece piece;
        const char *pressed;
    } kPressed[] = {{kRedBurner, "knopkared2_a"},
                    {kYellowBurner, "knopkayellow2_a"},
                    {kVioletBurner, "knopkaviolet2_a"},
                    {kValve, kValvePressed}};
    for (const auto &row : kPressed)
        if (ActiveButton *button = GetButton(row.piece))
            button->SetPressedPicture(FindAnimSprite(Id(row.pressed)));
    if (auto *spoon = static_cast<ActiveSpoon *>(pieces[kBigSpoon]))
        spoon->SetLoadedPicture(FindAnimSprite(Id("logka1mox_a")));
    if (auto *spoon = static_cast<ActiveSpoon *>(pieces[kSmallSpoon]))
        spoon->SetLoadedPicture(FindAnimSprite(Id("logka2mox_a")));

    switch (GetGameState()) {
    case kStateNotStarted:
        // Putting down the last ingredient ends that visit without changing the state. This flag
        // is what tells the next visit that brewing can begin; until then the hot-spot goes on
        // collecting.
        if (Flag(L"IS_ALL_INGRIDIENTS_PUT")) {
            Fade(this, kBottle, 0, 0);
            RestoreSteps();
            SetGameState(kStateInPlay);
        } else {
            applyObj = new ApplyObj(this);
        }
        break;
    case kStateInPlay:
        Fade(this, kBottle, 0, 0);
        RestoreSteps();
        break;
    case kStateFinished:
        CompleteHintTask(this, kTaskFinished);
        Fade(this, kBottle, 0, 0);
        RestoreSteps();
        break;
    case kStateSkipped:
        // A skip is stored before its run brews anything: a quit in between would leave the game finished
        // with nothing in the cup. What the run stores is set here first, so the cup can still be taken.
        for (int step = 0; step < kStepCount; ++step)
            SetSceneVarBool(kStepFlags[step], true);
        SetSceneVarBool(L"IS_ACID_COMPLETE", true);
        SetSceneVarBool(L"IS_ACID_IN_THE_JAR", true);
        // The cup counts as taken only when it has been.
        if (acidTaken) CompleteHintTask(this, kTaskTakeCup);
        Fade(this, kBottle, 0, 0);
        RestoreSteps();
        SetGameState(kStateFinished);
        break;
    default:
        break;
    }
    // The hand was created in the constructor but joins layer 1 only now, after the table has been
    // wired and restored.
    AddToRender(1, carrier);
    // Shows the valve's second picture again, as kEventRecipeDone did in the visit that finished
    // the brew.
    if (Flag(L"IS_ACID_COMPLETE")) {
        if (ActiveButton *valve = GetButton(kValve)) valve->SetAlpha(1);
        ShowObject(Id(kValvePressed), 0.3f);
    }
}

void Game::PlayEffect(Effect effect) {
    if (MagicParticleEffect *obj = effects[size_t(effect)].GetLive()) obj->Play();
}

void Game::StopEffect(Effect effect) {
    if (MagicParticleEffect *obj = effects[size_t(effect)].GetLive()) obj->Stop(true);
}

// Lights one water and puts out the other two: violet gives blue, yellow gives green, red gives
// pink. The burner lit last therefore decides the colour.
void Game::ColourWater(Piece burner) {
    Fade(this, kBlue, burner == kVioletBurner ? 255 : 0, 0.25f);
    Fade(this, kGreen, burner == kYellowBurner ? 255 : 0, 0.25f);
    Fade(this, kPink, burner == kRedBurner ? 255 : 0, 0.25f);
}

// The caller owns the follow-up: it keeps the object in a handle and later fades, destroys or
// rests it. The animation is started before its bounds are applied, since the bounds come from it.
VertexAnimObj *Game::MakeStepAnimation(const wchar_t *name, int layer) {
    auto *obj = new VertexAnimObj(this);
    AddToRender(0, obj);
    obj->SetLayer(layer);
    if (BaseGameObj *background = FindObject(Id(kBackground)))
        obj->AttachToParent(background, false, true, false, true, 0, 0);
    obj->PlayAnimation(name, 0);
    obj->ApplyAnimationBounds();
    return obj;
}

// Brings liquid, valve and cup in line with the two scene flags and acidTaken, so it can be called
// again after any change. The valve takes clicks only between the two flags, when the acid is
// complete but not yet in the cup.
void Game::RefreshAcid() {
    ActiveButton *valve = GetButton(kValve);
    const bool inTheJar = Flag(L"IS_ACID_IN_THE_JAR");
    if (Flag(L"IS_ACID_COMPLETE")) {
        // In the visit that brewed the acid, the rising liquid is still live and is kept. A later
        // visit has none and gets one already at its last frame.
        if (!liquid.GetLive()) {
            VertexAnimObj *obj = MakeStepAnimation(L"LITTLELIQUID", 14);
            RestAtLastFrame(obj);
            liquid = obj;
        }
        SetMouse(valve, !inTheJar);
        if (inTheJar && valve) valve->Press();
    } else {
        SetMouse(valve, false);
    }
    // A cup taken on an earlier visit stays taken: the game may have been quit before it left.
    const bool cupFull = inTheJar && !acidTaken;
    Fade(this, kCupLiquid, cupFull ? 255 : 0, 0);
    SetMouse(areas[kCup], cupFull);
    // RestoreSteps starts the sparks before it calls this method, so they have to be stopped here
    // once the cup is gone.
    if (acidTaken) {
        Fade(this, kCup1, 0, 0);
        Fade(this, kCup2, 0, 0);
        StopEffect(kSparks);
    }
}

// Takes back what the steps left behind, so the next attempt starts with an empty pot. The flags
// must be cleared too: SaveStepFlags only ever sets them, and the next Init would bring the wrong
// recipe back.
void Game::ResetRecipe() {
    playedSteps.clear();
    FadeOutSfx("Chapter1_Laboratory/burner_loop", 1.0f);
    for (const wchar_t *flag : kStepFlags)
        SetSceneVarBool(flag, false);
    // Each jar was switched off by its first use; this is where a wrong choice of spoon can be
    // made good.
    SetMouse(areas[kMossJar], true);
    SetMouse(areas[kPollenJar], true);
    for (Effect effect : {kSteam, kBoil, kFire3, kFire2, kFire1})
        StopEffect(effect);
    for (const char *portion : {kMossBig, kPollenBig, kMossSmall, kPollenSmall})
        Fade(this, portion, 0, 0.1f);
    // The feather is the one step animation that outlives its step, so it has to be destroyed
    // here; the others fade out in EndStepAnimation.
    if (VertexAnimObj *feather = stepAnimations[8].GetLive()) feather->Destroy();
    stepAnimations[8].Reset();
    for (Piece burner : {kYellowBurner, kRedBurner, kVioletBurner})
        if (ActiveButton *button = GetButton(burner)) button->Unpress();
    carrier->Release();
    for (Piece piece : {kSugar, kFeather})
        if (ActiveObj *obj = pieces[size_t(piece)]) obj->SetUsed(false);
    for (const char *water : {kBlue, kGreen, kPink})
        Fade(this, water, 0, 0);
}

bool Game::IsAnyBurnerOn() const {
    for (Piece burner : {kRedBurner, kVioletBurner, kYellowBurner})
        if (ActiveButton *button = GetButton(burner); button && button->IsPressed()) return true;
    return false;
}

// Judges only while a burner is lit. Sugar put into a cold pot goes unnoticed, but lighting the
// yellow burner next makes {7, 1}, which is wrong at its first step and resets everything. In a
// skip nothing is judged, because the steps then run side by side.
void Game::CheckRecipe() {
    if (IsAnyBurnerOn() && !skipMode) {
        LoopSfx("Chapter1_Laboratory/boil_loop", 5.0f);
        switch (JudgeSteps(playedSteps)) {
        case Verdict::Wrong:
            ResetRecipe();
            PlaySfx("Chapter1_Laboratory/mistake");
            FadeOutSfx("Chapter1_Laboratory/boil_loop", 5.0f);
            HoMsg::ShowText(L"BB_C1_MUSEUM_LAB_MG_BOOM_MSG", 0);
            PlayEffect(kWrong);
            break;
        case Verdict::Complete:
            SetGameVarInt(L"IS_LABFULLJAR_DONE", 1);
            SetTimer(kEventRecipeDone, 0);
            break;
        case Verdict::Partial:
            break;
        }
    }
    // RunStep locked the table on layer 1, and it is opened again whatever the verdict. After a
    // complete recipe, kEventRecipeDone locks it once more while the liquid rises.
    SetInputLayerDelayed(0, 0);
}

void Game::SaveStepFlags() {
    for (int step : playedSteps)
        if (step >= 0 && step < kStepCount) SetSceneVarBool(kStepFlags[step], true);
}

// Rebuilds list, burners, jars, sugar and feather from the saved flags without playing any step.
// RefreshAcid comes last because it may stop the sparks started here.
void Game::RestoreSteps() {
    PlayEffect(kSparks);
    std::array<bool, kStepCount> flags{};
    for (int step = 0; step < kStepCount; ++step)
        flags[size_t(step)] = Flag(kStepFlags[step]);
    for (int step : StepsFromFlags(flags))
        playedSteps.push_back(step);

    static const Burner kBurners[] = {{kRedBurner, kFire3}, {kYellowBurner, kFire2}, {kVioletBurner, kFire1}};
    // The order matters for the water, since Press recolours it: with steps 1 and 2 done it turns
    // green, then blue, as it would have in play.
    for (int step : kRestoreOrder) {
        const bool done = flags[size_t(step)];
        if (step <= 2) {
            ActiveButton *button = GetButton(kBurners[step].piece);
            if (!button) continue;
            if (done) {
                button->Press();
                PlayEffect(Effect(kBurners[step].flame));
                PlayEffect(kSteam);
                PlayEffect(kBoil);
            } else {
                button->Unpress();
            }
        } else if (step == 7 || step == 8) {
            ActiveObj *piece = pieces[step == 7 ? kSugar : kFeather];
            if (piece) piece->SetUsed(done);
            // The feather stays visible in the pot after its step, so a later visit gets it back
            // at the end of its animation.
            if (step == 8 && done && !stepAnimations[8].GetLive()) {
                VertexAnimObj *feather = MakeStepAnimation(L"PERO", 10);
                RestAtLastFrame(feather);
                stepAnimations[8] = feather;
            }
        } else {
            const StepInfo &info = InfoOf(step);
            // A finished step keeps its portion visible and its jar off; an unfinished one only
            // has its portion hidden. Steps 3 and 6 share the moss jar and 4 and 5 the pollen jar,
            // so one done step is enough to close a jar.
            if (done)
                SetMouse(areas[size_t(info.area)], false);
            else
                Fade(this, info.portion, 0, 0);
        }
    }
    if (IsAnyBurnerOn()) LoopSfx("Chapter1_Laboratory/burner_loop", 5.0f);
    RefreshAcid();
}

// Carries out a step after its click. The step is appended before SaveStepFlags, which writes the
// flags from the list, and input goes to layer 1 so that no other piece can be used until the
// check.
void Game::RunStep(int step) {
    static const Burner kBurners[] = {{kRedBurner, kFire3}, {kYellowBurner, kFire2}, {kVioletBurner, kFire1}};
    if (step <= 2) {
        playedSteps.push_back(step);
        carrier->MarkHeldUsed();
        SaveStepFlags();
        SetInputLayer(1);
        PlayEffect(kSteam);
        PlayEffect(kBoil);
        PlayEffect(Effect(kBurners[step].flame));
        ColourWater(kBurners[step].piece);
        SetTimer(kEventCheck, 0.7);
        return;
    }
    const StepInfo &info = InfoOf(step);
    if (info.soundFirst) PlaySfx(info.soundFirst);
    // The jar closes after one use. Moss taken with the big spoon, step 3, thus shuts out step 6,
    // which the recipe needs, until ResetRecipe opens the jar again.
    if (info.area >= 0) SetMouse(areas[size_t(info.area)], false);
    playedSteps.push_back(step);
    carrier->MarkHeldUsed();
    SaveStepFlags();
    SetInputLayer(1);
    if (info.portion) Fade(this, info.portion, 255, 0.1f);
    // The animation draws its own spoon. In normal play ShowLoaded has already hidden this one,
    // but a skip starts the step without it.
    if (info.piece <= kSmallSpoon) FadeLinear(pieces[size_t(info.piece)], 0, 0);
    if (VertexAnimObj *old = stepAnimations[size_t(step)].GetLive()) old->Destroy();
    VertexAnimObj *animation = MakeStepAnimation(info.animation, 10);
    stepAnimations[size_t(step)] = animation;
    if (info.soundAfter) PlaySfx(info.soundAfter);
    // The end event and the check both come 0.2 seconds after the animation, so a 1.5 second pour
    // is judged at 1.7 seconds.
    const double seconds = animation->GetDuration() + 0.2;
    SetTimer(info.endEvent, seconds);
    SetTimer(kEventCheck, seconds);
}

// Clears up after steps 3 to 8: the animation fades and its handle is dropped, and a spoon returns
// to the table for further use. The feather is left lying in the pot.
void Game::EndStepAnimation(int step, int event) {
    if (step != 8) {
        if (VertexAnimObj *animation = stepAnimations[size_t(step)].GetLive()) {
            animation->FadeTo(0, 0.3f, 0);
            animation->DestroyAfter(0.3);
        }
        stepAnimations[size_t(step)].Reset();
    }
    const Piece piece = InfoOf(step).piece;
    if (piece <= kSmallSpoon) {
        if (ActiveObj *spoon = pieces[size_t(piece)]) {
            spoon->FadeTo(255, 0.3f, 0);
            spoon->SetUsed(false);
        }
    }
    switch (event) {
    case kEventEndBigPollen:
        if (!skipMode) {
            SetInputLayerDelayed(0, 0.3);
        } else {
            // In a skip this event is the link to the pouring: the end of step 4 presses the valve
            // and starts kEventValve 0.3 seconds later.
            SetTimer(kEventValve, 0.3);
            if (ActiveButton *valve = GetButton(kValve)) valve->Press();
        }
        break;
    case kEventEndSmallPollen:
    case kEventEndBigMoss:
        // The skip run contains neither step 5 nor step 3, so skipMode is not tested here.
        SetInputLayerDelayed(0, 0.3);
        break;
    case kEventEndSmallMoss:
        if (!skipMode) SetInputLayerDelayed(0, 0.3);
        break;
    default:
        if (!skipMode) SetInputLayer(0);
        break;
    }
}

void Game::OnTimer(int timerId) {
    switch (timerId) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
        RunStep(timerId);
        break;
    case kEventRecipeDone: {
        PlaySfx("Chapter1_Laboratory/small_flask");
        SetSceneVarBool(L"IS_ACID_COMPLETE", true);
        SetGameVarInt(L"IS_LABFULLJAR_DONE", 1);
        HideObject(Id("ventil1_a"), 0.3f);
        ShowObject(Id(kValvePressed), 0.3f);
        if (VertexAnimObj *old = liquid.GetLive()) old->Destroy();
        VertexAnimObj *obj = MakeStepAnimation(L"LITTLELIQUID", 14);
        liquid = obj;
        const double seconds = obj->GetDuration() + 0.2;
        SetInputLayer(1);
        SetInputLayerDelayed(0, seconds);
        HoMsg::ShowText(L"BB_C1_MUSEUMLAB_LABMINIGAME_MSG", float(seconds));
        // The valve gets its clicks from RefreshAcid in this event, not earlier, so the acid
        // cannot be poured while it is still rising.
        SetTimer(kEventShowAcid, seconds);
        break;
    }
    // Reached by a click on the valve or from the end of step 4 in a skip. If the cup animation
    // cannot be made, the length counts as 0 and the game goes on after 0.2 seconds.
    case kEventValve: {
        SetInputLayer(1);
        AnimSprite *cup = CreateAnimSpriteNarrow("BIGWATER", 417, 328, 133, 205, 14);
        cupAnimation = cup;
        PlaySfx("Chapter1_Laboratory/small_flask");
        const double seconds = (cup ? cup->GetAnimationLength() : 0) + 0.2;
        SetTimer(kEventInTheCup, seconds);
        SetTimer(kEventCupPoured, seconds);
        break;
    }
    // Stores the finished result before anything plays. The burners are only pressed and lit,
    // while steps 8, 7, 6 and 4 run together through their usual timers.
    case kEventSkipRun:
        for (Piece burner : {kRedBurner, kVioletBurner, kYellowBurner})
            if (ActiveButton *button = GetButton(burner)) button->Press();
        for (const wchar_t *flag : kStepFlags)
            SetSceneVarBool(flag, true);
        SetSceneVarBool(L"IS_ACID_COMPLETE", true);
        SetSceneVarBool(L"IS_ACID_IN_THE_JAR", true);
        playedSteps.insert(playedSteps.end(), kRecipe.begin(), kRecipe.end());
        SetInputLayer(1);
        SetTimer(8, 0);
        for (const char *name : {"saxar_s", "pero_s", "saxar_a", "pero_a"})
            Fade(this, name, 0, 0);
        SetTimer(7, 0);
        SetTimer(6, 0);
        SetTimer(4, 0);
        for (Effect effect : {kSteam, kBoil, kFire1, kFire2, kFire3})
            PlayEffect(effect);
        break;
    case kEventEndBigPollen:
        EndStepAnimation(4, timerId);
        break;
    case kEventEndSmallPollen:
        EndStepAnimation(5, timerId);
        break;
    case kEventEndBigMoss:
        EndStepAnimation(3, timerId);
        break;
    case kEventEndSmallMoss:
        EndStepAnimation(6, timerId);
        break;
    case kEventEndSugar:
        EndStepAnimation(7, timerId);
        break;
    case kEventEndFeather:
        EndStepAnimation(8, timerId);
        break;
    case kEventCupPoured:
        if (AnimSprite *cup = cupAnimation.GetLive()) cup->FadeTo(0, 0.5f, 0);
        if (!skipMode) {
            SetInputLayerDelayed(0, 0.5);
        } else {
            // This makes the event run a second time in a skip; it then only stores the same flag
            // and state again.
            SetTimer(kEventInTheCup, 0.5);
            SetSceneVarBool(L"IS_ACID_COMPLETE", true);
        }
        break;
    case kEventTakeCup:
        TakeCup();
        break;
    case kEventEnd:
        LeaveAfterEnd();
        break;
    case kEventInTheCup:
        SetSceneVarBool(L"IS_ACID_IN_THE_JAR", true);
        RefreshAcid();
        SetGameState(kStateFinished);
        CompleteHintTask(this, kTaskFinished);
        // When the event comes again after a skip, the cup may already be taken and the scene on
        // its way out with layer 2; input must not be reopened then.
        if (!acidTaken) SetInputLayer(0);
        break;
    case kEventCheck:
        CheckRecipe();
        break;
    case kEventShowAcid:
        RefreshAcid();
        break;
    case kEventLeave:
        LeaveThroughBackCatcher(this);
        break;
    default:
        break;
    }
}

// Gives the item and stores the game variable that Init reads back into acidTaken. Leaving is not
// started here but in OnItemAdded.
void Game::TakeCup() {
    SetGameState(kStateFinished);
    if (InventoryPanelBase *panel = GetInventoryPanel()) panel->AddItem(L"JAKOBACID", 0, 0, 0, 0, false);
    acidTaken = true;
    if (BaseGameObj *cupLiquid = FindObject(Id(kCupLiquid))) cupLiquid->SetVisible(false);
    CompleteHintTask(this, kTaskTakeCup);
    StopEffect(kSparks);
    SetMouse(areas[kCup], false);
    SetGameVarInt(L"IS_LABFULLJAR_TAKEN", 1);
    for (const char *name : {kCup1, kCup2, kCupLiquid})
        Fade(this, name, 0, 0.3f);
}

// Reached by timer after the last ingredient and directly from OnItemAdded after the cup. Without
// an active back catcher it does nothing, because kEventLeave goes out through that catcher.
void Game::LeaveAfterEnd() {
    BaseGameObj *back = GetBackCatcher();
    if (!back || !back->IsMouseActive()) return;
    SetInputLayer(2);
    SetTimer(kEventLeave, 1.0);
    // Streams 4 to 10 fade over five seconds, while the scene is left after one.
    if (QuibApp *app = GetApp())
        if (MusicManager *music = app->GetMusicManager())
            for (int stream = 4; stream <= 10; ++stream)
                music->FadeOutStream(stream, 5.0f);
}

void Game::OnItemAdded(std::wstring) {
    Chapter1_Museum::SetJacobState7();
    OnTimer(kEventEnd);
}

void Game::OnCongratulationClosed(std::wstring) {
    SetInputLayer(1);
}

void Game::Skip() {
    MiniGameSceneBase::Skip();
    SetTimer(kEventSkipRun, 0.7);
    SetGameVarInt(L"IS_LABFULLJAR_DONE", 1);
    // The run starts only after 0.7 seconds. A check still due in that time finds skipMode set and
    // does not judge the unfinished recipe.
    skipMode = true;
}

// ---- the ingredients' hot-spot

Game::ApplyObj::ApplyObj(Game *owner) : MiniGameApplyObj(owner, true), game(owner) {
    // Ingredients put down on an earlier visit appear at once; those still missing are hidden.
    RefreshIngredients();
}

// Shows or hides each ingredient by its flag and returns how many are there. At six it marks the
// table full, locks input, sets the timer for leaving and destroys this hot-spot, so a caller
// should do nothing more with it.
int Game::ApplyObj::RefreshIngredients() {
    int count = 0;
    Fade(game, "recept_a", 0, 0);
    // Counts as well as tests, so it must be called exactly once for each index; a second call
    // would count an ingredient twice.
    const auto shown = [&](int index) {
        const bool on = Flag(kIngredients[index].flag);
        if (on) {
            ++count;
            SetGameVarInt(kIngredients[index].placedKey, 1);
        }
        return on;
    };
    const auto showPiece = [&](ActiveObj *piece, bool on) {
        FadeLinear(piece, on ? 255 : 0, 0);
        if (piece) piece->ShowShadow(on);
    };
    showPiece(game->pieces[kFeather], shown(0));
    if (shown(1)) {
        Fade(game, "pilca_f", 255, 0);
        Fade(game, kPollenBig, 0, 0);
        Fade(game, kPollenSmall, 0, 0);
    } else {
        for (const char *name :
             {kPollenBig, kPollenSmall, "verxpilcalogka1_a", "verxpilcalogka2_a", "pilca_f"})
            Fade(game, name, 0, 0);
    }
    if (shown(2)) {
        Fade(game, kCup1, 255, 0);
        Fade(game, kCup2, 255, 0);
        game->PlayEffect(kSparks);
    } else {
        Fade(game, kCup1, 0, 0);
        Fade(game, kCup2, 0, 0);
    }
    if (shown(3)) {
        Fade(game, kMossBig, 0, 0);
        Fade(game, kMossSmall, 0, 0);
        Fade(game, "mox_f", 255, 0);
    } else {
        for (const char *name : {kMossBig, kMossSmall, "mox_f"})
            Fade(game, name, 0, 0);
    }
    Fade(game, kBottle, shown(4) ? 255 : 0, 0);
    showPiece(game->pieces[kSugar], shown(5));

    if (count == int(std::size(kIngredients))) {
        Chapter1_Museum::SetJacobState6();
        SetSceneVarBool(L"IS_ALL_INGRIDIENTS_PUT", true);
        game->SetInputLayer(1);
        game->SetTimer(kEventEnd, 0.3);
        Destroy();
    }
    return count;
}

void Game::ApplyObj::OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) {
    if (!IsSingleLeftClick(button, clickCount)) return;
    InventoryPanelBase *panel = game->GetInventoryPanel();
    // Without a panel the hand counts as NOTHING, which matches no row below, so panel is not used
    // in the loop when it is null.
    const std::wstring held = panel ? panel->GetHeldItemId() : std::wstring(L"NOTHING");
    for (const Ingredient &ingredient : kIngredients) {
        if (held != ingredient.item) continue;
        panel->RemoveHeldItem();
        PlaySfx(ingredient.sound);
        CompleteHintTask(game, ingredient.task);
        // Set before RefreshIngredients, which counts the flags; otherwise the sixth ingredient
        // would not complete the table.
        SetSceneVarBool(ingredient.flag, true);
        RefreshIngredients();
        return;
    }
    if (held == L"LEJDENJAREMPTY") {
        HoMsg::ShowText(L"BB_C1_MUSEUM_LAB_MG_WRONG_JEIDEN_MSG", 0);
    } else if (held == L"LUMPSUGAR") {
        HoMsg::ShowText(L"BB_C1_MUSEUM_LAB_MG_WRONG_SUGAR_MSG", 0);
    } else if (held == L"NOTHING") {
        static const wchar_t *const kMissing[] = {
            L"BB_C1_MUSEUM_LAB_MG_6MISSING_MSG", L"BB_C1_MUSEUM_LAB_MG_5MISSING_MSG",
            L"BB_C1_MUSEUM_LAB_MG_4MISSING_MSG", L"BB_C1_MUSEUM_LAB_MG_3MISSING_MSG",
            L"BB_C1_MUSEUM_LAB_MG_2MISSING_MSG", L"BB_C1_MUSEUM_LAB_MG_1MISSING_MSG"};
        // The count picks the message for what is missing: 0 gives the text for six, 4 the text
        // for two. A full table has no entry, hence the range test.
        const int count = RefreshIngredients();
        if (count >= 0 && count < 6) HoMsg::ShowText(kMissing[count], 0);
    } else {
        HoMsg::ShowText(L"bb_you_must_try_something_else", 0);
    }
}

// ---- the carried pieces

Game::ActiveObj::ActiveObj(Game *owner, Piece pieceKind, const SceneObjectRecord &record)
    : AnimSprite(owner), game(owner), kind(pieceKind) {
    // The loader adds the piece to the scene.
    Setup(record.layer, record.pos.x, record.pos.y, record.size.x, record.size.y);
    homeX = record.pos.x;
    homeY = record.pos.y;
    homeLayer = record.layer;
    SetStaticImageNarrow(record.image);
    SetMouseListener(this);
    SetMouseEnabled(true);
}

// A used piece is hidden with its shadow and takes no clicks. Setting it back to unused also puts
// it home at full alpha, so the call with false serves as a reset, even for a piece that was not
// used.
void Game::ActiveObj::SetUsed(bool on) {
    BaseGameObj *visual = GetVisual();
    SetMouse(visual, !on);
    used = on;
    if (on) {
        FadeLinear(visual, 0, 0);
        FadeLinear(shadow.Get(), 0, 0);
        return;
    }
    // This moves the piece itself. A spoon is carried as its loaded picture, which Release puts
    // back.
    SetPos(homeX, homeY);
    SetLayer(homeLayer);
    FadeLinear(this, 255, 0);
    FadeLinear(shadow.Get(), 255, 0);
}

void Game::ActiveObj::ShowShadow(bool shown) {
    FadeLinear(shadow.Get(), shown ? 255 : 0, 0);
}

void Game::ActiveObj::OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) {
    if (IsSingleLeftClick(button, clickCount) && !held) game->carrier->Take(this);
}

void Game::ActiveButton::SetPressedPicture(AnimSprite *picture) {
    pressedPicture = picture;
    FadeLinear(picture, 0, fadeTime);
}

// Changes the look, the pressed mark and, for a burner, the water, but records no step. That lets
// RestoreSteps and the skip run call it freely; a click adds the step through the timer set in
// OnMouseDown.
void Game::ActiveButton::Press() {
    pressed = true;
    FadeLinear(this, 0, fadeTime);
    FadeLinear(shadow.Get(), 0, fadeTime);
    FadeLinear(pressedPicture.Get(), 255, fadeTime);
    if (kind != kValve) game->ColourWater(kind);
}

void Game::ActiveButton::Unpress() {
    pressed = false;
    FadeLinear(this, 255, fadeTime);
    FadeLinear(shadow.Get(), 255, fadeTime);
    FadeLinear(pressedPicture.Get(), 0, fadeTime);
}

void Game::ActiveButton::OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) {
    if (!IsSingleLeftClick(button, clickCount) || pressed) return;
    Press();
    static const struct {
        Piece piece;
        int event;
        const char *sound;
    } kEvents[] = {{kRedBurner, 0, "Chapter1_Laboratory/other_burner"},
                   {kYellowBurner, 1, "Chapter1_Laboratory/other_burner"},
                   {kVioletBurner, 2, "Chapter1_Laboratory/other_burner"},
                   {kValve, kEventValve, "Chapter1_Laboratory/big_jar"}};
    for (const auto &row : kEvents) {
        if (row.piece != kind) continue;
        game->SetTimer(row.event, 0);
        PlaySfx(row.sound);
    }
}

// A spoon travels as its loaded picture, so Take, Release and SetUsed move or hide that picture
// while the empty spoon stays at home.
BaseGameObj *Game::ActiveSpoon::GetVisual() {
    return loadedPicture.Get();
}

void Game::ActiveSpoon::SetLoadedPicture(AnimSprite *picture) {
    loadedPicture = picture;
    FadeLinear(picture, 0, 0);
    // Take reads the place to return to from the picture, so the picture has to lie where the
    // spoon lies.
    if (picture) picture->SetPos(homeX, homeY);
}

void Game::ActiveSpoon::ShowLoaded() {
    FadeLinear(this, 0, 0);
    FadeLinear(loadedPicture.Get(), 255, fadeTime);
}

void Game::ActiveSpoon::ShowEmpty() {
    FadeLinear(this, 255, fadeTime);
    FadeLinear(loadedPicture.Get(), 0, fadeTime);
}

void Game::ActiveSpoon::OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) {
    if (!IsSingleLeftClick(button, clickCount)) return;
    // Without its loaded picture the spoon has nothing to carry.
    if (!loadedPicture.Get()) return;
    ShowLoaded();
    ActiveObj::OnMouseDown(obj, x, y, button, clickCount);
}

// ---- the target areas

Game::ActiveCatcher::ActiveCatcher(Game *owner, Area areaKind, const SceneObjectRecord &record)
    : AnimSprite(owner), game(owner), kind(areaKind) {
    // The cup is taken with an empty hand, in the scene's own layer; the others only while a piece is
    // carried, beside the hand.
    owner->AddToRender(kind == kCup ? 0 : 1, this);
    // The area is 50 larger than the record in width and height: a picture of 100 by 80 takes
    // clicks on 150 by 130.
    Setup(kind == kCup ? 0 : record.layer, record.pos.x, record.pos.y, record.size.x + 50,
          record.size.y + 50);
    SetMouseListener(this);
    SetMouseEnabled(true);
}

void Game::ActiveCatcher::OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) {
    if (!IsSingleLeftClick(button, clickCount)) return;
    if (kind == kCup) {
        // The cup is taken by a timer, so a second click could come before it fires; the mark
        // keeps the item from being added twice.
        if (game->cupClicked) return;
        game->cupClicked = true;
        game->SetTimer(kEventTakeCup, 0);
        return;
    }
    ActiveObj *held = game->carrier->GetHeld();
    // After the step has begun, the piece is still in the hand but marked used, so further clicks
    // on a jar or the pot cannot start the step again.
    if (!held || held->IsUsed()) return;
    // Combinations not listed do nothing: a spoon over the pot, or sugar over a jar, stays in the
    // hand.
    static const struct {
        Area area;
        Piece piece;
        int event;
    } kSteps[] = {{kPot, kFeather, 8},          {kPot, kSugar, 7},
                  {kMossJar, kSmallSpoon, 6},   {kMossJar, kBigSpoon, 3},
                  {kPollenJar, kSmallSpoon, 5}, {kPollenJar, kBigSpoon, 4}};
    for (const auto &row : kSteps)
        if (row.area == kind && row.piece == held->kind) {
            game->SetTimer(row.event, 0);
            return;
        }
}

void Game::ActiveCatcher::OnMouseEnter(BaseGameObj *) {
    if (kind == kCup)
        mScene->SetCursor(L"ANIM_CURSOR_TAKE", 28, 29);
    else
        ShowWorkCursor(mScene);
}

void Game::ActiveCatcher::OnMouseLeave(BaseGameObj *) {
    ShowArrowCursor(mScene);
}

// ---- the hand

Game::InteractiveCatcher::InteractiveCatcher(Game *owner) : BaseGameObj(owner), game(owner) {
    Setup(0, 640, 300, 1280, 645);
    SetMouseListener(this);
    SetMouseEnabled(true);
}

// Remembers place and layer of what is carried before moving it. There is one set of home values,
// so a piece still held must be released first, or it would lose its way back.
void Game::InteractiveCatcher::Take(ActiveObj *piece) {
    if (held) Release();
    BaseGameObj *visual = piece->GetVisual();
    if (!visual) return;
    homeX = visual->mX;
    homeY = visual->mY;
    homeLayer = visual->mLayer;
    held = piece;
    visual->SetLayer(0);
    piece->SetHeld(true);
    piece->ShowShadow(false);
    game->SetInputLayer(1);
}

// Puts the carried picture home at once, without a slide, and empties the hand; with an empty hand
// it does nothing.
void Game::InteractiveCatcher::Release() {
    ActiveObj *piece = held;
    if (!piece) return;
    if (piece->kind <= kSmallSpoon) {
        static_cast<ActiveSpoon *>(piece)->ShowEmpty();
        // ShowEmpty has just made the spoon visible, but a used spoon is still being drawn by its
        // step animation, so it is hidden again.
        if (piece->IsUsed()) FadeLinear(piece, 0, 0);
    }
    if (BaseGameObj *visual = piece->GetVisual()) {
        visual->SetPos(homeX, homeY);
        visual->SetLayer(homeLayer);
    }
    piece->SetHeld(false);
    // For a used piece the running step holds the input lock, and its end event or the check opens
    // it.
    if (!piece->IsUsed()) game->SetInputLayer(0);
    held = nullptr;
}

void Game::InteractiveCatcher::MarkHeldUsed() {
    if (held) held->SetUsed(true);
}

void Game::InteractiveCatcher::StartReturn() {
    // An object's timer takes the seconds first and the number second, the reverse of the scene's
    // SetTimer.
    SetTimer(0, kTimerReturn);
}

void Game::InteractiveCatcher::OnTimer(int timerId) {
    if (timerId == kTimerReturn) {
        returning = true;
        if (held)
            if (BaseGameObj *visual = held->GetVisual()) visual->SlideTo(1, 0.7f, homeX, homeY);
        // Release follows after 0.5 seconds and sets the home position outright, so the piece ends
        // exactly there.
        SetTimer(0.5, kTimerReturned);
    } else if (timerId == kTimerReturned) {
        // A piece used up in the meantime must not get its shadow back.
        if (held && !held->IsUsed()) held->ShowShadow(true);
        Release();
        returning = false;
    }
}

void Game::InteractiveCatcher::OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) {
    if (IsSingleLeftClick(button, clickCount) && held && !returning) StartReturn();
}

void Game::InteractiveCatcher::OnMouseMove(BaseGameObj *, float x, float y) {
    // During the return the pointer is ignored, or it would pull the piece away from its slide
    // home.
    if (!held || returning) return;
    BaseGameObj *visual = held->GetVisual();
    if (!visual) return;
    // Spoons are held off the pointer: at (400, 300) the big one lies at (405, 250) and the small
    // one at (405, 255). Sugar and feather lie right at it.
    if (held->kind == kBigSpoon)
        visual->SetPos(x + 5, y - 50);
    else if (held->kind == kSmallSpoon)
        visual->SetPos(x + 5, y - 45);
    else
        visual->SetPos(x, y);
}

} // namespace Mire
