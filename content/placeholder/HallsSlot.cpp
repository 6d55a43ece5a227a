#include "content/placeholder/HallsSlot.h"

#include "content/BonusShared.h"
#include "content/chapter2_3/StoryShared.h"
#include "framework/MireProfile.h"
#include "gameui/HardMode.h"
#include "gameui/InventoryPanel.h"
#include "gameui/Journal.h"
#include "gameui/Tutorial.h"
#include "platform/MireString.h"
#include "scenes/HoGameScene.h"
#include "scenes/SceneManager.h"
#include "scenes/SceneRegistry.h"

#include <utility>
#include <vector>

namespace Mire {

namespace HallsSlot {

namespace {

struct Item {
    const wchar_t *id;
    int parts = 1; // an item of several parts is carried whole
};

// What a mini-game's way in needs: the items it waits for, in the order it takes them, and what the
// story has told the player by the time the game is met there.
struct WayIn {
    const char *gameId;
    std::vector<Item> items;
    const wchar_t *knownInt = nullptr;  // a game variable set to 1
    const wchar_t *knownFlag = nullptr; // a boolean game variable set
    int note = -1;                      // the journal note that tells it
};

// The journal's notes of the Morse code and of the potion's recipe.
constexpr int kMorseNote = 48, kRecipeNote = 71;

// How every mini-game starts when the story first leads the player to it.
constexpr int kNotStarted = 2;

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

const WayIn *WayInto(const std::string &sceneId) {
    for (const WayIn &way : WaysIn())
        if (sceneId == way.gameId) return &way;
    return nullptr;
}

// The player's own choices, which are no progress of the story: the difficulty, whether the tutorial's
// question was answered (the first place asks it) and the tutorial's steps declined or finished.
struct Choices {
    int mode = kGameModeCasual;
    int tutorialAnswered = 0;
    std::vector<int> stepsDone;
};

const wchar_t kTutorialAnswered[] = L"IS_TUTORIAL_DLG_SHOWED";

Choices PlayersChoices() {
    Choices choices{HardMode::GetMode(), GetGameVarInt(kTutorialAnswered, 0), {}};
    for (int step = 0; step < Tutorial::kStepCount; ++step)
        if (Tutorial::IsStepDisabled(step)) choices.stepsDone.push_back(step);
    return choices;
}

void Keep(const Choices &choices) {
    if (choices.mode != kGameModeCasual) HardMode::SetMode(choices.mode);
    if (choices.tutorialAnswered != 0) SetGameVarInt(kTutorialAnswered, choices.tutorialAnswered);
    for (int step : choices.stepsDone)
        Tutorial::DisableStep(step);
}

// A hall's door: the hall it is in and the scene behind it.
struct Door {
    std::string hall, scene;
};
// The door taken, until the scene behind it is built (or another one is).
Door gDoorTaken;
// The door the player went through, while behind it.
Door gBehindDoor;
// The slot the story played in when the last door was taken: the main story's or the bonus chapter's.
int gStorySlot = 0;

// The halls' slot made current, emptied, and given the player's choices as the story holds them and what
// the way into the scene needs.
void EnterBehindDoor(const Door &door) {
    const std::string &sceneId = door.scene;
    gStorySlot = Profile::GetInstance()->GetSaveSlot();
    gBehindDoor = door;
    const Choices choices = PlayersChoices();
    SwitchSaveSlot(kSlot);
    ResetCurrentProfile();
    Keep(choices);
    SetGameVarString(L"CURENT_SCENE", WidenString(sceneId));
    const RegisteredScene *registered = FindRegisteredScene(sceneId);
    if (registered && registered->kind == kSceneMiniGame)
        SetGameVarInt(WidenString(sceneId) + L"_GAME_STATE", kNotStarted);
    if (const WayIn *way = WayInto(sceneId)) {
        if (way->knownInt) SetGameVarInt(way->knownInt, 1);
        if (way->knownFlag) SetGameVarBool(way->knownFlag, true);
        if (way->note >= 0) Journal::AddNote(way->note, false);
        for (const Item &item : way->items)
            InventoryPanel::StoreItem(item.id, item.parts);
    }
    Profile::GetInstance()->Save();
}

} // namespace

bool IsHall(const std::string &sceneId) {
    for (const char *hall : kHalls)
        if (sceneId == hall) return true;
    return false;
}

bool IsHallsScene(const std::string &sceneId) {
    return IsHall(sceneId) || sceneId == "PH_Yard" || sceneId == "PH_Hall";
}

void ThroughDoor(const std::string &hallId, const std::string &sceneId) {
    gDoorTaken = {hallId, sceneId};
}

void OnSceneBuild(const std::string &sceneId) {
    const Door door = std::exchange(gDoorTaken, Door());
    const bool hall = IsHall(sceneId);
    if (Profile::GetInstance()->GetSaveSlot() == kSlot) {
        // Back in a hall: the story as the door left it. Anywhere else the player walks on behind the
        // door.
        if (!hall) return;
        SwitchSaveSlot(gStorySlot);
    }
    gBehindDoor = Door();
    if (!hall && door.scene == sceneId) EnterBehindDoor(door);
}

bool BehindItsDoor(const std::string &sceneId) {
    return Profile::GetInstance()->GetSaveSlot() == kSlot && sceneId == gBehindDoor.scene;
}

void OnSceneReady(HoGameScene *scene) {
    // Each way's picture naming its hall, and the one leading back to it.
    static const struct {
        const char *toHall, *backToHall;
    } kWays[] = {{"PH_HO_toHall_pic", "PH_HO_backway_pic"}, {"PH_MG_toMiniGames_pic", "PH_MG_backway_pic"}};
    const bool behind = BehindItsDoor(scene->GetSceneId());
    for (const auto &way : kWays)
        if (scene->FindOptionalObject(way.toHall) && scene->FindOptionalObject(way.backToHall))
            scene->HideObject(behind ? way.toHall : way.backToHall, 0);
}

std::string OnSceneEnd(const std::string &sceneId) {
    if (!BehindItsDoor(sceneId)) return std::string();
    // A place behind a door keeps its own ways, its way back among them.
    const RegisteredScene *registered = FindRegisteredScene(sceneId);
    if (!registered || (registered->kind != kSceneHiddenObject && registered->kind != kSceneMiniGame))
        return std::string();
    return gBehindDoor.hall;
}

std::string StoryPlace() {
    const std::string place = NarrowString(GetGameVarString(L"CURRENT_KEY_SCENE_LOCATION_NAME", L""));
    const SceneManager *scenes = SceneManager::Get();
    if (place.empty() || IsHallsScene(place) || !scenes || !scenes->HasFactory(place) ||
        !scenes->CanShow(place))
        return std::string();
    return place;
}

} // namespace HallsSlot

} // namespace Mire
