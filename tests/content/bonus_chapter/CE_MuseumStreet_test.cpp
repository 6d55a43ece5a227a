// The museum street played through the window: the soda machine's state as the street reads it (each
// state noted once, the won game's way in taken away on every entry), the blue cross on the bench, the
// mantis tablet that unlocks the museum door, which swings open as the close-up goes and later opens
// under the pointer, the shut door and the lift after the hall's collapse, the map given back once; all
// rebuilt from the player's file; and the ways in from the bonus chapter's hall and back to the square.
#include "content/bonus_chapter/CE_MuseumStreet.h"
#include "gameui/MapWindow.h"
#include "objects/VertexAnimObj.h"
#include "tests/content/PlaceFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace CE_MuseumStreet_test {

using Street = Mire::CE_MuseumStreet;

const char kScene[] = "CE-Museum-street-scene";
const char kSquare[] = "CE-Square";
const char kSoda[] = "CE-MuseumStreet-SodaMachineMG";
const char kBenchCU[] = "CE-MuseumStreet-BenchCU";
const char kDoorCU[] = "CE-MuseumStreet-DoorCU";
const char kToMuseum[] = "CATHCER_TELEPORT_TO_MUSEUM";
const char kToRoof[] = "CATHCER_TELEPORT_TO_MUSEUM_ROOF";
const char kToSoda[] = "CATHCER_TELEPORT_TO_MG";
const char kShutDoor[] = "CATHCER_CLICK_CLOSED_MUSEUM_DOOR";
const char kSlot[] = "CATHCER_APPLY_KEY";
const char kCross[] = "inv_CE-BLUE-CROSS_o";
const char kTablet[] = "CE-MuseumStreet-DoorCU_mantis_f";
const int kLastTask = 423; // the hint table's highest task

// Typed from the place's description, not read from its code or folder.
const std::vector<std::string> kSceneIds = {"CATCHER_CLOSEUP_BENCH",
                                            "CATCHER_CLOSEUP_DOOR",
                                            kShutDoor,
                                            kToMuseum,
                                            kToRoof,
                                            kToSoda,
                                            "CE-Museum-street-scene_cross_f",
                                            "CE-Museum-street-scene_cabin-top_f",
                                            "CE-Museum-street-scene_cabin-bottom_f",
                                            "PH_to_Hub"};
const std::map<std::string, std::vector<std::string>> kCloseUpIds = {
    {kBenchCU, {kCross}},
    {kDoorCU, {kSlot, kTablet}},
};
const char *const kLogFlags[] = {"_log_GAME_NOT_STARTED", "_log_GAME_IN_PROCESS",
                                 "_log_GAME_WIN_NOT_COMPLETE_WITHOUT_INVENTORY",
                                 "_log_GAME_WIN_NOT_COMPLETE_WITH_INVENTORY", "_log_GAME_WIN"};

class CE_MuseumStreet : public PlaceFixture<Street> {
protected:
    CE_MuseumStreet() : PlaceFixture(kScene) {}

    // Every task but the street's (and the soda machine's, with soda) done: the hint button has only
    // these left.
    void OnlyThisPlaceLeft(bool soda = false) {
        for (int task = 1; task <= kLastTask; ++task) {
            const bool open = task == 407 || task == 408 || (soda && (task == 306 || task == 307));
            if (!open) kit.SetGameVarInt("HINT_OBJ_" + std::to_string(task), 1);
        }
    }
    void SetGameVar(const std::string &key) { Mire::SetGameVarBool(Mire::WidenString(key), true); }
    bool LogFlag(const char *suffix) const { return Flag(std::string(kSoda) + suffix); }
    bool DoorOpensUnderThePointer() {
        const int before = kit.SfxPlays("misc/door_open");
        kit.Hover(kToMuseum);
        kit.Step(5);
        kit.Hover("CE-Museum-street-scene_back");
        kit.Step(5);
        return kit.SfxPlays("misc/door_open") > before;
    }
    bool Closed() {
        return kit.StepUntil([&] { return OpenCloseUpId().empty(); }, 200);
    }
    void ExpectLiftLook() {
        EXPECT_TRUE(InPlay(kToRoof));
        EXPECT_TRUE(InPlay(kShutDoor));
        EXPECT_FALSE(InPlay(kToMuseum));
        EXPECT_EQ(Alpha("CE-Museum-street-scene_cabin-top_f"), 0);
        EXPECT_EQ(Alpha("CE-Museum-street-scene_cabin-bottom_f"), 255);
    }
};

