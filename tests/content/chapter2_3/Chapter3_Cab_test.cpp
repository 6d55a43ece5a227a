// The cab played through the window: the driver's frame on the first visit, heard out or skipped alike
// (a driver's movie ending after the skipped frame has gone leaves it alone), the wait with the shovel
// looping, the shovel taken and the ending that lets the player out, again on every later visit; the
// stages rebuilt from the player's file; a missing ending still letting the player out; and the ways in
// from the chapter's hall and from the street before the station.
#include "content/chapter2_3/Chapter3_Cab.h"
#include "framework/MireProfile.h"
#include "gameui/CutSceneMonolog.h"
#include "objects/MovieObj.h"
#include "platform/MireString.h"
#include "scenes/XmlScene.h"
#include "tests/content/PlaceFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Chapter3_Cab_test {

using Cab = Mire::Chapter3_Cab;

const char kScene[] = "CH3-Cab";
const char kStreet[] = "CH1-StreetBeforeStation";
const char kStage[] = "CH3_Cab_MonologPart";
const char kShovel[] = "CATHCER_TAKE_SHOVEL";

// Typed from the place's description, not read from its code or folder.
const std::vector<std::string> kSceneIds = {"1_MOVIE", "2_MOVIE", "3_MOVIE", kShovel, "PH_to_Hub"};

class Chapter3_Cab : public PlaceFixture<Cab> {
protected:
    Chapter3_Cab() : PlaceFixture(kScene) {}

    int Stage() const { return kit.GameVarInt(kStage); }
    bool Playing(const char *id) const {
        auto *movie = dynamic_cast<Mire::MovieObj *>(kit.Object(id));
        return movie && movie->GetMovie() && !movie->IsEndReported() && !movie->IsClosePending() &&
               movie->mAlpha > 0;
    }
    bool IsHere() const { return kit.SceneId() == kScene; }
    bool FrameGone() {
        return kit.StepUntil([&] { return !kit.MonologueShown() && Scene()->GetMonolog() == nullptr; }, 600);
    }
    // Takes the shovel and watches the ending to the cab's letting the player out.
    void TakeTheShovelAndLeave() {
        ASSERT_TRUE(kit.Click(kShovel)) << kit.refusal;
        ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH3-SPADE"));
        ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() == kStreet; }, 1500));
    }
};

TEST_F(Chapter3_Cab, FolderHoldsEveryIdTheScriptNames) {
    EXPECT_TRUE(LocationKit::FoldersHold(kScene, kSceneIds, {}));
}

// The first visit: the driver speaks in a frame over his movie and voice; heard to the movie's end or
// skipped, the cab moves on to the wait, the driver's movie closed soon after and the shovel within reach
// while the wait loops. A driver's movie that ends after the skipped frame has gone leaves it alone.
// Entered again, the wait is back with no frame.
TEST_F(Chapter3_Cab, TheDriverSpeaksOnceHeardOrSkipped) {
    for (const bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "skipped" : "heard");
        kit.Stop();
        ASSERT_TRUE(kit.FreshStart());
        Enter();
        EXPECT_EQ(Mire::NarrowString(Mire::GetAmbientMusicPath()),
                  "Res/Sounds/Music/CH1-StreetBeforeStation_amb.ogg");
        ASSERT_TRUE(kit.MonologueShown());
        EXPECT_TRUE(Playing("1_MOVIE"));
        EXPECT_FALSE(InPlay(kShovel));
        EXPECT_EQ(Stage(), 0);
        if (skip) {
            ASSERT_TRUE(kit.SkipMonologues());
            ASSERT_TRUE(FrameGone());
            kit.Step(60); // the closed frame has destroyed itself by now
            kit.EndMovie("1_MOVIE");
        } else {
            ASSERT_TRUE(kit.StepUntil(
                [&] {
                    return Scene()->GetMonolog() &&
                           Scene()->GetMonolog()->GetCurrentPhraseKey() == L"TT_CH3_CAB_DRIVER_MONOLOG";
                },
                300)); // past the frame's silent first phrase, into the driver's text
            ASSERT_TRUE(kit.EndMovie("1_MOVIE"));
            ASSERT_TRUE(FrameGone());
        }
        kit.Step(60);
        EXPECT_EQ(Stage(), 1);
        EXPECT_FALSE(Playing("1_MOVIE"));
        EXPECT_TRUE(Playing("2_MOVIE"));
        EXPECT_TRUE(InPlay(kShovel));
        EXPECT_EQ(LocationKit::InputLayer(kit), 0);
        ASSERT_TRUE(kit.EndMovie("2_MOVIE"));
        kit.Step(2);
        EXPECT_TRUE(Playing("2_MOVIE")); // it loops while the shovel waits
        EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 258));

        Reenter();
        EXPECT_FALSE(kit.MonologueShown());
        EXPECT_TRUE(Playing("2_MOVIE"));
        EXPECT_TRUE(InPlay(kShovel));
    }
    ExpectNoBox();
}

