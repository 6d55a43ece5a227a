/*
 * Runs a puzzle in which lamps are lit one after another until a lit chain joins the start lamp to
 * the target. LinkLamps builds a directed graph from a fixed table once the scene's lamps exist;
 * clicks on lamps change it, and UpdatePanel then refreshes the counter and charge marks, saves
 * the lamps and searches for the winning chain. The searches share the lamps' visited marks, so
 * these are cleared before each one. Play needs both the battery and the lightning, in either
 * order, and until then an object over the panel takes the clicks. A win starts the timer that
 * sends the player on to the street.
 */
#include "content/minigames_ch3_bonus/CE_MuseumRoof_Elevator_MiniGame.h"

#include "content/BonusShared.h"
#include "content/LocationSteps.h"
#include "framework/MireProfile.h"
#include "gameui/HoMsg.h"
#include "gameui/MotionCatcher.h"
#include "media/MireSfxTable.h"
#include "objects/SceneObjectRecord.h"
#include "platform/MireString.h"
#include "scenes/InventoryPanelBase.h"

#include <algorithm>
#include <cmath>

namespace Mire {

namespace {

using Game = CE_MuseumRoof_Elevator_MiniGame;

// State 2 lasts until both the battery is in and the lightning has struck; only then does the game
// go to 0.
constexpr int kStateInPlay = 0, kStateSolved = 1, kStateNoEnergy = 2;
constexpr int kEventLeave = 0;
enum Task { kTaskBattery = 422, kTaskSolved = 423 };

constexpr float kLampFade = 0.5f, kPanelFade = 0.5f, kEndLightFade = 0.2f;
constexpr float kLeaveAfterWin = 1.5f, kLeaveOnEntry = 0.2f, kInputPause = 0.5f;
constexpr float kPi = 3.14159265f;
constexpr float kLeverPivotX = 280, kLeverPivotY = 244;
constexpr int kLeverEasing = 1;

const char kStart[] = "A1";
const char kTarget[] = "E8";
const char kLever[] = "CE-MuseumRoof-ElevatorMG_reset-lever-programmer-animation_f";
const char kCounter[] = "TEXT_BOX_1";
const char kNoBatteryText[] = "TEXT_BOX_2";
const char kEmptySlot[] = "CE-MuseumRoof-ElevatorMG_without-battery_f";
const char kEndLight[] = "CE-MuseumRoof-ElevatorMG_end-light_lm2";
const char kToStreet[] = "CATHCER_TELEPORT_TO_MUSEM_STREET";
// The battery's charge marks, each gone once five more lamps are lit.
const char *const kChargeMarks[] = {"CE-MuseumRoof-ElevatorMG_for-first-five-steps_f",
                                    "CE-MuseumRoof-ElevatorMG_for-second-five-steps_f",
                                    "CE-MuseumRoof-ElevatorMG_for-third-five-steps_f"};
constexpr int kLampsPerMark = 5;

const char kButtonSound[] = "CE_museum_roof/mg_button";

// Each lamp's links: a lamp may be lit next to a lit lamp of its own list, and the searches follow the
// lists. Some links run one way only.
struct Links {
    const char *lamp;
    std::vector<const char *> list;
};
// The direction matters: B2 lists B1, so B2 may be lit next to a lit B1, but B1 doesn't list B2.
// B1 lists B3 while B3 doesn't list B1, so B3 needs C3 or B4 lit first, yet a search from the
// start can step from B1 to B3.
const Links kLinks[] = {
    {"A1", {"B1"}},       {"A2", {"B2", "A3"}},       {"A3", {"A2", "A4"}},       {"A4", {"A3", "B4"}},
    {"A5", {"B5", "A6"}}, {"A6", {"A5", "B6", "A7"}}, {"A7", {"A6", "A8"}},       {"A8", {"A7", "B8"}},
    {"B1", {"A1", "B3", "C1"}}, {"B2", {"B1", "A2"}}, {"B3", {"C3", "B4"}},       {"B4", {"B3", "A4", "B5"}},
    {"B5", {"B4", "A5"}}, {"B6", {"A6", "C6"}},       {"B7", {"C7", "B8"}},       {"B8", {"B7", "A8"}},
    {"C1", {"B1", "C2"}}, {"C2", {"C1", "D2"}},       {"C3", {"B3", "C4"}},       {"C4", {"C3", "D4"}},
    {"C5", {"D5", "C6"}}, {"C6", {"C5", "B6"}},       {"C7", {"B7", "C8", "D7"}}, {"C8", {"C7", "D8"}},
    {"D1", {"D2", "E1"}}, {"D2", {"D1", "C2", "D3"}}, {"D3", {"D2", "E3", "D4"}}, {"D4", {"D3", "C4", "D5"}},
    {"D5", {"D4", "E5", "C5"}}, {"D6", {"E6", "D7"}}, {"D7", {"D6", "C7", "E7"}}, {"D8", {"C8", "E8"}},
    {"E1", {"D1", "E2"}}, {"E2", {"E1", "E3"}},       {"E3", {"E2", "D3"}},       {"E4", {"E5"}},
    {"E5", {"E4", "D5", "E6"}}, {"E6", {"E5", "D6", "E7"}}, {"E7", {"E6", "D7"}}, {"E8", {"D8"}},
};

// The chain the skip lights after "A1".
const char *const kSkipChain[] = {"B1", "C1", "C2", "D2", "D3", "D4", "D5", "E5",
                                  "E6", "E7", "D7", "C7", "C8", "D8", "E8"};

struct GlowSize {
    char column;
    float width, height;
};
constexpr GlowSize kGlowSizes[] = {{'A', 78, 72}, {'B', 80, 68}, {'C', 80, 72}, {'D', 88, 82}, {'E', 94, 82}};

// The glow's size for the lamp's column; a column the board doesn't have keeps the record's size.
Vec2 GlowSizeOf(char column, const SceneObjectRecord &record) {
    for (const GlowSize &size : kGlowSizes)
        if (size.column == column) return Vec2{size.width, size.height};
    return record.size;
}

std::wstring LampKey(const std::string &name) {
    // Lamp C5, for example, is saved as LAMP_DATA_C5. A changed name would lose the lamp's saved
    // state.
    return WidenString(FormatString("LAMP_DATA_%s", name.c_str()));
}

} // namespace

// ---- Lamp

Game::Lamp::Lamp(Game *owner, const std::string &id, const SceneObjectRecord &record)
    : MiniGamePiece(owner), game(owner) {
    owner->AddToRender(0, this);
    SetLayer(record.layer);
    SetPos(record.pos.x, record.pos.y);
    // The first and last characters of the id make the name: one that begins with C and ends in 5
    // is lamp C5. The link table, the pictures and the saved keys depend on it.
    if (!id.empty()) name = std::string{id.front(), id.back()};
    const char column = name.empty() ? '?' : name.front();
    const Vec2 glowSize = GlowSizeOf(column, record);
    SetSize(glowSize.x, glowSize.y);
    SetImageNarrow("IMAGE_" + std::string(1, column));
    SetSize(record.size.x, record.size.y);
    SetAlpha(0);

    // The light in front of the lamp answers clicks for it, and covers it from a second delivery.
    auto *light = new Sprite(owner);
    owner->AddToRender(0, light);
    // One layer less than the lamp puts the light in front of it; a lamp on layer 0 keeps its
    // light on 0 as well.
    light->Setup(std::max(0, record.layer - 1), record.pos.x, record.pos.y, glowSize.x, glowSize.y);
    light->SetAdditive(true);
    light->SetAlpha(0);
    light->SetMouseListener(this);
    light->SetMouseBlocking(true);
    light->SetImageNarrow("IMAGE_" + std::string(1, column) + "_lm");
    glow = light;
}

void Game::Lamp::UpdateTweens(float ticks) {
    // The base goes first so that the glow below follows the lamp's alpha of this tick, including
    // a fade still under way.
    MiniGamePiece::UpdateTweens(ticks);
    Sprite *light = glow.GetLive();
    if (!lit || !light) return;
    // The cosine term runs between 0 and 1, so the glow is dimmed by anything from nothing to the
    // full pulseDepth. An unlit lamp has returned above, which leaves its light to the fade of
    // TurnOff.
    const float dimming = pulseDepth * (0.5f + 0.5f * std::cos(2 * kPi * pulseFrequency * pulsePhase));
    light->SetAlpha(std::clamp(int(std::lround(float(mAlpha) - dimming)), 0, 255));
}

void Game::Lamp::TurnOn(float seconds) {
    // The flag changes before the fade, so counting, saving and the searches see the new state at
    // once.
    lit = true;
    FadeTo(255, seconds, 0);
    if (Sprite *light = glow.GetLive()) light->FadeTo(255, seconds, 0);
}

void Game::Lamp::TurnOff(float seconds) {
    lit = false;
    FadeTo(0, seconds, 0);
    if (Sprite *light = glow.GetLive()) light->FadeTo(0, seconds, 0);
}

bool Game::Lamp::HasLitNeighbour() const {
    return std::any_of(neighbours.begin(), neighbours.end(), [](const Lamp *lamp) { return lamp->lit; });
}

// Depth-first search along lit lamps. It needs cleared visited marks; a marked lamp has been tried
// already, so returning false for it ends loops such as C1 to C2 and back. A null target is never
// reached.
bool Game::Lamp::IsConnectedToTarget(const Lamp *target) {
    if (visited) return false;
    if (this == target) return true;
    visited = true;
    for (Lamp *next : neighbours)
        if (next->lit && next->IsConnectedToTarget(target)) return true;
    return false;
}

// The same walk towards the start lamp, with the answer in found, which the caller sets to false
// beforehand. Once it is true the remaining branches return at once.
void Game::Lamp::IsConnectedToStart(const Lamp *start, bool &found) {
    if (found || visited) return;
    visited = true;
    if (this == start) {
        found = true;
        return;
    }
    for (Lamp *next : neighbours)
        if (next->lit) next->IsConnectedToStart(start, found);
}

void Game::Lamp::OnMouseUp(BaseGameObj *, float, float, int, int) {
    // The start lamp is fixed once lit, so the player can't switch off the root of the chain.
    if (fixed) return;
    if (lit) {
        PlaySfx(kButtonSound);
        TurnOff(kLampFade);
        // Lamps cut off by this one must go out before UpdatePanel counts, saves and checks the
        // board.
        game->SwitchOffDisconnected();
        game->UpdatePanel();
        return;
    }
    // A lamp with no lit lamp in its own list ignores the click without a sound or a remark.
    if (!HasLitNeighbour()) return;
    // The count includes the start lamp. Refusing at the limit itself keeps the number in the
    // counter from falling below zero through clicks.
    if (game->CountLitLamps() >= kMaxLit) {
        HoMsg::ShowText(L"BB_CE_MUSEUM_ROOF_ELEVATOR_MG_NOT_ENOUGH_BATTERY", 0);
        return;
    }
    PlaySfx(kButtonSound);
    TurnOn(kLampFade);
    game->UpdatePanel();
}

// ---- Valve

Game::Valve::Valve(Game *owner, const SceneObjectRecord &record)
    : MiniGameCursorPiece(owner), game(owner), homeAngle(record.rotateAngle) {
    owner->AddToRender(0, this);
    PlaceSpriteFromRecord(this, record);
    // The pivot is given in scene coordinates and depends on where the sprite lies, so it is
    // converted after the record has placed it.
    const Vec2 pivot = SceneToLocal(kLeverPivotX, kLeverPivotY);
    mPivotU = pivot.x;
    mPivotV = pivot.y;
    mRotateAboutCentre = false;
    SetRotation(homeAngle);
}

void Game::Valve::OnMouseDown(BaseGameObj *, float, float, int, int) {
    busy = true;
    RotateTo(pressAngle, pressTime, kLeverEasing);
    game->ResetPanel();
}

// Down, then back home once; the way home ends the press.
void Game::Valve::OnRotateDone() {
    // The turn home ends here too; without this check it would start another turn home each time.
    if (!busy) return;
    busy = false;
    RotateTo(homeAngle, pressTime, kLeverEasing);
}

// ---- ApplyObj

Game::ApplyObj::ApplyObj(Game *game) : MiniGameApplyObj(game, true), owner(game) {}

void Game::ApplyObj::OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) {
    if (!IsSingleLeftClick(button, clickCount)) return;
    const std::wstring held = HeldItem(owner);
    if (held == L"CE-BATTERY") {
        owner->InsertBattery();
    } else if (held == L"NOTHING") {
        // With an empty hand the remark depends on what is lacking: energy if the battery is
        // already in, otherwise the item itself.
        HoMsg::ShowWrongItemRemark(GetGameVarBool(BonusKeys::kBatteryInElevator) ? L"BB_CE_MUSEUM_ROOF_MG_NEED_ENERGY"
                                                                                 : L"bb_there_is_an_item_missing_here",
                                   0);
    } else {
        HoMsg::ShowText(L"bb_you_must_try_something_else", 0);
    }
}

