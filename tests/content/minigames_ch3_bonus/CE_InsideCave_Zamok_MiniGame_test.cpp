// The vault lock of the spider's cave played through the window: the disc with the spider set in (other
// hands refused), the eight details pressed in their order up to the bolts and the way back to the cave;
// a wrong detail, the reset valve and the eye clearing the order; a lock left half done and a solved one
// entered again; the skip; the hall's door; a folder without some of the lock's pictures.
#include "content/minigames_ch3_bonus/CE_InsideCave_Zamok_MiniGame.h"
#include "hints/HintSystem.h"
#include "hints/HintTask.h"
#include "scenes/SceneManager.h"
#include "tests/content/ContentKit.h"
#include "tests/content/minigames_ch3_bonus/Chapter3MiniGameKit.h"
#include "tests/content/minigames_ch3_bonus/MiniGamePlay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace CE_InsideCave_Zamok_MiniGame_test {

using Game = Mire::CE_InsideCave_Zamok_MiniGame;

const char kScene[] = "CE-InsideCave-ZamokMG";
const char kParent[] = "CE-InsideCave-scene";
const char kDisc[] = "CE-DISC-WITH-SPIDER";
const char kMedallion[] = "CE-InsideCave-ZamokMG_medalion_a";
const char kEye[] = "Oko_03";
const char kReset[] = "Reset_01";

// Typed from the game's description: the numbers the details carry in their ids, in the solving order.
const int kSolution[Game::kDetails] = {1, 6, 7, 3, 4, 5, 2, 8};

std::string Detail(int number) {
    return "CE-InsideCave-ZamokMG_det" + std::to_string(number) + "pol1_a";
}
std::string Cap(int number) {
    return "CE-InsideCave-ZamokMG_det" + std::to_string(number) + "pol2_a";
}
std::string Bolt(int number) {
    return "CE-InsideCave-ZamokMG_zasov" + std::to_string(number) + "pol1_a";
}

class CE_InsideCave_Zamok_MiniGame : public ContentKit::SceneFixture<Game> {
protected:
    CE_InsideCave_Zamok_MiniGame() : SceneFixture(kScene) {}

    int State() { return kit.GameVarInt(sceneId + "_GAME_STATE", -1); }
    bool TaskDone(int number) { return kit.HintTaskDone(number); }
    void PutDiscIn() {
        ContentKit::GiveItem(kit, kDisc);
        ContentKit::ClickWithItem(kit, kDisc, Scene()->GetApplyObj());
        ASSERT_EQ(State(), 0);
        ASSERT_TRUE(ContentKit::WaitForInput(kit));
    }
    // A click on the detail with that number (or on a valve), then the lock takes the mouse again.
    void PressAndWait(const std::string &id) {
        ASSERT_TRUE(kit.Click(id)) << id << ": " << kit.refusal;
        ASSERT_TRUE(ContentKit::WaitForInput(kit)) << id;
    }
    void PressDetails(int count) {
        for (int k = 0; k < count; ++k)
            PressAndWait(Detail(kSolution[k]));
    }
    // The numbers of the details that show set (cap faded out), in the order of their numbers.
    std::vector<int> ShownSet() {
        std::vector<int> set;
        for (int n = 1; n <= Game::kDetails; ++n)
            if (Alpha(Cap(n)) == 0 && Alpha(Detail(n)) == 255) set.push_back(n);
        return set;
    }
    std::vector<int> SavedSet() {
        std::vector<int> set;
        for (int n = 1; n <= Game::kDetails; ++n)
            if (Flag("Disk_State_" + std::to_string(n - 1))) set.push_back(n);
        return set;
    }
    bool LeftForTheCave() { return kit.Manager()->GetRequestedId() == kParent; }
};

TEST_F(CE_InsideCave_Zamok_MiniGame, SceneFolderHoldsEveryRecordTheGameReads) {
    std::vector<std::string> ids = {"CE-InsideCave-ZamokMG_kolesoverx_a", "CE-InsideCave-ZamokMG_kolesoniz_a",
                                    kMedallion, "CE-InsideCave-ZamokMG_bolt_a",
                                    "CE-InsideCave-ZamokMG_svetfinal_lm", kReset, kEye};
    for (int n = 1; n <= Game::kDetails; ++n) {
        ids.push_back(Detail(n));
        ids.push_back(Cap(n));
    }
    for (int n = 1; n <= 4; ++n)
        ids.push_back(Bolt(n));
    EXPECT_EQ(SceneKit::Kit::MissingObjectIds(kScene, "", ids), std::vector<std::string>());
    const std::pair<int, const wchar_t *> tasks[] = {{396, L"CE_INSIDE_CAVE_DOOR_MG_INS_SPIDER"},
                                                     {397, L"CE_INSIDE_CAVE_ANLOCK_DOOR_PLAY_MG"}};
    for (const auto &[number, name] : tasks) {
        const Mire::HintTask *task = kit.Hints()->FindTask(number);
        ASSERT_NE(task, nullptr) << number;
        EXPECT_EQ(task->GetName(), name) << number;
    }
    EXPECT_EQ(kit.MusicPlaying().at(0), 0); // the ambience
    EXPECT_EQ(Chapter3MiniGameKit::GameBoxes(kit, kScene), std::vector<std::string>());
}

