// The toy store's paw spider machine played through the window: the two items put in, in either order,
// and what the toy store reads of them; magnets dragged along their travel; a strength vector computed
// here from the machine's description that stands the leg up (won in the middle of the last drag, the
// input kept blocked until the game leaves); the 4 degree line; turning a two-pole magnet over and the
// reset lever (a leg that stands up in the middle of a reset keeps its look and the input blocked); the
// skip; the way in through the hall of mini-games.
#include "content/minigames_ch3_bonus/CE_ToyStore_PawSpider_MiniGame.h"
#include "framework/MireProfile.h"
#include "hints/HintSystem.h"
#include "hints/HintTask.h"
#include "objects/LightMap.h"
#include "scenes/SceneManager.h"
#include "tests/content/ContentKit.h"
#include "tests/content/minigames_ch3_bonus/Chapter3MiniGameKit.h"
#include "tests/content/minigames_ch3_bonus/MiniGamePlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace CE_ToyStore_PawSpider_MiniGame_test {

using Game = Mire::CE_ToyStore_PawSpider_MiniGame;
using Strengths = std::array<double, 10>;

const char kScene[] = "CE-ToyStore-PawSpiderMG";
const char kParent[] = "CE-ToyStore";
const char kTurnOver[] = "CE-ToyStore-PawSpiderMG_LightButton_01";
const char kReset[] = "CE-ToyStore-PawSpiderMG_LightButton_02";
const char kClockwork[] = "CE-ToyStore-PawSpiderMG_wit-clockwork_f";
const char kMagnetSfx[] = "CE_toy_store/magnet_move";

// Typed from the machine's description. The weight tables, one weight per magnet 1 to 10.
const double kWeights[4][10] = {
    {0.8, 1.0, 0.8, 0.4, 0.2, 0.4, 0.5, 0.3, 0.1, 0.05},
    {0.2, 0.4, 0.8, 1.0, 0.8, 0.05, 0.1, 0.3, 0.5, 0.4},
    {0.4, 0.5, 0.3, 0.1, 0.05, 0.8, 1.0, 0.8, 0.4, 0.2},
    {0.05, 0.1, 0.3, 0.5, 0.4, 0.2, 0.4, 0.8, 1.0, 0.8},
};
// The table (0 for T1 ... 3 for T4) of the leg's bones 3,1 to 3,8.
const int kBoneTable[8] = {2, 2, 3, 3, 0, 0, 1, 1};
// The types the first entry gives magnets 1 to 10, and the level the reset turns toward.
const int kFirstTypes[10] = {0, 1, 1, 0, 0, 1, 0, 0, 1, 0};
const int kResetTypes[10] = {0, 3, 3, 3, 0, 1, 2, 2, 2, 0};

bool UpperRow(int number) {
    return number <= 5;
}
// The sign of a magnet's pull: its row's times its type's.
double Sign(int number, int type) {
    return (UpperRow(number) ? 1.0 : -1.0) * (type == 0 || type == 3 ? 1.0 : -1.0);
}
// The pull on the bones of each table (clamping aside: every sum here stays within -1..1).
std::array<double, 4> Pulls(const Strengths &s, const int (&types)[10]) {
    std::array<double, 4> pulls{};
    for (int t = 0; t < 4; ++t)
        for (int m = 0; m < 10; ++m)
            pulls[size_t(t)] += s[size_t(m)] * kWeights[t][m] * Sign(m + 1, types[m]);
    return pulls;
}
// Strengths within lo..1 for the magnets not fixed, bringing every pull to (nearly) zero: coordinate
// descent on the sum of the squared pulls.
Strengths Solve(Strengths s, const std::vector<bool> &fixed, double lo, const int (&types)[10]) {
    for (int round = 0; round < 3000; ++round)
        for (int m = 0; m < 10; ++m) {
            if (fixed[size_t(m)]) continue;
            s[size_t(m)] = 0;
            const std::array<double, 4> rest = Pulls(s, types);
            double num = 0, den = 0;
            for (int t = 0; t < 4; ++t) {
                const double a = kWeights[t][m] * Sign(m + 1, types[m]);
                num -= rest[size_t(t)] * a;
                den += a * a;
            }
            s[size_t(m)] = std::clamp(num / den, lo, 1.0);
        }
    return s;
}
double WorstDegrees(const Strengths &s, const int (&types)[10]) {
    double worst = 0;
    for (double pull : Pulls(s, types))
        worst = std::max(worst, std::fabs(60 * pull));
    return worst;
}

