// Catchers through the scene's own mouse path: the click catcher's reports and cursor, a disabled
// catcher's silence, the cursor table, a close-up catcher opening with an item in hand, teleports that
// wait for an empty hand and change the scene after 0.35 s, the back catcher, and the hint path a
// teleport opens and closes with itself.
#include "gameui/MotionCatcher.h"

#include "framework/MireProfile.h"
#include "scenes/CloseUpLoaderBase.h"
#include "scenes/SceneManager.h"
#include "tests/gameui/GameUiFixture.h"

#include <gtest/gtest.h>

using namespace UiTest;
using Mire::MotionCatcher;
using SceneTest::Attrs;
using SceneTest::WriteSceneFile;

namespace {

using CatcherTest = UiSceneTest;
using Heard = std::vector<std::string>;

// The box is centred on its position: 100 by 100 at (300, 300) covers 250 to 350 both ways. The
// pointer at (310, 290) therefore hits it, although 290 lies above the stated y.
TEST_F(CatcherTest, AClickCatcherReportsItsPressOnceAndShowsItsCursor) {
    WriteSceneFile("Loc",
                   {{{"type", "CatcherClick"}, {"id", "lever"}, {"pos", "300,300"}, {"size", "100,100"}}});
    auto scene = Enter<Location>("Loc");
    ASSERT_NE(scene->FindCatcher("lever"), nullptr);

    Move(scene.get(), 310, 290);
    EXPECT_EQ(scene->GetCursorId(), L"ANIM_CURSOR_WORK");
    Click(scene.get(), 310, 290);
    // This press also lands on the lever, yet the list below holds a single "click lever": the
    // second half of a double click must not be reported as another click, or a script reacting to
    // it would run twice.
    Click(scene.get(), 310, 290, 2); // the second press of a double click
    Move(scene.get(), 700, 600);
    EXPECT_EQ(scene->heard, (Heard{"enter lever", "click lever", "leave lever"}));
    EXPECT_EQ(scene->GetCursorId(), L"ANIM_CURSOR_ARROW");

    // Out of play, though the pointer rests on it: no cursor and no reports.
    MotionCatcher *lever = scene->FindCatcher("lever");
    lever->Disable(false);
    // The list is emptied here and not again before the last comparison, so whatever the disabled
    // catcher reported would show up there too.
    scene->heard.clear();
    Move(scene.get(), 300, 300);
    Click(scene.get(), 300, 300);
    EXPECT_TRUE(scene->heard.empty());
    EXPECT_EQ(scene->GetCursorId(), L"ANIM_CURSOR_ARROW");

    scene->EnableCatcher("lever");
    // Moving off and back on is needed to get a fresh enter. The pointer came onto the lever while
    // it was disabled and that enter went unreported, so the "leave lever" checked below has no
    // enter before it.
    Move(scene.get(), 700, 600);
    Move(scene.get(), 300, 300);
    EXPECT_EQ(scene->GetCursorId(), L"ANIM_CURSOR_WORK");
    // The pointer that rested on it while it was out of play leaves it now.
    EXPECT_EQ(scene->heard, (Heard{"leave lever", "enter lever"}));

    // The scenes' DisableCatcher takes the mouse away as well.
    scene->DisableCatcher("lever");
    // Being disabled and listening to the mouse are two separate states, so both are checked.
    EXPECT_FALSE(lever->IsMouseActive());
    EXPECT_TRUE(lever->IsDisabled());
}

TEST_F(CatcherTest, CursorKindsNameTheirCursorAndHotSpot) {
    auto scene = Enter<Location>("Empty");
    auto *click = new MotionCatcher(scene.get(), L"", nullptr, "c", 1, 0, false);
    // The 6 passed here is the walk direction and ends up in the teleport's cursor name; the click
    // catcher takes its own from mWalkDirection. With 6 and 3, kind 1 must give ANIM_CURSOR_WALK_6
    // and ANIM_CURSOR_WALK_3, so a mix-up between the two would show.
    auto *teleport =
        new Mire::MotionCatcherTeleport(scene.get(), L"", 6, L"Next", false, 0, nullptr, "t", 1, false);
    click->mWalkDirection = 3;
    // Kind 9 lies outside the run from 0 to 5 and shows the fallback: the plain walk cursor
    // without a direction number, with the hot spot at (28, 29).
    const struct {
        int kind;
        const char *clickCursor, *teleportCursor;
        float hotSpot;
    } rows[] = {{0, "ANIM_CURSOR_ZOOM", "ANIM_CURSOR_ZOOM", 28},
                {1, "ANIM_CURSOR_WALK_3", "ANIM_CURSOR_WALK_6", 0},
                {2, "ANIM_CURSOR_ARROW_WORK", "ANIM_CURSOR_ARROW_WORK", 28},
                {3, "ANIM_CURSOR_WORK", "ANIM_CURSOR_WORK", 28},
                {4, "ANIM_CURSOR_TAKE", "ANIM_CURSOR_TAKE", 28},
                {5, "ANIM_CURSOR_BACK", "ANIM_CURSOR_BACK", 0},
                {9, "ANIM_CURSOR_WALK", "ANIM_CURSOR_WALK", 28}};
    for (const auto &row : rows) {
        click->mCursorKind = teleport->mCursorKind = row.kind;
        // The hot spot is read only after this call: between setting the kind and checking the
        // coordinates nothing else runs on the catcher, so asking for the name is what brings them
        // up to date.
        EXPECT_EQ(click->GetCursorName(), row.clickCursor);
        EXPECT_EQ(teleport->GetCursorName(), row.teleportCursor);
        EXPECT_EQ(click->mHotSpotX, row.hotSpot) << row.kind;
        // The table stores x alone because y follows from it: the hot spot is either (0, 0) or
        // (28, 29).
        EXPECT_EQ(click->mHotSpotY, row.hotSpot == 0 ? 0 : 29) << row.kind;
    }
    // Built kinds: a teleport walks, one into a hidden-object scene zooms, a close-up catcher zooms.
    EXPECT_EQ(
        Mire::MotionCatcherTeleport(scene.get(), L"", 2, L"N", false, 0, nullptr, "t", 1, false).mCursorKind,
        1);
    EXPECT_EQ(
        Mire::MotionCatcherTeleport(scene.get(), L"", 2, L"N", true, 0, nullptr, "t", 1, false).mCursorKind,
        0);
    EXPECT_EQ(Mire::MotionCatcherCloseUpper(scene.get(), L"", L"C", nullptr, 0, false, "square", "c", 1)
                  .mCursorKind,
              0);
    delete click;
    delete teleport;
}

TEST_F(CatcherTest, ACloseUpCatcherOpensItsCloseUpAlsoWithAnItemInHand) {
    WriteSceneFile("Loc", {{{"type", "CatcherCloseUp"},
                            {"id", "desk"},
                            {"closeUpId", "DeskCU"},
                            {"pos", "400,300"},
                            {"size", "100,100"}}});
    // The third argument places the drawer in the close-up DeskCU of Loc, not in Loc itself, and
    // has to match the desk's closeUpId.
    WriteSceneFile("Loc",
                   {{{"type", "CatcherClick"}, {"id", "drawer"}, {"pos", "640,384"}, {"size", "50,50"}}},
                   "DeskCU");
    auto scene = Enter<Location>("Loc");
    Move(scene.get(), 400, 300);
    EXPECT_EQ(scene->GetCursorId(), L"ANIM_CURSOR_ZOOM");
    // Unlike a teleport, which refuses to act while an item is held, the desk must open with the
    // key in hand; the panel still handles the click once.
    ui.panel.held = L"KEY";
    Click(scene.get(), 400, 300);
    ASSERT_NE(scene->mCurrentCloseUp, nullptr);
    EXPECT_EQ(scene->mCurrentCloseUp->GetId(), "DeskCU");
    EXPECT_EQ(scene->mOpenCloseUps.size(), 1u);
    EXPECT_EQ(ui.panel.clicksHandled, 1);
    // A catcher of the close-up reports through the close-up operations.
    Run(scene.get());
    MotionCatcher *drawer = scene->mCurrentCloseUp->FindCatcher("drawer");
    ASSERT_NE(drawer, nullptr);
    EXPECT_TRUE(drawer->mCloseUpFlag);
    drawer->OnLeftMouseDown(drawer, 640, 384);
    // The desk's own press left nothing in this list, since that catcher opens its close-up
    // itself. The "close-up" prefix shows that the drawer's report took the close-up route and not
    // the scene's ordinary one.
    EXPECT_EQ(scene->heard, (Heard{"close-up click drawer"}));
}

// A hidden-object scene counts a catcher's press as no miss-click.
class MarkingRoom : public Mire::HoGameScene, public Mire::CatcherClickMark {
public:
    MarkingRoom(Mire::QuibApp *app, const std::string &parent) : HoGameScene(app, parent) {}
    void MarkCatcherClick() override { ++marks; }
    void OnCatcherClick(const std::string &name, bool) override { heard.push_back(name); }
    int marks = 0;
    Heard heard;
};

TEST_F(CatcherTest, AHiddenObjectSceneLearnsThatItsCatcherTookThePress) {
    WriteSceneFile("Room",
                   {{{"type", "CatcherClick"}, {"id", "box"}, {"pos", "300,300"}, {"size", "100,100"}}});
    auto room = Enter<MarkingRoom>("Room");
    Click(room.get(), 300, 300);
    EXPECT_EQ(room->marks, 1);
    EXPECT_EQ(room->heard, (Heard{"box"}));
    room->DisableCatcher("box");
    // The handler is called directly because DisableCatcher also stops the mouse, so a simulated
    // click would not get this far. The handler itself must refuse a disabled catcher, leaving the
    // count at 1.
    room->FindCatcher("box")->OnLeftMouseDown(nullptr, 0, 0);
    EXPECT_EQ(room->marks, 1);
}

// Each test keeps its manager as a local, so the manager is gone before this fixture's destructor
// deletes the scenes. That order matters: the scenes stay valid for as long as the manager may use
// them.
class TeleportTest : public CatcherTest {
protected:
    TeleportTest() {
        // The folders must exist before a test builds its SceneManager, which scans them on
        // construction. Next gets no scene file in these tests, so its folder comes from here.
        SceneTest::MakeFolder("Res/Scenes/Loc");
        SceneTest::MakeFolder("Res/Scenes/Next");
    }
    ~TeleportTest() override {
        for (Mire::HoGameScene *scene : made)
            delete scene;
    }
    // The scene the manager builds, sized to its view; the test owns it.
    Mire::SceneFactory Factory(const std::string &parent) {
        // The parent is captured by value, as the manager calls the factory long after the
        // argument is gone; the fixture is captured by pointer and must outlive the manager.
        return [this, parent](Mire::QuibApp *a) {
            auto *scene = new Location(a, parent);
            made.push_back(scene);
            return scene;
        };
    }
    Location *Current(Mire::SceneManager &manager) {
        // Call this only after ChangeScene and an Update, when a current scene exists. The cast
        // holds because the factories here build nothing but Location.
        auto *scene = static_cast<Location *>(manager.GetCurrentScene());
        scene->Resize(0, 0, 1280, 768);
        Run(scene);
        return scene;
    }
    std::vector<Mire::HoGameScene *> made;
};

TEST_F(TeleportTest, ATeleportWaitsForAnEmptyHandThenChangesTheSceneAfterAThirdOfASecond) {
    WriteSceneFile("Loc", {{{"type", "CatcherTeleport"},
                            {"id", "door"},
                            {"sceneId", "Next"},
                            {"teleportDirection", "8"},
                            {"pos", "900,300"},
                            {"size", "120,200"},
                            {"transitToSceneActivator", "1"}}});
    Mire::SceneManager manager;
    manager.RegisterScene("Loc", Factory("Prev"), Mire::kSceneLocation);
    manager.RegisterScene("Next", Factory("Loc"), Mire::kSceneLocation);
    manager.ChangeScene("Loc", 0);
    manager.Update();
    Location *scene = Current(manager);

    Move(scene, 900, 300);
    EXPECT_EQ(scene->GetCursorId(), L"ANIM_CURSOR_WALK_8");
    ui.panel.held = L"KEY";
    Click(scene, 900, 300);
    // A countdown of -1 means that no scene change is pending, so the click with the key in hand
    // started nothing.
    EXPECT_EQ(manager.GetCountdown(), -1);
    EXPECT_TRUE(scene->heard.empty()); // a teleport has no listener: it acts itself

    ui.panel.held = L"NOTHING";
    Click(scene, 900, 300);
    EXPECT_EQ(manager.GetRequestedId(), "Next");
    // Each update is one step of 0.01 s, so 35 steps make 0.35 s. The limit of 100 keeps the test
    // from hanging if the scene never starts closing.
    int steps = 0;
    while (!scene->mClosing && steps < 100) {
        manager.Update();
        ++steps;
    }
    EXPECT_EQ(steps, 35);

    // The hint path to the target closes and opens with the catcher.
    app.hints.paths.clear();
    scene->DisableCatcher("door");
    scene->EnableCatcher("door");
    EXPECT_EQ(app.hints.paths, (std::vector<std::wstring>{L"close Loc>Next", L"open Loc>Next"}));
}

TEST_F(TeleportTest, TheBackCatcherLeadsToTheParentWithTheBackCursor) {
    // The scene file is empty, so the back catcher comes from the scene itself, and its target
    // from the parent "Next" given to the factory below.
    WriteSceneFile("Loc", {});
    Mire::SceneManager manager;
    manager.RegisterScene("Loc", Factory("Next"), Mire::kSceneLocation);
    manager.RegisterScene("Next", Factory("SCENE_NONE"), Mire::kSceneLocation);
    manager.ChangeScene("Loc", 0);
    manager.Update();
    Location *scene = Current(manager);
    auto *back = dynamic_cast<Mire::MotionCatcherTeleport *>(scene->GetBackCatcher());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetTargetSceneId(), L"Next");
    EXPECT_EQ(back->mCatcherName, "CATHER_NONE");

