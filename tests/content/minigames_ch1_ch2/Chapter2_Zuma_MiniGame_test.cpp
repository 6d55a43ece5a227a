// The ball chain played through the window: the spider key on the cover, the turret turned with the
// pointer, shots into the ring and past it, the first shot of the game, runs closing their gaps, the
// empty reserve, the lever and the skip in the middle of explosions, the win by shots, a game left and
// taken up again from the player's file, the hall's door, and a folder without the spider.
#include "content/minigames_ch1_ch2/Chapter2_Zuma_MiniGame.h"
#include "framework/MireProfile.h"
#include "gameui/HardMode.h"
#include "gameui/HintPanelBtn.h"
#include "media/MireImage.h"
#include "platform/MireString.h"
#include "scenes/SceneManager.h"
#include "tests/content/ContentKit.h"
#include "tests/content/MiniGameTestKit.h"
#include "tests/content/minigames_ch1_ch2/ZumaAim.h"
#include "tests/content/minigames_ch3_bonus/MiniGamePlay.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace Chapter2_Zuma_MiniGame_test {

using Game = Mire::Chapter2_Zuma_MiniGame;

const char kScene[] = "CH2-Zuma-MG";
const char kParent[] = "CH2-SantosHouse";
const char kKey[] = "CH2-SPIDER-KEY";
const char kSpider[] = "CH1-Roadfork-MG-house-Santosa_payk_f";
const char kCentreFly[] = "CH1-Roadfork-MG-house-Santosa_centre_fly";
const char kLever[] = "CH2-SantosHouse-MGMorgana-door_reset1_a";
const char kShot[] = "CE_ingeneer_room/shot";
const char kStand[] = "CE_ingeneer_room/stand";
const char kExplosion[] = "CE_ingeneer_room/expl";

const double kPi = 3.14159265358979;
const float kCx = 647, kCy = 301;

// Typed from the game's description: slot -> colour of the starting ring.
std::map<int, int> StartingRing() {
    std::map<int, int> ring;
    for (int s : {11, 13, 15, 17, 19})
        ring[s] = 4;
    for (int s : {21, 23, 25, 49, 51, 53, 55, 57, 61, 63, 65})
        ring[s] = 3;
    for (int s : {27, 29})
        ring[s] = 5;
    for (int s : {31, 45, 47})
        ring[s] = 1;
    for (int s : {33, 35, 37, 39, 41, 43, 59})
        ring[s] = 2;
    return ring;
}

struct Reserve {
    float x, y;
    int colour;
};
const Reserve kReserve[8] = {{574, 370, 1}, {554, 307, 1}, {572, 253, 3}, {614, 222, 2},
                             {672, 219, 3}, {717, 252, 1}, {746, 314, 4}, {691, 399, 3}};

class Chapter2_Zuma_MiniGame : public ContentKit::SceneFixture<Game> {
protected:
    Chapter2_Zuma_MiniGame() : SceneFixture(kScene) {}

    static std::wstring Key(const std::string &name) {
        return Mire::WidenString(std::string(kScene) + "_" + name);
    }
    int Var(const std::string &name, int defaultValue = -1) {
        return kit.GameVarInt(std::string(kScene) + "_" + name, defaultValue);
    }
    bool AmmoSaved(int i) { return Mire::GetGameVarBool(Key("AmmoType_" + std::to_string(i))); }
    int Saved(int slot) { return Var("FlyType_" + std::to_string(slot)); }

    // The ring as the slots show it: slot -> colour of every slot with a fly.
    std::map<int, int> Ring() {
        std::map<int, int> ring;
        for (int i = 0; i < 80; ++i)
            if (Scene()->Slot(i)->GetType() != 100) ring[i] = Scene()->Slot(i)->GetType();
        return ring;
    }
    std::map<int, int> SavedRing() {
        std::map<int, int> ring;
        for (int i = 0; i < 80; ++i)
            if (Saved(i) != 100) ring[i] = Saved(i);
        return ring;
    }

