// The toy store played through the window: the railway's driver and lever in either order and the ride
// that brings the screwdrivers, after which the train rides round the shop for good; the slot machine's
// weight, which holds the input while it goes in and opens the machine on the driver figure; the search
// entered and played; the paw spider's traces in the shop while its game is unsolved, and the movie of the
// first entry after the win (watched or skipped alike), with the paw to take; the looping train that
// leaves the movie's monologue alone; steps whose object is missing still ending; everything rebuilt from
// the player's file; and the ways in from the bonus chapter's hall and from the town.
#include "content/bonus_chapter/CE_ToyStore.h"
#include "media/MireSfxTable.h"
#include "objects/MovieObj.h"
#include "objects/VertexAnimObj.h"
#include "scenes/DreamInteractiveObjExt.h"
#include "scenes/XmlScene.h"
#include "tests/content/BonusPlay.h"
#include "tests/content/PlaceFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace CE_ToyStore_test {

using Store = Mire::CE_ToyStore;

const char kScene[] = "CE-ToyStore";
const char kTown[] = "CE-QuatskirtCity-Scene";
const char kGame[] = "CE-ToyStore-PawSpiderMG";
const char kRailwayCU[] = "CE-ToyStore-RailWayCU";
const char kSlotCU[] = "CE-ToyStore-SlotMachineCU";
const char kRailwayEntry[] = "CATCHER_RAILWAYCU";
const char kSlotEntry[] = "CATCHER_SLOTMACHINECU";
const char kRail[] = "CATCHER_RAIL";
const char kLever[] = "CATCHER_LEVER";
const char kSlot[] = "CATCHER_SLOTMACHINE";
const char kTrainBack[] = "TRAIN02_VAO";
const char kMovie[] = "PAW_MOVIE";
const char kFigure[] = "inv_CE-FIGURE-DRIVER_o";
const char kPaw[] = "inv_CE-PAW_o";
const char kTools[] = "inv_CE-SCREWDRIWERS_o";
const char kWeightAnim[] = "GIRYA_VAO";

// Typed from the place's description, not read from its code or folder.
const std::vector<std::string> kSceneIds = {"CATCHER_HO",
                                            "CATCHER_MG",
                                            kRailwayEntry,
                                            kSlotEntry,
                                            "CE-ToyStore_leverdown_f",
                                            "CE-ToyStore_leverup_f",
                                            "CE-ToyStore_instruments_f",
                                            "TRAIN01_VAO",
                                            kTrainBack,
                                            kFigure,
                                            "CE-ToyStore_open_f",
                                            "CE-ToyStore_closed_f",
                                            kPaw,
                                            "CE-ToyStore_damage_f",
                                            "CE-ToyStore_mg-activator_f",
                                            "CE-ToyStore_spiderpaw_f",
                                            kMovie,
                                            "PH_to_Hub"};
const std::map<std::string, std::vector<std::string>> kCloseUpIds = {
    {kRailwayCU,
     {kRail, kLever, "CE-ToyStore-RailWayCU_leverdown_f", "CE-ToyStore-RailWayCU_leverup_f",
      "CE-ToyStore-RailWayCU_open-door_f", "CE-ToyStore-RailWayCU_empty-train_f", "CE-ToyStore-RailWayCU_train_f",
      kTools}},
    {kSlotCU,
     {kSlot, "CE-ToyStore-SlotMachineCU_closed-door_f", "CE-ToyStore-SlotMachineCU_opendoor_f",
      "CE-ToyStore-SlotMachineCU_without-bob_f", "CE-ToyStore-SlotMachineCU_with-bob_f",
      "CE-ToyStore-SlotMachineCU_bob_f", kWeightAnim, "CE-ToyStore-SlotMachineCU_arrow_f",
      "CE-ToyStore-SlotMachineCU_circle_f"}},
};
// What the paw spider's game leaves in the shop before and after it is won.
const std::vector<std::string> kGameTraces = {"CE-ToyStore_spiderpaw_f", "CE-ToyStore_mg-activator_f"};

class CE_ToyStore : public PlaceFixture<Store> {
protected:
    CE_ToyStore() : PlaceFixture(kScene) {}

