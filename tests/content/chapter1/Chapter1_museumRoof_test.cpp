// The museum roof played through the window: the empty jar and the lightning rod set by the spider in
// either order (the rod through either catcher), the lightning's cut-scene once, also skipped or without
// its movie; the charged jar and the toy train taken, the train sending the compartment's search into
// its second round; the remarks; and every state rebuilt from the player's file.
#include "content/chapter1/Chapter1_museumRoof.h"
#include "framework/MireProfile.h"
#include "gameui/Tutorial.h"
#include "hints/HintSystem.h"
#include "platform/MireString.h"
#include "scenes/InventoryPanelBase.h"
#include "scenes/XmlScene.h"
#include "tests/content/PlaceFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace Chapter1_museumRoof_test {

using Roof = Mire::Chapter1_museumRoof;

const char kScene[] = "Chapter1-museum-roof";
const char kSpider[] = "Chapter1-museum-roof-SpiderCU";
const char kTrain[] = "ch1-museumroof-trainCU";
const char kMovie[] = "SPIDER_AND_LIGHTNING_MOVIE";
const char kAmbience[] = "Res/Sounds/Music/CH1-museum-roof_amb.ogg";

// Typed from the place's description, not read from its code or folder.
const std::vector<std::string> kSceneIds = {"Chapter1-museum-roof_big-spider_f",
                                            "Chapter1-museum-roof_arrester_f",
                                            "Chapter1-museum-roof_train_f",
                                            "inv_LEJDENJAR_o",
                                            "ROOF_RAIN_CUP_MUSEUM_1",
                                            "SPIDER_AND_LIGHTNING_MOVIE",
                                            "CATCHER_SPIDER_CLO",
                                            "CATCHER_TRAIN_CLO",
                                            "CATHCER_CLICK_SPIDER",
                                            "CATHCER_CLICK_WASP",
                                            "CATHCER_CLICK_THUNDER",
                                            "CATHCER_CLICK_CITYAFTER",
                                            "PH_to_Hub"};
const std::map<std::string, std::vector<std::string>> kCloseUpIds = {
    {kSpider,
     {"Chapter1-museum-roof-SpiderCU_banka_f", "Chapter1-museum-roof-SpiderCU_gromootvod_f", "CATCHER_JAR",
      "CATCHER_ROD"}},
    {kTrain, {"inv_TRAINTWO_o"}},
};
const char *const kSpiderRemarkCatchers[] = {"CATHCER_CLICK_SPIDER", "CATHCER_CLICK_WASP", "CATHCER_CLICK_THUNDER"};

class Chapter1_museumRoof : public PlaceFixture<Roof> {
protected:
    Chapter1_museumRoof() : PlaceFixture(kScene) {}

    void Restart(const std::vector<const char *> &flags, bool done) {
        kit.Stop();
        ASSERT_TRUE(kit.FreshStart());
        for (const char *flag : flags)
            SetFlag(flag);
        if (done) {
            kit.SetGameVarInt("IS_SPIDER_DONE", 1);
            for (int task : {88, 89})
                kit.SetGameVarInt("HINT_OBJ_" + std::to_string(task), 1);
            Mire::SetGameVarBool(L"Chapter1-museum-roof_isFirstTimeSpiderDone", false);
        }
        Enter();
    }
    bool Visible(const char *id) const {
        Mire::BaseGameObj *obj = kit.Object(id);
        return obj && obj->mVisible;
    }
    // The roof as it stands once the spider is done: no spider, no rod, no rain, the city's remark, the
    // charged jar (unless taken) and the train's close-up (unless the train is taken).
    void ExpectDoneForm(bool jarTaken, bool trainTaken) {
        EXPECT_EQ(Alpha("Chapter1-museum-roof_big-spider_f"), 0);
        EXPECT_EQ(Alpha("Chapter1-museum-roof_arrester_f"), 0);
        EXPECT_FALSE(InPlay("CATCHER_SPIDER_CLO"));
        EXPECT_FALSE(Visible("ROOF_RAIN_CUP_MUSEUM_1"));
        for (const char *catcher : kSpiderRemarkCatchers)
            EXPECT_FALSE(InPlay(catcher)) << catcher;
        EXPECT_TRUE(InPlay("CATHCER_CLICK_CITYAFTER"));
        EXPECT_EQ(Alpha("inv_LEJDENJAR_o"), jarTaken ? 0 : 255);
        EXPECT_EQ(LocationKit::TakesMouse(kit, "inv_LEJDENJAR_o"), !jarTaken);
        EXPECT_EQ(InPlay("CATCHER_TRAIN_CLO"), !trainTaken);
        EXPECT_EQ(Alpha("Chapter1-museum-roof_train_f"), trainTaken ? 0 : 255);
    }
};