    // The cover lies over the whole board.
    void ClickCover(const std::string &item) {
        kit.remarks.clear();
        MiniGameTestKit::ClickWithItem(kit, item, Scene()->GetApplyObj());
    }
    void PutKey() {
        MiniGameTestKit::GiveItem(kit, kKey);
        ClickCover(kKey);
        ASSERT_EQ(Scene()->GetGameState(), 0);
        kit.Step(120);
        ASSERT_EQ(kit.Scene()->GetInputLayer(), 0);
    }
    // A game in play as the variables describe it (ring slot -> colour, the reserve flies still there,
    // the turret's colour), entered after a restart.
    void ReenterWith(const std::map<int, int> &ring, const std::vector<bool> &reserve, int loaded) {
        kit.SetGameVarInt(std::string(kScene) + "_GAME_STATE", 0);
        for (int i = 0; i < 80; ++i) {
            const auto it = ring.find(i);
            kit.SetGameVarInt(std::string(kScene) + "_FlyType_" + std::to_string(i),
                              it == ring.end() ? 100 : it->second);
        }
        for (int i = 0; i < 8; ++i)
            Mire::SetGameVarBool(Key("AmmoType_" + std::to_string(i)), reserve[size_t(i)]);
        kit.SetGameVarInt(std::string(kScene) + "_ZumaType", loaded);
        Reenter();
        ASSERT_EQ(Scene()->GetGameState(), 0);
        kit.Step(20);
    }

    void PointAt(float x, float y) { ZumaAim::PointAt(kit, x, y, px, py); }
    void WaitForTurret() { ZumaAim::WaitForTurret(kit, Scene()); }
    bool AimAt(int slot) { return ZumaAim::AimAt(kit, Scene(), slot, px, py); }
    void Shoot() { kit.ClickAt(px, py); }
    // Until the ring is still and the turret loaded again.
    bool Settle() {
        return kit.StepUntil(
            [&] {
                return Scene()->GetPendingMoves() == 0 && !Scene()->IsReloading() &&
                       kit.Scene()->GetInputLayer() == 0;
            },
            1000);
    }
    void PressLever() {
        int x = 0, y = 0;
        ASSERT_TRUE(kit.PointOf(kLever, x, y));
        kit.ClickAt(x, y);
    }

    int px = 0, py = 0;
};

// The folder holds what the game borrows, the fly picture has its six colours, and the ring, the reserve
// and the turret stand as described before the key is in.
TEST_F(Chapter2_Zuma_MiniGame, SceneFolderAndStartingLayout) {
    EXPECT_EQ(SceneKit::Kit::MissingObjectIds(kScene, "", {kSpider, kCentreFly, kLever, "PH_MG_toMiniGames"}),
              std::vector<std::string>());
    EXPECT_NE(dynamic_cast<Game::Valve *>(kit.Object(kLever)), nullptr);
    auto *centre = dynamic_cast<Mire::Sprite *>(kit.Object(kCentreFly));
    ASSERT_NE(centre, nullptr);
    EXPECT_EQ(centre->mAlpha, 0);
    EXPECT_EQ(centre->GetCell(), 5);
    ASSERT_NE(Scene()->Slot(0)->GetImage(), nullptr);
    EXPECT_EQ(Scene()->Slot(0)->GetImage()->GetNumCols(), 6);

    EXPECT_EQ(Ring(), StartingRing());
    EXPECT_EQ(SavedRing(), StartingRing());
    EXPECT_EQ(Var("GAME_STATE"), 2);
    EXPECT_EQ(Var("ZumaType"), 5);
    for (int i = 0; i < 80; ++i) {
        SCOPED_TRACE(i);
        const Game::FlyPoint *slot = Scene()->Slot(i);
        const double a = i * 2 * kPi / 80;
        EXPECT_NEAR(slot->mX, kCx + 290 * std::cos(a), 0.01);
        EXPECT_NEAR(slot->mY, kCy + 290 * std::sin(a), 0.01);
        EXPECT_NEAR(slot->marker->mX, kCx + 260 * std::cos(a), 0.01);
        EXPECT_EQ(slot->mAlpha, 0);
        if (slot->GetType() != 100) {
            EXPECT_EQ(slot->GetCell(), slot->GetType());
        }
    }
    // The fly's head points out of the ring: 90 degrees at slot 0, wrapped below 360 past slot 60.
    EXPECT_NEAR(Scene()->Slot(0)->mRotation, 90, 0.01);
    EXPECT_NEAR(Scene()->Slot(70)->mRotation, 45, 0.01);
    EXPECT_NEAR(Scene()->Slot(70)->marker->mRotation, 225, 0.01);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const Game::Ammo *ammo = Scene()->Reserve(i);
        EXPECT_EQ(ammo->mX, kReserve[i].x);
        EXPECT_EQ(ammo->mY, kReserve[i].y);
        EXPECT_EQ(ammo->GetType(), kReserve[i].colour);
        EXPECT_EQ(ammo->mAlpha, 0);
        EXPECT_TRUE(AmmoSaved(i));
        const double away = std::atan2(kReserve[i].y - kCy, kReserve[i].x - kCx) * 180 / kPi;
        EXPECT_NEAR(ammo->mRotation, away < 0 ? away + 360 : away, 0.01);
    }
    EXPECT_EQ(Scene()->Turret()->loadedFly->mAlpha, 0);
    EXPECT_FALSE(Scene()->Turret()->active);
    EXPECT_EQ(kit.BoxesNaming({"fly", "pointer", "Zuma", "Santosa"}), std::vector<std::string>());
}