    void SetGameState(int state) { kit.SetGameVarInt(std::string(kGame) + "_GAME_STATE", state); }
    bool Playing(const std::string &id) const {
        auto *anim = ContentKit::Anim(kit, id);
        return anim && anim->IsPlaying();
    }
    bool MoviePlaying() const {
        auto *movie = dynamic_cast<Mire::MovieObj *>(kit.Object(kMovie));
        return movie && movie->GetMovie() && !movie->IsEndReported() && !movie->IsClosePending();
    }
    // A round of the riding train run to its end: the next round starts at once.
    bool EndRound() {
        Mire::VertexAnimObj *anim = ContentKit::Anim(kit, kTrainBack);
        if (!anim || !anim->IsPlaying()) return false;
        kit.EndVertexAnimation(kTrainBack); // false: the train rides on
        return anim->IsPlaying() && anim->mFrame < 1.0f;
    }
    void WaitForMonologGone() {
        ASSERT_TRUE(kit.StepUntil([&] { return !kit.MonologueShown() && !Scene()->GetPawMonolog(); }, 400));
    }
    // The paw movie closed, watched or skipped: the movie faded out and let go, note 68 in the journal,
    // the shop drawn and taking clicks again.
    void ExpectMovieClosed() {
        WaitForMonologGone();
        kit.Step(30);
        EXPECT_EQ(kit.JournalNotes(), std::vector<int>{68});
        EXPECT_EQ(Alpha(kMovie), 0);
        EXPECT_FALSE(MoviePlaying());
        EXPECT_FALSE(Scene()->HideSceneLayer);
        EXPECT_EQ(Input(), 0);
        EXPECT_TRUE(kit.Click(kPaw)) << kit.refusal;
    }
    void PlaceBoth(bool figureFirst) {
        Give("CE-FIGURE-DRIVER");
        Give("CE-RAIL-WAY-BOOM");
        ASSERT_TRUE(Open(kRailwayEntry, kRailwayCU)) << kit.refusal;
        if (figureFirst) {
            ASSERT_TRUE(kit.UseItemOn("CE-FIGURE-DRIVER", kRail)) << kit.refusal;
            kit.Step(40);
            ASSERT_TRUE(kit.UseItemOn("CE-RAIL-WAY-BOOM", kLever)) << kit.refusal;
        } else {
            ASSERT_TRUE(kit.UseItemOn("CE-RAIL-WAY-BOOM", kLever)) << kit.refusal;
            kit.Step(40);
            ASSERT_TRUE(kit.UseItemOn("CE-FIGURE-DRIVER", kRail)) << kit.refusal;
        }
    }
    // The railway ridden to its end: the screwdrivers aboard.
    void RideToTheEnd() {
        ASSERT_TRUE(kit.StepUntil([&] { return Playing(kTrainBack); }, 100));
        ASSERT_TRUE(kit.EndVertexAnimation(kTrainBack));
        kit.Step(40);
    }
    // The search entered through its way in and played to its drumsticks, which the shop receives.
    void PlayTheSearch() { ContentKit::PlayTheToyStoreSearch(kit); }
};

TEST_F(CE_ToyStore, FoldersHoldEveryIdTheScriptNames) {
    EXPECT_TRUE(LocationKit::FoldersHold(kScene, kSceneIds, kCloseUpIds));
    EXPECT_EQ(Mire::NarrowString(Mire::GetAmbientMusicPath()), "Res/Sounds/Music/Ambients_CE/CE_toy_store.ogg");
    ExpectNoBox();
}

// A new shop: the four ways in offered, nothing on the locomotive, the machine shut, no trace of the
// spider and no movie.
TEST_F(CE_ToyStore, ANewShopOffersItsFourWaysIn) {
    for (const char *entry : {"CATCHER_HO", "CATCHER_MG", kRailwayEntry, kSlotEntry})
        EXPECT_TRUE(InPlay(entry)) << entry;
    for (const char *hidden : {"CE-ToyStore_leverdown_f", "CE-ToyStore_leverup_f", "CE-ToyStore_instruments_f",
                               kFigure, "CE-ToyStore_open_f", kPaw, "CE-ToyStore_damage_f",
                               "CE-ToyStore_mg-activator_f", "CE-ToyStore_spiderpaw_f"})
        EXPECT_EQ(Alpha(hidden), 0) << hidden;
    EXPECT_EQ(Alpha("CE-ToyStore_closed_f"), 255);
    EXPECT_FALSE(Playing(kTrainBack));
    EXPECT_FALSE(kit.MonologueShown());
    EXPECT_EQ(Input(), 0);
    ExpectNoBox();
}