// The shovel: given with its window, the task done, the wait's last end ignored; the final remark over
// the ending; an ending over before the shovel's window has closed waits for it, so that the shovel
// reaches the inventory, then the cab lets the player out to the street. Every later visit plays the
// ending again and leaves again, the shovel out of reach.
TEST_F(Chapter3_Cab, TheShovelTakenEndsTheVisitEachTime) {
    kit.SetGameVarInt(kStage, 1);
    Reenter();
    ASSERT_TRUE(kit.Click(kShovel)) << kit.refusal;
    kit.Step();
    EXPECT_EQ(Stage(), 2);
    EXPECT_TRUE(kit.HintTaskDone(258));
    EXPECT_FALSE(InPlay(kShovel));
    EXPECT_EQ(LastRemark(), "TT_CH3_CAB_DRIVER_MONOLOG_END");
    EXPECT_TRUE(Playing("3_MOVIE"));
    kit.EndMovie("2_MOVIE");
    kit.Step(2);
    EXPECT_FALSE(Playing("2_MOVIE"));
    ASSERT_TRUE(kit.EndMovie("3_MOVIE"));
    kit.Step(5);
    EXPECT_TRUE(IsHere());
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH3-SPADE"));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() == kStreet; }, 600));

    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        Reenter();
        EXPECT_FALSE(kit.MonologueShown());
        EXPECT_FALSE(InPlay(kShovel));
        EXPECT_EQ(LastRemark(), "TT_CH3_CAB_DRIVER_MONOLOG_END");
        EXPECT_TRUE(Playing("3_MOVIE"));
        EXPECT_TRUE(IsHere());
        ASSERT_TRUE(kit.EndMovie("3_MOVIE"));
        ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() == kStreet; }, 300));
        EXPECT_EQ(Stage(), 2);
        EXPECT_TRUE(kit.HasItem("CH3-SPADE"));
    }
    ExpectNoBox();
}

using Chapter3_Cab_OwnKits = ContentKit::OwnKitsOnly<Chapter3_Cab>;

// Without the ending's movie the shovel still ends the visit: the input comes back and the cab lets the
// player out.
TEST_F(Chapter3_Cab_OwnKits, AMissingEndingStillLetsThePlayerOut) {
    const std::string dir = MireTest::MakeTempDir("cab_no_ending");
    ASSERT_TRUE(LocationKit::MakeTreeWithout(kScene, "3_MOVIE", dir));
    ContentKit::Kit other(dir);
    ASSERT_TRUE(other.FreshStart());
    other.SetGameVarInt(kStage, 1);
    ASSERT_TRUE(other.EnterScene(kScene));
    other.Step(50);
    ASSERT_TRUE(other.Click(kShovel)) << other.refusal;
    ASSERT_TRUE(other.StepUntil(
        [&] { return other.SceneId() == "SCENE_DEFAULT" || other.SceneId() == kStreet; }, 600));
    EXPECT_EQ(LocationKit::InputLayer(other), 0);
    EXPECT_TRUE(other.HasItem("CH3-SPADE"));
    EXPECT_FALSE(other.BoxesNaming({"3_MOVIE"}).empty());
    EXPECT_FALSE(other.unansweredLookups.empty());
    other.unansweredLookups.clear();
    other.Stop();
}

// Walking in as a player: through the chapter's hall door to the driver, whose frame skipped leaves the
// shovel waiting, which the halls' save keeps; in the story, the driver heard before, from the street
// before the station through the cab's door, the shovel taken and the visit ending back in the street.
TEST_F(Chapter3_Cab, WalkingIn) {
    kit.Stop();
    ASSERT_TRUE(kit.FreshStart());
    ASSERT_TRUE(LocationKit::WalkInFromHalls(kit, kScene));
    kit.Step(20);
    ASSERT_TRUE(kit.MonologueShown());
    ASSERT_TRUE(kit.SkipMonologues());
    ASSERT_TRUE(FrameGone());
    EXPECT_TRUE(InPlay(kShovel));
    ExpectNoBox();
    ASSERT_TRUE(LocationKit::RestartBehindTheDoor(kit));
    EXPECT_EQ(Stage(), 1);

    ASSERT_TRUE(Mire::SwitchSaveSlot(0));
    kit.SetGameVarInt(kStage, 1);
    kit.SetGameVarInt(std::string(kStreet) + "_trainState", 1); // the train freed: the cab's door is open
    ASSERT_TRUE(kit.EnterScene(kStreet));
    kit.Step(50);
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "TELEPORT_TO_CAB", kScene));
    kit.Step(50);
    EXPECT_FALSE(kit.MonologueShown());
    TakeTheShovelAndLeave();
    kit.Stop();
    ASSERT_TRUE(kit.Start());
    EXPECT_EQ(Stage(), 2);
    EXPECT_EQ(kit.GameVarInt("HINT_OBJ_258"), 1);
    Enter();
    EXPECT_TRUE(kit.HasItem("CH3-SPADE"));
}

} // namespace Chapter3_Cab_test