std::string Id(const std::string &rest) {
    return std::string(kScene) + "_" + rest;
}
std::string MagnetId(int number) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", number);
    return Id(std::string("MAGNET_") + text);
}
std::string BoneId(int group, int index) {
    return Id("MechanicLever_0" + std::to_string(group) + "_0" + std::to_string(index));
}
std::vector<std::string> Lights() {
    return {Id("level-A-left-light_lm2"),   Id("level-A-right-light_lm2"),  Id("level-B-left-light_lm2"),
            Id("level-B-right-light_lm2"),  Id("level-C-left-light_lm2"),   Id("level-C-center-light_lm2"),
            Id("level-C-right-light_lm2")};
}
std::string Wheel(char level, int n) {
    return Id(std::string("level-") + level + "-wheel-" + std::to_string(n) + "-programmer-animation_f");
}

class CE_ToyStore_PawSpider_MiniGame : public ContentKit::SceneFixture<Game> {
protected:
    CE_ToyStore_PawSpider_MiniGame() : SceneFixture(kScene) {}

    int State() { return kit.GameVarInt(sceneId + "_GAME_STATE", -1); }
    int InputLayer() { return Scene()->GetInputLayer(); }
    Game::Magnet *Magnet(int number) { return dynamic_cast<Game::Magnet *>(kit.Object(MagnetId(number))); }
    Game::Bone *Bone(int index) { return dynamic_cast<Game::Bone *>(kit.Object(BoneId(3, index))); }
    float SavedStrength(int number) {
        return Mire::GetGameVarFloat(Mire::WidenString(FormatKey("MAGNET_DATA_PERCENT_%d", number)), -1);
    }
    int SavedType(int number) { return kit.GameVarInt(FormatKey("MAGNET_DATA_TYPE_%d", number), -1); }
    static std::string FormatKey(const char *format, int number) {
        char text[64];
        std::snprintf(text, sizeof text, format, number);
        return std::string(kScene) + "_" + text;
    }
    void PutIn(const std::string &item) {
        ContentKit::GiveItem(kit, item);
        ContentKit::ClickWithItem(kit, item, Scene()->GetApplyObj());
        kit.Step(60);
    }
    // Both items in: the leg is played.
    void StartPlay() {
        PutIn("CE-PROTOTYPE-PAW");
        PutIn("CE-CLOCKWORK");
        ASSERT_EQ(State(), 0);
    }
    // The scene y of the magnet's travel that gives the strength (1.0 home, 0.2 at the far end).
    static float TravelY(const Game::Magnet *magnet, double strength) {
        const float away = float((1 - strength) / 0.8 * 80);
        return magnet->homePos.y + (magnet->upperRow ? away : -away);
    }
    // Presses the magnet and drags it to the scene y in ten moves, the button still held.
    Host::Window *PressAndDrag(int number, float toY) {
        Game::Magnet *magnet = Magnet(number);
        Host::Window *window = kit.Scene()->GetApp()->GetWindow()->getHostWindow();
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        EXPECT_TRUE(kit.PointOfObject(magnet, x0, y0)) << number << ": " << kit.refusal;
        MiniGamePlay::WindowPoint(kit, magnet->mX, toY, x1, y1);
        kit.MoveMouse(x0, y0);
        window->injectMouseButton(1, true, 1, x0, y0);
        kit.Step();
        for (int i = 1; i <= 10; ++i)
            kit.MoveMouse(x0, y0 + (y1 - y0) * i / 10);
        pointerX = x0;
        pointerY = y1;
        return window;
    }
    // Lets go where the drag ended.
    void Release(Host::Window *window) {
        window->injectMouseButton(1, false, 1, pointerX, pointerY);
        kit.Step();
    }
    void DragTo(int number, float toY) {
        Release(PressAndDrag(number, toY));
        kit.Step(5);
    }
    // Stores strengths and types as a saved game holds them, and enters the game again from them.
    void Restore(const Strengths &s, const int (&types)[10]) {
        for (int m = 1; m <= 10; ++m) {
            Mire::SetGameVarFloat(Mire::WidenString(FormatKey("MAGNET_DATA_PERCENT_%d", m)), float(s[size_t(m - 1)]));
            kit.SetGameVarInt(FormatKey("MAGNET_DATA_TYPE_%d", m), types[m - 1]);
        }
        ASSERT_TRUE(kit.EnterScene("PH_MiniGames2"));
        kit.Step(5);
        Enter();
    }
    int pointerX = 0, pointerY = 0;

