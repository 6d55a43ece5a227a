// A mini-game played through the running game: a small puzzle class bound to two of the game's
// mini-game ids, its scene folders made from a scene text, entered through the scene manager and played
// with clicks through the window's events — solved by its lever, or skipped with its skip button.
#include "tests/kit/SceneKit.h"

#include "framework/MireProfile.h"
#include "gameui/HintPanelBtn.h"
#include "objects/Text.h"
#include "scenes/MiniGameSceneBase.h"
#include "scenes/SceneRegistry.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

const char kStaying[] = "CH1-sguare-Minigame-kassa";
const char kLeaving[] = "CH1-InsideTrainStation-Minigame-boxes";

// Play starts on the first visit; the lever solves it.
class LeverPuzzle : public Mire::MiniGameSceneBase {
public:
    LeverPuzzle(Mire::QuibApp *app, const std::string &parent, bool stay)
        : MiniGameSceneBase(app, parent, stay) {}
    void Init() override {
        MiniGameSceneBase::Init();
        if (GetGameState() == 2) SetGameState(0);
    }
    void OnCatcherClick(const std::string &name, bool success) override {
        MiniGameSceneBase::OnCatcherClick(name, success);
        if (name == "Puzzle_lever" && GetGameState() == 0) SetGameState(1);
    }
};

Mire::HoGameScene *MakeStaying(Mire::QuibApp *app, const std::string &parent) {
    return new LeverPuzzle(app, parent, true);
}
Mire::HoGameScene *MakeLeaving(Mire::QuibApp *app, const std::string &parent) {
    return new LeverPuzzle(app, parent, false);
}

std::string PuzzleFolder(const std::string &id) {
    return "scene " + id +
           "\n"
           "picture PUZZLE_BACK 1024 768 #203040 Puzzle\n"
           "picture PUZZLE_LEVER 120 160 #a08030 Lever\n"
           "node\n  type \"AnimSprite\"\n  id \"Puzzle_back\"\n  image \"PUZZLE_BACK\"\n"
           "  pos.x 512\n  pos.y 384\n  size.x 1024\n  size.y 768\n  layer 30\nend\n"
           "node\n  type \"AnimSprite\"\n  id \"Puzzle_lever_pic\"\n  image \"PUZZLE_LEVER\"\n"
           "  pos.x 512\n  pos.y 300\n  size.x 120\n  size.y 160\n  layer 1\nend\n"
           "node\n  type \"CatcherClick\"\n  id \"Puzzle_lever\"\n"
           "  pos.x 512\n  pos.y 300\n  size.x 120\n  size.y 160\n  layer 2\nend\n";
}

// The effects the test listens for, added to the tree's effect table with the placeholder click as
// their sound.
void AddEffects(const std::string &dir, const std::vector<std::string> &names) {
    namespace fs = std::filesystem;
    const fs::path res = fs::path(dir) / "Res";
    std::string table = MireTest::ReadFileBytes((res / "resdb/sounds.ini").string());
    for (const std::string &name : names) {
        table += name + " V80\n";
        // The tree's sounds are links to the built tree's: a sound there is replaced, not written into.
        const fs::path sound = res / "Sounds/Sfx" / (name + ".wav");
        fs::remove(sound);
        fs::copy_file(res / "Sounds/Sfx/misc/Click.wav", sound);
    }
    ASSERT_TRUE(MireTest::WriteFileBytes((res / "resdb/sounds.ini").string(), table));
}

class MiniGameKit : public ::testing::Test {
protected:
    void SetUp() override {
        Mire::RegisterSceneClass(kStaying, MakeStaying);
        Mire::RegisterSceneClass(kLeaving, MakeLeaving);
        dir = MireTest::MakeTempDir("minigamekit");
        const std::string text = dir + "/world.txt";
        ASSERT_TRUE(MireTest::WriteFileBytes(text, "scene SCENE_DEFAULT\nscene Ch1-square\n"
                                                   "scene CH1-InsideTrainStation\n" +
                                                       PuzzleFolder(kStaying) + PuzzleFolder(kLeaving)));
        std::string error;
        ASSERT_TRUE(SceneKit::Kit::MakeTree(text, dir, error)) << error;
        AddEffects(dir, {"misc/minigame_win"});
    }
    void TearDown() override { Mire::ClearSceneClasses(); }

