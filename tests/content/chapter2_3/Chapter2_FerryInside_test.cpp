// The ferry interior played through the window: the water pumped out while the listing ferry rights itself
// and the input waits; the net thrown over the doll in a cut-scene watched or skipped, cut with the knife
// (kept or used up by the three places' flags) and the blank ticket taken; the engine cooled; the ticket
// punched and the valve pulled into the control panel; the search; the panel won or skipped, then the
// closing cut-scene and the way on to the moorage; steps whose objects the folder lacks; the hint at each
// step; and the ways in from the chapter's hall and from the pier, all as the player's file keeps it.
#include "content/chapter2_3/Chapter2_FerryInside.h"
#include "content/minigames_ch1_ch2/Chapter2_Ferry_MiniGame.h"
#include "gameui/CutSceneMonolog.h"
#include "hints/HintSystem.h"
#include "objects/VertexAnimObj.h"
#include "scenes/XmlScene.h"
#include "tests/content/Chapter2Play.h"
#include "tests/content/PlaceFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace Chapter2_FerryInside_test {

using Place = Mire::Chapter2_FerryInside;
using Sway = Mire::Chapter2_FerryInside::Ferry;

const char kScene[] = "CH2-FerryInside";
const char kDollCU[] = "CH2-FerryInside-DollCU";
const char kEngineCU[] = "CH2-FerryInside-EnjineCU";
const char kSteam[] = "CH2-FerryInside/steam_loop";
const char kPuncherCU[] = "CH2-FerryInside-PuncherCU";
const char kPanel[] = "CH2-MGferry";
const char kSearch[] = "CH2-FerryInside-HO";
const char kStrand1[] = "CH2-FerryInside-DollCU_net-first-patch_f";
const char kStrand3[] = "CH2-FerryInside-DollCU_net-third-patch_f";

// Typed from the place's description, not read from its code or folder.
const std::vector<std::string> kSceneIds = {
    "CH2-FerryInside_FerryMTF_f", "CH2-FerryInside_doll-programmer-animation_f",
    "CH2-FerryInside_red-lamp-puncher_f", "CH2-FerryInside_lever-top_f", "CH2-FerryInside_water-patch_f",
    "CH2-FerryInside_pump-patch_f", "POMPA_WATER_VAO", "LIGHTS_VAO", "LUK_1_VAO", "SETKAKYKLA_VAO", "SMOKE_MP",
    "PROFIT_MOVIE", "NET_DOLL_MOVIE", "CATHCER_CLICK_ON_PUMP", "CATHCER_CLICK_ON_NET_DOLL", "CATCHER_CU_DOLL",
    "CATCHER_CU_ENJINE", "CATCHER_CU_TIKET", "CATHCER_HO", "CATHCER_MG_FERRY", "CATHCER_TELEPORT_MOORAGE",
    "PH_to_Hub"};
const std::map<std::string, std::vector<std::string>> kCloseUpIds = {
    {kDollCU,
     {"NOG_VAO", kStrand1, "CH2-FerryInside-DollCU_net-second-patch_f", kStrand3, "CATHCER_KNIFE",
      "CATHCER_TIKED"}},
    {kEngineCU,
     {"ICE_MOVIE", "CH2-FerryInside-EnjineCU_ice_f", "CH2-FerryInside-EnjineCU_heat_lm2",
      "CH2-FerryInside-EnjineCU_hot-enjine_f", "CATHCER_CLICK_ICE"}},
    {kPuncherCU,
     {"TICKET_VAO", "CH2-FerryInside-PuncherCU_red-lamp_f", "CH2-FerryInside-PuncherCU_green-light-off_f",
      "CH2-FerryInside-PuncherCU_lever-top_f", "CATHCER_PUT_TIKET", "CATHCER_CLICK_VALVE"}},
};

bool GameFlag(const char *name) {
    return Mire::GetGameVarBool(Mire::WidenString(name));
}

class Chapter2_FerryInside : public PlaceFixture<Place> {
protected:
    Chapter2_FerryInside() : PlaceFixture(kScene) {}

