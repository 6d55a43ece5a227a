// Mouse delivery to scene objects: every object under the pointer in registration order, blocking,
// hover on moves and on the still-pointer refresh, the input layer, the left-click listener, and the
// whole road from the window through the widget manager to an object.
#include "tests/objects/ObjectsFixture.h"

#include "framework/MireGraphics.h"
#include "framework/MireWidgetManager.h"
#include "host/HostWindow.h"
#include "platform/KWindow.h"

#include <gtest/gtest.h>

using Mire::BaseGameObj;
using ObjTest::Journal;
using ObjTest::ProbeListener;
using ObjTest::ProbeObj;
using ObjTest::ProbeScene;

namespace {

class MouseTest : public ::testing::Test {
protected:
    // A clickable 100 x 100 object centred at (x, y), in the scene from the next step.
    ProbeObj *Clickable(const std::string &name, float x, float y, int guiLayer = 0, int layer = 0) {
        auto *obj = new ProbeObj(&scene, name, nullptr);
        obj->Setup(layer, x, y, 100, 100);
        scene.AddToRender(guiLayer, obj);
        obj->SetMouseListener(&listener);
        return obj;
    }
    // Steps and draws, so that the objects' screen bounds are current.
    void Run(int steps = 1) {
        for (int i = 0; i < steps; ++i) {
            scene.Step();
            scene.Draw(&g);
        }
    }
    void Move(int x, int y) {
        scene.MouseMove(x, y);
        scene.MouseMove(x, y); // every second move is dispatched
    }

    Journal journal;
    ProbeListener listener{&journal};
    ProbeScene scene;
    Mire::Graphics g;
};

TEST_F(MouseTest, EveryObjectUnderThePointerGetsThePressTheLaterRegisteredFirst) {
    Clickable("first", 100, 100);
    Run();
    Clickable("second", 120, 120);
    Clickable("elsewhere", 500, 500);
    Run();
    scene.MouseDownButton(110, 110, 0, 1);
    scene.MouseUpButton(110, 110, 0, 1);
    EXPECT_EQ(journal, (Journal{"down second b0 c1", "left down second", "down first b0 c1", "left down first",
                                "up second", "left up second", "up first", "left up first"}));
    EXPECT_FLOAT_EQ(scene.GetLastPointerPos().x, 110);
}

TEST_F(MouseTest, ABlockingObjectShieldsWhatLiesUnderItButNotWhatLiesAbove) {
    Clickable("under", 100, 100, 0, 2);
    BaseGameObj *blocker = Clickable("blocker", 110, 110, 0, 1);
    Clickable("above", 120, 120, 0, 0);
    Run();
    blocker->SetMouseBlocking(true);
    scene.MouseDownButton(115, 115, 0, 1);
    // Registered in one step, the three enter the mouse list from the back of their queue: the first
    // registered stands last in the list and is served first.
    EXPECT_EQ(journal, (Journal{"down blocker b0 c1", "left down blocker", "down above b0 c1", "left down above"}));

    // A blocker without a listener of its own still blocks, through the shared do-nothing listener.
    journal.clear();
    auto *cover = new ProbeObj(&scene, "cover", nullptr);
    cover->Setup(0, 100, 100, 300, 300);
    scene.AddToRender(0, cover);
    cover->SetMouseBlocking(true);
    EXPECT_TRUE(cover->IsMouseActive());
    Run();
    scene.MouseDownButton(115, 115, 0, 1);
    EXPECT_EQ(journal, (Journal{})) << "the cover is the topmost blocker, last in layer 0";
}

TEST_F(MouseTest, InvisibleObjectsAreHitAndDisabledOnesAreNot) {
    ProbeObj *hidden = Clickable("hidden", 100, 100);
    ProbeObj *off = Clickable("off", 100, 100);
    Run();
    hidden->SetVisible(false);
    off->SetMouseEnabled(false);
    scene.MouseDownButton(100, 100, 1, 1);
    EXPECT_EQ(journal, (Journal{"down hidden b1 c1"})) << "a right press reaches no left-click slot";
}

TEST_F(MouseTest, DoubleClicksGoToTheDoubleClickSlotAlone) {
    Clickable("button", 100, 100);
    Run();
    scene.MouseDownButton(100, 100, 0, 2);
    scene.MouseDownButton(100, 100, 1, 2);
    scene.MouseDownButton(100, 100, 0, 3);
    EXPECT_EQ(journal, (Journal{"down button b0 c2", "double button b0", "down button b1 c2", "double button b1",
                                "down button b0 c3"}));
}

TEST_F(MouseTest, MovesEnterAndLeaveAndOnlyEverySecondMoveIsDispatched) {
    Clickable("a", 100, 100);
    Clickable("b", 300, 100);
    Run();
    scene.MouseMove(100, 100);
    EXPECT_EQ(journal, Journal{}) << "the first move after the scene starts is not dispatched";
    scene.MouseMove(100, 100);
    EXPECT_EQ(journal, (Journal{"move a", "enter a"}));
    journal.clear();
    Move(300, 100);
    EXPECT_EQ(journal, (Journal{"move b", "leave a", "enter b"}));
    journal.clear();
    scene.MouseWheel(-2);
    scene.MouseDrag(500, 500);
    EXPECT_EQ(journal, (Journal{"wheel b -2", "leave b"}));
    journal.clear();
    scene.MouseWheel(1);
    EXPECT_EQ(journal, Journal{}) << "a wheel turn reaches hovered objects only";
}

TEST_F(MouseTest, AnObjectSlidingUnderAStillPointerIsEnteredWithinAThirdOfASecond) {
    ProbeObj *moving = Clickable("moving", 100, 100);
    Run();
    scene.MouseEnter();
    Move(600, 400);
    moving->SetPos(600, 400);
    int steps = 0;
    while (journal.empty() && steps < 100) {
        Run();
        ++steps;
    }
    EXPECT_EQ(journal, (Journal{"move moving", "enter moving"}));
    EXPECT_LE(steps, 34);
    journal.clear();
    moving->SetPos(100, 100);
    Run(40);
    EXPECT_EQ(journal, (Journal{"leave moving"}));
    // Leaving the scene widget ends every hover and the refresh.
    moving->SetPos(600, 400);
    Run(40);
    journal.clear();
    scene.MouseLeave();
    Run(40);
    EXPECT_EQ(journal, (Journal{"leave moving"}));
}

TEST_F(MouseTest, OnlyTheActiveDialogLayerHearsTheMouseAndRaisingItEndsTheHover) {
    Clickable("scene", 100, 100);
    Clickable("one", 100, 100, 1);
    Clickable("two", 100, 100, 2);
    Clickable("three", 100, 100, 3);
    Clickable("four", 700, 700, 4);
    Run();
    Move(100, 100);
    EXPECT_EQ(journal, (Journal{"move scene", "enter scene"}));
    journal.clear();
    scene.SetInputLayer(2);
    EXPECT_EQ(journal, (Journal{"leave scene"}));
    journal.clear();
    Run();
    scene.MouseDownButton(100, 100, 0, 1);
    EXPECT_EQ(journal, (Journal{"down two b0 c1", "left down two"}));

    // A delayed change lands on its step.
    journal.clear();
    scene.SetInputLayerDelayed(0, 0.05);
    Run(4);
    EXPECT_EQ(scene.GetInputLayer(), 2);
    Run();
    EXPECT_EQ(scene.GetInputLayer(), 0);
}

TEST_F(MouseTest, TheLayerOverTheSceneTakesTheMouseFirstAndTheSceneObjectsLoseTheirHover) {
    Clickable("scene", 100, 100);
    Clickable("over", 100, 100, 4);
    Run();
    Move(100, 140);
    EXPECT_EQ(journal, (Journal{"move over", "enter over"}));
    journal.clear();
    Move(100, 170); // beyond the object of layer 4, still on the scene object... both are 100 high
    Move(100, 300);
    EXPECT_EQ(journal, (Journal{"leave over"}));
}

TEST_F(MouseTest, AListenerThatDestroysItsObjectEndsItsDelivery) {
    struct Destroying : ProbeListener {
        using ProbeListener::ProbeListener;
        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clicks) override {
            ProbeListener::OnMouseDown(obj, x, y, button, clicks);
            for (BaseGameObj *other : victims)
                other->Destroy();
        }
        std::vector<BaseGameObj *> victims;
    } destroying(&journal);
    ProbeObj *low = Clickable("low", 100, 100);
    Run();
    ProbeObj *high = Clickable("high", 100, 100);
    Run();
    high->SetMouseListener(&destroying);
    destroying.victims = {low};
    scene.MouseDownButton(100, 100, 0, 1);
    EXPECT_EQ(journal, (Journal{"down high b0 c1", "left down high"}));
    Run();
    EXPECT_EQ(scene.GetMouseEventSceneList().size(), 1u);
}

