// The laboratory's recipe table played as a player does it: the six ingredients put on the table, the
// recipe brewed with burners, spoons, sugar and feather, a wrong step boiling over, the valve and the cup,
// the skip, and a game left half brewed or quit at awkward moments coming back from the player's file.
#include "content/minigames_ch1_ch2/Chapter1_MuseumLaboratory_MiniGame.h"
#include "framework/MireProfile.h"
#include "gameui/InventoryPanel.h"
#include "platform/MireString.h"
#include "scenes/SceneManager.h"
#include "tests/content/Chapter1Play.h"
#include "tests/content/ContentKit.h"
#include "tests/content/LocationKit.h"
#include "tests/content/minigames_ch1_ch2/GameOnText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace Chapter1_MuseumLaboratory_MiniGame_test {

using Game = Mire::Chapter1_MuseumLaboratory_MiniGame;

const char kScene[] = "CH1-laboratory-Minigame-vehicle";
const char kParent[] = "CH1-Museum-Laboratory";
const char kHall[] = "PH_MiniGames2";
const char kBurnerLoop[] = "Chapter1_Laboratory/burner_loop";
const char kBoilLoop[] = "Chapter1_Laboratory/boil_loop";

// Typed from the game's description.
const char *const kStepFlags[] = {
    "EV_RED_BUTTON_CLICK",    "EV_YELLOW_BUTTON_CLICK", "EV_PURPLE_BUTTON_CLICK",
    "EV_BIG_GREEN_POW_ADD",   "EV_BIG_RED_POW_ADD",     "EV_SMALL_RED_POW_ADD",
    "EV_SMALL_GREEN_POW_ADD", "EV_SUGAR_ADD",           "EV_FEATHER_ADD"};
const std::vector<int> kRecipe = {1, 6, 7, 2, 8, 4, 0};
const char *const kIngredients[] = {"FEATHER", "DUST", "LEJDENJAR", "MOSS", "BOTTLE", "ANTACID"};

std::string Obj(const char *name) {
    return std::string(kScene) + "_" + name;
}

// The recipe core needs no scene: the judgement of the steps taken and their order when rebuilt.
TEST(Chapter1_MuseumLaboratory_MiniGame_RecipeCore, JudgesTheStepsFromTheFirst) {
    const struct {
        std::vector<int> played;
        Game::Verdict verdict;
    } cases[] = {
        {{}, Game::Verdict::Partial},
        {{1}, Game::Verdict::Partial},
        {{1, 6, 7, 2, 8, 4}, Game::Verdict::Partial},
        {{1, 6, 7, 2, 8, 4, 0}, Game::Verdict::Complete},
        {{6}, Game::Verdict::Wrong},
        {{6, 1}, Game::Verdict::Wrong},
        {{1, 3}, Game::Verdict::Wrong},
        {{1, 6, 7, 2, 8, 4, 5}, Game::Verdict::Wrong},
        // Only the recipe's length is compared.
        {{1, 6, 7, 2, 8, 4, 0, 3, 5}, Game::Verdict::Complete},
    };
    for (const auto &row : cases) {
        std::string trace;
        for (int step : row.played)
            trace += std::to_string(step) + " ";
        EXPECT_EQ(Game::JudgeSteps(row.played), row.verdict) << trace;
    }
}

TEST(Chapter1_MuseumLaboratory_MiniGame_RecipeCore, RebuildsTheStepsInRecipeOrder) {
    const struct {
        std::vector<int> set;
        std::vector<int> rebuilt;
    } cases[] = {
        {{}, {}},
        {{7, 6, 1}, {1, 6, 7}},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8}, {1, 6, 7, 2, 8, 4, 0, 3, 5}},
        {{5, 3}, {3, 5}},
    };
    for (const auto &row : cases) {
        std::array<bool, Game::kStepCount> flags{};
        for (int step : row.set)
            flags[size_t(step)] = true;
        EXPECT_EQ(Game::StepsFromFlags(flags), row.rebuilt);
    }
    for (int step = 0; step < Game::kStepCount; ++step)
        EXPECT_EQ(Mire::NarrowString(Game::StepFlag(step)), kStepFlags[step]) << step;
}

