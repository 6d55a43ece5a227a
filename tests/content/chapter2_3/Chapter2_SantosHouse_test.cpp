// The Santos house played through the window: the spiders' movie of the first visit, watched or skipped;
// the workshop door's key hole; the screwdriver; the two photos filed in either order and the ferry
// lever; the table's search in its passes; the right door that the ball chain opens once; the walks in
// from the halls and from the road fork; a folder without the movies; all as the player's file keeps it.
#include "content/chapter2_3/Chapter2_SantosHouse.h"
#include "content/minigames_ch1_ch2/Chapter2_Zuma_MiniGame.h"
#include "gameui/CutSceneMonolog.h"
#include "hints/HintSystem.h"
#include "objects/MovieObj.h"
#include "objects/QuibScene.h"
#include "objects/VertexAnimObj.h"
#include "scenes/XmlScene.h"
#include "tests/content/PlaceFixture.h"
#include "tests/content/minigames_ch1_ch2/ZumaAim.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace Chapter2_SantosHouse_test {

using House = Mire::Chapter2_SantosHouse;

const char kScene[] = "CH2-SantosHouse";
const char kDoorCU[] = "CH2-SantosHouse-DoorCU";
const char kCorpseCU[] = "CH2-SantosHouse-CorpseSantosCU";
const char kTableCU[] = "CH2-SantosHouse-TableCU";
const char kSantosCU[] = "CH2-SantosHouse-TableCUphotoSantos";
const char kWeddingCU[] = "CH2-SantosHouse-TableCUphotoWedding";
const char kSearch[] = "CH2-SantosHouse-TableHOdouble";
const char kChain[] = "CH2-Zuma-MG";

// Typed from the place's description, not read from its code or folder.
const std::vector<std::string> kSceneIds = {
    "CATHCER_TELEPORT_TO_LEFT_DOOR", "CATHCER_TELEPORT_TO_RIGHT_DOOR", "CATHCER_TELEPORT_MG", "CATHCER_HO",
    "CATCHER_CLOSEUP_DOOR", "CATCHER_CLOSEUP_SCREW", "CATCHER_CLOSEUP_TABLE", "CH2-SantosHouse_close-lock_f",
    "CH2-SantosHouse_wedding-photo_f", "CH2-SantosHouse_santos-photo_f", "CH2-SantosHouse_screwdriver_f",
    "SPIDERS_MOVIE", "PH_to_Hub"};
const std::map<std::string, std::vector<std::string>> kCloseUpIds = {
    {kDoorCU, {"CATHCER_PASTE_KEY", "KEY_MOVIE"}},
    {kCorpseCU, {"CATHCER_SCREW_CLICK"}},
    {kTableCU,
     {"CATCHER_CLOSEUP_FOTO", "CATCHER_CLOSEUP_WADING", "CH2-SantosHouse-TableCU_santos-photo_f",
      "CH2-SantosHouse-TableCU_wedding-photo_f", "inv_FERRYLEVER_o"}},
    {kSantosCU, {"CATHCER_PHOTO_CLICK"}},
    {kWeddingCU, {"CATHCER_WEDING_CLICK"}},
};

class Chapter2_SantosHouse : public PlaceFixture<House> {
protected:
    Chapter2_SantosHouse() : PlaceFixture(kScene) {}