TEST_F(Chapter1_museumRoof, FoldersHoldEveryIdTheScriptsName) {
    EXPECT_EQ(SceneKit::Kit::MissingObjectIds(kScene, "", kSceneIds), std::vector<std::string>());
    for (const auto &[closeUp, ids] : kCloseUpIds)
        EXPECT_EQ(SceneKit::Kit::MissingObjectIds(kScene, closeUp, ids), std::vector<std::string>()) << closeUp;
}

// The jar and the rod in either order, the rod also through the jar's catcher: the second one makes the
// spider done, closes the close-up and starts the lightning's cut-scene once; its movie's end leaves the
// roof in its done form. A restart never plays it again.
TEST_F(Chapter1_museumRoof, TheJarAndTheRodInEitherOrderBringTheLightningOnce) {
    const struct {
        const char *firstItem, *firstCatcher, *secondItem, *secondCatcher;
    } orders[] = {
        {"LEJDENJAREMPTY", "CATCHER_JAR", "LIGHTNINGROD", "CATCHER_ROD"},
        {"LIGHTNINGROD", "CATCHER_ROD", "LEJDENJAREMPTY", "CATCHER_JAR"},
        {"LEJDENJAREMPTY", "CATCHER_JAR", "LIGHTNINGROD", "CATCHER_JAR"},
        {"LIGHTNINGROD", "CATCHER_JAR", "LEJDENJAREMPTY", "CATCHER_JAR"},
    };
    for (const auto &order : orders) {
        SCOPED_TRACE(std::string(order.firstItem) + " on " + order.firstCatcher);
        Restart({}, false);
        EXPECT_EQ(Mire::NarrowString(Mire::GetAmbientMusicPath()), kAmbience);
        Give("LEJDENJAREMPTY");
        Give("LIGHTNINGROD");
        EXPECT_FALSE(InPlay("CATCHER_TRAIN_CLO"));
        EXPECT_EQ(Alpha("inv_LEJDENJAR_o"), 0);
        EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 88) || LocationKit::HintPointsAtTask(kit, 89));
        ASSERT_TRUE(Open("CATCHER_SPIDER_CLO", kSpider));
        EXPECT_EQ(LastRemark(), "BB_C1_ROOF_SPIDER_OPEN");
        EXPECT_EQ(kit.JournalNotes(), std::vector<int>{12});
        EXPECT_EQ(Alpha("Chapter1-museum-roof-SpiderCU_banka_f"), 0);
        EXPECT_EQ(Alpha("Chapter1-museum-roof-SpiderCU_gromootvod_f"), 0);

        const bool rodFirst = std::string(order.firstItem) == "LIGHTNINGROD";
        ASSERT_TRUE(kit.UseItemOn(order.firstItem, order.firstCatcher));
        kit.Step(40);
        EXPECT_FALSE(kit.HasItem(order.firstItem));
        EXPECT_TRUE(kit.HintTaskDone(rodFirst ? 89 : 88));
        EXPECT_EQ(kit.SfxPlays(rodFirst ? "Chapter1_MuseumRoof/rod" : "Chapter1_MuseumRoof/put_colb"), 1);
        EXPECT_TRUE(Flag(rodFirst ? "IS_ROD_PLACED" : "IS_JAR_PLACED"));
        EXPECT_EQ(OpenCloseUpId(), kSpider);
        EXPECT_EQ(kit.GameVarInt("IS_SPIDER_DONE"), 0);
        EXPECT_EQ(Alpha(rodFirst ? "Chapter1-museum-roof-SpiderCU_gromootvod_f" : "Chapter1-museum-roof-SpiderCU_banka_f"),
                  255);
        // The rod's catcher leaves play with the rod; the jar's stays until both are in.
        EXPECT_EQ(InPlay("CATCHER_ROD"), !rodFirst);
        EXPECT_TRUE(InPlay("CATCHER_JAR"));
        if (!rodFirst) {
            EXPECT_EQ(RemarkFor("NOTHING", "CATCHER_JAR"), "BB_C1_ROOF_SPIDER_JARCLICK");
        }
        EXPECT_FALSE(kit.MonologueShown());

        ASSERT_TRUE(kit.UseItemOn(order.secondItem, order.secondCatcher));
        kit.Step();
        EXPECT_EQ(kit.GameVarInt("IS_SPIDER_DONE"), 1);
        EXPECT_FALSE(Flag("isFirstTimeSpiderDone"));
        EXPECT_TRUE(kit.HintTaskDone(88));
        EXPECT_TRUE(kit.HintTaskDone(89));
        ASSERT_TRUE(kit.StepUntil([&] { return OpenCloseUpId().empty(); }, 60));
        EXPECT_TRUE(kit.MonologueShown());
        EXPECT_NE(Scene()->GetMonolog(), nullptr);
        EXPECT_EQ(Mire::NarrowString(Mire::GetAmbientMusicPath()),
                  "Res/Sounds/Music/CH1-museum-roof_SpiderLightning.ogg");
        // As every music of the chapter's places, the lightning's plays in a loop.
        EXPECT_TRUE(kit.MusicLoops(0));
        // Until the cut-scene ends the roof keeps its form with the spider: no train yet.
        EXPECT_FALSE(InPlay("CATCHER_TRAIN_CLO"));
        EXPECT_EQ(Alpha("Chapter1-museum-roof_big-spider_f"), 255);
        ASSERT_TRUE(kit.EndMovie(kMovie));
        ASSERT_TRUE(kit.StepUntil([&] { return !kit.MonologueShown(); }, 300));
        kit.Step(80);
        EXPECT_EQ(LastRemark(), "BB_C1_ROOF_SPIDER_AFTERMOVIE");
        EXPECT_EQ(kit.JournalNotes(), (std::vector<int>{12, 16}));
        EXPECT_EQ(Mire::NarrowString(Mire::GetAmbientMusicPath()), kAmbience);
        EXPECT_TRUE(kit.MusicLoops(0));
        EXPECT_EQ(Alpha(kMovie), 0);
        ExpectDoneForm(false, false);
        EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 90) || LocationKit::HintPointsAtTask(kit, 91));
    }
    Reenter();
    kit.Step(50);
    EXPECT_FALSE(kit.MonologueShown());
    EXPECT_EQ(Scene()->GetMonolog(), nullptr);
    ExpectDoneForm(false, false);
    ExpectNoBox();
}