// ---- the scene

Game::CE_MuseumRoof_Elevator_MiniGame(QuibApp *app, std::string parentSceneId)
    : MiniGameSceneBase(app, parentSceneId, false) {}

BaseGameObj *Game::CreateObject(const std::string &id, const SceneObjectRecord &record) {
    // Any id containing "Lamp" joins the list. The list keeps plain pointers that are used without
    // a null check, so a lamp must not be destroyed while the scene still works with them.
    if (id.find("Lamp") != std::string::npos) {
        auto *lamp = new Lamp(this, id, record);
        lamps.push_back(lamp);
        return lamp;
    }
    if (id == kLever) {
        auto *lever = new Valve(this, record);
        valve = lever;
        return lever;
    }
    return MiniGameSceneBase::CreateObject(id, record);
}

// Must run after the lamps are created. A lamp the scene doesn't have is passed over, and start or
// target may stay null; UpdatePanel then finds no win.
void Game::LinkLamps() {
    for (const Links &links : kLinks) {
        Lamp *lamp = FindLamp(links.lamp);
        if (!lamp) continue;
        for (const char *name : links.list)
            if (Lamp *next = FindLamp(name)) lamp->AddNeighbour(next);
    }
    startLamp = FindLamp(kStart);
    targetLamp = FindLamp(kTarget);
}