    // Every later visit starts with the first visit's movie behind it.
    void SetUp() override {
        PlaceFixture::SetUp();
        if (kit.MonologueShown()) {
            ASSERT_TRUE(kit.SkipMonologues());
            kit.Step(60);
        }
    }
    // The door answers the pointer over its way through.
    bool DoorClickable(Mire::VaoDoors *door) const {
        return door && door->GetClickArea() && door->GetClickArea()->mMouseEnabled;
    }
    bool OnGuiLayer(const std::string &id, int layer) const {
        Mire::BaseGameObj *obj = kit.Object(id);
        return obj && obj->mGuiLayer == layer;
    }
    // A game state of the ball chain as the game leaves it, and the next visit.
    void ChainLeftIn(int state) {
        kit.SetGameVarInt(std::string(kChain) + "_GAME_STATE", state);
        Reenter();
    }
    void ExpectRightDoorShut() {
        EXPECT_TRUE(InPlay("CATHCER_TELEPORT_MG"));
        EXPECT_FALSE(InPlay("CATHCER_TELEPORT_TO_RIGHT_DOOR"));
        EXPECT_FALSE(DoorClickable(Scene()->GetRightDoor()));
        EXPECT_FALSE(Flag("doorRightState"));
    }
    void ExpectRightDoorOpen() {
        EXPECT_FALSE(InPlay("CATHCER_TELEPORT_MG"));
        EXPECT_TRUE(InPlay("CATHCER_TELEPORT_TO_RIGHT_DOOR"));
        EXPECT_TRUE(DoorClickable(Scene()->GetRightDoor()));
        EXPECT_TRUE(Flag("doorRightState"));
    }
    void ExpectLeftDoorOpen() {
        EXPECT_TRUE(Flag("doorState"));
        EXPECT_FALSE(InPlay("CATCHER_CLOSEUP_DOOR"));
        EXPECT_TRUE(InPlay("CATHCER_TELEPORT_TO_LEFT_DOOR"));
        EXPECT_EQ(Alpha("CH2-SantosHouse_close-lock_f"), 0);
        EXPECT_TRUE(DoorClickable(Scene()->GetLeftDoor()));
    }
    // Files the photo through its close-up on the table; the photo's close-up closes and the table's is on
    // top again.
    void FilePhoto(const char *tableCatcher, const char *closeUp, const char *click, const char *remark) {
        ASSERT_TRUE(Open(tableCatcher, closeUp));
        EXPECT_EQ(LastRemark(), remark);
        ASSERT_TRUE(kit.Click(click));
        ASSERT_TRUE(kit.StepUntil([&] { return OpenCloseUpId() != closeUp; }, 200));
        kit.Step(40);
    }
};

TEST_F(Chapter2_SantosHouse, FoldersHoldEveryIdTheScriptsName) {
    EXPECT_TRUE(LocationKit::FoldersHold(kScene, kSceneIds, kCloseUpIds));
    EXPECT_EQ(Mire::NarrowString(Mire::GetAmbientMusicPath()), "Res/Sounds/Music/ingeneer_room.ogg");
    ExpectNoBox();
}

// The first visit shows the spiders' movie above the hidden scene in a frame with a skip button; whether
// the movie runs out or the player skips the frame, the scene comes back the same, and never again. A
// movie that ends after its frame was skipped finds the frame gone and leaves it be.
TEST_F(Chapter2_SantosHouse, TheFirstVisitMovieWatchedOrSkippedLeavesTheSameHouse) {
    for (const bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "skipped" : "watched");
        kit.Stop();
        ASSERT_TRUE(kit.FreshStart());
        Enter();
        ASSERT_TRUE(kit.MonologueShown());
        EXPECT_TRUE(Scene()->HideSceneLayer);
        EXPECT_TRUE(OnGuiLayer("SPIDERS_MOVIE", 1));
        EXPECT_TRUE(Flag("ID_MONOLOG_FIRST_MOVIE_PLAY"));
        EXPECT_EQ(kit.SfxPlays("CH2-SantosHouse/santos_house_body"), 1);
        EXPECT_EQ(kit.JournalNotes(), std::vector<int>{18});
        if (skip) {
            ASSERT_TRUE(kit.SkipMonologues());
            // The movie still ends after the player's skip has closed the frame: the frame is left alone.
            EXPECT_TRUE(kit.EndMovie("SPIDERS_MOVIE"));
        } else {
            ASSERT_TRUE(kit.EndMovie("SPIDERS_MOVIE"));
        }
        ASSERT_TRUE(kit.StepUntil([&] { return !kit.MonologueShown(); }, 300));
        // The frame closes after its bands have gone; the movie fades out with it and, left on its GUI
        // layer above the scene's input, is no longer drawn.
        ASSERT_TRUE(kit.StepUntil([&] { return !Scene()->HideSceneLayer; }, 300));
        kit.Step(60);
        EXPECT_EQ(Scene()->GetMonolog(), nullptr);
        EXPECT_LT(Alpha("SPIDERS_MOVIE"), 255);
        EXPECT_EQ(Input(), 0);
        EXPECT_TRUE(OnGuiLayer("SPIDERS_MOVIE", 1));
        EXPECT_TRUE(kit.Click("CATCHER_CLOSEUP_SCREW")) << kit.refusal;
        ASSERT_TRUE(LocationKit::CloseCloseUp(kit));

        Reenter();
        kit.Step(20);
        EXPECT_FALSE(kit.MonologueShown());
        EXPECT_FALSE(Scene()->HideSceneLayer);
        EXPECT_EQ(kit.SfxPlays("CH2-SantosHouse/santos_house_body"), 0);
        EXPECT_EQ(kit.JournalNotes(), std::vector<int>{18});
        ExpectNoBox();
    }
}

