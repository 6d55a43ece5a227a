// The ferry pier played through the window: the cross taken from the notice stand; the lever set into the
// mooring mechanism and turned, which brings the ferry back in a cut-scene and opens the way aboard; the
// ferry leaving once after the escape, with the scene hidden behind its movie, and which ferry comes back;
// the creature surfacing; a turn or a cut-scene whose picture the folder lacks; all as the player's file
// keeps it.
#include "content/chapter1/Chapter1_Ferry.h"
#include "gameui/CutSceneMonolog.h"
#include "objects/AnimSpriteExt.h"
#include "objects/VertexAnimObj.h"
#include "hints/HintSystem.h"
#include "scenes/XmlScene.h"
#include "tests/content/PlaceFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace Chapter1_Ferry_test {

using Ferry = Mire::Chapter1_Ferry;

const char kScene[] = "CH1-Ferry";
const char kStand[] = "chapter1-ferry-CUstend";
const char kMechanism[] = "chapter1-ferry-CUmehanisnprichalivaniya";

// Typed from the place's description, not read from its code or folder.
const std::vector<std::string> kSceneIds = {
    "CH1-Ferry_nessy_f", "LISTO4KI_PSPSPSH_PAROM", "FERRY_1_MOVIE", "FERRY_2_MOVIE", "PAROM_VAO",
    "PAROMTONET_VAO", "SHLAGBAYM_VAO", "CH1-Ferry_ruchka1_f", "CH1-Ferry_ruchka2_f", "CH1-Ferry_redlm_lm2",
    "CH1-Ferry_greenlm_lm2", "FERRY_INSIDE", "CATCHER_LEVER_CU", "CATCHER_STAND_CU", "CH1-Ferry_cross_f",
    "PH_to_Hub"};
const std::map<std::string, std::vector<std::string>> kCloseUpIds = {
    {kStand, {"CATHCER_BOARD_TEXT", "inv_CROSS_o"}},
    {kMechanism, {"CATHCER_LEVER_CLICK", "FerryRychka_VAO"}},
};

class Chapter1_Ferry : public PlaceFixture<Ferry> {
protected:
    Chapter1_Ferry() : PlaceFixture(kScene) {}

    bool Visible(const std::string &id) const {
        const Mire::BaseGameObj *obj = kit.Object(id);
        return obj && obj->mVisible;
    }
    // A ferry shown: visible with some alpha.
    bool Shown(const std::string &id) const { return Visible(id) && Alpha(id) > 0; }
    // The lever set into the mechanism, as an earlier visit left it.
    void LeverSetEarlier() {
        SetFlag("IS_LEVER_PRESENT");
        Reenter();
    }
    // The set lever turned through the window: the turn, then the return cut-scene played out.
    void TurnTheLever() {
        ASSERT_TRUE(Open("CATCHER_LEVER_CU", kMechanism));
        ASSERT_TRUE(kit.Click("CATHCER_LEVER_CLICK"));
        kit.Step();
        EXPECT_EQ(Input(), 1);
        EXPECT_EQ(kit.SfxPlays("CH1-Ferry/turn_lever"), 1);
        ASSERT_TRUE(kit.StepUntil([&] { return kit.MonologueShown(); }, 500));
        EXPECT_EQ(OpenCloseUpId(), "");
        ASSERT_TRUE(kit.StepUntil([&] { return ContentKit::Heard(kit, "CH1-Ferry/ferry_2"); }, 200));
        ASSERT_TRUE(kit.StepUntil([&] { return !kit.MonologueShown(); }, 1500));
        kit.Step(50);
        EXPECT_FALSE(ContentKit::Heard(kit, "CH1-Ferry/ferry_2")); // stopped with its scene
        EXPECT_EQ(Input(), 0);
    }
    void ExpectFerryBack() {
        EXPECT_TRUE(Flag("IS_LEVER_TURNED"));
        EXPECT_TRUE(Flag("isUp"));
        EXPECT_FALSE(Flag("DeleteFerry"));
        EXPECT_TRUE(InPlay("FERRY_INSIDE"));
        EXPECT_FALSE(InPlay("CATCHER_LEVER_CU"));
        EXPECT_EQ(Alpha("CH1-Ferry_ruchka1_f"), 255);
        EXPECT_EQ(Alpha("CH1-Ferry_ruchka2_f"), 0);
        EXPECT_FALSE(Visible("CH1-Ferry_redlm_lm2"));
        EXPECT_TRUE(Visible("CH1-Ferry_greenlm_lm2"));
        auto *barrier = dynamic_cast<Mire::VertexAnimObj *>(kit.Object("SHLAGBAYM_VAO"));
        ASSERT_NE(barrier, nullptr);
        EXPECT_GT(barrier->mFrame, 0.0f);
    }
};

