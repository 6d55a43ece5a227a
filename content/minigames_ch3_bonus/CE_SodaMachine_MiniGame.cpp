/*
 * Runs a water-measuring puzzle: two bottles keep whole-litre levels, and four litres in the right
 * one open the drawer. A control click reaches OnCatcherClick, which usually has a bottle animate;
 * the bottle steps through its pictures on its own timer and commits the level in SetAmount, which
 * stores both levels and notices the solution. Bottles, lever and coin share the input layer: they
 * raise it to 1 while they move and lower it to 0 afterwards, so the order of those calls matters.
 * The game state picks in Init what the scene comes up with.
 */
#include "content/minigames_ch3_bonus/CE_SodaMachine_MiniGame.h"

#include "content/LocationSteps.h"
#include "framework/MireProfile.h"
#include "gameui/MotionCatcher.h"
#include "media/MireSfxTable.h"
#include "platform/MireString.h"
#include "scenes/InventoryPanelBase.h"

namespace Mire {

namespace {

using Game = CE_SodaMachine_MiniGame;

constexpr int kStateInPlay = 0, kStateWon = 1, kStateNoCoin = 2, kStateSolved = 4;
// Scene events.
constexpr int kEventTaken = 0, kEventLeave = 2, kEventLeverRight = 501, kEventLeverBack = 502,
              kEventLeverRest = 503, kEventCoinSlide = 504, kEventCoinIn = 505, kEventEmptyRightUp = 506,
              kEventEmptyLeftUp = 507, kEventFillLeverUp = 508, kEventResetUp = 509;
// A bottle's own event at the end of a change; its other events name the level the next step shows.
constexpr int kEventBottleDone = 500;
constexpr int kTaskCoin = 306, kTaskWon = 307;
constexpr float kStepSeconds = 0.25f, kButtonFade = 0.16f, kLeverFade = 0.1f, kLeverStep = 0.2f;
constexpr float kCoinFade = 0.25f, kCoinSlide = 0.8f, kLeaveAfterTaking = 1.5f, kLeaveAtOnce = 0.2f;
constexpr float kCoinX = 162, kCoinY = 417;
constexpr int kCoinEasing = 1;

const char kFill[] = "CATCHER_FILL_BOTTLE";
const char kEmptyRight[] = "CATCHER_RESET_RIGHT";
const char kEmptyLeft[] = "CATCHER_RESET_LEFT";
const char kPour[] = "CATCHER_FILL_LEFT";
const char kEmptyBoth[] = "CATCHER_RESET";
const char *const kControls[] = {kFill, kEmptyRight, kEmptyLeft, kPour, kEmptyBoth};

const char kPrefix[] = "CE-MuseumStreet-SodaMachineMG_";
const char kTablet[] = "inv_CE-MANTIS_o";
const char kCoinItem[] = "CE-COIN";

const wchar_t kRightKey[] = L"Right_bottle";
const wchar_t kLeftKey[] = L"Left_bottle";
const wchar_t kTabletTaken[] = L"IsItemTaken";

std::string Picture(const char *name) {
    return kPrefix + std::string(name);
}

std::string Picture(const char *format, int n) {
    return kPrefix + FormatString(format, n);
}

void ShowPicture(HoGameScene *scene, const std::string &id, bool shown, float seconds) {
    if (shown)
        scene->ShowObject(id, seconds);
    else
        scene->HideObject(id, seconds);
}

int Sign(int value) {
    return value < 0 ? -1 : 1;
}

} // namespace

// ---- the bottles

Game::RightBottle::RightBottle(Game *game) : BaseGameObj(game), scene(game) {
    BaseGameObj::Setup(31, 0, 0, 1, 1);
    game->AddToRender(0, this);
}

void Game::RightBottle::ShowLevel(int level, bool shown, float seconds) {
    if (level == 0) return ShowPicture(scene, Picture("without-water-patch_f"), shown, seconds);
    ShowPicture(scene, Picture("bottle-right-for-%d-litres_f", level), shown, seconds);
    ShowPicture(scene, Picture("bottle-right-patch-for-particles-%d-litres_f", level), shown, seconds);
}

// Commits a level. The pictures of all levels are hidden first, so the call works from whatever
// intermediate picture the animation has reached.
void Game::RightBottle::SetAmount(int level, float seconds) {
    for (int i = 1; i <= kRightLitres; ++i) {
        ShowLevel(i, false, seconds);
        scene->HideObject(Picture("door-for-%d-liter_f", i), 0);
        scene->ShowObject(Picture("button-%d-not-push_f", i), seconds);
    }
    ShowLevel(0, false, seconds);
    if (level != 0) {
        ShowLevel(level, true, seconds);
        scene->ShowObject(Picture("door-for-%d-liter_f", level), 0);
        scene->HideObject(Picture("button-%d-not-push_f", level), seconds);
        if (level == kRightLitres) scene->ShowObject(Picture("top-lever-not-push_f"), kButtonFade);
    } else {
        // Empty: the door of a full bottle, and the first level's picture under the empty look.
        scene->ShowObject(Picture("door-for-%d-liter_f", kRightLitres), 0);
        scene->ShowObject(Picture("bottle-right-for-%d-litres_f", 1), seconds);
        ShowLevel(0, true, seconds);
    }
    amount = level;
    // Only a committed level counts, so a fill from 0 to 5 passes the picture of 4 litres without
    // solving. The state test keeps a won game, reloaded with 4 litres, from falling back to the
    // solved state.
    if (amount == kSolvedLitres && scene->GetGameState() != kStateWon) scene->Solved();
    scene->SaveBottles();
}

void Game::LeftBottle::ShowLevel(int level, bool shown, float seconds) {
    if (level > 0) ShowPicture(scene, Picture("water-left-bottle-%d-liter_f", level), shown, seconds);
}

void Game::LeftBottle::SetAmount(int level, float seconds) {
    for (int i = 1; i <= kLeftLitres; ++i)
        ShowLevel(i, false, seconds);
    if (level != 0) ShowLevel(level, true, seconds);
    amount = level;
    scene->SaveBottles();
}

// Shows the first litre now and leaves the rest to OnTimer, using the timer id itself as the next
// level to show. From 0 to 5, level 1 appears at once, steps becomes 4 and the timer carries 2;
// ids 3 and 4 follow, and id 5 commits. The amount keeps its old value until that commit.
void Game::RightBottle::AnimateTo(int target) {
    const int change = target - amount;
    steps = change;
    if (change == 0) return;
    // Raised only after the test for no change, since no closing event would come to lower it
    // again.
    scene->SetInputLayer(1);
    if (change == 1 || change == -1) {
        SetAmount(target, kStepSeconds);
        SetTimer(kStepSeconds, kEventBottleDone);
        steps = 0;
        return;
    }
    // The first litre shows at once; each event names the level its step shows.
    const int way = Sign(change);
    ShowLevel(amount, false, kStepSeconds);
    ShowLevel(amount + way, true, kStepSeconds);
    steps -= way;
    SetTimer(kStepSeconds, amount + 2 * way);
}

// Ids 0 to 5 are levels, so the closing event needs a number outside that range. Going down from 5
// to 0 the ids are 3, 2, 1 and 0, met with steps at -4, -3, -2 and -1.
void Game::RightBottle::OnTimer(int timerId) {
    if (timerId == kEventBottleDone) {
        scene->SetInputLayer(0);
        steps = 0;
        return;
    }
    if (steps == 1 || steps == -1) {
        SetAmount(timerId, kStepSeconds);
        SetTimer(kStepSeconds, kEventBottleDone);
        // The left bottle clears the count here; the right one keeps 1 or -1 until the closing
        // event, and the scene's lever and fill events test that count to see whether it is still
        // busy.
        if (ClearsStepsAtLastStep()) steps = 0;
        return;
    }
    const int way = Sign(steps);
    steps -= way;
    ShowLevel(timerId - way, false, kStepSeconds);
    ShowLevel(timerId, true, kStepSeconds);
    SetTimer(kStepSeconds, timerId + way);
}

// ---- the coin

Game::ApplyObj::ApplyObj(Game *game) : MiniGameApplyObj(game), scene(game) {}

// The coin starts a chain: it fades in for 0.25 s, slides for 0.8 s, and then the machine fills
// the right bottle. The state is set at once, so a reload during the chain comes up in play with
// both bottles empty, as Init stored them.
void Game::ApplyObj::OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) {
    if (!IsSingleLeftClick(button, clickCount)) return;
    if (HeldItem(scene) != WidenString(kCoinItem)) return AnswerUnusedItem(scene, L"BB_SODAMACHINE_ADD_INV_ITEM");
    PlaySfx("CE_museum_entrance/insert_coin");
    scene->GetInventoryPanel()->RemoveHeldItem();
    CompleteHintTask(scene, kTaskCoin);
    if (BaseGameObj *coin = FindStepObject(scene, Picture("coin-programmer-animation_f"))) coin->FadeTo(255, kCoinFade, 0);
    scene->SetGameState(kStateInPlay);
    scene->SetInputLayer(1);
    scene->SetTimer(kEventCoinSlide, kCoinFade);
    Destroy();
}

