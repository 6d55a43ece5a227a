// The house door's number lock at the road fork played as a player does it: the plate goes into the
// door, chips of one group are swapped by two clicks until the nine lines add up, the gears turn and the
// scene leaves; a skip sends the chips home; a game left half played comes back from its variables.
#include "content/minigames_ch1_ch2/Chapter1_RoadforkSantosHouse_MiniGame.h"
#include "gameui/HintPanelBtn.h"
#include "objects/LightMap.h"
#include "scenes/InventoryPanelBase.h"
#include "scenes/SceneManager.h"
#include "tests/content/ContentKit.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <map>
#include <queue>

namespace Chapter1_RoadforkSantosHouse_MiniGame_test {

using Game = Mire::Chapter1_RoadforkSantosHouse_MiniGame;

const char kScene[] = "CH1-Roadfork-MG-house-Santosa";
const char kParent[] = "Chapter1-roadfork";
const char kPlate[] = "CH1-Roadfork-MG-house-Santosa_bym615_f";
const char kCover[] = "CH1-Roadfork-MG-house-Santosa_detal1_f";
const char kPlatePart[] = "CH1-Roadfork-MG-house-Santosa_detal2_f";
const char kLeftGear[] = "CH1-Roadfork-MG-house-Santosa_shesterlev_a";
const char kRightGear[] = "CH1-Roadfork-MG-house-Santosa_shesterprav_a";
const char kWin[] = "misc/minigame_win";

// Typed from the game's description, not read from its code or folder.
std::string ChipId(int k) {
    return std::string(kScene) + "_kn" + std::to_string(k) + "_a";
}
std::string BackId(int k) {
    return std::string(kScene) + "_back-" + std::to_string(k) + "_a";
}

// The first visit's layout: chip i stands on place kStartPlaces[i] with number kStartNumbers[i].
constexpr std::array<int, 10> kStartPlaces = {3, 2, 1, 0, 5, 8, 9, 4, 6, 7};
constexpr std::array<int, 10> kStartNumbers = {4, 2, 7, 3, 3, 8, 0, 2, 7, 4};
constexpr std::array<int, 10> kOwnNumbers = {3, 7, 2, 4, 2, 3, 7, 4, 8, 0};

class Chapter1_RoadforkSantosHouse_MiniGame : public ContentKit::SceneFixture<Game> {
protected:
    Chapter1_RoadforkSantosHouse_MiniGame() : SceneFixture(kScene) {}

    Game::Fishka *Chip(int k) { return Scene()->GetChips()[k]; }
    int Var(const std::string &name) { return kit.GameVarInt(std::string(kScene) + "_" + name, -1); }
    int StoredPlace(int k) {
        char key[16];
        std::snprintf(key, sizeof key, "Obj-%03d", k);
        return Var(key);
    }
    int Alpha(const char *id) { return ContentKit::Alpha(kit, id); }