TEST_F(CE_MuseumStreet, FoldersHoldEveryIdTheScriptsName) {
    EXPECT_TRUE(LocationKit::FoldersHold(kScene, kSceneIds, kCloseUpIds));
    // The street plays no music of its own.
    const std::vector<int> streams = kit.MusicPlaying();
    EXPECT_EQ(std::find(streams.begin(), streams.end(), 0), streams.end());
    ExpectNoBox();
}

// The first entry: the game never played reads as 2 and notes only that state; the door is locked (only
// its close-up offered), the cabin is up and the lift out of play. Each later state of the game is noted
// once, the way to the machine stays while it is not won; once it is won, every entry takes it away again
// and notes nothing.
TEST_F(CE_MuseumStreet, TheSodaMachinesStateAsTheStreetReadsIt) {
    EXPECT_TRUE(LogFlag(kLogFlags[0]));
    for (int k = 1; k < 5; ++k)
        EXPECT_FALSE(LogFlag(kLogFlags[k])) << kLogFlags[k];
    EXPECT_TRUE(InPlay(kToSoda));
    EXPECT_TRUE(InPlay("CATCHER_CLOSEUP_DOOR"));
    EXPECT_FALSE(InPlay(kToMuseum));
    EXPECT_FALSE(InPlay(kShutDoor));
    EXPECT_FALSE(InPlay(kToRoof));
    EXPECT_EQ(Alpha("CE-Museum-street-scene_cabin-top_f"), 255);
    EXPECT_EQ(Alpha("CE-Museum-street-scene_cabin-bottom_f"), 0);
    EXPECT_FALSE(DoorOpensUnderThePointer());

    const struct {
        int state;
        int flag; // the log flag this state sets, -1 for none
        bool wayIn;
    } kStates[] = {{0, 1, true}, {3, 2, true}, {4, 3, true}, {1, -1, false}};
    for (const auto &row : kStates) {
        SCOPED_TRACE("state " + std::to_string(row.state));
        kit.SetGameVarInt(std::string(kSoda) + "_GAME_STATE", row.state);
        Reenter();
        if (row.flag >= 0) {
            EXPECT_TRUE(LogFlag(kLogFlags[row.flag]));
        }
        EXPECT_EQ(InPlay(kToSoda), row.wayIn);
    }
    EXPECT_FALSE(LogFlag(kLogFlags[4]));
    // No flag remembers the win: every entry takes the way to the machine away again.
    Reenter();
    EXPECT_FALSE(InPlay(kToSoda));
    EXPECT_FALSE(kit.HintPathOpen(kScene, kSoda));
    ExpectNoBox();
}

// The soda machine is entered from the street; its reward as the player's file keeps it (the game's own
// suite plays it: the tablet taken, state 1) takes the way to it away when the street is entered again.
TEST_F(CE_MuseumStreet, TheSodaMachineIsEnteredFromTheStreet) {
    ASSERT_TRUE(LocationKit::EnterThrough(kit, kToSoda, kSoda));
    kit.Step(30);
    kit.SetGameVarInt(std::string(kSoda) + "_GAME_STATE", 1);
    ASSERT_TRUE(kit.EnterScene(kScene));
    kit.Step(50);
    EXPECT_FALSE(InPlay(kToSoda));
    EXPECT_FALSE(kit.HintPathOpen(kScene, kSoda));
    ExpectNoBox();
}

