// The station hall's plates played as a player does it: the pouch used on the table, the plates carried
// to their slots with the pointer, put down on the table or dropped elsewhere, the game skipped with its
// skip button, left half done and resumed from its variables alone.
#include "content/minigames_ch1_ch2/BoxesMiniGame.h"
#include "gameui/HardMode.h"
#include "gameui/HintPanelBtn.h"
#include "platform/MireAppData.h"
#include "platform/MireString.h"
#include "scenes/SceneManager.h"
#include "tests/content/ContentKit.h"
#include "tests/content/minigames_ch3_bonus/MiniGamePlay.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace BoxesMiniGame_test {

const char kScene[] = "CH1-InsideTrainStation-Minigame-boxes";
const char kHall[] = "CH1-InsideTrainStation";

// Typed from the game's description: the index stands at characters 38 and 39 of a record name.
std::string Record(int index, const char *kind) {
    char name[96];
    std::snprintf(name, sizeof name, "CH1-InsideTrainStation-Minigame-boxes_%02d_%s", index, kind);
    return name;
}
std::string Plate(int i) {
    return Record(i, "part_a");
}

class BoxesMiniGame : public ContentKit::SceneFixture<Mire::BoxesMiniGame> {
protected:
    BoxesMiniGame() : SceneFixture(kScene) {}

    int Var(const std::string &key, int defaultValue = -1) {
        return kit.GameVarInt(sceneId + "_" + key, defaultValue);
    }
    int BoxKey(int i) { return Var("Box-" + std::to_string(i)); }
    Mire::BoxesMiniGame::BoxPartState *Piece(int i) { return Scene()->GetPiece(i); }

    // The window point of a point of the scene.
    void MoveTo(float x, float y) {
        const Mire::Vec2 at = kit.Scene()->ViewToScreen(x, y, false);
        // The scene passes on every second move: the pointer arrives in two.
        kit.MoveMouse(int(std::lround(at.x)) + 1, int(std::lround(at.y)));
        kit.MoveMouse(int(std::lround(at.x)), int(std::lround(at.y)));
    }
    void ClickScene(float x, float y) {
        const Mire::Vec2 at = kit.Scene()->ViewToScreen(x, y, false);
        kit.ClickAt(int(std::lround(at.x)), int(std::lround(at.y)));
    }

    void GiveItem(const char *objectName, const char *item) {
        kit.Inventory()->AddItem(Mire::WidenString(objectName), 0, 0, 0, 0, true);
        ASSERT_TRUE(kit.StepUntil([&] { return kit.HasItem(item); }, 300)) << item;
    }
    // Uses the pouch on the table: the plates come out.
    void StartGame() {
        GiveItem("inv_POUCH_o", "POUCH");
        ASSERT_TRUE(kit.UseItemOnObject("POUCH", Scene()->GetApplyObj()));
        ASSERT_EQ(Scene()->GetGameState(), 0);
        kit.Step(60); // the plates fade in, the panel slides up
    }
    // Picks the plate up with a click and waits until it has turned (a drop click counts from then on).
    void PickUp(int i) {
        ASSERT_TRUE(kit.Click(Plate(i))) << i;
        ASSERT_EQ(Scene()->GetDraggedPiece(), Piece(i));
        ASSERT_TRUE(kit.StepUntil([&] { return Piece(i)->IsRotationFinished(); }, 100));
    }
    // Carries the plate onto its slot, where it drops in by itself.
    void Place(int i) {
        PickUp(i);
        MoveTo(Piece(i)->targetX, Piece(i)->targetY);
        kit.Step();
        ASSERT_EQ(Piece(i)->GetState(), 2) << i;
    }
    bool LeftForTheHall() { return kit.Manager()->GetRequestedId() == kHall; }
};

