// The road fork played through the window: Babel's cut-scene, which closes the station and the museum on
// the map; the mailbox's wheels turned to the code for the metal tablet; the lemon box pried open with the
// crowbar; the centre door opened with the card and its handle; the drugstore and house door locks entered
// from their catchers, won or skipped, each door swinging open once on the return; content the folder
// lacks; all as the player's file keeps it.
#include "content/chapter1/Chapter1_Roadfork.h"
#include "content/minigames_ch1_ch2/Chapter1_RoadforkSantosHouse_MiniGame.h"
#include "content/minigames_ch1_ch2/Chapter1_Roadfork_MiniGame.h"
#include "gameui/CutSceneMonolog.h"
#include "gameui/MapWindow.h"
#include "objects/AnimSprite.h"
#include "objects/VertexAnimObj.h"
#include "scenes/SceneManager.h"
#include "tests/content/PlaceFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace Chapter1_Roadfork_test {

using Roadfork = Mire::Chapter1_Roadfork;

const char kScene[] = "Chapter1-roadfork";
const char kMailbox[] = "ch1-roadfork-mailboxCU";
const char kLemon[] = "Chapter1-roadfork-lemonCU";
const char kDoor[] = "ch1-roadfork-CUdoor";
const char kDrugstore[] = "CH1-Roadfork-MG-drugstore";
const char kHouse[] = "CH1-Roadfork-MG-house-Santosa";

std::string Face(int wheel, int face) {
    return "ch1-roadfork-mailboxCU_" + std::to_string(wheel) + "delenie" + std::to_string(face) + "_f";
}
std::string WheelCatcher(int wheel) {
    return "CATCHER_MAILBOX" + std::to_string(wheel) + "_LOCK_CLICK";
}

// Typed from the place's description, not read from its code or folder.
const std::vector<std::string> kSceneIds = {
    "CATCHER_RIGHT_DOOR", "CATCHER_LEFT_DOOR", "CATCHER_CENTER_DOOR", "CATCHER_DRUGSTORE_MG",
    "CATCHER_LEFT_DOOR_MG", "CATCHER_MAILBOX_DOOR", "Chapter1-roadfork_mg-cross_f", "CATCHER_BABEL", "BABEL_MOVIE",
    "Chapter1-roadfork_open-mailbox_f", "CATCHER_MAILBOX_CU", "Chapter1-roadfork_openbox_o", "CATCHER_LEMON_CU",
    "CATCHER_CENTER_DOOR_CU", "PH_to_Hub"};
std::map<std::string, std::vector<std::string>> CloseUpIds() {
    std::vector<std::string> mailbox = {"ch1-roadfork-mailboxCU_door1_f", "ch1-roadfork-mailboxCU_door2_f",
                                        "CATCHER_MAILBOX_MSG", "inv_CH2-METAL-TABLET_o"};
    for (int wheel = 1; wheel <= 4; ++wheel) {
        mailbox.push_back(WheelCatcher(wheel));
        for (int face = 1; face <= 9; ++face)
            mailbox.push_back(Face(wheel, face));
    }
    return {{kMailbox, mailbox},
            {kLemon, {"CATCHER_LEMON_BOX", "RoadforkLemonFomka_VAO", "inv_CH2-LEMON_o"}},
            {kDoor,
             {"CATCHER_TICKET_HOLE", "ch1-roadfork-CUdoor_card-key_f", "ch1-roadfork-CUdoor_plate-closed-patch_f",
              "CATCHER_VALVE", "ch1-roadfork-CUdoor_handle-patch_f"}}};
}

class Chapter1_Roadfork : public PlaceFixture<Roadfork> {
protected:
    Chapter1_Roadfork() : PlaceFixture(kScene) {}