// The key hole answers the empty hand and a wrong item and keeps the item; the workshop key turns in a
// movie that holds the input, then the close-up closes and the door swings open, for good.
TEST_F(Chapter2_SantosHouse, TheWorkshopKeyOpensTheLeftDoor) {
    EXPECT_FALSE(InPlay("CATHCER_TELEPORT_TO_LEFT_DOOR"));
    EXPECT_EQ(Alpha("CH2-SantosHouse_close-lock_f"), 255);
    EXPECT_FALSE(DoorClickable(Scene()->GetLeftDoor()));
    ASSERT_TRUE(Open("CATCHER_CLOSEUP_DOOR", kDoorCU));
    EXPECT_EQ(LastRemark(), "BB_CH2_SANTOS_HOUSE_DOOR_CU_OPEN");
    EXPECT_EQ(RemarkFor("NOTHING", "CATHCER_PASTE_KEY"), "BB_CH2_SANTOS_HOUSE_DOOR_CU_KEY");
    EXPECT_EQ(RemarkFor("FERRYLEVER", "CATHCER_PASTE_KEY"), "bb_you_must_try_something_else");
    EXPECT_TRUE(kit.HasItem("FERRYLEVER"));
    EXPECT_FALSE(Flag("doorState"));

    Give("CH2-WORKSHOP-KEY");
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 180));
    ASSERT_TRUE(kit.UseItemOn("CH2-WORKSHOP-KEY", "CATHCER_PASTE_KEY"));
    kit.Step(5);
    EXPECT_EQ(Input(), 1);
    EXPECT_EQ(kit.SfxPlays("CH2-SantosHouse/insert_engeneer_key"), 1);
    EXPECT_TRUE(kit.HintTaskDone(180));
    EXPECT_EQ(OpenCloseUpId(), kDoorCU);
    ASSERT_TRUE(kit.EndMovie("KEY_MOVIE"));
    kit.Step(60);
    EXPECT_FALSE(kit.HasItem("CH2-WORKSHOP-KEY"));
    EXPECT_EQ(Input(), 0);
    EXPECT_EQ(OpenCloseUpId(), "");
    ExpectLeftDoorOpen();

    Reenter();
    ExpectLeftDoorOpen();
    EXPECT_FALSE(kit.HasItem("CH2-WORKSHOP-KEY"));
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATHCER_TELEPORT_TO_LEFT_DOOR", "CH2-Workshop"));
    ExpectNoBox();
}

// The screwdriver comes out of the corpse's close-up into the inventory; the close-up is closed for good.
TEST_F(Chapter2_SantosHouse, TheScrewdriverIsTakenFromTheCorpse) {
    EXPECT_EQ(Alpha("CH2-SantosHouse_screwdriver_f"), 255);
    ASSERT_TRUE(Open("CATCHER_CLOSEUP_SCREW", kCorpseCU));
    EXPECT_EQ(LastRemark(), "BB_CH2_SANTOS_HOUSE_SCREW_CU_OPEN");
    ASSERT_TRUE(kit.Click("CATHCER_SCREW_CLICK"));
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH2-SCREWDRIVER"));
    EXPECT_TRUE(kit.HintTaskDone(176));
    EXPECT_EQ(OpenCloseUpId(), "");
    EXPECT_FALSE(InPlay("CATCHER_CLOSEUP_SCREW"));
    EXPECT_EQ(Alpha("CH2-SantosHouse_screwdriver_f"), 0);

    Reenter();
    EXPECT_TRUE(Flag("screwState"));
    EXPECT_FALSE(InPlay("CATCHER_CLOSEUP_SCREW"));
    EXPECT_EQ(Alpha("CH2-SantosHouse_screwdriver_f"), 0);
    EXPECT_TRUE(kit.HasItem("CH2-SCREWDRIVER"));
    ExpectNoBox();
}

