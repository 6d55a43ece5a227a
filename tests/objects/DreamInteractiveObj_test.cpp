// Carried scene objects: a single click picks the object up (a double click does nothing), it follows
// the pointer through its full-scene catcher, a click on the target drops it, and a miss or a right
// click sends it home with the -15/+15/0 degree wobble and restores its layer, order and shadow; the
// mini-game form carries its drag sprite's size and goes home silently on ReturnHome.
#include "objects/DreamInteractiveObj.h"
#include "objects/DreamInteractiveObjMG.h"

#include "framework/MireGraphics.h"
#include "tests/objects/ObjectsFixture.h"

#include <gtest/gtest.h>

using ObjTest::Journal;
using ObjTest::ProbeScene;

namespace {

class Recorder : public Mire::DreamInteractiveObjListener {
public:
    void OnPicked(Mire::DreamInteractiveObj *) override { log.push_back("picked"); }
    void OnDropped(Mire::DreamInteractiveObj *) override { log.push_back("dropped"); }
    void OnReturnedHome(Mire::DreamInteractiveObj *) override { log.push_back("home"); }
    void OnReturnStart(Mire::DreamInteractiveObj *) override { log.push_back("return"); }
    void OnDreamEvent4(Mire::DreamInteractiveObj *) override { log.push_back("enter"); }
    void OnClicked(Mire::DreamInteractiveObj *) override { log.push_back("clicked"); }
    Journal log;
};

// The log without the leave reports (each leave also reports a click), which depend on the hover refresh.
Journal Steps(const Journal &log) {
    Journal out;
    for (const std::string &entry : log)
        if (entry != "clicked") out.push_back(entry);
    return out;
}

// A scene driven through its own mouse path, with drawing between the update steps.
class CarrySceneTest : public ::testing::Test {
protected:
    void Run(int steps = 1) {
        for (int i = 0; i < steps; ++i) {
            scene.Step();
            scene.Draw(&g);
        }
    }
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
    Mire::Sprite *AddSprite(int layer, float x, float y, float w, float h) {
        auto *sprite = new Mire::AnimSprite(&scene);
        sprite->Setup(layer, x, y, w, h);
        scene.AddToRender(0, sprite);
        return sprite;
    }

    ProbeScene scene;
    Mire::Graphics g;
};

class CarryTest : public CarrySceneTest {
protected:
    CarryTest() {
        source = new Mire::Sprite(&scene);
        source->Setup(2, 200, 200, 100, 100);
        source->mDepth = 50;
        source->SetName("piece_a");
        scene.AddToRender(0, source);
        target = new Mire::BaseGameObj(&scene);
        target->Setup(1, 700, 500, 100, 100);
        scene.AddToRender(0, target);
        Run();
        obj = new Mire::DreamInteractiveObj(source, &scene, target, &recorder);
        Run();
    }

