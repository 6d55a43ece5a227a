// The mini-games' shared helpers: name digits, distance and the polygon test on their own; the light map
// from a record, the click controls and a waiting vertex animation in a small mini-game played through
// the window's events.
#include "content/MiniGameHelpers.h"

#include "content/minigames_ch1_ch2/BoxesMiniGame.h"
#include "framework/MireProfile.h"
#include "framework/QuibApp.h"
#include "objects/LightMap.h"
#include "objects/QuibScene.h"
#include "objects/SceneObjectRecord.h"
#include "objects/Text.h"
#include "objects/VertexAnimObj.h"
#include "scenes/MiniGameSceneBase.h"
#include "scenes/SceneRegistry.h"
#include "tests/content/ContentKit.h"
#include "tests/kit/SceneKit.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace MiniGameHelpers_test {

TEST(MiniGameHelpers, DigitsReadFromTheNameEnd) {
    struct Case {
        const char *name;
        int fromEnd, number;
    };
    const Case cases[] = {
        {"piece_b5_c", 3, 5}, // the digit before "_c"
        {"piece_b5_c", 4, 0}, // the letter before the digit
        {"piece_b5_c", 1, 0}, // the last character, a letter
        {"Obj_3_a", 3, 3},    {"Obj_1_a", 3, 1},
        {"Obj_0_a", 3, 0},    {"Obj_9_a", 7, 0}, // the first character, a letter
        {"ab", 3, 0},                            // shorter than fromEnd: no digit there
        {"7", 1, 7},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Mire::GetNumberFromNameEnd(c.name, c.fromEnd), c.number) << c.name << " " << c.fromEnd;
        EXPECT_EQ(Mire::GetIndexFromNameEnd(c.name, c.fromEnd), c.number - 1) << c.name << " " << c.fromEnd;
    }
    EXPECT_EQ(Mire::GetIndexFromNameEnd("Obj_3_a", 3), 2);
    EXPECT_EQ(Mire::GetIndexFromNameEnd("Obj_0_a", 3), -1);
    EXPECT_EQ(Mire::GetIndexFromNameEnd("Obj_x_a", 3), -1);
}

// A number of several characters near the end of a name, read as a zero-based index.
TEST(MiniGameHelpers, NumbersReadFromTheNameEnd) {
    struct Case {
        const char *name;
        int index;
    };
    const Case twoDigits[] = {
        {"photo-07_a", 6},  {"album_10_f", 9}, {"album_00_f", -1}, {"photo-xy_a", -1},
        {"photo-4x_a", -1}, {"7_a", -1},       {"", -1},           {"44_a", 43},
    };
    // Both names read through one body; a name shorter than the field is never read outside.
    for (const Case &c : twoDigits) {
        EXPECT_EQ(Mire::GetTwoDigitIndexFromName(c.name), c.index) << c.name;
        EXPECT_EQ(Mire::GetTwoDigitIndexFromNameEnd(c.name), c.index) << c.name;
    }
    EXPECT_EQ(Mire::GetTwoDigitIndexFromName(std::string("12", 1)), -1);
    EXPECT_EQ(Mire::GetIndexFromNameEndN("MovingPos_13", 2, 2), 12);
    EXPECT_EQ(Mire::GetIndexFromNameEndN("key-123_o", 5, 3), 122);
    EXPECT_EQ(Mire::GetIndexFromNameEndN("key-123_o", 4, 1), 1);
    // Fewer characters left than asked for, or none asked for.
    EXPECT_EQ(Mire::GetIndexFromNameEndN("key-123_o", 2, 3), -1);
    EXPECT_EQ(Mire::GetIndexFromNameEndN("12", 3, 2), -1);
    EXPECT_EQ(Mire::GetIndexFromNameEndN("12", 2, 0), -1);
}