    // The door is playing its opening, or stands open.
    static bool Opening(const Mire::VaoDoors *door) { return door && (door->IsPlaying() || door->mFrame > 0); }
    static bool Clickable(const Mire::VaoDoors *door) { return door && door->GetClickArea()->IsMouseActive(); }
    void Spoken() {
        SetFlag("isBabelSpoken");
        Reenter();
    }
    // The card put in on an earlier visit.
    void UseWrongThenEmpty(const char *catcher, const char *emptyRemark) {
        ASSERT_TRUE(kit.Click(catcher));
        kit.Step(5);
        EXPECT_EQ(LastRemark(), emptyRemark);
        Give("CROSS");
        ASSERT_TRUE(kit.UseItemOn("CROSS", catcher)) << kit.refusal;
        kit.Step(5);
        EXPECT_EQ(LastRemark(), "bb_you_must_try_something_else");
        EXPECT_TRUE(kit.HasItem("CROSS"));
    }
    // Back from a lock game at the road fork: the door swings open a quarter of a second after the
    // return, once.
    void ExpectDoorSwingsOnce(Mire::VaoDoors *(Roadfork::*door)() const) {
        ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() == kScene && Scene(); }, 600));
        EXPECT_FALSE(Opening((Scene()->*door)()));
        ASSERT_TRUE(kit.StepUntil([&] { return Opening((Scene()->*door)()); }, 60));
        EXPECT_TRUE(Clickable((Scene()->*door)()));
        Reenter();
        kit.Step(100);
        EXPECT_FALSE(Opening((Scene()->*door)()));
        EXPECT_TRUE(Clickable((Scene()->*door)()));
    }
};

TEST_F(Chapter1_Roadfork, FoldersHoldEveryIdTheScriptsName) {
    EXPECT_TRUE(LocationKit::FoldersHold(kScene, kSceneIds, CloseUpIds()));
    for (auto door : {&Roadfork::GetRightDoor, &Roadfork::GetLeftDoor, &Roadfork::GetCenterDoor}) {
        ASSERT_NE((Scene()->*door)(), nullptr);
        EXPECT_FALSE(Clickable((Scene()->*door)()));
    }
    ExpectNoBox();
}

// The talk to Babel: the kidnapping flag, the station and the museum closed on the map, the cut-scene with
// its voice, then Babel gone for good and the drugstore door's lock in reach.
TEST_F(Chapter1_Roadfork, BabelsCutSceneClosesTheStationAndOpensTheDrugstoreLock) {
    for (const char *way : {"CATCHER_DRUGSTORE_MG", "CATCHER_MAILBOX_DOOR", "CATCHER_RIGHT_DOOR"})
        EXPECT_FALSE(InPlay(way)) << way;
    EXPECT_EQ(Alpha("Chapter1-roadfork_mg-cross_f"), 0);
    EXPECT_EQ(Scene()->GetBabel()->mAlpha, 255);
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 100));
    Mire::Map::OpenLocation(L"CH1-InsideTrainStation");
    ASSERT_TRUE(kit.Click("CATCHER_BABEL"));
    kit.Step(5);
    EXPECT_TRUE(kit.MonologueShown());
    EXPECT_EQ(kit.GameVarInt("IS_PHARMACY_DOUGHTER_KIDNAP"), 1);
    EXPECT_TRUE(kit.HintTaskDone(100));
    for (const wchar_t *place : {L"CH1-InsideTrainStation", L"CH1-Museum", L"CH1-Platform"})
        EXPECT_FALSE(Mire::Map::GetLocationState(place));
    ASSERT_TRUE(kit.StepUntil([&] { return !kit.MonologueShown(); }, 1500));
    kit.Step(50);
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{30});
    EXPECT_EQ(Scene()->GetBabel()->mAlpha, 0);
    EXPECT_FALSE(InPlay("CATCHER_BABEL"));
    EXPECT_TRUE(InPlay("CATCHER_DRUGSTORE_MG"));
    EXPECT_TRUE(InPlay("CATCHER_MAILBOX_DOOR"));
    EXPECT_FALSE(InPlay("CATCHER_RIGHT_DOOR"));
    EXPECT_TRUE(kit.HintPathOpen(kScene, kDrugstore));
    ASSERT_TRUE(kit.Click("CATCHER_MAILBOX_DOOR"));
    kit.Step(5);
    EXPECT_EQ(LastRemark(), "CATCHER_MAILBOX_DOOR");

    Reenter();
    kit.Step(20);
    EXPECT_FALSE(kit.MonologueShown());
    EXPECT_EQ(Scene()->GetBabel()->mAlpha, 0);
    EXPECT_FALSE(InPlay("CATCHER_BABEL"));
    EXPECT_TRUE(InPlay("CATCHER_DRUGSTORE_MG"));
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{30});
    ExpectNoBox();
}

