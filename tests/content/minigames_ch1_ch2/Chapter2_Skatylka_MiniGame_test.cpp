// The casket of Morgana's room played as a player meets it: the spider's part put in through the cover,
// legs pressed through the window until every one is up, the casket opening and the key taken; the reset
// button, the skip button, and the casket left and taken up again from its saved legs.
#include "content/minigames_ch1_ch2/Chapter2_Skatylka_MiniGame.h"
#include "framework/MireProfile.h"
#include "platform/MireString.h"
#include "tests/content/ContentKit.h"
#include "tests/content/minigames_ch1_ch2/GameOnText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Chapter2_Skatylka_MiniGame_test {

using Game = Mire::Chapter2_Skatylka_MiniGame;

const char kScene[] = "CH2-Morgana-room-mg-shkatulka";
const char kRoom[] = "CH2-MorganaRoom";
const std::string kPrefix = "CH2-Morgana-room-mg-shkatulka_";

// Typed from the game's description: the leg's one-based number stands seven characters before the end,
// and a "1" three characters before the end marks the down picture.
std::string LegPicture(int leg, bool down) {
    return kPrefix + "lapa" + std::to_string(leg + 1) + "poz" + (down ? "1" : "2") + "_a";
}

// Bit i: leg i down.
uint8_t Bits(const std::vector<int> &legs) {
    uint8_t bits = 0;
    for (int leg : legs)
        bits = uint8_t(bits | (1u << leg));
    return bits;
}
const uint8_t kStart = Bits({0, 3, 5, 6, 7});

TEST(Chapter2_Skatylka_MiniGame_Ring, PressFlipsTheLegAndItsNeighbours) {
    EXPECT_EQ(Game::PressOnRing(0, 0), Bits({7, 0, 1}));
    EXPECT_EQ(Game::PressOnRing(0, 7), Bits({6, 7, 0}));
    EXPECT_EQ(Game::PressOnRing(0, 3), Bits({2, 3, 4}));
    uint8_t pattern = 0;
    for (int i = 0; i < 8; ++i)
        pattern = uint8_t(pattern | (Game::kStartPattern[size_t(i)] << i));
    EXPECT_EQ(pattern, kStart);
    // Legs 1, 2 and 6 lift the start pattern in any order.
    for (const std::vector<int> &order : {std::vector<int>{1, 2, 6}, {6, 2, 1}, {2, 6, 1}}) {
        uint8_t down = kStart;
        for (int leg : order)
            down = Game::PressOnRing(down, leg);
        EXPECT_EQ(down, 0);
    }
    // Every pattern has exactly one set of legs that lifts it.
    for (int start = 0; start < 256; ++start) {
        int solutions = 0;
        for (int set = 0; set < 256; ++set) {
            uint8_t down = uint8_t(start);
            for (int leg = 0; leg < 8; ++leg)
                if (set & (1 << leg)) down = Game::PressOnRing(down, leg);
            solutions += down == 0;
        }
        EXPECT_EQ(solutions, 1) << start;
    }
}

class Chapter2_Skatylka_MiniGame : public ContentKit::SceneFixture<Game> {
protected:
    Chapter2_Skatylka_MiniGame() : SceneFixture(kScene) {}

