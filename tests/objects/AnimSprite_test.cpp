// Sprites and frame animations on a small game's resources: pictures, grid cells, crops, frame change
// times on the object's clock, still pictures for degenerate or missing animations, and the extended
// sprite's commands and crop tweens.
#include "tests/objects/ObjectsFixture.h"

#include "framework/MireGraphics.h"
#include "framework/MireResourceManager.h"
#include "objects/AnimSpriteExt.h"
#include "objects/Easing.h"
#include "objects/SceneObjectRecord.h"

#include <gtest/gtest.h>

#include <cmath>

using Mire::AnimSprite;
using Mire::AnimSpriteExt;
using Mire::Sprite;
using ObjTest::Journal;
using ObjTest::ProbeScene;
using ObjTest::StepOf;

namespace {

// An animated sprite that writes its ends into a journal.
class EndProbe : public AnimSprite {
public:
    EndProbe(Mire::QuibScene *scene, Journal *journal) : AnimSprite(scene), journal(journal) {}
    // The step is read from the sprite's own scene, so an entry like "end @35" counts from the
    // scene's first step, not from the start of the animation.
    void OnAnimationEnd() override { journal->push_back("end @" + std::to_string(StepOf(mScene))); }
    Journal *journal;
};

class SpriteTest : public ObjTest::SceneAppTest {
protected:
    void SetUp() override {
        // The scene is built on the app, so the app has to be started first; TearDown drops the
        // scene while the app still exists.
        StartApp();
        scene = std::make_unique<ProbeScene>(app.get());
    }
    void TearDown() override { scene.reset(); }
    EndProbe *AddAnim() {
        auto *sprite = new EndProbe(scene.get(), &journal);
        sprite->Setup(0, 100, 100, 64, 64);
        scene->AddToRender(0, sprite);
        return sprite;
    }
    // The frame shown at each step at which it changed, as "frame@step".
    Journal FrameChanges(AnimSprite *sprite, int steps) {
        // The frame shown on entry is the baseline and is not listed. Step numbers are the scene's
        // running count, so a second call continues where the first one stopped.
        Journal changes;
        int shown = sprite->GetCurrentFrame();
        for (int i = 0; i < steps; ++i) {
            scene->Step();
            if (sprite->GetCurrentFrame() != shown) {
                shown = sprite->GetCurrentFrame();
                changes.push_back(std::to_string(shown) + "@" + std::to_string(StepOf(scene.get())));
            }
        }
        return changes;
    }