// Before the code is known the mailbox only tells so; then each wheel turns on a click, 8 turning over
// to 0, and the click that completes 0, 7, 8, 1 opens it; the tablet taken closes it for good.
TEST_F(Chapter1_Roadfork, TheWheelsAtTheCodeOpenTheMailboxForTheTablet) {
    ASSERT_TRUE(Open("CATCHER_MAILBOX_CU", kMailbox));
    EXPECT_EQ(LastRemark(), "BB_C1_ROADFORK_MAILBOX_CU_OPEN");
    for (int wheel = 1; wheel <= 4; ++wheel)
        EXPECT_FALSE(InPlay(WheelCatcher(wheel))) << wheel;
    ASSERT_TRUE(kit.Click("CATCHER_MAILBOX_MSG"));
    kit.Step(5);
    EXPECT_EQ(LastRemark(), "BB_C1_ROADFORK_MAILBOX_CU_MSG");

    kit.SetGameVarInt("isKnowMailBoxCode", 1);
    Reenter();
    ASSERT_TRUE(Open("CATCHER_MAILBOX_CU", kMailbox));
    EXPECT_FALSE(InPlay("CATCHER_MAILBOX_MSG"));
    EXPECT_EQ(Alpha(Face(1, 1)), 255);
    EXPECT_EQ(Alpha(Face(1, 2)), 0);
    // Wheel, clicks, the position the wheel then shows.
    const struct {
        int wheel, clicks, position;
    } turns[] = {{1, 9, 0}, {2, 7, 7}, {3, 8, 8}, {4, 1, 1}};
    int clicks = 0;
    for (const auto &turn : turns)
        for (int i = 0; i < turn.clicks; ++i) {
            EXPECT_FALSE(Flag("isMailboxRightCombitationEntered"));
            ASSERT_TRUE(kit.Click(WheelCatcher(turn.wheel))) << turn.wheel << " " << i << " " << kit.refusal;
            kit.Step(2);
            ++clicks;
            if (turn.wheel == 4) continue;
            const int shown = i == turn.clicks - 1 ? turn.position : (i + 1) % 9;
            EXPECT_EQ(LocationKit::SceneVarInt(kit, kScene, "Lock" + std::to_string(turn.wheel) + "State"), shown);
            for (int face = 1; face <= 9; ++face)
                EXPECT_EQ(Alpha(Face(turn.wheel, face)), face == shown + 1 ? 255 : 0) << face;
        }
    EXPECT_EQ(kit.SfxPlays("Chapter1-roadfork/pad_lock"), clicks);
    EXPECT_EQ(kit.SfxPlays("Chapter1-roadfork/open_letter_box"), 1);
    EXPECT_TRUE(Flag("isMailboxRightCombitationEntered"));
    for (int wheel = 1; wheel <= 4; ++wheel) {
        EXPECT_FALSE(InPlay(WheelCatcher(wheel))) << wheel;
        for (int face = 1; face <= 9; ++face)
            EXPECT_EQ(Alpha(Face(wheel, face)), 0) << wheel << " " << face;
    }
    kit.Step(30);
    EXPECT_EQ(Alpha("ch1-roadfork-mailboxCU_door2_f"), 255);
    EXPECT_EQ(Alpha("Chapter1-roadfork_open-mailbox_f"), 255);
    ASSERT_TRUE(kit.Click("inv_CH2-METAL-TABLET_o"));
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH2-METAL-TABLET"));
    EXPECT_TRUE(kit.HintTaskDone(104));
    EXPECT_TRUE(Flag("isMetalPlateTaken"));
    EXPECT_EQ(OpenCloseUpId(), "");
    EXPECT_FALSE(InPlay("CATCHER_MAILBOX_CU"));

    Reenter();
    EXPECT_FALSE(InPlay("CATCHER_MAILBOX_CU"));
    EXPECT_EQ(Alpha("Chapter1-roadfork_open-mailbox_f"), 255);
    EXPECT_TRUE(kit.HasItem("CH2-METAL-TABLET"));
    ExpectNoBox();
}