// The cover answers every hand; the key starts the game without a word.
TEST_F(Chapter2_Zuma_MiniGame, TheSpiderKeyStartsTheGame) {
    const struct {
        int mode;
        const char *remark;
    } modes[] = {{0, "BB_CH2_ZUMA_MG"}, {1, "NO_CASUAL_WRONG_ITEM1"}};
    for (const auto &row : modes) {
        Mire::HardMode::SetMode(row.mode);
        ClickCover("NOTHING");
        EXPECT_EQ(kit.remarks, std::vector<std::string>{row.remark}) << row.mode;
    }
    Mire::HardMode::SetMode(0);
    MiniGameTestKit::GiveItem(kit, "POUCH");
    ClickCover("POUCH");
    EXPECT_EQ(kit.remarks, std::vector<std::string>{"bb_you_must_try_something_else"});
    EXPECT_TRUE(kit.HasItem("POUCH"));
    EXPECT_EQ(Var("GAME_STATE"), 2);
    EXPECT_FALSE(Scene()->Turret()->active);

    MiniGameTestKit::GiveItem(kit, kKey);
    ClickCover(kKey);
    EXPECT_TRUE(kit.remarks.empty());
    EXPECT_FALSE(kit.HasItem(kKey));
    EXPECT_TRUE(kit.HintTaskDone(144));
    EXPECT_FALSE(kit.HintTaskDone(145));
    EXPECT_EQ(Var("GAME_STATE"), 0);
    EXPECT_EQ(kit.SfxPlays("CH2-SantosHouse/butterfly"), 1);
    // The press that applies the key does nothing more: no shot on its release.
    EXPECT_EQ(kit.SfxPlays(kShot), 0);
    EXPECT_EQ(Scene()->GetApplyObj(), nullptr);
    EXPECT_TRUE(Scene()->Turret()->active);
    EXPECT_EQ(kit.Scene()->GetInputLayer(), 1);
    kit.Step(110);
    EXPECT_EQ(kit.Scene()->GetInputLayer(), 0);
    for (const auto &[slot, colour] : StartingRing())
        EXPECT_EQ(Scene()->Slot(slot)->mAlpha, 255) << slot;
    EXPECT_EQ(Scene()->Slot(12)->mAlpha, 0);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Scene()->Reserve(i)->mAlpha, 255) << i;
    EXPECT_EQ(Scene()->Turret()->loadedFly->mAlpha, 255);
    EXPECT_EQ(Scene()->Turret()->loadedFly->GetCell(), 5);
}

// Where a turret angle sends the shot: the angle plus pi picks slot i of 79 around the ring; a slot
// with a fly passes the shot to the slot after it, an empty slot takes it only beside a fly.
TEST_F(Chapter2_Zuma_MiniGame, AimRules) {
    PutKey();
    auto turretFor = [](double slotsOf79) { return float(slotsOf79 / 79 * 2 * kPi - kPi / 80 - kPi); };
    const struct {
        float turret;
        int aim;
    } rows[] = {
        {turretFor(27.5), 28},                // a fly: the slot after it
        {turretFor(28.5), 28},                // empty between two flies
        {turretFor(10.5), 10},                // empty before the first fly
        {turretFor(66.5), 66},                // empty after the last fly
        {turretFor(5.5), -1},                 // nothing on either side
        {turretFor(65.5), 66},                // the last fly
        {float(67 * 2 * kPi / 80 - kPi), 66}, // pointing straight at slot 67 aims a slot short
    };
    for (const auto &row : rows)
        EXPECT_EQ(Scene()->UpdateAimSlot(row.turret), row.aim) << row.turret;
}