TEST_F(BoxesMiniGame, SceneFolderHoldsEveryRecordTheGameReads) {
    std::vector<std::string> ids = {"CH1-InsideTrainStation-Minigame-boxes_meshok_f"};
    for (int i = 0; i < 18; ++i) {
        ids.push_back(Record(i, "part_a"));
        ids.push_back(Record(i, "shad_f"));
        if (i < 12) ids.push_back(Record(i, "finish_f"));
    }
    EXPECT_EQ(SceneKit::Kit::MissingObjectIds(kScene, "", ids), std::vector<std::string>());
    // Each record configures its own piece, the slot picture of a spare stays unused.
    for (int i = 0; i < 18; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(kit.Object(Record(i, "part_a")), Piece(i));
        EXPECT_EQ(kit.Object(Record(i, "shad_f")), Piece(i)->GetShadow());
        if (i < 12) {
            EXPECT_EQ(kit.Object(Record(i, "finish_f")), Piece(i)->GetSlotPicture());
        }
    }
    EXPECT_EQ(kit.Object("CH1-InsideTrainStation-Minigame-boxes_meshok_f"), Scene()->GetBag());

    const struct {
        const char *name;
        int index;
    } names[] = {{"CH1-InsideTrainStation-Minigame-boxes_07_part_a", 7},
                 {"CH1-InsideTrainStation-Minigame-boxes_17_shad_f", 17},
                 {"CH1-InsideTrainStation-Minigame-boxes_xx_part_a", 0},
                 {"CH1-InsideTrainStation-Minigame-boxes_4", 0},
                 {"", 0}};
    for (const auto &row : names)
        EXPECT_EQ(Mire::BoxesMiniGame::GetPartIndexFromName(row.name), row.index) << row.name;
}

// Before the pouch is used the plates are hidden behind the hot-spot, which answers every hand.
TEST_F(BoxesMiniGame, ThePouchStrewsThePlates) {
    EXPECT_EQ(Var("GAME_STATE"), 2);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(BoxKey(i), 1) << i;
    EXPECT_EQ(Var("Box-12"), -1);
    for (int i = 0; i < 18; ++i) {
        EXPECT_EQ(Piece(i)->mAlpha, 0) << i;
        EXPECT_EQ(Piece(i)->GetShadow()->mAlpha, 0) << i;
        EXPECT_EQ(Piece(i)->GetSlotPicture()->mAlpha, 0) << i;
    }
    EXPECT_EQ(Scene()->GetBag()->mAlpha, 0);
    ASSERT_NE(Scene()->GetApplyObj(), nullptr);

    // An empty hand hears what is missing, in the harder modes the game-wide remark.
    const struct {
        int mode;
        const char *remark;
    } modes[] = {{0, "bb_there_is_an_item_missing_here"}, {1, "NO_CASUAL_WRONG_ITEM1"}};
    for (const auto &row : modes) {
        Mire::HardMode::SetMode(row.mode);
        kit.remarks.clear();
        ASSERT_TRUE(kit.ClickObject(Scene()->GetApplyObj()));
        kit.Step(5);
        EXPECT_EQ(kit.remarks, std::vector<std::string>{row.remark}) << row.mode;
    }
    Mire::HardMode::SetMode(0);

    GiveItem("inv_SNOWSHOE_o", "SNOWSHOE");
    kit.remarks.clear();
    ASSERT_TRUE(kit.UseItemOnObject("SNOWSHOE", Scene()->GetApplyObj()));
    kit.Step(5);
    EXPECT_EQ(kit.remarks, std::vector<std::string>{"bb_you_must_try_something_else"});
    EXPECT_TRUE(kit.HasItem("SNOWSHOE"));
    EXPECT_EQ(Var("GAME_STATE"), 2);
    EXPECT_FALSE(kit.HintTaskDone(28));

    StartGame();
    EXPECT_FALSE(kit.HasItem("POUCH"));
    EXPECT_EQ(kit.HeldItem(), "NOTHING");
    EXPECT_EQ(Var("GAME_STATE"), 0);
    EXPECT_TRUE(kit.HintTaskDone(28));
    EXPECT_EQ(kit.SfxPlays("CH1-InsideTrainStation-Minigame-boxes/bag_strew"), 1);
    EXPECT_EQ(Scene()->GetApplyObj(), nullptr);
    EXPECT_EQ(Scene()->GetBag()->mAlpha, 255);
    for (int i = 0; i < 18; ++i) {
        EXPECT_EQ(Piece(i)->mAlpha, 255) << i;
        EXPECT_EQ(Piece(i)->GetShadow()->mAlpha, 255) << i;
    }
}