    Recorder recorder;
    Mire::Sprite *source;
    Mire::BaseGameObj *target;
    Mire::DreamInteractiveObj *obj;
};

TEST_F(CarryTest, PickCarryAndDropOnTheTarget) {
    EXPECT_FALSE(source->mVisible);
    EXPECT_EQ(obj->mName, L"piece_a");
    EXPECT_EQ(obj->mLayer, 2);
    EXPECT_EQ(scene.mLayerSortMode[0], 5);
    ASSERT_NE(obj->GetCatcher(), nullptr);
    EXPECT_FALSE(obj->GetCatcher()->mMouseEnabled);

    Click(200, 200, 0, 2); // a double click on an idle object does nothing
    EXPECT_EQ(obj->GetState(), Mire::DreamInteractiveObj::kIdle);
    recorder.log.clear();

    obj->SetDragOffset(10, 5);
    Click(200, 200);
    EXPECT_EQ(recorder.log, (Journal{"clicked", "picked"}));
    EXPECT_EQ(obj->GetSource(), source);
    EXPECT_EQ(obj->GetState(), Mire::DreamInteractiveObj::kCarried);
    EXPECT_EQ(obj->mLayer, 0);
    EXPECT_EQ(obj->mDepth, -1000);
    EXPECT_FALSE(obj->GetShadow()->mVisible);
    EXPECT_TRUE(obj->GetCatcher()->mMouseEnabled);

    Move(400, 300); // anywhere: the catcher takes the move
    EXPECT_FLOAT_EQ(obj->mX, 410);
    EXPECT_FLOAT_EQ(obj->mY, 305);

    recorder.log.clear();
    Click(700, 500);
    ASSERT_FALSE(recorder.log.empty());
    EXPECT_EQ(recorder.log[0], "clicked"); // reported before the click is handled
    EXPECT_EQ(Steps(recorder.log), (Journal{"dropped"}));
    EXPECT_EQ(obj->GetState(), Mire::DreamInteractiveObj::kCarried); // the scene decides what follows
    EXPECT_FALSE(obj->GetCatcher()->mMouseEnabled);
}

TEST_F(CarryTest, MissOrRightClickReturnsHomeWithAWobble) {
    for (int button : {0, 1}) {
        SCOPED_TRACE(button);
        Click(200, 200);
        Move(600, 100);
        recorder.log.clear();
        Click(900, 100, button); // empty space, or a right click anywhere
        EXPECT_EQ(obj->GetState(), Mire::DreamInteractiveObj::kReturning);
        Click(200, 200); // clicks while returning do nothing but report
        EXPECT_EQ(obj->GetState(), Mire::DreamInteractiveObj::kReturning);
        Run(9);
        EXPECT_NEAR(obj->mRotation, -15, 0.5f);
        Run(15);
        EXPECT_NEAR(obj->mRotation, 15, 0.5f);
        Run(15);
        EXPECT_NEAR(obj->mRotation, 0, 0.5f);
        EXPECT_NE(obj->mX, 200); // on its way home
        Run(300);
        EXPECT_EQ(obj->GetState(), Mire::DreamInteractiveObj::kIdle);
        EXPECT_FLOAT_EQ(obj->mX, 200);
        EXPECT_FLOAT_EQ(obj->mY, 200);
        EXPECT_EQ(obj->mLayer, 2);
        EXPECT_EQ(obj->mDepth, 50);
        EXPECT_TRUE(obj->GetShadow()->mVisible);
        EXPECT_FALSE(obj->GetCatcher()->mMouseEnabled);
        EXPECT_EQ(Steps(recorder.log), (Journal{"return", "home"}));
    }
}

// A script may destroy the source or the drag sprite while the object is carried: the scene deletes
// them, and the way home goes on with what the object has (AddressSanitizer watches the reads).
TEST_F(CarryTest, SourceAndDragSpriteDestroyedByAScriptLeaveTheObjectAsItIs) {
    Mire::Sprite *drag = AddSprite(3, 600, 600, 140, 120);
    obj->SetDragSprite(drag);
    drag->Destroy();
    Run();
    Click(200, 200);
    ASSERT_EQ(obj->GetState(), Mire::DreamInteractiveObj::kCarried);
    source->Destroy();
    Run();
    EXPECT_EQ(obj->GetSource(), nullptr);
    recorder.log.clear();
    Click(900, 100, 1);
    Run(300);
    EXPECT_EQ(obj->GetState(), Mire::DreamInteractiveObj::kIdle);
    EXPECT_FLOAT_EQ(obj->mX, 200);
    EXPECT_EQ(obj->mLayer, 0); // no source to take the layer from
    EXPECT_EQ(Steps(recorder.log), (Journal{"return", "home"}));
}

TEST_F(CarryTest, HoverAndShadow) {
    Move(210, 210);
    EXPECT_EQ(scene.GetCursorId(), L"ANIM_CURSOR_WORK");
    Move(500, 650);
    EXPECT_EQ(scene.GetCursorId(), L"ANIM_CURSOR_ARROW");
    EXPECT_EQ(recorder.log, (Journal{"enter", "clicked"}));

    auto *shadow = new Mire::BaseGameObj(&scene);
    scene.AddToRender(0, shadow);
    Mire::BaseGameObj *placeholder = obj->GetShadow();
    obj->SetShadow(shadow);
    EXPECT_TRUE(placeholder->IsDead());
    obj->Hide(0.5f);
    Run(51);
    EXPECT_EQ(obj->mAlpha, 0);
    EXPECT_EQ(shadow->mAlpha, 0);
    EXPECT_FALSE(obj->mMouseEnabled);
    obj->Show(0.5f);
    Run(51);
    EXPECT_EQ(shadow->mAlpha, 255);
    EXPECT_TRUE(obj->mMouseEnabled);
}

} // namespace