// The bench: every opening gives its remark; the cross taken closes the close-up at once, the street's
// cross fades out over half a second, task 407 is done and the bench is offered no more.
TEST_F(CE_MuseumStreet, TheBlueCrossIsTakenFromTheBench) {
    OnlyThisPlaceLeft();
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 407));
    for (int opening = 0; opening < 2; ++opening) {
        kit.remarks.clear();
        ASSERT_TRUE(Open("CATCHER_CLOSEUP_BENCH", kBenchCU)) << kit.refusal;
        EXPECT_EQ(LastRemark(), "BB_CE_MUSEUMSTREET_BENCH_CU_OPEN");
        if (opening == 0) {
            ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
        }
    }
    ASSERT_TRUE(kit.Click(kCross)) << kit.refusal;
    kit.Step(10);
    EXPECT_TRUE(OpenCloseUpId().empty());
    const int midway = Alpha("CE-Museum-street-scene_cross_f");
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 255);
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CE-BLUE-CROSS"));
    ASSERT_TRUE(Closed());
    EXPECT_TRUE(Flag("isCrossTake"));
    EXPECT_TRUE(kit.HintTaskDone(407));
    EXPECT_EQ(Alpha("CE-Museum-street-scene_cross_f"), 0);
    EXPECT_FALSE(InPlay("CATCHER_CLOSEUP_BENCH"));
    EXPECT_FALSE(kit.Click("CATCHER_CLOSEUP_BENCH"));

    Reenter();
    EXPECT_TRUE(kit.HasItem("CE-BLUE-CROSS"));
    EXPECT_EQ(Alpha("CE-Museum-street-scene_cross_f"), 0);
    EXPECT_FALSE(InPlay("CATCHER_CLOSEUP_BENCH"));
    ExpectNoBox();
}

// The door: every opening gives its remark and hides the slot's tablet; the empty hand and another item
// get their remarks and change nothing. The tablet goes in: used up, task 408, seen in the slot while the
// input waits half a second; then the close-up is gone, the door swings open by itself and leads into the
// museum. Later entries show it shut, opening under the pointer, the close-up no more offered.
TEST_F(CE_MuseumStreet, TheTabletOpensTheMuseumDoor) {
    OnlyThisPlaceLeft();
    kit.SetGameVarInt("HINT_OBJ_407", 1);
    Give("CE-MANTIS");
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 408));
    for (int opening = 0; opening < 2; ++opening) {
        kit.remarks.clear();
        ASSERT_TRUE(Open("CATCHER_CLOSEUP_DOOR", kDoorCU)) << kit.refusal;
        EXPECT_EQ(LastRemark(), "BB_CE_MUSEUMSTREET_DOOR_CU_OPEN");
        EXPECT_EQ(Alpha(kTablet), 0);
        if (opening == 0) {
            ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
        }
    }
    EXPECT_EQ(RemarkFor("NOTHING", kSlot), "BB_CE_MUSEUMSTREET_DOOR_CU_APP_CLICK");
    EXPECT_EQ(RemarkFor("CE-BLUE-CROSS", kSlot), "bb_you_must_try_something_else");
    EXPECT_FALSE(Flag("isDoorOpen"));
    EXPECT_TRUE(kit.HasItem("CE-MANTIS"));

    // The close-up is marked closed at once: its tablet is watched through the object itself.
    Mire::BaseGameObj *tablet = kit.Object(kTablet);
    ASSERT_NE(tablet, nullptr);
    ASSERT_TRUE(kit.UseItemOn("CE-MANTIS", kSlot)) << kit.refusal;
    kit.Step(25);
    EXPECT_EQ(kit.SfxPlays("CE_museum_entrance/insert_tablet"), 1);
    EXPECT_EQ(kit.HeldItem(), "NOTHING");
    EXPECT_TRUE(Flag("isDoorOpen"));
    EXPECT_TRUE(kit.HintTaskDone(408));
    EXPECT_EQ(Input(), 1);
    EXPECT_GT(tablet->mAlpha, 0);
    EXPECT_EQ(kit.SfxPlays("misc/door_open"), 0);
    ASSERT_TRUE(kit.StepUntil([&] { return Input() == 0; }, 100));
    ASSERT_TRUE(Closed());
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SfxPlays("misc/door_open") == 1; }, 100));
    EXPECT_FALSE(kit.HasItem("CE-MANTIS"));
    EXPECT_FALSE(InPlay("CATCHER_CLOSEUP_DOOR"));
    EXPECT_FALSE(InPlay(kShutDoor));
    EXPECT_TRUE(InPlay(kToMuseum));
    ASSERT_TRUE(kit.StepUntil([&] { return !Scene()->GetDoor()->IsPlaying(); }, 200));
    ASSERT_TRUE(LocationKit::EnterThrough(kit, kToMuseum, "CE-Museum"));
    ExpectNoBox();

    Reenter();
    EXPECT_TRUE(InPlay(kToMuseum));
    EXPECT_FALSE(InPlay("CATCHER_CLOSEUP_DOOR"));
    EXPECT_EQ(Scene()->GetDoor()->mFrame, 0);
    EXPECT_TRUE(DoorOpensUnderThePointer());
    ExpectNoBox();
}