TEST_F(Chapter1_Ferry, FoldersHoldEveryIdTheScriptsName) {
    EXPECT_TRUE(LocationKit::FoldersHold(kScene, kSceneIds, kCloseUpIds));
    EXPECT_EQ(Mire::NarrowString(Mire::GetAmbientMusicPath()), "Res/Sounds/Music/pirce.ogg");
    ExpectNoBox();
}

// The stand's close-up tells of the board; the cross taken closes it and the stand for good.
TEST_F(Chapter1_Ferry, TheCrossIsTakenFromTheStand) {
    EXPECT_EQ(Alpha("CH1-Ferry_cross_f"), 255);
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 97));
    ASSERT_TRUE(Open("CATCHER_STAND_CU", kStand));
    EXPECT_EQ(LastRemark(), "BB_C1_FERRY_BOARD_OPEN");
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 97));
    ASSERT_TRUE(kit.Click("CATHCER_BOARD_TEXT"));
    kit.Step(5);
    EXPECT_EQ(LastRemark(), "BB_C1_FERRY_BOARD_CLICK");
    ASSERT_TRUE(kit.Click("inv_CROSS_o"));
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CROSS"));
    EXPECT_TRUE(Flag("IS_CROSS_TAKEN"));
    EXPECT_TRUE(kit.HintTaskDone(97));
    EXPECT_EQ(OpenCloseUpId(), "");
    EXPECT_FALSE(InPlay("CATCHER_STAND_CU"));
    EXPECT_EQ(Alpha("CH1-Ferry_cross_f"), 0);

    Reenter();
    EXPECT_FALSE(InPlay("CATCHER_STAND_CU"));
    EXPECT_EQ(Alpha("CH1-Ferry_cross_f"), 0);
    EXPECT_TRUE(kit.HasItem("CROSS"));
    ExpectNoBox();
}