    int State() { return kit.GameVarInt(std::string(kScene) + "_GAME_STATE", -1); }
    static std::wstring LegKey(int i) {
        return Mire::WidenString(std::string(kScene) + "_IsLegDown-" + std::to_string(i));
    }
    // The saved flags; a missing one reads as up here, so that only what was written counts as down.
    std::vector<bool> SavedDown() {
        std::vector<bool> down;
        for (int i = 0; i < 8; ++i)
            down.push_back(Mire::Profile::GetInstance()->GetBool(LegKey(i), false));
        return down;
    }
    int Alpha(const std::string &suffix) { return ContentKit::Alpha(kit, kPrefix + suffix); }
    // A click (with the item held, or an empty hand) where the picture lies: until the part is in, what
    // covers the spider takes it.
    void ClickWhereItLies(const std::string &item, const std::string &pictureId) {
        ContentKit::ClickWithItemWhere(kit, item, pictureId);
    }
    void PutThePartIn() {
        MiniGameTestKit::GiveItem(kit, "CH2-PART-OF-SPIDER");
        ClickWhereItLies("CH2-PART-OF-SPIDER", kPrefix + "payk1_f");
        ASSERT_EQ(State(), 0);
        kit.Step(40);
    }
    // A press of the leg as a player makes it, on whichever of its pictures is shown; waits for the flip.
    void Press(int leg) {
        ASSERT_TRUE(kit.Click(LegPicture(leg, Scene()->IsLegDown(leg)))) << leg;
        kit.Step();
        EXPECT_EQ(Scene()->GetInputLayer(), 1);
        ASSERT_TRUE(ContentKit::WaitForInput(kit)) << leg;
        kit.Step(3); // the fades end with the flip's last step
    }
    void ExpectLegsShown() {
        for (int i = 0; i < 8; ++i) {
            const bool down = Scene()->IsLegDown(i);
            SCOPED_TRACE(i);
            EXPECT_EQ(kit.Object(LegPicture(i, down))->mAlpha, 255);
            EXPECT_TRUE(kit.Object(LegPicture(i, down))->IsMouseActive());
            EXPECT_EQ(kit.Object(LegPicture(i, !down))->mAlpha, 0);
            EXPECT_FALSE(kit.Object(LegPicture(i, !down))->IsMouseActive());
        }
    }
    // The opened casket: state 4, the blocker over the legs, the key ready to take after the lid.
    void ExpectOpened() {
        EXPECT_EQ(State(), 4);
        ASSERT_NE(Scene()->GetBlocker(), nullptr);
        ASSERT_TRUE(kit.StepUntil([&] { return Alpha("detal_a") == 255; }, 400));
        EXPECT_EQ(Alpha("open_f"), 255);
        EXPECT_EQ(Alpha("fon2_f"), 0);
        EXPECT_EQ(Alpha("medalionpoz2_a"), 255);
        EXPECT_EQ(Alpha("medalionpoz1_a"), 0);
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(kit.Object(LegPicture(i, false))->mAlpha, 0) << i;
            EXPECT_EQ(kit.Object(LegPicture(i, true))->mAlpha, 0) << i;
        }
    }
    void TakeTheKey() {
        ASSERT_TRUE(kit.Click(kPrefix + "detal_a"));
        ASSERT_TRUE(kit.StepUntil([&] { return kit.HasItem("CH2-WORKSHOP-KEY"); }, 200));
        EXPECT_EQ(State(), 1);
        EXPECT_TRUE(kit.HintTaskDone(184));
        MiniGameTestKit::ExpectLeavesFor(kit, kScene, kRoom);
    }
};

TEST_F(Chapter2_Skatylka_MiniGame, SceneFolderHoldsEveryIdTheGameNames) {
    std::vector<std::string> ids;
    for (const char *suffix : {"open_f", "fon2_f", "payk1_f", "payk2final_a", "zamok1_a", "zamok2_a",
                               "medalionpoz1_a", "medalionpoz2_a", "svetmedalion_lm", "svetpayk1_lm",
                               "detalpayka_a", "reset1_a", "reset2_a", "detal_a"})
        ids.push_back(kPrefix + suffix);
    for (int i = 0; i < 8; ++i) {
        ids.push_back(LegPicture(i, false));
        ids.push_back(LegPicture(i, true));
    }
    EXPECT_EQ(SceneKit::Kit::MissingObjectIds(kScene, "", ids), std::vector<std::string>());
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(kit.Object(LegPicture(i, false)), Scene()->GetLegPicture(i, false)) << i;
        EXPECT_EQ(kit.Object(LegPicture(i, true)), Scene()->GetLegPicture(i, true)) << i;
    }
    EXPECT_EQ(kit.Object(kPrefix + "detal_a"), Scene()->GetPrize());
    EXPECT_EQ(kit.BoxesNaming({kScene, "Sounds/", "IMAGE_", "Text::", "not found"}),
              std::vector<std::string>());
}

