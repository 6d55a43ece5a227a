// The vault mechanism by the underground lake played through the window: the gem set in, disks dragged
// around their centre and snapped to whole steps, the play button's run (failed and solved, with the
// disks' lights), the reset pressed twice, the skip, a game left and taken up again, the hall's door, the
// bonus menu's replay, and the run judged the same whatever order the disks are updated in.
#include "content/minigames_ch3_bonus/Chapter3_UndergroudLake_MiniGame.h"
#include "hints/HintSystem.h"
#include "hints/HintTask.h"
#include "objects/LightMap.h"
#include "objects/VertexAnimObj.h"
#include "scenes/SceneManager.h"
#include "tests/content/Chapter3Play.h"
#include "tests/content/ContentKit.h"
#include "tests/content/minigames_ch3_bonus/MiniGamePlay.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace Chapter3_UndergroudLake_MiniGame_test {

using Game = Mire::Chapter3_UndergroudLake_MiniGame;

const char kScene[] = "CH3-UndergroudLake-MG";
const char kParent[] = "CH3-UndergroudLake";
const char kPlay[] = "CH3-UndergroudLake-MG_play-button_1";
const char kReset[] = "CH3-UndergroudLake-MG_reset-button-1";
const char kChains[] = "Cepi01_VAO";
const char kBlueLight[] = "CH3-UndergroudLake-MG_blue-light_lm2";
const char kGemPatch[] = "CH3-UndergroudLake-MG_without-gem-patch_f";

// Typed from the game's description: each disk's start angle and what one play run adds.
struct DiskFacts {
    int index;
    float start, turn;
};
const DiskFacts kDisks[3] = {{1, 120, 387}, {2, 270, 324}, {3, 210, 180}};

class LakeBase : public ::testing::Test {
protected:
    explicit LakeBase(std::string dataDir = std::string()) : kit(std::move(dataDir)) {}
    void SetUp() override {
        ContentKit::RegisterScenes();
        ASSERT_TRUE(kit.FreshStart());
        Enter();
    }
    void TearDown() override { Mire::SwitchSaveSlot(0); }
    void Enter() {
        ASSERT_TRUE(kit.EnterScene(kScene));
        kit.Step(50);
        ASSERT_NE(Scene(), nullptr);
    }
    void Reenter() {
        kit.Stop();
        ASSERT_TRUE(kit.Start());
        Enter();
    }
    Game *Scene() { return dynamic_cast<Game *>(kit.Scene()); }
    int State() { return kit.GameVarInt(std::string(kScene) + "_GAME_STATE", -1); }
    Game::RotationDisk *Disk(int index) { return Scene()->FindDisk(index); }
    float Rotation(int index) { return Disk(index)->mRotation; }
    float Saved(int index) {
        return Mire::GetGameVarFloat(Mire::WidenString(std::string(kScene) + "_DISK_DATA_" + std::to_string(index)),
                                     -1000);
    }
    void SetSaved(int index, float degrees) {
        Mire::SetGameVarFloat(Mire::WidenString(std::string(kScene) + "_DISK_DATA_" + std::to_string(index)),
                              degrees);
    }
    bool Idle() { return Scene()->GetInputLayer() == 0; }
    // The gem set into its socket: the game in play.
    void SetGemIn() {
        MiniGameTestKit::GiveItem(kit, "CH3-GEM");
        MiniGameTestKit::ClickWithItem(kit, "CH3-GEM", Scene()->GetApplyObj());
        ASSERT_EQ(State(), 0);
        kit.Step(40);
    }
    // Turns the disk by the degrees with drags around its centre of at most 90 degrees each.
    void TurnBy(int index, float degrees) { ContentKit::TurnLakeDisk(kit, index, degrees); }
    void PressButton(const char *id) {
        ASSERT_TRUE(kit.Click(id)) << id;
    }
    // The play run: 3 s of turning; false when the board is not back (or won) 5 s later.
    bool PlayRun() {
        PressButton(kPlay);
        return kit.StepUntil([&] { return Idle() || State() == 1; }, 500);
    }
    bool BlueLightOn() {
        auto *light = dynamic_cast<Mire::SceneLightMap *>(kit.Object(kBlueLight));
        return light && !light->IsPaused() && light->mAlpha > 0;
    }
    bool LeftForTheParent() { return kit.Manager()->GetRequestedId() == kParent; }
    void ExpectNoBoxes() {
        EXPECT_EQ(kit.BoxesNaming({"UndergroudLake", "Cepi", "Circle", "CLight"}), std::vector<std::string>());
    }