class Chapter1_MuseumLaboratory_MiniGame : public ContentKit::SceneFixture<Game> {
protected:
    Chapter1_MuseumLaboratory_MiniGame() : SceneFixture(kScene) {}

    std::string Key(const std::string &name) const { return std::string(kScene) + "_" + name; }
    void SetFlag(const std::string &name, bool on) { Mire::SetGameVarBool(Mire::WidenString(Key(name)), on); }

    // Walks in from the hall with the items, as a player holding them would.
    void EnterWith(const std::vector<std::string> &items) {
        ASSERT_TRUE(kit.EnterScene(kHall));
        kit.Step(20);
        for (const std::string &item : items)
            ContentKit::GiveItem(kit, item);
        Enter();
    }
    // A game whose six ingredients went in on an earlier visit: the recipe stage.
    void StartRecipe() {
        SetFlag("IS_ALL_INGRIDIENTS_PUT", true);
        Reenter();
        ASSERT_EQ(Scene()->GetGameState(), 0);
    }
    void PutIn(const std::string &item) {
        Mire::BaseGameObj *table = ContentKit::ApplyObject(kit);
        ASSERT_NE(table, nullptr) << item;
        ASSERT_TRUE(kit.UseItemOnObject(item, table)) << item << ": " << kit.refusal;
        ASSERT_TRUE(kit.StepUntil([&] { return kit.Inventory()->IsIdle(); }));
        kit.Step(5);
    }
    std::string RemarkWithEmptyHand() {
        kit.remarks.clear();
        ContentKit::ClickWithItem(kit, "NOTHING", ContentKit::ApplyObject(kit));
        kit.Step(5);
        return Remark();
    }

    bool Idle() const {
        return kit.Scene()->GetInputLayer() == 0 && Scene()->GetCarrier()->GetHeld() == nullptr;
    }
    void WaitIdle() {
        ASSERT_TRUE(kit.StepUntil([&] { return Idle(); }, 600));
        kit.Step(60); // the end of a step's animation gives the mouse back a little later
        ASSERT_TRUE(Idle());
    }
    // Clicks where the area takes a carried piece.
    void DropOn(Game::Area area) {
        int x = 0, y = 0;
        ASSERT_TRUE(kit.PointOfObject(Scene()->GetArea(area), x, y)) << kit.refusal;
        kit.MoveMouse(x + 1, y);
        kit.MoveMouse(x, y);
        kit.Step();
        kit.ClickAt(x, y);
        kit.Step();
    }
    // One step of the recipe stage, played with the pointer, until the table takes clicks again.
    void Brew(int step) { ContentKit::BrewTheRecipeStep(kit, step); }
    void BrewAll(const std::vector<int> &steps) { ContentKit::BrewTheRecipe(kit, steps); }
    void ExpectStepFlags(const std::vector<int> &set) {
        for (int step = 0; step < Game::kStepCount; ++step) {
            const bool expected = std::find(set.begin(), set.end(), step) != set.end();
            EXPECT_EQ(Flag(kStepFlags[step]), expected) << kStepFlags[step];
        }
    }
    bool CupClickable() const {
        int x = 0, y = 0;
        return kit.PointOfObject(Scene()->GetArea(Game::kCup), x, y);
    }
    // The liquid run into the cup: the valve opened, the cup's animation played.
    void OpenValve() {
        ASSERT_TRUE(kit.ClickObject(Scene()->GetButton(Game::kValve))) << kit.refusal;
        ASSERT_TRUE(kit.StepUntil([&] { return Flag("IS_ACID_IN_THE_JAR") && Idle(); }, 600));
    }
    void TakeCup() {
        ASSERT_TRUE(kit.ClickObject(Scene()->GetArea(Game::kCup))) << kit.refusal;
        // The item is presented in its window first, then flies into the panel.
        ASSERT_TRUE(kit.StepUntil([&] { return kit.HasItem("JAKOBACID"); }, 1000));
    }
    long AcidsHeld() const {
        const auto *panel = dynamic_cast<const Mire::InventoryPanel *>(kit.Inventory());
        if (!panel) return -1;
        const std::vector<std::wstring> &slots = panel->GetSlotOrder();
        return std::count(slots.begin(), slots.end(), L"JAKOBACID");
    }
    bool Leaving() const { return kit.Manager()->GetRequestedId() == kParent; }
};