// The railway's close-up answers the empty hand and other items with its remarks; each part goes on once,
// the remark shows again after the first and the other part's catcher stays offered. The figure last
// starts the ride at once; the lever last lets the lever fade in and starts it 0.3 s later. The ride
// closes the close-up and holds the input until its second part ends; then the screwdrivers are aboard.
TEST_F(CE_ToyStore, TheRailwayTakesItsTwoPartsInEitherOrder) {
    for (const bool figureFirst : {true, false}) {
        SCOPED_TRACE(figureFirst ? "figure first" : "lever first");
        kit.Stop();
        ASSERT_TRUE(kit.FreshStart());
        Enter();
        ContentKit::OnlyTasksLeft(kit, {344, 345});
        Give("CE-FIGURE-DRIVER");
        EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 344));
        ASSERT_TRUE(Open(kRailwayEntry, kRailwayCU)) << kit.refusal;
        EXPECT_EQ(LastRemark(), "BB_CE_TOYSTORE_RAILWAY_CU_OPEN");
        EXPECT_EQ(Alpha("CE-ToyStore-RailWayCU_open-door_f"), 255);
        EXPECT_EQ(Alpha(kTools), 0);
        EXPECT_EQ(RemarkFor("NOTHING", kRail), "BB_CE_TOYSTORE_RAILWAY_CU_CLICK_RAIL");
        EXPECT_EQ(RemarkFor("NOTHING", kLever), "BB_CE_TOYSTORE_RAILWAY_CU_CLICK_LEVER");
        ExpectWrongItemAt("CE-RAIL-WAY-BOOM", kRail);
        ExpectWrongItemAt("CE-FIGURE-DRIVER", kLever);
        EXPECT_TRUE(kit.HasItem("CE-FIGURE-DRIVER"));
        EXPECT_TRUE(kit.HasItem("CE-RAIL-WAY-BOOM"));
        ASSERT_TRUE(LocationKit::CloseCloseUp(kit));

        PlaceBoth(figureFirst);
        kit.Step(1);
        EXPECT_TRUE(Flag("figureAdded"));
        EXPECT_TRUE(Flag("leverAdded"));
        EXPECT_EQ(SceneInt("railState"), 1);
        EXPECT_TRUE(kit.HintTaskDone(344));
        EXPECT_TRUE(kit.HintTaskDone(345));
        EXPECT_EQ(kit.SfxPlays("CE_toy_store/locomotive_driver_insert"), 1);
        EXPECT_EQ(kit.SfxPlays("CE_toy_store/lever_insert"), 1);
        EXPECT_EQ(kit.HeldItem(), "NOTHING");
        if (figureFirst) {
            // The lever fades in first; the ride follows 0.3 s after the click.
            EXPECT_EQ(Input(), 0);
            EXPECT_FALSE(Playing(kTrainBack));
            kit.Step(20);
            EXPECT_FALSE(Playing(kTrainBack));
            kit.Step(15);
        }
        EXPECT_TRUE(Playing(kTrainBack));
        EXPECT_TRUE(Playing("TRAIN01_VAO"));
        EXPECT_EQ(kit.SfxPlays("CE_toy_store/locomotive_move"), 1);
        EXPECT_EQ(Input(), 1);
        EXPECT_TRUE(OpenCloseUpId().empty());
        kit.Step(50);
        EXPECT_EQ(Alpha("CE-ToyStore_leverup_f"), 255);
        EXPECT_EQ(Alpha("CE-ToyStore_leverdown_f"), 0);
        EXPECT_FALSE(kit.Click(kRailwayEntry));
        // The first part's end gives nothing back.
        ASSERT_TRUE(kit.EndVertexAnimation("TRAIN01_VAO"));
        kit.Step(5);
        EXPECT_EQ(Input(), 1);
        RideToTheEnd();
        EXPECT_EQ(Input(), 0);
        EXPECT_EQ(Alpha("CE-ToyStore_instruments_f"), 255);
        EXPECT_FALSE(Playing(kTrainBack));
        EXPECT_TRUE(InPlay(kRailwayEntry));
        EXPECT_FALSE(kit.HasItem("CE-FIGURE-DRIVER"));
        EXPECT_FALSE(kit.HasItem("CE-RAIL-WAY-BOOM"));
        ExpectNoBox();
    }
}