    bool LegShown() {
        for (int i = 1; i <= 8; ++i)
            if (Alpha(BoneId(3, i)) != 255) return false;
        return Alpha(Id("level-C-leg_f")) == 255;
    }
};

// The folder holds every record the game names. Entered first, the board is covered until the items
// are in: the magnets have the first level's types (saved), the leg shows without its paw, the
// clockwork is not there, levels A and B and every light are dark, the caption is the game's. The empty
// hand and a wrong item are answered and the item stays in the hand.
TEST_F(CE_ToyStore_PawSpider_MiniGame, FolderHoldsTheRecordsAndTheBoardWaitsForItsItems) {
    std::vector<std::string> ids = {kTurnOver, kReset, kClockwork, Id("level-C-leg_f"), Id("level-C-leg-shadow_f"),
                                    Id("level-A-leg_f"), Id("level-A-leg-shadow_f"), Id("level-B-leg_f"),
                                    Id("level-B-leg-shadow_f"), Wheel('A', 1)};
    for (const std::string &light : Lights())
        ids.push_back(light);
    for (int n = 1; n <= 7; ++n)
        ids.push_back(Wheel('C', n));
    for (int n = 1; n <= 8; ++n)
        ids.push_back(Wheel('B', n));
    for (int m = 1; m <= 10; ++m)
        ids.push_back(MagnetId(m));
    for (int i = 1; i <= 8; ++i)
        ids.push_back(BoneId(3, i));
    EXPECT_EQ(SceneKit::Kit::MissingObjectIds(kScene, "", ids), std::vector<std::string>());
    const std::pair<int, const wchar_t *> tasks[] = {{303, L"Mg put paw"}, {304, L"Put clock"}, {305, L"Play"}};
    for (const auto &[number, name] : tasks) {
        const Mire::HintTask *task = kit.Hints()->FindTask(number);
        ASSERT_NE(task, nullptr) << number;
        EXPECT_EQ(task->GetName(), name) << number;
    }

    EXPECT_EQ(State(), 2);
    ASSERT_NE(Scene()->GetApplyObj(), nullptr);
    EXPECT_FALSE(kit.Click(MagnetId(1)));
    EXPECT_EQ(Scene()->GetTipText()->mTextKey, L"BB_CE_TOY_STORE_PAW_SPIDE_MG_HINT");
    EXPECT_EQ(kit.MusicPlaying().at(0), 0);
    for (int m = 1; m <= 10; ++m) {
        EXPECT_EQ(Magnet(m)->type, kFirstTypes[m - 1]) << m;
        EXPECT_EQ(SavedType(m), kFirstTypes[m - 1]) << m;
        EXPECT_FLOAT_EQ(SavedStrength(m), 1.0f) << m;
    }
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(Alpha(BoneId(3, i)), i == 4 ? 0 : 255) << i;
    EXPECT_EQ(Alpha(BoneId(1, 1)), 0);
    EXPECT_EQ(Alpha(BoneId(2, 2)), 0);
    EXPECT_EQ(Alpha(kClockwork), 0);
    EXPECT_EQ(Alpha(Id("level-C-leg_f")), 255);
    EXPECT_EQ(Alpha(Wheel('C', 3)), 255);
    EXPECT_EQ(Alpha(Id("level-A-leg_f")), 0);
    EXPECT_EQ(Alpha(Wheel('B', 8)), 0);
    for (const std::string &light : Lights())
        EXPECT_EQ(Alpha(light), 0) << light;

    ContentKit::GiveItem(kit, "CE-SEAL");
    const std::pair<const char *, const char *> refused[] = {{"NOTHING", "bb_there_is_an_item_missing_here"},
                                                             {"CE-SEAL", "bb_you_must_try_something_else"}};
    for (const auto &[item, remark] : refused) {
        kit.remarks.clear();
        ContentKit::ClickWithItem(kit, item, Scene()->GetApplyObj());
        kit.Step(5);
        EXPECT_EQ(kit.remarks, std::vector<std::string>{remark}) << item;
    }
    EXPECT_TRUE(kit.HasItem("CE-SEAL"));
    EXPECT_EQ(State(), 2);
    EXPECT_EQ(Chapter3MiniGameKit::GameBoxes(kit, kScene), std::vector<std::string>());
}

