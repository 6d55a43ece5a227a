// The game-object base: defaults, local coordinates, parents and children, hit shapes, screen bounds and
// the alpha pulse.
#include "tests/framework/LogCapture.h"
#include "tests/objects/ObjectsFixture.h"

#include "framework/MireGraphics.h"

#include <gtest/gtest.h>

#include <cmath>

using Mire::BaseGameObj;
using Mire::Vec2;
using MireTest::BoxLine;
using MireTest::LogCapture;
using ObjTest::Journal;
using ObjTest::ProbeObj;
using ObjTest::ProbeScene;

namespace {

// Checks the state and geometry of the game-object base, partly on bare objects on the stack and
// partly on probe objects handed to a scene. Stack objects are enough where a setter or a query
// gives its result at once, as with coordinates, attachment and hit tests. Objects made through
// Add are used where the scene has to step or draw first, as for screen bounds, the alpha pulse
// and deletion. Local coordinates run from -1 to 1 across an object, with its centre at 0.
class GameObjTest : public ::testing::Test {
protected:
    // The test keeps only a plain pointer; the object is handed to the scene, which deletes it in
    // a step after Destroy.
    ProbeObj *Add(const std::string &name) {
        auto *obj = new ProbeObj(&scene, name, &journal);
        scene.AddToRender(0, obj);
        return obj;
    }
    // Declared before the scene and so destroyed after it, since the objects handed to the scene
    // were given its address.
    Journal journal;
    ProbeScene scene;
};

TEST_F(GameObjTest, AFreshObjectIsAWhiteOpaqueVisibleSquareAtTheOrigin) {
    BaseGameObj obj(&scene);
    EXPECT_EQ(obj.mTypeTag, L"BGO");
    EXPECT_EQ(obj.mX, 0);
    EXPECT_EQ(obj.mWidth, 50);
    EXPECT_EQ(obj.mHalfHeight, 25);
    // Checked as one sum: 4 * 255 = 1020 for full white and full opacity.
    EXPECT_EQ(obj.mRed + obj.mGreen + obj.mBlue + obj.mAlpha, 4 * 255);
    EXPECT_TRUE(obj.mVisible);
    EXPECT_EQ(obj.mLayer, 0);
    EXPECT_EQ(obj.mDepth, 10000);
    EXPECT_FALSE(obj.IsMouseActive());
}

TEST_F(GameObjTest, LocalCoordinatesFollowMirroringAndRotation) {
    BaseGameObj obj(&scene);
    obj.SetPos(100, 200);
    obj.SetSize(40, 20);
    struct Case {
        const char *name;
        bool mirror;
        float rotation;
        // The point in scene coordinates.
        float x, y;
        // The same point in local coordinates. For the 40 by 20 object at (100, 200), x = 120
        // gives u = 20 / 20 = 1 and y = 210 gives v = 10 / 10 = 1.
        float u, v;
    } cases[] = {
        {"centre", false, 0, 100, 200, 0, 0},
        {"right edge", false, 0, 120, 200, 1, 0},
        {"right edge mirrored", true, 0, 120, 200, -1, 0},
        {"bottom-left corner", false, 0, 80, 210, -1, 1},
        // Turned a quarter clockwise, the right edge's midpoint lies below the centre.
        {"turned", false, 90, 100, 220, 1, 0},
    };
    for (const Case &c : cases) {
        obj.SetMirror(c.mirror, false);
        obj.SetRotation(c.rotation);
        const Vec2 local = obj.SceneToLocal(c.x, c.y);
        EXPECT_NEAR(local.x, c.u, 1e-5) << c.name;
        EXPECT_NEAR(local.y, c.v, 1e-5) << c.name;
        // The way back must undo the same mirroring and rotation, so each case is checked in both
        // directions.
        const Vec2 back = obj.LocalToScene(c.u, c.v);
        EXPECT_NEAR(back.x, c.x, 1e-3) << c.name;
        EXPECT_NEAR(back.y, c.y, 1e-3) << c.name;
    }
}

TEST_F(GameObjTest, ChildrenFollowTheirParentAndInheritWhatTheyAskFor) {
    BaseGameObj parent(&scene), turning(&scene), plain(&scene), tinted(&scene), alphaOnly(&scene);
    parent.SetPos(100, 100);
    parent.SetSize(100, 50);
    // The flags after the parent ask for rotation, visibility and colour in that order, as the
    // checks below show. The last two numbers are the local anchor on the parent: u = 1 is its
    // right edge, at 100 + 50 = 150.
    ASSERT_TRUE(turning.AttachToParent(&parent, true, true, false, false, 1, 0));
    ASSERT_TRUE(plain.AttachToParent(&parent, false, false, false, false, -1, 0));
    ASSERT_TRUE(tinted.AttachToParent(&parent, false, false, true, false, 0, 1));
    // Narrows the inherited colour to its alpha, so the object's own red, green and blue survive
    // the parent's SetColor.
    alphaOnly.mInheritAlphaOnly = true;
    alphaOnly.SetColor(10, 20, 30, 255);
    ASSERT_TRUE(alphaOnly.AttachToParent(&parent, false, false, true, false, 0, -1));
    // Refused because plain already has a parent; the failed call leaves the first attachment in
    // force, as its later moves show.
    EXPECT_FALSE(plain.AttachToParent(&tinted, false, false, false, false, 0, 0)) << "one parent only";
    EXPECT_FALSE(plain.AttachToParent(nullptr, false, false, false, false, 0, 0));
    EXPECT_FLOAT_EQ(turning.mX, 150);
    EXPECT_FLOAT_EQ(tinted.mY, 125);

    parent.SetPos(200, 100);
    EXPECT_FLOAT_EQ(turning.mX, 250);
    EXPECT_FLOAT_EQ(plain.mX, 150);
    plain.SetPos(0, 0); // overwritten at the parent's next move
    // Turning the parent moves the children's anchors too. The anchor of turning goes from (50, 0)
    // to (0, 50), giving (200, 150). That of plain goes from (-50, 0) to (0, -50), giving y = 50
    // although its own rotation stays 0.
    parent.SetRotation(90);
    EXPECT_FLOAT_EQ(turning.mRotation, 90);
    EXPECT_FLOAT_EQ(plain.mRotation, 0);
    EXPECT_NEAR(turning.mX, 200, 1e-3) << "the offset turns with the parent";
    EXPECT_NEAR(turning.mY, 150, 1e-3);
    EXPECT_NEAR(plain.mY, 50, 1e-3);
    parent.SetVisible(false);
    EXPECT_FALSE(turning.mVisible);
    EXPECT_TRUE(plain.mVisible);
    parent.SetColor(1, 2, 3, 4);
    EXPECT_EQ(tinted.mBlue, 3);
    EXPECT_EQ(tinted.mAlpha, 4);
    EXPECT_EQ(alphaOnly.mRed, 10);
    EXPECT_EQ(alphaOnly.mAlpha, 4);
    EXPECT_EQ(plain.mAlpha, 255);

    tinted.DetachFromParent();
    EXPECT_EQ(parent.mChildren.size(), 3u);
    // Three of the four children are left; the detached one keeps its last inherited alpha of 4
    // and no longer follows.
    parent.SetColor(9, 9, 9, 9);
    EXPECT_EQ(tinted.mAlpha, 4);
}

TEST_F(GameObjTest, AttachingAtAPointSnapsTheOffsetToTheParentsPixels) {
    BaseGameObj parent(&scene), child(&scene);
    parent.SetPos(50, 50);
    parent.SetSize(10, 10);
    // The anchor is turned into pixels from the parent's top-left corner, cut to a whole pixel and
    // turned back. For u, (0.13 + 1) / 2 * 10 = 5.65 becomes 5, and 5 / 10 * 2 - 1 = 0. For v,
    // 2.25 becomes 2, which gives -0.6 and a y of 50 - 0.6 * 5 = 47.
    ASSERT_TRUE(child.AttachToParentAt(&parent, 0.13f, -0.55f, false, false, false));
    EXPECT_TRUE(child.mOwnedByParent);
    EXPECT_NEAR(child.mLocalU, 0.0f, 1e-6); // 5.65 pixels from the left edge: the fifth pixel
    EXPECT_NEAR(child.mLocalV, -0.6f, 1e-6); // 2.25 pixels from the top: the second pixel
    EXPECT_NEAR(child.mX, 50, 1e-4);
    EXPECT_NEAR(child.mY, 47, 1e-4);

    BaseGameObj kept(&scene);
    kept.SetPos(55, 45);
    // The present distance of (5, -5) becomes the anchor, so after the parent's move to (60, 50)
    // the child is at (65, 45).
    Mire::AttachKeepingPosition(&parent, &kept);
    parent.SetPos(60, 50);
    EXPECT_NEAR(kept.mX, 65, 1e-4);
    EXPECT_NEAR(kept.mY, 45, 1e-4);
    EXPECT_TRUE(kept.mInheritRotation);
    EXPECT_FALSE(kept.mInheritColor);
}

TEST_F(GameObjTest, HitPolygonsParseInPairsAndAnOddCountFallsBackToTheSquare) {
    LogCapture log;
    BaseGameObj obj(&scene);
    obj.SetPos(0, 0);
    // With a size of 2 by 2 at the origin, scene and local coordinates are the same numbers.
    obj.SetSize(2, 2);
    // Five numbers make two points; the last has no partner, so it is dropped and the error is
    // logged.
    obj.SetHitPolygon("0, 0, 1, 0, 1");
    ASSERT_EQ(obj.mHitPolygon.size(), 2u);
    EXPECT_TRUE(log.Has(BoxLine("Err", "Dizainer Poc!!! Prover Colisii")));
    EXPECT_TRUE(obj.HitTest(-0.9f, -0.9f)) << "fewer than three points: the default square";

    obj.SetHitPolygon("0,-1,1,1,-1,1");
    // Still the one entry from the first call: six numbers pair up and log nothing.
    EXPECT_EQ(log.Count(BoxLine("Err", "Dizainer Poc!!! Prover Colisii")), 1u);
    EXPECT_TRUE(obj.HitTest(0, 0.5f));
    // The triangle has its tip at the top middle, so the corner that the square accepted is now
    // outside.
    EXPECT_FALSE(obj.HitTest(-0.9f, -0.9f));
    EXPECT_FALSE(obj.HitTest(1.5f, 0));
}

TEST_F(GameObjTest, APixelMaskDecidesTheHitByItsByteUnderThePoint) {
    BaseGameObj obj(&scene);
    obj.SetSize(4, 2);
    // Column by column: two columns of two rows; only the top-left and bottom-right bytes are solid.
    const uint8_t mask[] = {200, 0, 0, 200};
    obj.mPixelMask = mask;
    // Two columns and two rows over a 4 by 2 object make each byte cover 2 by 1 units. The point
    // (1, -0.5) falls in column 1, row 0, which is byte 1 * 2 + 0 = 2 and empty.
    obj.mMaskWidth = 2;
    obj.mMaskHeight = 2;
    EXPECT_TRUE(obj.HitTest(-1, -0.5f));
    EXPECT_FALSE(obj.HitTest(1, -0.5f));
    EXPECT_TRUE(obj.HitTest(1, 0.5f));
    EXPECT_FALSE(obj.HitTest(3, 0.5f)) << "outside the object";
}

TEST_F(GameObjTest, ScreenBoundsOfATurnedObjectAreItsTurnedBox) {
    ProbeObj *obj = Add("box");
    obj->SetPos(512, 384);
    obj->SetSize(100, 40);
    scene.Step();
    Mire::Graphics g;
    scene.Draw(&g);
    EXPECT_FLOAT_EQ(obj->mBoundsWidth, 100);
    EXPECT_FLOAT_EQ(obj->mBoundsHeight, 40);
    obj->SetRotation(90);
    // The bounds are worked out while drawing, so a new rotation shows in them only after another
    // draw. The turned box is 40 wide, and its left edge is 512 - 20 = 492.
    scene.Draw(&g);
    EXPECT_NEAR(obj->mBoundsWidth, 40, 1e-3);
    EXPECT_NEAR(obj->mBoundsHeight, 100, 1e-3);
    EXPECT_NEAR(obj->mBoundsX, 492, 1e-3);
}

TEST_F(GameObjTest, TheAlphaPulseFollowsItsSineOnTheObjectsClock) {
    ProbeObj *obj = Add("light");
    scene.Step();
    // The sine swings by 100 around the middle of 120. A step is 10 ms, so 25 steps are a quarter
    // of the one-second cycle.
    obj->OscillateAlpha(20, 220, 1.0f, 0.0f); // one cycle a second
    scene.Step(25);                            // a quarter cycle: the top, truncated
    EXPECT_EQ(obj->mAlpha, 219);
    scene.Step(50); // three quarters: the bottom
    EXPECT_EQ(obj->mAlpha, 20);
    // With the pulse off the alpha stays where it was; a running pulse would have climbed back
    // towards 120 in these 25 steps.
    obj->mAlphaPulse.active = false;
    scene.Step(25);
    EXPECT_EQ(obj->mAlpha, 20);
}

TEST_F(GameObjTest, AHitRectangleReplacesTheDrawnShapeForTheMouse) {
    BaseGameObj obj(&scene);
    obj.SetPos(100, 100);
    // The rectangle is given by its centre and size: (305, 295) lies within 10 of (300, 300) on
    // both axes. The second pair of HitTestWindow is the one compared with it.
    obj.SetHitRect(300, 300, 20, 20);
    EXPECT_TRUE(obj.HitTestWindow(-1, -1, 305, 295));
    EXPECT_FALSE(obj.HitTestWindow(100, 100, 100, 100));
    obj.ClearHitRect();
    EXPECT_TRUE(obj.HitTestWindow(10, 10, 100, 100)) << "the undrawn bounds (0, 0, 50, 50)";
}

TEST_F(GameObjTest, AHandleAnswersNullOnceItsObjectIsGone) {
    ProbeObj *obj = Add("target");
    scene.Step();
    Mire::ObjHandle<BaseGameObj> handle(obj);
    EXPECT_EQ(handle.Get(), obj);
    obj->Destroy();
    // Destroy only marks the object. Get goes on answering until the next step deletes it, while
    // GetLive refuses it from the moment it is marked.
    EXPECT_EQ(handle.Get(), obj) << "destroyed, not yet deleted";
    EXPECT_EQ(handle.GetLive(), nullptr);
    scene.Step();
    EXPECT_EQ(handle.Get(), nullptr);
}

} // namespace
