// The web street played through the window: the spiders' cut-scene of the first visit (also skipped
// before its movie ends); the cocoon cut with the nail file, which survives only the first of its two
// cuts, and emptied of the web and the tape; the spider caught on the net with the tape with flies, the
// fast run taking over at the idle run's frame; the net burned with the acid, which opens the ferry way
// here and on the square; every play that holds the input ending even when its object is missing; and
// every step rebuilt from the player's file.
#include "content/chapter1/Chapter1_WebStreet.h"
#include "framework/MireProfile.h"
#include "hints/HintSystem.h"
#include "scenes/InventoryPanelBase.h"
#include "objects/ImagePlayer.h"
#include "platform/MireString.h"
#include "scenes/XmlScene.h"
#include "tests/content/PlaceFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace Chapter1_WebStreet_test {

using WebStreet = Mire::Chapter1_WebStreet;

const char kScene[] = "Ch1-square-webstreet";
const char kCocoon[] = "Ch1-square-webstreet-CUkokon";
const int kLastTask = 423; // the hint table's highest task
const char *const kStrands[] = {"Ch1-square-webstreet_web-01_f", "Ch1-square-webstreet_web-02_f",
                                "Ch1-square-webstreet_web-03_f"};

// Typed from the place's description, not read from its code or folder.
const std::vector<std::string> kSceneIds = {"CATCHER_WEBACID",
                                            "CATCHER_FERRY",
                                            "CATCHER_COCOON_CU",
                                            "CNET_VAO",
                                            "Ch1-square-webstreet_web-01_f",
                                            "Ch1-square-webstreet_web-02_f",
                                            "Ch1-square-webstreet_web-03_f",
                                            "TAPE_VAO",
                                            "spider_run_idle",
                                            "spider_run_fast",
                                            "SPIDERS_MOVIE",
                                            "ACID_MOVIE",
                                            "PH_to_Hub"};
const std::map<std::string, std::vector<std::string>> kCloseUpIds = {
    {kCocoon, {"CATCHER_COCOON_CLICK", "kokonRazrez", "inv_WEB_o", "inv_ISOLENTA_o"}},
};

class Chapter1_WebStreet : public PlaceFixture<WebStreet> {
protected:
    Chapter1_WebStreet() : PlaceFixture(kScene) {}

    void SetUp() override {
        PlaceFixture::SetUp();
        if (HasFatalFailure()) return;
        // The first visit's cut-scene runs out on its own: its movie ends it.
        ASSERT_TRUE(kit.StepUntil([&] { return !kit.MonologueShown(); }, 1500));
        kit.Step(80);
    }

    Mire::ImagePlayer *Player(const char *id) { return dynamic_cast<Mire::ImagePlayer *>(kit.Object(id)); }
    bool WaitForInput() {
        return kit.StepUntil([&] { return Input() == 0; }, 800);
    }
    // The remark an item (or the empty hand) draws at a catcher.
    std::string RemarkFor(const char *item, const char *catcher) {
        if (std::string(item) == "NOTHING") {
            if (!kit.Click(catcher)) return "no click";
        } else {
            Give(item);
            if (!kit.UseItemOn(item, catcher)) return "no click";
        }
        kit.Step(5);
        const std::string remark = LastRemark();
        // Back into the inventory, as the panel takes an unused item back.
        if (kit.HeldItem() != "NOTHING") kit.Inventory()->ReturnHeldItem();
        kit.Step(60);
        return remark;
    }
};

TEST_F(Chapter1_WebStreet, FoldersHoldEveryIdTheScriptsName) {
    EXPECT_EQ(SceneKit::Kit::MissingObjectIds(kScene, "", kSceneIds), std::vector<std::string>());
    for (const auto &[closeUp, ids] : kCloseUpIds)
        EXPECT_EQ(SceneKit::Kit::MissingObjectIds(kScene, closeUp, ids), std::vector<std::string>()) << closeUp;
}

