// The cave's spider conveyor played through the window: the first entry and what every entry does to the
// stations 0.7 s in, arrows and pieces set and saved, a run stopped by a wrong station and the reset that
// follows, a right run to the win and back to the cave, a game left half set up and taken up again, the
// skip, the hall's door, and a folder with records out of the game's ranges or without some of its
// pictures.
#include "content/minigames_ch3_bonus/CE_InsideCaveConveyor_MiniGame.h"
#include "hints/HintSystem.h"
#include "hints/HintTask.h"
#include "objects/LightMap.h"
#include "scenes/SceneManager.h"
#include "tests/content/ContentKit.h"
#include "tests/content/minigames_ch3_bonus/Chapter3MiniGameKit.h"
#include "tests/content/minigames_ch3_bonus/MiniGamePlay.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace CE_InsideCaveConveyor_MiniGame_test {

using Game = Mire::CE_InsideCaveConveyor_MiniGame;

const char kScene[] = "CE-InsideCave-ConveyorMG";
const char kParent[] = "CE-InsideCave-scene";
const char kReset[] = "CE-InsideCave-ConveyorMG_reset1_a";
const char kResetDown[] = "CE-InsideCave-ConveyorMG_reset2_a";
const char kStart[] = "CE-InsideCave-ConveyorMG_start1_a";
const char kFrame[] = "CE-InsideCave-ConveyorMG_karkaspayka_a";
const char kHoverLight[] = "CE-InsideCave-ConveyorMG_navedeniedetali_lm";
const char kWrong[] = "CE-InsideCave-ConveyorMG_svetlamneverno_lm";
const char kWrong2[] = "CE-InsideCave-ConveyorMG_svetlamneverno-2_lm";
const char kFinal[] = "CE-InsideCave-ConveyorMG_svetfinal_lm";
const char kBadAction[] = "CE_InsideCave_Conveyor_MiniGame_bad_action";

// Typed from the game's description, station by station (0 to 4): the arrow it starts with, the arrow
// that is right, and whether its pieces start exchanged.
struct StationFacts {
    int startArrow, targetArrow, startSwap;
};
const StationFacts kFacts[Game::kStations] = {{10, 13, 0}, {12, 11, 1}, {11, 12, 1}, {12, 13, 1}, {12, 10, 0}};

// The placeholder folder numbers stations, pieces, arrows, paw pictures and details from 1.
std::string Id(const std::string &middle) {
    return std::string(kScene) + "_" + middle;
}
std::string ArrowId(int station, int arrow) {
    return Id("strelka_" + std::to_string(station + 1) + std::to_string(arrow - 9) + "_a");
}
std::string PieceId(int station, int piece) {
    return Id("detrazbros_" + std::to_string(station + 1) + std::to_string(piece + 1) + "_a");
}
std::string PlankId(int station) {
    return Id("plankapol_" + std::to_string(station + 1) + "_a");
}
std::string PlateId(int station) {
    return Id("kvadratplan_" + std::to_string(station + 1) + "_a");
}
std::string PawId(int station, int picture) {
    return Id("lapa" + std::to_string(station + 1) + "_fr" + std::to_string(picture + 1) + "_a");
}
std::string DetailId(int station, int detail) {
    return Id("det_" + std::to_string(station + 1) + std::to_string(detail + 1) + "_a");
}
std::string ReadyLamp(int k) {
    return Id("svetlamr" + std::to_string(k + 1) + "_lm");
}
std::string DoneLamp(int k) {
    return Id("svetlaml" + std::to_string(k + 1) + "_lm");
}
std::string Key(int station, const char *what) {
    char text[32];
    std::snprintf(text, sizeof text, "Obj-%03d_%s", station, what);
    return text;
}

// What the player sees and the profile keeps, over the scene objects by their ids.
struct Board {
    SceneKit::Kit &kit;