// The turret turns away from the pointer, 0.02512 rad a step, and stops within about 8 degrees of the
// opposite side; the spider turns with it.
TEST_F(Chapter2_Zuma_MiniGame, TheTurretTurnsAwayFromThePointer) {
    PutKey();
    Game::ZumaDragger *turret = Scene()->Turret();
    PointAt(kCx + 150, kCy + 150); // down and right of the centre
    WaitForTurret();
    const float start = turret->turretAngle;
    PointAt(kCx + 150, kCy); // straight right
    kit.Step();
    EXPECT_NEAR(turret->aimAngle, 0, 0.03);
    WaitForTurret();
    // From below-left round to the left, a whole number of steps, while the cosine to the pointer is
    // above -0.99; a step less would not have stopped.
    EXPECT_LT(turret->turretAngle, start);
    const float steps = (start - turret->turretAngle) / 0.02512f;
    EXPECT_GT(steps, 10);
    EXPECT_NEAR(steps, std::round(steps), 1e-2);
    EXPECT_LE(std::cos(turret->turretAngle), -0.99);
    EXPECT_GT(std::cos(turret->turretAngle + 0.02512), -0.99);
    auto *spider = kit.Object(kSpider);
    ASSERT_NE(spider, nullptr);
    EXPECT_NEAR(spider->mRotation, (turret->turretAngle - kPi / 2) * 180 / kPi, 1e-3);
    // The loaded fly turns with the spider.
    EXPECT_NEAR(turret->loadedFly->mRotation, spider->mRotation, 1e-3);
    // Above the centre the pointer's angle lies past pi: the turret comes round the other way.
    PointAt(kCx, kCy - 150);
    kit.Step();
    EXPECT_NEAR(turret->aimAngle, 3 * kPi / 2, 0.03); // within the pointer's pixel
    WaitForTurret();
    EXPECT_LE(std::cos(turret->turretAngle - turret->aimAngle), -0.99);
}

// The first shot (colour 5) into slot 28 between the two colour-5 flies: both sides step outward, the
// three colour-5 flies explode, the gap between colours 3 and 1 stays open, and the next reserve fly
// is loaded and saved.
TEST_F(Chapter2_Zuma_MiniGame, TheFirstShotExplodesTheThreeColourFiveFlies) {
    PutKey();
    ASSERT_TRUE(AimAt(28));
    EXPECT_GT(Scene()->Slot(28)->marker->mAlpha, 0);
    Shoot();
    EXPECT_EQ(kit.SfxPlays(kShot), 1);
    EXPECT_EQ(kit.Scene()->GetInputLayer(), 1);
    EXPECT_EQ(Scene()->Turret()->loadedFly->mAlpha, 0);
    EXPECT_FLOAT_EQ(Scene()->Turret()->flyingFly->mSlideTween.targetX, Scene()->Slot(28)->mX);
    EXPECT_FLOAT_EQ(Scene()->Turret()->flyingFly->mSlideTween.targetY, Scene()->Slot(28)->mY);
    // Released while the shot flies: ignored.
    kit.Step(20);
    Shoot();
    EXPECT_EQ(kit.SfxPlays(kShot), 1);

    ASSERT_TRUE(kit.StepUntil([&] { return Scene()->Slot(28)->GetType() == 5; }, 100));
    EXPECT_EQ(kit.SfxPlays(kStand), 1);
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SfxPlays(kExplosion) == 1; }, 100));
    // The pushes are done: each side one slot outward.
    std::map<int, int> pushed;
    for (const auto &[slot, colour] : StartingRing())
        pushed[slot < 28 ? slot - 1 : slot + 1] = colour;
    pushed[28] = 5;
    for (const auto &[slot, colour] : pushed)
        EXPECT_TRUE(Scene()->Slot(slot)->exploding || Scene()->Slot(slot)->GetType() == colour) << slot;
    for (int slot : {26, 28, 30})
        EXPECT_TRUE(Scene()->Slot(slot)->exploding) << slot;

    ASSERT_TRUE(Settle());
    std::map<int, int> expected = pushed;
    for (int slot : {26, 28, 30})
        expected.erase(slot);
    EXPECT_EQ(Ring(), expected);
    EXPECT_EQ(SavedRing(), expected);
    EXPECT_EQ(Scene()->FlyCount(), 26);
    EXPECT_EQ(kit.SfxPlays(kExplosion), 1);
    // Reserve fly 0 (colour 1) is in the turret.
    EXPECT_FALSE(Scene()->Reserve(0)->IsPresent());
    EXPECT_EQ(Scene()->Reserve(0)->mAlpha, 0);
    EXPECT_FALSE(AmmoSaved(0));
    EXPECT_TRUE(AmmoSaved(1));
    EXPECT_EQ(Scene()->Turret()->loadedType, 1);
    EXPECT_EQ(Scene()->Turret()->loadedFly->GetCell(), 1);
    EXPECT_EQ(Scene()->Turret()->loadedFly->mAlpha, 255);
    EXPECT_EQ(Var("ZumaType"), 1);
    EXPECT_EQ(Var("GAME_STATE"), 0);
    // The exploded slots are back home at full size, empty and transparent.
    for (int slot : {26, 28, 30}) {
        EXPECT_EQ(Scene()->Slot(slot)->mWidth, 60) << slot;
        EXPECT_EQ(Scene()->Slot(slot)->mAlpha, 0) << slot;
        EXPECT_FLOAT_EQ(Scene()->Slot(slot)->mX, Scene()->Slot(slot)->homeX) << slot;
    }

    // Left and taken up again from the player's file: ring, reserve and loaded colour as saved.
    Reenter();
    kit.Step(10);
    EXPECT_EQ(Scene()->GetGameState(), 0);
    EXPECT_EQ(Ring(), expected);
    for (const auto &[slot, colour] : expected)
        EXPECT_EQ(Scene()->Slot(slot)->mAlpha, 255) << slot;
    EXPECT_EQ(Scene()->Reserve(0)->mAlpha, 0);
    EXPECT_EQ(Scene()->Reserve(1)->mAlpha, 255);
    EXPECT_EQ(Scene()->Turret()->loadedType, 1);
    EXPECT_EQ(Scene()->Turret()->loadedFly->mAlpha, 255);
    EXPECT_TRUE(Scene()->Turret()->active);
    EXPECT_EQ(Scene()->GetApplyObj(), nullptr);
}