// The first visit's cut-scene has run (in SetUp): the square learns of the net, the journal has its
// note, the music starts only now; it never runs again.
TEST_F(Chapter1_WebStreet, TheFirstVisitPlaysTheSpidersCutSceneOnce) {
    EXPECT_FALSE(Flag("isFirstVisitHere"));
    EXPECT_TRUE(kit.HintTaskDone(38));
    EXPECT_EQ(kit.GameVarInt("IS_SQUARE_NET_PRESENT"), 1);
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{7});
    EXPECT_EQ(kit.SfxPlays("Chapter1_WebStreet/spiders_movie"), 1);
    EXPECT_FALSE(ContentKit::Heard(kit, "Chapter1_WebStreet/spiders_movie")); // stopped with its scene
    EXPECT_EQ(Mire::NarrowString(Mire::GetAmbientMusicPath()), "Res/Sounds/Music/CH1-Square-webstreet_amb.ogg");
    EXPECT_EQ(Scene()->GetMonolog(), nullptr);
    EXPECT_TRUE(InPlay("CATCHER_WEBACID"));
    EXPECT_FALSE(InPlay("CATCHER_FERRY"));
    EXPECT_TRUE(InPlay("CATCHER_COCOON_CU"));
    EXPECT_FALSE(kit.HintPathOpen(kScene, "CH1-Ferry"));
    EXPECT_EQ(Input(), 0);

    Reenter();
    kit.Step(20);
    EXPECT_FALSE(kit.MonologueShown());
    EXPECT_EQ(kit.SfxPlays("Chapter1_WebStreet/spiders_movie"), 0);
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{7});
    ExpectNoBox();
}

// A player who skips the cut-scene before its movie ends: the music waits for the monologue's end, and
// the movie's end finds the monologue gone and leaves it alone.
TEST_F(Chapter1_WebStreet, TheCutSceneSkippedBeforeItsMovieEnds) {
    kit.Stop();
    ASSERT_TRUE(kit.FreshStart());
    Enter();
    ASSERT_TRUE(kit.MonologueShown());
    ASSERT_NE(Scene()->GetMonolog(), nullptr);
    EXPECT_NE(Mire::NarrowString(Mire::GetAmbientMusicPath()), "Res/Sounds/Music/CH1-Square-webstreet_amb.ogg");
    ASSERT_TRUE(kit.StepUntil([&] { return ContentKit::Heard(kit, "Chapter1_WebStreet/spiders_movie"); }, 200));
    ASSERT_TRUE(kit.SkipMonologues());
    EXPECT_EQ(Scene()->GetMonolog(), nullptr);
    EXPECT_FALSE(ContentKit::Heard(kit, "Chapter1_WebStreet/spiders_movie"));
    EXPECT_EQ(Mire::NarrowString(Mire::GetAmbientMusicPath()), "Res/Sounds/Music/CH1-Square-webstreet_amb.ogg");
    kit.Step(400);
    EXPECT_FALSE(kit.MonologueShown());
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{7});
    EXPECT_EQ(Input(), 0);
    ExpectNoBox();
}

// Items the net and the cocoon have no use for: each its remark, the acid too before the spider is caught.
TEST_F(Chapter1_WebStreet, WrongItemsDrawTheirRemarks) {
    const std::set<std::string> random = {"bb_you_must_try_something_else", "bb_this_wont_help",
                                          "bb_its_not_what_i_need"};
    EXPECT_EQ(RemarkFor("NOTHING", "CATCHER_WEBACID"), "BB_C1_SQUARE_WEBCLOSPIDER_CLICK");
    EXPECT_EQ(RemarkFor("TAPE", "CATCHER_WEBACID"), "BB_C1_SQUARE_WEBCLOSPIDER_TAPECLICK");
    EXPECT_TRUE(random.count(RemarkFor("JAKOBACID", "CATCHER_WEBACID")));
    EXPECT_FALSE(Flag("IS_NET_BURNED"));
    EXPECT_TRUE(kit.HasItem("JAKOBACID"));

    ASSERT_TRUE(Open("CATCHER_COCOON_CU", kCocoon));
    EXPECT_EQ(RemarkFor("NOTHING", "CATCHER_COCOON_CLICK"), "BB_C1_SQUARE_WEBSTREETWEB_CLICK");
    EXPECT_TRUE(random.count(RemarkFor("TAPEFLIES", "CATCHER_COCOON_CLICK")));
    EXPECT_FALSE(Flag("isCocoonOpen"));
    ASSERT_TRUE(LocationKit::CloseCloseUp(kit));

    SetFlag("IS_SPIDER_TAKEN");
    Reenter();
    EXPECT_EQ(RemarkFor("NOTHING", "CATCHER_WEBACID"), "BB_C1_SQUARE_WEBCLO_CLICK");
    EXPECT_TRUE(random.count(RemarkFor("TAPEFLIES", "CATCHER_WEBACID")));
    EXPECT_TRUE(kit.HasItem("TAPEFLIES"));
    ExpectNoBox();
}