// The photos filed in either order, with the lever taken first or last: the first photo adds note 49
// silently, the second's close-up marks it new; the table's close-up closes by itself once all three
// are done, and stays out of reach.
TEST_F(Chapter2_SantosHouse, PhotosFiledInEitherOrderAndTheLever) {
    const struct {
        bool santosFirst, leverFirst;
    } orders[] = {{true, false}, {false, true}};
    for (const auto &order : orders) {
        SCOPED_TRACE(order.santosFirst ? "Santos first" : "wedding first");
        kit.Stop();
        ASSERT_TRUE(kit.FreshStart());
        SetFlag("ID_MONOLOG_FIRST_MOVIE_PLAY");
        Enter();
        EXPECT_EQ(Alpha("CH2-SantosHouse_santos-photo_f"), 255);
        EXPECT_EQ(Alpha("CH2-SantosHouse_wedding-photo_f"), 255);
        ASSERT_TRUE(Open("CATCHER_CLOSEUP_TABLE", kTableCU));
        EXPECT_EQ(LastRemark(), "BB_CH2_SANTOS_HOUSE_TABLE_CU_OPEN");
        if (order.leverFirst) {
            ASSERT_TRUE(kit.Click("inv_FERRYLEVER_o"));
            ASSERT_TRUE(LocationKit::WaitForItem(kit, "FERRYLEVER"));
            EXPECT_TRUE(kit.HintTaskDone(179));
            EXPECT_EQ(OpenCloseUpId(), kTableCU);
        }
        const int notesSounded = kit.SfxPlays("misc/note_add");
        struct Photo {
            const char *catcher, *closeUp, *click, *remark, *flag, *scenePicture, *tablePicture;
            int task;
        };
        const Photo santos = {"CATCHER_CLOSEUP_FOTO", kSantosCU, "CATHCER_PHOTO_CLICK",
                              "BB_CH2_SANTOS_HOUSE_PHOTO_CU_OPEN", "photoState", "CH2-SantosHouse_santos-photo_f",
                              "CH2-SantosHouse-TableCU_santos-photo_f", 178};
        const Photo wedding = {"CATCHER_CLOSEUP_WADING", kWeddingCU, "CATHCER_WEDING_CLICK",
                               "BB_CH2_SANTOS_HOUSE_WEDDING_CU_OPEN", "wadingState", "CH2-SantosHouse_wedding-photo_f",
                               "CH2-SantosHouse-TableCU_wedding-photo_f", 177};
        const Photo first = order.santosFirst ? santos : wedding, second = order.santosFirst ? wedding : santos;

        FilePhoto(first.catcher, first.closeUp, first.click, first.remark);
        EXPECT_TRUE(Flag(first.flag));
        EXPECT_TRUE(kit.HintTaskDone(first.task));
        EXPECT_EQ(kit.JournalNotes(), (std::vector<int>{18, 49}));
        EXPECT_EQ(kit.SfxPlays("misc/note_add"), notesSounded);
        EXPECT_EQ(OpenCloseUpId(), kTableCU);
        EXPECT_FALSE(InPlay(first.catcher));
        EXPECT_EQ(Alpha(first.tablePicture), 0);
        EXPECT_TRUE(InPlay(second.catcher));

        FilePhoto(second.catcher, second.closeUp, second.click, second.remark);
        EXPECT_TRUE(kit.HintTaskDone(second.task));
        EXPECT_EQ(kit.JournalNotes(), (std::vector<int>{18, 49}));
        EXPECT_EQ(kit.SfxPlays("misc/note_add"), notesSounded + 1);
        if (order.leverFirst) {
            EXPECT_EQ(OpenCloseUpId(), "");
        } else {
            EXPECT_EQ(OpenCloseUpId(), kTableCU);
            EXPECT_FALSE(InPlay(second.catcher));
            EXPECT_TRUE(InPlay("CATCHER_CLOSEUP_TABLE"));
            ASSERT_TRUE(kit.Click("inv_FERRYLEVER_o"));
            ASSERT_TRUE(LocationKit::WaitForItem(kit, "FERRYLEVER"));
            kit.Step(40);
            EXPECT_EQ(OpenCloseUpId(), "");
        }
        EXPECT_FALSE(InPlay("CATCHER_CLOSEUP_TABLE"));
        EXPECT_EQ(Alpha(santos.scenePicture), 0);
        EXPECT_EQ(Alpha(wedding.scenePicture), 0);

        Reenter();
        EXPECT_FALSE(InPlay("CATCHER_CLOSEUP_TABLE"));
        EXPECT_EQ(Alpha(santos.scenePicture), 0);
        EXPECT_EQ(Alpha(wedding.scenePicture), 0);
        EXPECT_TRUE(kit.HasItem("FERRYLEVER"));
        for (int task : {177, 178, 179})
            EXPECT_TRUE(kit.HintTaskDone(task)) << task;
        ExpectNoBox();
    }
}