// A player who skips the cut-scene before the movie ends gets the same done roof; the movie's later end
// finds the monologue gone.
TEST_F(Chapter1_museumRoof, TheCutSceneSkippedBeforeItsMovieEnds) {
    Restart({"IS_JAR_PLACED"}, false);
    Give("LIGHTNINGROD");
    ASSERT_TRUE(Open("CATCHER_SPIDER_CLO", kSpider));
    ASSERT_TRUE(kit.UseItemOn("LIGHTNINGROD", "CATCHER_ROD"));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.MonologueShown(); }, 60));
    ASSERT_TRUE(kit.SkipMonologues());
    kit.Step(80);
    EXPECT_FALSE(kit.MonologueShown());
    EXPECT_EQ(LastRemark(), "BB_C1_ROOF_SPIDER_AFTERMOVIE");
    EXPECT_EQ(kit.JournalNotes(), (std::vector<int>{12, 16}));
    EXPECT_EQ(Mire::NarrowString(Mire::GetAmbientMusicPath()), kAmbience);
    ExpectDoneForm(false, false);
    kit.Step(600);
    EXPECT_EQ(kit.JournalNotes(), (std::vector<int>{12, 16}));
    EXPECT_EQ(LocationKit::InputLayer(kit), 0);
    ExpectNoBox();
}