    bool Lit(const std::string &id) const {
        auto *light = dynamic_cast<Mire::SceneLightMap *>(kit.Object(id));
        return light && !light->IsPaused();
    }
    // The arrows of the station that are shown, by their ids 10 to 13.
    std::vector<int> ShownArrows(int station) const {
        std::vector<int> shown;
        for (int arrow = 10; arrow <= 13; ++arrow)
            if (const Mire::BaseGameObj *obj = kit.Object(ArrowId(station, arrow)); obj && obj->mVisible)
                shown.push_back(arrow);
        return shown;
    }
    // 1 when the first piece stands right of the second (the record has it on the left).
    int ShownSwap(int station) const {
        return kit.Object(PieceId(station, 0))->mX > kit.Object(PieceId(station, 1))->mX ? 1 : 0;
    }
    int SavedArrow(int station) const { return kit.GameVarInt(std::string(kScene) + "_" + Key(station, "arrow"), -1); }
    int SavedSwap(int station) const { return kit.GameVarInt(std::string(kScene) + "_" + Key(station, "detail"), -1); }
    // Every station shows and has saved its starting settings.
    void ExpectStartingSettings() const {
        for (int s = 0; s < Game::kStations; ++s) {
            SCOPED_TRACE("station " + std::to_string(s));
            EXPECT_EQ(ShownArrows(s), std::vector<int>{kFacts[s].startArrow});
            EXPECT_EQ(ShownSwap(s), kFacts[s].startSwap);
            EXPECT_EQ(SavedArrow(s), kFacts[s].startArrow);
            EXPECT_EQ(SavedSwap(s), kFacts[s].startSwap);
        }
    }
    float FrameX() const { return kit.Object(kFrame)->mX; }
    int LitReadyLamps() const {
        int lit = 0;
        for (int k = 0; k < Game::kReadyLamps; ++k)
            lit += Lit(ReadyLamp(k));
        return lit;
    }
    int LitDoneLamps() const {
        int lit = 0;
        for (int k = 0; k < Game::kDoneLamps; ++k)
            lit += Lit(DoneLamp(k));
        return lit;
    }
};

class CE_InsideCaveConveyor_MiniGame : public ContentKit::SceneFixture<Game> {
protected:
    CE_InsideCaveConveyor_MiniGame() : SceneFixture(kScene) { enterSteps = 0; }

    int State() { return kit.GameVarInt(sceneId + "_GAME_STATE", -1); }
    bool Idle() { return Scene()->GetInputLayer() == 0; }
    // The entry's reset cycle (0.7 s in) and its 0.8 s animation over, the input back.
    void SettleAfterEntry() {
        kit.Step(160);
        ASSERT_TRUE(Idle());
    }
    void Press(const std::string &id) {
        ASSERT_TRUE(kit.Click(id)) << id << ": " << kit.refusal;
        ASSERT_TRUE(ContentKit::WaitForInput(kit)) << id;
    }
    // Turns the station's arrow and exchanges its pieces until they are right (or, with right false,
    // leaves the station as it is).
    void SetRight(int station) {
        if (board.ShownArrows(station) != std::vector<int>{kFacts[station].targetArrow})
            Press(ArrowId(station, kFacts[station].targetArrow));
        if (board.SavedSwap(station) != 0) Press(PieceId(station, 0));
        kit.Step(40); // the pieces' fade back in
    }
    bool LeftForTheCave() { return kit.Manager()->GetRequestedId() == kParent; }

    Board board{kit};
};