    ContentKit::Kit kit;
};

class Chapter3_UndergroudLake_MiniGame : public LakeBase {};

TEST_F(Chapter3_UndergroudLake_MiniGame, SceneFolderHoldsEveryRecordTheGameReads) {
    const std::vector<std::string> ids = {kPlay,
                                          "CH3-UndergroudLake-MG_play-button-2",
                                          "CH3-UndergroudLake-MG_play-button-3",
                                          kReset,
                                          "CH3-UndergroudLake-MG_reset-button-2",
                                          "CH3-UndergroudLake-MG_reset-button-3",
                                          "CH3-UndergroudLake-MG_CLight_1",
                                          "CH3-UndergroudLake-MG_CLight_2",
                                          "CH3-UndergroudLake-MG_CLight_3",
                                          "CH3-UndergroudLake-MG_wheel-top-programmer-animation_f",
                                          "CH3-UndergroudLake-MG_wheel-lower-programmer-animation_f",
                                          kBlueLight,
                                          kGemPatch,
                                          kChains};
    EXPECT_EQ(SceneKit::Kit::MissingObjectIds(kScene, "", ids), std::vector<std::string>());
    ASSERT_EQ(Scene()->GetDisks().size(), 3u);
    for (const DiskFacts &facts : kDisks) {
        ASSERT_NE(Disk(facts.index), nullptr) << facts.index;
        EXPECT_FLOAT_EQ(Disk(facts.index)->StartDegrees(), facts.start) << facts.index;
        EXPECT_FLOAT_EQ(Disk(facts.index)->TargetDegrees(), 0) << facts.index;
        EXPECT_EQ(Disk(facts.index)->light, kit.Object("CH3-UndergroudLake-MG_CLight_" + std::to_string(facts.index)));
    }
    auto *chains = dynamic_cast<Mire::VertexAnimObj *>(kit.Object(kChains));
    ASSERT_NE(chains, nullptr);
    EXPECT_NE(chains->GetAnimation(), nullptr);
    ExpectNoBoxes();
    const std::pair<int, const wchar_t *> tasks[] = {{214, L"C2_CH3_UNDERGROUDLAKE_MG_PUT_CRISTALL"},
                                                      {215, L"C2_CH3_UNDERGROUDLAKE_MG_PLAY"}};
    for (const auto &[number, name] : tasks) {
        const Mire::HintTask *task = kit.Hints()->FindTask(number);
        ASSERT_NE(task, nullptr) << number;
        EXPECT_EQ(task->GetName(), name) << number;
    }
}

// Into (-180, 180]: whole turns away, negative angles too, the far half taken from the other side.
TEST(Chapter3_UndergroudLake_MiniGameAngles, Normalise) {
    const std::pair<float, float> rows[] = {{0, 0},       {30, 30},   {180, 180},  {181, -179}, {-30, -30},
                                            {-180, 180},  {-200, 160}, {-357, 3},  {390, 30},   {720, 0},
                                            {-750, -30}, {540, 180}};
    for (const auto &[degrees, normal] : rows)
        EXPECT_NEAR(Game::Normalise(degrees), normal, 1e-3) << degrees;
}

