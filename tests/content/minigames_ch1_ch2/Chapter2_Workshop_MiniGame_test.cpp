// The workshop table played as a player meets it: cards carried from the box into the device's pairs
// through the window until every lamp lights, cards sent back to the box, the lever flying them home, the
// skip, the table left half played and taken up again from its saved cards, and the door of the
// mini-games' hall. The lamp rule, the reset's pairing and the id numbers are checked without a scene.
#include "content/minigames_ch1_ch2/Chapter2_Workshop_MiniGame.h"
#include "objects/ObjMouseListener.h"
#include "objects/Sprite.h"
#include "platform/MireString.h"
#include "tests/content/ContentKit.h"
#include "tests/content/MiniGameTestKit.h"
#include "tests/content/minigames_ch1_ch2/GameOnText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Chapter2_Workshop_MiniGame_test {

using Game = Mire::Chapter2_Workshop_MiniGame;

const char kScene[] = "CH2-Workshop-MG-table";
const char kWorkshop[] = "CH2-Workshop";
const std::string kPrefix = "CH2-Workshop-MG-table_";

// The placeholder folder, typed from its own text: ten box slots (cards 1 2 5 6 8 9 -9 -8 -4 -3, list
// positions 0..9), then ten device slots (list positions 10..19), two to a pair; the lamps' sums.
const std::vector<std::string> kBoxIds = {"boxCard01_001", "boxCard02_002", "boxCard03_005", "boxCard04_006",
                                          "boxCard05_008", "boxCard06_009", "boxCard07_-09", "boxCard08_-08",
                                          "boxCard09_-04", "boxCard10_-03"};
const std::vector<int> kBoxValues = {1, 2, 5, 6, 8, 9, -9, -8, -4, -3};
const std::vector<std::string> kDeviceIds = {
    "inDeviceCard00_09", "inDeviceCard01_-8", "inDeviceCard02_08", "inDeviceCard03_-3", "inDeviceCard04_06",
    "inDeviceCard05_01", "inDeviceCard06_05", "inDeviceCard07_-9", "inDeviceCard08_02", "inDeviceCard09_-4"};
const std::vector<int> kSolution = {9, -8, 8, -3, 6, 1, 5, -9, 2, -4};
const std::vector<std::string> kLampIds = {"LampConnect00_01", "LampConnect02_05", "LampConnect04_07",
                                           "LampConnect06_-4", "LampConnect08_-2"};

int BoxOf(int value) {
    for (size_t k = 0; k < kBoxValues.size(); ++k)
        if (kBoxValues[k] == value) return int(k);
    return -1;
}

TEST(Chapter2_Workshop_MiniGame_Rules, ALampNeedsTwoCardsAddingUpToItsSum) {
    const struct {
        int first, second, target;
        bool lit;
    } cases[] = {{9, -8, 1, true}, {5, -9, -4, true}, {9, -9, 0, true},   {1, 0, 1, false},
                 {0, 1, 1, false}, {0, 0, 0, false},  {2, -3, -2, false}, {8, -3, 6, false}};
    for (const auto &c : cases)
        EXPECT_EQ(Game::PairLights(c.first, c.second, c.target), c.lit)
            << c.first << " + " << c.second << " for " << c.target;
}

TEST(Chapter2_Workshop_MiniGame_Rules, NumbersAtTheEndOfIds) {
    const struct {
        const char *id;
        int fromEnd, count, number;
    } cases[] = {{"CH2-Workshop-MG-table_inDeviceCard07_-9", 2, 2, -9},
                 {"CH2-Workshop-MG-table_inDeviceCard07_-9", 5, 2, 7},
                 {"CH2-Workshop-MG-table_boxCard08_-08", 3, 3, -8},
                 {"CH2-Workshop-MG-table_boxCard06_009", 3, 3, 9},
                 {"CH2-Workshop-MG-table_LampConnect08_+5", 2, 2, 5},
                 {"slot_4x", 2, 2, 4}, // the reading stops at the first other character
                 {"slot_x4", 2, 2, 0},
                 {"slot_-", 1, 1, 0},
                 {"ab", 3, 3, 0}}; // shorter than asked
    for (const auto &c : cases)
        EXPECT_EQ(Game::NumberAtEnd(c.id, c.fromEnd, c.count), c.number) << c.id << " " << c.fromEnd;
}