// The nail file cuts the cocoon with the input held; it goes back to the inventory unless it has cut the
// moss already. The web and the tape taken, the close-up closes for good.
TEST_F(Chapter1_WebStreet, TheNailFileCutsTheCocoonForTheWebAndTheTape) {
    for (const bool mossCut : {false, true}) {
        SCOPED_TRACE(mossCut);
        kit.Stop();
        ASSERT_TRUE(kit.FreshStart());
        Mire::SetGameVarBool(L"Ch1-square-webstreet_isFirstVisitHere", false);
        kit.SetGameVarInt("isMossTakenFromSquare", mossCut ? 1 : 0);
        Enter();
        Give("PILOCHKA");
        EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 92));
        ASSERT_TRUE(Open("CATCHER_COCOON_CU", kCocoon));
        EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 92));
        // The uncut cocoon holds what is inside.
        EXPECT_FALSE(kit.Click("inv_WEB_o") && LocationKit::WaitForItem(kit, "WEB"));
        ASSERT_TRUE(kit.UseItemOn("PILOCHKA", "CATCHER_COCOON_CLICK"));
        kit.Step();
        EXPECT_EQ(Input(), 1);
        EXPECT_EQ(kit.SfxPlays("Chapter1_WebStreet/cocoon_03"), 1);
        EXPECT_EQ(kit.GameVarInt("isCocoonCut"), 1);
        EXPECT_TRUE(kit.HintTaskDone(92));
        ASSERT_TRUE(WaitForInput());
        kit.Step(40);
        EXPECT_EQ(kit.HasItem("PILOCHKA"), !mossCut);
        EXPECT_TRUE(Flag("isCocoonOpen"));
        EXPECT_FALSE(InPlay("CATCHER_COCOON_CLICK"));
        EXPECT_EQ(Alpha("kokonRazrez"), 0);

        EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 93));
        ASSERT_TRUE(kit.Click("inv_ISOLENTA_o"));
        ASSERT_TRUE(LocationKit::WaitForItem(kit, "ISOLENTA"));
        EXPECT_TRUE(kit.HintTaskDone(93));
        EXPECT_EQ(OpenCloseUpId(), kCocoon);
        EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 94));
        ASSERT_TRUE(kit.Click("inv_WEB_o"));
        ASSERT_TRUE(LocationKit::WaitForItem(kit, "WEB"));
        EXPECT_TRUE(kit.HintTaskDone(94));
        ASSERT_TRUE(kit.StepUntil([&] { return OpenCloseUpId().empty(); }, 200));
        EXPECT_FALSE(InPlay("CATCHER_COCOON_CU"));
    }
    Reenter();
    EXPECT_FALSE(InPlay("CATCHER_COCOON_CU"));
    EXPECT_TRUE(kit.HasItem("WEB"));
    EXPECT_TRUE(kit.HasItem("ISOLENTA"));
    ExpectNoBox();
}

