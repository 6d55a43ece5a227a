// The scene base: the pending-list pass and its order, layers, views, the camera zoom, closing, and the
// clocks and timers, stepped one 10 ms update at a time.
#include "tests/framework/LogCapture.h"
#include "tests/objects/ObjectsFixture.h"
#include "tests/objects/VertexAnimBoxLog.h"

#include "framework/MireGraphics.h"
#include "framework/MireWidgetContainer.h"
#include "objects/Easing.h"
#include "objects/SceneTimer.h"

#include <gtest/gtest.h>

using Mire::BaseGameObj;
using MireTest::BoxLine;
using MireTest::LogCapture;
using ObjTest::Journal;
using ObjTest::ProbeObj;
using ObjTest::ProbeScene;

namespace {

// Reduces a list of objects to their names, in list order, so one comparison checks membership and
// order together. Each pointer is dereferenced, so a null entry is not allowed.
std::vector<std::string> Names(const std::vector<BaseGameObj *> &objects) {
    std::vector<std::string> names;
    for (const BaseGameObj *obj : objects)
        names.push_back(obj->GetName());
    return names;
}

// Object lists and layers may be std::list as well as vectors; this overload copies the pointers,
// not the objects, and hands them to the vector form.
std::vector<std::string> Names(const std::list<BaseGameObj *> &objects) {
    return Names(std::vector<BaseGameObj *>(objects.begin(), objects.end()));
}

// Runs a scene directly, without an application or a window. Two journals must be kept apart:
// objects write their own hooks (updates, draws, removals, their timers) to the fixture's journal,
// while the scene's hooks (deletions, pause, its timers, zoom ends) go to scene.journal.
class SceneTest : public ::testing::Test {
protected:
    // Creates an object without queueing it. The scene takes it over once it is passed to
    // AddToRender; an object that stays outside must be deleted by the test.
    ProbeObj *Make(const std::string &name, int layer = 0) {
        auto *obj = new ProbeObj(&scene, name, &journal);
        obj->SetLayer(layer);
        return obj;
    }
    // Only queues the object: the lists change at the next pass, normally the next Step. Gui layer
    // 0 means the scene itself, 1 to 4 the dialog layers; the other layer number orders drawing
    // within the scene.
    ProbeObj *Add(const std::string &name, int guiLayer = 0, int layer = 0) {
        ProbeObj *obj = Make(name, layer);
        scene.AddToRender(guiLayer, obj);
        return obj;
    }

