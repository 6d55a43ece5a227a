// The plays every walkthrough is made of, each through the window as a player plays it.
#include "tests/content/walkthroughs/WalkPlay.h"

#include "framework/MireProfile.h"
#include "frontend/GamePauseMenu.h"
#include "frontend/MainMenuScene.h"
#include "frontend/ProfilesWindow.h"
#include "gameui/ButtonWithText.h"
#include "gameui/TutorialVisuals.h"
#include "scenes/HoGameScene.h"
#include "scenes/InventoryPanelBase.h"
#include "scenes/KeySceneBase.h"
#include "scenes/MiniGameSceneBase.h"
#include "tests/content/Chapter1Play.h"
#include "tests/content/ContentKit.h"
#include "tests/content/LocationKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace WalkPlay {

using SceneKit::Kit;

namespace {

std::vector<std::string> &CatchersNoted() {
    static std::vector<std::string> noted;
    return noted;
}

// In a story place (searches and mini-games show what they take as pictures themselves) or one of its
// close-ups: the catchers a newcomer can click but not see.
void NoteCatchersOverNothingDrawn(const Kit &kit) {
    auto *place = dynamic_cast<Mire::KeySceneBase *>(kit.Scene());
    if (!place || dynamic_cast<Mire::MiniGameSceneBase *>(place)) return;
    const std::string closeUp = LocationKit::OpenCloseUpId(kit);
    const std::string where = kit.SceneId() + (closeUp.empty() ? "" : "/" + closeUp) + ": ";
    std::vector<std::string> &noted = CatchersNoted();
    for (const std::string &id : LocationKit::CatchersTakingClicksOverNothingDrawn(kit))
        if (std::find(noted.begin(), noted.end(), where + id) == noted.end()) noted.push_back(where + id);
}

} // namespace

void Through(Kit &kit, const std::string &catcher, const std::string &scene) {
    // What fades out over the way (a close-up's shade, a remark) lets the click through once it is gone.
    int x = 0, y = 0;
    ASSERT_TRUE(kit.StepUntil([&] { return kit.PointOf(catcher, x, y); }, 300))
        << catcher << ": " << kit.refusal;
    ASSERT_TRUE(LocationKit::EnterThrough(kit, catcher, scene)) << catcher << ": " << kit.refusal;
    NoteCatchersOverNothingDrawn(kit);
}

void WalkOnThrough(Kit &kit, const std::string &catcher, const std::string &scene) {
    EXPECT_TRUE(LocationKit::HintPointsElsewhere(kit)) << scene;
    Through(kit, catcher, scene);
}

void Open(Kit &kit, const std::string &catcher, const std::string &closeUp) {
    // A close-up just closed still takes the clicks over the scene while it fades out.
    int x = 0, y = 0;
    ASSERT_TRUE(kit.StepUntil([&] { return kit.PointOf(catcher, x, y); }, 300)) << catcher << ": " << kit.refusal;
    ASSERT_TRUE(LocationKit::OpenCloseUp(kit, catcher, closeUp)) << catcher << ": " << kit.refusal;
    NoteCatchersOverNothingDrawn(kit);
}

void Take(Kit &kit, const std::string &item) {
    ASSERT_TRUE(kit.Click("inv_" + item + "_o")) << item << ": " << kit.refusal;
    ASSERT_TRUE(LocationKit::WaitForItem(kit, item)) << item;
    NoteCatchersOverNothingDrawn(kit);
}

void ClickOn(Kit &kit, const std::string &id, int steps) {
    ASSERT_TRUE(kit.Click(id)) << id << ": " << kit.refusal;
    kit.Step(steps);
    NoteCatchersOverNothingDrawn(kit);
}

void Use(Kit &kit, const std::string &item, const std::string &catcher, int steps) {
    ASSERT_TRUE(kit.UseItemOn(item, catcher)) << item << " on " << catcher << ": " << kit.refusal;
    kit.Step(steps);
    NoteCatchersOverNothingDrawn(kit);
}