TEST_F(Chapter1_MuseumLaboratory_MiniGame, SceneFolderHoldsEveryRecordTheGameReads) {
    std::vector<std::string> ids;
    for (const char *name : {"logka1krepl_a",
                             "logka2kreplen_a",
                             "logka1mox_a",
                             "logka2mox_a",
                             "saxar_a",
                             "pero_a",
                             "saxar_s",
                             "pero_s",
                             "knopkared_a",
                             "knopkayellow_a",
                             "knopkaviolet_a",
                             "knopkared2_a",
                             "knopkayellow2_a",
                             "knopkaviolet2_a",
                             "ventil1_a",
                             "ventil2_a",
                             "mox_f",
                             "pilca_f",
                             "zaplatkastrulia2_f",
                             "chashka1_f",
                             "chashka2_f",
                             "vodachashka_a",
                             "vodablue_f",
                             "vodagreen_f",
                             "vodapink_f",
                             "iamkamox1_f",
                             "iamkamox2_f",
                             "iamkapilca1_a",
                             "iamkapilca2_a",
                             "logka1pilca_a",
                             "logka2pilca_a",
                             "verxpilcalogka1_a",
                             "verxpilcalogka2_a",
                             "butilka_a",
                             "recept_a",
                             "fon_f"})
        ids.push_back(Obj(name));
    EXPECT_EQ(SceneKit::Kit::MissingObjectIds(kScene, "", ids), std::vector<std::string>());

    // Each record of a piece is the piece; the areas lie over their pictures.
    const struct {
        Game::Piece piece;
        const char *name;
    } pieces[] = {{Game::kBigSpoon, "logka1krepl_a"},
                  {Game::kSmallSpoon, "logka2kreplen_a"},
                  {Game::kSugar, "saxar_a"},
                  {Game::kFeather, "pero_a"},
                  {Game::kRedBurner, "knopkared_a"},
                  {Game::kYellowBurner, "knopkayellow_a"},
                  {Game::kVioletBurner, "knopkaviolet_a"},
                  {Game::kValve, "ventil1_a"}};
    for (const auto &row : pieces)
        EXPECT_EQ(kit.Object(Obj(row.name)), Scene()->GetPiece(row.piece)) << row.name;
    const struct {
        Game::Area area;
        const char *name;
        int guiLayer;
    } areas[] = {{Game::kMossJar, "mox_f", 1},
                 {Game::kPollenJar, "pilca_f", 1},
                 {Game::kPot, "zaplatkastrulia2_f", 1},
                 {Game::kCup, "chashka1_f", 0}};
    for (const auto &row : areas) {
        const Mire::BaseGameObj *picture = kit.Object(Obj(row.name));
        const Game::ActiveCatcher *area = Scene()->GetArea(row.area);
        ASSERT_NE(picture, nullptr) << row.name;
        ASSERT_NE(area, nullptr) << row.name;
        EXPECT_NE(static_cast<const Mire::BaseGameObj *>(area), picture) << row.name;
        EXPECT_EQ(area->mWidth, picture->mWidth + 50) << row.name;
        EXPECT_EQ(area->mGuiLayer, row.guiLayer) << row.name;
    }
}