Game::Lamp *Game::FindLamp(const std::string &name) const {
    for (Lamp *lamp : lamps)
        if (lamp->GetLampName() == name) return lamp;
    return nullptr;
}

int Game::CountLitLamps() const {
    return int(std::count_if(lamps.begin(), lamps.end(), [](const Lamp *lamp) { return lamp->IsLit(); }));
}

void Game::ClearVisited() {
    for (Lamp *lamp : lamps)
        lamp->ClearVisited();
}

// Only here does the start lamp get its light and become fixed. Before that the board is dark and
// no lamp has a lit neighbour to start from.
void Game::LightStartLamp(float seconds) {
    if (!startLamp) return;
    startLamp->TurnOn(seconds);
    startLamp->SetFixed();
}

void Game::HideChargeMarks(float seconds) {
    for (const char *mark : kChargeMarks)
        HideObject(mark, seconds);
}

void Game::UpdatePanel() {
    const int lit = CountLitLamps();
    if (TextML *counter = FindTextML(kCounter)) counter->SetText(WidenString(FormatString("%d", kMaxLit - lit)));
    SaveLamps();
    // All marks are shown first, so those hidden earlier come back when lamps have gone out.
    for (const char *mark : kChargeMarks)
        ShowObject(mark, kPanelFade);
    for (int k = 0; k < 3; ++k)
        if (lit > kLampsPerMark * (k + 1)) HideObject(kChargeMarks[k], kPanelFade);

    ClearVisited();
    if (startLamp && startLamp->IsConnectedToTarget(targetLamp)) {
        Win();
        SetInputLayer(1);
    }
}

