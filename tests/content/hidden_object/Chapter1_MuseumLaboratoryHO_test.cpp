// The museum laboratory search played as a player plays it: shelves opened, the valve turned, the full
// jar carried and poured over the mantis, every name found, and the reward window; a scene left half
// played comes back from its variables alone.
#include "content/hidden_object/Chapter1_MuseumLaboratoryHO.h"
#include "content/hidden_object/HoToolCover.h"
#include "gameui/MotionCatcher.h"
#include "objects/BaseGameObj.h"
#include "objects/VertexAnimObj.h"
#include "tests/content/ContentKit.h"
#include "tests/content/hidden_object/SearchReward.h"

#include <gtest/gtest.h>

namespace Chapter1_MuseumLaboratoryHO_test {

// Plays one search from the outside: the tests press catchers and collect objects by id through
// the kit, then read the result back from panel lines, object fields and game variables. The
// fixture enters the scene in a fresh game before each test. The order of steps matters: the valve
// is turned, then the jar is carried, and only after the pour can the mantis be collected.
// VENTILBANKA_STATE records how far that chain has got, and the last test checks that the scene
// can be rebuilt from such variables after a restart.
const char kScene[] = "CH1-Museum-Laboratory-HO";

// Typed from the scene's description, not read from its code or folder.
const std::vector<std::string> kScriptIds = {"inv_MANTIS_o",
                                             "CH1-Museum-Laboratory-HO_korovka_o",
                                             "CH1-Museum-Laboratory-HO_oldknife_o",
                                             "CH1-Museum-Laboratory-HO_eye_o",
                                             "CH1-Museum-Laboratory-HO_dragonfly1_1",
                                             "CH1-Museum-Laboratory-HO_dragonfly2_1",
                                             "CH1-Museum-Laboratory-HO_dragonfly3_1",
                                             "CH1-Museum-Laboratory-HO_dart_o",
                                             "CH1-Museum-Laboratory-HO_mole_o",
                                             "CH1-Museum-Laboratory-HO_spring_o",
                                             "CH1-Museum-Laboratory-HO_postcard_o",
                                             "CH1-Museum-Laboratory-HO_salamander_o",
                                             "CH1-Museum-Laboratory-HO_six_o",
                                             "CH1-Museum-Laboratory-HO_fly_o",
                                             "CH1-Museum-Laboratory-HO_jar-full_f",
                                             "CH1-Museum-Laboratory-HO_jar_f",
                                             "CH1-Museum-Laboratory-HO_jar_s",
                                             "CH1-Museum-Laboratory-HO_dirkajar_f",
                                             "CH1-Museum-Laboratory-HO_ventel1_f",
                                             "CH1-Museum-Laboratory-HO_ventel2_f",
                                             "CH1-Museum-Laboratory-HO_zap6_z",
                                             "CH1-Museum-Laboratory-HO_top-right-open_f",
                                             "CH1-Museum-Laboratory-HO_top-left-open_f",
                                             "CH1-Museum-Laboratory-HO_top-right-close_f",
                                             "CH1-Museum-Laboratory-HO_top-left-close_f",
                                             "CH1-Museum-Laboratory-HO_right-low-open_f",
                                             "CH1-Museum-Laboratory-HO_left-low-open_f",
                                             "CH1-Museum-Laboratory-HO_right-low-close_f",
                                             "CH1-Museum-Laboratory-HO_left-low-close_f",
                                             "CH1-Museum-Laboratory-HO_dragonfly1_f",
                                             "CH1-Museum-Laboratory-HO_dragonfly2_f",
                                             "CH1-Museum-Laboratory-HO_dragonfly3_f",
                                             "CATCHER_VENTIL",
                                             "CATCHER_BANKA_TAKE",
                                             "CATCHER_BANKA_USE",
                                             "CATCHER_UPDOOR_OPEN",
                                             "CATCHER_DOWNDOOR_OPEN",
                                             "CATCHER_MOIKA_OPEN",
                                             "BOTTLE1_VAO",
                                             "BOTTLE2_VAO",
                                             "MOIKA_VAO",
                                             "WATER_STRUI_CLOSUP",
                                             "KISLOTA",
                                             "SHSHSHSH1_CLOSUP"};

class MuseumLaboratory : public ::testing::Test {
protected:
    // A fatal failure in here makes gtest skip the test body, so the tests can rely on the scene
    // having been entered.
    void SetUp() override {
        ContentKit::RegisterScenes();
        ASSERT_TRUE(kit.FreshStart());
        ASSERT_TRUE(kit.EnterScene(kScene));
        kit.Step(50);
    }
    // The cast gives null when the current scene is of another type, so call this only while the
    // laboratory is open.
    Mire::Chapter1_MuseumLaboratoryHO *Scene() {
        return dynamic_cast<Mire::Chapter1_MuseumLaboratoryHO *>(kit.Scene());
    }
    bool InPlay(const char *catcher) { return ContentKit::InPlay(kit, catcher); }
    int Alpha(const std::string &id) { return ContentKit::Alpha(kit, id); }
    // Turns the valve and carries the full jar over the mantis.
    void PourSolvent() {
        ASSERT_TRUE(kit.Click("CATCHER_VENTIL"));
        // Turning the valve holds the input for a while; the jar can be clicked only after it is
        // given back.
        ASSERT_TRUE(ContentKit::WaitForInput(kit));
        kit.Step(30);
        ASSERT_TRUE(ContentKit::UseTool(kit, "CATCHER_BANKA_TAKE", "CATCHER_BANKA_USE"));
        // Long enough for the whole pour to play out, because callers check its end state straight
        // after this helper. A failed ASSERT above leaves only the helper, not the calling test.
        kit.Step(520);
    }