// After one part: the remark again, that part's catcher out of play, the other's offered; the part stays
// on across a restart.
TEST_F(CE_ToyStore, OnePartAloneWaitsForTheOther) {
    for (const bool figure : {true, false}) {
        SCOPED_TRACE(figure ? "figure" : "lever");
        kit.Stop();
        ASSERT_TRUE(kit.FreshStart());
        Enter();
        const char *item = figure ? "CE-FIGURE-DRIVER" : "CE-RAIL-WAY-BOOM";
        const char *used = figure ? kRail : kLever;
        const char *other = figure ? kLever : kRail;
        Give(item);
        ASSERT_TRUE(Open(kRailwayEntry, kRailwayCU)) << kit.refusal;
        kit.remarks.clear();
        ASSERT_TRUE(kit.UseItemOn(item, used)) << kit.refusal;
        kit.Step(40);
        EXPECT_EQ(LastRemark(), "BB_CE_TOYSTORE_RAILWAY_CU_OPEN");
        EXPECT_FALSE(InPlay(used));
        EXPECT_TRUE(InPlay(other));
        EXPECT_EQ(SceneInt("railState"), 0);
        EXPECT_EQ(Input(), 0);
        EXPECT_EQ(Alpha("CE-ToyStore-RailWayCU_leverdown_f"), figure ? 0 : 255);
        EXPECT_EQ(Alpha("CE-ToyStore-RailWayCU_empty-train_f"), 255);
        EXPECT_EQ(Alpha("CE-ToyStore-RailWayCU_open-door_f"), figure ? 0 : 255);
        EXPECT_EQ(Alpha("CE-ToyStore_leverdown_f"), figure ? 0 : 255);
        EXPECT_EQ(kit.HintTaskDone(344), figure);
        EXPECT_EQ(kit.HintTaskDone(345), !figure);
        // A used catcher does nothing more.
        kit.remarks.clear();
        ASSERT_FALSE(kit.Click(used));

        Reenter();
        EXPECT_EQ(Alpha("CE-ToyStore_leverdown_f"), figure ? 0 : 255);
        ASSERT_TRUE(Open(kRailwayEntry, kRailwayCU)) << kit.refusal;
        EXPECT_FALSE(InPlay(used));
        EXPECT_TRUE(InPlay(other));
        EXPECT_EQ(Alpha("CE-ToyStore-RailWayCU_open-door_f"), figure ? 0 : 255);
        ExpectNoBox();
    }
}

// Ridden, the close-up shows the screwdrivers aboard; taken, they close the close-up, the railway's way in
// goes out of play and the train rides round the shop, for good: its ends start the next round and never
// touch the input, and a restart finds it riding.
TEST_F(CE_ToyStore, TheScrewdriversAndTheTrainThatRidesOn) {
    SetFlag("figureAdded");
    SetFlag("leverAdded");
    kit.SetGameVarInt(std::string(kScene) + "_railState", 1);
    ContentKit::OnlyTasksLeft(kit, {346});
    Reenter();
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 346));
    EXPECT_EQ(Alpha("CE-ToyStore_instruments_f"), 255);
    EXPECT_EQ(Alpha("CE-ToyStore_leverup_f"), 255);
    EXPECT_FALSE(Playing(kTrainBack));
    ASSERT_TRUE(Open(kRailwayEntry, kRailwayCU)) << kit.refusal;
    EXPECT_EQ(LastRemark(), "BB_CE_TOYSTORE_RAILWAY_CU_OPEN");
    EXPECT_EQ(Alpha("CE-ToyStore-RailWayCU_train_f"), 255);
    EXPECT_EQ(Alpha("CE-ToyStore-RailWayCU_empty-train_f"), 0);
    EXPECT_EQ(Alpha("CE-ToyStore-RailWayCU_open-door_f"), 0);
    EXPECT_EQ(Alpha("CE-ToyStore-RailWayCU_leverup_f"), 255);
    EXPECT_FALSE(InPlay(kRail));
    EXPECT_FALSE(InPlay(kLever));

    ASSERT_TRUE(kit.Click(kTools)) << kit.refusal;
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CE-SCREWDRIWERS"));
    ASSERT_TRUE(kit.StepUntil([&] { return OpenCloseUpId().empty(); }, 200));
    EXPECT_EQ(SceneInt("railState"), 2);
    EXPECT_TRUE(kit.HintTaskDone(346));
    EXPECT_FALSE(InPlay(kRailwayEntry));
    EXPECT_EQ(Alpha("CE-ToyStore_instruments_f"), 0);
    EXPECT_TRUE(Playing(kTrainBack));
    EXPECT_TRUE(Playing("TRAIN01_VAO"));
    EXPECT_EQ(Input(), 0);
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(EndRound()) << round;
        kit.Step(2);
        EXPECT_EQ(Input(), 0);
    }
    Reenter();
    EXPECT_TRUE(kit.HasItem("CE-SCREWDRIWERS"));
    EXPECT_TRUE(Playing(kTrainBack));
    EXPECT_TRUE(Playing("TRAIN01_VAO"));
    EXPECT_FALSE(InPlay(kRailwayEntry));
    EXPECT_EQ(Alpha("CE-ToyStore_leverup_f"), 255);
    EXPECT_EQ(Alpha("CE-ToyStore_instruments_f"), 0);
    ExpectNoBox();
}