// The charged jar and the train taken in either order; the train sends the compartment's search into
// its second round, whose way in the compartment then shows again.
TEST_F(Chapter1_museumRoof, TheChargedJarAndTheTrainReopenTheCompartmentSearch) {
    for (const bool trainFirst : {false, true}) {
        SCOPED_TRACE(trainFirst);
        Restart({"IS_JAR_PLACED", "IS_ROD_PLACED"}, true);
        kit.SetGameVarInt("CH1-Compartment-ho_complete_no_object_name", 1);
        kit.SetGameVarInt("CH1-Compartment-ho_state_no_object_name", 1);
        ExpectDoneForm(false, false);
        auto takeJar = [&] {
            EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 90));
            ASSERT_TRUE(kit.Click("inv_LEJDENJAR_o"));
            ASSERT_TRUE(LocationKit::WaitForItem(kit, "LEJDENJAR"));
            EXPECT_TRUE(kit.HintTaskDone(90));
            EXPECT_TRUE(Flag("IS_JAR_TAKEN"));
        };
        auto takeTrain = [&] {
            ASSERT_TRUE(Open("CATCHER_TRAIN_CLO", kTrain));
            EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 91));
            ASSERT_TRUE(kit.Click("inv_TRAINTWO_o"));
            ASSERT_TRUE(LocationKit::WaitForItem(kit, "TRAINTWO"));
            ASSERT_TRUE(kit.StepUntil([&] { return OpenCloseUpId().empty(); }, 60));
            EXPECT_TRUE(kit.HintTaskDone(91));
            EXPECT_TRUE(Flag("IS_TRAIN_TAKEN"));
            EXPECT_EQ(kit.GameVarInt("CH1-Compartment-ho_state_no_object_name"), 2);
            EXPECT_EQ(kit.GameVarInt("CH1-Compartment-ho_complete_no_object_name"), 0);
            EXPECT_EQ(kit.GameVarInt("IS_FIRST_ITERATION_OF_COMPARTMENT_HO_FINISHED"), 1);
        };
        if (trainFirst) {
            takeTrain();
            kit.Step(40);
            ExpectDoneForm(false, true);
            takeJar();
        } else {
            takeJar();
            kit.Step(40);
            ExpectDoneForm(true, false);
            takeTrain();
        }
        kit.Step(40);
        ExpectDoneForm(true, true);
    }
    Reenter();
    ExpectDoneForm(true, true);
    EXPECT_TRUE(kit.HasItem("LEJDENJAR"));
    EXPECT_TRUE(kit.HasItem("TRAINTWO"));

    // The compartment shows its search's way in again.
    Mire::Tutorial::DisableAll();
    Mire::SetGameVarBool(L"CH1-Compartment_IS_ALREADY_AWAKENING", true);
    kit.SetGameVarInt("IS_TUTORIAL_DLG_SHOWED", 1);
    ASSERT_TRUE(kit.EnterScene("CH1-Compartment"));
    kit.Step(60);
    EXPECT_TRUE(LocationKit::InPlay(kit, "CATCHER_COMPARTMENT_HO"));
    EXPECT_FALSE(kit.HintTaskDone(2));
    EXPECT_EQ(LocationKit::UnexpectedBoxes(kit), std::vector<std::string>());
}

// Items the spider's catchers have no use for, and the remarks of the roof's spots before and after.
TEST_F(Chapter1_museumRoof, WrongItemsAndRemarks) {
    const std::set<std::string> random = {"bb_you_must_try_something_else", "bb_this_wont_help",
                                          "bb_its_not_what_i_need"};
    for (const auto &[catcher, remark] : std::vector<std::pair<const char *, const char *>>{
             {"CATHCER_CLICK_SPIDER", "BB_C1_ROOF_CLICK_SPIDER"},
             {"CATHCER_CLICK_WASP", "BB_C1_ROOF_CLICK_WASP"},
             {"CATHCER_CLICK_THUNDER", "BB_C1_ROOF_CLICK_THUNDER"}}) {
        EXPECT_EQ(RemarkFor("NOTHING", catcher), remark);
    }
    EXPECT_FALSE(InPlay("CATHCER_CLICK_CITYAFTER"));
    ASSERT_TRUE(Open("CATCHER_SPIDER_CLO", kSpider));
    EXPECT_EQ(RemarkFor("NOTHING", "CATCHER_JAR"), "BB_C1_ROOF_SPIDER_JARCLICK");
    EXPECT_EQ(RemarkFor("NOTHING", "CATCHER_ROD"), "BB_C1_ROOF_SPIDER_RODCLICK");
    EXPECT_TRUE(random.count(RemarkFor("TAPE", "CATCHER_JAR")));
    // The empty jar goes only through its own catcher.
    EXPECT_TRUE(random.count(RemarkFor("LEJDENJAREMPTY", "CATCHER_ROD")));
    EXPECT_TRUE(kit.HasItem("LEJDENJAREMPTY"));
    EXPECT_FALSE(Flag("IS_JAR_PLACED"));
    EXPECT_FALSE(Flag("IS_ROD_PLACED"));
    ASSERT_TRUE(LocationKit::CloseCloseUp(kit));

    Restart({"IS_JAR_PLACED", "IS_ROD_PLACED"}, true);
    EXPECT_EQ(RemarkFor("NOTHING", "CATHCER_CLICK_CITYAFTER"), "BB_C1_ROOF_CLICK_CITYAFTER");
    ExpectNoBox();
}