// Twelve plates carried onto their slots drop in without a click; the game is won, stored as solved,
// and the scene leaves for the hall by itself. Opened again it shows the plates in place and leaves.
TEST_F(BoxesMiniGame, SolvedByCarryingTheTwelvePlates) {
    StartGame();
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        Place(i);
        EXPECT_EQ(BoxKey(i), 2);
        EXPECT_FALSE(Piece(i)->IsMouseActive());
        EXPECT_EQ(Scene()->GetDraggedPiece(), nullptr);
        EXPECT_FALSE(Scene()->GetCarrier()->IsActive());
        EXPECT_EQ(Scene()->IsWon(), i == 11);
    }
    EXPECT_EQ(kit.SfxPlays("CH1-InsideTrainStation-Minigame-boxes/plate_insert"), 12);
    EXPECT_EQ(kit.SfxPlays("CH1-InsideTrainStation-Minigame-boxes/plate_take"), 12);
    EXPECT_EQ(kit.SfxPlays("CH1-InsideTrainStation-Minigame-boxes/plate_put"), 0);
    EXPECT_TRUE(Scene()->IsWon());
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    kit.Step();
    EXPECT_EQ(Var("GAME_STATE"), 1);
    EXPECT_EQ(kit.SfxPlays("misc/minigame_win"), 1);
    EXPECT_TRUE(kit.HintTaskDone(29));
    kit.Step(60);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(Piece(i)->mAlpha, 0) << i;
        EXPECT_GE(Piece(i)->GetSlotPicture()->mAlpha, 222) << i;
        EXPECT_EQ(Piece(i)->GetSlotPicture()->mBlue, 200) << i;
    }
    // The spares never count and are never saved.
    EXPECT_EQ(Piece(12)->GetState(), 1);
    EXPECT_EQ(Var("Box-12"), -1);
    EXPECT_FALSE(LeftForTheHall());
    ASSERT_TRUE(kit.StepUntil([&] { return LeftForTheHall(); }, 300));

    ASSERT_TRUE(kit.EnterScene(kScene));
    ASSERT_NE(Scene(), nullptr);
    EXPECT_EQ(Scene()->GetGameState(), 1);
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(Piece(i)->mAlpha, 0) << i;
        EXPECT_EQ(Piece(i)->GetSlotPicture()->mAlpha, 255) << i;
    }
    ASSERT_TRUE(kit.StepUntil([&] { return LeftForTheHall(); }, 40));
    EXPECT_EQ(kit.SfxPlays("misc/minigame_win"), 1);
}