// The first opening waits for the spider's part: the legs stand in the start pattern behind the cover, an
// empty hand hears what is missing, another item is refused; the part lights the spider and starts play.
TEST_F(Chapter2_Skatylka_MiniGame, ThePartGoesInFirst) {
    EXPECT_EQ(State(), 2);
    EXPECT_EQ(SavedDown(), (std::vector<bool>{true, false, false, true, false, true, true, true}));
    ExpectLegsShown();
    EXPECT_EQ(Alpha("detalpayka_a"), 0);
    EXPECT_EQ(Alpha("open_f"), 0);
    EXPECT_EQ(Alpha("reset2_a"), 0);

    const int flips = kit.SfxPlays("CH2-MorganaRoom/change_spider_leg");
    kit.remarks.clear();
    ClickWhereItLies("NOTHING", LegPicture(1, false));
    EXPECT_EQ(kit.remarks, std::vector<std::string>{"bb_there_is_an_item_missing_here"});
    EXPECT_EQ(kit.SfxPlays("CH2-MorganaRoom/change_spider_leg"), flips); // the cover took the press
    MiniGameTestKit::GiveItem(kit, "CH2-SPIDER-KEY");
    kit.remarks.clear();
    ClickWhereItLies("CH2-SPIDER-KEY", kPrefix + "payk1_f");
    EXPECT_EQ(kit.remarks, std::vector<std::string>{"bb_you_must_try_something_else"});
    EXPECT_TRUE(kit.HasItem("CH2-SPIDER-KEY"));
    EXPECT_EQ(State(), 2);
    EXPECT_FALSE(Mire::GetGameVarBool(L"IsInsertCH2-PART-OF-SPIDER"));

    PutThePartIn();
    EXPECT_TRUE(Mire::GetGameVarBool(L"IsInsertCH2-PART-OF-SPIDER"));
    EXPECT_FALSE(kit.HasItem("CH2-PART-OF-SPIDER"));
    EXPECT_TRUE(kit.HintTaskDone(183));
    EXPECT_EQ(kit.SfxPlays("CH2-MorganaRoom/insert_spider_part"), 1);
    EXPECT_EQ(Alpha("detalpayka_a"), 255);

    // The same press that the cover took before now flips legs 0, 1 and 2.
    Press(1);
    EXPECT_EQ(SavedDown(), (std::vector<bool>{false, true, true, true, false, true, true, true}));
    ExpectLegsShown();
}

// The legs lie on a ring: a press of the last leg flips the first as well, a press of the first the last;
// the three legs of each press, and only those, are saved and shown turned.
TEST_F(Chapter2_Skatylka_MiniGame, PressesAtTheEndsFlipAcrossTheRing) {
    PutThePartIn();
    const struct {
        int leg;
        std::vector<bool> down;
    } presses[] = {
        {7, {false, false, false, true, false, true, false, false}},
        {0, {true, true, false, true, false, true, false, true}},
    };
    for (const auto &press : presses) {
        SCOPED_TRACE(press.leg);
        Press(press.leg);
        EXPECT_EQ(SavedDown(), press.down);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(Scene()->IsLegDown(i), press.down[size_t(i)]) << i;
        ExpectLegsShown();
    }
}

// Legs 1, 2 and 6 pressed through the window lift every leg; 0.34 s later the casket opens, the lid 2.5 s
// after that, and taking the key wins and leads back to the room. Opened again it leaves at once.
TEST_F(Chapter2_Skatylka_MiniGame, SolvedByPressingLegsAndTakingTheKey) {
    PutThePartIn();
    Press(6);
    Press(2);
    EXPECT_EQ(State(), 0);
    EXPECT_EQ(Scene()->GetBlocker(), nullptr);
    Press(1);
    EXPECT_EQ(SavedDown(), std::vector<bool>(8, false));
    EXPECT_EQ(kit.SfxPlays("CH2-MorganaRoom/change_spider_leg"), 3);
    ASSERT_TRUE(kit.StepUntil([&] { return State() == 4; }, 60));
    EXPECT_EQ(kit.SfxPlays("CH2-MorganaRoom/open_box_02"), 1);
    kit.Step(50);
    EXPECT_EQ(Alpha("zamok2_a"), 255);
    EXPECT_EQ(Alpha("payk1_f"), 0);
    EXPECT_EQ(Alpha("detal_a"), 0); // the lid is still shut
    ExpectOpened();

    // The blocker keeps the reset button from the player.
    const int resets = kit.SfxPlays("CH2-MorganaRoom/reset_spider");
    kit.Click(kPrefix + "reset1_a");
    EXPECT_EQ(kit.SfxPlays("CH2-MorganaRoom/reset_spider"), resets);
    TakeTheKey();

    ASSERT_TRUE(kit.EnterScene(kScene));
    kit.Step(5);
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    EXPECT_EQ(Alpha("open_f"), 255);
    MiniGameTestKit::ExpectLeavesFor(kit, kScene, kRoom);
}

// The reset button flips back only the legs that differ from the start pattern, blocks the board for its
// press, and never opens the casket.
TEST_F(Chapter2_Skatylka_MiniGame, ResetFlipsOnlyTheLegsThatDiffer) {
    PutThePartIn();
    Press(1);
    Press(2);
    // Legs 1 and 2 flipped twice, legs 0 and 3 once: those two differ from the start.
    const std::vector<bool> before = SavedDown();
    ASSERT_TRUE(kit.Click(kPrefix + "reset1_a"));
    kit.Step();
    EXPECT_EQ(kit.SfxPlays("CH2-MorganaRoom/reset_spider"), 1);
    EXPECT_EQ(SavedDown(), (std::vector<bool>{true, false, false, true, false, true, true, true}));
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    EXPECT_LT(Alpha("reset1_a"), 255);
    kit.Step(60);
    EXPECT_EQ(Alpha("reset2_a"), 255); // pressed for a second
    EXPECT_EQ(Alpha("reset1_a"), 0);
    kit.Step(60);
    EXPECT_EQ(Scene()->GetInputLayer(), 0);
    EXPECT_EQ(Alpha("reset1_a"), 255);
    EXPECT_EQ(Alpha("reset2_a"), 0);
    ExpectLegsShown();
    // Only the legs that differed moved: the others kept their pictures all along.
    int moved = 0;
    for (int i = 0; i < 8; ++i)
        moved += before[size_t(i)] != SavedDown()[size_t(i)];
    EXPECT_EQ(moved, 2);
    EXPECT_EQ(State(), 0);
    EXPECT_EQ(Scene()->GetBlocker(), nullptr);
}