// Every name reader on names too short for its field, with no digit where the field lies, and with a
// number that no piece of the game has: a short or non-digit name gives what the callers take for "none"
// (0 for a number and for a plate, -1 for an index) without reading outside the name; a number out of
// the game's range is read as it stands, for the game to refuse.
TEST(MiniGameHelpers, NameReadersOnShortNonDigitAndOutOfRangeNames) {
    enum Reader { Number, Index, TwoDigit, Plate };
    const std::string boxes = "CH1-InsideTrainStation-Minigame-boxes_";
    const struct {
        Reader reader;
        std::string name;
        int fromEnd, result;
    } cases[] = {
        // Short.
        {Number, "", 1, 0},
        {Number, "5", 2, 0},
        {Number, "5", 0, 0},
        {Number, "5", -1, 0},
        {Index, "", 1, -1},
        {Index, "_a", 3, -1},
        {TwoDigit, "", 0, -1},
        {TwoDigit, "5_f", 0, -1},
        {Plate, "", 0, 0},
        {Plate, boxes + "1", 0, 0},
        // No digit where the field lies.
        {Number, "ruchka-_handle_a", 10, 0},
        {Index, "kassa_resetx_a", 3, -1},
        {Index, "kassa_ruchka_handle_a", 10, -1},
        {TwoDigit, "clok_sign-x1_f", 0, -1},
        {TwoDigit, "clok_sign-1x_f", 0, -1},
        {Plate, boxes + "xx_part_a", 0, 0},
        {Plate, boxes + "4x_part_a", 0, 0},
        // Read as they stand; the games refuse them.
        {Index, "kassa_ruchka4_handle_a", 10, 3},
        {Index, "kassa_reset3_a", 3, 2},
        {Index, "kassa_reset0_a", 3, -1},
        {TwoDigit, "clok_number-13_f", 0, 12},
        {TwoDigit, "clok_number-99_f", 0, 98},
        {TwoDigit, "clok_sign--1_f", 0, -2},
        {Plate, boxes + "18_part_a", 0, 18},
        {Plate, boxes + "99_shad_f", 0, 99},
        {Plate, boxes + "-1_finish_f", 0, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name + " " + std::to_string(c.fromEnd));
        switch (c.reader) {
        case Number:
            EXPECT_EQ(Mire::GetNumberFromNameEnd(c.name, c.fromEnd), c.result);
            break;
        case Index:
            EXPECT_EQ(Mire::GetIndexFromNameEnd(c.name, c.fromEnd), c.result);
            break;
        case TwoDigit:
            EXPECT_EQ(Mire::GetTwoDigitIndexFromNameEnd(c.name), c.result);
            break;
        case Plate:
            EXPECT_EQ(Mire::BoxesMiniGame::GetPartIndexFromName(c.name), c.result);
            break;
        }
    }
}

TEST(MiniGameHelpers, DistanceIsEuclidean) {
    EXPECT_FLOAT_EQ(Mire::Distance2D(1, 2, 4, 6), 5.0f);
    EXPECT_FLOAT_EQ(Mire::Distance2D(4, 6, 1, 2), 5.0f);
    EXPECT_FLOAT_EQ(Mire::Distance2D(-3, 0, -3, 0), 0.0f);
}

TEST(MiniGameHelpers, PolygonCountsTheLowerEdgesInside) {
    const std::vector<Mire::Vec2> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    struct Case {
        float x, y;
        bool inside;
    };
    const Case cases[] = {{5, 5, true},   {10, 5, false},    {5, 10, false},    {0, 5, true},
                          {5, 0, true},   {0, 0, true},      {10, 10, false},   {-1, 5, false},
                          {11, 5, false}, {5, -0.5f, false}, {9.9f, 9.9f, true}};
    for (const Case &c : cases)
        EXPECT_EQ(Mire::IsInsidePolygon(square, c.x, c.y), c.inside) << c.x << ", " << c.y;

    // A quadrilateral of a drop area, its corners in drawing order, and a concave one.
    const std::vector<Mire::Vec2> area = {{520, 520}, {1175, 490}, {1265, 550}, {530, 603}};
    EXPECT_TRUE(Mire::IsInsidePolygon(area, 800, 550));
    EXPECT_FALSE(Mire::IsInsidePolygon(area, 800, 480));
    EXPECT_FALSE(Mire::IsInsidePolygon(area, 1270, 560));
    const std::vector<Mire::Vec2> notch = {{0, 0}, {10, 0}, {10, 10}, {5, 5}, {0, 10}};
    EXPECT_TRUE(Mire::IsInsidePolygon(notch, 2, 6));
    EXPECT_FALSE(Mire::IsInsidePolygon(notch, 5, 8));

    EXPECT_FALSE(Mire::IsInsidePolygon({}, 0, 0));
}

