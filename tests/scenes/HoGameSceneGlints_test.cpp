// Glints: in the casual mode the registered points glint one at a time from left to right, wrapping
// around; close-ups restrict them to their own points; other modes keep no points; a point that lies
// off the view never glints and never stalls the cycle.
#include "scenes/HoGameSceneGlints.h"

#include "framework/MireProfile.h"
#include "objects/PartEffect.h"
#include "tests/scenes/HoGameSceneFixture.h"

#include <gtest/gtest.h>

using Mire::BaseGameObj;
using Glints = Mire::HoGameScene::GlintsDistribute;
using namespace SceneTest;

namespace {

// The scene is built as a member, so it exists before a test body runs; anything that has to be
// set before construction needs another fixture, as GlintModeTest shows.
class GlintsTest : public SceneFolderTest {
protected:
    // Puts a plain named object on layer 0 of the scene. The name is what NextGlint reports, so
    // each point in a test gets its own.
    BaseGameObj *Owner(const char *name) {
        auto *obj = new BaseGameObj(&scene);
        obj->SetName(name);
        scene.AddToRender(0, obj);
        return obj;
    }
    // Steps until a glint starts (or the limit); the name of its owner, or "" when none started.
    std::string NextGlint(int limit = 1000) {
        // A glint already running when the call begins is not reported again: the owner has to
        // change first.
        BaseGameObj *before = glints->GetCurrentOwner();
        for (int i = 0; i < limit; ++i) {
            Step(&scene);
            BaseGameObj *now = glints->GetCurrentOwner();
            if (now && now != before) return now->GetName();
            // Following the owner through null lets one point be reported twice in a row: a, none,
            // a counts as a new glint.
            before = now;
        }
        return std::string();
    }

    StubLocation scene{nullptr, "SCENE_NONE"};
    // Has to stay below scene, since members are initialized in the order of declaration and this
    // one asks the scene for its glints.
    Glints *glints = scene.GetGlints();
};

TEST_F(GlintsTest, PointsGlintLeftToRightAndWrap) {
    ASSERT_NE(glints, nullptr);
    // Registered as c, a, b, so the expected order can only come from x (100, 300, 500). The
    // fourth call shows the wrap.
    glints->AddGlintPoint(Owner("c"), L"", 500, 10);
    glints->AddGlintPoint(Owner("a"), L"", 100, 10);
    glints->AddGlintPoint(Owner("b"), L"", 300, 10);
    std::vector<std::string> order;
    for (int i = 0; i < 4; ++i)
        order.push_back(NextGlint());
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "a"}));
    EXPECT_NE(glints->GetCurrentEffect(), nullptr);
}

TEST_F(GlintsTest, OfTwoPointsAtOneXTheFirstGlintsAndTheOtherWaitsForTheNextPass) {
    glints->AddGlintPoint(Owner("first"), L"", 200, 10);
    // Differs from the first only in y. From x 200 the cycle is expected to go on to 400 and then
    // wrap to the point registered first.
    glints->AddGlintPoint(Owner("second"), L"", 200, 50);
    glints->AddGlintPoint(Owner("right"), L"", 400, 10);
    EXPECT_EQ(NextGlint(), "first");
    EXPECT_EQ(NextGlint(), "right");
    EXPECT_EQ(NextGlint(), "first");
}

TEST_F(GlintsTest, AnOpenCloseUpGlintsOnlyItsOwnPoints) {
    glints->AddGlintPoint(Owner("scene"), L"", 100, 10);
    glints->AddGlintPoint(Owner("cu1"), L"Drawer", 300, 10);
    glints->AddGlintPoint(Owner("cu2"), L"Drawer", 600, 10);
    glints->PushCloseUp(L"Drawer");
    EXPECT_EQ(glints->GetActiveCloseUp(), L"Drawer");
    EXPECT_EQ(NextGlint(), "cu1");
    EXPECT_EQ(NextGlint(), "cu2");
    EXPECT_EQ(NextGlint(), "cu1");
    // Back to the scene's own points, those registered with an empty close-up name; the Drawer
    // points are out again.
    glints->PopCloseUp();
    EXPECT_EQ(NextGlint(), "scene");
    glints->PopCloseUp(); // an empty stack only restarts
    EXPECT_EQ(glints->GetActiveCloseUp(), L"");
}

TEST_F(GlintsTest, RemovingTheGlintingPointEndsItsGlintAtOnce) {
    BaseGameObj *a = Owner("a");
    glints->AddGlintPoint(a, L"", 100, 10);
    ASSERT_EQ(NextGlint(), "a");
    glints->RemoveGlintPoint(a);
    // No step lies between the removal and these checks, so RemoveGlintPoint itself has to clear
    // both the owner and the effect.
    EXPECT_EQ(glints->GetCurrentOwner(), nullptr);
    EXPECT_EQ(glints->GetCurrentEffect(), nullptr);
    EXPECT_EQ(glints->GetPointCount(), 0u);
    EXPECT_EQ(NextGlint(), "");
}

TEST_F(GlintsTest, PointsOffTheViewNeverGlintAndTheCycleWaits) {
    glints->AddGlintPoint(Owner("far"), L"", -100, 10);
    glints->AddGlintPoint(Owner("farther"), L"", -400, 10);
    EXPECT_EQ(NextGlint(2000), "");
    // The cycle is still alive: a point added later glints.
    glints->AddGlintPoint(Owner("near"), L"", 50, 10);
    EXPECT_EQ(NextGlint(), "near");
}

TEST_F(GlintsTest, PausedGlintsShowNothingAndComeBack) {
    glints->AddGlintPoint(Owner("a"), L"", 100, 10);
    scene.OnMonologStarted(1);
    EXPECT_FALSE(glints->IsActive());
    EXPECT_EQ(NextGlint(1500), "");
    scene.OnMonologClosed(1);
    EXPECT_EQ(NextGlint(), "a");
}

TEST_F(GlintsTest, AQueuedGlintComesNext) {
    glints->AddGlintPoint(Owner("a"), L"", 100, 10);
    ASSERT_EQ(NextGlint(), "a");
    // The queued glint ends the running one within the call, before any step.
    glints->QueueGlint(640, 300);
    EXPECT_EQ(glints->GetCurrentEffect(), nullptr);
    Step(&scene, 11);
    ASSERT_NE(glints->GetCurrentEffect(), nullptr);
    EXPECT_EQ(glints->GetCurrentEffect()->mX, 640);
    // A queued glint belongs to no point. NextGlint watches owners and would miss it, hence the
    // look at the effect.
    EXPECT_EQ(glints->GetCurrentOwner(), nullptr);
}

class GlintModeTest : public SceneFolderTest {};

TEST_F(GlintModeTest, OnlyTheCasualModeKeepsPoints) {
    for (int mode : {1, 2}) {
        // The mode has to be set before the scene is constructed, so each round builds its own
        // scene.
        Mire::SetGameVarInt(L"HARD_MODE", mode);
        StubLocation scene(nullptr, "SCENE_NONE");
        Glints *glints = scene.GetGlints();
        auto *owner = new BaseGameObj(&scene);
        scene.AddToRender(0, owner);
        glints->AddGlintPoint(owner, L"", 100, 10);
        glints->QueueGlint(10, 10);
        EXPECT_EQ(glints->GetPointCount(), 0u) << mode;
        Step(&scene, 1000);
        EXPECT_EQ(glints->GetCurrentEffect(), nullptr) << mode;
    }
}

} // namespace