// A shot where no slot is lit flies out to radius 580 and is lost with its reserve fly; the ring stays.
TEST_F(Chapter2_Zuma_MiniGame, AShotWithNoAimIsLost) {
    PutKey();
    ASSERT_TRUE(AimAt(-1));
    const float b = Scene()->Turret()->turretAngle + float(kPi);
    Shoot();
    EXPECT_NEAR(Scene()->Turret()->flyingFly->mSlideTween.targetX, kCx + 580 * std::cos(b), 0.01);
    EXPECT_NEAR(Scene()->Turret()->flyingFly->mSlideTween.targetY, kCy + 580 * std::sin(b), 0.01);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Ring(), StartingRing());
    EXPECT_FALSE(AmmoSaved(0));
    EXPECT_EQ(Scene()->Turret()->loadedType, 1);
    EXPECT_EQ(kit.SfxPlays(kStand), 1);
    EXPECT_EQ(kit.SfxPlays(kExplosion), 0);
}

// Runs whose facing flies match close up from behind, one slot a round, and stop two slots apart
// without exploding; two flies of the shot's colour beside it plus the shot do not explode when the
// second sits across a gap.
TEST_F(Chapter2_Zuma_MiniGame, RunsCloseTheirGapWithoutExploding) {
    ReenterWith({{10, 1}, {12, 1}, {14, 2}, {24, 2}, {26, 3}}, std::vector<bool>(8, true), 3);
    ASSERT_TRUE(AimAt(27));
    Shoot();
    ASSERT_TRUE(kit.StepUntil([&] { return Scene()->Slot(27)->GetType() == 3; }, 100));
    ASSERT_TRUE(Settle());
    const std::map<int, int> expected = {{17, 1}, {19, 1}, {21, 2}, {23, 2}, {25, 3}, {27, 3}};
    EXPECT_EQ(Ring(), expected);
    EXPECT_EQ(SavedRing(), expected);
    EXPECT_EQ(kit.SfxPlays(kExplosion), 0);
    for (const auto &[slot, colour] : expected) {
        EXPECT_FLOAT_EQ(Scene()->Slot(slot)->mRotation, Scene()->Slot(slot)->homeRotation) << slot;
        EXPECT_EQ(Scene()->Slot(slot)->mAlpha, 255) << slot;
    }
}