    // A click on a chip, the pointer then resting beside it, so that the next click is no double click.
    void ClickChip(int k) {
        ASSERT_TRUE(kit.Click(ChipId(k))) << k;
        kit.MoveMouse(20, 20);
        kit.Step(40);
    }
    // Two clicks and the 1.2 s the swap keeps the input.
    void Swap(int a, int b) {
        ClickChip(a);
        ClickChip(b);
        kit.Step(85);
    }
    void GivePlate() {
        kit.Inventory()->AddItem(L"inv_CH2-615-NUMBER_o", 640, 700, 60, 60, true);
        ASSERT_TRUE(
            kit.StepUntil([&] { return kit.HasItem("CH2-615-NUMBER") && kit.Inventory()->IsIdle(); }));
    }
    void PutPlate() {
        GivePlate();
        ASSERT_TRUE(kit.UseItemOnObject("CH2-615-NUMBER", ContentKit::ApplyObject(kit)));
        ASSERT_TRUE(kit.StepUntil([&] { return Scene()->GetGameState() == 0; }, 100));
        kit.Step(60);
    }
    std::array<int, 10> Numbers() {
        std::array<int, 10> n{};
        for (int k = 0; k < 10; ++k)
            n[k] = Chip(k)->number;
        return n;
    }
    std::array<int, 10> Places() {
        std::array<int, 10> p{};
        for (int k = 0; k < 10; ++k)
            p[k] = Chip(k)->place;
        return p;
    }
    std::vector<bool> LinesLit() {
        std::vector<bool> lit;
        for (int k = 0; k < Game::kLineCount; ++k)
            lit.push_back(!Scene()->GetLineLight(k)->IsPaused());
        return lit;
    }
    // Every chip's number is the own number of the chip whose place it stands on, and it stands there.
    void ExpectConsistent() {
        for (int k = 0; k < 10; ++k) {
            Game::Fishka *owner = Chip(Chip(k)->place);
            EXPECT_EQ(Chip(k)->number, kOwnNumbers[Chip(k)->place]) << k;
            EXPECT_FLOAT_EQ(Chip(k)->mX, owner->home.x) << k;
            EXPECT_FLOAT_EQ(Chip(k)->mY, owner->home.y) << k;
        }
    }
};

TEST_F(Chapter1_RoadforkSantosHouse_MiniGame, SceneFolderHoldsEveryIdTheScriptNames) {
    std::vector<std::string> ids = {kPlate,
                                    kCover,
                                    kPlatePart,
                                    kLeftGear,
                                    kRightGear,
                                    "CH1-Roadfork-MG-house-Santosa_verno_lm",
                                    "CH1-Roadfork-MG-house-Santosa_viborknopup_lm",
                                    "CH1-Roadfork-MG-house-Santosa_viborknopdown_lm"};
    for (int k = 0; k < 10; ++k) {
        ids.push_back(ChipId(k));
        ids.push_back(BackId(k));
    }
    for (int k = 0; k < 9; ++k)
        ids.push_back(std::string(kScene) + "_svet" + std::to_string(k) + "_lm");
    EXPECT_EQ(SceneKit::Kit::MissingObjectIds(kScene, "", ids), std::vector<std::string>());
    // Every piece was built from its record: faces, backs and all lights.
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(kit.Object(ChipId(k)), Chip(k)) << k;
        EXPECT_EQ(kit.Object(BackId(k)), Chip(k)->back) << k;
        EXPECT_NE(Chip(k)->light, nullptr) << k;
    }
    for (int k = 0; k < 4; ++k)
        EXPECT_NE(Scene()->GetSelectionLight(k), nullptr) << k;
    for (int k = 0; k < 9; ++k)
        EXPECT_NE(Scene()->GetLineLight(k), nullptr) << k;
    EXPECT_EQ(kit.BoxesNaming({kScene, "apteka"}), std::vector<std::string>());
}