// The lemon box answers the empty hand and a wrong item; the crowbar pries it open with the input held,
// and the lemon taken closes it for good.
TEST_F(Chapter1_Roadfork, TheCrowbarOpensTheLemonBox) {
    ASSERT_TRUE(Open("CATCHER_LEMON_CU", kLemon));
    EXPECT_EQ(LastRemark(), "BB_C1_ROADFORK_LEMON_CU_OPEN");
    EXPECT_FALSE(LocationKit::TakesMouse(kit, "inv_CH2-LEMON_o"));
    UseWrongThenEmpty("CATCHER_LEMON_BOX", "BB_C1_ROADFORK_LEMON_CU_BOX_CLICK");
    Give("CH2-CROWBAR");
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 101));
    ASSERT_TRUE(kit.UseItemOn("CH2-CROWBAR", "CATCHER_LEMON_BOX"));
    kit.Step();
    EXPECT_EQ(Input(), 1);
    EXPECT_TRUE(kit.HintTaskDone(101));
    EXPECT_EQ(kit.SfxPlays("Chapter1-roadfork/pull_away_nail"), 1);
    ASSERT_TRUE(kit.StepUntil([&] { return Input() == 0; }, 500));
    kit.Step(20);
    EXPECT_FALSE(kit.HasItem("CH2-CROWBAR"));
    EXPECT_TRUE(Flag("isLemonBoxOpen"));
    EXPECT_FALSE(InPlay("CATCHER_LEMON_BOX"));
    EXPECT_EQ(Alpha("RoadforkLemonFomka_VAO"), 0);
    EXPECT_EQ(Alpha("Chapter1-roadfork_openbox_o"), 255);
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 102));
    ASSERT_TRUE(kit.Click("inv_CH2-LEMON_o"));
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH2-LEMON"));
    EXPECT_TRUE(kit.HintTaskDone(102));
    EXPECT_EQ(OpenCloseUpId(), "");
    EXPECT_FALSE(InPlay("CATCHER_LEMON_CU"));

    Reenter();
    EXPECT_FALSE(InPlay("CATCHER_LEMON_CU"));
    EXPECT_EQ(Alpha("Chapter1-roadfork_openbox_o"), 255);
    ExpectNoBox();
}

// The card goes into the slot and holds the input for a second; the handle, turned with the empty hand,
// opens the centre door, which swings open and leads on.
TEST_F(Chapter1_Roadfork, TheCardAndTheHandleOpenTheCentreDoor) {
    EXPECT_FALSE(InPlay("CATCHER_CENTER_DOOR"));
    ASSERT_TRUE(Open("CATCHER_CENTER_DOOR_CU", kDoor));
    EXPECT_EQ(LastRemark(), "BB_C1_ROADFORK_DOOR_CU_OPEN");
    EXPECT_EQ(Alpha("ch1-roadfork-CUdoor_card-key_f"), 0);
    EXPECT_FALSE(InPlay("CATCHER_VALVE"));
    UseWrongThenEmpty("CATCHER_TICKET_HOLE", "BB_C1_ROADFORK_DOOR_CU_TIKET_HOLE_CLICK");
    Give("CARD");
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 188));
    ASSERT_TRUE(kit.UseItemOn("CARD", "CATCHER_TICKET_HOLE"));
    kit.Step();
    EXPECT_EQ(Input(), 1);
    EXPECT_TRUE(Flag("IS_TICKET_PUT"));
    EXPECT_TRUE(kit.HintTaskDone(188));
    EXPECT_EQ(kit.SfxPlays("Chapter1-roadfork/insert_card_door"), 1);
    ASSERT_TRUE(kit.StepUntil([&] { return Input() == 0; }, 150));
    EXPECT_FALSE(kit.HasItem("CARD"));
    EXPECT_TRUE(InPlay("CATCHER_VALVE"));
    EXPECT_FALSE(InPlay("CATCHER_TICKET_HOLE"));
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 189));

    // The card in the slot, as the player's file keeps it.
    Reenter();
    ASSERT_TRUE(Open("CATCHER_CENTER_DOOR_CU", kDoor));
    kit.Step(5);
    Mire::BaseGameObj *card = kit.Object("ch1-roadfork-CUdoor_card-key_f");
    EXPECT_EQ(Alpha("ch1-roadfork-CUdoor_card-key_f"), 255);
    EXPECT_FLOAT_EQ(card->mX, 473);
    EXPECT_FLOAT_EQ(card->mY, 342);
    EXPECT_TRUE(InPlay("CATCHER_VALVE"));
    // An item on the handle does nothing.
    Give("CROSS");
    ASSERT_TRUE(kit.UseItemOn("CROSS", "CATCHER_VALVE"));
    kit.Step(5);
    EXPECT_FALSE(Flag("IS_CENTER_DOOR_OPEN"));
    kit.Inventory()->ReturnHeldItem();
    kit.Step(30);
    ASSERT_TRUE(kit.Click("CATCHER_VALVE"));
    kit.Step(5);
    EXPECT_TRUE(Flag("IS_CENTER_DOOR_OPEN"));
    EXPECT_TRUE(kit.HintTaskDone(189));
    EXPECT_EQ(kit.SfxPlays("Chapter1-roadfork/handle_open"), 1);
    ASSERT_TRUE(kit.StepUntil([&] { return OpenCloseUpId().empty(); }, 100));
    ASSERT_TRUE(kit.StepUntil([&] { return Opening(Scene()->GetCenterDoor()); }, 50));
    EXPECT_TRUE(InPlay("CATCHER_CENTER_DOOR"));
    EXPECT_FALSE(InPlay("CATCHER_CENTER_DOOR_CU"));
    EXPECT_TRUE(kit.HintPathOpen(kScene, "CH2-EditorialOffice"));

    Reenter();
    EXPECT_TRUE(InPlay("CATCHER_CENTER_DOOR"));
    EXPECT_FALSE(InPlay("CATCHER_CENTER_DOOR_CU"));
    EXPECT_TRUE(Clickable(Scene()->GetCenterDoor()));
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATCHER_CENTER_DOOR", "CH2-EditorialOffice"));
    ExpectNoBox();
}