// After the hall's collapse the door is shut for good although the tablet is in: it does not open under
// the pointer, the empty hand gets the shut door's remark and an item nothing; the cabin is down and the
// lift leads up to the roof.
TEST_F(CE_MuseumStreet, AfterTheCollapseTheLiftIsTheWayUp) {
    SetFlag("isDoorOpen");
    SetGameVar("Is_Lift_Activate");
    Reenter();
    ExpectLiftLook();
    EXPECT_FALSE(InPlay("CATCHER_CLOSEUP_DOOR"));
    EXPECT_FALSE(DoorOpensUnderThePointer());
    EXPECT_EQ(RemarkFor("NOTHING", kShutDoor), "BB_CE_MUSEUM_STREET");
    kit.remarks.clear();
    EXPECT_EQ(RemarkFor("CE-BLUE-CROSS", kShutDoor), "");
    ASSERT_TRUE(LocationKit::EnterThrough(kit, kToRoof, "CE-MuseumRoof"));
    ExpectNoBox();
}

// The hall took the chapter's locations off the map at its collapse: the first entry afterwards gives back
// those that were open, and only those; later entries leave the map alone.
TEST_F(CE_MuseumStreet, TheFirstEntryAfterTheCollapseGivesTheMapBack) {
    kit.SetGameVarInt("CE-Square_MAP_STATE", 1);
    kit.SetGameVarInt("CE-Pharmacy_MAP_STATE", 1);
    kit.SetGameVarInt("CE-ToyStore_MAP_STATE", 0);
    // What the hall does at its collapse.
    Mire::Map::SetInsideCaveLocationsBlocked(false);
    SetGameVar("Is_Lift_Activate");
    SetGameVar("IsMusemLocationsBlockState");
    EXPECT_FALSE(Mire::Map::GetLocationState(L"CE-Square"));
    EXPECT_FALSE(Mire::Map::GetLocationState(L"CE-Pharmacy"));
    Reenter();
    EXPECT_TRUE(Flag("IsMapWork"));
    EXPECT_TRUE(Mire::Map::GetLocationState(L"CE-Square"));
    EXPECT_TRUE(Mire::Map::GetLocationState(L"CE-Pharmacy"));
    EXPECT_FALSE(Mire::Map::GetLocationState(L"CE-ToyStore"));
    ExpectLiftLook();

    Mire::Map::CloseLocation(L"CE-Square");
    Reenter();
    EXPECT_FALSE(Mire::Map::GetLocationState(L"CE-Square"));
    ExpectNoBox();
}

// Walking in as a player through the bonus chapter's hall door, which starts the street afresh: the
// bench's cross first; without the tablet the hint then points away, at the machine that holds it (the coin
// in hand for it); the way back along the bottom leads to the square; the halls' file keeps the cross
// across a restart.
TEST_F(CE_MuseumStreet, WalkingInThroughTheBonusHall) {
    kit.Stop();
    ASSERT_TRUE(kit.FreshStart());
    ASSERT_TRUE(LocationKit::WalkInFromHalls(kit, kScene, [&] { OnlyThisPlaceLeft(true); }));
    kit.Step(50);
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 407));
    ASSERT_TRUE(Open("CATCHER_CLOSEUP_BENCH", kBenchCU)) << kit.refusal;
    ASSERT_TRUE(kit.Click(kCross)) << kit.refusal;
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CE-BLUE-CROSS"));
    ASSERT_TRUE(Closed());
    Give("CE-COIN");
    EXPECT_TRUE(LocationKit::HintPointsElsewhere(kit));
    ASSERT_TRUE(LocationKit::LeaveThroughBack(kit, kSquare));
    ExpectNoBox();
    ASSERT_TRUE(LocationKit::RestartBehindTheDoor(kit));
    Enter();
    EXPECT_TRUE(kit.HasItem("CE-BLUE-CROSS"));
    EXPECT_FALSE(InPlay("CATCHER_CLOSEUP_BENCH"));
}

} // namespace CE_MuseumStreet_test