TEST_F(Chapter1_RoadforkSantosHouse_MiniGame, FirstVisitScramblesAndWaitsForThePlate) {
    EXPECT_EQ(Scene()->GetGameState(), 2);
    EXPECT_EQ(Places(), kStartPlaces);
    EXPECT_EQ(Numbers(), kStartNumbers);
    ExpectConsistent();
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(StoredPlace(k), kStartPlaces[k]) << k;
    EXPECT_EQ(Alpha(kPlate), 0);
    EXPECT_EQ(Alpha(kPlatePart), 0);
    EXPECT_EQ(Alpha(kCover), 255);
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(Scene()->LineHolds(k), k == 1) << k;

    // The door takes the clicks, not the chips.
    EXPECT_FALSE(kit.Click(ChipId(0)));
    ASSERT_TRUE(kit.ClickObject(ContentKit::ApplyObject(kit)));
    kit.Step(20);
    EXPECT_EQ(Scene()->GetFirstSelected(), nullptr);
    EXPECT_EQ(kit.remarks, std::vector<std::string>{"bb_there_is_an_item_missing_here"}); // casual mode

    // Another item: the remark, and the item stays in the hand.
    kit.Inventory()->AddItem(L"inv_POUCH_o", 640, 700, 60, 60, true);
    ASSERT_TRUE(kit.StepUntil([&] { return kit.HasItem("POUCH") && kit.Inventory()->IsIdle(); }));
    ASSERT_TRUE(kit.UseItemOnObject("POUCH", ContentKit::ApplyObject(kit)));
    kit.Step(30);
    EXPECT_EQ(kit.remarks.back(), "bb_you_must_try_something_else");
    EXPECT_EQ(kit.HeldItem(), "POUCH");
    EXPECT_EQ(Scene()->GetGameState(), 2);
    kit.Inventory()->ReturnHeldItem();
    ASSERT_TRUE(kit.StepUntil([&] { return kit.Inventory()->IsIdle(); }));

    PutPlate();
    EXPECT_FALSE(kit.HasItem("CH2-615-NUMBER"));
    EXPECT_EQ(kit.GameVarInt("IS_615_SANTOS_HOUSE_MG_PLACED"), 1);
    EXPECT_EQ(Var("GAME_STATE"), 0);
    EXPECT_TRUE(kit.HintTaskDone(148));
    EXPECT_FALSE(kit.HintTaskDone(149));
    EXPECT_EQ(kit.SfxPlays("Chapter1-roadfork/insert_paper"), 1);
    EXPECT_EQ(Alpha(kPlate), 255);
    EXPECT_EQ(Alpha(kPlatePart), 255);
    EXPECT_EQ(LinesLit(), (std::vector<bool>{false, true, false, false, false, false, false, false, false}));
    for (int k = 0; k < 10; ++k)
        EXPECT_TRUE(Chip(k)->light->IsPaused()) << k; // no chip stands on its own place
}

TEST_F(Chapter1_RoadforkSantosHouse_MiniGame, FourSwapsOpenTheLockAndLeave) {
    PutPlate();
    Swap(0, 3);
    EXPECT_EQ(kit.SfxPlays("Chapter1-roadfork/click_number"), 1);
    EXPECT_EQ(kit.SfxPlays("Chapter1-roadfork/change_number"), 1);
    EXPECT_EQ(StoredPlace(0), 0);
    EXPECT_EQ(StoredPlace(3), 3);
    ExpectConsistent();
    EXPECT_FALSE(Chip(0)->light->IsPaused());
    EXPECT_FALSE(Chip(3)->light->IsPaused());
    Swap(1, 2);
    Swap(4, 8);
    EXPECT_EQ(Scene()->GetGameState(), 0);
    EXPECT_EQ(kit.Scene()->GetInputLayer(), 0);
    Swap(4, 9);
    ExpectConsistent();
    EXPECT_EQ(Numbers(), (std::array<int, 10>{3, 7, 2, 4, 4, 8, 0, 2, 3, 7}));
    EXPECT_EQ(Places(), (std::array<int, 10>{0, 1, 2, 3, 7, 8, 9, 4, 5, 6}));

    // Solved 0.6 s after the check: the gears turn, and the lights of chips off their places stay off.
    EXPECT_TRUE(Scene()->IsSolved());
    EXPECT_EQ(kit.Scene()->GetInputLayer(), 1);
    EXPECT_EQ(Scene()->GetGameState(), 0);
    kit.Step(60);
    EXPECT_EQ(kit.GameVarInt(std::string(kScene) + "_GAME_STATE"), 1);
    EXPECT_EQ(kit.SfxPlays(kWin), 1);
    EXPECT_EQ(kit.SfxPlays("Chapter1-roadfork/open_mechanism"), 1);
    EXPECT_TRUE(kit.HintTaskDone(149));
    EXPECT_EQ(LinesLit(), std::vector<bool>(9, true));
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(Chip(k)->light->IsPaused(), k >= 4) << k;
    kit.Step(200);
    EXPECT_FLOAT_EQ(Scene()->GetRightGear()->mRotation, 180);
    EXPECT_FLOAT_EQ(Scene()->GetLeftGear()->mRotation, -180);

    // Three seconds after the opening the scene leaves through its back catcher.
    ASSERT_TRUE(kit.StepUntil([&] { return kit.Manager()->GetRequestedId() == kParent; }, 300));
    EXPECT_EQ(kit.BoxesNaming({kScene, kParent, "apteka", "Chapter1-roadfork/"}), std::vector<std::string>());
    EXPECT_EQ(kit.SfxPlays(kWin), 1);
}