void WaitForInput(Kit &kit, int steps) {
    ASSERT_TRUE(kit.StepUntil([&] { return LocationKit::InputLayer(kit) == 0; }, steps));
    NoteCatchersOverNothingDrawn(kit);
}

void WaitForCloseUpsClosed(Kit &kit) {
    ASSERT_TRUE(kit.StepUntil([&] { return LocationKit::OpenCloseUpId(kit).empty(); }, 300));
}

void WatchToTheEnd(Kit &kit, int steps) {
    ASSERT_TRUE(kit.StepUntil([&] { return !kit.MonologueShown(); }, steps));
    NoteCatchersOverNothingDrawn(kit);
}

void Give(Kit &kit, const char *item) {
    ContentKit::GiveItem(kit, item);
}

void PutIn(Kit &kit, const std::vector<std::string> &items) {
    for (const std::string &item : items) {
        Mire::BaseGameObj *spot = ContentKit::ApplyObject(kit);
        ASSERT_NE(spot, nullptr) << item;
        ASSERT_TRUE(kit.UseItemOnObject(item, spot)) << item << ": " << kit.refusal;
        ASSERT_TRUE(kit.StepUntil([&] { return !kit.HasItem(item) && kit.Inventory()->IsIdle(); }, 300))
            << item;
        kit.Step(20);
    }
}

void Skip(Kit &kit) {
    auto *game = dynamic_cast<Mire::MiniGameSceneBase *>(kit.Scene());
    ASSERT_NE(game, nullptr);
    ContentKit::PressSkipButton(kit, game);
}

void BackIn(Kit &kit, const std::string &place) {
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() == place && kit.Scene(); }, 1500)) << place;
    NoteCatchersOverNothingDrawn(kit);
}

void WatchTheFrame(Kit &kit, const std::string &movie, bool thenInput) {
    ASSERT_TRUE(kit.StepUntil([&] { return kit.MonologueShown(); }, 300)) << movie;
    ASSERT_TRUE(kit.EndMovie(movie)) << movie;
    WatchToTheEnd(kit, 600);
    kit.Step(30);
    if (!thenInput) return;
    kit.Step(30);
    WaitForInput(kit);
}

