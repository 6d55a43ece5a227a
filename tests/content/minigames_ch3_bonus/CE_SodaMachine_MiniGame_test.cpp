// The soda machine of the museum street played through the window: the coin taken by the cover (other
// hands refused) and the right bottle filling by itself a litre every quarter second; the shortest answer,
// searched here over the bottles' levels, played to the drawer and the tablet that wins and leads back to
// the street; pouring, emptying and the reset from saved levels; the skip that waits for the tablet; the
// levels and the solved drawer rebuilt from the player's file; the hall's door and the state the street
// reads.
#include "content/minigames_ch3_bonus/CE_SodaMachine_MiniGame.h"
#include "gameui/MotionCatcher.h"
#include "hints/HintSystem.h"
#include "hints/HintTask.h"
#include "scenes/SceneManager.h"
#include "tests/content/ContentKit.h"
#include "tests/content/LocationKit.h"
#include "tests/content/minigames_ch3_bonus/Chapter3MiniGameKit.h"
#include "tests/content/minigames_ch3_bonus/MiniGamePlay.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace CE_SodaMachine_MiniGame_test {

using Game = Mire::CE_SodaMachine_MiniGame;

const char kScene[] = "CE-MuseumStreet-SodaMachineMG";
const char kStreet[] = "CE-Museum-street-scene";
const char kTablet[] = "inv_CE-MANTIS_o";
const char kCoin[] = "CE-MuseumStreet-SodaMachineMG_coin-programmer-animation_f";

// The controls, typed from the game's description.
enum Move { kFill, kEmptyRight, kEmptyLeft, kPour, kEmptyBoth };
const char *const kCatchers[] = {"CATCHER_FILL_BOTTLE", "CATCHER_RESET_RIGHT", "CATCHER_RESET_LEFT",
                                 "CATCHER_FILL_LEFT", "CATCHER_RESET"};
// The picture of each control at rest, hidden while it is pressed.
const char *const kAtRest[] = {"top-lever-not-push_f", "button-empty-5-not-push_f",
                               "button-empty-3-not-push_f", "red-lever-left_f", "button-reset-not-push_f"};

std::string Picture(const std::string &name) {
    return std::string(kScene) + "_" + name;
}
std::string RightLevel(int n) {
    return Picture("bottle-right-for-" + std::to_string(n) + "-litres_f");
}
std::string LeftLevel(int n) {
    return Picture("water-left-bottle-" + std::to_string(n) + "-liter_f");
}

// The bottles' levels: right (5 litres), left (3 litres).
using Levels = std::pair<int, int>;

Levels After(Levels at, Move move) {
    auto [r, l] = at;
    switch (move) {
    case kFill: return {5, l};
    case kEmptyRight: return {0, l};
    case kEmptyLeft: return {r, 0};
    case kPour: {
        const int poured = std::min(r, 3 - l);
        return {r - poured, l + poured};
    }
    case kEmptyBoth: return {0, 0};
    }
    return at;
}

// The fewest moves from empty bottles to 4 litres on the right, breadth first.
std::vector<Move> ShortestAnswer() {
    std::map<Levels, std::pair<Levels, Move>> cameFrom;
    std::deque<Levels> open = {{0, 0}};
    cameFrom[{0, 0}] = {{0, 0}, kFill};
    while (!open.empty()) {
        const Levels at = open.front();
        open.pop_front();
        if (at.first == 4) {
            std::vector<Move> moves;
            for (Levels back = at; back != Levels{0, 0}; back = cameFrom[back].first)
                moves.insert(moves.begin(), cameFrom[back].second);
            return moves;
        }
        for (Move move : {kFill, kEmptyRight, kEmptyLeft, kPour, kEmptyBoth}) {
            const Levels next = After(at, move);
            if (cameFrom.count(next)) continue;
            cameFrom[next] = {at, move};
            open.push_back(next);
        }
    }
    return {};
}

