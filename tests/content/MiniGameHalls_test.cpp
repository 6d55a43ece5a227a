// The halls of mini-games on the placeholder tree, as a newcomer meets them: each door, clicked through
// the window with nothing in the inventory, leads into its mini-game with what the game's way in needs,
// and the game, given those items where it waits for them, is in play. Every one of the mini-games has
// such a door. What a door hands over is lent: what the game did not take leaves the inventory whichever
// way the player leaves the game, and a game that is done gives nothing when its door is taken again.
#include "framework/MireProfile.h"
#include "gameui/InventoryPanel.h"
#include "scenes/HoGameScene.h"
#include "scenes/MiniGameSceneBase.h"
#include "tests/content/ContentKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using Door = ContentKit::HallDoor;

// The doors of the halls that lead into a game (not to another hall).
std::vector<Door> HallDoors() {
    std::vector<Door> doors;
    for (const char *hall : {"PH_MiniGames", "PH_MiniGames2"})
        for (const Door &door : ContentKit::HallDoorsOf(hall))
            if (door.scene.rfind("PH_", 0) != 0) doors.push_back(door);
    return doors;
}

std::vector<std::string> Items(const SceneKit::Kit &kit) {
    std::vector<std::string> items;
    if (auto *panel = dynamic_cast<Mire::InventoryPanel *>(kit.Inventory()))
        for (const std::wstring &item : panel->GetSlotOrder())
            items.emplace_back(item.begin(), item.end());
    return items;
}

Mire::MiniGameSceneBase *Game(const SceneKit::Kit &kit) {
    return dynamic_cast<Mire::MiniGameSceneBase *>(kit.Scene());
}

// Through the hall's door into the game; the items the door handed over, in the order received.
std::vector<std::string> ThroughTheDoor(ContentKit::Kit &kit, const Door &door) {
    EXPECT_TRUE(kit.EnterScene(door.hall)) << door.id;
    kit.Step(40);
    const std::vector<std::string> before = Items(kit);
    EXPECT_TRUE(kit.Click(door.id)) << door.id << ": " << kit.refusal;
    EXPECT_TRUE(kit.StepUntil([&] { return kit.SceneId() == door.scene && Game(kit); }, 300)) << door.id;
    kit.Step(50);
    EXPECT_TRUE(kit.StepUntil([&] { return kit.Inventory() && kit.Inventory()->IsIdle(); }, 300)) << door.id;
    std::vector<std::string> handed;
    for (const std::string &item : Items(kit))
        if (std::find(before.begin(), before.end(), item) == before.end()) handed.push_back(item);
    return handed;
}

// The door into the game.
Door DoorInto(const std::string &game) {
    for (const Door &door : HallDoors())
        if (door.scene == game) return door;
    ADD_FAILURE() << "no hall has a door into " << game;
    return {};
}

// Saves, closes and starts the game again: the inventory the player's file gave back.
std::vector<std::string> ItemsAfterARestart(ContentKit::Kit &kit) {
    kit.Stop();
    EXPECT_TRUE(kit.Start());
    return ContentKit::CarriedItems(kit);
}

// Clocks: the cogwheel and the hand; the station's hall is the game's way back.
const char kClocks[] = "CH1-InsideTrainStation-MG-clok";
const char kStation[] = "CH1-InsideTrainStation";
// Plates: the pouch.
const char kPlates[] = "CH1-InsideTrainStation-Minigame-boxes";

// A player whose story gave them ten items, among them the clocks' hand, in the hall of the first games.
class PlaceholderMiniGameHall_Loans : public ::testing::Test {
protected:
    void SetUp() override {
        ContentKit::RegisterScenes();
        ASSERT_TRUE(kit.FreshStart());
        ASSERT_TRUE(kit.EnterScene("PH_MiniGames"));
        kit.Step(40);
        for (const char *item : {"KEY", "POINTER", "LUMPSUGAR", "BEDSHEET", "ARROW", "ANT", "BOTTLE", "MOSS",
                                 "FEATHER", "DUST"})
            ContentKit::GiveItem(kit, item);
        story = Items(kit);
    }
    std::vector<std::string> story;
    ContentKit::Kit kit;
};

