// The halls of mini-games on the placeholder tree, as a newcomer meets them: each door, clicked through
// the window with nothing in the inventory, leads into its mini-game with what the game's way in needs,
// and the game, given those items where it waits for them, is in play. Every one of the mini-games has
// such a door.
#include "gameui/InventoryPanel.h"
#include "scenes/MiniGameSceneBase.h"
#include "tests/content/ContentKit.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Door {
    std::string hall, id, game;
};

// The doors of the halls' scene texts that lead into a game (not to another hall).
std::vector<Door> HallDoors() {
    std::vector<Door> doors;
    for (const char *hall : {"PH_MiniGames", "PH_MiniGames2"}) {
        std::istringstream lines(
            MireTest::ReadFileBytes(MireTest::SourceDir() + "/data/scenes/" + hall + ".txt"));
        const std::regex id("^  id \"([^\"]+)\""), scene("^  sceneId \"([^\"]+)\"");
        std::string door;
        std::smatch m;
        for (std::string line; std::getline(lines, line);) {
            if (std::regex_search(line, m, id)) door = m[1];
            if (std::regex_search(line, m, scene) && m[1].str().rfind("PH_", 0) != 0)
                doors.push_back({hall, door, m[1]});
        }
    }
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
    EXPECT_TRUE(kit.StepUntil([&] { return kit.SceneId() == door.game && Game(kit); }, 300)) << door.id;
    kit.Step(50);
    EXPECT_TRUE(kit.StepUntil([&] { return kit.Inventory() && kit.Inventory()->IsIdle(); }, 300)) << door.id;
    std::vector<std::string> handed;
    for (const std::string &item : Items(kit))
        if (std::find(before.begin(), before.end(), item) == before.end()) handed.push_back(item);
    return handed;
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
        games.insert(door.game);
        kit.errorBoxes.clear();
        const std::vector<std::string> handed = ThroughTheDoor(kit, door);
        ASSERT_EQ(kit.SceneId(), door.game);
        for (const std::string &item : handed) {
            if (kit.SceneId() != door.game || Game(kit)->GetGameState() == 0 || !ContentKit::ApplyObject(kit))
                break;
            const auto spot = itemSpots.find(door.game);
            if (spot != itemSpots.end())
                ContentKit::ClickWithItemWhere(kit, item, spot->second);
            else
                ContentKit::ClickWithItem(kit, item, ContentKit::ApplyObject(kit));
            kit.Step(30);
            ContentKit::WaitForInput(kit);
        }
        // A game that sends the player out once its way in is done (the laboratory's, for its brew) is in
        // play when its door is taken again.
        if (kit.StepUntil([&] { return kit.SceneId() != door.game; }, 300)) ThroughTheDoor(kit, door);
        ASSERT_NE(Game(kit), nullptr);
        EXPECT_EQ(Game(kit)->GetGameState(), 0) << "handed over: " << ::testing::PrintToString(handed);
        EXPECT_FALSE(Game(kit)->ButtonIsHint()); // the skip button of a game in play
        EXPECT_EQ(kit.errorBoxes, std::vector<std::string>());
    }
    EXPECT_EQ(games.size(), 32u);
}

} // namespace