// The table's search: open for its first pass, then shut until the ferry's interior releases the second,
// then shut for good; each pass finished is counted once, on the visit after it.
TEST_F(Chapter2_SantosHouse, TheTableSearchOpensForEachPass) {
    const struct {
        int pass, released;
        bool open;
    } visits[] = {{1, 0, true}, {2, 0, false}, {2, 1, true}, {3, 1, false}};
    for (const auto &visit : visits) {
        SCOPED_TRACE(visit.pass * 10 + visit.released);
        kit.SetGameVarInt("Chapter2_SantosHouseHO_Iteration", visit.pass);
        kit.SetGameVarInt("Chapter2_SantosHouse_Is_secongIter_Active", visit.released);
        Reenter();
        EXPECT_EQ(InPlay("CATHCER_HO"), visit.open);
        EXPECT_EQ(kit.HintTaskDone(174), visit.pass >= 2);
        // The second pass's task counts as done until the ferry's interior reopens it.
        if (visit.pass == 3) {
            EXPECT_TRUE(kit.HintTaskDone(175));
        }
    }

    // Both passes entered from the table: the search ends each by writing its completion, and the house
    // counts it on the way back.
    kit.SetGameVarInt("Chapter2_SantosHouseHO_Iteration", 1);
    kit.SetGameVarInt("Chapter2_SantosHouse_Is_secongIter_Active", 0);
    Reenter();
    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass);
        ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATHCER_HO", kSearch));
        kit.SetGameVarInt(std::string(kSearch) + "_complete_no_object_name", 1);
        ASSERT_TRUE(LocationKit::LeaveThroughBack(kit, kScene));
        EXPECT_EQ(kit.GameVarInt("Chapter2_SantosHouseHO_Iteration"), pass + 1);
        EXPECT_EQ(kit.GameVarInt(std::string(kSearch) + "_complete_no_object_name"), 0);
        EXPECT_EQ(kit.GameVarInt(std::string(kSearch) + "_state_no_object_name"), 2);
        EXPECT_TRUE(kit.HintTaskDone(173 + pass));
        EXPECT_FALSE(InPlay("CATHCER_HO"));
        if (pass == 1) {
            kit.SetGameVarInt("Chapter2_SantosHouse_Is_secongIter_Active", 1);
            Reenter();
            EXPECT_TRUE(InPlay("CATHCER_HO"));
        }
    }
    Reenter();
    EXPECT_EQ(kit.GameVarInt("Chapter2_SantosHouseHO_Iteration"), 3);
    EXPECT_FALSE(InPlay("CATHCER_HO"));
    ExpectNoBox();
}

// The ball chain's outcomes: every state but a win leaves the right door shut with the way into the game;
// a win opens the door by itself on the next visit only, and the door leads on to Morgana's room.
TEST_F(Chapter2_SantosHouse, TheBallChainWonOpensTheRightDoorOnce) {
    ExpectRightDoorShut();
    EXPECT_TRUE(Flag("CH2-Zuma-MG_log_GAME_NOT_STARTED"));
    const struct {
        int state;
        const char *flag;
    } states[] = {{0, "CH2-Zuma-MG_log_GAME_IN_PROCESS"},
                  {3, "CH2-Zuma-MG_log_GAME_WIN_NOT_COMPLETE_WITHOUT_INVENTORY"},
                  {4, "CH2-Zuma-MG_log_GAME_WIN_NOT_COMPLETE_WITH_INVENTORY"}};
    for (const auto &row : states) {
        SCOPED_TRACE(row.state);
        ChainLeftIn(row.state);
        EXPECT_TRUE(Flag(row.flag));
        ExpectRightDoorShut();
    }
    EXPECT_FALSE(Flag("CH2-Zuma-MG_log_GAME_WIN"));

    ChainLeftIn(1);
    EXPECT_TRUE(Flag("CH2-Zuma-MG_log_GAME_WIN"));
    ExpectRightDoorOpen();
    Mire::VaoDoors *door = Scene()->GetRightDoor();
    ASSERT_NE(door, nullptr);
    EXPECT_GT(door->mFrame, 0.0f);

    Reenter();
    ExpectRightDoorOpen();
    EXPECT_EQ(Scene()->GetRightDoor()->mFrame, 0.0f);
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATHCER_TELEPORT_TO_RIGHT_DOOR", "CH2-MorganaRoom"));
    ExpectNoBox();
}