    int DollState() const { return SceneInt("dollState"); }
    int FerryMode() const { return Scene()->GetFerry() ? Scene()->GetFerry()->GetSwayMode() : -1; }
    bool Pulsing(const std::string &id) const {
        const Mire::BaseGameObj *obj = kit.Object(id);
        return obj && obj->mAlphaPulse.active;
    }
    // The search done before, so that the hint turns to the place's own tasks.
    void SearchDoneEarlier() {
        kit.SetGameVarInt("CH2-FerryInside-HO_complete_no_object_name", 1);
        Reenter();
    }
    // Uses the item on a catcher of the scene or the open close-up.
    void Use(const char *item, const char *catcher) {
        if (!kit.HasItem(item)) Give(item);
        ASSERT_TRUE(kit.UseItemOn(item, catcher)) << catcher << ": " << kit.refusal;
        kit.Step();
    }
    void WaitForInput() {
        ASSERT_TRUE(kit.StepUntil([&] { return Input() == 0; }, 600));
        kit.Step(40);
    }
    // The engine cooled and the water pumped out, as earlier visits left them.
    void ReadyEarlier() {
        SetFlag("isIceEnjine");
        Mire::SetGameVarBool(L"isPumpTaken_ch2_ferryinside", true);
        Reenter();
    }
    // The ticket punched and the valve pulled earlier: the way into the panel is open.
    void ValvePulledEarlier() {
        SetFlag("isTiket");
        SetFlag("isValveDown");
        ReadyEarlier();
    }
    // The net over the doll, as the cut-scene left it.
    void NetThrownEarlier() {
        SetFlag("isNet");
        kit.SetGameVarInt(std::string(kScene) + "_dollState", 1);
        Reenter();
    }
    void ExpectNetThrown() {
        EXPECT_TRUE(Flag("isNet"));
        EXPECT_EQ(DollState(), 1);
        EXPECT_EQ(Alpha("CH2-FerryInside_doll-programmer-animation_f"), 0);
        EXPECT_TRUE(ContentKit::AtLastFrame(kit, "SETKAKYKLA_VAO"));
        EXPECT_FALSE(InPlay("CATHCER_CLICK_ON_NET_DOLL"));
        EXPECT_TRUE(InPlay("CATCHER_CU_DOLL"));
    }
    void ExpectPumped() {
        EXPECT_TRUE(GameFlag("isPumpTaken_ch2_ferryinside"));
        EXPECT_EQ(FerryMode(), Sway::kSwaying);
        EXPECT_FALSE(InPlay("CATHCER_CLICK_ON_PUMP"));
        EXPECT_EQ(Alpha("CH2-FerryInside_pump-patch_f"), 0);
        EXPECT_TRUE(ContentKit::AtLastFrame(kit, "POMPA_WATER_VAO"));
    }
};

TEST_F(Chapter2_FerryInside, FoldersHoldEveryIdTheScriptsName) {
    EXPECT_TRUE(LocationKit::FoldersHold(kScene, kSceneIds, kCloseUpIds));
    EXPECT_EQ(Mire::NarrowString(Mire::GetAmbientMusicPath()), "Res/Sounds/Music/parom.ogg");
    ExpectNoBox();
}

// The first visit opens the Santos house's second search round and its hint again, and notes page 23 with
// its sound; later visits leave all three alone. A panel not solved is only noted, each state once.
TEST_F(Chapter2_FerryInside, VisitsOpenTheSecondSantosRoundOnceAndNoteThePanelState) {
    EXPECT_EQ(kit.GameVarInt("Chapter2_SantosHouse_Is_secongIter_Active"), 1);
    EXPECT_FALSE(kit.HintTaskDone(175));
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{23});
    EXPECT_EQ(kit.SfxPlays("misc/note_add"), 1);
    EXPECT_TRUE(Flag("CH2-MGferry_log_GAME_NOT_STARTED"));
    EXPECT_FALSE(InPlay("CATHCER_TELEPORT_MOORAGE"));
    kit.Hints()->CompleteTask(175);

    const struct {
        int state;
        const char *flag;
    } states[] = {{0, "CH2-MGferry_log_GAME_IN_PROCESS"},
                  {3, "CH2-MGferry_log_GAME_WIN_NOT_COMPLETE_WITHOUT_INVENTORY"},
                  {4, "CH2-MGferry_log_GAME_WIN_NOT_COMPLETE_WITH_INVENTORY"}};
    for (const auto &row : states) {
        SCOPED_TRACE(row.state);
        kit.SetGameVarInt("CH2-MGferry_GAME_STATE", row.state);
        Reenter();
        EXPECT_TRUE(Flag(row.flag));
        EXPECT_FALSE(kit.MonologueShown());
        EXPECT_TRUE(kit.HintTaskDone(175));
        EXPECT_EQ(kit.JournalNotes(), std::vector<int>{23});
        EXPECT_EQ(kit.SfxPlays("misc/note_add"), 0);
    }
    ExpectNoBox();
}