// The folder holds every record the game binds; the hint table has the game's task, which the game
// leaves open. The first entry puts the game in play and, 0.7 s in, brings the frame from the left and
// resets and saves the stations; both levers take presses from then on.
TEST_F(CE_InsideCaveConveyor_MiniGame, FirstEntryBringsTheFrameInAndSavesTheStartingSettings) {
    std::vector<std::string> ids = {kReset, kResetDown, kStart, kFrame, kHoverLight, kWrong, kWrong2, kFinal,
                                    Id("svetmigaet_lm"), Id("svecheniepaykfinal_lm")};
    for (int k = 0; k < Game::kReadyLamps; ++k)
        ids.push_back(ReadyLamp(k));
    for (int k = 0; k < Game::kDoneLamps; ++k)
        ids.push_back(DoneLamp(k));
    for (int s = 0; s < Game::kStations; ++s) {
        for (const std::string &id : {PlankId(s), PlateId(s), PieceId(s, 0), PieceId(s, 1), DetailId(s, 0),
                                      DetailId(s, 1), PawId(s, 0), PawId(s, 1), PawId(s, 2)})
            ids.push_back(id);
        for (int arrow = 10; arrow <= 13; ++arrow)
            ids.push_back(ArrowId(s, arrow));
    }
    EXPECT_EQ(SceneKit::Kit::MissingObjectIds(kScene, "", ids), std::vector<std::string>());
    const Mire::HintTask *task = kit.Hints()->FindTask(308);
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->GetName(), L"CE_INSIDECAVE_CONVEYOR_MG_COMPLETE");

    EXPECT_EQ(State(), 0);
    EXPECT_EQ(Scene()->GetTipText()->mTextKey, L"CE_InsideCave_Conveyor_MiniGame");
    EXPECT_EQ(kit.MusicPlaying().at(0), 0);
    {
        SCOPED_TRACE("at once: ready and done lamps lit, the frame hidden, the spider's glow on");
        EXPECT_EQ(board.LitReadyLamps(), Game::kReadyLamps);
        EXPECT_EQ(board.LitDoneLamps(), Game::kDoneLamps);
        EXPECT_FALSE(board.Lit(kWrong) || board.Lit(kWrong2) || board.Lit(kFinal) || board.Lit(kHoverLight));
        EXPECT_TRUE(board.Lit(Id("svecheniepaykfinal_lm")));
        EXPECT_EQ(Alpha(kFrame), 0);
        for (int s = 0; s < Game::kStations; ++s) {
            EXPECT_EQ(Alpha(PawId(s, 0)), 255);
            EXPECT_EQ(Alpha(PawId(s, 1)), 0);
            EXPECT_EQ(Alpha(PawId(s, 2)), 0);
            EXPECT_EQ(Alpha(DetailId(s, 0)), 0);
        }
        board.ExpectStartingSettings();
    }
    kit.Step(75);
    {
        SCOPED_TRACE("0.75 s in: the frame slides in from the left, only the ready lamps lit");
        EXPECT_EQ(Alpha(kFrame), 255);
        EXPECT_GT(board.FrameX(), 149.0f);
        EXPECT_LT(board.FrameX(), 200.0f);
        EXPECT_EQ(board.LitReadyLamps(), Game::kReadyLamps);
        EXPECT_EQ(board.LitDoneLamps(), 0);
    }
    SettleAfterEntry();
    EXPECT_FLOAT_EQ(board.FrameX(), 259.0f);
    board.ExpectStartingSettings();
    EXPECT_TRUE(Scene()->GetStartButton()->IsActive());
    EXPECT_TRUE(Scene()->GetResetButton()->IsActive());
    EXPECT_EQ(Chapter3MiniGameKit::GameBoxes(kit, kScene), std::vector<std::string>());
}