// Until the gem is in, a blocker takes every click and the disks don't glow; the gem unlocks them.
TEST_F(Chapter3_UndergroudLake_MiniGame, TheGemGoesIn) {
    EXPECT_EQ(State(), 2);
    for (const DiskFacts &facts : kDisks) {
        EXPECT_FLOAT_EQ(Rotation(facts.index), facts.start) << facts.index;
        EXPECT_FLOAT_EQ(Saved(facts.index), facts.start) << facts.index;
        EXPECT_TRUE(Disk(facts.index)->locked) << facts.index;
    }
    EXPECT_FALSE(BlueLightOn());
    EXPECT_EQ(kit.Object(kGemPatch)->mAlpha, 255);
    MiniGameTestKit::GiveItem(kit, "CH3-BULB-INHIBITOR");
    const std::pair<const char *, const char *> refused[] = {
        {"NOTHING", "bb_there_is_an_item_missing_here"}, {"CH3-BULB-INHIBITOR", "bb_you_must_try_something_else"}};
    for (const auto &[item, remark] : refused) {
        kit.remarks.clear();
        MiniGameTestKit::ClickWithItem(kit, item, Scene()->GetApplyObj());
        kit.Step(5);
        EXPECT_EQ(kit.remarks, std::vector<std::string>{remark}) << item;
        kit.Step(30);
    }
    EXPECT_TRUE(kit.HasItem("CH3-BULB-INHIBITOR"));
    // Nor does a press on the play button reach it: the scene hands it no click, and one sent where it
    // lies does nothing.
    EXPECT_FALSE(kit.Click(kPlay));
    int playX = 0, playY = 0;
    ASSERT_TRUE(kit.SpotOf(kPlay, playX, playY));
    kit.ClickAt(playX, playY);
    EXPECT_EQ(kit.SfxPlays("CH3-UndergroudLake/mg_play"), 0);
    EXPECT_EQ(State(), 2);

    SetGemIn();
    kit.Step(20);
    EXPECT_FALSE(kit.HasItem("CH3-GEM"));
    EXPECT_TRUE(kit.HintTaskDone(214));
    EXPECT_EQ(kit.SfxPlays("CH3-UndergroudLake/insert_diamond"), 1);
    EXPECT_EQ(kit.Object(kGemPatch)->mAlpha, 0);
    EXPECT_EQ(Scene()->GetApplyObj(), nullptr);
    for (const DiskFacts &facts : kDisks)
        EXPECT_FALSE(Disk(facts.index)->locked) << facts.index;
    ASSERT_TRUE(kit.Hover("CH3-UndergroudLake-MG_Circle_1"));
    EXPECT_TRUE(Disk(1)->mGlow);
    ExpectNoBoxes();
}

// A drag turns the disk with the pointer around its centre; let go, it snaps to the nearest whole step
// of 30 degrees (exactly half-way goes up) and that angle is saved. The loop sound plays while the pointer
// turns and fades out on the release.
TEST_F(Chapter3_UndergroudLake_MiniGame, DraggedDisksSnapToWholeSteps) {
    SetGemIn();
    TurnBy(2, 40);
    EXPECT_FLOAT_EQ(Rotation(2), 300);
    EXPECT_FLOAT_EQ(Saved(2), 300);
    EXPECT_GE(kit.SfxPlays("CH3-UndergroudLake/move_loop"), 1);
    TurnBy(1, -50);
    EXPECT_FLOAT_EQ(Rotation(1), 60);
    EXPECT_FLOAT_EQ(Saved(1), 60);
    EXPECT_FALSE(Scene()->GetDragger()->IsMouseActive());
    EXPECT_FLOAT_EQ(Rotation(3), 210);
    const std::pair<float, float> snaps[] = {{135, 150}, {134.9f, 120}, {-15, 0}, {-15.1f, -30}, {44, 30}};
    for (const auto &[from, to] : snaps) {
        Disk(3)->SetRotation(from);
        Disk(3)->Snap(0);
        kit.Step();
        EXPECT_FLOAT_EQ(Rotation(3), to) << from;
        EXPECT_FLOAT_EQ(Saved(3), to) << from;
    }

    // Held on its ring and turned, disk 1 sounds its loop; let go where the pointer stopped, the loop fades.
    Host::Window *window = kit.Scene()->GetApp()->GetWindow()->getHostWindow();
    const float cx = Disk(1)->mX, cy = Disk(1)->mY, r = 90;
    int x = 0, y = 0;
    MiniGamePlay::WindowPoint(kit, cx + r, cy, x, y);
    kit.MoveMouse(x, y);
    window->injectMouseButton(1, true, 1, x, y);
    kit.Step();
    for (int i = 1; i <= 10; ++i) {
        MiniGamePlay::WindowPoint(kit, cx + r * std::cos(0.07f * i), cy + r * std::sin(0.07f * i), x, y);
        kit.MoveMouse(x, y);
    }
    kit.Step(10);
    EXPECT_TRUE(ContentKit::Heard(kit, "CH3-UndergroudLake/move_loop"));
    window->injectMouseButton(1, false, 1, x, y);
    EXPECT_TRUE(ContentKit::FallsSilent(kit, "CH3-UndergroudLake/move_loop"));
}