// ---- the scene

Game::CE_SodaMachine_MiniGame(QuibApp *app, const std::string &parentSceneId)
    : MiniGameSceneBase(app, parentSceneId, true) {
    rightBottle = new RightBottle(this);
    leftBottle = new LeftBottle(this);
}

void Game::Init() {
    MiniGameSceneBase::Init();
    PlayAmbientMusic(L"Res/Sounds/Music/Ambients_CE/CE_museum_entrance.ogg", true);
    if (TextML *caption = GetTipText()) caption->SetTextKey(L"CE_SodaMachine_MiniGame");
    for (const std::string &id : {Picture("coin-programmer-animation_f"), std::string(kTablet),
                                  Picture("red-lever-center_f"), Picture("red-lever-right_f")})
        HideObject(id, 0);
    for (const char *control : kControls)
        if (MotionCatcher *catcher = FindCatcher(control)) catcher->RemoveGlint();

    switch (GetGameState()) {
    case kStateNoCoin:
        applyObj = new ApplyObj(this);
        // Both bottles show empty (and are stored so) until the machine fills the right one: the scene
        // file shows every level's picture at once.
        if (RightBottle *right = GetRightBottle()) right->SetAmount(0, 0);
        if (LeftBottle *left = GetLeftBottle()) left->SetAmount(0, 0);
        SaveBottles();
        break;
    case kStateInPlay:
    case kStateSolved:
        LoadBottles();
        break;
    case kStateWon:
        SetInputLayer(1);
        LoadBottles();
        SetTimer(kEventLeave, kLeaveAtOnce);
        break;
    default:
        break;
    }
}

