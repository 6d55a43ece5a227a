#include "content/bonus_chapter/CE_MuseumStreet.h"

#include "content/BonusShared.h"
#include "content/LocationSteps.h"
#include "content/MiniGameHelpers.h"
#include "framework/MireProfile.h"
#include "gameui/HoMsg.h"
#include "gameui/MapWindow.h"
#include "media/MireSfxTable.h"
#include "objects/VertexAnimObj.h"
#include "scenes/CloseUpLoaderBase.h"
#include "scenes/InventoryPanelBase.h"

namespace Mire {

namespace {

const char kBenchCloseUp[] = "CE-MuseumStreet-BenchCU";
const char kDoorCloseUp[] = "CE-MuseumStreet-DoorCU";

const char kBenchEntry[] = "CATCHER_CLOSEUP_BENCH";
const char kDoorEntry[] = "CATCHER_CLOSEUP_DOOR";
const char kShutDoor[] = "CATHCER_CLICK_CLOSED_MUSEUM_DOOR";
const char kToMuseum[] = "CATHCER_TELEPORT_TO_MUSEUM";
const char kToRoof[] = "CATHCER_TELEPORT_TO_MUSEUM_ROOF";
const char kToSodaMachine[] = "CATHCER_TELEPORT_TO_MG";
const char kSlot[] = "CATHCER_APPLY_KEY";
const char kCrossOnBench[] = "CE-Museum-street-scene_cross_f";
const char kCabinUp[] = "CE-Museum-street-scene_cabin-top_f";
const char kCabinDown[] = "CE-Museum-street-scene_cabin-bottom_f";
const char kTabletInSlot[] = "CE-MuseumStreet-DoorCU_mantis_f";

const wchar_t kCrossTaken[] = L"isCrossTake";
const wchar_t kDoorUnlocked[] = L"isDoorOpen";
const wchar_t kMapGivenBack[] = L"IsMapWork";

constexpr int kDoorLayer = 20;
constexpr float kTabletSeconds = 0.5f, kCrossFade = 0.5f;
enum Task { kTaskCross = 407, kTaskMantis = 408 };

} // namespace

CE_MuseumStreet::CE_MuseumStreet(QuibApp *app, const std::string &parentSceneId)
    : KeySceneBase(app, parentSceneId, true), sodaMachine("CE-MuseumStreet-SodaMachineMG", kToSodaMachine) {}

VaoDoors *CE_MuseumStreet::GetDoor() const {
    return door.GetLive();
}

void CE_MuseumStreet::Init() {
    // The door's click area is the way into the museum; hovering it opens the door only once unlocked.
    if (BaseGameObj *way = FindStepObject(this, kToMuseum)) door = new VaoDoors(this, L"door", kDoorLayer, *way, nullptr);
    SetDoorClickable(door, false);
    SetInPlay(this, kToMuseum, false);
    SetInPlay(this, kShutDoor, false);

    // Every state but the win is noted once; the win takes the way to the machine away on every entry.
    sodaMachine.TakeNewLogState(false);
    sodaMachine.RefreshEntry(this);

    RefreshBench(0, false);
    RefreshDoor(0, false);
    RefreshLift();
    GiveBackTheMap();
}

// After the hall's collapse the door stays shut whatever the tablet did, and the lift is the way up.
void CE_MuseumStreet::RefreshLift() {
    if (GetGameVarBool(BonusKeys::kLiftWorks)) {
        SetDoorClickable(door, false);
        SetInPlay(this, kToMuseum, false);
        SetInPlay(this, kToRoof, true);
        HideStepObject(this, kCabinUp, 0);
        SetInPlay(this, kShutDoor, true);
    } else {
        SetInPlay(this, kToRoof, false);
        HideStepObject(this, kCabinDown, 0);
    }
}

// The hall took the chapter's locations off the map at its collapse; the first entry afterwards gives
// them back, and only that one.
void CE_MuseumStreet::GiveBackTheMap() {
    if (!GetGameVarBool(BonusKeys::kMuseumTookTheMap) || Flag(kMapGivenBack)) return;
    SetFlag(kMapGivenBack);
    Map::SetInsideCaveLocationsBlocked(true);
}

// ---- refresh

void CE_MuseumStreet::RefreshBench(float seconds, bool withRemark) {
    if (withRemark) HoMsg::ShowText(L"BB_CE_MUSEUMSTREET_BENCH_CU_OPEN", 0);
    if (!Flag(kCrossTaken)) return;
    SetInPlay(this, kBenchEntry, false);
    HideStepObject(this, kCrossOnBench, seconds);
}

void CE_MuseumStreet::RefreshDoor(float seconds, bool withRemark) {
    if (withRemark) HoMsg::ShowText(L"BB_CE_MUSEUMSTREET_DOOR_CU_OPEN", 0);
    // The tablet is seen in the slot only in the moment after it goes in.
    if (OpenCloseUp(this, kDoorCloseUp)) HideStepObject(this, kTabletInSlot, seconds);
    if (!Flag(kDoorUnlocked)) return;
    SetInPlay(this, kDoorEntry, false);
    SetDoorClickable(door, true);
    SetInPlay(this, kToMuseum, true);
    SetInPlay(this, kShutDoor, false);
}

// ---- events

void CE_MuseumStreet::OnCloseUpOpened(const std::string &closeUpId) {
    if (closeUpId == kBenchCloseUp)
        RefreshBench(0, true);
    else if (closeUpId == kDoorCloseUp)
        RefreshDoor(0, true);
}

void CE_MuseumStreet::OnCatcherClick(const std::string &name, bool) {
    if (name == kShutDoor && HeldItem(this) == L"NOTHING") HoMsg::ShowText(L"BB_CE_MUSEUM_STREET", 0);
}

void CE_MuseumStreet::OnCloseUpCatcherClick(const std::string &name, bool) {
    if (name != kSlot) return;
    if (HeldItem(this) != L"CE-MANTIS") return AnswerUnusedItem(this, L"BB_CE_MUSEUMSTREET_DOOR_CU_APP_CLICK");
    PlaySfx("CE_museum_entrance/insert_tablet");
    if (InventoryPanelBase *panel = GetInventoryPanel()) panel->RemoveHeldItem();
    SetFlag(kDoorUnlocked);
    CompleteHintTask(this, kTaskMantis);
    RefreshDoor(0, false);
    if (CloseUpLoaderBase *doorCloseUp = OpenCloseUp(this, kDoorCloseUp)) {
        doorCloseUp->ShowObject(kTabletInSlot, kTabletSeconds);
        doorCloseUp->CloseAfter(kTabletSeconds);
    }
    SetInputLayer(1);
    SetInputLayerDelayed(0, kTabletSeconds);
    OpenDoorAfter(door, kTabletSeconds);
}

void CE_MuseumStreet::OnItemPickedUp(const std::wstring &itemId) {
    if (itemId != L"CE-BLUE-CROSS") return;
    SetFlag(kCrossTaken);
    CompleteHintTask(this, kTaskCross);
    RefreshBench(kCrossFade, false);
    CloseCloseUpIfOpen(this, kBenchCloseUp);
}

} // namespace Mire