// The pump drains the water: the input waits for the pump's run and a second more while the ferry rights
// itself, then the ferry only sways and its hatch rolls with it; a restart shows the same.
TEST_F(Chapter2_FerryInside, PumpingHoldsTheInputWhileTheFerryRightsItself) {
    SearchDoneEarlier();
    EXPECT_EQ(FerryMode(), Sway::kListing);
    EXPECT_EQ(RemarkFor("NOTHING", "CATHCER_CLICK_ON_PUMP"), "BB_CH2_FERRY_INSIDE_WATER_PUMP_PUT");
    EXPECT_EQ(RemarkFor("CH2-NET", "CATHCER_CLICK_ON_PUMP"), "bb_you_must_try_something_else");
    EXPECT_TRUE(kit.HasItem("CH2-NET"));
    Give("CH2-PUMP");
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 165));

    // Listing, the hatch stays at rest.
    auto *hatch = ContentKit::Anim(kit, "LUK_1_VAO");
    ASSERT_NE(hatch, nullptr);
    Use("CH2-PUMP", "CATHCER_CLICK_ON_PUMP");
    EXPECT_EQ(kit.SfxPlays("CH2-FerryInside/pump_action"), 1);
    // The pump's run is 12 frames at 6 a second: 2 s, and 1 s more.
    kit.Step(285);
    EXPECT_EQ(Input(), 1);
    EXPECT_FALSE(kit.Click("CATHCER_HO"));
    EXPECT_FALSE(hatch->IsPlaying());
    EXPECT_FALSE(GameFlag("isPumpTaken_ch2_ferryinside"));
    ASSERT_TRUE(kit.StepUntil([&] { return Input() == 0; }, 30));
    kit.Step(40);
    EXPECT_FALSE(kit.HasItem("CH2-PUMP"));
    EXPECT_EQ(kit.HeldItem(), "NOTHING");
    EXPECT_TRUE(kit.HintTaskDone(165));
    ExpectPumped();

    // Level now: the hatch rolls forwards as the ferry passes +0.3 degrees, and back past -0.3.
    ASSERT_TRUE(kit.StepUntil([&] { return hatch->IsPlaying() && !hatch->mReverse; }, 1300));
    ASSERT_TRUE(kit.StepUntil([&] { return hatch->IsPlaying() && hatch->mReverse; }, 1300));

    Reenter();
    ExpectPumped();
    EXPECT_FALSE(kit.HasItem("CH2-PUMP"));
    ExpectNoBox();
}