// A mini-game made of the shared controls: an action object over a hot spot, a push button with its
// pressed picture, a lamp from a light-map record and, once the lamp is lit, the item hot spot.
// Any registered mini-game id will do; this one is played nowhere else in these tests.
const char kGame[] = "CH3-MorganaDevice-MG";

class ControlsGame : public Mire::MiniGameSceneBase {
public:
    ControlsGame(Mire::QuibApp *app, const std::string &parent) : MiniGameSceneBase(app, parent, true) {}

    Mire::BaseGameObj *CreateObject(const std::string &id, const Mire::SceneObjectRecord &record) override {
        if (id == "Kit_action_f") {
            action = new Mire::MiniGameActionObj(this, [this](Mire::MiniGameActionObj *obj) {
                ++actions;
                lastAction = obj;
            });
            action->ApplyRecord(record);
            action->SetName(id);
            return action;
        }
        if (id == "Kit_take_f") {
            take = new Mire::MiniGameActionObj(this, nullptr);
            take->SetTakeCursor(true);
            take->ApplyRecord(record);
            take->SetName(id);
            take->Activate();
            return take;
        }
        if (id == "Kit_button") {
            button = new Mire::MiniGamePushButton(this);
            AddToRender(0, button);
            button->Setup(record.layer, record.pos.x, record.pos.y, record.size.x, record.size.y);
            button->SetImageNarrow(record.image);
            button->SetName(id);
            return button;
        }
        if (id == "Kit_blink_f") {
            blink = new Mire::MiniGameBlinkButton(this, [this](Mire::MiniGameActionObj *) { ++blinkPresses; });
            blink->ApplyRecord(record);
            blink->Activate();
            return blink;
        }
        if (id == "Kit_cover_a") {
            auto *picture = new Mire::AnimSprite(this);
            picture->SetColor(90, 120, 150, 255);
            cover = Mire::AddCoverObjectFromDesc(picture, record);
            return cover;
        }
        if (id == "Kit_lamp_lm") {
            lamp = Mire::CreateLightMapFromDesc(this, record);
            lampRecord = record;
            return lamp;
        }
        return MiniGameSceneBase::CreateObject(id, record);
    }
    void Init() override {
        MiniGameSceneBase::Init();
        if (GetGameState() == 2) SetGameState(0);
        button->SetPressedPicture(FindObject("Kit_button_pressed"));
    }

    void OnVertexAnimEnd(Mire::VertexAnimObj *) override { ++animationEnds; }

    Mire::MiniGameActionObj *action = nullptr, *take = nullptr;
    Mire::MiniGameBlinkButton *blink = nullptr;
    int blinkPresses = 0, animationEnds = 0;
    Mire::MiniGamePushButton *button = nullptr;
    Mire::AnimSprite *cover = nullptr;
    Mire::SceneLightMap *lamp = nullptr;
    Mire::SceneObjectRecord lampRecord;
    int actions = 0;
    Mire::MiniGameActionObj *lastAction = nullptr;
};

class CountingApplyObj : public Mire::MiniGameApplyObj {
public:
    explicit CountingApplyObj(Mire::HoGameScene *scene) : MiniGameApplyObj(scene, true) {}
    void OnMouseDown(Mire::BaseGameObj *, float, float, int, int) override { ++clicks; }
    int clicks = 0;
};

Mire::HoGameScene *MakeGame(Mire::QuibApp *app, const std::string &parent) {
    return new ControlsGame(app, parent);
}

std::string Sprite(const char *id, const char *image, int x, int y, int w, int h, int layer,
                   const char *extra = "") {
    return std::string("node\n  type \"AnimSprite\"\n  id \"") + id + "\"\n  image \"" + image +
           "\"\n  pos.x " + std::to_string(x) + "\n  pos.y " + std::to_string(y) + "\n  size.x " +
           std::to_string(w) + "\n  size.y " + std::to_string(h) + "\n  layer " + std::to_string(layer) +
           "\n" + extra + "end\n";
}