// Left half played, the casket comes back with its legs from the saved flags alone; a leg without a saved
// flag is down; every leg saved up opens the casket at once; an opened casket comes back open with the
// key ready to take.
TEST_F(Chapter2_Skatylka_MiniGame, ReenteredFromItsSavedLegs) {
    PutThePartIn();
    Press(4);
    const std::vector<bool> saved = SavedDown();
    Reenter();
    EXPECT_EQ(State(), 0);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Scene()->IsLegDown(i), saved[size_t(i)]) << i;
    ExpectLegsShown();

    // A player in play with no flag saved for leg 5.
    kit.Stop();
    ASSERT_TRUE(kit.FreshStart());
    kit.SetGameVarInt(std::string(kScene) + "_GAME_STATE", 0);
    for (int i = 0; i < 8; ++i)
        if (i != 5) Mire::Profile::GetInstance()->SetBool(LegKey(i), false);
    Enter();
    EXPECT_TRUE(Scene()->IsLegDown(5));
    EXPECT_EQ(Scene()->LegsDown(), Bits({5}));

    Mire::Profile::GetInstance()->SetBool(LegKey(5), false);
    Reenter();
    EXPECT_EQ(State(), 4);
    ExpectOpened();

    Reenter();
    EXPECT_EQ(State(), 4);
    EXPECT_EQ(Alpha("detal_a"), 255); // at once, without the opening
    EXPECT_EQ(Alpha("medalionpoz2_a"), 255);
    EXPECT_EQ(kit.SfxPlays("CH2-MorganaRoom/open_box_02"), 0);
    TakeTheKey();
}

// The skip lifts the legs that are down and opens the casket; the key is still the player's to take.
TEST_F(Chapter2_Skatylka_MiniGame, SkipOpensTheCasket) {
    PutThePartIn();
    Press(0);
    MiniGameTestKit::PressSkipButton(kit, Scene());
    EXPECT_EQ(State(), 4);
    kit.Step(40);
    EXPECT_EQ(Scene()->LegsDown(), 0);
    ExpectOpened();
    EXPECT_FALSE(kit.HintTaskDone(184));
    TakeTheKey();
}

// Through the door of the mini-games' hall.
TEST_F(Chapter2_Skatylka_MiniGame, EnteredThroughTheHallsDoor) {
    ASSERT_TRUE(kit.EnterScene("PH_MiniGames"));
    kit.Step(50);
    ASSERT_TRUE(kit.Click("PH_MiniGames_to_CH2_Morgana_room_mg_shkatulka"));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() == kScene; }, 300));
    EXPECT_NE(Scene(), nullptr);
}

// A leg picture whose number names no leg of the eight is reported and left a plain picture.
TEST(Chapter2_Skatylka_MiniGame_Folder, PictureOfNoLegIsReported) {
    const std::string text =
        "scene SCENE_DEFAULT\nscene CH2-MorganaRoom\nscene CH2-Morgana-room-mg-shkatulka\n"
        "picture KIT_LEG 90 90 #a07080 Leg\n" +
        GameOnText::SpriteNode(LegPicture(8, false), "KIT_LEG", 300, 300, 90, 90, 16);
    std::unique_ptr<ContentKit::Kit> started = GameOnText::Enter("casketnine", text, kScene);
    ASSERT_NE(started, nullptr);
    ContentKit::Kit &kit = *started;
    auto *game = dynamic_cast<Game *>(kit.Scene());
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(kit.BoxesNaming({LegPicture(8, false)}).size(), 1u);
    ASSERT_NE(kit.Object(LegPicture(8, false)), nullptr); // drawn as it stands
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(game->GetLegPicture(i, false), nullptr);
        EXPECT_EQ(game->GetLegPicture(i, true), nullptr);
    }
    // The folder made here holds that one picture only: the casket's other pieces are missed on purpose.
    kit.unansweredLookups.clear();
}

} // namespace Chapter2_Skatylka_MiniGame_test