// A press on an arrow shows it and saves it, a press on a piece exchanges the pair (twice: back as it
// was), each with the button sound; the hover light follows the pointer over a piece and only the first
// three arrows take a tint. The reset lever puts everything back. The start lever with station 0 still on
// its starting arrow stops at the first station: wrong lights, the reset sound, the remark, and 3.7 s
// after the press the frame comes in again and every station is back on its start, saved.
TEST_F(CE_InsideCaveConveyor_MiniGame, SettingsAreSavedAndAWrongFirstStationResetsAfterThreePointSeven) {
    SettleAfterEntry();
    {
        SCOPED_TRACE("arrows and pieces");
        Press(ArrowId(2, 13));
        EXPECT_EQ(board.ShownArrows(2), std::vector<int>{13});
        EXPECT_EQ(board.SavedArrow(2), 13);
        Press(ArrowId(2, 13));
        EXPECT_EQ(board.SavedArrow(2), 13);
        EXPECT_EQ(kit.SfxPlays("CE_cave_spider/mg_button_02"), 2);

        ASSERT_TRUE(kit.Click(PieceId(2, 0)));
        EXPECT_FALSE(Idle());
        EXPECT_EQ(board.SavedSwap(2), 0);
        kit.Step(66);
        EXPECT_FALSE(Idle());
        ASSERT_TRUE(ContentKit::WaitForInput(kit));
        kit.Step(40);
        EXPECT_EQ(board.ShownSwap(2), 0);
        EXPECT_EQ(Alpha(PieceId(2, 0)), 255);
        Press(PieceId(2, 1));
        kit.Step(40);
        EXPECT_EQ(board.ShownSwap(2), 1);
        EXPECT_EQ(board.SavedSwap(2), 1);
        EXPECT_EQ(kit.SfxPlays("CE_cave_spider/mg_button_02"), 4);
    }
    {
        SCOPED_TRACE("hover");
        ASSERT_TRUE(kit.Hover(PieceId(4, 1)));
        kit.Step(5);
        EXPECT_TRUE(board.Lit(kHoverLight));
        EXPECT_EQ(kit.Object(kHoverLight)->mX, kit.Object(PieceId(4, 1))->mX);
        ASSERT_TRUE(kit.Hover(ArrowId(4, 12)));
        kit.Step(40);
        EXPECT_FALSE(board.Lit(kHoverLight));
        EXPECT_EQ(kit.Object(ArrowId(4, 12))->mRed, 128);
        EXPECT_EQ(kit.Object(ArrowId(4, 12))->mBlue, 173);
        ASSERT_TRUE(kit.Hover(ArrowId(0, 13)));
        kit.Step(40);
        EXPECT_EQ(kit.Object(ArrowId(4, 12))->mRed, 255);
        EXPECT_EQ(kit.Object(ArrowId(0, 13))->mRed, 255);
    }
    {
        SCOPED_TRACE("the reset lever");
        Press(kReset);
        kit.Step(40);
        board.ExpectStartingSettings();
        EXPECT_EQ(Alpha(kReset), 255);
        EXPECT_EQ(Alpha(kResetDown), 0);
    }
    Press(ArrowId(1, 11)); // a right setting further on, which the reset undoes all the same
    ASSERT_TRUE(kit.Click(kStart));
    kit.Step(25);
    EXPECT_GT(kit.Object(kStart)->mY, 400.0f);
    kit.Step(85);
    EXPECT_FLOAT_EQ(board.FrameX(), 259.0f);
    EXPECT_TRUE(board.Lit(kWrong));
    EXPECT_TRUE(board.Lit(kWrong2));
    EXPECT_EQ(board.LitReadyLamps(), 0);
    EXPECT_EQ(kit.SfxPlays("CE_cave_spider/reset_spider"), 1);
    EXPECT_EQ(kit.SfxPlays("CE_cave_spider/weld_spider"), 1);
    EXPECT_EQ(Alpha(DetailId(0, 0)), 255); // welded on all the same
    kit.Step(250); // 3.6 s after the press
    EXPECT_FALSE(Idle());
    EXPECT_EQ(board.SavedArrow(1), 11);
    EXPECT_LT(Alpha(kFrame), 30);
    kit.Step(15); // 3.75 s
    EXPECT_EQ(board.SavedArrow(1), 12);
    EXPECT_EQ(Alpha(kFrame), 255);
    EXPECT_LT(board.FrameX(), 160.0f);
    EXPECT_EQ(kit.remarks, std::vector<std::string>{kBadAction});
    ASSERT_TRUE(ContentKit::WaitForInput(kit));
    kit.Step(40);
    board.ExpectStartingSettings();
    EXPECT_EQ(Alpha(DetailId(0, 0)), 0);
    EXPECT_EQ(Alpha(PieceId(0, 0)), 255);
    EXPECT_FALSE(board.Lit(kWrong));
    EXPECT_EQ(board.LitReadyLamps(), Game::kReadyLamps);
    EXPECT_EQ(State(), 0);
}

// Three right stations and a wrong fourth: the first three are welded in turn, the run stops at the
// fourth and the reset undoes them all. Set right throughout, the run welds all five, the frame leaves
// the belt, the game is won (the hint task stays open) and goes back to the cave. Entered again it shows
// the saved settings with the input blocked and returns at once.
TEST_F(CE_InsideCaveConveyor_MiniGame, ARightRunWinsAndASolvedGameReturnsAtOnce) {
    SettleAfterEntry();
    for (int s = 0; s < 3; ++s)
        SetRight(s);
    ASSERT_TRUE(kit.Click(kStart));
    ASSERT_TRUE(kit.StepUntil([&] { return board.Lit(kWrong); }, 600));
    EXPECT_EQ(Scene()->GetStep(), 4);
    ASSERT_TRUE(kit.StepUntil([&] { return Idle(); }, 600));
    EXPECT_EQ(kit.SfxPlays("CE_cave_spider/weld_spider"), 4);
    kit.Step(40);
    board.ExpectStartingSettings();

    for (int s = 0; s < Game::kStations; ++s)
        SetRight(s);
    for (int s = 0; s < Game::kStations; ++s)
        EXPECT_EQ(board.SavedArrow(s), kFacts[s].targetArrow) << s;
    ASSERT_TRUE(kit.Click(kStart));
    kit.Step(700); // four stations of 1.2 s, 2 s after the fifth
    EXPECT_EQ(kit.SfxPlays("CE_cave_spider/weld_spider"), 9);
    EXPECT_EQ(State(), 0);
    EXPECT_EQ(Alpha(DetailId(4, 1)), 255);
    kit.Step(101);
    EXPECT_EQ(State(), 1);
    EXPECT_EQ(kit.SfxPlays("misc/minigame_win"), 1);
    EXPECT_FLOAT_EQ(board.FrameX(), 1059.0f);
    EXPECT_EQ(board.LitDoneLamps(), Game::kDoneLamps);
    EXPECT_EQ(board.LitReadyLamps(), 0);
    EXPECT_TRUE(board.Lit(kFinal));
    EXPECT_FALSE(Idle());
    EXPECT_FALSE(kit.HintTaskDone(308));
    kit.Step(270);
    EXPECT_FALSE(LeftForTheCave());
    ContentKit::ExpectLeavesFor(kit, kScene, kParent);
    EXPECT_EQ(kit.remarks, std::vector<std::string>{kBadAction});

    kit.Stop();
    ASSERT_TRUE(kit.Start());
    ASSERT_TRUE(kit.EnterScene(kScene));
    kit.Step(2);
    EXPECT_FALSE(Idle());
    EXPECT_FALSE(Scene()->GetStartButton()->IsActive());
    for (int s = 0; s < Game::kStations; ++s) {
        EXPECT_EQ(board.ShownArrows(s), std::vector<int>{kFacts[s].targetArrow}) << s;
        EXPECT_EQ(board.ShownSwap(s), 0) << s;
    }
    ContentKit::ExpectLeavesFor(kit, kScene, kParent);
    EXPECT_EQ(State(), 1);
    EXPECT_FALSE(kit.HintTaskDone(308));
}