// The pointer onto the empty background: the scene passes on every second move, and what lies under a
// resting pointer is refreshed after 0.15 s.
void MoveAway(SceneKit::Kit &kit) {
    kit.MoveMouse(100, 100);
    kit.MoveMouse(101, 100);
    kit.Step(20);
}

class MiniGameControls : public ::testing::Test {
protected:
    void SetUp() override {
        // The game's parent room has an empty folder here: it must be the generic scene, not the room's
        // class that an earlier test of this executable may have bound.
        Mire::ClearSceneClasses();
        Mire::RegisterSceneClass(kGame, MakeGame);
        dir = MireTest::MakeTempDir("minigamehelpers");
        const std::string text =
            std::string("scene SCENE_DEFAULT\nscene CH3-MorganaDevice\nscene ") + kGame +
            "\npicture KIT_BACK 1280 768 #203040 Back\npicture KIT_PIECE 100 100 #a08030 Piece\n"
            "picture KIT_LAMP 200 120 #ffffa0 Lamp\n" +
            Sprite("Kit_back_f", "KIT_BACK", 640, 384, 1280, 768, 30) +
            Sprite("Kit_action_f", "KIT_PIECE", 300, 300, 100, 100, 5) +
            Sprite("Kit_take_f", "KIT_PIECE", 450, 300, 100, 100, 5) +
            Sprite("Kit_button", "KIT_PIECE", 600, 300, 100, 100, 5) +
            Sprite("Kit_button_pressed", "KIT_PIECE", 600, 300, 100, 100, 6) +
            Sprite("Kit_cover_a", "KIT_PIECE", 700, 420, 90, 60, 7) +
            Sprite("Kit_lamp_lm", "KIT_LAMP", 800, 200, 200, 120, 4,
                   "  baseAlpha 200\n  flickedAlpha 40\n  time 0.5\n  tickTime 0\n") +
            Sprite("Kit_blink_f", "KIT_PIECE", 150, 500, 100, 100, 5) + "vao Kit_turn 6 10 800 500 120 80\n";
        ASSERT_TRUE(MireTest::WriteFileBytes(dir + "/world.txt", text));
        std::string error;
        ASSERT_TRUE(SceneKit::Kit::MakeTree(dir + "/world.txt", dir, error)) << error;
        kit = std::make_unique<ContentKit::Kit>(dir);
        ASSERT_TRUE(kit->Start());
        Mire::Profile::GetInstance()->Clear();
        ASSERT_TRUE(kit->EnterScene(kGame));
        kit->Step(5);
        game = dynamic_cast<ControlsGame *>(kit->Scene());
        ASSERT_NE(game, nullptr);
    }
    void TearDown() override {
        kit.reset();
        Mire::ClearSceneClasses();
    }

    std::string dir;
    std::unique_ptr<ContentKit::Kit> kit;
    ControlsGame *game = nullptr;
};

TEST_F(MiniGameControls, ActionObjectCallsBackOnSingleLeftClicksWhileActive) {
    ASSERT_NE(game->action, nullptr);

    // Made inactive: the click reaches nothing that calls back.
    EXPECT_FALSE(game->action->IsActive());
    kit->Click("Kit_action_f");
    EXPECT_EQ(game->actions, 0);
    // The pointer goes away and comes back, as a player's would: a click reaches only what the pointer
    // was last moved over, and the second click must not make a double click.
    MoveAway(*kit);
    kit->Step(40);

    game->action->Activate();
    kit->Step();
    ASSERT_TRUE(kit->Click("Kit_action_f"));
    EXPECT_EQ(game->actions, 1);
    EXPECT_EQ(game->lastAction, game->action);

    // Other buttons and double clicks are not clicks of a piece.
    game->action->OnMouseDown(game->action, 300, 300, 1, 1);
    game->action->OnMouseDown(game->action, 300, 300, 0, 2);
    EXPECT_EQ(game->actions, 1);

    game->action->SetActive(false);
    EXPECT_FALSE(game->action->mMouseEnabled);
    MoveAway(*kit);
    kit->Step(40);
    kit->Click("Kit_action_f");
    EXPECT_EQ(game->actions, 1);

    // Without a callback a click does nothing.
    ASSERT_TRUE(kit->Click("Kit_take_f"));
    EXPECT_EQ(game->actions, 1);
}