class CE_SodaMachine_MiniGame : public ContentKit::SceneFixture<Game> {
protected:
    CE_SodaMachine_MiniGame() : SceneFixture(kScene) {}

    int State() { return kit.GameVarInt(sceneId + "_GAME_STATE", -1); }
    Levels Saved() { return {SceneInt("Right_bottle"), SceneInt("Left_bottle")}; }
    // The levels the pictures show: the one level picture of each bottle that is up (the right bottle's
    // empty look counts as 0).
    Levels ShownLevels() {
        int right = Alpha(Picture("without-water-patch_f")) == 255 ? 0 : -1;
        for (int n = 1; n <= 5; ++n)
            if (Alpha(RightLevel(n)) == 255 && right != 0) right = right == -1 ? n : -2;
        int left = 0;
        for (int n = 1; n <= 3; ++n)
            if (Alpha(LeftLevel(n)) == 255) left = left == 0 ? n : -2;
        return {right, left};
    }
    // The game in play with the levels saved, entered again.
    void InPlayWith(Levels levels) {
        kit.SetGameVarInt(sceneId + "_GAME_STATE", 0);
        kit.SetGameVarInt(sceneId + "_Right_bottle", levels.first);
        kit.SetGameVarInt(sceneId + "_Left_bottle", levels.second);
        Reenter();
    }
    void PutCoinIn() {
        ContentKit::GiveItem(kit, "CE-COIN");
        ContentKit::ClickWithItem(kit, "CE-COIN", Scene()->GetApplyObj());
        ASSERT_EQ(State(), 0);
    }
    void Press(Move move) {
        ASSERT_TRUE(kit.Click(kCatchers[move])) << kCatchers[move] << ": " << kit.refusal;
        ASSERT_TRUE(ContentKit::WaitForInput(kit)) << kCatchers[move];
        kit.Step(30);
    }
    bool ControlsInPlay() {
        for (const char *id : kCatchers) {
            auto *catcher = dynamic_cast<Mire::MotionCatcher *>(kit.Object(id));
            if (!catcher || catcher->IsDisabled()) return false;
        }
        return true;
    }
    bool NoControlInPlay() {
        for (const char *id : kCatchers) {
            auto *catcher = dynamic_cast<Mire::MotionCatcher *>(kit.Object(id));
            if (catcher && !catcher->IsDisabled()) return false;
        }
        return true;
    }
    // The drawer stands open: controls out of play, the tablet there to take.
    void ExpectDrawerOpen() {
        EXPECT_EQ(State(), 4);
        EXPECT_TRUE(NoControlInPlay());
        EXPECT_EQ(Alpha(kTablet), 255);
        EXPECT_TRUE(LocationKit::TakesMouse(kit, kTablet));
    }
    void TakeTabletAndLeave() {
        ASSERT_TRUE(kit.Click(kTablet)) << kit.refusal;
        kit.Step(5);
        EXPECT_EQ(State(), 1);
        EXPECT_TRUE(kit.HintTaskDone(307));
        EXPECT_TRUE(Flag("IsItemTaken"));
        kit.Step(20);
        EXPECT_EQ(kit.SceneId(), kScene); // 1.5 s later
        ContentKit::ExpectLeavesFor(kit, kScene, kStreet);
        EXPECT_TRUE(kit.HasItem("CE-MANTIS"));
    }
};