// The whole road: the window's events, the application's queue, the widget manager, the scene, the
// objects, within the main loop.
class MouseRoadTest : public ObjTest::SceneAppTest {};

TEST_F(MouseRoadTest, AClickInTheWindowReachesTheObjectsUnderIt) {
    StartApp();
    auto scene = std::make_unique<ProbeScene>(app.get());
    Journal journal;
    ProbeListener listener(&journal);
    // The 320 x 240 window shows the 1024 x 768 view: a scene point is 0.3125 of a window pixel.
    auto *door = new ProbeObj(scene.get(), "door", nullptr);
    door->Setup(0, 512, 384, 200, 200);
    scene->AddToRender(0, door);
    door->SetMouseListener(&listener);
    auto *catcher = new ProbeObj(scene.get(), "catcher", nullptr);
    catcher->Setup(1, 512, 384, 400, 400);
    scene->AddToRender(0, catcher);
    catcher->SetMouseListener(&listener);
    app->GetWidgetManager()->AddWidget(scene.get());
    Frame();
    Frame();

    Host::Window *host = app->GetWindow()->getHostWindow();
    host->injectMouseMove(160, 120);
    host->injectMouseButton(1, true, 1, 160, 120);
    host->injectMouseButton(1, false, 1, 160, 120);
    Frame();
    host->injectMouseButton(1, true, 1, 10, 10);
    Frame();
    EXPECT_EQ(journal, (Journal{"down door b0 c1", "left down door", "down catcher b0 c1", "left down catcher",
                                "up door", "left up door", "up catcher", "left up catcher"}));
    EXPECT_NEAR(scene->GetLastPointerPos().x, 32, 0.01) << "the last press, in scene units";
    app->GetWidgetManager()->RemoveWidget(scene.get());
}

} // namespace