// The net thrown over the doll: watching the cut-scene to its end and skipping it leave the same doll, and
// the movie's own end after a skip touches nothing that is gone. Then the knife cuts the strands one by one
// at its markers and the blank ticket is taken from the doll, which closes its close-up for good.
TEST_F(Chapter2_FerryInside, TheNetTheKnifeAndTheBlankTicket) {
    for (const bool skip : {false, true}) {
        SCOPED_TRACE(skip);
        kit.Stop();
        ASSERT_TRUE(kit.FreshStart());
        kit.SetGameVarInt("CH2-FerryInside-HO_complete_no_object_name", 1);
        Enter();
        EXPECT_FALSE(InPlay("CATCHER_CU_DOLL"));
        EXPECT_EQ(RemarkFor("NOTHING", "CATHCER_CLICK_ON_NET_DOLL"), "BB_CH2_FERRY_INSIDE_NET_DOLL");
        Give("CH2-NET");
        EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 162));
        Use("CH2-NET", "CATHCER_CLICK_ON_NET_DOLL");
        ASSERT_TRUE(kit.StepUntil([&] { return kit.SfxPlays("CH2-FerryInside/net_doll") == 1; }, 100));
        EXPECT_TRUE(kit.MonologueShown());
        if (skip) {
            ASSERT_TRUE(kit.SkipMonologues());
            // The movie runs out after the frame has gone.
            kit.Step(300);
        } else {
            ASSERT_TRUE(kit.StepUntil([&] { return !kit.MonologueShown(); }, 400));
            kit.Step(60);
        }
        EXPECT_EQ(Scene()->GetMonolog(), nullptr);
        EXPECT_FALSE(kit.HasItem("CH2-NET"));
        EXPECT_EQ(kit.HeldItem(), "NOTHING");
        EXPECT_TRUE(kit.HintTaskDone(162));
        ExpectNetThrown();
        EXPECT_EQ(Input(), 0);
    }

    Reenter();
    ExpectNetThrown();
    ASSERT_TRUE(Open("CATCHER_CU_DOLL", kDollCU));
    EXPECT_EQ(LastRemark(), "BB_CH2_FERRY_INSIDE_DOLL_CLOSEUP");
    EXPECT_EQ(kit.SfxPlays("CH2-FerryInside/horror_2"), 1);
    EXPECT_FALSE(InPlay("CATHCER_TIKED"));
    EXPECT_EQ(RemarkFor("NOTHING", "CATHCER_KNIFE"), "BB_CH2_FERRY_INSIDE_DOLL_CLOSEUP_KNIFE");
    Give("CH2-KNIFE");
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 163));
    Use("CH2-KNIFE", "CATHCER_KNIFE");
    EXPECT_EQ(Input(), 1);
    EXPECT_EQ(kit.SfxPlays("CH2-FerryInside/knife_net"), 1);
    ASSERT_TRUE(kit.StepUntil([&] { return Alpha(kStrand1) == 0; }, 100));
    EXPECT_GT(Alpha(kStrand3), 0);
    WaitForInput();
    EXPECT_EQ(Alpha(kStrand3), 0);
    EXPECT_TRUE(GameFlag("isFerryWork_Knife"));
    EXPECT_TRUE(kit.HasItem("CH2-KNIFE")); // the other two places still need it
    EXPECT_TRUE(kit.HintTaskDone(163));
    EXPECT_EQ(DollState(), 2);
    EXPECT_FALSE(InPlay("CATHCER_KNIFE"));
    EXPECT_TRUE(InPlay("CATHCER_TIKED"));
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 164));

    // With the knife in hand the ticket stays where it is.
    ASSERT_TRUE(kit.UseItemOn("CH2-KNIFE", "CATHCER_TIKED"));
    kit.Step(5);
    EXPECT_FALSE(kit.HasItem("CH2-BLANK-TICKET"));
    kit.Inventory()->ReturnHeldItem();
    kit.Step(60);
    ASSERT_TRUE(kit.Click("CATHCER_TIKED"));
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH2-BLANK-TICKET"));
    EXPECT_EQ(DollState(), 3);
    EXPECT_TRUE(kit.HintTaskDone(164));
    EXPECT_EQ(OpenCloseUpId(), "");
    EXPECT_FALSE(InPlay("CATCHER_CU_DOLL"));
    EXPECT_EQ(Input(), 0);

    Reenter();
    EXPECT_EQ(DollState(), 3);
    EXPECT_FALSE(InPlay("CATCHER_CU_DOLL"));
    EXPECT_FALSE(InPlay("CATHCER_CLICK_ON_NET_DOLL"));
    EXPECT_TRUE(kit.HasItem("CH2-BLANK-TICKET"));
    ExpectNoBox();
}