// The table takes the six ingredients in any order, tells what is missing, and sends Jacob to the
// laboratory; the game then leaves for it by itself.
TEST_F(Chapter1_MuseumLaboratory_MiniGame, SixIngredientsSendJacobAndLeave) {
    EnterWith({"BOTTLE", "MOSS", "LEJDENJAREMPTY", "TAPE", "FEATHER", "DUST", "LEJDENJAR", "ANTACID"});
    EXPECT_EQ(Scene()->GetGameState(), 2);
    // The hint points at the first ingredient of the task table that is missing, the antacid, until it is in.
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 74));
    EXPECT_EQ(RemarkWithEmptyHand(), "BB_C1_MUSEUM_LAB_MG_6MISSING_MSG");
    // The recipe's pieces lie behind the table's hot-spot.
    EXPECT_FALSE(kit.ClickObject(Scene()->GetButton(Game::kRedBurner)));

    const struct {
        const char *item;
        const char *remark;
    } wrong[] = {{"LEJDENJAREMPTY", "BB_C1_MUSEUM_LAB_MG_WRONG_JEIDEN_MSG"},
                 {"TAPE", "bb_you_must_try_something_else"}};
    for (const auto &row : wrong) {
        kit.remarks.clear();
        PutIn(row.item);
        EXPECT_EQ(Remark(), row.remark) << row.item;
        EXPECT_TRUE(kit.HasItem(row.item)) << row.item;
    }

    const struct {
        const char *item;
        const char *flag;
        const char *placed;
        int task;
    } ingredients[] = {{"BOTTLE", "IS_BOOTLE_PUT", "IS_LABKETCHUP_PLACED", 77},
                       {"MOSS", "IS_MOSS_PUT", "IS_LABMOSS_PLACED", 76},
                       {"FEATHER", "IS_FEATHER_PUT", "IS_LABFEATHER_PLACED", 78},
                       {"DUST", "IS_DUST_PUT", "IS_LABPOWDER_PLACED", 75},
                       {"LEJDENJAR", "IS_LEJDENJAR_PUT", "IS_LABJAR_PLACED", 79}};
    const char *missing[] = {"BB_C1_MUSEUM_LAB_MG_5MISSING_MSG", "BB_C1_MUSEUM_LAB_MG_4MISSING_MSG",
                             "BB_C1_MUSEUM_LAB_MG_3MISSING_MSG", "BB_C1_MUSEUM_LAB_MG_2MISSING_MSG",
                             "BB_C1_MUSEUM_LAB_MG_1MISSING_MSG"};
    for (size_t i = 0; i < std::size(ingredients); ++i) {
        const auto &row = ingredients[i];
        SCOPED_TRACE(row.item);
        PutIn(row.item);
        EXPECT_FALSE(kit.HasItem(row.item));
        EXPECT_TRUE(Flag(row.flag));
        EXPECT_EQ(kit.GameVarInt(row.placed), 1);
        EXPECT_TRUE(kit.HintTaskDone(row.task));
        EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 74));
        EXPECT_EQ(RemarkWithEmptyHand(), missing[i]);
    }
    EXPECT_EQ(ContentKit::Alpha(kit, Obj("butilka_a")), 255);
    EXPECT_EQ(ContentKit::Alpha(kit, Obj("mox_f")), 255);
    EXPECT_EQ(ContentKit::Alpha(kit, Obj("chashka1_f")), 255);
    EXPECT_EQ(Scene()->GetPiece(Game::kFeather)->mAlpha, 255);
    EXPECT_EQ(Scene()->GetPiece(Game::kSugar)->mAlpha, 0);
    EXPECT_EQ(kit.GameVarInt("JACOB_STATE", -1), -1);

    ASSERT_TRUE(kit.UseItemOnObject("ANTACID", ContentKit::ApplyObject(kit)));
    ASSERT_TRUE(kit.StepUntil([&] { return Flag("IS_ALL_INGRIDIENTS_PUT"); }, 5));
    EXPECT_TRUE(Flag("IS_ANTACID_PUT"));
    EXPECT_TRUE(Flag("IS_ALL_INGRIDIENTS_PUT"));
    EXPECT_EQ(kit.GameVarInt("IS_LABSUGAR_PLACED"), 1);
    EXPECT_EQ(kit.GameVarInt("JACOB_STATE"), 6);
    EXPECT_EQ(ContentKit::ApplyObject(kit), nullptr);
    EXPECT_EQ(Scene()->GetGameState(), 2);
    // 0.3 s and then one more second, with the mouse locked, before the way back is taken.
    kit.Step(110);
    EXPECT_FALSE(Leaving());
    EXPECT_GE(kit.Scene()->GetInputLayer(), 1);
    ASSERT_TRUE(kit.StepUntil([&] { return Leaving(); }, 30));

    // The next visit begins the recipe with no step taken.
    Reenter();
    EXPECT_EQ(Scene()->GetGameState(), 0);
    EXPECT_EQ(Scene()->GetPlayedSteps(), std::vector<int>());
    EXPECT_EQ(ContentKit::ApplyObject(kit), nullptr);
    EXPECT_EQ(ContentKit::Alpha(kit, Obj("butilka_a")), 0);
}