// Either item goes in first; each shows at once (the clockwork's picture, the paw's bone), completes its
// task and leaves the game, and the board opens only with both. The toy store reads the two flags and
// the state; a restart shows the machine as it was left.
TEST_F(CE_ToyStore_PawSpider_MiniGame, EitherItemFirstAndTheBoardOpensWithBoth) {
    const std::vector<std::vector<std::string>> orders = {{"CE-CLOCKWORK", "CE-PROTOTYPE-PAW"},
                                                          {"CE-PROTOTYPE-PAW", "CE-CLOCKWORK"}};
    for (const std::vector<std::string> &order : orders) {
        SCOPED_TRACE(order.front() + " first");
        ASSERT_TRUE(kit.FreshStart());
        Enter();
        for (size_t k = 0; k < order.size(); ++k) {
            const bool clockwork = order[k] == "CE-CLOCKWORK";
            const char *sound = clockwork ? "CE_toy_store/metal_insert" : "CE_toy_store/mechanical_paw_insert";
            const int sounds = kit.SfxPlays(sound);
            ContentKit::GiveItem(kit, order[k]);
            ContentKit::ClickWithItem(kit, order[k], Scene()->GetApplyObj());
            // The paw's bone shows at once, the clockwork fades in.
            EXPECT_GT(Alpha(clockwork ? kClockwork : BoneId(3, 4)), 0);
            kit.Step(60);
            EXPECT_FALSE(kit.HasItem(order[k]));
            EXPECT_EQ(kit.HeldItem(), "NOTHING");
            EXPECT_TRUE(kit.HintTaskDone(clockwork ? 304 : 303));
            EXPECT_EQ(kit.SfxPlays(sound), sounds + 1);
            EXPECT_EQ(Alpha(clockwork ? kClockwork : BoneId(3, 4)), 255);
            EXPECT_TRUE(kit.GameVarFlag(clockwork ? "CE-ToyStore-PawSpiderMG_IsClockWorkPasted"
                                                  : "CE-ToyStore-PawSpiderMG_IsHandTemplate"));
            EXPECT_EQ(State(), k == 0 ? 2 : 0);
            EXPECT_EQ(Scene()->GetApplyObj() == nullptr, k == 1);
        }
        EXPECT_EQ(kit.GameVarInt("CE-ToyStore-PawSpiderMG_GAME_STATE", -1), 0);
        EXPECT_EQ(kit.GameVarInt(Id("VisualStateTree"), -1), 3);
        EXPECT_TRUE(kit.Click(MagnetId(6))) << kit.refusal;
        kit.Step(5);
        EXPECT_EQ(InputLayer(), 0);

        Reenter();
        EXPECT_EQ(State(), 0);
        EXPECT_EQ(Scene()->GetApplyObj(), nullptr);
        EXPECT_EQ(Alpha(kClockwork), 255);
        EXPECT_EQ(Alpha(BoneId(3, 4)), 255);
        EXPECT_TRUE(kit.Click(MagnetId(2))) << kit.refusal;
    }
}