// The knife stays in the inventory after the cut unless the pharmacy and the printing office have used it
// already.
TEST_F(Chapter2_FerryInside, TheKnifeIsUsedUpOnlyAfterTheOtherTwoPlaces) {
    const struct {
        bool pharmacy, printing, usedUp;
    } rows[] = {{false, false, false}, {true, false, false}, {false, true, false}, {true, true, true}};
    for (const auto &row : rows) {
        SCOPED_TRACE(std::to_string(row.pharmacy) + std::to_string(row.printing));
        kit.Stop();
        ASSERT_TRUE(kit.FreshStart());
        Mire::SetGameVarBool(L"isisParmacyWork_Knife", row.pharmacy);
        Mire::SetGameVarBool(L"isisPrintWork_Knife", row.printing);
        Enter();
        NetThrownEarlier();
        ASSERT_TRUE(Open("CATCHER_CU_DOLL", kDollCU));
        Use("CH2-KNIFE", "CATHCER_KNIFE");
        WaitForInput();
        EXPECT_EQ(kit.HasItem("CH2-KNIFE"), !row.usedUp);
        EXPECT_EQ(kit.HeldItem(), "NOTHING");
        EXPECT_EQ(DollState(), 2);
    }
}

// The engine cooled with the ice; the puncher refuses the tickets while its lamps blink and takes the ferry
// ticket once the ferry is ready; the valve, pulled with the empty hand, leads into the control panel half
// a second later, and from an unsolved panel the way back in stays open.
TEST_F(Chapter2_FerryInside, TheEngineTheTicketAndTheValveLeadIntoThePanel) {
    SearchDoneEarlier();
    EXPECT_TRUE(Pulsing("CH2-FerryInside_red-lamp-puncher_f"));
    ASSERT_TRUE(Open("CATCHER_CU_TIKET", kPuncherCU));
    EXPECT_EQ(LastRemark(), "BB_CH2_FERRY_INSIDE_TICKET_CU_OPEN");
    EXPECT_TRUE(Pulsing("CH2-FerryInside-PuncherCU_red-lamp_f"));
    EXPECT_FALSE(InPlay("CATHCER_CLICK_VALVE"));
    const struct {
        const char *item, *remark;
    } early[] = {{"NOTHING", "BB_CH2_FERRY_INSIDE_TICKET_PASTE"},
                 {"CH2-FERRY-TICKET", "BB_CH2_FERRY_INSIDE_TICKET_PASTE_BEFORE_TIME"},
                 {"CH2-BLANK-TICKET", "BB_CH2_FERRY_INSIDE_TICKET_PASTE_BEFORE_TIME"},
                 {"CH2-NET", "bb_you_must_try_something_else"}};
    for (const auto &row : early)
        EXPECT_EQ(RemarkFor(row.item, "CATHCER_PUT_TIKET"), row.remark) << row.item;
    EXPECT_FALSE(Flag("isTiket"));
    ASSERT_TRUE(LocationKit::CloseCloseUp(kit));

    ASSERT_TRUE(Open("CATCHER_CU_ENJINE", kEngineCU));
    EXPECT_EQ(LastRemark(), "BB_CH2_FERRY_INSIDE_ENJINE_CU_OPEN");
    EXPECT_EQ(kit.SfxPlays(kSteam), 1);
    EXPECT_TRUE(ContentKit::Heard(kit, kSteam));
    // Closed, the engine's steam fades out; it comes back with the close-up.
    ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
    EXPECT_TRUE(ContentKit::FallsSilent(kit, kSteam));
    ASSERT_TRUE(Open("CATCHER_CU_ENJINE", kEngineCU));
    EXPECT_TRUE(ContentKit::Heard(kit, kSteam));
    EXPECT_EQ(Alpha("CH2-FerryInside-EnjineCU_ice_f"), 0);
    EXPECT_EQ(RemarkFor("NOTHING", "CATHCER_CLICK_ICE"), "BB_CH2_FERRY_INSIDE_ENJINE_CU_ICE");
    Give("CH2-ISE");
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 166));
    Use("CH2-ISE", "CATHCER_CLICK_ICE");
    EXPECT_EQ(Input(), 1);
    EXPECT_EQ(kit.SfxPlays("CH2-FerryInside/drop_ice"), 1);
    WaitForInput();
    EXPECT_TRUE(Flag("isIceEnjine"));
    EXPECT_FALSE(kit.HasItem("CH2-ISE"));
    EXPECT_TRUE(kit.HintTaskDone(166));
    EXPECT_EQ(OpenCloseUpId(), "");
    EXPECT_TRUE(ContentKit::FallsSilent(kit, kSteam));
    EXPECT_FALSE(InPlay("CATCHER_CU_ENJINE"));
    // Cooled but not pumped: still not ready.
    EXPECT_TRUE(Pulsing("CH2-FerryInside_red-lamp-puncher_f"));

    Mire::SetGameVarBool(L"isPumpTaken_ch2_ferryinside", true);
    Reenter();
    EXPECT_FALSE(InPlay("CATCHER_CU_ENJINE"));
    EXPECT_FALSE(Pulsing("CH2-FerryInside_red-lamp-puncher_f"));
    EXPECT_EQ(Alpha("CH2-FerryInside_red-lamp-puncher_f"), 0);
    Give("CH2-FERRY-TICKET");
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 167));
    ASSERT_TRUE(Open("CATCHER_CU_TIKET", kPuncherCU));
    EXPECT_EQ(Alpha("CH2-FerryInside-PuncherCU_red-lamp_f"), 0);
    EXPECT_EQ(Alpha("CH2-FerryInside-PuncherCU_green-light-off_f"), 0);
    EXPECT_EQ(RemarkFor("CH2-BLANK-TICKET", "CATHCER_PUT_TIKET"), "BB_CH2_FERRY_INSIDE_TICKET_ERROR");
    Use("CH2-FERRY-TICKET", "CATHCER_PUT_TIKET");
    EXPECT_EQ(Input(), 1);
    EXPECT_EQ(kit.SfxPlays("CH2-FerryInside/insert_ticket"), 1);
    WaitForInput();
    EXPECT_TRUE(Flag("isTiket"));
    EXPECT_FALSE(kit.HasItem("CH2-FERRY-TICKET"));
    EXPECT_TRUE(kit.HintTaskDone(167));
    EXPECT_TRUE(ContentKit::AtLastFrame(kit, "TICKET_VAO"));
    EXPECT_FALSE(InPlay("CATHCER_PUT_TIKET"));
    EXPECT_TRUE(InPlay("CATHCER_CLICK_VALVE"));
    EXPECT_FALSE(InPlay("CATHCER_MG_FERRY"));
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 168));

    ASSERT_TRUE(kit.UseItemOn("CH2-BLANK-TICKET", "CATHCER_CLICK_VALVE"));
    kit.Step(5);
    EXPECT_FALSE(Flag("isValveDown")); // a held item leaves the lever alone
    kit.Inventory()->ReturnHeldItem();
    kit.Step(60);
    ASSERT_TRUE(kit.Click("CATHCER_CLICK_VALVE"));
    kit.Step();
    EXPECT_EQ(Input(), 1);
    EXPECT_TRUE(Flag("isValveDown"));
    EXPECT_EQ(kit.SfxPlays("CH2-FerryInside/lever_action"), 1);
    EXPECT_TRUE(kit.HintTaskDone(168));
    kit.Step(40);
    EXPECT_EQ(kit.SceneId(), kScene);
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() == kPanel; }, 200));
    kit.Step(50);

    ASSERT_TRUE(LocationKit::LeaveThroughBack(kit, kScene));
    kit.Step(50);
    EXPECT_TRUE(InPlay("CATHCER_MG_FERRY"));
    EXPECT_FALSE(InPlay("CATCHER_CU_TIKET"));
    EXPECT_TRUE(Flag("CH2-MGferry_log_GAME_IN_PROCESS"));
    EXPECT_FALSE(kit.MonologueShown());
    ExpectNoBox();
}