// The reset pairs each slot that must change with the first untaken slot holding its card that is not
// itself where it belongs; a card nowhere on the board (the one in hand) flies from nowhere.
TEST(Chapter2_Workshop_MiniGame_Rules, ResetFlightsPairEachSlotWithTheFirstFreeCard) {
    using Flights = std::vector<std::pair<int, int>>;
    const struct {
        std::vector<int> values, targets;
        Flights flights;
    } cases[] = {
        {{0, 0, 3, 4}, {3, 4, 0, 0}, {{2, 0}, {3, 1}}},
        {{3, 0, 3}, {3, 3, 0}, {{2, 1}}},               // slot 0 keeps its card, it is on its target
        {{5, 5, 0, 0}, {0, 0, 5, 5}, {{0, 2}, {1, 3}}}, // equal cards are each taken once
        {{0, 0}, {7, 0}, {}},                           // the card is in hand
        {{4, 6}, {6, 4}, {{1, 0}, {0, 1}}},
        {{2, 0}, {2, 0}, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Game::ResetFlights(c.values, c.targets), c.flights);
}

class Chapter2_Workshop_MiniGame : public ContentKit::SceneFixture<Game> {
protected:
    Chapter2_Workshop_MiniGame() : SceneFixture(kScene) {}

    int State() { return kit.GameVarInt(std::string(kScene) + "_GAME_STATE", -1); }
    std::vector<int> Values() {
        std::vector<int> values;
        for (int i = 0; i < Scene()->GetSlotCount(); ++i)
            values.push_back(Scene()->GetSlotValue(i));
        return values;
    }
    std::vector<int> Saved(const char *key = "CHIP_DATA_") {
        std::vector<int> values;
        for (int i = 0; i < 20; ++i)
            values.push_back(kit.GameVarInt(std::string(kScene) + "_" + key + std::to_string(i), 99));
        return values;
    }
    static std::vector<int> StartLayout() {
        std::vector<int> values = kBoxValues;
        values.resize(20, 0);
        return values;
    }
    std::vector<bool> Lit() {
        std::vector<bool> lit;
        for (int i = 0; i < Scene()->GetLampCount(); ++i)
            lit.push_back(Scene()->IsLampLit(i));
        return lit;
    }
    int Alpha(const std::string &suffix) { return ContentKit::Alpha(kit, kPrefix + suffix); }

    // Takes the card of the box slot through the window.
    void TakeFromBox(int value) {
        ASSERT_TRUE(kit.Click(kPrefix + kBoxIds[size_t(BoxOf(value))])) << value;
        ASSERT_TRUE(Scene()->IsCarrying()) << value;
    }
    void TakeFromDevice(int slot) {
        ASSERT_TRUE(kit.Click(kPrefix + kDeviceIds[size_t(slot)])) << slot;
        ASSERT_TRUE(Scene()->IsCarrying()) << slot;
    }
    // The card in hand pressed down where the slot lies, on the carrier that covers the table.
    void PressOn(const std::string &suffix) {
        int x = 0, y = 0;
        ASSERT_TRUE(kit.SpotOf(kPrefix + suffix, x, y)) << suffix;
        kit.ClickAt(x, y);
        ASSERT_FALSE(Scene()->IsCarrying()) << suffix;
    }
    void Lay(int value, int slot) {
        TakeFromBox(value);
        PressOn(kDeviceIds[size_t(slot)]);
    }
    void WaitForInput() {
        ASSERT_TRUE(kit.StepUntil([&] { return Scene()->GetInputLayer() == 0; }, 500));
    }
    float LeverRotation() { return kit.Object(kPrefix + "reset1_a")->mRotation; }
};

TEST_F(Chapter2_Workshop_MiniGame, SceneFolderHoldsEveryIdTheGameNames) {
    std::vector<std::string> ids = {kPrefix + "reset1_a", kPrefix + "svetfinal_lm"};
    for (const auto *list : {&kBoxIds, &kDeviceIds, &kLampIds})
        for (const std::string &suffix : *list)
            ids.push_back(kPrefix + suffix);
    EXPECT_EQ(SceneKit::Kit::MissingObjectIds(kScene, "", ids), std::vector<std::string>());
    ASSERT_EQ(Scene()->GetSlotCount(), 20);
    EXPECT_EQ(Scene()->GetLampCount(), 5);
    // Each box slot shows its card's picture of the table.
    const char *pictures[] = {"f15", "f4", "f6", "f14", "f12", "f9", "f10", "f8", "f11", "f16"};
    for (int k = 0; k < 10; ++k) {
        auto *slot = dynamic_cast<Mire::Sprite *>(kit.Object(kPrefix + kBoxIds[size_t(k)]));
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->GetImageId(), Mire::WidenString("IMAGE_" + kPrefix + pictures[k] + "poz1_a")) << k;
    }
    EXPECT_EQ(kit.BoxesNaming({kScene, "Sounds/", "IMAGE_", "Text::", "not found"}),
              std::vector<std::string>());
}