// The two runs of the game's description. From the start angles the disks end 147, -126 and 30 degrees
// off their marks: disk 3 exactly 30 off counts, the others don't, and the disks snap where the run left
// them. With disk 1 at 0, disk 2 at 60 and disk 3 at 180 every disk ends within 30 degrees: the lights rise
// to 25, 51 and 255 on the way, the chains move, and the scene leaves for the lake 1.5 s after them.
TEST_F(Chapter3_UndergroudLake_MiniGame, PlayRuns) {
    SetGemIn();
    PressButton(kPlay);
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    EXPECT_EQ(kit.SfxPlays("CH3-UndergroudLake/mg_play"), 1);
    EXPECT_FLOAT_EQ(kit.Object("CH3-UndergroudLake-MG_wheel-top-programmer-animation_f")->mSpinSpeed, 5);
    EXPECT_FLOAT_EQ(kit.Object("CH3-UndergroudLake-MG_wheel-lower-programmer-animation_f")->mSpinSpeed, -5);
    kit.Step(20);
    EXPECT_TRUE(ContentKit::Heard(kit, "CH3-UndergroudLake/move_loop")); // the disks turn
    ASSERT_TRUE(kit.StepUntil([&] { return Idle(); }, 500));
    EXPECT_TRUE(ContentKit::FallsSilent(kit, "CH3-UndergroudLake/move_loop"));
    const float ends[3] = {510, 600, 390};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(Rotation(kDisks[i].index), ends[i]) << kDisks[i].index;
        EXPECT_FLOAT_EQ(Saved(kDisks[i].index), ends[i]) << kDisks[i].index;
    }
    EXPECT_EQ(State(), 0);
    EXPECT_FLOAT_EQ(kit.Object("CH3-UndergroudLake-MG_wheel-top-programmer-animation_f")->mSpinSpeed, 0);
    EXPECT_FALSE(dynamic_cast<Mire::VertexAnimObj *>(kit.Object(kChains))->IsPlaying());

    // To 0, 60 and 180 (turned back by 150, 180 and 150 from 510, 600 and 390... in whole turns).
    TurnBy(1, -150); // 360
    TurnBy(2, -180); // 420
    TurnBy(3, -210); // 180
    ASSERT_FLOAT_EQ(Game::Normalise(Rotation(1)), 0);
    ASSERT_FLOAT_EQ(Game::Normalise(Rotation(2)), 60);
    ASSERT_FLOAT_EQ(Game::Normalise(Rotation(3)), 180);
    PressButton(kPlay);
    // The lights brighten as the disks near their marks; where the turn ends they stand at their
    // brightest of the run's end and fade from there.
    std::array<int, 3> before{};
    ASSERT_TRUE(kit.StepUntil(
        [&] {
            if (!Disk(1)->playing) return true;
            for (int i = 0; i < 3; ++i)
                before[size_t(i)] = Disk(i + 1)->light->mAlpha;
            return false;
        },
        400));
    EXPECT_LT(before[0], 40);
    EXPECT_LT(before[1], 65);
    EXPECT_EQ(Disk(1)->light->mAlpha, 25);
    EXPECT_EQ(Disk(2)->light->mAlpha, 51);
    EXPECT_GE(Disk(3)->light->mAlpha, 254);
    EXPECT_FALSE(Disk(1)->glowing);
    auto *chains = dynamic_cast<Mire::VertexAnimObj *>(kit.Object(kChains));
    EXPECT_TRUE(chains->IsPlaying());
    kit.Step(60);
    EXPECT_TRUE(BlueLightOn());
    EXPECT_EQ(Disk(1)->light->mAlpha, 0);
    for (const DiskFacts &facts : kDisks)
        EXPECT_NEAR(Rotation(facts.index), 0, 1e-3) << facts.index;
    EXPECT_EQ(State(), 0);
    ASSERT_TRUE(kit.StepUntil([&] { return State() == 1; }, 300));
    const double finished = kit.Scene()->GetGuiClock();
    EXPECT_TRUE(kit.HintTaskDone(215));
    EXPECT_EQ(kit.SfxPlays("misc/minigame_win"), 1);
    EXPECT_EQ(kit.SfxPlays("CH3-UndergroudLake/mg_chain"), 0);
    for (const DiskFacts &facts : kDisks)
        EXPECT_FLOAT_EQ(Saved(facts.index), 0) << facts.index;
    ASSERT_TRUE(kit.StepUntil([&] { return LeftForTheParent(); }, 300));
    EXPECT_NEAR(kit.Scene()->GetGuiClock() - finished, 1.5, 0.02);
}