TEST_F(Chapter1_RoadforkSantosHouse_MiniGame, SelectionIsUndoneByTheSameChipOrCancelledAcrossGroups) {
    PutPlate();
    struct Case {
        int first, second;
        const char *why;
    };
    const Case cases[] = {
        {2, 2, "the same chip twice"}, {1, 6, "upper, then lower"}, {9, 0, "lower, then upper"}};
    int clicks = 0;
    for (const Case &c : cases) {
        ClickChip(c.first);
        ++clicks;
        EXPECT_EQ(Scene()->GetFirstSelected(), Chip(c.first)) << c.why;
        EXPECT_NE(Chip(c.first)->selectionLight, nullptr) << c.why;
        ClickChip(c.second);
        EXPECT_EQ(Scene()->GetFirstSelected(), nullptr) << c.why;
        EXPECT_EQ(Scene()->GetSecondSelected(), nullptr) << c.why;
        EXPECT_EQ(Chip(c.first)->selectionLight, nullptr) << c.why;
        EXPECT_EQ(kit.Scene()->GetInputLayer(), 0) << c.why;
        EXPECT_EQ(Places(), kStartPlaces) << c.why;
        EXPECT_EQ(kit.SfxPlays("Chapter1-roadfork/click_number"), clicks) << c.why;
    }
    EXPECT_EQ(kit.SfxPlays("Chapter1-roadfork/change_number"), 0);
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(StoredPlace(k), kStartPlaces[k]) << k;

    // A chip of the other group, once cancelled, starts a selection of its own with the next click.
    ClickChip(6);
    EXPECT_EQ(Scene()->GetFirstSelected(), Chip(6));
    EXPECT_EQ(Chip(6)->selectionLight, Scene()->GetSelectionLight(2));
}

TEST_F(Chapter1_RoadforkSantosHouse_MiniGame, LeftDuringPlayComesBackAsLeft) {
    PutPlate();
    Swap(0, 3);
    Swap(5, 8);
    const std::array<int, 10> places = Places(), numbers = Numbers();
    const std::vector<bool> lines = LinesLit();

    Reenter();
    EXPECT_EQ(Scene()->GetGameState(), 0);
    EXPECT_EQ(Places(), places);
    EXPECT_EQ(Numbers(), numbers);
    ExpectConsistent();
    EXPECT_EQ(LinesLit(), lines);
    EXPECT_EQ(Alpha(kPlate), 255);

    // The game goes on from there.
    Swap(1, 2);
    EXPECT_EQ(StoredPlace(1), 1);
}

TEST_F(Chapter1_RoadforkSantosHouse_MiniGame, SkipSendsEveryChipHomeAndOpensTheLock) {
    PutPlate();
    Swap(0, 3);
    Mire::HintPanelBtn *skip = ContentKit::ChargeSkipButton(kit, Scene());
    ASSERT_NE(skip, nullptr);
    int x = 0, y = 0;
    ASSERT_TRUE(kit.PointOfObject(skip, x, y));
    kit.ClickAt(x, y);
    EXPECT_EQ(Scene()->GetGameState(), 1);
    EXPECT_EQ(kit.SfxPlays(kWin), 1);
    EXPECT_EQ(kit.Scene()->GetInputLayer(), 1);
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(StoredPlace(k), k) << k;

    kit.Step(100); // the chips' moves take 0.9 s
    EXPECT_EQ(Numbers(), kOwnNumbers);
    ExpectConsistent();
    EXPECT_FALSE(kit.HintTaskDone(149));
    kit.Step(25);
    EXPECT_TRUE(kit.HintTaskDone(149));
    EXPECT_EQ(kit.SfxPlays("Chapter1-roadfork/open_mechanism"), 1);
    EXPECT_EQ(kit.SfxPlays(kWin), 1);
    ASSERT_TRUE(kit.StepUntil([&] { return kit.Manager()->GetRequestedId() == kParent; }, 400));
    EXPECT_EQ(kit.GameVarInt(std::string(kScene) + "_GAME_STATE"), 1);
}