// The weight: the empty hand and other items get their remarks; hung in, it leaves the hand, the input
// stays blocked while it goes in and comes back 0.1 s after; the machine runs with its door open and the
// figure lies ready in the shop. Taken, the figure leaves the machine open and its way in out of play.
TEST_F(CE_ToyStore, TheWeightOpensTheSlotMachineOnTheFigure) {
    ContentKit::OnlyTasksLeft(kit, {342, 343});
    Give("CE-PLUMMET");
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 342));
    ASSERT_TRUE(Open(kSlotEntry, kSlotCU)) << kit.refusal;
    EXPECT_EQ(LastRemark(), "BB_CE_TOYSTORE_SLOTMACHINE_CU_OPEN");
    EXPECT_EQ(Alpha("CE-ToyStore-SlotMachineCU_opendoor_f"), 0);
    EXPECT_EQ(Alpha("CE-ToyStore-SlotMachineCU_with-bob_f"), 0);
    EXPECT_EQ(Alpha("CE-ToyStore-SlotMachineCU_closed-door_f"), 255);
    EXPECT_EQ(RemarkFor("NOTHING", kSlot), "BB_CE_TOYSTORE_SLOTMACHINE_CU_CLICK");
    Give("CE-SCREWDRIWERS");
    ExpectWrongItemAt("CE-SCREWDRIWERS", kSlot);
    EXPECT_TRUE(kit.HasItem("CE-SCREWDRIWERS"));

    ASSERT_TRUE(kit.UseItemOn("CE-PLUMMET", kSlot)) << kit.refusal;
    kit.Step(2);
    EXPECT_EQ(kit.SfxPlays("CE_toy_store/weight_clock"), 1);
    EXPECT_EQ(kit.HeldItem(), "NOTHING");
    EXPECT_EQ(SceneInt("slotMachineState"), 1);
    EXPECT_TRUE(kit.HintTaskDone(342));
    EXPECT_EQ(Input(), 1);
    EXPECT_TRUE(Playing(kWeightAnim));
    kit.Step(20);
    EXPECT_EQ(Alpha("CE-ToyStore-SlotMachineCU_without-bob_f"), 0);
    EXPECT_FALSE(kit.Click(kSlot));
    ASSERT_TRUE(kit.EndVertexAnimation(kWeightAnim));
    kit.Step(5);
    EXPECT_EQ(Input(), 1);
    EXPECT_EQ(Alpha(kWeightAnim), 0);
    kit.Step(10);
    EXPECT_EQ(Input(), 0);
    EXPECT_FALSE(kit.HasItem("CE-PLUMMET"));
    EXPECT_EQ(Alpha("CE-ToyStore-SlotMachineCU_opendoor_f"), 255);
    EXPECT_EQ(Alpha("CE-ToyStore-SlotMachineCU_closed-door_f"), 0);
    EXPECT_EQ(Alpha("CE-ToyStore-SlotMachineCU_with-bob_f"), 255);
    EXPECT_FALSE(InPlay(kSlot));
    // The running machine: the arrow swings about a point near its top, the wheel turns about its centre.
    Mire::BaseGameObj *arrow = kit.Object("CE-ToyStore-SlotMachineCU_arrow_f");
    Mire::BaseGameObj *wheel = kit.Object("CE-ToyStore-SlotMachineCU_circle_f");
    ASSERT_NE(arrow, nullptr);
    ASSERT_NE(wheel, nullptr);
    EXPECT_FLOAT_EQ(arrow->mSpinSpeed, 0.1f);
    EXPECT_FALSE(arrow->mRotateAboutCentre);
    EXPECT_FLOAT_EQ(arrow->mPivotU, 0.1f);
    EXPECT_FLOAT_EQ(arrow->mPivotV, -0.4f);
    EXPECT_FLOAT_EQ(wheel->mSpinSpeed, 0.1f);
    EXPECT_TRUE(wheel->mRotateAboutCentre);
    const float turned = wheel->mRotation;
    kit.Step(10);
    EXPECT_NEAR(wheel->mRotation - turned, 1.0f, 0.05f);
    ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
    EXPECT_EQ(Alpha("CE-ToyStore_open_f"), 255);
    EXPECT_EQ(Alpha("CE-ToyStore_closed_f"), 0);
    EXPECT_EQ(Alpha(kFigure), 255);
    EXPECT_TRUE(InPlay(kSlotEntry));

    Reenter();
    EXPECT_EQ(Alpha(kFigure), 255);
    EXPECT_EQ(Alpha("CE-ToyStore_open_f"), 255);
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 343));
    ASSERT_TRUE(kit.Click(kFigure)) << kit.refusal;
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CE-FIGURE-DRIVER"));
    EXPECT_EQ(SceneInt("slotMachineState"), 2);
    EXPECT_TRUE(kit.HintTaskDone(343));
    EXPECT_FALSE(InPlay(kSlotEntry));
    EXPECT_EQ(Alpha("CE-ToyStore_open_f"), 255);

    Reenter();
    EXPECT_TRUE(kit.HasItem("CE-FIGURE-DRIVER"));
    EXPECT_EQ(Alpha(kFigure), 0);
    EXPECT_EQ(Alpha("CE-ToyStore_open_f"), 255);
    EXPECT_EQ(Alpha("CE-ToyStore_closed_f"), 0);
    EXPECT_FALSE(InPlay(kSlotEntry));
    ExpectNoBox();
}