// The reset turns the disks back to their start angles in 1.5 s and saves them; pressed again it does the
// same. The board takes the mouse again when they are there.
TEST_F(Chapter3_UndergroudLake_MiniGame, ResetTwice) {
    SetGemIn();
    TurnBy(1, 90);
    TurnBy(3, -60);
    for (int press = 0; press < 2; ++press) {
        PressButton(kReset);
        const double pressed = kit.Scene()->GetGuiClock();
        EXPECT_EQ(Scene()->GetInputLayer(), 1) << press;
        ASSERT_TRUE(kit.StepUntil([&] { return Idle(); }, 300));
        EXPECT_NEAR(kit.Scene()->GetGuiClock() - pressed, 1.6, 0.03);
        for (const DiskFacts &facts : kDisks) {
            EXPECT_NEAR(Rotation(facts.index), facts.start, 1e-3) << facts.index;
            EXPECT_FLOAT_EQ(Saved(facts.index), facts.start) << facts.index;
        }
    }
    EXPECT_EQ(kit.Object("CH3-UndergroudLake-MG_reset-button-2")->mAlpha, 255);
}

// Left in the middle of a game, the board comes back with the snapped angles at once; the run goes on
// from there, and disks turned below zero are judged by their angle on the dial.
TEST_F(Chapter3_UndergroudLake_MiniGame, LeftAndTakenUpAgain) {
    SetGemIn();
    TurnBy(1, -150); // -30, as good as 330
    TurnBy(2, -210); // 60
    Reenter();
    EXPECT_EQ(State(), 0);
    EXPECT_EQ(Scene()->GetApplyObj(), nullptr);
    EXPECT_EQ(kit.Object(kGemPatch)->mAlpha, 0);
    EXPECT_FLOAT_EQ(Rotation(1), -30);
    EXPECT_FLOAT_EQ(Rotation(2), 60);
    EXPECT_FLOAT_EQ(Rotation(3), 210);
    ASSERT_TRUE(PlayRun());
    ASSERT_TRUE(kit.StepUntil([&] { return State() == 1; }, 300));
}

// The skip: solved at once, the chains move with their sound, the blue light shows and the disks turn to
// their marks; the scene leaves 1.5 s after the chains.
TEST_F(Chapter3_UndergroudLake_MiniGame, SkippedWithItsSkipButton) {
    SetGemIn();
    TurnBy(2, 60);
    MiniGameTestKit::PressSkipButton(kit, Scene());
    EXPECT_EQ(State(), 1);
    EXPECT_EQ(kit.SfxPlays("misc/minigame_win"), 1);
    EXPECT_EQ(kit.SfxPlays("CH3-UndergroudLake/mg_chain"), 1);
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    EXPECT_TRUE(dynamic_cast<Mire::VertexAnimObj *>(kit.Object(kChains))->IsPlaying());
    kit.Step(60);
    for (const DiskFacts &facts : kDisks)
        EXPECT_NEAR(Rotation(facts.index), 0, 1e-3) << facts.index;
    EXPECT_TRUE(BlueLightOn());
    ASSERT_TRUE(kit.StepUntil([&] { return kit.HintTaskDone(215); }, 300));
    ASSERT_TRUE(kit.StepUntil([&] { return LeftForTheParent(); }, 300));
    Reenter();
    EXPECT_EQ(Scene()->GetGameState(), 1);
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    for (const DiskFacts &facts : kDisks)
        EXPECT_NEAR(Rotation(facts.index), 0, 1e-3) << facts.index;
}

// From the hall of mini-games through its door, and out again by the way back to the hall.
TEST_F(Chapter3_UndergroudLake_MiniGame, EnteredThroughTheHallsDoor) {
    EXPECT_EQ(MiniGamePlay::ThroughTheHallAndBack(kit, "PH_MiniGames_to_CH3_UndergroudLake_MG", kScene),
              "PH_MiniGames");
    ExpectNoBoxes();
}