// Where a carried plate goes when it is put down, and when a click does not put it down.
TEST_F(BoxesMiniGame, PuttingAPlateDown) {
    StartGame();
    Mire::BoxesMiniGame::BoxPartState *plate = Piece(3);
    const float homeX = plate->mX, homeY = plate->mY;
    const int homeLayer = plate->mLayer;

    // A click while the plate still turns does not put it down.
    ASSERT_TRUE(kit.Click(Plate(3)));
    EXPECT_EQ(plate->mLayer, 2);
    EXPECT_FALSE(plate->IsRotationFinished());
    ClickScene(640, 340);
    EXPECT_EQ(Scene()->GetDraggedPiece(), plate);
    EXPECT_EQ(kit.SfxPlays("CH1-InsideTrainStation-Minigame-boxes/plate_put"), 0);
    ASSERT_TRUE(kit.StepUntil([&] { return plate->IsRotationFinished(); }, 100));
    EXPECT_FLOAT_EQ(plate->mRotation, 58);
    kit.Step(3); // it glows from 0.42 s after the pick-up
    EXPECT_TRUE(plate->mGlow);

    // Carried below the line of the table's front edge, the plate stays on it.
    MoveTo(300, 700);
    EXPECT_FLOAT_EQ(plate->mY, 660);

    // Dropped away from the table and its slot it flies home, its shadow back over the flight.
    MoveTo(640, 340);
    const float flight = std::hypot(plate->mX - homeX, plate->mY - homeY) / 9 / 100;
    ClickScene(640, 340);
    EXPECT_EQ(kit.SfxPlays("CH1-InsideTrainStation-Minigame-boxes/plate_put"), 1);
    EXPECT_EQ(Scene()->GetDraggedPiece(), nullptr);
    EXPECT_FALSE(plate->mGlow);
    EXPECT_EQ(plate->mLayer, homeLayer);
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    EXPECT_NEAR(plate->GetShadow()->mFadeTween.duration, flight, 1e-4);
    EXPECT_EQ(plate->GetState(), 1);
    ASSERT_TRUE(kit.StepUntil([&] { return plate->mX == homeX && plate->mY == homeY; }, 300));
    kit.Step(2);
    EXPECT_EQ(Scene()->GetInputLayer(), 0);
    EXPECT_FLOAT_EQ(plate->mRotation, 0);
    EXPECT_EQ(plate->GetShadow()->mAlpha, 255);

    // Put down on the table it stays there, its shadow at once under it.
    PickUp(3);
    EXPECT_EQ(plate->GetShadow()->mAlpha, 0);
    MoveTo(800, 540);
    const float tableX = plate->mX, tableY = plate->mY;
    ClickScene(800, 540);
    EXPECT_EQ(plate->GetShadow()->mAlpha, 255);
    EXPECT_EQ(plate->mLayer, homeLayer);
    kit.Step(40);
    EXPECT_EQ(plate->mX, tableX);
    EXPECT_EQ(plate->mY, tableY);
    EXPECT_FLOAT_EQ(plate->mRotation, 0);
    EXPECT_EQ(Scene()->GetInputLayer(), 0);
    EXPECT_EQ(BoxKey(3), 1);

    // Put down on its slot it drops in.
    PickUp(3);
    const Mire::Vec2 slot = kit.Scene()->ViewToScreen(plate->targetX, plate->targetY, false);
    plate->SetPos(plate->targetX, plate->targetY); // onto the slot without a move event
    kit.ClickAt(int(std::lround(slot.x)), int(std::lround(slot.y)));
    EXPECT_EQ(plate->GetState(), 2);
    EXPECT_EQ(BoxKey(3), 2);
    EXPECT_EQ(kit.SfxPlays("CH1-InsideTrainStation-Minigame-boxes/plate_insert"), 1);
    EXPECT_EQ(kit.SfxPlays("CH1-InsideTrainStation-Minigame-boxes/plate_put"), 3);
}

// A plate is on its slot strictly within 8 px on both axes.
TEST_F(BoxesMiniGame, OnTargetWithinEightPixels) {
    StartGame();
    PickUp(0);
    Mire::BoxesMiniGame::BoxPartState *plate = Piece(0);
    const struct {
        float dx, dy;
        int result;
    } rows[] = {{0, 0, 2}, {7.9f, 7.9f, 2}, {-7.9f, -7.9f, 2}, {8, 0, 0},
                {0, 8, 0}, {-8, 0, 0},      {0, -8, 0},        {7.9f, 8, 0}};
    for (const auto &row : rows) {
        plate->SetPos(plate->targetX + row.dx, plate->targetY + row.dy);
        EXPECT_EQ(Scene()->CheckDraggedPartOnTarget(), row.result) << row.dx << ", " << row.dy;
    }
}