void Game::SaveBottles() {
    if (RightBottle *right = GetRightBottle()) SetSceneVarInt(kRightKey, right->amount);
    if (LeftBottle *left = GetLeftBottle()) SetSceneVarInt(kLeftKey, left->amount);
}

// Both amounts are read before either is applied, because SetAmount stores both bottles: applying
// the right one first would write the left one's initial 0 over its saved level.
void Game::LoadBottles() {
    RightBottle *right = GetRightBottle();
    LeftBottle *left = GetLeftBottle();
    if (!right || !left) return;
    right->amount = GetSceneVarIntIn(kRightKey, 0, 0, kRightLitres);
    left->amount = GetSceneVarIntIn(kLeftKey, 0, 0, kLeftLitres);
    const int leftLevel = left->amount;
    right->SetAmount(right->amount, 0);
    left->SetAmount(leftLevel, 0);
    if (right->amount == kSolvedLitres) ShowReward();
}

void Game::ShowReward() {
    for (const char *control : kControls)
        if (MotionCatcher *catcher = FindCatcher(control)) catcher->Disable(true);
    // The stored flag keeps a tablet already taken from appearing again after a reload.
    if (!GetSceneVarBool(kTabletTaken, false)) ShowObject(kTablet, 0);
}

void Game::Solved() {
    SetGameState(kStateSolved);
    PlaySfx("CE_museum_entrance/open_wood_drawer");
    ShowReward();
}

// ---- the controls

void Game::OnCatcherClick(const std::string &name, bool) {
    RightBottle *right = GetRightBottle();
    LeftBottle *left = GetLeftBottle();
    if (!right || !left) return;
    // A control that changes nothing (a full bottle filled, an empty one emptied) still moves under the
    // hand, only silently: a bottle animated to the level it holds does nothing.
    if (name == kFill) {
        // The sound test comes before AnimateTo, which commits a one-litre change at once and so
        // alters the amount tested.
        if (right->amount != kRightLitres) PlaySfx("CE_museum_entrance/mg_nasos");
        right->AnimateTo(kRightLitres);
        // Hidden after AnimateTo, whose commit at 5 litres shows this lever again. In a longer
        // fill that later commit brings it back; otherwise kEventFillLeverUp does.
        HideObject(Picture("top-lever-not-push_f"), kButtonFade);
        SetTimer(kEventFillLeverUp, kStepSeconds);
    } else if (name == kEmptyRight) {
        if (right->amount != 0) PlaySfx("CE_museum_entrance/mg_empty");
        right->AnimateTo(0);
        HideObject(Picture("button-empty-5-not-push_f"), kButtonFade);
        SetTimer(kEventEmptyRightUp, kStepSeconds);
    } else if (name == kEmptyLeft) {
        if (left->amount != 0) PlaySfx("CE_museum_entrance/mg_empty");
        left->AnimateTo(0);
        HideObject(Picture("button-empty-3-not-push_f"), kButtonFade);
        SetTimer(kEventEmptyLeftUp, kStepSeconds);
    } else if (name == kPour) {
        Pour();
    } else if (name == kEmptyBoth) {
        HideObject(Picture("button-reset-not-push_f"), kButtonFade);
        SetTimer(kEventResetUp, kStepSeconds);
        right->SetAmount(0, kStepSeconds);
        left->SetAmount(0, kStepSeconds);
    }
}

