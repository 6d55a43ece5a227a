// The sounds of the cave entrance's and the seafront's cut-scenes stop with their frames, and the spider's
// loop at the cave fades out once the wasp has driven it off: each frame started through the window, heard
// while it runs, then skipped with a click.
#include "framework/MireProfile.h"
#include "platform/MireString.h"
#include "tests/content/ContentKit.h"
#include "tests/content/LocationKit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace LoopingSoundsStop_chapter2_3_test {

const char kCave[] = "CH3-CaveEntrance";
const char kSeafront[] = "CH3-Seafront";
const char kSpiderLoop[] = "CH3-CaveEntrance/spider_loop";

// Typed from the places' descriptions.
struct Frame {
    const char *name;
    const char *scene;
    std::vector<std::pair<std::string, int>> ints; // game variables set before the scene is entered
    std::vector<std::string> flags;                // and boolean ones set true
    std::function<void(SceneKit::Kit &)> start;    // what brings the frame on, once the scene is entered
    const char *sound;                             // the frame's sound, which stops with it
    const char *loop;                              // a loop that fades out once the frame is over, or null
};

void GiveAndUse(SceneKit::Kit &kit, const std::string &item, const std::string &catcher) {
    ContentKit::GiveItem(kit, item);
    ASSERT_TRUE(kit.UseItemOn(item, catcher)) << kit.refusal;
}

const Frame kFrames[] = {
    {"the spider met", kCave, {}, {},
     [](SceneKit::Kit &kit) { ASSERT_TRUE(kit.Click("CATCHER_SPIDER_CLICK_FIRST")) << kit.refusal; },
     "CH3-CaveEntrance/spider", nullptr},
    {"the wasp arrives", kCave,
     {{"CH3-CaveEntrance_spiderState", 1}, {"CH3-Radiostation-MorseCodeMG_GAME_STATE", 1}}, {}, nullptr,
     "CH3-CaveEntrance/wasp_come", nullptr},
    {"the wasp fights the spider", kCave,
     {{"CH3-CaveEntrance_spiderState", 1},
      {"CH3-CaveEntrance_waspState", 1},
      {"CH3-Radiostation-MorseCodeMG_GAME_STATE", 1}},
     {"CH3-CaveEntrance_IsPlayWasp"},
     [](SceneKit::Kit &kit) {
         EXPECT_TRUE(ContentKit::Heard(kit, kSpiderLoop));
         GiveAndUse(kit, "CH3-POLLEN-BANK", "CATCHER_SPIDER_CLICK");
     },
     "CH3-CaveEntrance/spiderwasp", kSpiderLoop},
    {"the fireman's panic", kSeafront, {}, {}, nullptr, "CH3-Seafront/01Panic", nullptr},
    {"the fireman goes to put the fire out", kSeafront, {}, {"CH3-Seafront_PANIC_MOVIE"},
     [](SceneKit::Kit &kit) {
         ContentKit::GiveItem(kit, "CH3-BOBBER");
         ASSERT_TRUE(LocationKit::OpenCloseUp(kit, "CATCHER_DOOR_CU", "CH3-Seafront-FIreStationDoorCU"));
         ASSERT_TRUE(kit.UseItemOn("CH3-BOBBER", "CATHCER_ADD_BOBBER")) << kit.refusal;
         // The board's end closes the close-up, and the closing brings the frame.
         ASSERT_TRUE(LocationKit::EndVertexAnimation(kit, "BOARD_VAO"));
     },
     "CH3-Seafront/Poshel_tushit", "CH3-Seafront/firehouse_loop"},
};

TEST(LoopingSoundsStop, EveryCutScenesSoundStopsWithItsFrame) {
    ContentKit::RegisterScenes();
    ContentKit::Kit kit;
    for (const Frame &frame : kFrames) {
        SCOPED_TRACE(frame.name);
        kit.Stop();
        ASSERT_TRUE(kit.FreshStart());
        for (const auto &[name, value] : frame.ints)
            kit.SetGameVarInt(name, value);
        for (const std::string &flag : frame.flags)
            Mire::SetGameVarBool(Mire::WidenString(flag), true);
        ASSERT_TRUE(kit.EnterScene(frame.scene));
        kit.Step(50);
        if (frame.start) frame.start(kit);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        ASSERT_TRUE(kit.StepUntil([&] { return ContentKit::Heard(kit, frame.sound); }, 800));
        if (frame.loop) {
            EXPECT_TRUE(ContentKit::Heard(kit, frame.loop));
        }
        ASSERT_TRUE(kit.SkipMonologues());
        ASSERT_TRUE(kit.StepUntil([&] { return !kit.MonologueShown(); }, 400));
        EXPECT_FALSE(ContentKit::Heard(kit, frame.sound));
        if (frame.loop) {
            EXPECT_TRUE(ContentKit::FallsSilent(kit, frame.loop, 1500)) << frame.loop;
        }
    }
}

} // namespace LoopingSoundsStop_chapter2_3_test