// The first opening is in play at once with the box's layout saved twice and every lamp dark. A card
// alone in a pair never lights it, even one equal to the sum; taking a card from a lit pair puts its lamp
// out at once. Laying the solution lights the lamps one by one; the last card shuts the board, swings the
// lever to -23 degrees and wins, and the table leads back to the workshop. Opened again it shows the same
// cards and leaves after 0.2 s.
TEST_F(Chapter2_Workshop_MiniGame, PlayedToTheWinThroughTheWindow) {
    EXPECT_EQ(State(), 0);
    EXPECT_EQ(Saved(), StartLayout());
    EXPECT_EQ(Saved("CHIP_DATA_RESET"), StartLayout());
    EXPECT_EQ(Lit(), std::vector<bool>(5, false));
    EXPECT_EQ(Alpha(kDeviceIds[0]), 0);

    TakeFromBox(1);
    EXPECT_EQ(kit.SfxPlays("CH2-Workshop/mg_button"), 1);
    EXPECT_EQ(Saved(), StartLayout()); // a take alone is not saved
    kit.Step(41);
    EXPECT_EQ(Alpha(kBoxIds[0]), 0);
    PressOn(kDeviceIds[5]); // pair 2 wants 7: a single 1 is no 7
    EXPECT_EQ(Scene()->GetSlotValue(15), 1);
    EXPECT_EQ(Alpha(kDeviceIds[5]), 255);
    EXPECT_EQ(kit.SfxPlays("CH2-Workshop/mg_button"), 2);
    EXPECT_EQ(Saved()[15], 1);
    EXPECT_EQ(Saved()[0], 0);

    Lay(9, 0);
    Lay(-8, 1);
    EXPECT_EQ(Lit(), (std::vector<bool>{true, false, false, false, false}));
    EXPECT_EQ(kit.SfxPlays("CH2-Workshop/mg_light_on"), 1);
    // Pair 0 wants 1: a 1 laid alone beside it does not light it, a lamp lights from two cards only.
    // Laid and taken again at once: the lamp's light-up and the card's fade-in both stop short.
    TakeFromDevice(1);
    EXPECT_EQ(Lit(), std::vector<bool>(5, false)); // out at once, before the card lands anywhere
    kit.Step(5);
    PressOn(kDeviceIds[1]);
    EXPECT_TRUE(Scene()->IsLampLit(0));
    TakeFromDevice(1);
    kit.Step(50);
    EXPECT_EQ(Alpha(kLampIds[0]), 0);
    EXPECT_EQ(Scene()->GetCardInHand()->mAlpha, 255);
    PressOn(kDeviceIds[1]);
    EXPECT_TRUE(Scene()->IsLampLit(0));
    EXPECT_EQ(kit.SfxPlays("CH2-Workshop/mg_light_on"), 3);

    Lay(8, 2); // laid before its fade-in ended: the card in hand stays out of sight
    kit.Step(50);
    EXPECT_EQ(Scene()->GetCardInHand()->mAlpha, 0);
    Lay(-3, 3);
    Lay(6, 4);
    Lay(5, 6);
    Lay(-9, 7);
    Lay(2, 8);
    EXPECT_EQ(Lit(), (std::vector<bool>{true, true, true, true, false}));
    EXPECT_EQ(State(), 0);
    Lay(-4, 9);
    EXPECT_EQ(Lit(), std::vector<bool>(5, true));
    EXPECT_EQ(kit.SfxPlays("CH2-Workshop/mg_light_on"), 7);
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    kit.Step();
    EXPECT_EQ(State(), 1);
    EXPECT_TRUE(kit.HintTaskDone(159));
    std::vector<int> won(10, 0);
    won.insert(won.end(), kSolution.begin(), kSolution.end());
    EXPECT_EQ(Saved(), won);
    EXPECT_EQ(Saved("CHIP_DATA_RESET"), StartLayout());
    kit.Step(65);
    EXPECT_NEAR(LeverRotation(), -23.0f, 0.01f);
    EXPECT_EQ(kit.SceneId(), kScene);
    MiniGameTestKit::ExpectLeavesFor(kit, kScene, kWorkshop);

    ASSERT_TRUE(kit.EnterScene(kScene));
    EXPECT_EQ(Scene()->GetGameState(), 1);
    EXPECT_EQ(Values(), won);
    EXPECT_EQ(Lit(), std::vector<bool>(5, true));
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    MiniGameTestKit::ExpectLeavesFor(kit, kScene, kWorkshop);
}