// A magnet dragged past its travel stops at the end: 80 pixels from home and strength 0.2 at the far end,
// home and 1.0 the other way; half way it pulls with 0.6. Each press and release sounds, the strength is
// saved at every step, and the input comes back at the release. A magnet saved at the far end comes back
// 64 pixels from home (its place follows the strength over the whole travel).
TEST_F(CE_ToyStore_PawSpider_MiniGame, DraggingStaysWithinTheTravel) {
    StartPlay();
    for (int number : {3, 8}) {
        SCOPED_TRACE(number);
        Game::Magnet *magnet = Magnet(number);
        const float home = magnet->homePos.y, outward = UpperRow(number) ? 1.0f : -1.0f;
        const int sounds = kit.SfxPlays(kMagnetSfx);
        Host::Window *window = PressAndDrag(number, home + outward * 200);
        EXPECT_EQ(InputLayer(), 1);
        EXPECT_FLOAT_EQ(magnet->mY, home + outward * 80);
        EXPECT_FLOAT_EQ(magnet->strength, 0.2f);
        EXPECT_FLOAT_EQ(SavedStrength(number), 0.2f);
        Release(window);
        EXPECT_EQ(InputLayer(), 0);
        EXPECT_EQ(kit.SfxPlays(kMagnetSfx), sounds + 2);

        DragTo(number, home - outward * 100);
        EXPECT_FLOAT_EQ(magnet->mY, home);
        EXPECT_FLOAT_EQ(SavedStrength(number), 1.0f);
        DragTo(number, home + outward * 40);
        EXPECT_NEAR(magnet->strength, 1.0 - 0.8 * std::fabs(magnet->mY - home) / 80, 1e-4);
        EXPECT_NEAR(magnet->strength, 0.6, 0.02);
        EXPECT_FLOAT_EQ(magnet->mX, magnet->homePos.x);
        DragTo(number, home + outward * 120);
    }
    EXPECT_EQ(State(), 0);
    Reenter();
    for (int number : {3, 8}) {
        const Game::Magnet *magnet = Magnet(number);
        EXPECT_FLOAT_EQ(magnet->strength, 0.2f) << number;
        EXPECT_NEAR(magnet->mY, magnet->homePos.y + (UpperRow(number) ? 64 : -64), 1e-3) << number;
    }
}