// The socket answers the empty hand and a wrong item; the lever goes in and stays after a restart, then
// its turn holds the input, brings the ferry back in a cut-scene and opens the way aboard for good.
TEST_F(Chapter1_Ferry, TheLeverGoesInAndItsTurnBringsTheFerryBack) {
    EXPECT_TRUE(Shown("PAROM_VAO"));
    EXPECT_FALSE(Shown("PAROMTONET_VAO"));
    EXPECT_FALSE(InPlay("FERRY_INSIDE"));
    EXPECT_TRUE(Visible("CH1-Ferry_redlm_lm2"));
    EXPECT_FALSE(Visible("CH1-Ferry_greenlm_lm2"));
    ASSERT_TRUE(Open("CATCHER_LEVER_CU", kMechanism));
    EXPECT_EQ(LastRemark(), "BB_C1_FERRY_LEVER_OPEN");
    EXPECT_EQ(Alpha("FerryRychka_VAO"), 0);
    const struct {
        const char *item, *remark;
    } wrong[] = {{"NOTHING", "BB_C1_FERRY_LEVER_CLICK"}, {"CROSS", "bb_you_must_try_something_else"}};
    for (const auto &row : wrong) {
        SCOPED_TRACE(row.item);
        if (std::string(row.item) == "NOTHING") {
            ASSERT_TRUE(kit.Click("CATHCER_LEVER_CLICK"));
        } else {
            Give(row.item);
            ASSERT_TRUE(kit.UseItemOn(row.item, "CATHCER_LEVER_CLICK"));
        }
        kit.Step(5);
        EXPECT_EQ(LastRemark(), row.remark);
        EXPECT_FALSE(Flag("IS_LEVER_PRESENT"));
    }
    Give("FERRYLEVER");
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 98));
    ASSERT_TRUE(kit.UseItemOn("FERRYLEVER", "CATHCER_LEVER_CLICK"));
    kit.Step(40);
    EXPECT_TRUE(Flag("IS_LEVER_PRESENT"));
    EXPECT_FALSE(kit.HasItem("FERRYLEVER"));
    EXPECT_TRUE(kit.HintTaskDone(98));
    EXPECT_EQ(kit.SfxPlays("CH1-Ferry/insert_lever_dock"), 1);
    EXPECT_EQ(Alpha("FerryRychka_VAO"), 255);
    EXPECT_EQ(Alpha("CH1-Ferry_ruchka2_f"), 255);
    EXPECT_TRUE(InPlay("CATHCER_LEVER_CLICK"));

    // Set but not turned, as the player's file keeps it; the cross is taken, so the hint is at the lever.
    SetFlag("IS_CROSS_TAKEN");
    kit.Hints()->CompleteTask(97);
    Reenter();
    EXPECT_EQ(Alpha("CH1-Ferry_ruchka2_f"), 255);
    EXPECT_EQ(Alpha("CH1-Ferry_ruchka1_f"), 0);
    EXPECT_TRUE(Visible("CH1-Ferry_redlm_lm2"));
    EXPECT_TRUE(InPlay("CATCHER_LEVER_CU"));
    EXPECT_FALSE(InPlay("FERRY_INSIDE"));
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 99));

    TurnTheLever();
    EXPECT_EQ(kit.SfxPlays("CH1-Ferry/ferry_2"), 1);
    EXPECT_TRUE(kit.HintTaskDone(99));
    EXPECT_TRUE(Shown("PAROM_VAO"));
    ExpectFerryBack();
    EXPECT_TRUE(kit.HintPathOpen(kScene, "CH2-FerryInside"));

    Reenter();
    ExpectFerryBack();
    EXPECT_FALSE(kit.MonologueShown());
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "FERRY_INSIDE", "CH2-FerryInside"));
    ExpectNoBox();
}

// After the escape the first visit shows the ferry leaving, once, with the scene's own layers hidden; the
// ferry stays away until the lever brings it back, sinking until the pump has been taken from it.
TEST_F(Chapter1_Ferry, TheFerryLeavesOnceAfterTheEscapeAndComesBackAsThePumpLeftIt) {
    for (const bool pumpTaken : {false, true}) {
        SCOPED_TRACE(pumpTaken);
        kit.Stop();
        ASSERT_TRUE(kit.FreshStart());
        kit.SetGameVarInt("Is_Morgana_Jamp_From_Window", 1);
        Mire::SetGameVarBool(L"isPumpTaken_ch2_ferryinside", pumpTaken);
        Enter();
        ASSERT_TRUE(kit.MonologueShown());
        EXPECT_TRUE(Scene()->HideSceneLayer);
        EXPECT_TRUE(Flag("IsPlayMorgana"));
        EXPECT_TRUE(Flag("DeleteFerry"));
        EXPECT_EQ(kit.SfxPlays("CH1-Ferry/ferry_1"), 1);
        EXPECT_TRUE(ContentKit::Heard(kit, "CH1-Ferry/ferry_1"));
        ASSERT_TRUE(kit.StepUntil([&] { return !kit.MonologueShown(); }, 1500));
        kit.Step(50);
        EXPECT_FALSE(ContentKit::Heard(kit, "CH1-Ferry/ferry_1")); // stopped with its scene
        EXPECT_FALSE(Scene()->HideSceneLayer);
        EXPECT_EQ(kit.JournalNotes(), std::vector<int>{24});
        EXPECT_EQ(LastRemark(), "BB_C1_FERRY_LEVER_MORGANA_ESCAPE");
        EXPECT_FALSE(Shown("PAROM_VAO"));
        EXPECT_FALSE(Shown("PAROMTONET_VAO"));

        SetFlag("IS_LEVER_PRESENT");
        Reenter();
        kit.Step(20);
        EXPECT_FALSE(kit.MonologueShown());
        EXPECT_FALSE(Shown("PAROM_VAO"));
        EXPECT_FALSE(Shown("PAROMTONET_VAO"));
        TurnTheLever();
        ExpectFerryBack();
        EXPECT_EQ(Shown("PAROM_VAO"), pumpTaken);
        EXPECT_EQ(Shown("PAROMTONET_VAO"), !pumpTaken);
        Reenter();
        EXPECT_EQ(Shown("PAROM_VAO"), pumpTaken);
        EXPECT_EQ(Shown("PAROMTONET_VAO"), !pumpTaken);
        EXPECT_FALSE(kit.MonologueShown());
        ExpectNoBox();
    }
}