TEST_F(MiniGameControls, HoverShowsTheCursorsAndTheGlow) {
    game->action->Activate();
    kit->Step(); // a frame with the action active before the pointer comes
    // The scene keeps the cursor ids only with the game's own cursors on.
    game->GetApp()->SetSettingBoolean(L"custom_cursors", true, false);

    ASSERT_TRUE(kit->Hover("Kit_action_f")) << kit->refusal;
    EXPECT_EQ(game->GetCursorId(), L"ANIM_CURSOR_WORK");
    ASSERT_TRUE(kit->Hover("Kit_take_f"));
    EXPECT_EQ(game->GetCursorId(), L"ANIM_CURSOR_TAKE");
    MoveAway(*kit);
    EXPECT_EQ(game->GetCursorId(), L"ANIM_CURSOR_ARROW");

    // Without the hover cursor the pointer stays as it is.
    game->action->SetHoverCursor(false);
    ASSERT_TRUE(kit->Hover("Kit_action_f"));
    EXPECT_EQ(game->GetCursorId(), L"ANIM_CURSOR_ARROW");

    ASSERT_TRUE(kit->Hover("Kit_button"));
    EXPECT_EQ(game->GetCursorId(), L"ANIM_CURSOR_WORK");
    EXPECT_TRUE(game->button->mGlow);
    MoveAway(*kit);
    EXPECT_EQ(game->GetCursorId(), L"ANIM_CURSOR_ARROW");
    EXPECT_FALSE(game->button->mGlow);
}

TEST_F(MiniGameControls, PressedPictureIsHiddenAtOnce) {
    Mire::BaseGameObj *pressed = kit->Object("Kit_button_pressed");
    ASSERT_NE(pressed, nullptr);
    EXPECT_EQ(game->button->GetPressedPicture(), pressed);
    EXPECT_EQ(pressed->mAlpha, 0);
}

TEST_F(MiniGameControls, CoverIsPlacedFromItsRecordAndTransparent) {
    Mire::AnimSprite *cover = game->cover;
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(kit->Object("Kit_cover_a"), cover);
    EXPECT_EQ(cover->mGuiLayer, 0);
    EXPECT_FLOAT_EQ(cover->mX, 700);
    EXPECT_FLOAT_EQ(cover->mY, 420);
    EXPECT_FLOAT_EQ(cover->mWidth, 90);
    EXPECT_FLOAT_EQ(cover->mHeight, 60);
    EXPECT_EQ(cover->mLayer, 7);
    EXPECT_EQ(cover->mAlpha, 0);
    EXPECT_EQ(cover->mRed, 90); // the colour stays for the fade in
    EXPECT_EQ(cover->mBlue, 150);
    // Shown by a fade like any picture.
    cover->FadeTo(255, 0.2f, 0);
    kit->Step(30);
    EXPECT_EQ(cover->mAlpha, 255);
}

TEST_F(MiniGameControls, LightMapStaysDarkUntilResumed) {
    Mire::SceneLightMap *lamp = game->lamp;
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->mGuiLayer, 0);
    EXPECT_EQ(lamp->mLayer, 4);
    EXPECT_FLOAT_EQ(lamp->mX, 800);
    EXPECT_FLOAT_EQ(lamp->mY, 200);
    EXPECT_FLOAT_EQ(lamp->mWidth, 200);
    EXPECT_FLOAT_EQ(lamp->mHeight, 120);
    EXPECT_EQ(lamp->GetImageId(), L"KIT_LAMP");
    EXPECT_TRUE(lamp->IsPulse());
    EXPECT_EQ(lamp->mAlphaA, 200);
    EXPECT_EQ(lamp->mAlphaB, 40);
    EXPECT_FLOAT_EQ(lamp->mBaseSeconds, 0.5f);
    EXPECT_TRUE(lamp->IsPaused());

    kit->Step(150); // longer than two pulse halves
    EXPECT_EQ(lamp->mAlpha, 0);
    EXPECT_TRUE(lamp->mTimers.IsEmpty());

    lamp->Resume();
    kit->Step(40);
    EXPECT_GT(lamp->mAlpha, 0);
}

