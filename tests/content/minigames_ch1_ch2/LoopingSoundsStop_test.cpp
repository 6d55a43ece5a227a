// The museum insects' crawl: an insect's move sounds its loop, which fades out when the move is over.
// Played through the window: the spider picked, its first way point clicked.
#include "content/minigames_ch1_ch2/MuseumMiniGame.h"
#include "scenes/InventoryPanelBase.h"
#include "tests/content/ContentKit.h"

#include <gtest/gtest.h>

#include <string>

namespace LoopingSoundsStop_minigames_ch1_ch2_test {

// Typed from the game's description.
const char kInsects[] = "CH1-Museum-minigame-myzei";
const char kSpider[] = "CH1-Museum-minigame-myzei_payk_a";
const char kMoveLoop[] = "CH1-Museum-minigame-myzei/move_bug";
const int kSpiderFirstStep = 129;

TEST(MuseumMiniGame_LoopingSounds, AnInsectsMoveLoopsItsSoundUntilTheMoveEnds) {
    ContentKit::RegisterScenes();
    ContentKit::Kit kit;
    ASSERT_TRUE(kit.FreshStart());
    ASSERT_TRUE(kit.EnterScene(kInsects));
    kit.Step(50);
    auto *game = dynamic_cast<Mire::MuseumMiniGame *>(kit.Scene());
    ASSERT_NE(game, nullptr);
    for (const char *insect : {"ANT", "MANTIS", "SPIDER"}) {
        ContentKit::GiveItem(kit, insect);
        ASSERT_TRUE(kit.UseItemOnObject(insect, ContentKit::ApplyObject(kit))) << insect << ": " << kit.refusal;
        ASSERT_TRUE(kit.StepUntil([&] { return kit.Inventory()->IsIdle(); }));
        kit.Step(20);
    }
    kit.Step(100);

    ASSERT_TRUE(kit.Click(kSpider)) << kit.refusal;
    kit.MoveMouse(20, 20);
    kit.Step(20);
    EXPECT_FALSE(ContentKit::Heard(kit, kMoveLoop));
    ASSERT_TRUE(kit.ClickObject(game->GetTrackGraph().Get(kSpiderFirstStep))) << kit.refusal;
    ASSERT_TRUE(kit.StepUntil([&] { return ContentKit::Heard(kit, kMoveLoop); }, 100));
    EXPECT_TRUE(kit.StepUntil([&] { return game->GetInsect(2)->gliding; }, 100));
    EXPECT_TRUE(ContentKit::Heard(kit, kMoveLoop));
    EXPECT_TRUE(ContentKit::FallsSilent(kit, kMoveLoop));
    EXPECT_EQ(game->GetInsect(2)->head, game->GetTrackGraph().Get(kSpiderFirstStep));
}

} // namespace LoopingSoundsStop_minigames_ch1_ch2_test