namespace {

// The hall of doors is a door away from each hall of places and from the first room of mini-games; the
// second room is a door away from the first.
void ToTheHallOfDoors(Kit &kit) {
    if (kit.SceneId() == "PH_MiniGames2") Through(kit, "PH_MiniGames2_to_PH_MiniGames", "PH_MiniGames");
    if (kit.SceneId() == "PH_MiniGames") Through(kit, "PH_MiniGames_to_CH1_Compartment", "PH_Hub");
    if (kit.SceneId() != "PH_Hub") Through(kit, kit.SceneId() + "_to_PH_Hub", "PH_Hub");
}

void ToTheHall(Kit &kit, const std::string &hall) {
    if (kit.SceneId() == hall) return;
    ToTheHallOfDoors(kit);
    if (hall == "PH_Hub") return;
    if (hall == "PH_MiniGames2") {
        Through(kit, "PH_Hub_to_PH_MiniGames", "PH_MiniGames");
        Through(kit, "PH_MiniGames_to_PH_MiniGames2", hall);
        return;
    }
    Through(kit, "PH_Hub_to_" + hall, hall);
}

void BackThroughTheHallLink(Kit &kit) {
    ASSERT_TRUE(LocationKit::BackToTheHall(kit)) << kit.SceneId() << ": " << kit.refusal;
}

// Behind the door the way in's pieces put in, the game won with its skip button; it leads back to the hall
// the door was in.
void WinBehindTheDoor(Kit &kit, const std::vector<std::string> &wayIn, const std::string &hall) {
    PutIn(kit, wayIn);
    EXPECT_EQ(ContentKit::CarriedItems(kit), std::vector<std::string>()) << "the game took its way in";
    kit.Step(60);
    Skip(kit);
    BackIn(kit, hall);
}

// The small world: the key from the yard opens the hall's door, which leads to the hall of doors.
void PlayTheSmallWorld(Kit &kit) {
    Take(kit, "KEY");
    Through(kit, "PH_Yard_toHall", "PH_Hall");
    Use(kit, "KEY", "PH_Hall_door", 10);
    ASSERT_TRUE(kit.StepUntil([&] { return kit.GameVarInt("PH_HALL_DOOR_OPEN") == 2; }, 1000));
    Through(kit, "PH_Hall_toHub", "PH_Hub");
}

// A restart behind the door: the game starts again where the story stood, in the hall.
void RestartBehindTheDoor(Kit &kit, const std::string &hall) {
    kit.Stop();
    ASSERT_TRUE(kit.Start());
    ASSERT_EQ(Mire::Profile::GetInstance()->GetSaveSlot(), 0);
    ASSERT_EQ(kit.GameVarString("CURENT_SCENE"), hall);
    ASSERT_TRUE(kit.EnterScene(hall));
}

// From behind the door the pause menu leads to the main menu, where another player is added and the
// first chosen again; the game goes on where the first player's story stands, in the hall.
void AnotherPlayerFromBehindTheDoor(Kit &kit, const std::string &hall) {
    ASSERT_TRUE(kit.ClickObject(kit.Scene()->GetMenuButton())) << kit.refusal;
    Mire::GamePauseMenu *pause = nullptr;
    ASSERT_TRUE(kit.StepUntil([&] { return (pause = ContentKit::OnMenu<Mire::GamePauseMenu>(kit.Scene())); }, 100));
    kit.Step(50);
    ASSERT_TRUE(kit.ClickObject(pause->GetExitButton())) << kit.refusal;
    kit.Step(50);
    ASSERT_TRUE(kit.AnswerDialog(Kit::DialogAnswer::Yes)) << kit.refusal;
    Mire::MainMenuScene *menu = nullptr;
    ASSERT_TRUE(kit.StepUntil([&] { return (menu = ContentKit::OnScreen<Mire::MainMenuScene>(kit)); }, 600));
    kit.Step(150);
    ASSERT_TRUE(kit.ClickObject(menu->changePlayerButton->picture)) << kit.refusal;
    Mire::ProfilesWindow *window = nullptr;
    ASSERT_TRUE(kit.StepUntil([&] { return (window = ContentKit::OnMenu<Mire::ProfilesWindow>(menu)); }, 100));
    kit.Step(60);
    ASSERT_TRUE(kit.ClickObject(window->GetButton(Mire::ProfilesWindow::kAdd))) << kit.refusal;
    kit.Step(40);
    kit.TypeText("Bea");
    kit.PressKey(40);
    kit.Step(50);
    ASSERT_EQ(Mire::GetCurrentUserName(), L"Bea");
    ASSERT_TRUE(kit.ClickObject(window->GetNameButtons().at(0))) << kit.refusal;
    ASSERT_TRUE(kit.ClickObject(window->GetButton(Mire::ProfilesWindow::kOk))) << kit.refusal;
    kit.Step(50);
    ASSERT_EQ(Mire::gCurrentUserId, 0);
    ASSERT_EQ(Mire::Profile::GetInstance()->GetSaveSlot(), 0);
    ASSERT_EQ(kit.GameVarString("CURENT_SCENE"), hall);
    ASSERT_TRUE(kit.EnterScene(hall));
}

} // namespace

