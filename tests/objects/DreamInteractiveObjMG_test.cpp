// The mini-game form of a carried object: it takes the drag sprite's size while carried and
// gets its own back at home, tells its listener only of pick, drop and the end of the return, and
// ReturnHome puts it back at once without a word.
#include "objects/DreamInteractiveObjMG.h"

#include "framework/MireGraphics.h"
#include "tests/objects/ObjectsFixture.h"

#include <gtest/gtest.h>

using ObjTest::Journal;
using ObjTest::ProbeScene;

namespace {

// Plays the carrying of a mini-game piece through the scene's own mouse calls and checks what the
// player and the listener would notice. A click picks the piece up, moves drag it, and a second
// click either drops it on the target or sends it home. The recorder logs each listener call in
// order, so a test can also prove that something was not reported. The fixture steps and draws the
// scene after each input, and the return home runs on those steps.
class Recorder : public Mire::DreamInteractiveObjMGListener {
public:
    void OnPicked(Mire::DreamInteractiveObjMG *) override { log.push_back("picked"); }
    void OnDropped(Mire::DreamInteractiveObjMG *) override { log.push_back("dropped"); }
    void OnReturnedHome(Mire::DreamInteractiveObjMG *) override { log.push_back("home"); }
    Journal log;
};

class CarryMGTest : public ::testing::Test {
protected:
    CarryMGTest() {
        source = AddSprite(L"PIECE", 2, 200, 200, 100, 80);
        // Unlike the default depth of 10000, so the check at home proves that the source's own
        // value was restored.
        source->mDepth = 50;
        drag = AddSprite(L"PIECE_BIG", 3, 600, 600, 140, 120);
        target = new Mire::BaseGameObj(&scene);
        target->Setup(1, 700, 500, 100, 100);
        scene.AddToRender(0, target);
        Run();
        // The fixture never adds this object to the scene, yet clicks reach it: it enters the
        // scene by itself, in place of the source.
        obj = new Mire::DreamInteractiveObjMG(source, &scene, target, &recorder);
        obj->SetDragSprite(drag);
        Run();
    }
    Mire::Sprite *AddSprite(const wchar_t *image, int layer, float x, float y, float w, float h) {
        auto *sprite = new Mire::AnimSprite(&scene);
        sprite->SetStaticImage(image);
        sprite->Setup(layer, x, y, w, h);
        scene.AddToRender(0, sprite);
        return sprite;
    }
    void Run(int steps = 1) {
        for (int i = 0; i < steps; ++i) {
            scene.Step();
            scene.Draw(&g);
        }
    }
    // Press and release at one point, then one step. Button 0 is the left one and 1 the right; a
    // count of 2 stands for a double click.
    void Click(int x, int y, int button = 0, int count = 1) {
        scene.MouseDownButton(x, y, button, count);
        scene.MouseUpButton(x, y, button, count);
        Run();
    }
    void Move(int x, int y) {
        scene.MouseMove(x, y);
        scene.MouseMove(x, y); // every second move is dispatched
        Run();
    }
    void ExpectAtHomeAsItself() {
        EXPECT_EQ(obj->GetState(), Mire::DreamInteractiveObjMG::kIdle);
        EXPECT_FLOAT_EQ(obj->mX, 200);
        EXPECT_FLOAT_EQ(obj->mY, 200);
        EXPECT_FLOAT_EQ(obj->mWidth, 100);
        EXPECT_FLOAT_EQ(obj->mHeight, 80);
        EXPECT_EQ(obj->mLayer, 2);
        EXPECT_EQ(obj->mDepth, 50);
        EXPECT_TRUE(obj->GetShadow()->mVisible);
        // The catcher takes the mouse only while the piece is carried; left on at home, it would
        // keep clicks from whatever lies below.
        EXPECT_FALSE(obj->GetCatcher()->mMouseEnabled);
    }