// The drugstore lock entered from its catcher with the cross, won by seven presses or skipped: back at
// the road fork the door shows the cross and swings open once; the cross shows as soon as it is in.
TEST_F(Chapter1_Roadfork, TheDrugstoreLockWonOrSkippedOpensItsDoorOnce) {
    for (const bool skip : {false, true}) {
        SCOPED_TRACE(skip);
        kit.Stop();
        ASSERT_TRUE(kit.FreshStart());
        SetFlag("isBabelSpoken");
        Enter();
        Give("CROSS");
        ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATCHER_DRUGSTORE_MG", kDrugstore));
        auto *lock = dynamic_cast<Mire::Chapter1_Roadfork_MiniGame *>(kit.Scene());
        ASSERT_NE(lock, nullptr);
        ContentKit::ClickWithItem(kit, "CROSS", lock->GetApplyObj());
        ASSERT_TRUE(kit.StepUntil([&] { return lock->GetInputLayer() == 0; }, 300));
        EXPECT_EQ(kit.GameVarInt("isDrugStoreDoorCrossInserted"), 1);
        if (skip) {
            ContentKit::PressSkipButton(kit, lock);
        } else {
            for (int valve : {1, 2, 3, 1, 2, 3, 4}) {
                ASSERT_TRUE(kit.Click(std::string(kDrugstore) + "_Valve_" + std::to_string(valve))) << valve;
                kit.Step(80);
            }
        }
        ExpectDoorSwingsOnce(&Roadfork::GetRightDoor);
        EXPECT_EQ(kit.GameVarInt(std::string(kDrugstore) + "_GAME_STATE"), 1);
        EXPECT_EQ(Alpha("Chapter1-roadfork_mg-cross_f"), 255);
        EXPECT_TRUE(InPlay("CATCHER_RIGHT_DOOR"));
        EXPECT_FALSE(InPlay("CATCHER_DRUGSTORE_MG"));
        EXPECT_FALSE(InPlay("CATCHER_MAILBOX_DOOR"));
        ExpectNoBox();
    }
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATCHER_RIGHT_DOOR", "CH2-Pharmacy"));

    // The cross in, the lock not yet open: the door shows it, and its lock stays in reach.
    kit.Stop();
    ASSERT_TRUE(kit.FreshStart());
    SetFlag("isBabelSpoken");
    kit.SetGameVarInt("isDrugStoreDoorCrossInserted", 1);
    kit.SetGameVarInt(std::string(kDrugstore) + "_GAME_STATE", 0);
    Enter();
    EXPECT_EQ(Alpha("Chapter1-roadfork_mg-cross_f"), 255);
    EXPECT_TRUE(InPlay("CATCHER_DRUGSTORE_MG"));
    EXPECT_FALSE(InPlay("CATCHER_RIGHT_DOOR"));
}