// The tape with flies sticks to the net with the input held; the spider's fast run takes over at the
// frame the idle run had reached, and its end is the catch.
TEST_F(Chapter1_WebStreet, TheTapeWithFliesCatchesTheSpider) {
    Mire::ImagePlayer *idle = Player("spider_run_idle");
    Mire::ImagePlayer *fast = Player("spider_run_fast");
    ASSERT_TRUE(idle && fast);
    EXPECT_TRUE(idle->IsPlaying());
    EXPECT_FALSE(fast->IsPlaying());
    // The spider is wanted once Jacob has the web.
    kit.Hints()->CompleteTask(55);
    Give("TAPEFLIES");
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 95));
    ASSERT_TRUE(kit.UseItemOn("TAPEFLIES", "CATCHER_WEBACID"));
    kit.Step();
    EXPECT_EQ(Input(), 1);
    EXPECT_EQ(kit.SfxPlays("Chapter1_WebStreet/spider_tape"), 1);
    EXPECT_TRUE(kit.Object("TAPE_VAO")->mVisible && Alpha("TAPE_VAO") == 255);
    // A frame other than the first, so that a run from the start would show, and not the last, where a
    // run ends as it starts.
    ASSERT_TRUE(kit.StepUntil([&] { return idle->GetCurrentFrame() == 1; }, 120));
    const int frame = idle->GetCurrentFrame();
    ASSERT_TRUE(LocationKit::EndVertexAnimation(kit, "TAPE_VAO"));
    EXPECT_TRUE(fast->IsPlaying());
    EXPECT_EQ(fast->GetCurrentFrame(), frame);
    EXPECT_TRUE(idle->IsStopped());
    EXPECT_EQ(Input(), 1);

    ASSERT_TRUE(WaitForInput());
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "MECHSPIDER"));
    EXPECT_FALSE(kit.HasItem("TAPEFLIES"));
    EXPECT_TRUE(Flag("IS_SPIDER_TAKEN"));
    EXPECT_TRUE(kit.HintTaskDone(95));
    kit.Step(40);
    EXPECT_EQ(Alpha("TAPE_VAO"), 0);
    EXPECT_EQ(Alpha("spider_run_idle"), 0);
    EXPECT_EQ(Alpha("spider_run_fast"), 0);
    EXPECT_TRUE(InPlay("CATCHER_WEBACID"));

    Reenter();
    EXPECT_EQ(Alpha("TAPE_VAO"), 0);
    EXPECT_EQ(Alpha("spider_run_idle"), 0);
    EXPECT_TRUE(Player("spider_run_idle")->IsStopped());
    EXPECT_TRUE(kit.HasItem("MECHSPIDER"));
    ExpectNoBox();
}

// The acid on the net once the spider is caught: the net burns with the input held, and the way to the
// ferry opens here and on the square.
TEST_F(Chapter1_WebStreet, TheAcidBurnsTheNetAndOpensTheFerryWay) {
    SetFlag("IS_SPIDER_TAKEN");
    Reenter();
    Give("JAKOBACID");
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 96));
    ASSERT_TRUE(kit.UseItemOn("JAKOBACID", "CATCHER_WEBACID"));
    kit.Step();
    EXPECT_EQ(Input(), 1);
    EXPECT_EQ(kit.SfxPlays("Chapter1_WebStreet/superacid"), 1);
    EXPECT_TRUE(kit.HintTaskDone(96));
    EXPECT_TRUE(Flag("IS_NET_BURNED"));
    EXPECT_EQ(kit.GameVarInt("IS_SQUARE_NET_BURNED"), 1);
    EXPECT_TRUE(InPlay("CATCHER_WEBACID"));
    ASSERT_TRUE(WaitForInput());
    kit.Step(60);
    EXPECT_FALSE(kit.HasItem("JAKOBACID"));
    EXPECT_TRUE(InPlay("CATCHER_FERRY"));
    EXPECT_FALSE(InPlay("CATCHER_WEBACID"));
    EXPECT_EQ(Alpha("CNET_VAO"), 0);
    for (const char *strand : kStrands)
        EXPECT_EQ(Alpha(strand), 0) << strand;
    EXPECT_TRUE(kit.HintPathOpen(kScene, "CH1-Ferry"));
    EXPECT_TRUE(LocationKit::HintPointsElsewhere(kit));

    // The square shows its ferry exit instead of this street.
    ASSERT_TRUE(LocationKit::LeaveThroughBack(kit, "Ch1-square"));
    kit.StepUntil([&] { return !kit.MonologueShown(); }, 1500);
    kit.Step(80);
    EXPECT_TRUE(LocationKit::InPlay(kit, "CATCHER_FERRY_TP"));
    EXPECT_FALSE(LocationKit::InPlay(kit, "CATCHER_WEBSTREET_TP"));
    Enter();
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATCHER_FERRY", "CH1-Ferry"));
    ExpectNoBox();
}