void Game::SwitchOffDisconnected() {
    // One pass is enough: a lamp that reaches the start through another proves that other one
    // connected too, so switching off a lost lamp can't cut off a later one. With A1, C1 and C2
    // lit after B1 went out, C1 and C2 find only each other and both go off.
    for (Lamp *lamp : lamps) {
        if (!lamp->IsLit()) continue;
        ClearVisited();
        bool found = false;
        lamp->IsConnectedToStart(startLamp, found);
        if (!found) lamp->TurnOff(kLampFade);
    }
}

void Game::ResetPanel() {
    PlaySfx("CE_museum_roof/reset_mg");
    for (Lamp *lamp : lamps)
        if (lamp != startLamp) lamp->TurnOff(kLampFade);
    UpdatePanel();
    SetInputLayer(1);
    SetInputLayerDelayed(0, kInputPause);
}

void Game::SaveLamps() {
    // The start lamp isn't saved, because its light follows from the game state and the battery,
    // not from the player's clicks.
    for (Lamp *lamp : lamps)
        if (lamp != startLamp) SetSceneVarBool(LampKey(lamp->GetLampName()), lamp->IsLit());
}

void Game::LoadLamps() {
    for (Lamp *lamp : lamps)
        if (lamp != startLamp && GetSceneVarBool(LampKey(lamp->GetLampName()), false)) lamp->TurnOn(0);
}

void Game::Win() {
    SetGameState(kStateSolved);
    SaveLamps();
    // The end light and the final chain stay in view for 1.5 s before the timer leaves.
    ShowObject(kEndLight, kEndLightFade);
    CompleteHintTask(this, kTaskSolved);
    SetTimer(kEventLeave, kLeaveAfterWin);
}