// The house lock entered from its catcher with the number plate, won by four swaps or skipped: back at
// the road fork the house door swings open once.
TEST_F(Chapter1_Roadfork, TheHouseLockWonOrSkippedOpensItsDoorOnce) {
    for (const bool skip : {false, true}) {
        SCOPED_TRACE(skip);
        kit.Stop();
        ASSERT_TRUE(kit.FreshStart());
        Enter();
        EXPECT_FALSE(InPlay("CATCHER_LEFT_DOOR"));
        Give("CH2-615-NUMBER");
        ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATCHER_LEFT_DOOR_MG", kHouse));
        auto *lock = dynamic_cast<Mire::Chapter1_RoadforkSantosHouse_MiniGame *>(kit.Scene());
        ASSERT_NE(lock, nullptr);
        ASSERT_TRUE(kit.UseItemOnObject("CH2-615-NUMBER", ContentKit::ApplyObject(kit)));
        ASSERT_TRUE(kit.StepUntil([&] { return lock->GetGameState() == 0; }, 100));
        kit.Step(60);
        if (skip) {
            ContentKit::PressSkipButton(kit, lock);
        } else {
            for (const auto &pair : {std::pair{0, 3}, {1, 2}, {4, 8}, {4, 9}})
                for (int chip : {pair.first, pair.second}) {
                    ASSERT_TRUE(kit.Click(std::string(kHouse) + "_kn" + std::to_string(chip) + "_a")) << chip;
                    kit.MoveMouse(20, 20);
                    kit.Step(chip == pair.second ? 125 : 40);
                }
        }
        ExpectDoorSwingsOnce(&Roadfork::GetLeftDoor);
        EXPECT_EQ(kit.GameVarInt(std::string(kHouse) + "_GAME_STATE"), 1);
        EXPECT_TRUE(InPlay("CATCHER_LEFT_DOOR"));
        EXPECT_FALSE(InPlay("CATCHER_LEFT_DOOR_MG"));
        ExpectNoBox();
    }
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATCHER_LEFT_DOOR", "CH2-SantosHouse"));
}

// Babel's talk without its movie, or a prying without its animation, ends at once: the input comes back
// and the scene goes on as after a played one.
TEST_F(Chapter1_Roadfork, WithoutTheMovieOrThePryingTheSceneGoesOn) {
    const struct {
        const char *missing, *lookup;
    } rows[] = {{"BABEL_MOVIE", "Chapter1-roadfork: BABEL_MOVIE"},
                {"RoadforkLemonFomka_VAO", "Chapter1-roadfork: RoadforkLemonFomka_VAO"}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.missing);
        const std::string dir = MireTest::MakeTempDir("roadforkwithout");
        ASSERT_TRUE(LocationKit::MakeTreeWithout(kScene, row.missing, dir));
        kit.Stop();
        ContentKit::Kit other(dir);
        ASSERT_TRUE(other.FreshStart());
        ASSERT_TRUE(other.EnterScene(kScene));
        other.Step(50);
        if (std::string(row.missing) == "BABEL_MOVIE") {
            ASSERT_TRUE(other.Click("CATCHER_BABEL"));
            other.Step(100);
            EXPECT_FALSE(other.MonologueShown());
            EXPECT_TRUE(LocationKit::InPlay(other, "CATCHER_DRUGSTORE_MG"));
            EXPECT_EQ(other.JournalNotes(), std::vector<int>{30});
        } else {
            MiniGameTestKit::GiveItem(other, "CH2-CROWBAR");
            ASSERT_TRUE(LocationKit::OpenCloseUp(other, "CATCHER_LEMON_CU", kLemon));
            ASSERT_TRUE(other.UseItemOn("CH2-CROWBAR", "CATCHER_LEMON_BOX"));
            other.Step(30);
            EXPECT_NE(LocationKit::InputLayer(other), 1);
            EXPECT_TRUE(LocationKit::TakesMouse(other, "inv_CH2-LEMON_o"));
        }
        // The missing picture is reported once, in a box that names it.
        EXPECT_EQ(other.BoxesNaming({row.missing}).size(), 1u);
        EXPECT_EQ(other.unansweredLookups, std::vector<std::string>{row.lookup});
        other.unansweredLookups.clear();
    }
}

// The wheel's turn over and the code, without a scene.
TEST(RoadforkMailbox, WheelsTurnOverAndOnlyTheCodeOpens) {
    const std::pair<int, int> turns[] = {{0, 1}, {7, 8}, {8, 0}};
    for (const auto &[from, to] : turns)
        EXPECT_EQ(Roadfork::NextWheelPosition(from), to) << from;
    EXPECT_TRUE(Roadfork::IsMailboxCode({0, 7, 8, 1}));
    for (const std::array<int, 4> &other :
         {std::array<int, 4>{1, 7, 8, 0}, {0, 8, 7, 1}, {0, 7, 8, 2}, {0, 0, 0, 0}})
        EXPECT_FALSE(Roadfork::IsMailboxCode(other));
}

} // namespace Chapter1_Roadfork_test