// The recipe brewed in two visits: the steps taken come back from the player's file, then the liquid,
// the valve and the cup; the acid taken sends Jacob back and the game leaves a second after it arrives.
TEST_F(Chapter1_MuseumLaboratory_MiniGame, TheRecipeBrewsTheAcidAcrossAVisit) {
    // The six ingredients went in with their tasks.
    for (int task = 74; task <= 79; ++task)
        kit.SetGameVarInt("HINT_OBJ_" + std::to_string(task), 1);
    StartRecipe();
    EXPECT_FALSE(Scene()->GetPiece(Game::kValve)->IsMouseActive());
    EXPECT_FALSE(CupClickable());
    // The hint points at the recipe while it brews, at the cup once the acid has run in.
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 80));
    for (int step : {1, 6, 7}) {
        Brew(step);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 80)) << step;
    }
    EXPECT_EQ(Scene()->GetPlayedSteps(), (std::vector<int>{1, 6, 7}));
    ExpectStepFlags({1, 6, 7});
    EXPECT_EQ(kit.SfxPlays("Chapter1_Laboratory/mistake"), 0);

    Reenter();
    EXPECT_EQ(Scene()->GetPlayedSteps(), (std::vector<int>{1, 6, 7}));
    EXPECT_TRUE(Scene()->GetButton(Game::kYellowBurner)->IsPressed());
    EXPECT_FALSE(Scene()->GetButton(Game::kRedBurner)->IsPressed());
    EXPECT_TRUE(Scene()->GetPiece(Game::kSugar)->IsUsed());
    EXPECT_EQ(Scene()->GetPiece(Game::kSugar)->mAlpha, 0);
    EXPECT_FALSE(Scene()->GetPiece(Game::kFeather)->IsUsed());
    EXPECT_FALSE(Scene()->GetArea(Game::kMossJar)->IsMouseActive());
    EXPECT_TRUE(Scene()->GetArea(Game::kPollenJar)->IsMouseActive());
    EXPECT_GE(kit.SfxPlays("Chapter1_Laboratory/burner_loop"), 1);

    for (int step : {2, 8, 4, 0}) {
        Brew(step);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 80)) << step;
    }
    EXPECT_EQ(kit.SfxPlays("Chapter1_Laboratory/mistake"), 0);
    EXPECT_EQ(kit.GameVarInt("IS_LABFULLJAR_DONE"), 1);
    EXPECT_TRUE(Flag("IS_ACID_COMPLETE"));
    EXPECT_FALSE(Flag("IS_ACID_IN_THE_JAR"));
    EXPECT_NE(std::find(kit.remarks.begin(), kit.remarks.end(), "BB_C1_MUSEUMLAB_LABMINIGAME_MSG"),
              kit.remarks.end());
    EXPECT_FALSE(CupClickable());

    OpenValve();
    EXPECT_EQ(Scene()->GetGameState(), 4);
    EXPECT_TRUE(kit.HintTaskDone(80));
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 81));
    EXPECT_EQ(ContentKit::Alpha(kit, Obj("vodachashka_a")), 255);
    EXPECT_FALSE(kit.HasItem("JAKOBACID"));
    EXPECT_FALSE(Leaving());

    TakeCup();
    EXPECT_EQ(kit.GameVarInt("IS_LABFULLJAR_TAKEN"), 1);
    EXPECT_TRUE(kit.HintTaskDone(81));
    EXPECT_EQ(kit.GameVarInt("JACOB_STATE"), 7);
    kit.Step(90);
    EXPECT_FALSE(Leaving());
    ASSERT_TRUE(kit.StepUntil([&] { return Leaving(); }, 30));
    EXPECT_EQ(AcidsHeld(), 1);
    EXPECT_EQ(kit.errorBoxes, std::vector<std::string>());
}