TEST_F(CE_SodaMachine_MiniGame, SceneFolderHoldsEveryRecordTheGameReads) {
    std::vector<std::string> ids = {kTablet, kCoin};
    for (const char *id : kCatchers)
        ids.push_back(id);
    for (const char *name :
         {"without-water-patch_f", "top-lever-not-push_f", "button-empty-5-not-push_f", "button-empty-3-not-push_f",
          "button-reset-not-push_f", "red-lever-left_f", "red-lever-center_f", "red-lever-right_f"})
        ids.push_back(Picture(name));
    for (int n = 1; n <= 5; ++n) {
        const std::string level = std::to_string(n);
        ids.push_back(RightLevel(n));
        ids.push_back(Picture("bottle-right-patch-for-particles-" + level + "-litres_f"));
        ids.push_back(Picture("door-for-" + level + "-liter_f"));
        ids.push_back(Picture("button-" + level + "-not-push_f"));
    }
    for (int n = 1; n <= 3; ++n)
        ids.push_back(LeftLevel(n));
    EXPECT_EQ(SceneKit::Kit::MissingObjectIds(kScene, "", ids), std::vector<std::string>());
    for (const auto &[number, name] : {std::pair<int, const wchar_t *>{306, L"ADD-COIN"}, {307, L"SODAMACHINE_MG_WIN"}}) {
        const Mire::HintTask *task = kit.Hints()->FindTask(number);
        ASSERT_NE(task, nullptr) << number;
        EXPECT_EQ(task->GetName(), name) << number;
    }
    EXPECT_EQ(Mire::NarrowString(Mire::GetAmbientMusicPath()), "Res/Sounds/Music/Ambients_CE/CE_museum_entrance.ogg");
    EXPECT_EQ(Chapter3MiniGameKit::GameBoxes(kit, kScene), std::vector<std::string>());
}

// Until the coin is in, the cover answers every click with the item it wants and the levels are stored
// as 0, also on a new entry with the coin still in the inventory. The coin goes in: the machine starts
// (task 306, state 0) and, once the coin has slid into the slot, fills the right bottle by itself: a
// litre every 0.25 s, the level stored only at the last, and the input back 0.25 s after it with the
// fill lever at rest.
TEST_F(CE_SodaMachine_MiniGame, TheCoinStartsTheMachineAndTheBottleFillsByItself) {
    EXPECT_EQ(State(), 2);
    ASSERT_NE(Scene()->GetApplyObj(), nullptr);
    EXPECT_FALSE(kit.Click(kCatchers[kFill]));
    ContentKit::GiveItem(kit, "CE-COIN");
    Reenter();
    EXPECT_EQ(State(), 2);
    ASSERT_NE(Scene()->GetApplyObj(), nullptr);
    EXPECT_EQ(Saved(), Levels(0, 0));
    // Empty bottles, not every level's picture of the folder at once.
    EXPECT_EQ(ShownLevels(), Levels(0, 0));
    EXPECT_EQ(Alpha(kCoin), 0);
    ContentKit::GiveItem(kit, "CE-HELP");
    Chapter3MiniGameKit::ExpectCoverRefuses(kit, Scene()->GetApplyObj(),
                                            {{"NOTHING", "BB_SODAMACHINE_ADD_INV_ITEM"},
                                             {"CE-HELP", "bb_you_must_try_something_else"}});
    EXPECT_EQ(State(), 2);

    PutCoinIn();
    EXPECT_EQ(kit.SfxPlays("CE_museum_entrance/insert_coin"), 1);
    EXPECT_TRUE(kit.HintTaskDone(306));
    EXPECT_FALSE(kit.HasItem("CE-COIN"));
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    kit.Step(2);
    EXPECT_EQ(Scene()->GetApplyObj(), nullptr);
    // The coin slides in, then the pump starts.
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SfxPlays("CE_museum_entrance/mg_nasos") == 1; }, 200));
    EXPECT_NEAR(kit.Object(kCoin)->mX, 162, 0.5f);
    EXPECT_NEAR(kit.Object(kCoin)->mY, 417, 0.5f);
    std::vector<int> shownAt(6, -1);
    int inputAt = -1, savedAt = -1;
    for (int step = 0; step < 300 && inputAt < 0; ++step) {
        for (int n = 1; n <= 5; ++n)
            if (shownAt[n] < 0 && Alpha(RightLevel(n)) > 0 && Alpha(Picture("without-water-patch_f")) < 255)
                shownAt[n] = step;
        if (savedAt < 0 && Saved().first != 0) savedAt = step;
        if (Scene()->GetInputLayer() == 0) inputAt = step;
        kit.Step();
    }
    for (int n = 2; n <= 5; ++n)
        EXPECT_NEAR(shownAt[n] - shownAt[n - 1], 25, 1) << n;
    // Stored with the last litre shown, not before.
    EXPECT_NEAR(savedAt, shownAt[5], 1);
    EXPECT_NEAR(inputAt - shownAt[5], 25, 1);
    kit.Step(30);
    EXPECT_EQ(Saved(), Levels(5, 0));
    EXPECT_EQ(ShownLevels(), Levels(5, 0));
    EXPECT_EQ(Alpha(Picture("top-lever-not-push_f")), 255);
    EXPECT_TRUE(ControlsInPlay());
}