// The swap that solves the lock saves the chips at once and the state only when the mechanism opens: a
// player who quits in between finds the lock opening as soon as the game is entered again.
TEST_F(Chapter1_RoadforkSantosHouse_MiniGame, ALockLeftBetweenTheSolvingSwapAndTheOpeningOpensOnReturn) {
    PutPlate();
    Swap(0, 3);
    Swap(1, 2);
    Swap(4, 8);
    Swap(4, 9);
    ASSERT_TRUE(Scene()->IsSolved());
    ASSERT_EQ(Scene()->GetGameState(), 0);
    Reenter();
    EXPECT_EQ(kit.Scene()->GetInputLayer(), 1);
    EXPECT_EQ(Places(), (std::array<int, 10>{0, 1, 2, 3, 7, 8, 9, 4, 5, 6}));
    ASSERT_TRUE(kit.StepUntil([&] { return Scene()->GetGameState() == 1; }, 100));
    EXPECT_TRUE(kit.HintTaskDone(149));
    EXPECT_EQ(kit.SfxPlays("Chapter1-roadfork/open_mechanism"), 1);
    ASSERT_TRUE(kit.StepUntil([&] { return kit.Manager()->GetRequestedId() == kParent; }, 400));
    EXPECT_EQ(kit.BoxesNaming({kScene, kParent, "apteka", "Chapter1-roadfork/"}), std::vector<std::string>());
}

// Without a scene: of every layout the swaps can reach (chips swap within their group only), exactly two
// satisfy the nine lines, and from the first visit's layout the nearer is four swaps away, the other seven.
TEST(Chapter1_RoadforkSantosHouse_MiniGame_Lines, TwoLayoutsSolveItAndTheNearerIsFourSwapsAway) {
    using Places = std::array<int, 10>;
    const auto solved = [](const Places &places) {
        std::array<int, 10> numbers{};
        for (int k = 0; k < 10; ++k)
            numbers[k] = kOwnNumbers[places[k]];
        for (int line = 0; line < Game::kLineCount; ++line)
            if (!Game::LineHoldsFor(line, numbers)) return false;
        return true;
    };
    // Breadth first over the swaps from the first visit's layout.
    std::map<Places, int> distance = {{kStartPlaces, 0}};
    std::queue<Places> next;
    next.push(kStartPlaces);
    while (!next.empty()) {
        const Places at = next.front();
        next.pop();
        for (int a = 0; a < 10; ++a)
            for (int b = a + 1; b < 10; ++b) {
                if ((a < 4) != (b < 4)) continue;
                Places to = at;
                std::swap(to[a], to[b]);
                if (distance.emplace(to, distance[at] + 1).second) next.push(to);
            }
    }
    EXPECT_EQ(distance.size(), 24u * 720u);
    std::map<Places, int> solutions;
    for (const auto &[places, swaps] : distance)
        if (solved(places)) solutions.emplace(places, swaps);
    const Places own = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, other = {0, 1, 2, 3, 7, 8, 9, 4, 5, 6};
    EXPECT_EQ(solutions, (std::map<Places, int>{{own, 7}, {other, 4}}));
    EXPECT_FALSE(solved(kStartPlaces));
}

} // namespace Chapter1_RoadforkSantosHouse_MiniGame_test
