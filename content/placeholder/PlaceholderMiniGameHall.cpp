#include "content/placeholder/PlaceholderMiniGameHall.h"

#include "content/BonusShared.h"
#include "content/chapter2_3/StoryShared.h"
#include "framework/MireProfile.h"
#include "gameui/InventoryPanel.h"
#include "gameui/Journal.h"
#include "platform/MireString.h"
#include "scenes/SceneManager.h"
#include "scenes/XmlScene.h"

#include <algorithm>
#include <vector>

namespace Mire {

namespace {

struct Item {
    const wchar_t *id;
    int parts = 1; // an item of several parts is handed over whole
};

// What a game's way in needs: the items it waits for, in the order it takes them, and what the story
// has told the player by the time the game is met there.
struct WayIn {
    const char *gameId;
    std::vector<Item> items;
    const wchar_t *knownInt = nullptr;  // a game variable set to 1
    const wchar_t *knownFlag = nullptr; // a boolean game variable set
    int note = -1;                      // the journal note that tells it
};

// The journal's notes of the Morse code and of the potion's recipe.
constexpr int kMorseNote = 48, kRecipeNote = 71;

// The states of a game that still takes items; solved, skipped and finished take none.
constexpr int kInPlay = 0, kNotStarted = 2;

// The loan in the player's file: the game, the parts of each item handed over, what the game took, and
// what the door told the player that the story had not (kToldInt, kToldFlag, kToldNote together).
const wchar_t kLentTo[] = L"PH_HALL_LENT_TO";
const wchar_t kTold[] = L"PH_HALL_LENT_TOLD";
constexpr int kToldInt = 1, kToldFlag = 2, kToldNote = 4;

std::wstring LentKey(const wchar_t *item) {
    return std::wstring(L"PH_HALL_LENT_") + item;
}

std::wstring TakenKey(const std::string &game, const wchar_t *item) {
    return L"PH_HALL_TAKEN_" + WidenString(game) + L"_" + item;
}

const std::vector<WayIn> &WaysIn() {
    static const std::vector<WayIn> ways = {
        {"CH1-InsideTrainStation-Minigame-boxes", {{L"POUCH"}}},
        {"CH1-InsideTrainStation-MG-clok", {{L"PLATFORMGEAR"}, {L"ARROW"}}},
        {"CH1-sguare-Minigame-kassa", {{L"TICKET"}}},
        {"CH1-Square-MG-sydoky", {{L"CH2-BLANK-TICKET"}, {L"CH2-LEVER-MG"}}},
        {"CH1-Roadfork-MG-drugstore", {{L"CROSS"}}},
        {"CH2-Editorial-Office-Minigame-typography", {{L"CH2-RED-GLOB"}}},
        {"CH1-Museum-minigame-myzei", {{L"ANT"}, {L"MANTIS"}, {L"SPIDER"}}},
        {"CH1-Roadfork-MG-house-Santosa", {{L"CH2-615-NUMBER"}}},
        {"CH3-MorganaChildroom-albumMG", {{L"CH3-MORGANA-MOTHER-FACE"}}},
        {"CH3-ParentsHouse-KeyMG", {{L"CH3-BUNCH-OF-KEYS"}}},
        {"CH3-Radiostation-MorseCodeMG",
         {{L"CH3-DOT-BUTTON"}},
         StoryKeys::kMorseCodeKnown,
         nullptr,
         kMorseNote},
        {"CH3-Seafront-ButterfliesMG", {{L"CH3-FIGURE-2-BUTTERFLY"}, {L"CH3-FIGURE-1-BUTTERFLY"}}},
        {"CH3-MorganaDevice-MG", {{L"CH3-FIGURE-1-SPIDER", 9}, {L"CH3-BULB-INHIBITOR"}}},
        {"CH3-UndergroudLake-MG", {{L"CH3-GEM"}}},
        {"CE-Chemestry-MG",
         {{L"CE-HCL"}, {L"CE-SYRINGE-WITH-PEROXIDE"}},
         nullptr,
         BonusKeys::kRecipeRead,
         kRecipeNote},
        {"CE-Pharmacy-PotionMG",
         {{L"CE-HCL"}, {L"CE-SYRINGE-WITH-PEROXIDE"}},
         nullptr,
         BonusKeys::kRecipeRead,
         kRecipeNote},
        {"CH2-Morgana-room-mg-shkatulka", {{L"CH2-PART-OF-SPIDER"}}},
        {"CH2-SantosHouse-MGMorgana-door", {{L"CH2-SPIDER-KEY"}}},
        {"CH2-Zuma-MG", {{L"CH2-SPIDER-KEY"}}},
        // The ingredients: once all are in, the game sends the player out until the brew can begin.
        {"CH1-laboratory-Minigame-vehicle",
         {{L"FEATHER"}, {L"DUST"}, {L"LEJDENJAR"}, {L"MOSS"}, {L"BOTTLE"}, {L"ANTACID"}}},
        {"CH2-Morgana-room-mg", {{L"CH2-MORGANA-PICTURE"}}},
        // The knife cuts the printed sheet at the end.
        {"CH2-Printing-Office-MG-newspaper",
         {{L"CH2-PAPER-ROLL"}, {L"CH2-INK"}, {L"CH2-BUTTON"}, {L"CH2-KNIFE"}}},
        {"CH2-Pharmacy-MG-drugstore", {{L"CH2-METAL-TABLET"}}},
        {"CE-InsideCave-ZamokMG", {{L"CE-DISC-WITH-SPIDER"}}},
        // The battery works once the lightning on the roof has charged the lift.
        {"CE-MuseumRoof-ElevatorMG", {{L"CE-BATTERY"}}, nullptr, BonusKeys::kLightningStruck},
        {"CE-MuseumStreet-SodaMachineMG", {{L"CE-COIN"}}},
        {"CE-ToyStore-PawSpiderMG", {{L"CE-PROTOTYPE-PAW"}, {L"CE-CLOCKWORK"}}},
    };
    return ways;
}

const WayIn *WayInto(const std::string &gameId) {
    for (const WayIn &way : WaysIn())
        if (gameId == way.gameId) return &way;
    return nullptr;
}

} // namespace

PlaceholderMiniGameHall::PlaceholderMiniGameHall(QuibApp *app, const std::string &parentSceneId)
    : SCENE_DEFAULT(app, parentSceneId) {}

void PlaceholderMiniGameHall::OnCatcherClick(const std::string &name, bool success) {
    SCENE_DEFAULT::OnCatcherClick(name, success);
    bool found = false;
    const SceneObjectRecord door = GetObjectRecord(name, found);
    if (!found || door.sceneId.empty() || !success) return;
    // As through any door: the held item goes back first.
    if (!IsHandEmpty(this)) return;
    PrepareWayIn(door);
    StopAmbientMusic();
    SceneManager::GoToScene(door.sceneId, 0.35f);
}

void PlaceholderMiniGameHall::PrepareWayIn(const SceneObjectRecord &door) {
    const WayIn *way = WayInto(door.sceneId);
    if (!way) return;
    // A game won or skipped takes nothing more.
    const int state = GetGameVarInt(WidenString(door.sceneId) + L"_GAME_STATE", kNotStarted);
    if (state != kNotStarted && state != kInPlay) return;
    auto *panel = dynamic_cast<InventoryPanel *>(GetInventoryPanel());
    if (!panel) return;
    SetGameVarString(kLentTo, WidenString(door.sceneId));
    int told = 0;
    if (way->knownInt && GetGameVarInt(way->knownInt, 0) == 0) {
        SetGameVarInt(way->knownInt, 1);
        told |= kToldInt;
    }
    if (way->knownFlag && !GetGameVarBool(way->knownFlag)) {
        SetGameVarBool(way->knownFlag, true);
        told |= kToldFlag;
    }
    if (way->note >= 0 && Journal::GetNoteState(way->note) == Journal::kNoteAbsent) {
        Journal::AddNote(way->note, true);
        told |= kToldNote;
    }
    SetGameVarInt(kTold, told);
    for (const Item &item : way->items) {
        if (GetGameVarBool(TakenKey(door.sceneId, item.id))) continue;
        // An item the player carries stays as it is, but for the parts it lacks.
        const int held = panel->HasItem(item.id) ? std::max(1, panel->GetCollectedCount(item.id)) : 0;
        // The items fly from the door into the strip.
        for (int part = held; part < item.parts; ++part)
            panel->AddItem(item.id, door.pos.x, door.pos.y, door.size.x, door.size.y, false);
        SetGameVarInt(LentKey(item.id), std::max(0, item.parts - held));
    }
}

void PlaceholderMiniGameHall::SettleLoan(const std::string &sceneId) {
    const std::string game = NarrowString(GetGameVarString(kLentTo, L""));
    if (game.empty() || game == sceneId) return;
    SetGameVarString(kLentTo, L"");
    const WayIn *way = WayInto(game);
    if (!way) return;
    // The story tells it in its own time.
    const int told = GetGameVarInt(kTold, 0);
    SetGameVarInt(kTold, 0);
    if ((told & kToldInt) && way->knownInt) SetGameVarInt(way->knownInt, 0);
    if ((told & kToldFlag) && way->knownFlag) SetGameVarBool(way->knownFlag, false);
    if ((told & kToldNote) && way->note >= 0) Journal::RemoveNote(way->note);
    for (const Item &item : way->items) {
        const int lent = GetGameVarIntIn(LentKey(item.id), 0, 0, item.parts);
        if (lent == 0) continue;
        SetGameVarInt(LentKey(item.id), 0);
        // Gone from the inventory: the game took it.
        if (InventoryPanel::TakeStoredParts(item.id, lent) == 0) SetGameVarBool(TakenKey(game, item.id), true);
    }
}

} // namespace Mire