// The search entered through its way in and played: back in the shop its way in is out of play and task
// 340 done, and every entry completes the task again.
TEST_F(CE_ToyStore, TheSearchIsEnteredAndPlayed) {
    ContentKit::OnlyTasksLeft(kit, {340});
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 340));
    PlayTheSearch();
    EXPECT_TRUE(kit.HasItem("CE-DRUMSTICK"));
    EXPECT_FALSE(InPlay("CATCHER_HO"));
    EXPECT_TRUE(kit.HintTaskDone(340));
    kit.SetGameVarInt("HINT_OBJ_340", 0);
    Reenter();
    EXPECT_FALSE(InPlay("CATCHER_HO"));
    EXPECT_TRUE(kit.HintTaskDone(340));
    ExpectNoBox();
}

// While the paw spider's game is not solved (any state but 1) its way in is offered and the shop shows
// only what has gone into its machine; no paw, no damage, no movie.
TEST_F(CE_ToyStore, TheUnsolvedGameShowsWhatWentIntoItsMachine) {
    struct Case {
        int state;
        bool templateIn, clockworkIn;
    };
    for (const Case c : {Case{2, false, false}, Case{0, true, false}, Case{0, false, true}, Case{3, true, true},
                         Case{4, true, true}, Case{7, false, false}}) {
        SCOPED_TRACE("state " + std::to_string(c.state));
        SetGameState(c.state);
        Mire::SetGameVarBool(L"CE-ToyStore-PawSpiderMG_IsHandTemplate", c.templateIn);
        Mire::SetGameVarBool(L"CE-ToyStore-PawSpiderMG_IsClockWorkPasted", c.clockworkIn);
        Reenter();
        EXPECT_TRUE(InPlay("CATCHER_MG"));
        EXPECT_EQ(Alpha("CE-ToyStore_spiderpaw_f"), c.templateIn ? 255 : 0);
        EXPECT_EQ(Alpha("CE-ToyStore_mg-activator_f"), c.clockworkIn ? 255 : 0);
        EXPECT_EQ(Alpha(kPaw), 0);
        EXPECT_EQ(Alpha("CE-ToyStore_damage_f"), 0);
        EXPECT_FALSE(kit.MonologueShown());
        EXPECT_FALSE(Flag("pawShow"));
    }
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATCHER_MG", kGame));
    ExpectNoBox();
}