// The fewest moves, searched over the levels, are six, the first a fill, which the coin does by itself;
// the last pour brings the right bottle to 4: the drawer opens with its sound and the win sound, the
// controls go out of play and the tablet is shown. Entered again before taking it, the drawer is open
// again; the tablet wins (state 1, task 307, the mantis in the inventory) and leads back to the street,
// which reads the state game-wide. Entered once more, the game sends the player back at once.
TEST_F(CE_SodaMachine_MiniGame, TheShortestAnswerOpensTheDrawerAndTheTabletWins) {
    const std::vector<Move> answer = ShortestAnswer();
    ASSERT_EQ(answer.size(), 6u);
    ASSERT_EQ(answer.front(), kFill);
    PutCoinIn();
    ASSERT_TRUE(ContentKit::WaitForInput(kit));
    kit.Step(30);
    Levels expected = After({0, 0}, kFill);
    EXPECT_EQ(Saved(), expected);
    for (size_t k = 1; k < answer.size(); ++k) {
        SCOPED_TRACE("move " + std::to_string(k + 1));
        EXPECT_EQ(State(), 0);
        Press(answer[k]);
        expected = After(expected, answer[k]);
        EXPECT_EQ(Saved(), expected);
        EXPECT_EQ(ShownLevels(), expected);
    }
    EXPECT_EQ(expected, Levels(4, 3));
    EXPECT_EQ(kit.SfxPlays("CE_museum_entrance/open_wood_drawer"), 1);
    EXPECT_EQ(kit.SfxPlays("misc/minigame_win"), 1);
    ExpectDrawerOpen();

    Reenter();
    EXPECT_EQ(kit.SfxPlays("CE_museum_entrance/open_wood_drawer"), 1);
    EXPECT_EQ(ShownLevels(), Levels(4, 3));
    ExpectDrawerOpen();
    TakeTabletAndLeave();
    EXPECT_EQ(kit.GameVarInt(std::string(kScene) + "_GAME_STATE", 2), 1);

    kit.Stop();
    ASSERT_TRUE(kit.Start());
    ASSERT_TRUE(kit.EnterScene(kScene));
    kit.Step(2);
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    EXPECT_EQ(Alpha(kTablet), 0);
    ContentKit::ExpectLeavesFor(kit, kScene, kStreet);
}