// The last reserve fly shot past the ring: the reset remark, then the starting ring, the full reserve
// and colour 5 in the turret, and play goes on.
TEST_F(Chapter2_Zuma_MiniGame, AnEmptyReserveStartsTheRingOver) {
    std::vector<bool> reserve(8, false);
    ReenterWith({{40, 2}, {42, 2}}, reserve, 4);
    kit.remarks.clear();
    ASSERT_TRUE(AimAt(-1));
    Shoot();
    ASSERT_TRUE(kit.StepUntil([&] { return Scene()->IsOutOfReserve() || !kit.remarks.empty(); }, 200));
    EXPECT_EQ(kit.remarks, std::vector<std::string>{"BB_CH2_ZUMA_RESET"});
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(Scene()->IsOutOfReserve());
    EXPECT_EQ(Ring(), StartingRing());
    for (const auto &[slot, colour] : StartingRing())
        EXPECT_EQ(Scene()->Slot(slot)->mAlpha, 255) << slot;
    EXPECT_EQ(Scene()->Slot(40)->mAlpha, 0);
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(Scene()->Reserve(i)->IsPresent()) << i;
        EXPECT_EQ(Scene()->Reserve(i)->mAlpha, 255) << i;
    }
    EXPECT_EQ(Scene()->Turret()->loadedType, 5);
    EXPECT_EQ(Scene()->Turret()->loadedFly->mAlpha, 255);
    EXPECT_EQ(Var("GAME_STATE"), 0);
    ASSERT_TRUE(AimAt(28));
    Shoot();
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SfxPlays(kExplosion) == 1; }, 200));
}

// The lever pressed while flies explode: their ends are never reported, yet after the reset the turret
// shoots again; the lever tips to 23 degrees and swings back.
TEST_F(Chapter2_Zuma_MiniGame, TheLeverDuringExplosionsLeavesATurretThatShoots) {
    PutKey();
    ASSERT_TRUE(AimAt(28));
    Shoot();
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SfxPlays(kExplosion) == 1; }, 200));
    kit.Step(20);
    ASSERT_GT(Scene()->GetPendingMoves(), 0);
    ASSERT_EQ(kit.Scene()->GetInputLayer(), 0);
    PressLever();
    EXPECT_EQ(Scene()->GetPendingMoves(), 0);
    EXPECT_EQ(kit.Scene()->GetInputLayer(), 1);
    auto *lever = kit.Object(kLever);
    kit.Step(50);
    EXPECT_NEAR(lever->mRotation, 23, 0.01);
    ASSERT_TRUE(Settle());
    EXPECT_FLOAT_EQ(lever->mRotation, 0);
    EXPECT_EQ(Ring(), StartingRing());
    for (const auto &[slot, colour] : StartingRing()) {
        EXPECT_EQ(Scene()->Slot(slot)->mAlpha, 255) << slot;
        EXPECT_EQ(Scene()->Slot(slot)->mWidth, 60) << slot;
        EXPECT_FLOAT_EQ(Scene()->Slot(slot)->mX, Scene()->Slot(slot)->homeX) << slot;
    }
    EXPECT_EQ(Scene()->Turret()->loadedType, 5);

    ASSERT_TRUE(AimAt(28));
    Shoot();
    EXPECT_EQ(kit.SfxPlays(kShot), 2);
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SfxPlays(kExplosion) == 2; }, 200));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Scene()->FlyCount(), 26);
}

// Two flies of the shot's colour with the shot between them explode; the empty ring wins, completes the
// task, leaves for the house, and a later visit leaves again at once.
TEST_F(Chapter2_Zuma_MiniGame, WonByShots) {
    ReenterWith({{40, 2}, {42, 2}}, std::vector<bool>(8, true), 2);
    ASSERT_TRUE(AimAt(41));
    Shoot();
    ASSERT_TRUE(kit.StepUntil([&] { return Var("GAME_STATE") == 1; }, 400));
    EXPECT_EQ(kit.SfxPlays(kExplosion), 1);
    EXPECT_TRUE(kit.HintTaskDone(145));
    EXPECT_EQ(kit.SfxPlays("misc/minigame_win"), 1);
    EXPECT_EQ(kit.Scene()->GetInputLayer(), 1);
    EXPECT_EQ(SavedRing(), (std::map<int, int>{}));
    MiniGameTestKit::ExpectLeavesFor(kit, kScene, kParent);

    ASSERT_TRUE(kit.EnterScene(kScene));
    kit.Step(5);
    EXPECT_EQ(kit.Scene()->GetInputLayer(), 1);
    MiniGameTestKit::ExpectLeavesFor(kit, kScene, kParent);
    EXPECT_EQ(kit.SfxPlays("misc/minigame_win"), 1);
}