// A wrong step is judged once a burner burns: it boils over and undoes every step; steps taken with the
// burners cold wait for the first one lit.
TEST_F(Chapter1_MuseumLaboratory_MiniGame, AWrongStepWithABurnerLitStartsAgain) {
    StartRecipe();
    const struct {
        std::vector<int> steps;
        size_t keptBeforeLast; // the steps taken before the last, which is the one that fails
    } cases[] = {{{6, 1}, 1}, {{1, 3}, 1}, {{1, 6, 5}, 2}};
    int boils = 0;
    for (const auto &row : cases) {
        SCOPED_TRACE(row.steps.size());
        std::vector<int> before(row.steps.begin(), row.steps.end() - 1);
        BrewAll(before);
        ASSERT_EQ(Scene()->GetPlayedSteps(), before);
        // A burner lit before the wrong step has the pot boiling.
        EXPECT_EQ(ContentKit::Heard(kit, kBoilLoop), before.front() == 1);
        Brew(row.steps.back());
        ++boils;
        EXPECT_FALSE(ContentKit::Heard(kit, kBoilLoop)); // boiled over
        EXPECT_EQ(kit.SfxPlays("Chapter1_Laboratory/mistake"), boils);
        EXPECT_EQ(Remark(), "BB_C1_MUSEUM_LAB_MG_BOOM_MSG");
        EXPECT_EQ(Scene()->GetPlayedSteps(), std::vector<int>());
        ExpectStepFlags({});
        for (Game::Piece burner : {Game::kRedBurner, Game::kYellowBurner, Game::kVioletBurner})
            EXPECT_FALSE(Scene()->GetButton(burner)->IsPressed()) << burner;
        EXPECT_TRUE(Scene()->GetArea(Game::kMossJar)->IsMouseActive());
        EXPECT_TRUE(Scene()->GetArea(Game::kPollenJar)->IsMouseActive());
        EXPECT_EQ(Scene()->GetGameState(), 0);
    }

    // A lit burner stays lit: a second click is no step.
    Brew(1);
    ASSERT_TRUE(kit.ClickObject(Scene()->GetButton(Game::kYellowBurner)));
    kit.Step(100);
    EXPECT_EQ(Scene()->GetPlayedSteps(), std::vector<int>{1});
    // A piece carried onto what doesn't take it goes home and is no step.
    ASSERT_TRUE(kit.ClickObject(Scene()->GetPiece(Game::kBigSpoon)));
    DropOn(Game::kPot);
    WaitIdle();
    EXPECT_EQ(Scene()->GetPlayedSteps(), std::vector<int>{1});
    EXPECT_EQ(Scene()->GetPiece(Game::kBigSpoon)->mX, Scene()->GetPiece(Game::kBigSpoon)->homeX);
    EXPECT_EQ(Scene()->GetPiece(Game::kBigSpoon)->mAlpha, 255);

    // Come back to with the burner lit, the burner's roar sounds; the wrong step silences it with the pot.
    Reenter();
    EXPECT_TRUE(ContentKit::Heard(kit, kBurnerLoop));
    Brew(3);
    EXPECT_EQ(Remark(), "BB_C1_MUSEUM_LAB_MG_BOOM_MSG");
    EXPECT_TRUE(ContentKit::FallsSilent(kit, kBurnerLoop));
    EXPECT_FALSE(ContentKit::Heard(kit, kBoilLoop));
}