// The first entry after the win: the movie plays above the scene inside its monologue, which holds the
// input; watched to its end or skipped by a click, it closes alike with note 68. The damage shows, the
// game's traces are gone, its way in is out of play, and the paw lies ready; later entries play no movie
// and show the paw until it is taken.
TEST_F(CE_ToyStore, ThePawMovieOnceAfterTheWin) {
    for (const bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "skipped" : "watched");
        kit.Stop();
        ASSERT_TRUE(kit.FreshStart());
        SetGameState(1);
        Mire::SetGameVarBool(L"CE-ToyStore-PawSpiderMG_IsHandTemplate", true);
        Mire::SetGameVarBool(L"CE-ToyStore-PawSpiderMG_IsClockWorkPasted", true);
        Enter();
        ASSERT_TRUE(kit.MonologueShown());
        EXPECT_TRUE(Flag("pawShow"));
        ASSERT_TRUE(kit.StepUntil([&] { return MoviePlaying(); }, 100));
        Mire::BaseGameObj *movie = kit.Object(kMovie);
        ASSERT_NE(movie, nullptr);
        EXPECT_EQ(movie->mGuiLayer, 1);
        EXPECT_EQ(kit.SfxPlays("CE_toy_store/spider_leg"), 1);
        EXPECT_TRUE(ContentKit::Heard(kit, "CE_toy_store/spider_leg"));
        EXPECT_EQ(Input(), 2);
        EXPECT_FALSE(kit.Click("CATCHER_HO"));
        EXPECT_FALSE(InPlay("CATCHER_MG"));
        EXPECT_EQ(Alpha("CE-ToyStore_damage_f"), 255);
        for (const std::string &trace : kGameTraces)
            EXPECT_EQ(Alpha(trace), 0) << trace;
        if (skip)
            ASSERT_TRUE(kit.SkipMonologues());
        else
            ASSERT_TRUE(kit.EndMovie(kMovie));
        ExpectMovieClosed();
        EXPECT_FALSE(ContentKit::Heard(kit, "CE_toy_store/spider_leg"));
    }
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CE-PAW"));
    EXPECT_TRUE(Flag("pawTaken"));
    EXPECT_TRUE(kit.HintTaskDone(341));
    Reenter();
    EXPECT_FALSE(kit.MonologueShown());
    EXPECT_TRUE(kit.HasItem("CE-PAW"));
    EXPECT_EQ(Alpha(kPaw), 0);
    EXPECT_EQ(Alpha("CE-ToyStore_damage_f"), 255);
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{68});
    ExpectNoBox();
}

// Shown once and left untaken, the paw waits in the shop without the movie.
TEST_F(CE_ToyStore, AShownMovieLeavesThePawUntilItIsTaken) {
    SetGameState(1);
    SetFlag("pawShow");
    ContentKit::OnlyTasksLeft(kit, {341});
    Reenter();
    EXPECT_FALSE(kit.MonologueShown());
    EXPECT_EQ(Alpha(kPaw), 255);
    EXPECT_FALSE(InPlay("CATCHER_MG"));
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 341));
    ASSERT_TRUE(kit.Click(kPaw)) << kit.refusal;
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CE-PAW"));
    EXPECT_TRUE(kit.HintTaskDone(341));
    ExpectNoBox();
}

// The train rides round the shop (the screwdrivers taken) while the paw movie plays: the rounds that end
// during the movie leave its monologue the input, so the movie and the monologue run on to their end and
// note 68 is added; then the shop takes clicks again and the train rides on.
TEST_F(CE_ToyStore, TheRidingTrainLeavesThePawMovieAlone) {
    kit.SetGameVarInt(std::string(kScene) + "_railState", 2);
    SetGameState(1);
    Reenter();
    ASSERT_TRUE(kit.MonologueShown());
    ASSERT_TRUE(kit.StepUntil([&] { return MoviePlaying(); }, 100));
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(EndRound()) << round;
        kit.Step(10);
        EXPECT_EQ(Input(), 2) << round;
        EXPECT_TRUE(kit.MonologueShown()) << round;
        EXPECT_TRUE(MoviePlaying()) << round;
        EXPECT_FALSE(kit.Click(kPaw)) << round;
    }
    ASSERT_TRUE(kit.EndMovie(kMovie));
    ExpectMovieClosed();
    EXPECT_TRUE(Playing(kTrainBack));
    ExpectNoBox();
}