void TourTheHalls(Kit &kit) {
    ASSERT_EQ(kit.SceneId(), "PH_Hub");
    ASSERT_TRUE(kit.StepUntil([&] { return kit.Inventory() && kit.Inventory()->IsIdle(); }, 300));
    const std::vector<std::string> story = ContentKit::CarriedItems(kit);
    // What the story's file may differ in after a door: where the player stands, and the signature.
    const std::set<std::string> standing = {"CURENT_SCENE", "CURRENT_KEY_SCENE_LOCATION_NAME", "zCRC32"};
    int wins = 0, searches = 0;
    for (const char *hall :
         {"PH_Hub", "PH_Chapter1", "PH_Chapter2", "PH_Chapter3", "PH_Bonus", "PH_MiniGames", "PH_MiniGames2"}) {
        for (const ContentKit::HallDoor &door : ContentKit::HallDoorsOf(hall)) {
            if (LocationKit::IsHall(door.scene)) continue;
            SCOPED_TRACE(door.scene);
            ToTheHall(kit, hall);
            ASSERT_FALSE(::testing::Test::HasFatalFailure());
            Through(kit, door.id, door.scene);
            ASSERT_EQ(Mire::Profile::GetInstance()->GetSaveSlot(), 4);
            // The story's file as the door saved it.
            const std::map<std::string, std::string> before = ContentKit::PlayerFileEntries(kit.PlayerFile());
            // Each door a way out: the game's own end, a search's, a restart, the main menu, the world's
            // own way round, or the scene's door back to a hall.
            if (door.scene == "CH1-Compartment-ho") {
                // The search starts afresh but for the player's own choices: the tutorial turned down in the
                // story shows none of its tips here. Done, the search leads back to the hall.
                kit.Step(300);
                EXPECT_EQ(ContentKit::OnMenu<Mire::Tutorial::TutorialInfoDlg>(kit.Scene()), nullptr);
                ContentKit::PlayTheCompartmentSearch(kit);
                ASSERT_FALSE(::testing::Test::HasFatalFailure());
                ASSERT_TRUE(LocationKit::LeaveCompletedSearch(kit, hall));
                ++searches;
            } else if (door.scene == "CH1-InsideTrainStation-Minigame-boxes") {
                WinBehindTheDoor(kit, {"POUCH"}, hall);
                ++wins;
            } else if (door.scene == "CH1-InsideTrainStation-MG-clok") {
                WinBehindTheDoor(kit, {"PLATFORMGEAR", "ARROW"}, hall);
                ++wins;
            } else if (door.scene == "CH1-sguare-Minigame-kassa") {
                // The ticket goes into the machine's slot beside the board.
                ContentKit::ClickWithItemWhere(kit, "TICKET", "CH1-sguare-Minigame-kassa_bilet_f");
                ASSERT_TRUE(kit.StepUntil([&] { return !kit.HasItem("TICKET") && kit.Inventory()->IsIdle(); }, 300));
                RestartBehindTheDoor(kit, hall);
            } else if (door.scene == "CH1-Roadfork-MG-drugstore") {
                AnotherPlayerFromBehindTheDoor(kit, hall);
            } else if (door.scene == "PH_Yard") {
                PlayTheSmallWorld(kit);
            } else {
                BackThroughTheHallLink(kit);
            }
            ASSERT_FALSE(::testing::Test::HasFatalFailure());
            ASSERT_TRUE(LocationKit::IsHall(kit.SceneId())) << kit.SceneId();
            ASSERT_TRUE(kit.StepUntil([&] { return kit.Inventory() && kit.Inventory()->IsIdle(); }, 300));
            EXPECT_EQ(Mire::Profile::GetInstance()->GetSaveSlot(), 0);
            EXPECT_EQ(ContentKit::EntriesDiffering(before, ContentKit::PlayerFileEntries(kit.PlayerFile()),
                                                   standing),
                      std::vector<std::string>());
            EXPECT_EQ(ContentKit::CarriedItems(kit), story);
        }
    }
    EXPECT_EQ(wins, 2);
    EXPECT_EQ(searches, 1);
    ToTheHall(kit, "PH_Hub");
}

std::vector<std::string> TakeCatchersOverNothingDrawn() {
    return std::exchange(CatchersNoted(), {});
}

void PlayTheBoothSudoku(Kit &kit) {
    Open(kit, "CATCHER_GAMES", "Ch1-square-TicketCU");
    Through(kit, "CATCHER_MG2", "CH1-Square-MG-sydoky");
    PutIn(kit, {"CH2-LEVER-MG", "CH2-BLANK-TICKET"});
    kit.Step(60);
    Skip(kit);
    BackIn(kit, "Ch1-square");
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH2-FERRY-TICKET"));
}

} // namespace WalkPlay