// Settings made before leaving come back from the player's file and show for 0.7 s; then the entry's
// reset puts the starting settings back and saves them. A stored arrow outside 10 to 13 shows no arrow.
TEST_F(CE_InsideCaveConveyor_MiniGame, AGameLeftHalfSetUpShowsItsSettingsUntilTheEntrysReset) {
    SettleAfterEntry();
    Press(ArrowId(0, 13));
    Press(PieceId(3, 0));
    kit.Step(40);
    MiniGamePlay::LeaveThroughBackCatcher(kit);
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() != kScene; }, 300));
    EXPECT_EQ(kit.Manager()->GetRequestedId(), kParent);
    kit.SetGameVarInt(sceneId + "_" + Key(4, "arrow"), 0);

    kit.Stop();
    ASSERT_TRUE(kit.Start());
    ASSERT_TRUE(kit.EnterScene(kScene));
    kit.Step(2);
    EXPECT_EQ(State(), 0);
    EXPECT_EQ(board.ShownArrows(0), std::vector<int>{13});
    EXPECT_EQ(board.ShownSwap(3), 0);
    EXPECT_EQ(board.ShownArrows(4), std::vector<int>());
    EXPECT_EQ(board.SavedArrow(0), 13);
    EXPECT_TRUE(Scene()->GetStartButton()->IsActive());
    kit.Step(66);
    EXPECT_EQ(board.SavedArrow(0), 13);
    SettleAfterEntry();
    board.ExpectStartingSettings();
}

// The skip wins at once and then shows the solution as play does: the stations turn right over 0.7 s,
// are saved, and a whole good run plays with the input blocked before the game goes back to the cave.
// Once the run has passed the fifth station a stray station event finds no station and does nothing.
TEST_F(CE_InsideCaveConveyor_MiniGame, SkippedTheSolutionPlaysAndLeaves) {
    SettleAfterEntry();
    ContentKit::PressSkipButton(kit, Scene());
    EXPECT_EQ(State(), 1);
    EXPECT_EQ(kit.SfxPlays("misc/minigame_win"), 1);
    EXPECT_FALSE(Idle());
    kit.Step(75);
    for (int s = 0; s < Game::kStations; ++s) {
        EXPECT_EQ(board.SavedArrow(s), kFacts[s].targetArrow) << s;
        EXPECT_EQ(board.SavedSwap(s), 0) << s;
        EXPECT_EQ(board.ShownArrows(s), std::vector<int>{kFacts[s].targetArrow}) << s;
    }
    EXPECT_EQ(kit.SfxPlays("CE_cave_spider/weld_spider"), 0);
    ASSERT_TRUE(kit.StepUntil([&] { return Scene()->GetStep() == Game::kStations; }, 700));
    kit.Step(50);
    EXPECT_EQ(kit.SfxPlays("CE_cave_spider/weld_spider"), 5);
    Scene()->OnTimer(2);
    kit.Step(50);
    EXPECT_EQ(Scene()->GetStep(), Game::kStations);
    EXPECT_EQ(kit.SfxPlays("CE_cave_spider/weld_spider"), 5);
    ASSERT_TRUE(kit.StepUntil([&] { return board.Lit(kFinal); }, 400));
    EXPECT_FALSE(board.Lit(kWrong));
    EXPECT_EQ(kit.remarks, std::vector<std::string>());
    EXPECT_FALSE(Idle());
    ContentKit::ExpectLeavesFor(kit, kScene, kParent);
    EXPECT_EQ(kit.SfxPlays("misc/minigame_win"), 1);
}