// Until the disc is in, the lock answers every click with the item it wants; the disc goes in, the
// details are pressed in their order, and the bolts slide out before the game takes the player back.
TEST_F(CE_InsideCave_Zamok_MiniGame, TheDiscGoesInAndTheOrderOpensTheLock) {
    EXPECT_EQ(State(), 2);
    EXPECT_EQ(Alpha(kMedallion), 0);
    EXPECT_FALSE(kit.Click(Detail(1)));
    ContentKit::GiveItem(kit, "CE-HELP");
    Chapter3MiniGameKit::ExpectCoverRefuses(kit, Scene()->GetApplyObj(),
                                            {{"NOTHING", "BB_CE_INSIDE_CAVE_MG_ADD_DISK"},
                                             {"CE-HELP", "bb_you_must_try_something_else"}});
    EXPECT_EQ(State(), 2);

    PutDiscIn();
    EXPECT_EQ(kit.SfxPlays("CE_cave_spider/insert_spider"), 1);
    EXPECT_TRUE(TaskDone(396));
    EXPECT_EQ(Scene()->GetApplyObj(), nullptr);
    EXPECT_FALSE(kit.HasItem(kDisc));
    kit.Step(10);
    EXPECT_EQ(Alpha(kMedallion), 255);
    EXPECT_EQ(ShownSet(), std::vector<int>());

    PressDetails(Game::kDetails - 1);
    EXPECT_EQ(kit.SfxPlays("CE_cave_spider/mg_locker"), 7);
    {
        SCOPED_TRACE("a set detail takes no press");
        kit.remarks.clear();
        ASSERT_TRUE(kit.Click(Detail(1)));
        kit.Step(40);
        EXPECT_EQ(SceneInt("VectorElementSize"), 1);
        EXPECT_EQ(kit.remarks, std::vector<std::string>());
    }
    const float rightBoltX = kit.Object(Bolt(4))->mX, leftBoltX = kit.Object(Bolt(2))->mX;
    ASSERT_TRUE(kit.Click(Detail(8)));
    EXPECT_EQ(State(), 1);
    EXPECT_TRUE(TaskDone(397));
    EXPECT_EQ(kit.SfxPlays("misc/minigame_win"), 1);
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    kit.Step(60);
    EXPECT_EQ(ShownSet(), std::vector<int>({1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_NEAR(kit.Object(Bolt(1))->mX, 177.6f, 0.5f);
    EXPECT_NEAR(kit.Object(Bolt(3))->mX, 1103.0f, 0.5f);
    EXPECT_NEAR(kit.Object(Bolt(4))->mX, rightBoltX + 50, 0.5f);
    EXPECT_NEAR(kit.Object(Bolt(2))->mX, leftBoltX - 50, 0.5f);
    EXPECT_FALSE(LeftForTheCave());
    ContentKit::ExpectLeavesFor(kit, kScene, kParent);
    EXPECT_EQ(State(), 1);
}

// A wrong detail clears everything with the reset remark, as the reset valve does; the eye presses the
// detail at the top, which counts only as the first press. A lock left half done comes back with its
// details and the order going on where it stopped.
TEST_F(CE_InsideCave_Zamok_MiniGame, WrongPressesResetAndProgressSurvivesARestart) {
    PutDiscIn();
    {
        SCOPED_TRACE("a wrong detail");
        PressDetails(2);
        kit.remarks.clear();
        PressAndWait(Detail(3));
        EXPECT_EQ(kit.remarks, std::vector<std::string>{"BB_CE_INSIDE_CAVE_MG_RESET"});
        EXPECT_EQ(kit.SfxPlays("CE_cave_spider/lever_in"), 1);
        kit.Step(30);
        EXPECT_EQ(ShownSet(), std::vector<int>());
        EXPECT_EQ(SceneInt("VectorElementSize"), 8);
    }
    {
        SCOPED_TRACE("the reset valve");
        PressDetails(3);
        PressAndWait(kReset);
        kit.Step(60);
        EXPECT_EQ(ShownSet(), std::vector<int>());
        EXPECT_EQ(SavedSet(), std::vector<int>());
        EXPECT_EQ(kit.SfxPlays("CE_cave_spider/lever_in"), 2);
    }
    {
        SCOPED_TRACE("the eye, first and then again");
        const int lockerSounds = kit.SfxPlays("CE_cave_spider/mg_locker");
        PressAndWait(kEye);
        auto *eye = dynamic_cast<Game::Valve *>(kit.Object(kEye));
        ASSERT_NE(eye, nullptr);
        ASSERT_TRUE(kit.StepUntil([&] { return !eye->IsBusy(); }, 200));
        EXPECT_EQ(ShownSet(), std::vector<int>{1});
        EXPECT_EQ(kit.SfxPlays("CE_cave_spider/mg_locker"), lockerSounds);
        kit.remarks.clear();
        PressAndWait(kEye);
        kit.Step(60);
        EXPECT_EQ(kit.remarks, std::vector<std::string>{"BB_CE_INSIDE_CAVE_MG_RESET"});
        EXPECT_EQ(ShownSet(), std::vector<int>());
    }
    PressDetails(3);
    Reenter();
    EXPECT_EQ(State(), 0);
    EXPECT_EQ(Scene()->GetApplyObj(), nullptr);
    EXPECT_EQ(Alpha(kMedallion), 255);
    EXPECT_EQ(ShownSet(), std::vector<int>({1, 6, 7}));
    EXPECT_EQ(SceneInt("McurentPinId"), 0);
    EXPECT_FLOAT_EQ(Scene()->GetDisc()->mRotation, 0.0f);
    for (int k = 3; k < Game::kDetails - 1; ++k)
        PressAndWait(Detail(kSolution[k]));
    EXPECT_EQ(State(), 0);
    ASSERT_TRUE(kit.Click(Detail(8)));
    EXPECT_EQ(State(), 1);
}

// The skip records the win first, so the saved details are those before it; the pictures then show all
// set and the game leaves. Entered again, the solved lock shows what was saved and leaves at once,
// without taking input.
TEST_F(CE_InsideCave_Zamok_MiniGame, SkippedAndEnteredAgainSolved) {
    PutDiscIn();
    PressDetails(2);
    ContentKit::PressSkipButton(kit, Scene());
    EXPECT_EQ(State(), 1);
    EXPECT_TRUE(TaskDone(397));
    EXPECT_EQ(SavedSet(), std::vector<int>({1, 6}));
    kit.Step(40);
    EXPECT_EQ(ShownSet(), std::vector<int>({1, 2, 3, 4, 5, 6, 7, 8}));
    ContentKit::ExpectLeavesFor(kit, kScene, kParent);

    kit.Stop();
    ASSERT_TRUE(kit.Start());
    ASSERT_TRUE(kit.EnterScene(kScene));
    kit.Step(2);
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    EXPECT_EQ(ShownSet(), std::vector<int>({1, 6}));
    EXPECT_EQ(Scene()->GetApplyObj(), nullptr);
    ContentKit::ExpectLeavesFor(kit, kScene, kParent);
}

// From the second hall of mini-games through its door, and out again by the way back to the hall.
TEST_F(CE_InsideCave_Zamok_MiniGame, EnteredThroughTheHallsDoor) {
    EXPECT_EQ(MiniGamePlay::ThroughTheHallAndBack(kit, "PH_MiniGames2_to_CE_InsideCave_ZamokMG", kScene,
                                                  "PH_MiniGames2"),
              "PH_MiniGames2");
    EXPECT_EQ(Chapter3MiniGameKit::GameBoxes(kit, kScene), std::vector<std::string>());
}

// A folder without the door's bolts, the final light and the eye: the lock still opens and the game
// still takes the player back; the lookups it made are the missing ones.
TEST(CE_InsideCave_Zamok_MiniGameWithoutPictures, TheLockStillOpensAndLeaves) {
    ContentKit::Kit kit(MiniGamePlay::TreeWithEditedScene(kScene, [](std::string text) {
        for (const std::string &id : {Bolt(1), Bolt(2), Bolt(3), Bolt(4), std::string(kEye),
                                     std::string("CE-InsideCave-ZamokMG_svetfinal_lm")}) {
            const std::string quoted = "id \"" + id + "\"";
            text.replace(text.find(quoted), quoted.size(), "id \"Gone_" + id + "\"");
        }
        return text;
    }));
    ContentKit::RegisterScenes();
    ASSERT_TRUE(kit.FreshStart());
    kit.SetGameVarInt(std::string(kScene) + "_GAME_STATE", 0);
    ASSERT_TRUE(kit.EnterScene(kScene));
    kit.Step(50);
    for (int number : kSolution) {
        ASSERT_TRUE(kit.Click(Detail(number))) << number << ": " << kit.refusal;
        if (number != kSolution[Game::kDetails - 1]) {
            ASSERT_TRUE(ContentKit::WaitForInput(kit));
        }
    }
    EXPECT_EQ(kit.GameVarInt(std::string(kScene) + "_GAME_STATE", -1), 1);
    ContentKit::ExpectLeavesFor(kit, kScene, kParent);
    for (const std::string &missing : kit.unansweredLookups)
        EXPECT_NE(missing.find("CE-InsideCave-ZamokMG_"), std::string::npos) << missing;
    EXPECT_EQ(kit.unansweredLookups.size(), 5u);
    kit.unansweredLookups.clear();
}

} // namespace CE_InsideCave_Zamok_MiniGame_test