// Each control from saved levels: what it leaves, whether it plays its sound, whether the level is stored
// at once (a one-litre change, or the reset) or only after stepping, and whether the input waits. Every
// control, also one that changes nothing (a full bottle filled, an empty one emptied, nothing to pour),
// is seen pressed and comes back to rest; only one that changes something sounds.
TEST_F(CE_SodaMachine_MiniGame, EachControlFromSavedLevels) {
    const struct {
        Levels from;
        Move move;
        const char *sound; // null: none
        bool storedAtOnce, blocks;
    } cases[] = {
        {{5, 0}, kPour, "CE_museum_entrance/lever_mg", false, true}, // three litres, stepped
        {{1, 0}, kPour, "CE_museum_entrance/lever_mg", true, true},  // one litre, at once
        {{3, 2}, kPour, "CE_museum_entrance/lever_mg", true, true},  // only one fits
        {{0, 2}, kPour, nullptr, true, true},                        // nothing to pour
        {{3, 3}, kPour, nullptr, true, true},                        // no room
        {{3, 1}, kEmptyRight, "CE_museum_entrance/mg_empty", false, true},
        {{0, 1}, kEmptyRight, nullptr, true, false},
        {{2, 1}, kEmptyLeft, "CE_museum_entrance/mg_empty", true, true},
        {{2, 0}, kEmptyLeft, nullptr, true, false},
        {{3, 2}, kFill, "CE_museum_entrance/mg_nasos", false, true},
        {{5, 1}, kFill, nullptr, true, false},
        {{3, 2}, kEmptyBoth, nullptr, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(kCatchers[c.move]) + " from " + std::to_string(c.from.first) + "/" +
                     std::to_string(c.from.second));
        InPlayWith(c.from);
        EXPECT_EQ(ShownLevels(), c.from);
        const Levels to = After(c.from, c.move);
        const int sounds = c.sound ? kit.SfxPlays(c.sound) : 0;
        ASSERT_TRUE(kit.Click(kCatchers[c.move])) << kit.refusal;
        kit.Step(1);
        EXPECT_EQ(Saved() == to, c.storedAtOnce);
        EXPECT_EQ(Scene()->GetInputLayer() == 1, c.blocks);
        kit.Step(11); // the press lasts 0.25 s
        EXPECT_LT(Alpha(Picture(kAtRest[c.move])), 128) << "not pressed";
        ASSERT_TRUE(ContentKit::WaitForInput(kit));
        // A one-litre pour gives the input back before the lever has swung home.
        kit.Step(60);
        EXPECT_EQ(Saved(), to);
        EXPECT_EQ(ShownLevels(), to);
        if (c.sound) {
            EXPECT_EQ(kit.SfxPlays(c.sound), sounds + 1);
        }
        for (const char *quiet : {"CE_museum_entrance/lever_mg", "CE_museum_entrance/mg_empty",
                                  "CE_museum_entrance/mg_nasos"})
            if (!c.sound || std::string(quiet) != c.sound) {
                EXPECT_EQ(kit.SfxPlays(quiet), 0) << quiet;
            }
        // The pouring lever and the buttons are back at rest.
        for (const char *rest : kAtRest)
            EXPECT_EQ(Alpha(Picture(rest)), 255) << rest;
        EXPECT_EQ(Alpha(Picture("red-lever-center_f")), 0);
        EXPECT_EQ(Alpha(Picture("red-lever-right_f")), 0);
        EXPECT_EQ(State(), 0);
    }
}

// The skip puts 4 litres on the right and 3 on the left and opens the drawer; the state waits in 4 for
// the tablet, also across a restart, and the tablet wins.
TEST_F(CE_SodaMachine_MiniGame, TheSkipWaitsForTheTablet) {
    InPlayWith({2, 1});
    ContentKit::PressSkipButton(kit, Scene());
    kit.Step(40);
    EXPECT_EQ(Saved(), Levels(4, 3));
    EXPECT_EQ(ShownLevels(), Levels(4, 3));
    EXPECT_GE(kit.SfxPlays("CE_museum_entrance/open_wood_drawer"), 1);
    ExpectDrawerOpen();
    kit.Step(200);
    EXPECT_EQ(kit.SceneId(), kScene);
    Reenter();
    EXPECT_EQ(ShownLevels(), Levels(4, 3));
    ExpectDrawerOpen();
    TakeTabletAndLeave();
}

// From the second hall of mini-games through its door, and out again by the way back to the hall.
TEST_F(CE_SodaMachine_MiniGame, EnteredThroughTheHallsDoor) {
    EXPECT_EQ(MiniGamePlay::ThroughTheHallAndBack(kit, "PH_MiniGames2_to_CE_MuseumStreet_SodaMachineMG",
                                                  kScene, "PH_MiniGames2"),
              "PH_MiniGames2");
    EXPECT_EQ(Chapter3MiniGameKit::GameBoxes(kit, kScene), std::vector<std::string>());
}

} // namespace CE_SodaMachine_MiniGame_test