// Each state of the roof as a restart finds it in the player's file. Both items in place without the
// spider done (a quit before the close-up's refresh) leaves it to the next opening of the close-up.
TEST_F(Chapter1_museumRoof, EveryStateIsRebuiltFromTheProfile) {
    const struct {
        std::vector<const char *> flags;
        bool done;
        int rodOnRoof;
    } states[] = {
        {{}, false, 0},
        {{"IS_JAR_PLACED"}, false, 0},
        {{"IS_ROD_PLACED"}, false, 255},
        {{"IS_JAR_PLACED", "IS_ROD_PLACED"}, false, 255},
    };
    int row = 0;
    for (const auto &state : states) {
        SCOPED_TRACE(row++);
        Restart(state.flags, state.done);
        EXPECT_EQ(kit.GameVarInt("IS_SPIDER_DONE"), 0);
        EXPECT_EQ(Alpha("Chapter1-museum-roof_big-spider_f"), 255);
        EXPECT_EQ(Alpha("Chapter1-museum-roof_arrester_f"), state.rodOnRoof);
        EXPECT_TRUE(InPlay("CATCHER_SPIDER_CLO"));
        EXPECT_TRUE(Visible("ROOF_RAIN_CUP_MUSEUM_1"));
        for (const char *catcher : kSpiderRemarkCatchers)
            EXPECT_TRUE(InPlay(catcher)) << catcher;
        EXPECT_FALSE(InPlay("CATHCER_CLICK_CITYAFTER"));
        EXPECT_EQ(Alpha("inv_LEJDENJAR_o"), 0);
        EXPECT_FALSE(LocationKit::TakesMouse(kit, "inv_LEJDENJAR_o"));
        EXPECT_FALSE(InPlay("CATCHER_TRAIN_CLO"));
        EXPECT_EQ(Alpha("Chapter1-museum-roof_train_f"), 255);
    }
    // The last state: opening the close-up finds both in place and brings the lightning.
    ASSERT_TRUE(Open("CATCHER_SPIDER_CLO", kSpider));
    EXPECT_EQ(kit.GameVarInt("IS_SPIDER_DONE"), 1);
    EXPECT_FALSE(InPlay("CATCHER_JAR"));
    EXPECT_FALSE(InPlay("CATCHER_ROD"));

    for (const auto &[jar, train] : std::vector<std::pair<bool, bool>>{{false, false}, {true, false}, {true, true}}) {
        SCOPED_TRACE(std::to_string(jar) + std::to_string(train));
        std::vector<const char *> flags = {"IS_JAR_PLACED", "IS_ROD_PLACED"};
        if (jar) flags.push_back("IS_JAR_TAKEN");
        if (train) flags.push_back("IS_TRAIN_TAKEN");
        Restart(flags, true);
        EXPECT_FALSE(kit.MonologueShown());
        ExpectDoneForm(jar, train);
    }
    ExpectNoBox();
}

using Chapter1_museumRoof_OwnKits = ContentKit::OwnKitsOnly<Chapter1_museumRoof>;

// The cut-scene ends even when its movie is missing from the folder, with the box that names it.
TEST_F(Chapter1_museumRoof_OwnKits, TheCutSceneEndsWithoutItsMovie) {
    const std::string dir = MireTest::MakeTempDir("museumroof_no_movie");
    ASSERT_TRUE(LocationKit::MakeTreeWithout(kScene, kMovie, dir));
    ContentKit::Kit other(dir);
    ASSERT_TRUE(other.FreshStart());
    Mire::SetGameVarBool(L"Chapter1-museum-roof_IS_JAR_PLACED", true);
    ASSERT_TRUE(other.EnterScene(kScene));
    other.Step(50);
    MiniGameTestKit::GiveItem(other, "LIGHTNINGROD");
    ASSERT_TRUE(LocationKit::OpenCloseUp(other, "CATCHER_SPIDER_CLO", kSpider));
    ASSERT_TRUE(other.UseItemOn("LIGHTNINGROD", "CATCHER_ROD"));
    ASSERT_TRUE(other.StepUntil([&] { return !other.MonologueShown() && LocationKit::OpenCloseUpId(other).empty(); }, 300));
    other.Step(60);
    EXPECT_FALSE(other.MonologueShown());
    EXPECT_EQ(other.JournalNotes(), (std::vector<int>{12, 16}));
    EXPECT_FALSE(LocationKit::InPlay(other, "CATCHER_SPIDER_CLO"));
    EXPECT_TRUE(LocationKit::InPlay(other, "CATCHER_TRAIN_CLO"));
    EXPECT_EQ(LocationKit::InputLayer(other), 0);
    EXPECT_EQ(other.BoxesNaming({kMovie}).size(), 1u);
    EXPECT_EQ(other.unansweredLookups, std::vector<std::string>{std::string(kScene) + ": " + kMovie});
    other.unansweredLookups.clear();
    other.Stop();
}

} // namespace Chapter1_museumRoof_test