    ProbeScene scene;
    Mire::Graphics g;
    Recorder recorder;
    Mire::Sprite *source, *drag;
    Mire::BaseGameObj *target;
    Mire::DreamInteractiveObjMG *obj;
};

TEST_F(CarryMGTest, CarriedWithTheDragSpritesLookAndDroppedOnTheTarget) {
    // Giving the sprite to the piece hides it and takes it out of mouse handling; it serves only
    // as the model for the carried look.
    EXPECT_FALSE(drag->mVisible);
    EXPECT_FALSE(drag->mMouseEnabled);
    EXPECT_EQ(drag->mAlpha, 0);
    EXPECT_FALSE(source->mVisible);

    Click(200, 200, 0, 2); // a double click does nothing
    EXPECT_EQ(obj->GetState(), Mire::DreamInteractiveObjMG::kIdle);
    Click(200, 200);
    EXPECT_EQ(obj->GetState(), Mire::DreamInteractiveObjMG::kCarried);
    EXPECT_FLOAT_EQ(obj->mWidth, 140);
    EXPECT_FLOAT_EQ(obj->mHeight, 120);
    EXPECT_EQ(obj->mLayer, 0);
    EXPECT_EQ(obj->mDepth, -1000);
    EXPECT_FALSE(obj->GetShadow()->mVisible);

    Move(400, 300);
    // No drag offset is set, so the centre sits exactly on the pointer.
    EXPECT_FLOAT_EQ(obj->mX, 400);
    Click(700, 500);
    EXPECT_EQ(recorder.log, (Journal{"picked", "dropped"}));
    // A drop is reported but ends nothing: the state stays carried until the scene decides, and
    // only the catcher is switched off.
    EXPECT_EQ(obj->GetState(), Mire::DreamInteractiveObjMG::kCarried);
    EXPECT_FALSE(obj->GetCatcher()->mMouseEnabled);

    // The scene sends it back at once: no wobble, no report.
    obj->ReturnHome();
    ExpectAtHomeAsItself();
    EXPECT_EQ(recorder.log, (Journal{"picked", "dropped"}));
}

TEST_F(CarryMGTest, AMissKeepsTheDragLookUntilHome) {
    for (int button : {0, 1}) {
        SCOPED_TRACE(button);
        // Both rounds use the same piece, so the log is emptied. The second round also shows that
        // a piece that came home can be picked up again.
        recorder.log.clear();
        Click(200, 200);
        Move(600, 100);
        // The target covers x from 650 to 750 and y from 450 to 550, so a left click here is a
        // miss; the right button sends the piece home as well.
        Click(900, 100, button);
        EXPECT_EQ(obj->GetState(), Mire::DreamInteractiveObjMG::kReturning);
        // The click has already run one step, so these checks look at the tenth step after it and,
        // further on, at the fortieth.
        Run(9);
        EXPECT_NEAR(obj->mRotation, -15, 0.5f);
        Run(30);
        EXPECT_NEAR(obj->mRotation, 0, 0.5f);
        // The wobble is over but the piece is still on its way, and the drag size stays until it
        // arrives.
        EXPECT_FLOAT_EQ(obj->mWidth, 140);
        Run(300);
        ExpectAtHomeAsItself();
        EXPECT_EQ(recorder.log, (Journal{"picked", "home"}));
    }
}

TEST_F(CarryMGTest, HoverSetsOnlyTheCursor) {
    // Inside the piece, which covers x from 150 to 250 and y from 160 to 240.
    Move(210, 210);
    EXPECT_EQ(scene.GetCursorId(), L"ANIM_CURSOR_WORK");
    // Outside the piece, the target and the place of the hidden drag sprite, so the cursor goes
    // back to the arrow.
    Move(500, 650);
    EXPECT_EQ(scene.GetCursorId(), L"ANIM_CURSOR_ARROW");
    EXPECT_TRUE(recorder.log.empty());
}

} // namespace