using CE_ToyStore_OwnKits = ContentKit::OwnKitsOnly<CE_ToyStore>;

// Steps whose object is missing still end: the paw movie's monologue closes at once with note 68, the
// ride without its second part brings the screwdrivers at once, the weight without its animation opens
// the machine; each with its error box and the input back.
TEST_F(CE_ToyStore_OwnKits, AStepWhoseObjectIsMissingStillEnds) {
    for (const char *missing : {kMovie, kTrainBack, kWeightAnim}) {
        SCOPED_TRACE(missing);
        const std::string what = missing;
        const std::string dir = MireTest::MakeTempDir(("toy_store_without_" + what).c_str());
        ASSERT_TRUE(LocationKit::MakeTreeWithout(kScene, missing, dir));
        ContentKit::Kit other(dir);
        ASSERT_TRUE(other.FreshStart());
        if (what == kMovie) Mire::SetGameVarInt(L"CE-ToyStore-PawSpiderMG_GAME_STATE", 1);
        if (what == kTrainBack) Mire::SetGameVarBool(L"CE-ToyStore_figureAdded", true);
        ASSERT_TRUE(other.EnterScene(kScene));
        other.Step(50);
        if (what == kTrainBack) MiniGameTestKit::GiveItem(other, "CE-RAIL-WAY-BOOM");
        if (what == kWeightAnim) MiniGameTestKit::GiveItem(other, "CE-PLUMMET");
        if (what == kMovie) {
            ASSERT_TRUE(other.StepUntil([&] { return !other.MonologueShown(); }, 400));
            EXPECT_EQ(other.JournalNotes(), std::vector<int>{68});
        } else if (what == kTrainBack) {
            ASSERT_TRUE(LocationKit::OpenCloseUp(other, kRailwayEntry, kRailwayCU));
            ASSERT_TRUE(other.UseItemOn("CE-RAIL-WAY-BOOM", kLever)) << other.refusal;
            ASSERT_TRUE(other.StepUntil([&] { return LocationKit::SceneVarInt(other, kScene, "railState") == 1; }, 100));
            other.Step(60);
            EXPECT_EQ(ContentKit::Alpha(other, "CE-ToyStore_instruments_f"), 255);
        } else {
            ASSERT_TRUE(LocationKit::OpenCloseUp(other, kSlotEntry, kSlotCU));
            ASSERT_TRUE(other.UseItemOn("CE-PLUMMET", kSlot)) << other.refusal;
            other.Step(30);
            EXPECT_EQ(ContentKit::Alpha(other, "CE-ToyStore-SlotMachineCU_opendoor_f"), 255);
        }
        LocationKit::ExpectStepEndedWithout(other, missing);
        other.Stop();
    }
}

// Walking in as a player through the bonus chapter's hall door, with only the shop's tasks left (set
// behind the door): the hint points at the search. Walking on from there to the town (entered by its id),
// the hint points the way into the shop, and the shop's way back along the bottom leads there.
TEST_F(CE_ToyStore, WalkingInThroughTheBonusHallAndFromTheTown) {
    kit.Stop();
    ASSERT_TRUE(kit.FreshStart());
    ASSERT_TRUE(LocationKit::WalkInFromHalls(kit, kScene, [&] { ContentKit::OnlyTasksLeft(kit, {340}); }));
    kit.Step(50);
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 340));
    ExpectNoBox();

    // The town's door into the shop is open (the town opens the path once its door lets the player in).
    for (const char *done : {"IsChildrenTrolling", "isInkFull", "isToyWorked"})
        Mire::SetGameVarBool(Mire::WidenString(std::string(kTown) + "_" + done), true);
    ASSERT_TRUE(kit.EnterScene(kTown));
    kit.Step(50);
    EXPECT_TRUE(LocationKit::HintPointsElsewhere(kit));
    ASSERT_TRUE(kit.EnterScene(kScene));
    kit.Step(50);
    ASSERT_TRUE(LocationKit::LeaveThroughBack(kit, kTown));
    ExpectNoBox();
}

} // namespace CE_ToyStore_test