// The search entered from the ferry and played to its end: its way in closes and its task is done, also
// after a restart.
TEST_F(Chapter2_FerryInside, TheSearchIsEnteredAndPlayed) {
    EXPECT_TRUE(InPlay("CATHCER_HO"));
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 161));
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATHCER_HO", kSearch));
    ContentKit::PlayTheFerrySearch(kit);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(LocationKit::LeaveCompletedSearch(kit, kScene));
    EXPECT_TRUE(kit.HasItem("CH2-LEVER-MG"));
    EXPECT_FALSE(InPlay("CATHCER_HO"));
    EXPECT_TRUE(kit.HintTaskDone(161));

    Reenter();
    EXPECT_FALSE(InPlay("CATHCER_HO"));
    EXPECT_TRUE(kit.HintTaskDone(161));
    ExpectNoBox();
}

// The panel won by its controls, or skipped: back on the ferry the closing cut-scene plays over the hidden
// scene and ends in the way on to the moorage, watched to its end or skipped; it plays again at every visit.
TEST_F(Chapter2_FerryInside, ThePanelSolvedBringsTheClosingFrameAndTheMoorage) {
    for (const bool skip : {false, true}) {
        SCOPED_TRACE(skip);
        kit.Stop();
        ASSERT_TRUE(kit.FreshStart());
        Enter();
        ValvePulledEarlier();
        ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATHCER_MG_FERRY", kPanel));
        kit.Step(50);
        auto *panel = dynamic_cast<Mire::Chapter2_Ferry_MiniGame *>(kit.Scene());
        ASSERT_NE(panel, nullptr);
        if (skip) {
            ContentKit::PressSkipButton(kit, panel);
        } else {
            ContentKit::PlayTheFerryPanel(kit);
            ASSERT_FALSE(HasFatalFailure());
        }
        ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() == kScene; }, 600));
        kit.Step(5);
        const std::string music = "Res/Sounds/Sfx/CH2-FerryInside/parominsidefin.ogg";
        ASSERT_TRUE(kit.StepUntil([&] { return Mire::NarrowString(Mire::GetAmbientMusicPath()) == music; }, 100));
        EXPECT_TRUE(kit.MonologueShown());
        EXPECT_TRUE(ContentKit::Shown(kit, "PROFIT_MOVIE"));
        EXPECT_FALSE(Flag("CH2-MGferry_log_GAME_WIN"));
        if (skip) {
            ASSERT_TRUE(kit.SkipMonologues());
        }
        ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() == "CH3-Pier"; }, 600));
        EXPECT_EQ(kit.GameVarInt("FERRY_IS_WORKING"), 1);
        ExpectNoBox();
    }
    // Every visit in the solved state plays it again.
    Enter();
    ASSERT_TRUE(kit.StepUntil([&] { return kit.MonologueShown(); }, 100));
    ASSERT_TRUE(kit.SkipMonologues());
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() == "CH3-Pier"; }, 600));
}