// Each step of the street as a restart finds it in the player's file.
TEST_F(Chapter1_WebStreet, EveryStepIsRebuiltFromTheProfile) {
    const struct {
        std::vector<const char *> flags;
        bool webAcid, ferry, cocoon;
        int net;
        bool spiderGone;
    } steps[] = {
        {{}, true, false, true, 255, false},
        {{"isCocoonOpen", "isWebTaken"}, true, false, true, 255, false},
        {{"isCocoonOpen", "isWebTaken", "isTapeTaken", "IS_SPIDER_TAKEN"}, true, false, false, 255, true},
        {{"isCocoonOpen", "isWebTaken", "isTapeTaken", "IS_SPIDER_TAKEN", "IS_NET_BURNED"}, false, true, false, 0,
         true},
    };
    int row = 0;
    for (const auto &step : steps) {
        SCOPED_TRACE(row++);
        kit.Stop();
        ASSERT_TRUE(kit.FreshStart());
        Mire::SetGameVarBool(L"Ch1-square-webstreet_isFirstVisitHere", false);
        for (const char *flag : step.flags)
            SetFlag(flag);
        Enter();
        kit.Step(60);
        EXPECT_FALSE(kit.MonologueShown());
        EXPECT_EQ(InPlay("CATCHER_WEBACID"), step.webAcid);
        EXPECT_EQ(InPlay("CATCHER_FERRY"), step.ferry);
        EXPECT_EQ(InPlay("CATCHER_COCOON_CU"), step.cocoon);
        EXPECT_EQ(kit.HintPathOpen(kScene, "CH1-Ferry"), step.ferry);
        EXPECT_EQ(Alpha("CNET_VAO"), step.net);
        for (const char *strand : kStrands)
            EXPECT_EQ(Alpha(strand), step.net) << strand;
        // The idle run plays on the net until the spider is caught; then neither it nor the tape shows.
        EXPECT_EQ(Alpha("spider_run_idle") > 0 && Player("spider_run_idle")->IsPlaying(), !step.spiderGone);
        if (step.spiderGone) {
            EXPECT_EQ(Alpha("TAPE_VAO"), 0);
        }
        if (!step.cocoon) continue;
        ASSERT_TRUE(Open("CATCHER_COCOON_CU", kCocoon));
        const bool open = std::find(step.flags.begin(), step.flags.end(), std::string("isCocoonOpen")) !=
                          step.flags.end();
        EXPECT_EQ(InPlay("CATCHER_COCOON_CLICK"), !open);
        EXPECT_EQ(Alpha("kokonRazrez") > 0, !open);
        ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
    }
    ExpectNoBox();
}