// A cut-scene skipped by the player before its movie ends is over as if the movie had run out.
TEST_F(Chapter1_Ferry, ASkippedReturnEndsAsAPlayedOne) {
    LeverSetEarlier();
    ASSERT_TRUE(Open("CATCHER_LEVER_CU", kMechanism));
    ASSERT_TRUE(kit.Click("CATHCER_LEVER_CLICK"));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.MonologueShown(); }, 500));
    ASSERT_TRUE(kit.SkipMonologues());
    kit.Step(200);
    EXPECT_EQ(Scene()->GetMonolog(), nullptr);
    ExpectFerryBack();
    EXPECT_EQ(Input(), 0);
    ExpectNoBox();
}

// The creature is out of sight at first and surfaces at the right-hand place within ten seconds, half
// of it above the water, turned left or right.
TEST_F(Chapter1_Ferry, TheCreatureSurfaces) {
    Mire::AnimSpriteExt *creature = Scene()->GetNessy();
    ASSERT_NE(creature, nullptr);
    ASSERT_TRUE(kit.StepUntil([&] { return creature->mY < 345; }, 1300));
    kit.Step(400);
    EXPECT_FLOAT_EQ(creature->mY, 340);
    EXPECT_FLOAT_EQ(creature->mX, creature->mMirrorX ? 722 : 782);
}

// A turn whose animation the folder lacks, or a return whose movie it lacks, ends at once: the input comes
// back and the ferry is back.
TEST_F(Chapter1_Ferry, WithoutTheTurnOrTheMovieTheLeverStillBringsTheFerry) {
    for (const char *missing : {"FerryRychka_VAO", "FERRY_2_MOVIE"}) {
        SCOPED_TRACE(missing);
        const std::string dir = MireTest::MakeTempDir("ferrywithout");
        ASSERT_TRUE(LocationKit::MakeTreeWithout(kScene, missing, dir));
        kit.Stop();
        ContentKit::Kit other(dir);
        ASSERT_TRUE(other.FreshStart());
        Mire::SetGameVarBool(L"CH1-Ferry_IS_LEVER_PRESENT", true);
        ASSERT_TRUE(other.EnterScene(kScene));
        other.Step(50);
        ASSERT_TRUE(LocationKit::OpenCloseUp(other, "CATCHER_LEVER_CU", kMechanism));
        ASSERT_TRUE(other.Click("CATHCER_LEVER_CLICK"));
        ASSERT_TRUE(other.StepUntil([&] { return ContentKit::SceneFlag(kScene, "IS_LEVER_TURNED"); }, 1500));
        other.Step(50);
        EXPECT_FALSE(other.MonologueShown());
        EXPECT_EQ(LocationKit::InputLayer(other), 0);
        EXPECT_TRUE(LocationKit::InPlay(other, "FERRY_INSIDE"));
        EXPECT_EQ(other.unansweredLookups, std::vector<std::string>{std::string(kScene) + ": " + missing});
        other.unansweredLookups.clear();
    }
}

} // namespace Chapter1_Ferry_test