using Chapter2_FerryInside_OwnKits = ContentKit::OwnKitsOnly<Chapter2_FerryInside>;

// Objects the folder lacks: the lookup is reported and the step goes on, giving the input back. Without the
// pump's run the pumping takes its second; without the way into the panel the pulled valve leaves the
// player on the ferry; without the closing movie the frame ends at once and the moorage follows.
TEST_F(Chapter2_FerryInside_OwnKits, StepsWithoutTheirObjectsGoOn) {
    const struct {
        const char *missing;
        int panelState;
    } rows[] = {{"POMPA_WATER_VAO", 2}, {"CATHCER_MG_FERRY", 2}, {"PROFIT_MOVIE", 1}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.missing);
        const std::string dir = MireTest::MakeTempDir("ferryinsidewithout");
        ASSERT_TRUE(LocationKit::MakeTreeWithout(kScene, row.missing, dir));
        ContentKit::Kit other(dir);
        ASSERT_TRUE(other.FreshStart());
        other.SetGameVarInt("CH2-MGferry_GAME_STATE", row.panelState);
        Mire::SetGameVarBool(L"CH2-FerryInside_isTiket", true);
        Mire::SetGameVarBool(L"CH2-FerryInside_isIceEnjine", true);
        ASSERT_TRUE(other.EnterScene(kScene));
        other.Step(50);
        const std::string missing = row.missing;
        if (missing == "POMPA_WATER_VAO") {
            ContentKit::GiveItem(other, "CH2-PUMP");
            ASSERT_TRUE(other.UseItemOn("CH2-PUMP", "CATHCER_CLICK_ON_PUMP"));
            other.Step(90);
            EXPECT_EQ(LocationKit::InputLayer(other), 1);
            ASSERT_TRUE(other.StepUntil([&] { return LocationKit::InputLayer(other) == 0; }, 30));
            other.Step(40);
            EXPECT_TRUE(GameFlag("isPumpTaken_ch2_ferryinside"));
            EXPECT_FALSE(other.HasItem("CH2-PUMP"));
        } else if (missing == "CATHCER_MG_FERRY") {
            ASSERT_TRUE(LocationKit::OpenCloseUp(other, "CATCHER_CU_TIKET", kPuncherCU));
            ASSERT_TRUE(other.Click("CATHCER_CLICK_VALVE"));
            other.Step(100);
            EXPECT_EQ(other.SceneId(), kScene);
            EXPECT_EQ(LocationKit::InputLayer(other), 0);
            EXPECT_EQ(LocationKit::OpenCloseUpId(other), "");
        } else {
            // This tree has no moorage: the way on leads to its default scene.
            ASSERT_TRUE(other.StepUntil([&] { return other.SceneId() != kScene; }, 300));
            EXPECT_EQ(other.GameVarInt("FERRY_IS_WORKING"), 1);
        }
        EXPECT_EQ(other.unansweredLookups, std::vector<std::string>{std::string(kScene) + ": " + missing});
        other.unansweredLookups.clear();
    }
}