TEST_F(PlaceholderMiniGameHall_Loans, WhatADoorLendsGoesBackWhicheverWayThePlayerLeaves) {
    const std::vector<std::string> stored = ContentKit::CarriedItems(kit);
    // The clocks are lent the cogwheel, not a second hand: the story's stays as it is. The strip scrolls to
    // show what the game waits for.
    EXPECT_EQ(ThroughTheDoor(kit, DoorInto(kClocks)), std::vector<std::string>{"PLATFORMGEAR"});
    auto *panel = dynamic_cast<Mire::InventoryPanel *>(kit.Inventory());
    ASSERT_NE(panel, nullptr);
    const int gear = panel->IndexOfItem(L"PLATFORMGEAR");
    EXPECT_GE(gear, panel->GetScrollPos());
    EXPECT_LT(gear, panel->GetScrollPos() + Mire::InventoryPanel::kVisibleSlots);
    // Out through the door back to the hall.
    ASSERT_TRUE(kit.Click("PH_MG_toMiniGames")) << kit.refusal;
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() == "PH_MiniGames"; }, 300));
    kit.Step(40);
    EXPECT_EQ(Items(kit), story);

    // The plates are lent the pouch; out through the game's own way back, to the station's hall.
    EXPECT_EQ(ThroughTheDoor(kit, DoorInto(kPlates)), std::vector<std::string>{"POUCH"});
    // Still lent to the game the player resumes in after a restart.
    EXPECT_EQ(ItemsAfterARestart(kit).size(), stored.size() + 1);
    ASSERT_TRUE(kit.EnterScene(kPlates));
    kit.Step(40);
    EXPECT_TRUE(kit.HasItem("POUCH"));
    ASSERT_NE(kit.Scene()->GetBackCatcher(), nullptr);
    ASSERT_TRUE(kit.ClickObject(kit.Scene()->GetBackCatcher())) << kit.refusal;
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() == kStation; }, 300));
    kit.Step(40);
    EXPECT_EQ(Items(kit), story);
    EXPECT_EQ(ItemsAfterARestart(kit), stored);
}

// What a door tells that the story had not (a note read, a code known, a lightning that struck) belongs
// to the game's way in only: forgotten once the player leaves; what the story had told stays.
TEST_F(PlaceholderMiniGameHall_Loans, WhatADoorTellsIsForgottenWhenTheGameIsLeft) {
    Mire::SetGameVarBool(L"IS_POTION_READED", true);
    const std::vector<std::string> stored = ContentKit::CarriedItems(kit);
    const std::vector<int> notes = kit.JournalNotes();
    ThroughTheDoor(kit, DoorInto("CH3-Radiostation-MorseCodeMG"));
    EXPECT_EQ(kit.GameVarInt("IS_MORSECODE_HINT_TAKEN"), 1);
    EXPECT_EQ(kit.JournalNotes().size(), notes.size() + 1);
    ThroughTheDoor(kit, DoorInto("CE-MuseumRoof-ElevatorMG"));
    EXPECT_EQ(kit.GameVarInt("IS_MORSECODE_HINT_TAKEN"), 0);
    EXPECT_EQ(kit.JournalNotes(), notes);
    EXPECT_TRUE(kit.GameVarFlag("IS_LIGHTING_PLAIED"));
    ThroughTheDoor(kit, DoorInto("CE-Pharmacy-PotionMG"));
    EXPECT_FALSE(kit.GameVarFlag("IS_LIGHTING_PLAIED"));
    ASSERT_TRUE(kit.EnterScene("PH_MiniGames"));
    kit.Step(40);
    EXPECT_EQ(ItemsAfterARestart(kit), stored);
    EXPECT_EQ(kit.JournalNotes(), notes);
    EXPECT_EQ(kit.GameVarInt("IS_MORSECODE_HINT_TAKEN"), 0);
    EXPECT_FALSE(kit.GameVarFlag("IS_LIGHTING_PLAIED"));
    EXPECT_TRUE(kit.GameVarFlag("IS_POTION_READED"));
}