// The skip button flies the twelve plates into their slots, turning over the twelve flights' mean
// taken over all eighteen pieces; the spares stay where they lie, and a spare on the pointer is let go;
// the game is stored as solved.
TEST_F(BoxesMiniGame, SkippedWithItsSkipButton) {
    StartGame();
    Mire::HintPanelBtn *button = ContentKit::ChargeSkipButton(kit, Scene());
    ASSERT_NE(button, nullptr);
    PickUp(13);
    kit.Step(3);
    ASSERT_TRUE(Piece(13)->mGlow);
    float sum = 0;
    for (int i = 0; i < 12; ++i) {
        const float distance = std::hypot(Piece(i)->GetSlotPicture()->mX - Piece(i)->mX,
                                          Piece(i)->GetSlotPicture()->mY - Piece(i)->mY);
        sum += distance / 6 / 100;
    }
    const Mire::Vec2 spare{Piece(15)->mX, Piece(15)->mY};
    int x = 0, y = 0;
    ASSERT_TRUE(kit.PointOfObject(button, x, y));
    const double clicked = kit.Scene()->GetGuiClock();
    kit.ClickAt(x, y);

    EXPECT_EQ(Var("GAME_STATE"), 1);
    EXPECT_EQ(kit.SfxPlays("misc/minigame_win"), 1);
    EXPECT_TRUE(kit.HintTaskDone(29));
    EXPECT_TRUE(Scene()->IsWon());
    EXPECT_FALSE(Scene()->GetCarrier()->IsActive());
    EXPECT_EQ(Scene()->GetDraggedPiece(), nullptr);
    EXPECT_FALSE(Piece(13)->mGlow);
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(BoxKey(i), 2) << i;
    EXPECT_EQ(Var("Box-15"), -1);
    for (int i = 0; i < 18; ++i)
        EXPECT_FALSE(Piece(i)->IsMouseActive()) << i;
    const float mean = sum / 18;
    for (int i = 0; i < 12; ++i)
        EXPECT_NEAR(Piece(i)->mRotationTween.duration, mean - 0.1f, 1e-4) << i;
    bool timerFound = false;
    for (const Mire::TimerEvent &timer : kit.Scene()->GetTimers().Pending())
        if (timer.timerId == 1) {
            timerFound = true;
            EXPECT_NEAR(timer.dueTime - clicked, mean + 0.1, 0.025);
        }
    EXPECT_TRUE(timerFound);

    ASSERT_TRUE(kit.StepUntil([&] { return Piece(11)->GetSlotPicture()->mAlpha == 255; }, 400));
    EXPECT_EQ(Piece(15)->mX, spare.x);
    EXPECT_EQ(Piece(15)->mY, spare.y);
    ASSERT_TRUE(kit.StepUntil([&] { return LeftForTheHall(); }, 400));
    EXPECT_EQ(kit.SfxPlays("misc/minigame_win"), 1);
    EXPECT_EQ(Var("GAME_STATE"), 1);
}

// Plates lying on their slots have flights too short for the turn's time less 0.1 s: the turn takes no
// time instead of a negative one, and the plates still land on their slots with their final turn.
TEST_F(BoxesMiniGame, SkippedWithThePlatesAlreadyOnTheirSlots) {
    StartGame();
    for (int i = 0; i < 12; ++i)
        Piece(i)->SetPos(Piece(i)->GetSlotPicture()->mX, Piece(i)->GetSlotPicture()->mY);
    MiniGameTestKit::PressSkipButton(kit, Scene());
    EXPECT_EQ(Var("GAME_STATE"), 1);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(Piece(i)->mRotationTween.duration, 0.0f) << i;
    ASSERT_TRUE(kit.StepUntil([&] { return Piece(11)->GetSlotPicture()->mAlpha == 255; }, 400));
    for (int i = 0; i < 12; ++i)
        EXPECT_TRUE(Piece(i)->IsRotationFinished()) << i;
    ASSERT_TRUE(kit.StepUntil([&] { return LeftForTheHall(); }, 500));
}