    // Declared before the scene, and so destroyed after it, since the probes hold a pointer to it.
    Journal journal;
    std::unique_ptr<ProbeScene> scene;
};

TEST_F(SpriteTest, APictureGridGivesCellsAndTheSameIdChangesOnlyTheCell) {
    auto *sprite = new Sprite(scene.get());
    scene->AddToRender(0, sprite);
    sprite->SetImage(L"IMAGE_GRID", 3);
    // Cell 3 at 32, 32 and cell 1 at 32, 0 fit cells of 32 pixels numbered row by row in two
    // columns.
    EXPECT_EQ(sprite->mCellWidth, 32);
    EXPECT_EQ(sprite->mSource.mX, 32);
    EXPECT_EQ(sprite->mSource.mY, 32);
    EXPECT_EQ(sprite->mWidth, 50) << "the object's size stays; the picture is stretched to it";
    Mire::MireImage *picture = sprite->GetImage();
    sprite->SetImage(L"IMAGE_GRID", 1);
    EXPECT_EQ(sprite->GetImage(), picture);
    EXPECT_EQ(sprite->mSource.mX, 32);
    EXPECT_EQ(sprite->mSource.mY, 0);
    sprite->SetCell(4); // beyond the grid
    EXPECT_EQ(sprite->GetCell(), 1);

    // An unknown id must leave the old picture in place and raise exactly one message box.
    sprite->SetImage(L"IMAGE_NONE", 0);
    EXPECT_EQ(sprite->GetImageId(), L"IMAGE_GRID");
    EXPECT_EQ(sprite->GetImage(), picture);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Error!!!|Image - [IMAGE_NONE] - not found!!!"}));
}

TEST_F(SpriteTest, CropsAreCorrectedAndRevealsSnapToWholePixels) {
    auto *sprite = new Sprite(scene.get());
    scene->AddToRender(0, sprite);
    sprite->SetImage(L"IMAGE_WIDE", 0);
    sprite->ShowLeftPart(0.5f);
    EXPECT_TRUE(sprite->mCropped);
    // Half of 101 columns is 50.5, cut to 50 whole columns, so the edge lies at 50 / 101 and not
    // at 0.5.
    EXPECT_FLOAT_EQ(sprite->mCropRight, 50.0f / 101.0f);
    sprite->ShowBottomPart(0.25f); // 2.5 of 10 rows: two rows
    // Two rows out of 10 put the top edge at 1 - 0.2 = 0.8. The right edge is back at 1 because a
    // new reveal replaces the previous one.
    EXPECT_FLOAT_EQ(sprite->mCropTop, 0.8f);
    EXPECT_FLOAT_EQ(sprite->mCropRight, 1.0f);
    // The order is left, top, right, bottom. A bad edge falls back to the picture's own edge on
    // that side, not to the nearest limit: top 2.0 becomes 0, and below a right edge of 0.2, lying
    // left of the left edge 0.5, becomes 1.
    sprite->SetCrop(-0.5f, 2.0f, 0.1f, 0.5f);
    EXPECT_FLOAT_EQ(sprite->mCropLeft, 0);
    EXPECT_FLOAT_EQ(sprite->mCropTop, 0);
    EXPECT_FLOAT_EQ(sprite->mCropRight, 0.1f);
    EXPECT_FLOAT_EQ(sprite->mCropBottom, 0.5f);
    sprite->SetCrop(0.5f, 0.5f, 0.2f, 1.5f);
    EXPECT_FLOAT_EQ(sprite->mCropRight, 1);
    EXPECT_FLOAT_EQ(sprite->mCropBottom, 1);
}

TEST_F(SpriteTest, APictureIsStretchedOverTheObjectsScreenRectangle) {
    Sprite *sprite = scene->CreateSprite(Mire::SpriteDesc{L"IMAGE_SMALL", 512, 384, 200, 100, 4});
    // The sprite appears in its layer only once a step has run, so the layer can't be checked
    // before this.
    scene->Step();
    EXPECT_EQ(sprite->mLayer, 4);
    EXPECT_EQ(scene->GetObjectLayer(4).size(), 1u);
    scene->Draw(app->GetGraphics());
    // The 320 x 240 window shows the 1024 x 768 view.
    EXPECT_FLOAT_EQ(sprite->mScreenWidth, 62.5f);
    EXPECT_FLOAT_EQ(sprite->mScreenHeight, 31.25f);
    // The view is scaled by 320 / 1024 = 0.3125, which makes 200 x 100 into 62.5 x 31.25. Elements
    // 0 and 4 stretch the 50 x 50 picture to that size; 2 and 5 place its centre at 512 x 0.3125 =
    // 160 and 384 x 0.3125 = 120.
    const Mire::Matrix3 &m = sprite->mTransform.GetMatrix();
    EXPECT_FLOAT_EQ(m.m[0], 62.5f / 50.0f);
    EXPECT_FLOAT_EQ(m.m[4], 31.25f / 50.0f);
    EXPECT_FLOAT_EQ(m.m[2], 160);
    EXPECT_FLOAT_EQ(m.m[5], 120);
}

TEST_F(SpriteTest, ALoopedAnimationChangesFramesHalfwayIntoEachFrameTime) {
    EndProbe *sprite = AddAnim();
    sprite->SetAnimation(L"ANIM_LOOP", true);
    EXPECT_TRUE(sprite->IsPlaying());
    EXPECT_FLOAT_EQ(sprite->GetAnimationLength(), 0.4f);
    // Four frames in 0.4 s last 0.1 s or ten steps each. The first change comes after half a frame
    // time, at step 5, and the others ten steps apart. Frame 0 returns at 35, and 1@45 shows that
    // the second round keeps the 40-step period.
    EXPECT_EQ(FrameChanges(sprite, 46), (Journal{"1@5", "2@15", "3@25", "0@35", "1@45"}));
    EXPECT_EQ(sprite->GetCell(), 1);
    EXPECT_TRUE(journal.empty());
}

TEST_F(SpriteTest, AnAnimationThatDoesNotLoopEndsOnceAndKeepsItsLastFrame) {
    EndProbe *sprite = AddAnim();
    sprite->SetAnimation(L"ANIM_ONCE", true);
    EXPECT_EQ(FrameChanges(sprite, 60), (Journal{"1@5", "2@15", "3@25"}));
    // The end comes at step 35, where the looped animation would go back to frame 0. The run goes
    // on to step 60 to show that it isn't reported again.
    EXPECT_EQ(journal, (Journal{"end @35"}));
    EXPECT_FALSE(sprite->IsPlaying());
    EXPECT_EQ(sprite->GetCell(), 3);
}

TEST_F(SpriteTest, RestartingALoopedAnimationWithoutRestartKeepsItsPhase) {
    EndProbe *sprite = AddAnim();
    sprite->SetAnimation(L"ANIM_LOOP", true);
    scene->Step(12);
    EXPECT_EQ(sprite->GetCurrentFrame(), 1);
    sprite->SetAnimation(L"ANIM_LOOP", false);
    // The change at 15 is the one an undisturbed loop would make, so the second call did not move
    // the phase.
    EXPECT_EQ(FrameChanges(sprite, 4), (Journal{"2@15"}));
    sprite->SetAnimation(L"ANIM_LOOP", true);
    EXPECT_EQ(sprite->GetCurrentFrame(), 0);
    // The restart happens after step 16, so the first half frame time ends at 21.
    EXPECT_EQ(FrameChanges(sprite, 6), (Journal{"1@21"}));
}

TEST_F(SpriteTest, AnAnimationCanStartAtAFrame) {
    EndProbe *sprite = AddAnim();
    scene->Step(10);
    sprite->SetAnimationAt(L"ANIM_LOOP", 2);
    EXPECT_EQ(sprite->GetCurrentFrame(), 2);
    // Starting at frame 2 means starting at the middle of its display time, so frame 3 follows
    // after five steps, not ten.
    EXPECT_EQ(FrameChanges(sprite, 10), (Journal{"3@15"}));
    sprite->SetAnimationAt(L"ANIM_LOOP", 9); // beyond the last frame: from the start
    EXPECT_EQ(sprite->GetCurrentFrame(), 0);
}

TEST_F(SpriteTest, AnAnimationWithoutFrameRateOrFramesIsAStillPictureThatNeverBlocks) {
    EndProbe *still = AddAnim();
    still->SetAnimation(L"ANIM_STILL", true);
    EXPECT_FALSE(still->IsPlaying());
    EXPECT_EQ(still->GetCell(), 2);
    scene->Step(3);
    // The sprite enters the scene at the end of the first step; its first update is in the second.
    EXPECT_EQ(journal, (Journal{"end @2"})) << "a still animation that doesn't loop is over at once";

    // A looped one without frames stays a still picture and never ends.
    journal.clear();
    // The loaded resource itself is emptied, before the sprite takes it up, to get an animation
    // with no frames at all.
    auto *record = dynamic_cast<Mire::ResourceManager::AnimationRes *>(
        Resources()->FindRes(Mire::ResourceManager::ResType_Animation, L"ANIM_BACK"));
    ASSERT_NE(record, nullptr);
    record->frames.clear();
    EndProbe *empty = AddAnim();
    empty->SetAnimation(L"ANIM_BACK", true);
    scene->Step(20);
    EXPECT_FALSE(empty->IsPlaying());
    EXPECT_EQ(empty->GetAnimationLength(), 0);
    EXPECT_TRUE(journal.empty());
}

TEST_F(SpriteTest, AMissingAnimationIsReportedAndEndsAtTheNextUpdate) {
    EndProbe *sprite = AddAnim();
    sprite->SetStaticImage(L"IMAGE_SMALL");
    sprite->SetAnimationNarrow("ANIM_NONE", true);
    // The error is shown when the animation is set, but the end is reported only from an update.
    // Code waiting for that end therefore still gets it, and the picture set before stays.
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Error!!!|Animation - [ANIM_NONE] not found!!!"}));
    EXPECT_EQ(sprite->GetImageId(), L"IMAGE_SMALL");
    scene->Step(3);
    EXPECT_EQ(journal, (Journal{"end @2"})) << "its first update";
}

TEST_F(SpriteTest, AStillPictureStopsTheAnimationAndForgetsItsId) {
    EndProbe *sprite = AddAnim();
    sprite->SetAnimation(L"ANIM_LOOP", true);
    sprite->SetStaticImageNarrow("IMAGE_WIDE");
    EXPECT_FALSE(sprite->IsPlaying());
    EXPECT_TRUE(sprite->GetAnimationId().empty());
    // Ten steps would be enough for a running animation to change frames, so this shows that the
    // stopped one no longer replaces the picture.
    scene->Step(10);
    EXPECT_EQ(sprite->GetImageId(), L"IMAGE_WIDE");
    sprite->SetAnimation(L"ANIM_LOOP", true);
    EXPECT_EQ(sprite->GetImageId(), L"IMAGE_GRID") << "the same id loads again";
}

TEST_F(SpriteTest, TheExtendedSpriteRunsItsTimerCommands) {
    auto *sprite = new AnimSpriteExt(scene.get());
    sprite->Setup(0, 10, 10, 50, 50);
    scene->AddToRender(0, sprite);
    sprite->SetImage(L"IMAGE_GRID", 0);
    // The size command takes width, height and seconds. All four timers have the same delay, and
    // the checks below rely on them firing in the order they were set.
    sprite->SetNamedTimer(0.01, AnimSpriteExt::kCmdSize, "200 100 0.5");
    sprite->SetNamedTimer(0.01, AnimSpriteExt::kCmdSetCell, "3");
    sprite->SetNamedTimer(0.01, AnimSpriteExt::kCmdSetPos, "300.5 40");
    sprite->SetNamedTimer(0.01, AnimSpriteExt::kCmdHide, "");
    // In the scene from the end of step 1, the four fire one a step in steps 2 to 5.
    scene->Step(4);
    // After four steps size, cell and position have run but the hide command has not, so the
    // sprite must still be visible.
    EXPECT_TRUE(sprite->mVisible);
    scene->Step(1);
    EXPECT_EQ(sprite->GetCell(), 3);
    EXPECT_FLOAT_EQ(sprite->mX, 300.5f);
    EXPECT_FALSE(sprite->mVisible);
    EXPECT_TRUE(sprite->mSizeTween.active);
    EXPECT_EQ(sprite->mSizeTween.easing, Mire::kEaseLogistic);
    // The size tween began at step 2 and lasts 50 steps, so step 27 is about halfway: (50 + 200) /
    // 2 = 125. The wide tolerance allows for a step more or less on the steep part.
    scene->Step(22); // about the middle of the logistic curve, where it is steep
    EXPECT_NEAR(sprite->mWidth, 125, 15);
    scene->Step(30);
    EXPECT_FLOAT_EQ(sprite->mWidth, 200);
    EXPECT_FLOAT_EQ(sprite->mHeight, 100);

    // A period of 0.05 s is five steps. The sprite is hidden at this point, so the first blink
    // shows it and the following ones hide and show it again.
    sprite->mBlinkPeriod = 0.05f;
    sprite->SetNamedTimer(0, AnimSpriteExt::kCmdBlink, "");
    scene->Step(1);
    EXPECT_TRUE(sprite->mVisible);
    scene->Step(5);
    EXPECT_FALSE(sprite->mVisible);
    scene->Step(5);
    EXPECT_TRUE(sprite->mVisible);
}

TEST_F(SpriteTest, CropTweensMoveTheirEdgeLinearlyAndReportTheirEnd) {
    struct Listener : Mire::AnimSpriteExtListener {
        void OnClipTweenDone(AnimSpriteExt *) override { ++done; }
        int done = 0;
    } listener;
    auto *sprite = new AnimSpriteExt(scene.get());
    scene->AddToRender(0, sprite);
    sprite->SetImage(L"IMAGE_SMALL", 0);
    sprite->mListener = &listener;
    sprite->StartClipBottomTween(0.1f, 0.5f);
    scene->Step(5); // five frames: 0.75 of the 50 rows, snapped to 37
    EXPECT_FLOAT_EQ(sprite->mCropBottom, 0.74f);
    EXPECT_EQ(listener.done, 0);
    // Eleven steps in all run past the tween's ten, so the edge must stop exactly at its target
    // and the listener be called just once.
    scene->Step(6);
    EXPECT_FLOAT_EQ(sprite->mCropBottom, 0.5f);
    EXPECT_EQ(listener.done, 1);
    // A duration of zero still takes one step and reports its end, which brings the count to 2.
    sprite->StartClipTopTween(0.0f, 0.5f); // at least 0.01 s: one frame
    scene->Step(1);
    EXPECT_FLOAT_EQ(sprite->mCropTop, 0.5f);
    EXPECT_EQ(listener.done, 2);
}

TEST_F(SpriteTest, ARecordOfTheSceneFilePlacesANewAnimatedSprite) {
    Mire::SceneObjectRecord record;
    record.pos = Mire::Vec2{300, 200};
    record.size = Mire::Vec2{64, 32};
    record.layer = 7;
    record.image = "IMAGE_GRID";
    AnimSprite *sprite = Mire::CreateAnimSpriteFromDesc(scene.get(), record);
    // The sprite is marked as added at once, but as with any new object here the layer is checked
    // only after a step.
    EXPECT_TRUE(sprite->mAddedToRender);
    scene->Step();
    EXPECT_EQ(scene->GetObjectLayer(7).size(), 1u);
    EXPECT_EQ(sprite->mX, 300);
    EXPECT_EQ(sprite->mHeight, 32);
    EXPECT_EQ(sprite->GetImageId(), L"IMAGE_GRID");
    // The record is given a picture and no animation, so the sprite stands still on that picture.
    EXPECT_FALSE(sprite->IsPlaying());
}

} // namespace