    // Declared before the scene and so destroyed after it: objects the scene deletes in its
    // destructor still hold a pointer to this journal.
    Journal journal;
    ProbeScene scene;
};

TEST_F(SceneTest, PendingAddsKeepTheirOrderAndRemovalsComeInReverse) {
    Add("a");
    Add("b");
    Add("c");
    EXPECT_TRUE(scene.GetObjectList().empty()) << "nothing changes before the pass";
    scene.Step();
    EXPECT_EQ(Names(scene.GetObjectList()), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(Names(scene.GetObjectLayer(0)), (std::vector<std::string>{"a", "b", "c"}));
    for (BaseGameObj *obj : scene.GetObjectList())
        EXPECT_TRUE(obj->mInScene);
    // Three objects made and added in a row get consecutive serials, so the first and the last lie
    // two apart.
    EXPECT_EQ(scene.GetObjectList().front()->mSerial + 2, scene.GetObjectList().back()->mSerial);

    journal.clear();
    BaseGameObj *a = scene.GetObjectList().front();
    BaseGameObj *c = scene.GetObjectList().back();
    a->Destroy();
    c->Destroy();
    EXPECT_EQ(journal, (Journal{"removed a", "removed c"})) << "OnRemoved comes at once";
    EXPECT_TRUE(a->IsDead());
    scene.Step();
    // Two orders are at work: the removal hooks ran in call order, a then c, but the pass deletes
    // from the back of the queue, c then a.
    EXPECT_EQ(scene.journal, (Journal{"deleted c", "deleted a"}));
    EXPECT_EQ(Names(scene.GetObjectList()), (std::vector<std::string>{"b"}));
}

TEST_F(SceneTest, AnAddFollowedByARemovalInOneStepLeavesTheObjectInTheScene) {
    ProbeObj *obj = Add("x");
    // The object is still waiting in the add queue, so this removal has nothing in the scene to
    // take out, and the addition wins.
    scene.RemoveFromRender(obj);
    scene.Step();
    EXPECT_EQ(Names(scene.GetObjectList()), (std::vector<std::string>{"x"}));
    // The same call now finds the object in the scene and takes effect. Unlike Destroy, it takes
    // the object out without deleting it.
    scene.RemoveFromRender(obj);
    scene.Step();
    EXPECT_TRUE(scene.GetObjectList().empty());
    EXPECT_FALSE(obj->mInScene);
    delete obj; // taken out, so no longer the scene's
}

TEST_F(SceneTest, AddingASceneObjectToADialogLayerMovesItThere) {
    ProbeObj *obj = Add("lifted");
    // With a listener the object also enters the scene's mouse list, a second place it must vanish
    // from when it moves to a dialog layer.
    obj->SetMouseListener(ObjTest::ProbeListener::GetNullListener());
    scene.Step();
    ASSERT_EQ(scene.GetMouseEventSceneList().size(), 1u);
    // No removal comes first: adding an object that is already in the scene must take it out of
    // its old lists by itself.
    scene.AddToRender(1, obj);
    scene.Step();
    EXPECT_TRUE(scene.GetObjectList().empty());
    EXPECT_TRUE(scene.GetObjectLayer(0).empty());
    EXPECT_TRUE(scene.GetMouseEventSceneList().empty());
    EXPECT_EQ(Names(scene.GetGuiLayerList(1)), (std::vector<std::string>{"lifted"}));
    // The usual pair, removal and addition, lifts it to the top of another layer as well.
    scene.RemoveFromRender(obj);
    scene.AddToRender(2, obj);
    scene.Step();
    EXPECT_TRUE(scene.GetGuiLayerList(1).empty());
    EXPECT_EQ(Names(scene.GetGuiLayerList(2)), (std::vector<std::string>{"lifted"}));
}

TEST_F(SceneTest, ObjectsAddedBeforeAttachmentAreInTheirLayersBeforeTheFirstStep) {
    Add("early", 0, 3);
    Mire::WidgetContainer root;
    // Attaching the scene runs the pending pass, so the layer is filled although Step was never
    // called.
    root.AddWidget(&scene);
    EXPECT_EQ(Names(scene.GetObjectLayer(3)), (std::vector<std::string>{"early"}));
    // The scene is a fixture member and outlives this local container, so it is detached before
    // the container goes.
    root.RemoveWidget(&scene);
}

TEST_F(SceneTest, PlacementAnchorsInsertBeforeOrAfterAndAMissingAnchorAppends) {
    ProbeObj *a = Add("a");
    Add("b");
    scene.Step();
    ProbeObj *before = Make("before");
    before->mAnchor = a;
    before->mInsertAfterAnchor = false;
    // Leaves mInsertAfterAnchor at its default, which places the object behind its anchor.
    ProbeObj *after = Make("after");
    after->mAnchor = a;
    ProbeObj *stranger = Make("stranger", 5);
    ProbeObj *elsewhere = Make("elsewhere"); // an anchor that is in no list
    elsewhere->mAnchor = stranger;
    scene.AddToRender(0, before);
    scene.AddToRender(0, after);
    scene.AddToRender(0, elsewhere);
    scene.Step();
    // Both lists follow the anchors: "before" and "after" close in around a, ahead of b, while
    // "elsewhere" finds no anchor in the list and goes to the end.
    EXPECT_EQ(Names(scene.GetObjectLayer(0)), (std::vector<std::string>{"before", "a", "after", "b", "elsewhere"}));
    EXPECT_EQ(Names(scene.GetObjectList()), (std::vector<std::string>{"before", "a", "after", "b", "elsewhere"}));
    // Never added to the scene, so the test still owns it.
    delete stranger;
}

TEST_F(SceneTest, AnObjectDestroyedInItsOwnUpdateIsSkippedAndDeletedAtTheEndOfTheStep) {
    ProbeObj *first = Add("first");
    ProbeObj *second = Add("second");
    scene.Step();
    first->logUpdates = second->logUpdates = true;
    // The first object destroys the second one, which the same walk then skips.
    first->onUpdate = [second] { second->Destroy(); };
    journal.clear();
    scene.Step();
    // The second object logs updates too, yet no "update second" appears: the walk passes over
    // dead objects. Deletion waits until the walk is over, so the pointers it still holds stay
    // valid.
    EXPECT_EQ(journal, (Journal{"update first", "removed second"}));
    EXPECT_EQ(scene.journal, (Journal{"deleted second"}));
    EXPECT_EQ(Names(scene.GetObjectList()), (std::vector<std::string>{"first"}));
}

// Destroying the parent reaches its owned children at once, and their removal hooks run before the
// parent's own. A child that is not owned only loses its parent pointer and stays in the scene.
TEST_F(SceneTest, DestroyingAParentDestroysItsOwnedChildrenAndDetachesTheOthers) {
    ProbeObj *parent = Add("parent");
    ProbeObj *owned = Add("owned");
    ProbeObj *loose = Add("loose");
    scene.Step();
    // The two attachments differ in the fifth argument, true for the child that dies with its
    // parent, and in the sign of the sixth.
    ASSERT_TRUE(owned->AttachToParent(parent, false, false, false, true, 0.5f, 0));
    ASSERT_TRUE(loose->AttachToParent(parent, false, false, false, false, -0.5f, 0));
    journal.clear();
    parent->Destroy();
    EXPECT_TRUE(owned->IsDead());
    EXPECT_EQ(loose->mParent, nullptr);
    // The owned child is queued by the parent, not through its own Destroy.
    EXPECT_EQ(journal, (Journal{"removed owned", "removed parent"}));
    scene.Step();
    EXPECT_EQ(Names(scene.GetObjectList()), (std::vector<std::string>{"loose"}));
}

TEST_F(SceneTest, SetObjectLayerPutsTheObjectOnTopOfItsNewLayerAndRefusesWhatItCannotDo) {
    Add("a", 0, 2);
    ProbeObj *b = Add("b", 0, 1);
    ProbeObj *gui = Add("gui", 1);
    scene.Step();
    // Acts at once, without a Step, because the object is already in the scene. It joins the end
    // of layer 2, which is the top when drawing.
    b->SetLayer(2);
    EXPECT_EQ(b->mLayer, 2);
    EXPECT_EQ(Names(scene.GetObjectLayer(2)), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(scene.GetObjectLayer(1).empty());

    LogCapture log;
    struct Case {
        BaseGameObj *obj;
        int layer;
        const char *box;
    } cases[] = {
        {gui, 3, "QuibScene::SetObjectLayer: Нельзя менять слой у гуи Объекта"},
        {b, 32, "QuibScene::SetObjectLayer: Заоблачный слой"},
        {b, -1, "QuibScene::SetObjectLayer: Заоблачный слой"},
    };
    // A refused change must leave mLayer as it was. The log keeps growing over the loop, and
    // layers 32 and -1 give the same text, so the third case expects a count of 2.
    for (const Case &c : cases) {
        const int before = c.obj->mLayer;
        c.obj->SetLayer(c.layer);
        EXPECT_EQ(c.obj->mLayer, before) << c.box;
        EXPECT_EQ(log.Count(BoxLine("Error", c.box)), c.layer == -1 ? 2u : 1u) << c.box;
    }
    // Each of the three refusals is reported a second time by the object's own SetLayer.
    EXPECT_EQ(log.Count(BoxLine("Err", "Error BaseGameObj::SetLayer")), 3u);
}

TEST_F(SceneTest, AGuiLayerOutsideTheRangeIsReportedAndBecomesZero) {
    LogCapture log;
    // There is no gui layer 7. The object is not dropped: it falls back to gui layer 0 and so
    // becomes an ordinary scene object.
    ProbeObj *obj = Add("odd", 7);
    scene.Step();
    EXPECT_EQ(obj->mGuiLayer, 0);
    EXPECT_TRUE(log.Has(BoxLine("Error", "QuibScene::AddToRender --> левый Гуи Слой")));
    EXPECT_EQ(Names(scene.GetObjectList()), (std::vector<std::string>{"odd"}));
}

// A scene object stands in two lists: the object list sets the update order, its layer the drawing
// order. BringToFront reorders only the first, so IsDrawnAbove still puts b over a.
TEST_F(SceneTest, BringToFrontChangesTheUpdateOrderOfSceneObjectsButNotTheirDrawing) {
    ProbeObj *a = Add("a");
    ProbeObj *b = Add("b");
    scene.Step();
    EXPECT_TRUE(scene.BringToFront(a));
    EXPECT_EQ(Names(scene.GetObjectList()), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(Names(scene.GetObjectLayer(0)), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(scene.IsDrawnAbove(b, a));
    ProbeObj *waiting = Add("waiting");
    Add("later");
    // For a waiting object the call moves it to the end of the add queue, so "later" enters the
    // scene ahead of it.
    EXPECT_TRUE(scene.BringToFront(waiting)) << "still in the add queue";
    scene.Step();
    EXPECT_EQ(Names(scene.GetObjectList()), (std::vector<std::string>{"b", "a", "later", "waiting"}));
    ProbeObj *outside = Make("outside");
    // An object that is neither in the scene nor in the queue is refused with false.
    EXPECT_FALSE(scene.BringToFront(outside));
    delete outside;
    (void)b;
}

TEST_F(SceneTest, OnlyDialogLayersUpToTheActiveOneAreUpdatedAndDrawnAndLayerFourUnderThem) {
    ProbeObj *objs[] = {Add("scene"), Add("one", 1), Add("two", 2), Add("three", 3), Add("four", 4)};
    for (ProbeObj *obj : objs)
        obj->logUpdates = obj->logDraws = true;
    // Dialog layers 1 and 2 are now active, so "three" is neither updated nor drawn. Layer 4
    // stands outside this rule: it is updated after the active dialogs and drawn beneath them,
    // above the scene.
    scene.SetInputLayer(2);
    // This step brings the objects in; its entries are cleared so that the journal holds one plain
    // step and one draw.
    scene.Step();
    journal.clear();
    scene.Step();
    Mire::Graphics g;
    scene.Draw(&g);
    EXPECT_EQ(journal, (Journal{"update one", "update two", "update four", "update scene", "draw scene",
                                "draw four", "draw one", "draw two"}));

    // A paused scene: the scene object stands still, the dialogs go on; frozen, layer 4 stops too.
    journal.clear();
    // The first flag pauses the scene objects, the second also freezes layer 4; the active dialogs
    // run on either way.
    scene.SetPaused(true, true);
    scene.Step();
    EXPECT_EQ(journal, (Journal{"update one", "update two"}));
    EXPECT_EQ(scene.journal, (Journal{"paused"}));
}

TEST_F(SceneTest, HiddenSceneObjectsAreUpdatedButNotDrawnUnlessTheyAskToBe) {
    ProbeObj *hidden = Add("hidden");
    ProbeObj *shown = Add("shown");
    ProbeObj *dialog = Add("dialog", 4);
    for (ProbeObj *obj : {hidden, shown, dialog})
        obj->logUpdates = obj->logDraws = true;
    // Hiding the scene stops drawing, not updating: both scene objects still log an update, but
    // only this one is drawn.
    shown->mDrawWhileSceneHidden = true;
    scene.HideSceneLayer = true;
    scene.Step();
    journal.clear();
    scene.Step();
    Mire::Graphics g;
    scene.Draw(&g);
    EXPECT_EQ(journal, (Journal{"update dialog", "update hidden", "update shown", "draw shown", "draw dialog"}));
}

TEST_F(SceneTest, ViewsMapWindowPixelsAndKeepAMinimumSize) {
    scene.Resize(0, 0, 512, 384);
    // A view may not shrink below 4 by 3 units, so a request for 2 by 2 is raised to that size.
    scene.SetSceneViewSize(2, 2);
    EXPECT_EQ(scene.GetSceneView().width, 4);
    EXPECT_EQ(scene.GetSceneView().height, 3);
    scene.SetSceneViewSize(1024, 768);
    // The view is 1024 by 768 around (612, 384), so its top-left corner is at (100, 0). The window
    // is half that size: (612 - 100) / 2 = 256 and 384 / 2 = 192.
    scene.SetCameraCentre(612, 384);
    const Mire::Vec2 window = scene.ViewToScreen(612, 384, false);
    EXPECT_FLOAT_EQ(window.x, 256);
    EXPECT_FLOAT_EQ(window.y, 192);
    const Mire::Vec2 view = scene.ScreenToView(0, 0, false);
    EXPECT_FLOAT_EQ(view.x, 100);
    EXPECT_FLOAT_EQ(view.y, 0);
    // The gui view ignores the camera: the window's far corner maps to (1024, 768), without the
    // shift of 100.
    const Mire::Vec2 gui = scene.ScreenToView(512, 384, true);
    EXPECT_FLOAT_EQ(gui.x, 1024);
    EXPECT_FLOAT_EQ(gui.y, 768);
}

TEST_F(SceneTest, TheCameraZoomEasesToItsTargetAndAZoomOfNoDurationEndsAtOnce) {
    // The arguments are the corners left, top, right, bottom, not a size: this target is 512 wide
    // with its centre at x = 256.
    scene.SetCameraZoomRect(0, 0, 512, 384);
    scene.StartCameraZoom(0.1f, Mire::kEaseLinear);
    // UpdateSmooth counts in 10 ms updates, so 5.0 is 0.05 s, half the duration. The view is set
    // from the time elapsed before the call, which is why the first call still shows the start.
    scene.UpdateSmooth(5.0f); // t = 0: the start
    EXPECT_FLOAT_EQ(scene.GetSceneView().width, 1024);
    scene.UpdateSmooth(5.0f); // t = 0.5
    // Halfway along a linear ease: (1024 + 512) / 2 = 768 for the width and (512 + 256) / 2 = 384
    // for the centre.
    EXPECT_FLOAT_EQ(scene.GetSceneView().width, 768);
    EXPECT_FLOAT_EQ(scene.GetSceneView().centreX, 384);
    EXPECT_TRUE(scene.journal.empty());
    scene.UpdateSmooth(5.0f); // elapsed reached the duration: the target, once
    scene.UpdateSmooth(5.0f);
    EXPECT_FLOAT_EQ(scene.GetSceneView().width, 512);
    EXPECT_FLOAT_EQ(scene.GetSceneView().centreX, 256);
    EXPECT_EQ(scene.journal, (Journal{"zoom done 512x384"}));

    scene.journal.clear();
    // From corners to size: 300 - 100 = 200 wide, 250 - 100 = 150 high, centre y (100 + 250) / 2 =
    // 175. With no duration, a single update must land there and report the end.
    scene.SetCameraZoomRect(100, 100, 300, 250);
    scene.StartCameraZoom(0.0f, Mire::kEaseSineInOut);
    scene.UpdateSmooth(1.0f);
    EXPECT_FALSE(scene.IsCameraZooming());
    EXPECT_FLOAT_EQ(scene.GetSceneView().width, 200);
    EXPECT_FLOAT_EQ(scene.GetSceneView().centreY, 175);
    EXPECT_EQ(scene.journal, (Journal{"zoom done 200x150"}));
}

// A scene that hands itself to the application when closing: every object is destroyed and deleted.
TEST_F(SceneTest, AClosingSceneDestroysItsObjectsAndStopsDrawingAndInput) {
    Add("a");
    Add("b", 2);
    scene.Step();
    scene.mClosing = true;
    scene.Step();
    // Closing deletes in forward order, the scene object before the dialog, unlike the reverse
    // order of ordinary removals.
    EXPECT_EQ(scene.journal, (Journal{"deleted a", "deleted b"}));
    EXPECT_TRUE(scene.GetObjectList().empty());
    EXPECT_TRUE(scene.GetGuiLayerList(2).empty());
}

// Covers the three places an object can be in when its scene is deleted: the scene's list, a
// dialog layer and the add queue. There are no expectations, so without a leak checker only a
// crash would show.
TEST_F(SceneTest, ObjectsLeftInTheSceneAreDeletedWithIt) {
    auto *other = new ProbeScene();
    auto *obj = new ProbeObj(other, "left", nullptr);
    other->AddToRender(0, obj);
    other->AddToRender(3, new ProbeObj(other, "dialog", nullptr));
    other->Step();
    // No Step follows, so this one is still queued when the scene goes.
    other->AddToRender(0, new ProbeObj(other, "waiting", nullptr));
    delete other; // the leak checker sees what would be left behind
}

TEST_F(SceneTest, SortedLayersOrderByBottomEdgeOrByDepthBeforeEachDraw) {
    ProbeObj *low = Add("low", 0, 1);
    ProbeObj *high = Add("high", 0, 1);
    ProbeObj *tall = Add("tall", 0, 1);
    low->SetPos(0, 300);
    high->SetPos(0, 100);
    tall->SetPos(0, 250);
    // Positions are centres, so the bottom edge is 250 + 200 / 2 = 350. By centre alone "tall"
    // would come before "low"; by bottom edge it comes last.
    tall->SetSize(50, 200); // bottom edge 350
    ProbeObj *front = Add("front", 0, 2);
    ProbeObj *back = Add("back", 0, 2);
    ProbeObj *twin = Add("twin", 0, 2);
    front->mDepth = 5;
    back->mDepth = 20;
    twin->mDepth = 20;
    // Mode 1 sorts by bottom edge, lowest on screen drawn last. Mode 5 sorts by depth, greatest
    // first, and equal depths keep the order they were added in: back, twin, front.
    scene.mLayerSortMode[1] = 1;
    scene.mLayerSortMode[2] = 5;
    scene.Step();
    Mire::Graphics g;
    // The sort happens in Draw, so the layers must be read after it.
    scene.Draw(&g);
    EXPECT_EQ(Names(scene.GetObjectLayer(1)), (std::vector<std::string>{"high", "low", "tall"}));
    EXPECT_EQ(Names(scene.GetObjectLayer(2)), (std::vector<std::string>{"back", "twin", "front"}));

    // Equal bottom edges: the first of the pair moves down a little and the order settles.
    high->SetPos(0, 300);
    scene.Draw(&g);
    scene.Draw(&g);
    const auto settled = Names(scene.GetObjectLayer(1));
    scene.Draw(&g);
    EXPECT_EQ(Names(scene.GetObjectLayer(1)), settled);
    // Settling a tie writes to the objects: drawing itself has changed one of the two y positions.
    EXPECT_NE(high->mY, low->mY);
}

TEST_F(SceneTest, FocusChangesAndViewChangesReachTheObjectsThatAskForThem) {
    struct Listening : ProbeObj {
        using ProbeObj::ProbeObj;
        void Pause() override { journal->push_back("pause"); }
        void Resume() override { journal->push_back("resume"); }
        void OnViewResized() override { journal->push_back("view"); }
    };
    auto *obj = new Listening(&scene, "l", &journal);
    scene.AddToRender(0, obj);
    obj->RegisterFocusListener();
    scene.Step();
    scene.AppLostFocus();
    scene.AppGotFocus();
    scene.SetGuiViewSize(1280, 768);
    // Once removed, the object hears no further focus change: the second AppLostFocus adds no
    // "pause".
    scene.RemoveFocusListener(obj);
    scene.AppLostFocus();
    EXPECT_EQ(journal, (Journal{"pause", "resume", "view"}));
}

// Gives the test a fixed pointer position, so the expected cursor coordinates do not depend on a
// real mouse.
class CursorScene : public ProbeScene {
public:
    void PointAt(int x, int y) {
        mPointerX = x;
        mPointerY = y;
        mPointerFrozen = true;
    }
};

TEST(SceneCursor, TheCursorIsA64PixelPictureAtThePointerPlusItsOffset) {
    // No resources stand behind the cursor's names here: their boxes go to this test's own log, not to
    // the held-back lines the next test's log would receive.
    MireTest::BoxLog boxes;
    CursorScene scene;
    scene.mCursorVisible = true;
    // The offset leads from the pointer to the picture's centre: 100 + 28 - 32 = 96 for the left
    // edge and 200 + 29 - 32 = 197 for the top.
    scene.SetCursor(L"IMAGE_CURSOR", 28, 29);
    EXPECT_EQ(scene.GetCursorSprite(), nullptr) << "made at the first step";
    scene.Step();
    ASSERT_NE(scene.GetCursorSprite(), nullptr);
    EXPECT_EQ(scene.GetCursorId(), L"IMAGE_CURSOR");
    scene.PointAt(100, 200);
    Mire::Graphics g;
    scene.Draw(&g);
    const Mire::AnimSprite *cursor = scene.GetCursorSprite();
    // The picture's top-left corner lies 4 pixels left of and 3 above the pointer.
    EXPECT_FLOAT_EQ(cursor->mScreenX - cursor->mScreenHalfWidth, 96);
    EXPECT_FLOAT_EQ(cursor->mScreenY - cursor->mScreenHalfHeight, 197);
    EXPECT_FLOAT_EQ(cursor->mScreenWidth, 64);
    scene.SetCursor(L"ANIM_CURSOR_WORK", 0, 0, 32, 32); // the size is always 64
    // No Step is needed for the new cursor to show. The sprite pointer fetched earlier is read
    // again, so SetCursor must change the existing sprite instead of replacing it.
    scene.Draw(&g);
    EXPECT_FLOAT_EQ(cursor->mScreenWidth, 64);
    EXPECT_FLOAT_EQ(cursor->mScreenX, 100) << "centred on the pointer";
}

// Timers.

TEST_F(SceneTest, TimersFireOnePerStepInTheOrderTheyWereSet) {
    scene.SetTimer(1, 1.0);
    scene.SetTimer(2, 1.0);
    scene.SetNamedTimer(3, 0.5, "half");
    // At 10 ms a step, 0.5 s is step 50 and 1.0 s step 100. Timers 1 and 2 are due together, but a
    // step fires only one, so the second slips to step 101.
    scene.Step(103);
    EXPECT_EQ(scene.journal, (Journal{"timer 3 @50", "named 3 half", "timer 1 @100", "timer 2 @101"}));
}

TEST_F(SceneTest, ATimerSetInsideATimerHookFiresInTheNextStepAtTheEarliest) {
    scene.onTimer = [this](int id) {
        // A delay of 0 is due at once, yet it must not fire within the step that set it, or a hook
        // that re-arms itself could loop without end.
        if (id == 1) scene.SetTimer(2, 0);
    };
    scene.SetTimer(1, 0.1);
    scene.Step(12);
    EXPECT_EQ(scene.journal, (Journal{"timer 1 @10", "timer 2 @11"}));
}

TEST_F(SceneTest, AKillRemovesOnePendingTimerBeforeItCanFire) {
    scene.SetTimer(7, 0.05);
    scene.SetTimer(7, 0.05);
    // Two timers share id 7 and a kill takes only one of them; an unknown id returns false.
    EXPECT_TRUE(scene.KillTimer(7));
    EXPECT_FALSE(scene.KillTimer(8));
    scene.Step(4);
    // The other is due at 0.05 s, the fifth step, so after four it is still pending.
    EXPECT_EQ(scene.GetTimers().Count(), 1u);
    scene.Step(2);
    EXPECT_EQ(scene.journal, (Journal{"timer 7 @5"}));
}

TEST_F(SceneTest, APausedSceneRunsItsOwnTimersWhileItsObjectsWait) {
    ProbeObj *sprite = Add("sprite");
    scene.Step();
    sprite->SetTimer(1.0, 42);
    scene.SetTimer(5, 2.0);
    scene.SetPaused(true, true);
    scene.Step(500);
    // The scene's own timer was set after one step and falls due 200 steps later, at 201, in the
    // middle of the pause. Had the scene clock run on, "second" entries would stand here too.
    EXPECT_EQ(scene.journal, (Journal{"paused", "timer 5 @201"}));
    EXPECT_EQ(journal, Journal{}) << "the scene clock stood still";
    scene.SetPaused(false, false);
    scene.Step(100);
    // The object's timer was set at scene time 0.01 and is due at 1.01. One step before the pause
    // and 100 after it get there, while the step count in the journal includes the 500 paused
    // ones: 1 + 500 + 100 = 601.
    EXPECT_EQ(journal, (Journal{"timer 42 @601 sprite"}));
    EXPECT_EQ(scene.GetSceneClock(), 1.01);
}

TEST_F(SceneTest, OnSecondComesAtTwoSecondsOfSceneTimeThenEverySecond) {
    // Nothing is reported at step 100: the first call comes only at two seconds.
    scene.Step(400);
    EXPECT_EQ(scene.journal, (Journal{"second 200", "second 300", "second 400"}));
}

TEST_F(SceneTest, ObjectTimersSetBeforeAddingWarnAndStillRun) {
    LogCapture log;
    ProbeObj *obj = Make("early");
    // The object is not in the scene yet. The timer is kept all the same and fires at step 3,
    // counted from the first step after the addition.
    obj->SetTimer(0.03, 9);
    EXPECT_TRUE(log.Has(BoxLine("Warning", "BaseGameObj::SetTimer called before add to render")));
    scene.AddToRender(0, obj);
    scene.Step(4);
    EXPECT_EQ(journal, (Journal{"timer 9 @3 early"}));
}

TEST_F(SceneTest, DestroyAfterEndsTheObjectWhenItsClockGetsThere) {
    ProbeObj *obj = Add("brief");
    scene.Step();
    obj->DestroyAfter(0.05);
    scene.Step(4);
    EXPECT_FALSE(obj->IsDead());
    // The fifth step after DestroyAfter reaches 0.05 s, and the object is both destroyed and
    // deleted within it, so obj must not be touched from here on.
    scene.Step();
    EXPECT_EQ(scene.journal, (Journal{"deleted brief"}));
}

TEST(SceneTimerList, DueTimesKeepTheStepAfterALongSession) {
    // About 28 hours of play: a float clock can no longer tell 10 ms apart there.
    Mire::StepClock clock;
    // Ten million steps make 100,000 s. Floats of that size lie 1/128 s apart, about 0.0078, so
    // rounding could shift a due time by up to 0.0039 s.
    for (int i = 0; i < 10000000; ++i)
        clock.Step();
    Mire::SceneTimerList timers;
    timers.Set(1, clock.Seconds() + 0.01);
    timers.Set(2, clock.Seconds() + 0.02);
    // Filled in by TakeDue; its content counts only after a call that returned true.
    Mire::TimerEvent fired(0, 0);
    EXPECT_FALSE(timers.TakeDue(clock.Seconds(), fired));
    clock.Step();
    ASSERT_TRUE(timers.TakeDue(clock.Seconds(), fired));
    EXPECT_EQ(fired.timerId, 1);
    // One step makes exactly one timer due: the first may not come a step late through rounding,
    // nor the second a step early.
    EXPECT_FALSE(timers.TakeDue(clock.Seconds(), fired));
    clock.Step();
    ASSERT_TRUE(timers.TakeDue(clock.Seconds(), fired));
    EXPECT_EQ(fired.timerId, 2);
}

} // namespace