    ContentKit::Kit kit;
};

// Comparing with an empty list rather than testing a flag makes a failure print the ids that are
// absent.
TEST_F(MuseumLaboratory, SceneFolderHoldsEveryIdTheScriptNames) {
    EXPECT_EQ(SceneKit::Kit::MissingObjectIds(kScene, "", kScriptIds), std::vector<std::string>());
}

TEST_F(MuseumLaboratory, PlaysToTheMantisThroughTheWindow) {
    // The order is part of the check, since later lines address the panel by index: 4 is the
    // dragonflies, 6 the mole. The 14 objects to find fill 12 lines because the three dragonflies
    // share one.
    const std::vector<std::string> panel = {"Mantis",       "Ladybird",   "Old knife", "Eye",
                                            "Dragonfly x3", "Dart",       "Mole",      "Spring",
                                            "Postcard",     "Salamander", "Six",       "Fly"};
    for (int line = 0; line < 12; ++line)
        EXPECT_EQ(ContentKit::PanelText(kit, line), panel[size_t(line)]) << line;

    // These five can be collected at once, with no door opened first.
    for (const char *id : {"CH1-Museum-Laboratory-HO_korovka_o", "CH1-Museum-Laboratory-HO_dart_o",
                           "CH1-Museum-Laboratory-HO_salamander_o", "CH1-Museum-Laboratory-HO_six_o",
                           "CH1-Museum-Laboratory-HO_fly_o"})
        EXPECT_TRUE(ContentKit::Find(kit, id)) << id;

    // A dragonfly takes its riding picture with it and the group's count drops.
    ASSERT_TRUE(ContentKit::Find(kit, "CH1-Museum-Laboratory-HO_dragonfly2_1"));
    EXPECT_EQ(ContentKit::PanelText(kit, 4), "Dragonfly x2");
    // Gives the found dragonfly time to fade out, as its alpha is expected to be exactly 0 below.
    kit.Step(120);
    Mire::BaseGameObj *rider = kit.Object("CH1-Museum-Laboratory-HO_dragonfly2_f");
    ASSERT_NE(rider, nullptr);
    // The picture is a child of the object that is clicked, which is why it leaves the scene
    // together with it.
    EXPECT_EQ(rider->mParent, kit.Object("CH1-Museum-Laboratory-HO_dragonfly2_1"));
    EXPECT_EQ(kit.Object("CH1-Museum-Laboratory-HO_dragonfly2_1")->mAlpha, 0);
    ASSERT_TRUE(ContentKit::Find(kit, "CH1-Museum-Laboratory-HO_dragonfly3_1"));
    // With two of three found the count is 1, and the name then stands without a multiplier.
    EXPECT_EQ(ContentKit::PanelText(kit, 4), "Dragonfly");

    // The shelves hold their objects until their doors are opened: their lines are green meanwhile.
    EXPECT_FALSE(kit.Object("CH1-Museum-Laboratory-HO_mole_o")->IsMouseActive());
    EXPECT_EQ(ContentKit::PanelColor(kit, 6), (std::vector<int>{83, 177, 102, 255}));
    ASSERT_TRUE(kit.Click("CATCHER_UPDOOR_OPEN"));
    kit.Step(40);
    EXPECT_FALSE(InPlay("CATCHER_UPDOOR_OPEN"));
    // The mole can now be reached, so its line changes from green to the ordinary colour. It still
    // has index 6 although names above it are already found: found lines do not move the others
    // up.
    EXPECT_EQ(ContentKit::PanelColor(kit, 6), (std::vector<int>{255, 226, 155, 255}));
    for (const char *id : {"CH1-Museum-Laboratory-HO_dragonfly1_1", "CH1-Museum-Laboratory-HO_postcard_o",
                           "CH1-Museum-Laboratory-HO_eye_o", "CH1-Museum-Laboratory-HO_mole_o"})
        EXPECT_TRUE(ContentKit::Find(kit, id)) << id;
    ASSERT_TRUE(kit.Click("CATCHER_DOWNDOOR_OPEN"));
    kit.Step(40);
    EXPECT_TRUE(ContentKit::Find(kit, "CH1-Museum-Laboratory-HO_oldknife_o"));
    ASSERT_TRUE(kit.Click("CATCHER_MOIKA_OPEN"));
    kit.Step(40);
    EXPECT_TRUE(ContentKit::Find(kit, "CH1-Museum-Laboratory-HO_spring_o"));

    // An empty hand over the mantis gets the remark and leaves it locked.
    ASSERT_TRUE(kit.Click("CATCHER_BANKA_USE"));
    // Scene variables are stored under the scene id, an underscore and the name. The click on the
    // mantis must not advance the state, which is still 0 here.
    EXPECT_EQ(kit.GameVarInt(std::string(kScene) + "_VENTILBANKA_STATE"), 0);
    EXPECT_FALSE(kit.Object("inv_MANTIS_o")->IsMouseActive());

    PourSolvent();
    // The state goes from 0 to 1 with the valve and to 2 with the pour.
    EXPECT_EQ(kit.GameVarInt(std::string(kScene) + "_VENTILBANKA_STATE"), 2);
    EXPECT_EQ(Alpha("CH1-Museum-Laboratory-HO_dirkajar_f"), 255);
    EXPECT_GE(kit.SfxPlays("Chapter1_Laboratory/pour_solvent"), 1);
    // The mantis is the last of the 14 objects, so finding it is what completes the search.
    ASSERT_TRUE(ContentKit::Find(kit, "inv_MANTIS_o"));

    // The window's item and the reward are read only after completion has been reached.
    ASSERT_TRUE(ContentKit::WaitForCompletion(kit));
    EXPECT_EQ(kit.GameVarString("HIDEN_COMPLETE_WINDOW_ITEM"), "MANTIS");
    EXPECT_TRUE(SearchReward::Collected(kit, "CH1-Museum-Laboratory", "MANTIS"));
    EXPECT_EQ(kit.GameVarInt(std::string(kScene) + "_complete_no_object_name"), 1);
}

TEST_F(MuseumLaboratory, AMissedClickSendsTheJarHomeAndItCanBeTakenAgain) {
    ASSERT_TRUE(kit.Click("CATCHER_VENTIL"));
    ASSERT_TRUE(ContentKit::WaitForInput(kit));
    kit.Step(30);
    ASSERT_TRUE(kit.Click("CATCHER_BANKA_TAKE"));
    Mire::BaseGameObj *jar = kit.Object("CH1-Museum-Laboratory-HO_jar-full_f");
    // Noted before the missed click, as the place the jar has to come back to.
    const float homeX = jar->mX, homeY = jar->mY;
    // While the jar is in the hand its catcher is out of play; it returns once the jar is home.
    EXPECT_FALSE(InPlay("CATCHER_BANKA_TAKE"));
    kit.ClickAt(700, 450);
    ASSERT_TRUE(ContentKit::WaitForInput(kit));
    // Input comes back before the jar is sure to have landed, so the flight gets further steps.
    kit.Step(100);
    // A float comparison with almost no tolerance: the flight has to end on the home position
    // itself, not close to it.
    EXPECT_FLOAT_EQ(jar->mX, homeX);
    EXPECT_FLOAT_EQ(jar->mY, homeY);
    EXPECT_TRUE(InPlay("CATCHER_BANKA_TAKE"));
    EXPECT_EQ(Scene()->GetJarCover()->GetCarriedTool(), nullptr);
}

TEST_F(MuseumLaboratory, ReenteringAfterThePourRestoresItWithoutAnimations) {
    ASSERT_TRUE(ContentKit::Find(kit, "CH1-Museum-Laboratory-HO_korovka_o"));
    ASSERT_TRUE(kit.Click("CATCHER_UPDOOR_OPEN"));
    kit.Step(40);
    PourSolvent();

    kit.Stop();
    ASSERT_TRUE(kit.Start());
    ASSERT_TRUE(kit.EnterScene(kScene));
    // Kept far below the 520 steps allowed for the pour, so an animation wrongly started again on
    // entry would still be playing when checked.
    kit.Step(5);
    for (const char *id : {"BOTTLE1_VAO", "BOTTLE2_VAO"}) {
        auto *animation = dynamic_cast<Mire::VertexAnimObj *>(kit.Object(id));
        // Null means the id is absent or is not a vertex animation; stopping here protects the
        // call below.
        ASSERT_NE(animation, nullptr) << id;
        EXPECT_FALSE(animation->IsPlaying()) << id;
    }
    EXPECT_EQ(Alpha("CH1-Museum-Laboratory-HO_jar_f"), 0);
    EXPECT_EQ(Alpha("CH1-Museum-Laboratory-HO_jar-full_f"), 0);
    EXPECT_EQ(Alpha("CH1-Museum-Laboratory-HO_dirkajar_f"), 255);
    // State 2 alone unlocks the mantis; the pour is not repeated after the restart.
    EXPECT_TRUE(kit.Object("inv_MANTIS_o")->IsMouseActive());
    EXPECT_FALSE(InPlay("CATCHER_VENTIL"));
    EXPECT_FALSE(InPlay("CATCHER_UPDOOR_OPEN"));
    EXPECT_FALSE(kit.Object("CH1-Museum-Laboratory-HO_korovka_o")->mVisible);
    EXPECT_EQ(ContentKit::PanelLineOf(kit, "CH1-Museum-Laboratory-HO_korovka_o"), -1);
    // The name keeps its place on the panel, but the found object no longer owns a line, hence the
    // -1 above.
    EXPECT_EQ(ContentKit::PanelText(kit, 1), "Ladybird");
    // The mole lies behind the upper door, so collecting it without a click on the door shows that
    // the door came back open.
    EXPECT_TRUE(ContentKit::Find(kit, "CH1-Museum-Laboratory-HO_mole_o"));
}

} // namespace Chapter1_MuseumLaboratoryHO_test