// The skip pressed while flies explode: every fly explodes and the game is won all the same.
TEST_F(Chapter2_Zuma_MiniGame, SkippedDuringExplosions) {
    PutKey();
    Mire::HintPanelBtn *button = MiniGameTestKit::ChargeSkipButton(kit, Scene());
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(AimAt(28));
    Shoot();
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SfxPlays(kExplosion) == 1; }, 200));
    kit.Step(20);
    ASSERT_GT(Scene()->GetPendingMoves(), 0);
    int x = 0, y = 0;
    ASSERT_TRUE(kit.PointOfObject(button, x, y));
    kit.ClickAt(x, y);
    EXPECT_EQ(Var("GAME_STATE"), 1);
    EXPECT_EQ(kit.Scene()->GetInputLayer(), 1);
    ASSERT_TRUE(kit.StepUntil([&] { return kit.HintTaskDone(145); }, 300));
    EXPECT_EQ(Scene()->FlyCount(), 0);
    EXPECT_EQ(SavedRing(), (std::map<int, int>{}));
    EXPECT_EQ(kit.SfxPlays("misc/minigame_win"), 1);
    MiniGameTestKit::ExpectLeavesFor(kit, kScene, kParent);
}

TEST_F(Chapter2_Zuma_MiniGame, EnteredThroughTheHallOfMiniGames) {
    EXPECT_EQ(MiniGamePlay::ThroughTheHallAndBack(kit, "PH_MiniGames_to_CH2_Zuma_MG", kScene),
              "PH_MiniGames");
    EXPECT_EQ(kit.BoxesNaming({"Zuma", "fly"}), std::vector<std::string>());
}

// A folder without the spider and the fly in its middle: the game says nothing, the turret still turns
// and shoots.
TEST(Chapter2_Zuma_MiniGameFolder, WithoutTheSpiderTheTurretStillShoots) {
    ContentKit::Kit kit(MiniGamePlay::TreeWithEditedScene(kScene, [](std::string text) {
        for (const std::string id : {"Santosa_payk_f", "Santosa_centre_fly"})
            text.replace(text.find(id), id.size(), id + "_gone");
        return text;
    }));
    ContentKit::RegisterScenes();
    ASSERT_TRUE(kit.FreshStart());
    ASSERT_TRUE(kit.EnterScene(kScene));
    kit.Step(20);
    auto *game = dynamic_cast<Game *>(kit.Scene());
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->Turret()->spider, nullptr);
    MiniGameTestKit::GiveItem(kit, kKey);
    MiniGameTestKit::ClickWithItem(kit, kKey, game->GetApplyObj());
    kit.Step(120);
    ASSERT_EQ(game->GetGameState(), 0);
    int x = 0, y = 0;
    MiniGamePlay::WindowPoint(kit, kCx + 150, kCy, x, y);
    kit.MoveMouse(x + 1, y);
    kit.MoveMouse(x, y);
    kit.Step(80);
    kit.ClickAt(x, y);
    EXPECT_EQ(kit.SfxPlays(kShot), 1);
    ASSERT_TRUE(
        kit.StepUntil([&] { return kit.Scene()->GetInputLayer() == 0 && !game->IsReloading(); }, 300));
    EXPECT_EQ(kit.BoxesNaming({"Santosa", "payk", "centre"}), std::vector<std::string>());
    // The folder leaves out the spider and the centre fly on purpose: the game asks for them once each.
    std::vector<std::string> misses = kit.unansweredLookups;
    std::sort(misses.begin(), misses.end());
    EXPECT_EQ(misses, (std::vector<std::string>{"CH2-Zuma-MG: CH1-Roadfork-MG-house-Santosa_centre_fly",
                                                "CH2-Zuma-MG: CH1-Roadfork-MG-house-Santosa_payk_f"}));
    kit.unansweredLookups.clear();
}

} // namespace Chapter2_Zuma_MiniGame_test
