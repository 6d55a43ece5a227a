// The plays every walkthrough is made of, each through the window as a player plays it.
#include "tests/content/walkthroughs/WalkPlay.h"

#include "scenes/InventoryPanelBase.h"
#include "scenes/KeySceneBase.h"
#include "scenes/MiniGameSceneBase.h"
#include "tests/content/ContentKit.h"
#include "tests/content/LocationKit.h"

#include <gtest/gtest.h>

#include <algorithm>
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

void TourTheHalls(Kit &kit) {
    ASSERT_EQ(kit.SceneId(), "PH_Hub");
    ASSERT_TRUE(kit.StepUntil([&] { return kit.Inventory() && kit.Inventory()->IsIdle(); }, 300));
    const std::vector<std::string> story = ContentKit::CarriedItems(kit);
    // Each hall, the door into it from the hall before and the door back to it from what it leads into.
    const struct {
        const char *hall, *from, *back;
    } halls[] = {{"PH_Hub", nullptr, "PH_to_Hub"},
                 {"PH_MiniGames", "PH_Hub_to_PH_MiniGames", "PH_MG_toMiniGames"},
                 {"PH_MiniGames2", "PH_MiniGames_to_PH_MiniGames2", "PH_MG_toMiniGames"}};
    for (const auto &hall : halls) {
        if (hall.from) Through(kit, hall.from, hall.hall);
        for (const ContentKit::HallDoor &door : ContentKit::HallDoorsOf(hall.hall)) {
            if (door.scene.rfind("PH_", 0) == 0) continue;
            SCOPED_TRACE(door.scene);
            Through(kit, door.id, door.scene);
            kit.Step(100);
            if (kit.SceneId() == door.scene) {
                Through(kit, hall.back, hall.hall);
            } else {
                // Done, the game went back to its place: the way round through the hall of doors.
                ASSERT_TRUE(kit.StepUntil([&] { return kit.Scene() && !kit.Scene()->mClosing; }, 300));
                Through(kit, "PH_to_Hub", "PH_Hub");
                for (const auto &way : halls) {
                    if (way.from && kit.SceneId() != hall.hall) Through(kit, way.from, way.hall);
                    if (way.hall == hall.hall) break;
                }
            }
            ASSERT_FALSE(::testing::Test::HasFatalFailure());
            ASSERT_TRUE(kit.StepUntil([&] { return kit.Inventory() && kit.Inventory()->IsIdle(); }, 300));
            EXPECT_EQ(ContentKit::CarriedItems(kit), story);
        }
    }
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