// The ball chain played from the house: entered through the shut right door, won by a shot through the
// window or skipped once the spider key is in, it sends the player back, and the right door swings open
// on that return only.
TEST_F(Chapter2_SantosHouse, TheBallChainPlayedFromTheHouseOpensTheRightDoorOnce) {
    for (const bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "skipped" : "won by a shot");
        kit.Stop();
        ASSERT_TRUE(kit.FreshStart());
        SetFlag("ID_MONOLOG_FIRST_MOVIE_PLAY");
        if (!skip) {
            // A game left in play with two flies of the turret's colour, two slots apart.
            kit.SetGameVarInt(std::string(kChain) + "_GAME_STATE", 0);
            for (int i = 0; i < 80; ++i)
                kit.SetGameVarInt(std::string(kChain) + "_FlyType_" + std::to_string(i), i == 40 || i == 42 ? 2 : 100);
            for (int i = 0; i < 8; ++i)
                Mire::SetGameVarBool(Mire::WidenString(std::string(kChain) + "_AmmoType_" + std::to_string(i)), true);
            kit.SetGameVarInt(std::string(kChain) + "_ZumaType", 2);
        }
        Enter();
        ExpectRightDoorShut();
        if (skip) Give("CH2-SPIDER-KEY");
        ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATHCER_TELEPORT_MG", kChain));
        auto *game = dynamic_cast<Mire::Chapter2_Zuma_MiniGame *>(kit.Scene());
        ASSERT_NE(game, nullptr);
        kit.Step(20);
        if (skip) {
            ContentKit::ClickWithItem(kit, "CH2-SPIDER-KEY", game->GetApplyObj());
            kit.Step(120);
            ASSERT_EQ(game->GetGameState(), 0);
            ContentKit::PressSkipButton(kit, game);
        } else {
            int px = 0, py = 0;
            ASSERT_TRUE(ZumaAim::AimAt(kit, game, 41, px, py));
            kit.ClickAt(px, py);
        }
        ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() == kScene; }, 800));
        kit.Step(50);
        EXPECT_EQ(kit.GameVarInt(std::string(kChain) + "_GAME_STATE"), 1);
        EXPECT_TRUE(kit.HintTaskDone(145));
        ExpectRightDoorOpen();
        EXPECT_GT(Scene()->GetRightDoor()->mFrame, 0.0f);

        Reenter();
        ExpectRightDoorOpen();
        EXPECT_EQ(Scene()->GetRightDoor()->mFrame, 0.0f);
    }
    ExpectNoBox();
}