// Strengths computed here from the weights and signs bring every bone within 4 degrees. Dragged one by one
// (each later one computed again from where the earlier ones landed), the leg stands up during the last
// drag: the task is done, the win sounds, the lights and wheels of level C show, the bones glow. The
// input stays blocked through the release and until the game leaves for the toy store 1.5 s after the
// win, with the leg still shown; entered again, the solved machine sends the player straight back.
TEST_F(CE_ToyStore_PawSpider_MiniGame, AComputedVectorStandsTheLegAndTheWinMidDragKeepsTheInputBlocked) {
    StartPlay();
    Strengths s;
    s.fill(1.0);
    std::vector<bool> fixed(10, false);
    const Strengths target = Solve(s, fixed, 0.2, kFirstTypes);
    ASSERT_LT(WorstDegrees(target, kFirstTypes), 1.0);
    ASSERT_GT(WorstDegrees(s, kFirstTypes), 4.0);
    const int order[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    for (int k = 0; k < 9; ++k) {
        const int m = order[k];
        const Strengths plan = Solve(s, fixed, 0.2, kFirstTypes);
        DragTo(m, TravelY(Magnet(m), plan[size_t(m - 1)]));
        s[size_t(m - 1)] = Magnet(m)->strength;
        fixed[size_t(m - 1)] = true;
        ASSERT_EQ(State(), 0) << "won early, after magnet " << m;
    }
    const int last = order[9];
    const Strengths plan = Solve(s, fixed, 0.2, kFirstTypes);
    ASSERT_LT(WorstDegrees(plan, kFirstTypes), 3.0);
    const int wins = kit.SfxPlays("misc/minigame_win");
    Host::Window *window = PressAndDrag(last, TravelY(Magnet(last), plan[size_t(last - 1)]));
    kit.Step();
    ASSERT_EQ(State(), 1);
    EXPECT_EQ(kit.SfxPlays("misc/minigame_win"), wins + 1);
    EXPECT_TRUE(kit.HintTaskDone(305));
    EXPECT_EQ(kit.GameVarInt(Id("VisualStateTree"), -1), 4);
    for (int i = 1; i <= 8; ++i) {
        EXPECT_TRUE(Bone(i)->aligned) << i;
        EXPECT_TRUE(Bone(i)->mGlow) << i;
        EXPECT_LT(std::fabs(Bone(i)->mRotation), 4.0f) << i;
    }
    EXPECT_EQ(InputLayer(), 1);
    const float heldAt = Magnet(last)->mY, heldStrength = Magnet(last)->strength;
    kit.MoveMouse(pointerX, 10);
    pointerY = 10;
    EXPECT_FLOAT_EQ(Magnet(last)->mY, heldAt);
    Release(window);
    EXPECT_EQ(InputLayer(), 1);
    kit.Step(60);
    EXPECT_EQ(InputLayer(), 1);
    EXPECT_TRUE(LegShown());
    EXPECT_GT(Alpha(Id("level-C-center-light_lm2")), 0);
    EXPECT_FLOAT_EQ(kit.Object(Wheel('C', 3))->mSpinSpeed, -1.0f);
    EXPECT_FLOAT_EQ(kit.Object(Wheel('C', 4))->mSpinSpeed, 1.0f);
    EXPECT_FALSE(kit.Click(kTurnOver));
    ContentKit::ExpectLeavesFor(kit, kScene, kParent);
    EXPECT_EQ(kit.GameVarInt(std::string(kScene) + "_GAME_STATE", -1), 1);

    kit.Stop();
    ASSERT_TRUE(kit.Start());
    ASSERT_TRUE(kit.EnterScene(kScene));
    kit.Step(2);
    EXPECT_EQ(InputLayer(), 1);
    EXPECT_FLOAT_EQ(Magnet(last)->strength, heldStrength);
    ContentKit::ExpectLeavesFor(kit, kScene, kParent);
}

// Magnet 2 alone pulling bones 3,5 and 3,6 (weight 1.0) by exactly 4 degrees leaves them unaligned and the
// game in play; by 3.99 degrees every bone is aligned and the game is won.
TEST_F(CE_ToyStore_PawSpider_MiniGame, FourDegreesOffIsNotAlignedButThreePointNineNineIs) {
    StartPlay();
    const struct {
        float degrees;
        bool aligned;
    } cases[] = {{4.0f, false}, {3.99f, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.degrees);
        Strengths s{};
        s[1] = double(c.degrees / 60.0f);
        Restore(s, kFirstTypes);
        kit.Step(20);
        EXPECT_FLOAT_EQ(std::fabs(Bone(5)->mRotation), c.degrees);
        EXPECT_EQ(Bone(5)->aligned, c.aligned);
        EXPECT_EQ(Bone(6)->aligned, c.aligned);
        EXPECT_EQ(Bone(5)->mGlow, c.aligned);
        EXPECT_TRUE(Bone(1)->aligned);
        EXPECT_EQ(State(), c.aligned ? 1 : 0);
        EXPECT_FLOAT_EQ(Magnet(4)->mY, Magnet(4)->farPos.y);
    }
}

// A chain's child keeps its own angle when its parent turns; only its pivot follows the parent's end.
TEST_F(CE_ToyStore_PawSpider_MiniGame, AChildTurnsOnlyByItsOwnMagnets) {
    StartPlay();
    kit.Step(5);
    Game::Bone *parent = Bone(1), *child = Bone(2);
    EXPECT_FLOAT_EQ(parent->mRotation, child->mRotation); // the same table pulls both
    const float angle = parent->mRotation;
    // The child's pivot stands where the parent's end has turned to.
    const float radians = angle * 3.14159265f / 180;
    const float dx = 547 - 420, dy = 194 - 179;
    EXPECT_NEAR(child->pivot.x, 420 + dx * std::cos(radians) - dy * std::sin(radians), 0.01);
    EXPECT_NEAR(child->pivot.y, 179 + dx * std::sin(radians) + dy * std::cos(radians), 0.01);
    const Mire::Vec2 drawnPivot = child->LocalToScene(child->mPivotU, child->mPivotV);
    EXPECT_NEAR(drawnPivot.x, child->pivot.x, 0.01);
    EXPECT_NEAR(drawnPivot.y, child->pivot.y, 0.01);
    EXPECT_NE(std::fabs(angle), 0.0f);
}

// A two-pole magnet pressed is selected (its pointer pulses); the turn-over light flips it in 1 s with the
// input blocked: out, turned 180 degrees, back, its pull reversed on the way and its new type saved. A
// single-pole magnet pressed clears the selection, and the light then does nothing and leaves the input
// open. The reset light sends every magnet home and turns the two-pole ones to the reset level's types.
TEST_F(CE_ToyStore_PawSpider_MiniGame, TurningOverAndTheResetLight) {
    StartPlay();
    int types[10];
    std::copy(std::begin(kFirstTypes), std::end(kFirstTypes), types);
    types[6] = 3; // magnet 7: two-pole, turned
    types[7] = 3; // magnet 8: two-pole, turned
    Strengths s;
    s.fill(1.0);
    s[6] = 0.5;
    Restore(s, types);
    Game::Magnet *seven = Magnet(7);
    EXPECT_FLOAT_EQ(seven->mRotation, 180.0f);
    EXPECT_EQ(seven->GetImageId(), L"IMAGE_magnet_snu");
    EXPECT_FLOAT_EQ(seven->mHeight, 56.0f);

    ASSERT_TRUE(kit.Click(MagnetId(7)));
    kit.Step(30);
    EXPECT_EQ(Scene()->GetSelectedMagnet(), seven);
    EXPECT_GT(seven->pointer.GetLive()->mAlpha, 0);
    EXPECT_NE(seven->pointer.GetLive()->GetImage(), nullptr);
    const float y = seven->mY;
    ASSERT_TRUE(kit.Click(kTurnOver));
    EXPECT_EQ(InputLayer(), 1);
    kit.Step(50);
    EXPECT_LT(seven->strength, 0.1f);
    ASSERT_TRUE(kit.StepUntil([&] { return seven->type == 2; }, 60));
    EXPECT_EQ(SavedType(7), 2);
    EXPECT_NEAR(seven->strength, 0.5f, 1e-5);
    EXPECT_NEAR(std::fmod(seven->mRotation, 360.0f), 0.0f, 1e-3);
    EXPECT_FLOAT_EQ(seven->mY, y);
    EXPECT_EQ(InputLayer(), 0);

    ASSERT_TRUE(kit.Click(MagnetId(6)));
    kit.Step(5);
    EXPECT_EQ(Scene()->GetSelectedMagnet(), nullptr);
    ASSERT_TRUE(kit.Click(kTurnOver));
    EXPECT_EQ(InputLayer(), 0);
    kit.Step(110);
    EXPECT_EQ(seven->type, 2);

    DragTo(1, 700);
    EXPECT_FLOAT_EQ(Magnet(1)->strength, 0.2f);
    ASSERT_TRUE(kit.Click(kReset));
    EXPECT_EQ(InputLayer(), 1);
    kit.Step(110);
    EXPECT_FLOAT_EQ(Magnet(1)->strength, 1.0f);
    EXPECT_FLOAT_EQ(Magnet(1)->mY, Magnet(1)->homePos.y);
    EXPECT_EQ(InputLayer(), 1); // magnet 8 still turning
    ASSERT_TRUE(ContentKit::WaitForInput(kit));
    kit.Step(10); // the turn's last step
    // The two-pole magnets 7 and 8 take the reset level's types; the single-pole ones keep theirs.
    for (int m = 1; m <= 10; ++m) {
        EXPECT_EQ(SavedType(m), m == 7 || m == 8 ? kResetTypes[m - 1] : types[m - 1]) << m;
        EXPECT_FLOAT_EQ(SavedStrength(m), 1.0f) << m;
    }
    EXPECT_NEAR(std::fmod(Magnet(8)->mRotation, 360.0f), 0.0f, 1e-3);
    EXPECT_TRUE(LegShown());
    EXPECT_EQ(State(), 0);
}

// A leg that stands up in the middle of a reset is won: the reset's later events neither give the input
// back nor change the board (no flips, the leg still shown) until the game leaves for the toy store.
TEST_F(CE_ToyStore_PawSpider_MiniGame, AWinDuringAResetKeepsTheInputBlockedAndTheLook) {
    StartPlay();
    int types[10];
    std::copy(std::begin(kFirstTypes), std::end(kFirstTypes), types);
    types[7] = 3; // magnet 8: two-pole, turned, pulling as its single-pole type did; the reset turns it
    Strengths sol;
    sol.fill(1.0);
    sol = Solve(sol, std::vector<bool>(10, false), 0.2, types);
    ASSERT_LT(WorstDegrees(sol, types), 1.0);
    // On the straight way from these strengths home, the reset passes the solution a fifth of the way in.
    Strengths start;
    for (size_t m = 0; m < 10; ++m)
        start[m] = sol[m] - 0.25 * (1 - sol[m]);
    ASSERT_GT(WorstDegrees(start, types), 4.0);
    Restore(start, types);
    kit.Step(5);
    ASSERT_EQ(State(), 0);
    ASSERT_TRUE(kit.Click(kReset));
    ASSERT_TRUE(kit.StepUntil([&] { return State() == 1; }, 100));
    EXPECT_TRUE(kit.HintTaskDone(305));
    for (int step = 0; step < 140; ++step) {
        kit.Step();
        ASSERT_EQ(InputLayer(), 1) << step;
        if (kit.SceneId() != kScene) break;
        ASSERT_TRUE(LegShown()) << step;
        ASSERT_EQ(Magnet(8)->type, 3) << step;
        ASSERT_FLOAT_EQ(Magnet(8)->mRotation, 180.0f) << step;
    }
    ContentKit::ExpectLeavesFor(kit, kScene, kParent);
    EXPECT_EQ(SavedType(8), 3);
}

// The skip wins at once (state 1, the win sound once), blocks the input and slides every magnet to its
// far end with no pull over 1 s; then the level counter passes the leg, level C lights up, and the game
// leaves for the toy store 1.5 s later.
TEST_F(CE_ToyStore_PawSpider_MiniGame, TheSkipSlidesTheMagnetsOutAndWins) {
    StartPlay();
    ContentKit::PressSkipButton(kit, Scene());
    EXPECT_EQ(State(), 1);
    EXPECT_EQ(InputLayer(), 1);
    EXPECT_EQ(kit.SfxPlays("misc/minigame_win"), 1);
    kit.Step(102);
    for (int m = 1; m <= 10; ++m) {
        EXPECT_FLOAT_EQ(Magnet(m)->strength, 0.0f) << m;
        EXPECT_FLOAT_EQ(Magnet(m)->mY, Magnet(m)->farPos.y) << m;
        EXPECT_NEAR(SavedStrength(m), 0.0f, 0.02) << m;
    }
    EXPECT_EQ(kit.GameVarInt(Id("VisualStateTree"), -1), 4);
    EXPECT_TRUE(kit.HintTaskDone(305));
    EXPECT_FLOAT_EQ(kit.Object(Wheel('C', 1))->mSpinSpeed, 1.0f);
    kit.Step(100);
    EXPECT_EQ(kit.SceneId(), kScene);
    EXPECT_EQ(kit.SfxPlays("misc/minigame_win"), 1);
    ContentKit::ExpectLeavesFor(kit, kScene, kParent);
    EXPECT_EQ(kit.GameVarInt(std::string(kScene) + "_GAME_STATE", -1), 1);
}

// Through the door of the second hall of mini-games, and out by the way back to the hall.
TEST_F(CE_ToyStore_PawSpider_MiniGame, EnteredThroughTheHallsDoor) {
    EXPECT_EQ(MiniGamePlay::ThroughTheHallAndBack(kit, "PH_MiniGames2_to_CE_ToyStore_PawSpiderMG", kScene,
                                                  "PH_MiniGames2"),
              "PH_MiniGames2");
    EXPECT_EQ(Chapter3MiniGameKit::GameBoxes(kit, kScene), std::vector<std::string>());
    EXPECT_EQ(kit.unansweredLookups, std::vector<std::string>());
}

} // namespace CE_ToyStore_PawSpider_MiniGame_test