// The right bottle pours into the left until the left is full or the right is empty.
void Game::Pour() {
    RightBottle *right = GetRightBottle();
    LeftBottle *left = GetLeftBottle();
    // Both levels are copied first, since a one-litre step commits within AnimateTo. With 5 and 0
    // the room is 3, leaving 2 and 3; with 5 and 2 the room is 1, leaving 4 and 3, which solves;
    // with 2 and 0 the else branch gives 0 and 2.
    const int r = right->amount, l = left->amount, room = kLeftLitres - l;
    if (r >= room) {
        right->AnimateTo(r - room);
        left->AnimateTo(l + room);
    } else {
        left->AnimateTo(l + r);
        right->AnimateTo(0);
    }
    HideObject(Picture("red-lever-left_f"), kLeverFade);
    ShowObject(Picture("red-lever-center_f"), kLeverFade);
    // Needed even if nothing flows, because AnimateTo does not block for a change of 0; the lever
    // itself takes 0.5 s (0.1 + 0.2 + 0.2).
    SetInputLayer(1);
    SetTimer(kEventLeverRight, kLeverFade);
    if (r != 0 && l != kLeftLitres) PlaySfx("CE_museum_entrance/lever_mg");
}

// ---- events

void Game::OnTimer(int timerId) {
    MiniGameSceneBase::OnTimer(timerId);
    RightBottle *right = GetRightBottle();
    switch (timerId) {
    case kEventTaken:
        SetGameState(kStateWon);
        SaveBottles();
        CompleteHintTask(this, kTaskWon);
        SetTimer(kEventLeave, kLeaveAfterTaking);
        break;
    case kEventLeave:
        LeaveThroughBackCatcher(this);
        break;
    case kEventLeverRight:
        HideObject(Picture("red-lever-center_f"), kLeverFade);
        ShowObject(Picture("red-lever-right_f"), kLeverFade);
        SetTimer(kEventLeverBack, kLeverStep);
        break;
    case kEventLeverBack:
        ShowObject(Picture("red-lever-center_f"), kLeverFade);
        HideObject(Picture("red-lever-right_f"), kLeverFade);
        SetTimer(kEventLeverRest, kLeverStep);
        break;
    case kEventLeverRest:
        HideObject(Picture("red-lever-center_f"), kLeverFade);
        ShowObject(Picture("red-lever-left_f"), kLeverFade);
        // A 3-litre pour ends 0.75 s after the click, later than the lever at 0.5 s. The right
        // bottle's steps is still -1 then, and its closing event lowers the layer instead.
        if (right && right->steps == 0) SetInputLayer(0);
        break;
    case kEventCoinSlide:
        if (BaseGameObj *coin = FindStepObject(this, Picture("coin-programmer-animation_f")))
            coin->SlideTo(kCoinEasing, kCoinSlide, kCoinX, kCoinY);
        SetTimer(kEventCoinIn, kCoinSlide);
        break;
    case kEventCoinIn:
        // Lowered before the fill, whose AnimateTo raises it again; the other way round the
        // controls would be open during the fill.
        SetInputLayer(0);
        OnCatcherClick(kFill, true);
        break;
    case kEventEmptyRightUp:
        ShowObject(Picture("button-empty-5-not-push_f"), kButtonFade);
        break;
    case kEventEmptyLeftUp:
        ShowObject(Picture("button-empty-3-not-push_f"), kButtonFade);
        break;
    case kEventFillLeverUp:
        if (right && right->steps == 0) ShowObject(Picture("top-lever-not-push_f"), kButtonFade);
        break;
    case kEventResetUp:
        ShowObject(Picture("button-reset-not-push_f"), kButtonFade);
        break;
    default:
        break;
    }
}

// The item id is not looked at. The win runs as a timer event of 0 seconds, while the taken flag
// is set in this call already, so a later ShowReward leaves the tablet hidden.
void Game::OnItemPickedUp(const std::wstring &) {
    SetTimer(kEventTaken, 0);
    SetSceneVarBool(kTabletTaken, true);
}

// Puts in the levels of the ordinary solution, 4 and 3, through SetAmount, so they are stored and
// a reload finds the open drawer.
void Game::Skip() {
    MiniGameSceneBase::Skip();
    if (RightBottle *right = GetRightBottle()) right->SetAmount(kSolvedLitres, kStepSeconds);
    if (LeftBottle *left = GetLeftBottle()) left->SetAmount(kLeftLitres, kStepSeconds);
    Solved();
}

} // namespace Mire