// Walked in through the halls, where the house is new to the player: the first visit's movie plays. In
// the story, from the road fork once its house door is open and the house seen before, the house answers
// as on any later visit, and what was done survives a restart.
TEST_F(Chapter2_SantosHouse, WalkedInFromTheHallsAndFromTheRoadFork) {
    kit.Stop();
    ASSERT_TRUE(kit.FreshStart());
    ASSERT_TRUE(LocationKit::WalkInFromHalls(kit, kScene));
    EXPECT_TRUE(kit.MonologueShown());
    ASSERT_TRUE(kit.SkipMonologues());
    kit.Step(100);
    EXPECT_TRUE(InPlay("CATCHER_CLOSEUP_TABLE"));
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "PH_to_Hub", "PH_Hub"));

    // From the road fork, whose house door the number lock has opened; the next task lies in the house.
    SetFlag("ID_MONOLOG_FIRST_MOVIE_PLAY");
    kit.SetGameVarInt("CH1-Roadfork-MG-house-Santosa_GAME_STATE", 1);
    Mire::SetGameVarBool(L"Chapter1-roadfork_isBabelSpoken", true);
    for (int task : {100, 101, 102, 103, 104, 188, 189})
        kit.Hints()->CompleteTask(task);
    ASSERT_TRUE(kit.EnterScene("Chapter1-roadfork"));
    kit.Step(60);
    EXPECT_TRUE(LocationKit::HintPointsElsewhere(kit));
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATCHER_LEFT_DOOR", kScene));
    EXPECT_FALSE(kit.MonologueShown());
    ASSERT_TRUE(Open("CATCHER_CLOSEUP_SCREW", kCorpseCU));
    ASSERT_TRUE(kit.Click("CATHCER_SCREW_CLICK"));
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH2-SCREWDRIVER"));
    ASSERT_TRUE(LocationKit::LeaveThroughBack(kit, "Chapter1-roadfork"));

    Reenter();
    EXPECT_FALSE(kit.MonologueShown());
    EXPECT_TRUE(kit.HasItem("CH2-SCREWDRIVER"));
    EXPECT_FALSE(InPlay("CATCHER_CLOSEUP_SCREW"));
    EXPECT_TRUE(Flag("screwState"));
    EXPECT_TRUE(Flag("ID_MONOLOG_FIRST_MOVIE_PLAY"));
    EXPECT_TRUE(kit.HintTaskDone(176));
    // The note the road fork owes for Babel's talk, filed on the way, and the house's.
    EXPECT_EQ(kit.JournalNotes(), (std::vector<int>{30, 18}));
    EXPECT_EQ(LocationKit::UnexpectedBoxes(kit), std::vector<std::string>());
}

// The hint points at the house's tasks in the task table's order as they are done.
TEST_F(Chapter2_SantosHouse, TheHintFollowsTheTasks) {
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 174));
    kit.SetGameVarInt("Chapter2_SantosHouseHO_Iteration", 2);
    Reenter();
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 176));
    ASSERT_TRUE(Open("CATCHER_CLOSEUP_SCREW", kCorpseCU));
    ASSERT_TRUE(kit.Click("CATHCER_SCREW_CLICK"));
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH2-SCREWDRIVER"));
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 177));
}

// A folder without the spiders' movie or the key's movie: the frame ends at once and the scene shows; the
// key still opens the door and the input comes back. Each lookup is reported.
TEST_F(Chapter2_SantosHouse, WithoutItsMoviesTheHouseStillPlays) {
    for (const char *missing : {"SPIDERS_MOVIE", "KEY_MOVIE"}) {
        SCOPED_TRACE(missing);
        const std::string dir = MireTest::MakeTempDir("santoswithout");
        ASSERT_TRUE(LocationKit::MakeTreeWithout(kScene, missing, dir));
        kit.Stop();
        ContentKit::Kit other(dir);
        ASSERT_TRUE(other.FreshStart());
        ASSERT_TRUE(other.EnterScene(kScene));
        other.Step(20);
        if (std::string(missing) == "SPIDERS_MOVIE") {
            // No movie to wait for: the frame ends by itself.
            ASSERT_TRUE(other.StepUntil([&] { return !other.MonologueShown(); }, 100));
        } else {
            ASSERT_TRUE(other.SkipMonologues());
        }
        other.Step(60);
        EXPECT_FALSE(other.Scene()->HideSceneLayer);
        EXPECT_EQ(LocationKit::InputLayer(other), 0);
        ASSERT_TRUE(LocationKit::OpenCloseUp(other, "CATCHER_CLOSEUP_DOOR", kDoorCU));
        MiniGameTestKit::GiveItem(other, "CH2-WORKSHOP-KEY");
        ASSERT_TRUE(other.UseItemOn("CH2-WORKSHOP-KEY", "CATHCER_PASTE_KEY"));
        if (std::string(missing) == "KEY_MOVIE") {
            other.Step(60);
        } else {
            ASSERT_TRUE(other.EndMovie("KEY_MOVIE"));
            other.Step(60);
        }
        EXPECT_EQ(LocationKit::InputLayer(other), 0);
        EXPECT_EQ(LocationKit::OpenCloseUpId(other), "");
        EXPECT_TRUE(LocationKit::InPlay(other, "CATHCER_TELEPORT_TO_LEFT_DOOR"));
        EXPECT_EQ(other.unansweredLookups, std::vector<std::string>{std::string(kScene) + ": " + missing});
        other.unansweredLookups.clear();
    }
}

} // namespace Chapter2_SantosHouse_test