    Mire::MiniGameSceneBase *Puzzle(SceneKit::Kit &kit) {
        return dynamic_cast<Mire::MiniGameSceneBase *>(kit.Scene());
    }
    static std::string StateKey(const std::string &id) { return id + "_GAME_STATE"; }

    std::string dir;
};

TEST_F(MiniGameKit, SolvedByItsLeverWithOneWinSound) {
    SceneKit::Kit kit(dir);
    ASSERT_TRUE(kit.Start());
    Mire::Profile::GetInstance()->Clear(); // a new player, whatever earlier tests saved
    ASSERT_TRUE(kit.EnterScene(kLeaving));
    Mire::MiniGameSceneBase *puzzle = Puzzle(kit);
    ASSERT_NE(puzzle, nullptr);
    EXPECT_EQ(puzzle->GetGameState(), 0);
    EXPECT_EQ(kit.GameVarInt(StateKey(kLeaving), -1), 0);
    kit.Step(40); // the panel slides up
    EXPECT_TRUE(puzzle->IsPanelShown());

    ASSERT_TRUE(kit.Click("Puzzle_lever"));
    EXPECT_EQ(puzzle->GetGameState(), 1);
    EXPECT_EQ(kit.GameVarInt(StateKey(kLeaving), -1), 1);
    EXPECT_EQ(kit.SfxPlays("misc/minigame_win"), 1);
    ASSERT_TRUE(kit.Click("Puzzle_lever")); // solved stays solved, without a second sound
    EXPECT_EQ(kit.SfxPlays("misc/minigame_win"), 1);

    // Coming back loads the solved state silently.
    ASSERT_TRUE(kit.EnterScene("Ch1-square"));
    ASSERT_TRUE(kit.EnterScene(kLeaving));
    EXPECT_EQ(Puzzle(kit)->GetGameState(), 1);
    EXPECT_EQ(kit.SfxPlays("misc/minigame_win"), 1);
}

// The skip button is the scene's own hint button of the skip kind, pressed once it has charged: a
// mini-game that stays saves 3 and shows as finished (4) with a hint button on the next visit; one
// that does not stay saves 1.
TEST_F(MiniGameKit, SkippedWithItsSkipButton) {
    SceneKit::Kit kit(dir);
    ASSERT_TRUE(kit.Start());
    Mire::Profile::GetInstance()->Clear(); // a new player, whatever earlier tests saved
    const struct {
        const char *id;
        int saved, reloaded;
    } rows[] = {{kStaying, 3, 4}, {kLeaving, 1, 1}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.id);
        ASSERT_TRUE(kit.EnterScene(row.id));
        Mire::MiniGameSceneBase *puzzle = Puzzle(kit);
        ASSERT_NE(puzzle, nullptr);
        auto *button = dynamic_cast<Mire::HintPanelBtn *>(puzzle->GetButton());
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->IsHintButton());
        button->MakeReady();
        kit.Step(40);
        const int winsBefore = kit.SfxPlays("misc/minigame_win");
        int x = 0, y = 0;
        ASSERT_TRUE(kit.PointOfObject(button, x, y));
        kit.ClickAt(x, y);
        EXPECT_EQ(kit.GameVarInt(StateKey(row.id), -1), row.saved);
        EXPECT_EQ(kit.SfxPlays("misc/minigame_win"), winsBefore + 1);

        ASSERT_TRUE(kit.EnterScene("Ch1-square"));
        ASSERT_TRUE(kit.EnterScene(row.id));
        EXPECT_EQ(Puzzle(kit)->GetGameState(), row.reloaded);
        auto *again = dynamic_cast<Mire::HintPanelBtn *>(Puzzle(kit)->GetButton());
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->IsHintButton(), row.reloaded == 4);
        EXPECT_EQ(kit.SfxPlays("misc/minigame_win"), winsBefore + 1);
    }
}

} // namespace