// A game left half done comes back from its twelve keys: placed plates in their slots, every loose
// plate back where the pouch put it, unturned.
TEST_F(BoxesMiniGame, LeftAndResumed) {
    StartGame();
    Place(0);
    Place(5);
    const float homeX = Piece(3)->mX, homeY = Piece(3)->mY;
    PickUp(3);
    MoveTo(800, 540);
    ClickScene(800, 540);
    kit.Step(30);
    ASSERT_NE(Piece(3)->mX, homeX);

    Reenter();
    EXPECT_EQ(Scene()->GetGameState(), 0);
    EXPECT_EQ(Scene()->GetApplyObj(), nullptr);
    EXPECT_EQ(Scene()->GetBag()->mAlpha, 255);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        const bool placed = i == 0 || i == 5;
        EXPECT_EQ(BoxKey(i), placed ? 2 : 1);
        EXPECT_EQ(Piece(i)->GetState(), placed ? 2 : 1);
        EXPECT_EQ(Piece(i)->mAlpha, placed ? 0 : 255);
        EXPECT_EQ(Piece(i)->GetSlotPicture()->mAlpha, placed ? 255 : 0);
        EXPECT_EQ(Piece(i)->IsMouseActive(), !placed);
    }
    EXPECT_EQ(Piece(3)->mX, homeX);
    EXPECT_EQ(Piece(3)->mY, homeY);
    EXPECT_FLOAT_EQ(Piece(3)->mRotation, 0);

    // Play goes on from there.
    for (int i = 0; i < 12; ++i)
        if (i != 0 && i != 5) Place(i);
    ASSERT_TRUE(kit.StepUntil([&] { return Var("GAME_STATE") == 1; }, 5));
}

// A folder with plate records whose index names none of the eighteen plates: each stays a plain picture
// and is logged, and the plates the folder does name come out of the pouch as ever.
TEST(BoxesMiniGame_Folder, PlateIndexesPastThePlatesStayPlainPictures) {
    const char *const refused[] = {"18_part_a", "99_shad_f", "-1_finish_f"};
    ContentKit::Kit kit(MiniGamePlay::TreeWithEditedScene(kScene, [&](std::string text) {
        for (const char *name : refused)
            text += std::string("node\n  type \"AnimSprite\"\n  id \"") + kScene + "_" + name +
                    "\"\n  image \"BOXES_MG_PLATE00\"\n  pos.x 900\n  pos.y 500\n  size.x 64\n  size.y 64\n"
                    "  layer 6\nend\n";
        return text;
    }));
    ContentKit::RegisterScenes();
    ASSERT_TRUE(kit.FreshStart());
    ASSERT_TRUE(kit.EnterScene(kScene));
    kit.Step(20);
    auto *game = dynamic_cast<Mire::BoxesMiniGame *>(kit.Scene());
    ASSERT_NE(game, nullptr);
    const std::string log = MireTest::ReadFileBytes(Mire::NarrowString(Mire::GetAppDataFolder()) + "log.txt");
    for (const char *name : refused) {
        SCOPED_TRACE(name);
        const std::string id = std::string(kScene) + "_" + name;
        Mire::BaseGameObj *obj = kit.Object(id);
        ASSERT_NE(obj, nullptr);
        EXPECT_EQ(obj->mAlpha, 255);
        for (int i = 0; i < 18; ++i) {
            Mire::BoxesMiniGame::BoxPartState *piece = game->GetPiece(i);
            EXPECT_NE(obj, piece);
            EXPECT_NE(obj, piece->GetShadow());
            EXPECT_NE(obj, piece->GetSlotPicture());
        }
        EXPECT_NE(log.find(std::string(kScene) + ": the record \"" + id + "\" names no plate"),
                  std::string::npos);
    }
    EXPECT_EQ(kit.BoxesNaming({"boxes", "BOXES", "UNKNOWN"}), std::vector<std::string>());

    kit.Inventory()->AddItem(L"inv_POUCH_o", 0, 0, 0, 0, true);
    ASSERT_TRUE(kit.StepUntil([&] { return kit.HasItem("POUCH"); }, 300));
    ASSERT_TRUE(kit.UseItemOnObject("POUCH", game->GetApplyObj()));
    EXPECT_EQ(game->GetGameState(), 0);
    kit.Step(60);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(game->GetPiece(i)->mAlpha, 255) << i;
}

} // namespace BoxesMiniGame_test
