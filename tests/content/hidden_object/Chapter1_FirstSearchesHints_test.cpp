// The hint in the first two searches of chapter 1, the compartment and the museum laboratory, asked by
// pressing the hint button: where its flight lands while a tool's step is still ahead and the further
// flight it sends to the tool; and the remark of an empty hand over the laboratory's mantis.
#include "content/hidden_object/Chapter1_CompartmentHO.h"
#include "content/hidden_object/Chapter1_MuseumLaboratoryHO.h"
#include "gameui/Tutorial.h"
#include "content/hidden_object/HidenSceneBase.h"
#include "tests/content/HintButton.h"
#include "tests/content/HoSharedTestKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Chapter1_FirstSearchesHints_test {

using HintButton::Shows;
using HintButton::ShowsItself;

class CompartmentHints : public HoSharedTestKit::SceneTest<Mire::Chapter1_CompartmentHO> {
protected:
    CompartmentHints() : SceneTest("CH1-Compartment-ho") {}
    void SetUp() override {
        SceneTest::SetUp();
        // A player who has seen the tutorial: no step holds the hint button.
        Mire::Tutorial::DisableAll();
        kit.Step(40);
    }
};

TEST_F(CompartmentHints, PointAtTheStepAheadAndSendAFlightToItsTool) {
    // Pass 1: the pointer under the saddle bag, the cup before and after its glue.
    EXPECT_TRUE(Shows(kit, "inv_POINTER_o", 770.82f, 248, {{526.12f, 521}}));
    EXPECT_TRUE(Shows(kit, "CH1-Compartment-ho_cup_o", 988.24f, 493, {{172.24f, 258}}));
    ASSERT_TRUE(ContentKit::UseTool(kit, "CATCHER_GLUE", "CATCHER_CUP"));
    kit.Step(30);
    EXPECT_TRUE(Shows(kit, "CH1-Compartment-ho_cup_o", 588.24f, 370, {{172.24f, 258}}));
    ASSERT_TRUE(ContentKit::UseTool(kit, "CATCHER_RAZOR", "CATCHER_SADDLE"));
    kit.Step(60);
    EXPECT_TRUE(ShowsItself(kit, "inv_POINTER_o"));

    // Pass 2: what the hat hides, then the photograph the red button develops.
    kit.SetGameVarInt("HIDEN_COMPLETE_WINDOW", 0);
    Mire::HidenSceneBase::RearmScene(sceneId, L"IS_FIRST_ITERATION_OF_COMPARTMENT_HO_FINISHED", 1);
    Reenter();
    for (const char *id : {"CH1-Compartment-ho_pensne_o", "inv_LUMPSUGAR_o", "CH1-Compartment-ho_seeds_o",
                           "CH1-Compartment-ho_photo_o"})
        EXPECT_TRUE(Shows(kit, id, 1024, 457)) << id;
    ASSERT_TRUE(kit.Click("CATCHER_HAT"));
    kit.Step(50);
    EXPECT_TRUE(Shows(kit, "CH1-Compartment-ho_photo_o", 1003.29f, 516));
    EXPECT_TRUE(ShowsItself(kit, "CH1-Compartment-ho_seeds_o"));
}

class LaboratoryHints : public HoSharedTestKit::SceneTest<Mire::Chapter1_MuseumLaboratoryHO> {
protected:
    LaboratoryHints() : SceneTest("CH1-Museum-Laboratory-HO") {}
};

TEST_F(LaboratoryHints, PointAtTheValveTheJarAndTheClosedCupboard) {
    EXPECT_TRUE(Shows(kit, "inv_MANTIS_o", 281.41f, 319));
    for (const char *id : {"CH1-Museum-Laboratory-HO_eye_o", "CH1-Museum-Laboratory-HO_mole_o",
                           "CH1-Museum-Laboratory-HO_postcard_o", "CH1-Museum-Laboratory-HO_dragonfly1_1"})
        EXPECT_TRUE(Shows(kit, id, 888.47f, 101)) << id;
    ASSERT_TRUE(kit.Click("CATCHER_UPDOOR_OPEN"));
    kit.Step(40);
    EXPECT_TRUE(ShowsItself(kit, "CH1-Museum-Laboratory-HO_mole_o"));

    ASSERT_TRUE(kit.Click("CATCHER_VENTIL"));
    ASSERT_TRUE(ContentKit::WaitForInput(kit));
    kit.Step(30);
    ASSERT_EQ(SceneInt("VENTILBANKA_STATE"), 1);
    EXPECT_TRUE(Shows(kit, "inv_MANTIS_o", 307.76f, 422, {{496, 279}}));
}

TEST_F(LaboratoryHints, AnEmptyHandOverTheMantisGetsItsRemark) {
    kit.remarks.clear();
    ASSERT_TRUE(kit.Click("CATCHER_BANKA_USE"));
    kit.Step(30);
    EXPECT_EQ(kit.remarks, std::vector<std::string>{"BB_C1_LABORATORYHO_MANTIS_CLICK"});
    EXPECT_EQ(SceneInt("VENTILBANKA_STATE"), 0);
    EXPECT_FALSE(kit.Object("inv_MANTIS_o")->IsMouseActive());
}

} // namespace Chapter1_FirstSearchesHints_test