// From the second hall of mini-games through its door, and out again by the way back to the hall.
TEST_F(CE_InsideCaveConveyor_MiniGame, EnteredThroughTheHallsDoor) {
    EXPECT_EQ(MiniGamePlay::ThroughTheHallAndBack(kit, "PH_MiniGames2_to_CE_InsideCave_ConveyorMG", kScene,
                                                  "PH_MiniGames2"),
              "PH_MiniGames2");
    EXPECT_EQ(Chapter3MiniGameKit::GameBoxes(kit, kScene), std::vector<std::string>());
}

// A folder whose records name places past the game's lists (a ninth ready lamp, a sixth station, a fourth
// paw picture, a fifth arrow, a third detail, a lamp 0) and that lacks the frame, a plank, a paw picture
// and the reset lever's pressed picture: those records stay plain pictures, each is logged, and the game
// still plays a right run to the win and back to the cave.
TEST(CE_InsideCaveConveyor_MiniGameOddFolder, OutOfRangeRecordsArePicturesAndTheGameStillWins) {
    const std::vector<std::string> odd = {Id("svetlamr9_lm"),       Id("lapa6_fr1_a"), Id("lapa1_fr4_a"),
                                          Id("strelka_15_a"),       Id("det_13_a"),    Id("svetlaml0_lm"),
                                          Id("detrazbros_61_a")};
    ContentKit::Kit kit(MiniGamePlay::TreeWithEditedScene(kScene, [&](std::string text) {
        int gone = 0;
        for (const std::string &id : {std::string(kFrame), PlankId(2), PawId(3, 1), std::string(kResetDown)}) {
            const std::string quoted = "id \"" + id + "\"";
            text.replace(text.find(quoted), quoted.size(), "id \"Gone_" + std::to_string(++gone) + "\"");
        }
        std::string extra = "picture ODD 20 20 #ff00ff odd\n";
        for (const std::string &id : odd)
            extra += "node\n  type \"AnimSprite\"\n  id \"" + id +
                     "\"\n  pos.x 20\n  pos.y 20\n  image \"ODD\"\n  size.x 20\n  size.y 20\n  layer 3\nend\n";
        return text + extra;
    }));
    ContentKit::RegisterScenes();
    ASSERT_TRUE(kit.FreshStart());
    ASSERT_TRUE(kit.EnterScene(kScene));
    kit.Step(160);
    auto *scene = dynamic_cast<Game *>(kit.Scene());
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->GetFrame(), nullptr);
    for (const std::string &id : odd) {
        Mire::BaseGameObj *obj = kit.Object(id);
        ASSERT_NE(obj, nullptr) << id;
        EXPECT_EQ(dynamic_cast<Game::ActionObj *>(obj), nullptr) << id;
        EXPECT_EQ(dynamic_cast<Mire::SceneLightMap *>(obj), nullptr) << id;
        EXPECT_TRUE(obj->mVisible) << id;
    }
    const std::string log = MireTest::ReadFileBytes(kit.GameFolder() + "/log.txt");
    for (const std::string &id : odd)
        EXPECT_NE(log.find(id + " names no place"), std::string::npos) << id;

    const auto press = [&](const std::string &id) {
        ASSERT_TRUE(kit.Click(id)) << id << ": " << kit.refusal;
        ASSERT_TRUE(ContentKit::WaitForInput(kit)) << id;
    };
    for (int s = 0; s < Game::kStations; ++s) {
        if (kFacts[s].startArrow != kFacts[s].targetArrow) press(ArrowId(s, kFacts[s].targetArrow));
        if (kFacts[s].startSwap) press(PieceId(s, 0));
    }
    kit.Step(40);
    ASSERT_TRUE(kit.Click(kStart));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.GameVarInt(std::string(kScene) + "_GAME_STATE", -1) == 1; }, 1000));
    ContentKit::ExpectLeavesFor(kit, kScene, kParent);
    EXPECT_EQ(kit.unansweredLookups, std::vector<std::string>());
}

} // namespace CE_InsideCaveConveyor_MiniGame_test
