// The museum case's alarm: its loop sounds while the needle stands above 200 degrees and fades out both ways
// the alarm can end, the needle brought back under 200 and the case closed with the needle high. Played
// through the window: the case's close-up opened, its slider dragged.
#include "tests/content/Chapter1Play.h"
#include "tests/content/ContentKit.h"
#include "tests/content/LocationKit.h"

#include <gtest/gtest.h>

#include <functional>

namespace LoopingSoundsStop_chapter1_test {

// Typed from the place's description.
const char kMuseum[] = "CH1-Museum";
const char kCase[] = "CH1-Museum-ButterflysCU";
const char kAlarm[] = "Chapter1_Museum/switch_temp_alarm";

// The needle turns 20 degrees a second: a few seconds for a whole sweep.
constexpr int kSweepSteps = 2000;

TEST(Chapter1_Museum_LoopingSounds, TheCasesAlarmFadesWhenTheNeedleDropsAndWhenTheCaseCloses) {
    const struct {
        const char *name;
        std::function<void(SceneKit::Kit &)> end;
    } ends[] = {
        {"the needle brought back", [](SceneKit::Kit &kit) { ContentKit::DragTheCaseSliderTo(kit, 300); }},
        {"the case closed", [](SceneKit::Kit &kit) { ASSERT_TRUE(LocationKit::CloseCloseUp(kit)); }},
    };
    ContentKit::RegisterScenes();
    ContentKit::Kit kit;
    for (const auto &end : ends) {
        SCOPED_TRACE(end.name);
        kit.Stop();
        ASSERT_TRUE(kit.FreshStart());
        kit.SetGameVarInt(std::string(kMuseum) + "_BUTTERFLY_STATE", 3); // the glass open, the regulator there
        ASSERT_TRUE(kit.EnterScene(kMuseum));
        kit.Step(50);
        ASSERT_TRUE(LocationKit::OpenCloseUp(kit, "CATCHER_BUTTERFLIES_CU", kCase));
        EXPECT_FALSE(ContentKit::Heard(kit, kAlarm));
        ContentKit::DragTheCaseSliderTo(kit, 200);
        ASSERT_TRUE(kit.StepUntil([&] { return ContentKit::Heard(kit, kAlarm); }, kSweepSteps));
        end.end(kit);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        EXPECT_TRUE(ContentKit::FallsSilent(kit, kAlarm, kSweepSteps));
    }
}

} // namespace LoopingSoundsStop_chapter1_test