TEST_F(MiniGameControls, ItemHotSpotTakesTheClicksOfThePiecesBehindIt) {
    game->action->Activate();
    auto *spot = new CountingApplyObj(game);
    kit->Step();
    EXPECT_EQ(spot->mLayer, 0);
    EXPECT_EQ(spot->mGuiLayer, 0);

    int x = 0, y = 0;
    // The hot spot lies over the action: the click goes where the action lies.
    ASSERT_TRUE(kit->SpotOfObject(game->action, x, y));
    kit->ClickAt(x, y);
    EXPECT_EQ(spot->clicks, 1);
    EXPECT_EQ(game->actions, 0);
    // Hovering the hot spot shows the work cursor.
    game->GetApp()->SetSettingBoolean(L"custom_cursors", true, false);
    MoveAway(*kit);
    EXPECT_EQ(game->GetCursorId(), L"ANIM_CURSOR_WORK");

    spot->Destroy();
    kit->Step();
    ASSERT_TRUE(kit->Click("Kit_action_f"));
    EXPECT_EQ(game->actions, 1);
}

// A press of the blinking button shuts the scene's input (the game gives it back when its work is done)
// and blinks the button out and in once, 0.5 s each way.
TEST_F(MiniGameControls, BlinkButtonShutsTheSceneAndBlinksOnce) {
    ASSERT_TRUE(kit->Click("Kit_blink_f"));
    EXPECT_EQ(game->blinkPresses, 1);
    EXPECT_EQ(game->GetInputLayer(), 1);
    kit->Step(48);
    EXPECT_LT(game->blink->mAlpha, 20);
    kit->Step(50);
    EXPECT_EQ(game->blink->mAlpha, 255);
    game->SetInputLayer(0);
    game->blink->SetActive(false);
    MoveAway(*kit);
    kit->Step(40);
    kit->Click("Kit_blink_f");
    EXPECT_EQ(game->blinkPresses, 1);
    EXPECT_EQ(game->GetInputLayer(), 0);
}

// A vertex animation made to wait: on its first frame, stopped, placed and sized as the animation is, in
// the scene's objects; played, it tells the scene its end.
TEST_F(MiniGameControls, StoppedVertexAnimWaitsOnItsFirstFrame) {
    Mire::VertexAnimObj *turn = Mire::CreateStoppedVertexAnim(game, L"Kit_turn");
    kit->Step(60);
    EXPECT_EQ(turn->GetAnimationName(), L"Kit_turn");
    EXPECT_FALSE(turn->IsPlaying());
    EXPECT_FLOAT_EQ(turn->mFrame, 0);
    EXPECT_EQ(turn->mGuiLayer, 0);
    EXPECT_FLOAT_EQ(turn->mX, 800);
    EXPECT_FLOAT_EQ(turn->mY, 500);
    EXPECT_FLOAT_EQ(turn->mWidth, 120);
    EXPECT_FLOAT_EQ(turn->mHeight, 80);
    EXPECT_EQ(game->animationEnds, 0);
    turn->Play(0);
    ASSERT_TRUE(kit->StepUntil([&] { return game->animationEnds == 1; }, 200));
}

TEST_F(MiniGameControls, HintTaskDoneAndLeftAsThroughTheBackCatcher) {
    EXPECT_FALSE(kit->HintTaskDone(148));
    Mire::CompleteHintTask(game, 148);
    EXPECT_TRUE(kit->HintTaskDone(148));

    Mire::LeaveThroughBackCatcher(game);
    ASSERT_TRUE(kit->StepUntil([&] { return kit->SceneId() == "CH3-MorganaDevice"; }, 500));
}

} // namespace MiniGameHelpers_test