namespace {

// The hidden source ends exactly once: with its stand-in once out of the scene's lists, with the scene
// while its removal still waits (LeakSanitizer and AddressSanitizer watch both).
TEST(CarrySourceLifetime, EndsOnceWhetherOrNotTheRemovalRan) {
    for (bool removalRan : {true, false}) {
        ProbeScene scene;
        auto *source = new Mire::Sprite(&scene);
        scene.AddToRender(0, source);
        scene.Step();
        new Mire::DreamInteractiveObj(source, &scene, nullptr, nullptr);
        if (removalRan) scene.Step();
        EXPECT_EQ(source->mInScene, !removalRan);
    }
}

} // namespace

namespace {

class MGRecorder : public Mire::DreamInteractiveObjMGListener {
public:
    void OnPicked(Mire::DreamInteractiveObjMG *) override { log.push_back("picked"); }
    void OnDropped(Mire::DreamInteractiveObjMG *) override { log.push_back("dropped"); }
    void OnReturnedHome(Mire::DreamInteractiveObjMG *) override { log.push_back("home"); }
    Journal log;
};

// The mini-game form: it takes the drag sprite's size while carried and gets its own back at home,
// tells its listener only of pick, drop and the end of the return, and ReturnHome puts it back at once
// without a word.
class CarryMGTest : public CarrySceneTest {
protected:
    CarryMGTest() {
        source = AddSprite(2, 200, 200, 100, 80);
        source->mDepth = 50;
        drag = AddSprite(3, 600, 600, 140, 120);
        target = new Mire::BaseGameObj(&scene);
        target->Setup(1, 700, 500, 100, 100);
        scene.AddToRender(0, target);
        Run();
        obj = new Mire::DreamInteractiveObjMG(source, &scene, target, &recorder);
        obj->SetDragSprite(drag);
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
        EXPECT_FALSE(obj->GetCatcher()->mMouseEnabled);
    }

    MGRecorder recorder;
    Mire::Sprite *source, *drag;
    Mire::BaseGameObj *target;
    Mire::DreamInteractiveObjMG *obj;
};

TEST_F(CarryMGTest, CarriedWithTheDragSpritesLookAndDroppedOnTheTarget) {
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
    EXPECT_FLOAT_EQ(obj->mX, 400);
    Click(700, 500);
    EXPECT_EQ(recorder.log, (Journal{"picked", "dropped"}));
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
        recorder.log.clear();
        Click(200, 200);
        Move(600, 100);
        Click(900, 100, button);
        EXPECT_EQ(obj->GetState(), Mire::DreamInteractiveObjMG::kReturning);
        Run(9);
        EXPECT_NEAR(obj->mRotation, -15, 0.5f);
        Run(30);
        EXPECT_NEAR(obj->mRotation, 0, 0.5f);
        EXPECT_FLOAT_EQ(obj->mWidth, 140);
        Run(300);
        ExpectAtHomeAsItself();
        EXPECT_EQ(recorder.log, (Journal{"picked", "home"}));
    }
}

TEST_F(CarryMGTest, HoverSetsOnlyTheCursor) {
    Move(210, 210);
    EXPECT_EQ(scene.GetCursorId(), L"ANIM_CURSOR_WORK");
    Move(500, 650);
    EXPECT_EQ(scene.GetCursorId(), L"ANIM_CURSOR_ARROW");
    EXPECT_TRUE(recorder.log.empty());
}

} // namespace
