// The walkthrough runner on the placeholder world: the steps are chained only through the player's
// file, a door walked through goes on in the same game, and a failure names its step and stops the walk.
#include "tests/kit/Walkthrough.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using SceneKit::Kit;
using SceneKit::WalkStep;

// Searches the raw bytes on disk, not the running game, so a hit shows that the name was written
// out; it says nothing of the value stored with it.
bool InFile(const Kit &kit, const std::string &word) {
    return MireTest::ReadFileBytes(kit.PlayerFile()).find(word) != std::string::npos;
}

TEST(Walkthrough, StepsInOtherScenesFindOnlyWhatThePlayersFileKept) {
    Kit kit;
    ASSERT_TRUE(kit.Start());
    ASSERT_TRUE(kit.EnterScene("PH_Yard"));
    // Holds the start count a later step compares against. The plays capture it by reference, so
    // it has to outlive the walk.
    int firstGame = 0;
    const std::vector<WalkStep> steps = {
        {.name = "the key from the yard",
         .scene = "PH_Yard",
         .play =
             [&](Kit &k) {
                 firstGame = k.Starts();
                 if (!k.Click("inv_KEY_o")) return ::testing::AssertionFailure() << k.refusal;
                 if (!k.StepUntil([&] { return k.HasItem("KEY"); }, 500))
                     return ::testing::AssertionFailure();
                 // Set only in the running game here; the next step plays in another scene, so it
                 // sees the value only if stopping the game saved it.
                 k.SetGameVarInt("KIT_WALKED", 1);
                 return SceneKit::PlayedOn();
             },
         .ints = {{"KIT_WALKED", 1}},
         .items = {"KEY"}},
        // Another scene: the game was saved and started again, and the key came back from the file.
        {.name = "the hall, after a restart",
         .scene = "PH_Hall",
         .play =
             [&](Kit &k) {
                 // Needs both signs: a start count that moved on since the yard, and the
                 // variable's name in the player's file.
                 if (k.Starts() == firstGame || !InFile(k, "KIT_WALKED"))
                     return ::testing::AssertionFailure() << "the game went on without a restart";
                 return SceneKit::PlayedOn();
             },
         .ints = {{"KIT_WALKED", 1}},
         .items = {"KEY"}},
        // Through the hall's door into the yard: the next step there goes on in the same game.
        {.name = "back through the yard's door",
         .scene = "PH_Hall",
         .play =
             [&](Kit &k) {
                 // Taken again because the restart before the hall changed the count; this step
                 // shares the hall with the last one, so no restart comes between them.
                 firstGame = k.Starts();
                 if (!k.Click("PH_Hall_toYard")) return ::testing::AssertionFailure() << k.refusal;
                 // Waits until the yard is the current scene. Ending earlier would leave the hall
                 // on screen, and the walk would restart the game for the next step.
                 if (!k.StepUntil([&] { return k.SceneId() == "PH_Yard"; }, 300))
                     return ::testing::AssertionFailure();
                 return SceneKit::PlayedOn();
             }},
        {.name = "the yard again, in the same game",
         .scene = "PH_Yard",
         .play = [&](Kit &k) { return ::testing::AssertionResult(k.Starts() == firstGame); },
         .items = {"KEY"},
         .itemsGone = {"POUCH"}},
    };
    EXPECT_TRUE(SceneKit::Walk(kit, steps));
    EXPECT_EQ(kit.errorBoxes, std::vector<std::string>());
}

TEST(Walkthrough, AFailureNamesItsStepAndStopsTheWalk) {
    Kit kit;
    ASSERT_TRUE(kit.Start());
    ASSERT_TRUE(kit.EnterScene("PH_Yard"));
    bool laterPlayed = false;
    auto later = [&](Kit &) {
        laterPlayed = true;
        return ::testing::AssertionSuccess();
    };
    // Each case pairs the step that has to fail with the exact message expected: unmet
    // expectations first, then a play that fails itself, then an item that should be gone.
    const struct {
        WalkStep failing;
        const char *message;
    } cases[] = {
        {{.name = "nothing done",
          .scene = "PH_Yard",
          .ints = {{"KIT_NEVER", 3}},
          .flags = {{"KIT_NEVER_SET", true}},
          .items = {"ANVIL"},
          .tasksDone = {1}},
         "step 2 \"nothing done\" left\n  KIT_NEVER is -1, not 3\n  flag KIT_NEVER_SET is clear\n"
         "  ANVIL is not in the inventory\n  hint task 1 is not done"},
        {{.name = "a click on nothing",
          .scene = "PH_Yard",
          .play = [](Kit &) { return ::testing::AssertionFailure() << "no such catcher"; }},
         "step 2 \"a click on nothing\": no such catcher"},
        {{.name = "the key kept",
          .scene = "PH_Yard",
          .play =
              [](Kit &k) {
                  k.Click("inv_KEY_o");
                  // The key has to arrive for the play to pass, so that the failure comes from
                  // itemsGone and not from the play.
                  return ::testing::AssertionResult(k.StepUntil([&] { return k.HasItem("KEY"); }, 500));
              },
          .itemsGone = {"KEY"}},
         "step 2 \"the key kept\" left\n  KEY is still in the inventory"},
    };
    for (const auto &c : cases) {
        laterPlayed = false;
        // The first step has no play and expects nothing, so it passes and the failing step is
        // numbered 2. All three share the yard, so the walk never restarts the game.
        const std::vector<WalkStep> steps = {{.name = "the yard", .scene = "PH_Yard"},
                                             c.failing,
                                             {.name = "later", .scene = "PH_Yard", .play = later}};
        // The failure comes back as a value and the plays use no ASSERT, so this test stays free
        // of fatal failures and the next case starts clean.
        const ::testing::AssertionResult walked = SceneKit::Walk(kit, steps);
        EXPECT_FALSE(walked);
        // An exact match also fixes the order of the unmet lines: integers, flags, items, then
        // tasks.
        EXPECT_EQ(std::string(walked.message()), c.message);
        EXPECT_FALSE(laterPlayed);
    }
}

} // namespace