// Skipped, the game brews by itself up to the full cup; the cup is still the player's to take.
TEST_F(Chapter1_MuseumLaboratory_MiniGame, SkipLeavesTheCupToClick) {
    StartRecipe();
    Brew(1);
    ContentKit::PressSkipButton(kit, Scene());
    EXPECT_EQ(Scene()->GetGameState(), 1);
    EXPECT_EQ(kit.GameVarInt("IS_LABFULLJAR_DONE"), 1);
    ASSERT_TRUE(kit.StepUntil([&] { return Scene()->GetGameState() == 4 && Idle(); }, 1000));
    EXPECT_TRUE(Flag("IS_ACID_COMPLETE"));
    EXPECT_TRUE(Flag("IS_ACID_IN_THE_JAR"));
    ExpectStepFlags({0, 1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_TRUE(Scene()->GetButton(Game::kValve)->IsPressed());
    EXPECT_EQ(ContentKit::Alpha(kit, Obj("vodachashka_a")), 255);
    kit.Step(200);
    EXPECT_FALSE(kit.HasItem("JAKOBACID"));
    EXPECT_FALSE(Leaving());

    TakeCup();
    // Only the first click on the cup counts.
    EXPECT_FALSE(CupClickable());
    ASSERT_TRUE(kit.StepUntil([&] { return Leaving(); }, 200));
    EXPECT_EQ(AcidsHeld(), 1);
    EXPECT_EQ(kit.GameVarInt("JACOB_STATE"), 7);
    EXPECT_EQ(kit.errorBoxes, std::vector<std::string>());
}

// Quit right after taking the cup, before the game has left: the cup stays taken, no second acid.
TEST_F(Chapter1_MuseumLaboratory_MiniGame, AQuitAfterTakingTheCupGivesNoSecondAcid) {
    StartRecipe();
    for (int step = 0; step < Game::kStepCount; ++step)
        SetFlag(kStepFlags[step], true);
    SetFlag("IS_ACID_COMPLETE", true);
    SetFlag("IS_ACID_IN_THE_JAR", true);
    kit.SetGameVarInt(Key("GAME_STATE"), 4);
    Reenter();
    ASSERT_TRUE(CupClickable());
    TakeCup();
    ASSERT_FALSE(Leaving());

    Reenter();
    EXPECT_EQ(kit.GameVarInt("IS_LABFULLJAR_TAKEN"), 1);
    EXPECT_TRUE(Scene()->IsAcidTaken());
    EXPECT_FALSE(CupClickable());
    EXPECT_EQ(ContentKit::Alpha(kit, Obj("vodachashka_a")), 0);
    EXPECT_EQ(ContentKit::Alpha(kit, Obj("chashka1_f")), 0);
    kit.Step(200);
    EXPECT_EQ(AcidsHeld(), 1);
}

// Quit in the moment between the skip and its run: the game is stored skipped with nothing brewed. The
// next visit brews what the run would have and leaves the cup to take; the cup's task waits for it.
TEST_F(Chapter1_MuseumLaboratory_MiniGame, AQuitBeforeTheSkipRunStillGivesTheCup) {
    StartRecipe();
    ContentKit::PressSkipButton(kit, Scene());
    ASSERT_EQ(Scene()->GetGameState(), 1);
    ASSERT_FALSE(Flag("IS_ACID_COMPLETE"));

    Reenter();
    EXPECT_EQ(Scene()->GetGameState(), 4);
    EXPECT_FALSE(kit.HintTaskDone(81));
    EXPECT_TRUE(Flag("IS_ACID_COMPLETE"));
    EXPECT_TRUE(Flag("IS_ACID_IN_THE_JAR"));
    ExpectStepFlags({0, 1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_EQ(ContentKit::Alpha(kit, Obj("vodachashka_a")), 255);
    ASSERT_TRUE(CupClickable());
    TakeCup();
    EXPECT_TRUE(kit.HintTaskDone(81));
    EXPECT_EQ(kit.GameVarInt("JACOB_STATE"), 7);
    ASSERT_TRUE(kit.StepUntil([&] { return Leaving(); }, 200));
}

// The door of the mini-games' hall leads in.
TEST_F(Chapter1_MuseumLaboratory_MiniGame, TheHallsDoorLeadsIn) {
    ASSERT_TRUE(kit.EnterScene(kHall));
    kit.Step(20);
    ASSERT_TRUE(kit.Click("PH_MiniGames2_to_CH1_laboratory_Minigame_vehicle")) << kit.refusal;
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() == kScene; }, 400));
    kit.Step(50);
    EXPECT_EQ(kit.errorBoxes, std::vector<std::string>());
    EXPECT_NE(ContentKit::ApplyObject(kit), nullptr);
}

// A folder that holds the background only: the game looks its pieces up, says which it missed, and is
// played to its end by the skip without any of them.
TEST(Chapter1_MuseumLaboratory_MiniGame_Folder, AFolderWithoutItsPiecesIsReportedAndStillEnds) {
    const std::string text = "scene SCENE_DEFAULT\nscene CH1-laboratory-Minigame-vehicle\n"
                             "picture KIT_LAB_BACK 1280 768 #303040 Table\n" +
                             GameOnText::SpriteNode(Obj("fon_f"), "KIT_LAB_BACK", 640, 384, 1280, 768, 30);
    std::unique_ptr<ContentKit::Kit> started = GameOnText::Enter("labbare", text, kScene);
    ASSERT_NE(started, nullptr);
    ContentKit::Kit &kit = *started;
    ASSERT_NE(dynamic_cast<Game *>(kit.Scene()), nullptr);
    EXPECT_NE(ContentKit::ApplyObject(kit), nullptr);
    for (const char *name : {"recept_a", "butilka_a", "vodablue_f", "chashka1_f", "mox_f"}) {
        const std::string lookup = std::string(kScene) + ": " + Obj(name);
        EXPECT_NE(std::find(kit.unansweredLookups.begin(), kit.unansweredLookups.end(), lookup),
                  kit.unansweredLookups.end())
            << lookup;
    }

    Mire::SetGameVarBool(Mire::WidenString(std::string(kScene) + "_IS_ALL_INGRIDIENTS_PUT"), true);
    kit.Stop();
    ASSERT_TRUE(kit.Start());
    ASSERT_TRUE(kit.EnterScene(kScene));
    kit.Step(20);
    auto *game = dynamic_cast<Game *>(kit.Scene());
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->GetGameState(), 0);
    game->Skip();
    ASSERT_TRUE(kit.StepUntil([&] { return game->GetGameState() == 4 && game->GetInputLayer() == 0; }, 1000));
    EXPECT_TRUE(ContentKit::SceneFlag(kScene, "IS_ACID_IN_THE_JAR"));
    EXPECT_EQ(kit.SceneId(), kScene);
    // The only boxes are the engine's own about the animations the folder lacks.
    const char *const absent[] = {"PERO", "SAHAR", "LITTLELOJKA2", "BIGLOJKA1", "BIGWATER", "LITTLELIQUID"};
    for (const std::string &box : kit.errorBoxes)
        EXPECT_TRUE(std::any_of(std::begin(absent), std::end(absent), [&](const char *name) {
            return box.find(name) != std::string::npos;
        })) << box;
    // The folder made here holds the background only: the game's other records are missed on purpose.
    kit.unansweredLookups.clear();
}

} // namespace Chapter1_MuseumLaboratory_MiniGame_test