// A card pressed down off the device, or on a slot that holds a card, flies to the empty box slot nearest
// the press (not necessarily its own), saved at once and shown when it lands; the board is shut meanwhile.
TEST_F(Chapter2_Workshop_MiniGame, CardsGoBackToTheNearestEmptyBoxSlot) {
    Lay(6, 4); // box slot 3 is empty now
    kit.Step(41);
    TakeFromBox(1);
    PressOn(kDeviceIds[4]); // occupied: box slot 3 lies nearer than slot 0
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    EXPECT_EQ(Scene()->GetSlotValue(3), 1);
    EXPECT_EQ(Scene()->GetSlotValue(0), 0);
    EXPECT_EQ(Scene()->GetSlotValue(14), 6);
    EXPECT_EQ(Saved()[3], 1);
    EXPECT_EQ(Alpha(kBoxIds[3]), 0); // still on its way
    WaitForInput();
    EXPECT_EQ(Alpha(kBoxIds[3]), 255);

    // Off the device, to the left of the box's first slot: back to slot 0.
    TakeFromBox(-3);
    kit.ClickAt(20, 300);
    EXPECT_FALSE(Scene()->IsCarrying());
    WaitForInput();
    EXPECT_EQ(Scene()->GetSlotValue(0), -3);
    EXPECT_EQ(Scene()->GetSlotValue(9), 0);
    EXPECT_EQ(Alpha(kBoxIds[0]), 255);
    EXPECT_EQ(kit.SfxPlays("CH2-Workshop/mg_button"), 4); // three takes and one laying; returns are silent
}

// The lever during play: the cards not in their first places fly back over 3.0 s with the board shut, the
// cards already home stay, the first visit's layout is saved at once and shows when the flights end; the
// lever swings to 23 degrees and back.
TEST_F(Chapter2_Workshop_MiniGame, LeverFliesTheCardsBackToTheFirstLayout) {
    Lay(9, 0);
    Lay(1, 5);
    kit.Step(41); // the box slots' fades end
    ASSERT_TRUE(kit.Click(kPrefix + "reset1_a"));
    EXPECT_EQ(kit.SfxPlays("CH2-Workshop/reset"), 1);
    EXPECT_EQ(Values(), StartLayout());
    EXPECT_EQ(Saved(), StartLayout());
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    kit.Step(10);
    EXPECT_EQ(Alpha(kDeviceIds[0]), 0);       // the card left the device at once ...
    EXPECT_EQ(Alpha(kBoxIds[BoxOf(9)]), 0);   // ... and is not home yet
    EXPECT_EQ(Alpha(kBoxIds[BoxOf(5)]), 255); // a card that never moved stays shown
    int steps = 10; // counted with the lever's swing, up and home again in 0.6 s each
    ASSERT_TRUE(kit.StepUntil([&] { return ++steps, LeverRotation() > 22.99f; }, 62));
    ASSERT_TRUE(kit.StepUntil([&] { return ++steps, LeverRotation() < 0.01f; }, 62));
    kit.Step(280 - steps); // 2.8 s after the press
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    WaitForInput();
    kit.Step(6);
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(Alpha(kBoxIds[size_t(k)]), 255) << k;
    EXPECT_EQ(Lit(), std::vector<bool>(5, false));
    EXPECT_EQ(State(), 0);
    Lay(-4, 9); // and the table plays on
    EXPECT_EQ(Scene()->GetSlotValue(19), -4);
}

// The skip flies every card to its solution slot, leaving the box empty; 2.95 s later the lamps light and
// the win leads back to the workshop.
TEST_F(Chapter2_Workshop_MiniGame, SkipLaysTheSolutionAndWins) {
    Lay(-4, 0);
    MiniGameTestKit::PressSkipButton(kit, Scene());
    EXPECT_EQ(State(), 1);
    std::vector<int> solved(10, 0);
    solved.insert(solved.end(), kSolution.begin(), kSolution.end());
    EXPECT_EQ(Values(), solved);
    EXPECT_EQ(Saved(), solved);
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    EXPECT_EQ(kit.SfxPlays("CH2-Workshop/reset"), 1);
    kit.Step(250);
    EXPECT_EQ(Lit(), std::vector<bool>(5, false));
    ASSERT_TRUE(kit.StepUntil([&] { return Scene()->IsLampLit(4); }, 60));
    EXPECT_EQ(Lit(), std::vector<bool>(5, true));
    kit.Step();
    EXPECT_TRUE(kit.HintTaskDone(159));
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(Alpha(kBoxIds[size_t(k)]), 0) << k;
    MiniGameTestKit::ExpectLeavesFor(kit, kScene, kWorkshop);
}