    Move(scene, 640, 740, true);
    EXPECT_EQ(scene->GetCursorId(), L"ANIM_CURSOR_BACK");
    EXPECT_EQ(back->mHotSpotX, 0);
    EXPECT_EQ(back->mHotSpotY, 0);
    // A script's own click on the back catcher acts as the player's.
    MotionCatcher::SimulateClick(back);
    EXPECT_EQ(manager.GetRequestedId(), "Next");
    // No update has run since the click, so the countdown still stands at its full 35 steps.
    EXPECT_EQ(manager.GetCountdown(), 35);
}

TEST_F(TeleportTest, InABonusReplayATeleportLeavesForTheMainMenu) {
    WriteSceneFile("Loc", {{{"type", "CatcherTeleport"},
                            {"id", "door"},
                            {"sceneId", "Next"},
                            {"pos", "900,300"},
                            {"size", "120,200"}}});
    Mire::SceneManager manager;
    manager.RegisterScene("Loc", Factory("SCENE_NONE"), Mire::kSceneLocation);
    manager.RegisterScene("Next", Factory("Loc"), Mire::kSceneLocation);
    manager.ChangeScene("Loc", 0);
    manager.Update();
    Location *scene = Current(manager);
    // Entering the scene may already have cleared the tutorial, so the check below compares with
    // this count and not with zero.
    const int clears = ui.tutorialClears;
    // Slot 3 is what makes this a bonus replay. The profile is shared by the whole process, so the
    // slot goes back to 0 right after the click, before any check can end the test.
    Mire::Profile::GetInstance()->SetSaveSlot(3);
    Click(scene, 900, 300);
    Mire::Profile::GetInstance()->SetSaveSlot(0);
    EXPECT_EQ(manager.GetCountdown(), -1);
    // The manager has let go of the scene at once, without a countdown. The scene can still be
    // read below because the fixture owns it until its destructor.
    EXPECT_EQ(manager.GetCurrentScene(), nullptr);
    EXPECT_EQ(app.GetAppScreenState(), 1);
    EXPECT_EQ(scene->GetInputLayer(), 3);
    EXPECT_EQ(ui.tutorialClears, clears + 1);
}

} // namespace