// The bonus menu's replay starts in play in save slot 3, the gem in, the disks at their start angles.
TEST_F(Chapter3_UndergroudLake_MiniGame, ReplayedFromTheBonusMenu) {
    MiniGamePlay::ReplayFromBonusMenu(kit, kScene);
    ASSERT_NE(Scene(), nullptr);
    EXPECT_EQ(Mire::Profile::GetInstance()->GetSaveSlot(), 3);
    EXPECT_EQ(Scene()->GetGameState(), 0);
    EXPECT_EQ(Scene()->GetApplyObj(), nullptr);
    EXPECT_EQ(kit.Object(kGemPatch)->mAlpha, 0);
    for (const DiskFacts &facts : kDisks)
        EXPECT_FLOAT_EQ(Rotation(facts.index), facts.start) << facts.index;
    TurnBy(3, -30);
    EXPECT_FLOAT_EQ(Saved(3), 180);
}

// The scene's text with its disks in another order: the scene makes (and updates) them in that order.
std::string WithDisksIn(const std::array<int, 3> &order, std::string text) {
    std::string disks[4];
    for (int index = 1; index <= 3; ++index) {
        const size_t begin = text.find("picture ULAKE_DISK_" + std::to_string(index));
        const size_t end = text.find("end\n", begin) + 4;
        disks[index] = text.substr(begin, end - begin);
        text.erase(begin, end - begin);
    }
    std::string ordered;
    for (int index : order)
        ordered += disks[index];
    return text.insert(text.find("# Each disk's light"), ordered);
}

class Chapter3_UndergroudLake_MiniGameOrder : public LakeBase, public ::testing::WithParamInterface<std::array<int, 3>> {
protected:
    Chapter3_UndergroudLake_MiniGameOrder()
        : LakeBase(MiniGamePlay::TreeWithEditedScene(kScene, [](std::string text) { return WithDisksIn(GetParam(), text); })) {}
};

// Disk 3 at 150 degrees is a solution (it ends exactly 30 off its mark): whichever disk ends its turn
// first, each is judged where its turn was to end.
TEST_P(Chapter3_UndergroudLake_MiniGameOrder, DiskThreeAt150Solves) {
    std::vector<int> made;
    for (const Game::RotationDisk *disk : Scene()->GetDisks())
        made.push_back(disk->index);
    ASSERT_EQ(made, std::vector<int>(GetParam().begin(), GetParam().end()));
    kit.SetGameVarInt(std::string(kScene) + "_GAME_STATE", 0);
    SetSaved(1, 0);
    SetSaved(2, 60);
    SetSaved(3, 150);
    Reenter();
    ASSERT_EQ(State(), 0);
    ASSERT_TRUE(PlayRun());
    EXPECT_TRUE(kit.StepUntil([&] { return State() == 1; }, 300));
}

// Disk 3 updated last, in the middle and first.
INSTANTIATE_TEST_SUITE_P(UpdateOrders, Chapter3_UndergroudLake_MiniGameOrder,
                         ::testing::Values(std::array<int, 3>{1, 2, 3}, std::array<int, 3>{2, 3, 1},
                                           std::array<int, 3>{3, 1, 2}));

// Without the chains' animation a solved run still ends the game: won, and back to the lake.
class Chapter3_UndergroudLake_MiniGameNoChains : public LakeBase {
protected:
    Chapter3_UndergroudLake_MiniGameNoChains()
        : LakeBase(MiniGamePlay::TreeWithEditedScene(
              kScene, [](const std::string &text) { return MiniGamePlay::WithoutLines(text, "vao Cepi01_VAO"); })) {}
};

TEST_F(Chapter3_UndergroudLake_MiniGameNoChains, ASolvedRunStillEnds) {
    kit.SetGameVarInt(std::string(kScene) + "_GAME_STATE", 0);
    Reenter();
    TurnBy(1, -120);
    TurnBy(2, -210);
    ASSERT_TRUE(PlayRun());
    EXPECT_EQ(State(), 1);
    EXPECT_TRUE(kit.HintTaskDone(215));
    ASSERT_TRUE(kit.StepUntil([&] { return LeftForTheParent(); }, 300));
}

} // namespace Chapter3_UndergroudLake_MiniGame_test