// Every play that holds the input ends its step at once when its object is missing from the folder: the
// input comes back and the step's result stands, with the box that names the missing object.
TEST_F(Chapter1_WebStreet, APlayWhoseObjectIsMissingStillEndsItsStep) {
    const struct {
        const char *missing;
        std::vector<const char *> flags;
        const char *item, *catcher;
        const char *gives;  // the item the step gives, or null
        const char *result; // the flag the step sets
    } rows[] = {
        {"TAPE_VAO", {}, "TAPEFLIES", "CATCHER_WEBACID", "MECHSPIDER", "IS_SPIDER_TAKEN"},
        {"spider_run_fast", {}, "TAPEFLIES", "CATCHER_WEBACID", "MECHSPIDER", "IS_SPIDER_TAKEN"},
        {"ACID_MOVIE", {"IS_SPIDER_TAKEN"}, "JAKOBACID", "CATCHER_WEBACID", nullptr, "IS_NET_BURNED"},
        {"kokonRazrez", {}, "PILOCHKA", "CATCHER_COCOON_CLICK", nullptr, "isCocoonOpen"},
    };
    kit.Stop();
    for (const auto &row : rows) {
        SCOPED_TRACE(row.missing);
        const std::string dir = MireTest::MakeTempDir((std::string("webstreet_no_") + row.missing).c_str());
        ASSERT_TRUE(LocationKit::MakeTreeWithout(kScene, row.missing, dir));
        ContentKit::Kit other(dir);
        ASSERT_TRUE(other.FreshStart());
        Mire::SetGameVarBool(L"Ch1-square-webstreet_isFirstVisitHere", false);
        for (const char *flag : row.flags)
            Mire::SetGameVarBool(Mire::WidenString(std::string(kScene) + "_" + flag), true);
        ASSERT_TRUE(other.EnterScene(kScene));
        other.Step(50);
        if (std::string(row.catcher) == "CATCHER_COCOON_CLICK") {
            ASSERT_TRUE(LocationKit::OpenCloseUp(other, "CATCHER_COCOON_CU", kCocoon));
        }
        MiniGameTestKit::GiveItem(other, row.item);
        ASSERT_TRUE(other.UseItemOn(row.item, row.catcher));
        ASSERT_TRUE(other.StepUntil([&] { return LocationKit::InputLayer(other) == 0; }, 300));
        if (row.gives) {
            EXPECT_TRUE(LocationKit::WaitForItem(other, row.gives));
        }
        EXPECT_TRUE(ContentKit::SceneFlag(kScene, row.result));
        EXPECT_EQ(other.BoxesNaming({row.missing}).size(), 1u);
        EXPECT_EQ(other.unansweredLookups, std::vector<std::string>{std::string(kScene) + ": " + row.missing});
        other.unansweredLookups.clear();
        other.Stop();
    }
}

// Walking in from the square as a player: with nothing left to do on the square but the spider inside
// the street, the hint points at the street's way; inside, after the cut-scene, at the net. What the
// player's file keeps of the walk.
TEST_F(Chapter1_WebStreet, WalkingInFromTheSquare) {
    kit.Stop();
    ASSERT_TRUE(kit.FreshStart());
    Mire::SetGameVarBool(L"Ch1-square_IS_FIRST_VISIT", false);
    // Every task of the game done but the web street's.
    for (int task = 1; task <= kLastTask; ++task)
        if (task < 92 || task > 96) kit.SetGameVarInt("HINT_OBJ_" + std::to_string(task), 1);
    ASSERT_TRUE(kit.EnterScene("Ch1-square"));
    kit.Step(60);
    Give("TAPEFLIES");
    EXPECT_TRUE(LocationKit::HintPointsElsewhere(kit));
    float x = 0, y = 0;
    bool elsewhere = false;
    ASSERT_TRUE(kit.HintTarget(x, y, elsewhere));
    EXPECT_EQ(x, 1048.5f);
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATCHER_WEBSTREET_TP", kScene));
    EXPECT_TRUE(kit.MonologueShown());
    ASSERT_TRUE(kit.StepUntil([&] { return !kit.MonologueShown(); }, 1500));
    kit.Step(80);
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 95));
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{7});
    // The way back leads to the square, which now shows the net.
    ASSERT_TRUE(LocationKit::LeaveThroughBack(kit, "Ch1-square"));
    kit.Step(60);
    EXPECT_EQ(kit.GameVarInt("IS_SQUARE_NET_PRESENT"), 1);

    kit.Stop();
    ASSERT_TRUE(kit.Start());
    EXPECT_EQ(kit.GameVarInt("IS_SQUARE_NET_PRESENT"), 1);
    EXPECT_FALSE(Flag("isFirstVisitHere"));
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{7});
    ASSERT_TRUE(kit.EnterScene("Ch1-square"));
    kit.Step(60);
    EXPECT_TRUE(kit.HasItem("TAPEFLIES"));
    ExpectNoBox();
}

} // namespace Chapter1_WebStreet_test