TEST_F(PlaceholderMiniGameHall_Loans, AGameKeepsWhatItTookAndIsLentOnlyWhatItStillWaitsFor) {
    ContentKit::GiveItem(kit, "POUCH");
    story = Items(kit);
    // The clocks take the cogwheel, and the player leaves without the hand put in.
    ThroughTheDoor(kit, DoorInto(kClocks));
    ContentKit::ClickWithItem(kit, "PLATFORMGEAR", ContentKit::ApplyObject(kit));
    kit.Step(30);
    ContentKit::WaitForInput(kit);
    ASSERT_FALSE(kit.HasItem("PLATFORMGEAR"));
    ASSERT_TRUE(kit.EnterScene("PH_MiniGames"));
    kit.Step(40);
    EXPECT_EQ(Items(kit), story);
    // Taken again, the door lends nothing: the story's hand is what the game still waits for.
    EXPECT_EQ(ThroughTheDoor(kit, DoorInto(kClocks)), std::vector<std::string>());
    ASSERT_TRUE(kit.EnterScene("PH_MiniGames"));
    kit.Step(40);
    EXPECT_EQ(Items(kit), story);
}

TEST_F(PlaceholderMiniGameHall_Loans, AGameWonFromItsDoorGivesNothingWhenItsDoorIsTakenAgain) {
    // The plates take their pouch and are skipped: won. The game leaves for the station's hall.
    ThroughTheDoor(kit, DoorInto(kPlates));
    ContentKit::ClickWithItem(kit, "POUCH", ContentKit::ApplyObject(kit));
    kit.Step(30);
    auto *game = dynamic_cast<Mire::MiniGameSceneBase *>(kit.Scene());
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->GetGameState(), 0);
    ContentKit::PressSkipButton(kit, game);
    // The plates fly to their slots before the game leaves.
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() == kStation; }, 1500));
    ASSERT_EQ(kit.GameVarInt(std::string(kPlates) + "_GAME_STATE", 2), 1);
    ASSERT_TRUE(kit.EnterScene("PH_MiniGames"));
    kit.Step(40);
    const std::vector<std::string> won = Items(kit);
    const std::vector<std::string> stored = ContentKit::CarriedItems(kit);
    const int received = kit.SfxPlays("misc/item_recieve");

    EXPECT_EQ(ThroughTheDoor(kit, DoorInto(kPlates)), std::vector<std::string>());
    kit.Step(300);
    ASSERT_TRUE(kit.EnterScene("PH_MiniGames"));
    kit.Step(40);
    EXPECT_EQ(Items(kit), won);
    EXPECT_EQ(kit.SfxPlays("misc/item_recieve"), received);
    EXPECT_EQ(ItemsAfterARestart(kit), stored);
}

TEST(MiniGameHalls, EachDoorLeadsIntoAGameThatCanBePlayed) {
    ContentKit::RegisterScenes();
    ContentKit::Kit kit;
    ASSERT_TRUE(kit.FreshStart());
    // Where a game takes its items when not anywhere over its play: the ticket machine's slot, beside the
    // board.
    const std::map<std::string, std::string> itemSpots = {
        {"CH1-sguare-Minigame-kassa", "CH1-sguare-Minigame-kassa_bilet_f"}};
    std::set<std::string> games;
    for (const Door &door : HallDoors()) {
        SCOPED_TRACE(door.id);
        games.insert(door.scene);
        kit.errorBoxes.clear();
        const std::vector<std::string> handed = ThroughTheDoor(kit, door);
        ASSERT_EQ(kit.SceneId(), door.scene);
        for (const std::string &item : handed) {
            if (kit.SceneId() != door.scene || Game(kit)->GetGameState() == 0 || !ContentKit::ApplyObject(kit))
                break;
            const auto spot = itemSpots.find(door.scene);
            if (spot != itemSpots.end())
                ContentKit::ClickWithItemWhere(kit, item, spot->second);
            else
                ContentKit::ClickWithItem(kit, item, ContentKit::ApplyObject(kit));
            kit.Step(30);
            ContentKit::WaitForInput(kit);
        }
        // A game that sends the player out once its way in is done (the laboratory's, for its brew) is in
        // play when its door is taken again.
        if (kit.StepUntil([&] { return kit.SceneId() != door.scene; }, 300)) ThroughTheDoor(kit, door);
        ASSERT_NE(Game(kit), nullptr);
        EXPECT_EQ(Game(kit)->GetGameState(), 0) << "handed over: " << ::testing::PrintToString(handed);
        EXPECT_FALSE(Game(kit)->ButtonIsHint()); // the skip button of a game in play
        EXPECT_EQ(kit.errorBoxes, std::vector<std::string>());
    }
    EXPECT_EQ(games.size(), 32u);
}

} // namespace