// Left half played, the table comes back from its saved cards alone, its lit pairs lit; a card in hand when
// the player left lies where it was taken from.
TEST_F(Chapter2_Workshop_MiniGame, ReenteredFromItsSavedCards) {
    Lay(8, 2);
    Lay(-3, 3);
    Lay(2, 8);
    TakeFromDevice(8);
    Reenter();
    EXPECT_EQ(State(), 0);
    std::vector<int> expected = StartLayout();
    expected[size_t(BoxOf(8))] = expected[size_t(BoxOf(-3))] = expected[size_t(BoxOf(2))] = 0;
    expected[12] = 8;
    expected[13] = -3;
    expected[18] = 2;
    EXPECT_EQ(Values(), expected);
    EXPECT_EQ(Lit(), (std::vector<bool>{false, true, false, false, false}));
    EXPECT_EQ(Alpha(kDeviceIds[8]), 255);
    EXPECT_EQ(Alpha(kBoxIds[BoxOf(2)]), 0);
    EXPECT_FALSE(Scene()->IsCarrying());
    EXPECT_EQ(Saved("CHIP_DATA_RESET"), StartLayout());
}

// Through the door of the mini-games' hall.
TEST_F(Chapter2_Workshop_MiniGame, EnteredThroughTheHallsDoor) {
    ASSERT_TRUE(kit.EnterScene("PH_MiniGames"));
    kit.Step(50);
    ASSERT_TRUE(kit.Click("PH_MiniGames_to_CH2_Workshop_MG_table"));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() == kScene; }, 300));
    ASSERT_NE(Scene(), nullptr);
    kit.Step(30);
    Lay(5, 6);
    EXPECT_EQ(Scene()->GetSlotValue(16), 5);
}

// A folder whose solution leaves a lamp dark: the skip has stored the game as won before the lamps are
// tested, and the end of the flights still runs the win and leads back instead of keeping the board shut.
TEST(Chapter2_Workshop_MiniGameFolder, SkipWithADarkLampStillEnds) {
    const std::string text =
        "scene SCENE_DEFAULT\nscene CH2-Workshop\nscene CH2-Workshop-MG-table\n"
        "picture KIT_CARD 80 100 #c0b090 Card\npicture KIT_LAMP 60 40 #ffe070 Lamp\n" +
        GameOnText::SpriteNode(kPrefix + "boxCard01_005", "KIT_CARD", 200, 300, 80, 100, 10) +
        GameOnText::SpriteNode(kPrefix + "boxCard02_006", "KIT_CARD", 300, 300, 80, 100, 10) +
        GameOnText::SpriteNode(kPrefix + "inDeviceCard00_05", "KIT_CARD", 700, 300, 80, 100, 10) +
        GameOnText::SpriteNode(kPrefix + "inDeviceCard01_06", "KIT_CARD", 800, 300, 80, 100, 10) +
        GameOnText::SpriteNode(kPrefix + "LampConnect00_12", "KIT_LAMP", 750, 200, 60, 40, 9);
    std::unique_ptr<ContentKit::Kit> started = GameOnText::Enter("workshopdark", text, kScene);
    ASSERT_NE(started, nullptr);
    ContentKit::Kit &kit = *started;
    auto *game = dynamic_cast<Game *>(kit.Scene());
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->GetSlotCount(), 4);
    MiniGameTestKit::PressSkipButton(kit, game);
    kit.Step(310);
    EXPECT_FALSE(game->IsLampLit(0)); // 5 + 6 is no 12
    EXPECT_EQ(kit.GameVarInt(std::string(kScene) + "_GAME_STATE", -1), 1);
    EXPECT_TRUE(kit.HintTaskDone(159));
    MiniGameTestKit::ExpectLeavesFor(kit, kScene, kWorkshop);
    // The small table leaves out the rest of the game's pictures on purpose.
    kit.unansweredLookups.clear();
}

} // namespace Chapter2_Workshop_MiniGame_test