void Game::InsertBattery() {
    if (InventoryPanelBase *panel = GetInventoryPanel()) panel->RemoveHeldItem();
    PlaySfx("CE_museum_roof/insert_battery");
    ShowObject(kCounter, kPanelFade);
    HideObject(kNoBatteryText, kPanelFade);
    HideObject(kEmptySlot, kPanelFade);
    LightStartLamp(kLampFade);
    SetGameVarBool(BonusKeys::kBatteryInElevator, true);
    SetInputLayer(1);
    SetInputLayerDelayed(0, kInputPause);
    CompleteHintTask(this, kTaskBattery);
    // If the lightning came first, the battery completes the energy and play starts at once.
    // Otherwise the state stays kStateNoEnergy, and Init puts the game in play on a later entry
    // after the strike.
    if (GetGameVarBool(BonusKeys::kLightningStruck)) {
        SetGameState(kStateInPlay);
        if (ApplyObj *slot = applyObj.GetLive()) slot->Destroy();
        return;
    }
    // No energy yet: back to the roof, where the lightning will charge it.
    HideChargeMarks(kPanelFade);
    LeaveThroughBackCatcher(this);
}

void Game::Init() {
    MiniGameSceneBase::Init();
    PlayAmbientMusic(L"Res/Sounds/Music/Ambients_CE/CE_museum_roof.ogg", true);
    if (TextML *caption = GetTipText()) caption->SetTextKey(L"BB_CE_MUSEUM_ROOF_ELEVATOR_MG_HINT");
    // The street's way stays closed during the game; OnTimer opens it again when the player is
    // sent through it.
    DisableCatcher(kToStreet);
    LinkLamps();
    HideObject(kEmptySlot, 0);
    HideObject(kNoBatteryText, 0);
    HideObject(kEndLight, 0);

    switch (GetGameState()) {
    case kStateInPlay:
        LoadLamps();
        LightStartLamp(0);
        // Sets the counter and marks from the loaded lamps, so it has to come after both the
        // loading and the start lamp.
        UpdatePanel();
        break;
    case kStateSolved:
        SetInputLayer(1);
        LoadLamps();
        SetTimer(kEventLeave, kLeaveOnEntry);
        break;
    case kStateNoEnergy: {
        HideObject(kCounter, 0);
        ShowObject(kNoBatteryText, 0);
        ShowObject(kEmptySlot, 0);
        // The object is created even if the battery is already in: until the lightning has struck
        // it keeps taking the clicks and answers that energy is needed.
        applyObj = new ApplyObj(this);
        SaveLamps();
        const bool batteryIn = GetGameVarBool(BonusKeys::kBatteryInElevator);
        if (batteryIn) {
            ShowObject(kCounter, 0);
            HideObject(kNoBatteryText, 0);
            HideObject(kEmptySlot, 0);
            LightStartLamp(kLampFade);
            HideChargeMarks(kPanelFade);
        }
        if (batteryIn && GetGameVarBool(BonusKeys::kLightningStruck)) {
            if (ApplyObj *slot = applyObj.GetLive()) slot->Destroy();
            SetGameState(kStateInPlay);
            // Shows the charge marks again that were hidden a few lines above; with only the start
            // lamp lit, none of them is used up.
            UpdatePanel();
        }
        break;
    }
    default:
        break;
    }
}

// Down to the museum street: the way back is put out of reach and the street's way pressed.
void Game::OnTimer(int timerId) {
    MiniGameSceneBase::OnTimer(timerId);
    if (timerId != kEventLeave) return;
    if (BaseGameObj *back = GetBackCatcher()) back->SetPos(-1000, -1000);
    // Init disabled this catcher, so it is enabled before the click is made for the player.
    EnableCatcher(kToStreet);
    ClickOnPlayersBehalf(FindCatcher(kToStreet));
}

// Clears the player's lamps first so that only the chain remains, then lights it directly, without
// the neighbour and limit checks of a click. UpdatePanel finds the chain and wins. The search
// doesn't ask whether its first lamp is lit, so this also works before the battery is in.
void Game::Skip() {
    MiniGameSceneBase::Skip();
    for (Lamp *lamp : lamps)
        if (lamp != startLamp) lamp->TurnOff(kLampFade);
    for (const char *name : kSkipChain)
        if (Lamp *lamp = FindLamp(name)) lamp->TurnOn(kLampFade);
    UpdatePanel();
}

} // namespace Mire