// Walking in as a player: through the chapter's hall, and from the pier once the ferry is back, where the
// hint points at the way aboard while the pump waits inside; what the pumping leaves is kept in the
// player's file and shown on the pier too.
TEST_F(Chapter2_FerryInside, WalkingInFromTheHallAndFromThePier) {
    ASSERT_TRUE(kit.EnterScene("PH_Hub"));
    kit.Step(50);
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "PH_Hub_to_PH_Chapter2", "PH_Chapter2"));
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "PH_Chapter2_to_CH2_FerryInside", kScene));
    kit.Step(50);
    EXPECT_EQ(FerryMode(), Sway::kListing);
    EXPECT_TRUE(InPlay("CATHCER_CLICK_ON_PUMP"));
    EXPECT_TRUE(InPlay("CATHCER_HO"));
    ExpectNoBox();

    kit.Stop();
    ASSERT_TRUE(kit.FreshStart());
    kit.SetGameVarInt("CH2-FerryInside-HO_complete_no_object_name", 1);
    Mire::SetGameVarBool(L"CH1-Ferry_IS_LEVER_TURNED", true);
    Mire::SetGameVarBool(L"CH1-Ferry_IS_CROSS_TAKEN", true);
    ASSERT_TRUE(kit.EnterScene("CH1-Ferry"));
    for (int task : {97, 98, 99})
        kit.Hints()->CompleteTask(task);
    kit.Step(50);
    Give("CH2-PUMP");
    EXPECT_TRUE(LocationKit::HintPointsElsewhere(kit));
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "FERRY_INSIDE", kScene));
    kit.Step(50);
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 165));
    Use("CH2-PUMP", "CATHCER_CLICK_ON_PUMP");
    WaitForInput();

    kit.Stop();
    ASSERT_TRUE(kit.Start());
    EXPECT_TRUE(GameFlag("isPumpTaken_ch2_ferryinside"));
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{23});
    EXPECT_FALSE(kit.HasItem("CH2-PUMP"));
    ASSERT_TRUE(kit.EnterScene("CH1-Ferry"));
    kit.Step(50);
    EXPECT_TRUE(ContentKit::Shown(kit, "PAROM_VAO"));
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "FERRY_INSIDE", kScene));
    kit.Step(50);
    ExpectPumped();
    ExpectNoBox();
}

} // namespace Chapter2_FerryInside_test
