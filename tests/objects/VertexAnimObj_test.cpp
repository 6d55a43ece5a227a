// Vertex-animation objects in a scene stepped 10 ms at a time: frame advance, ends and loops, marker
// tracks shown and hidden at their frames, the hover door, and animations that are missing.
#include "objects/VertexAnimObj.h"

#include "objects/QuibScene.h"
#include "objects/VertexAnimationManager.h"
#include "tests/objects/VertexAnimBoxLog.h"
#include "tests/objects/VertexAnimTestData.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using Mire::BaseGameObj;
using Mire::VaoDoors;
using Mire::VertexAnimObj;
using MireTest::BoxLog;
using MireTest::VaoDesc;

namespace {

struct Recorder : Mire::VertexAnimObjListener, Mire::CutSceneDoorListener {
    std::vector<std::string> events;
    int ends = 0, frames = 0;
    void OnVertexAnimEnd(VertexAnimObj *) override { ++ends; }
    void OnVertexAnimFrame(VertexAnimObj *, float) override { ++frames; }
    void OnVertexAnimMarkerShow(VertexAnimObj *, BaseGameObj *, int id, int frame) override {
        events.push_back("show " + std::to_string(id) + " " + std::to_string(frame));
    }
    void OnVertexAnimMarkerHide(VertexAnimObj *, BaseGameObj *, int id, int frame) override {
        events.push_back("hide " + std::to_string(id) + " " + std::to_string(frame));
    }
    void OnDoorOpenStart() override { events.push_back("open start"); }
    void OnDoorCloseStart() override { events.push_back("close start"); }
    void OnDoorOpenTime(float s) override { events.push_back("open time " + std::to_string(s)); }
    void OnDoorCloseTime(float s) override { events.push_back("close time " + std::to_string(s)); }
    void OnDoorOpened() override { events.push_back("opened"); }
    void OnDoorClosed() override { events.push_back("closed"); }
};

class VaoObjects : public ::testing::Test {
protected:
    void SetUp() override {
        VaoDesc plain;
        MireTest::WriteVao(dir + "/PLAIN.vao", plain); // 10 frames at 25 fps
        VaoDesc marked;
        marked.fps = 100; // one frame per update
        marked.markerZ = {{-2000, -2000, -2000, -200, -200, -200, -200, -2000, -2000, -2000}};
        MireTest::WriteVao(dir + "/MARKED.vao", marked);
        VaoDesc door;
        door.fps = 10;
        MireTest::WriteVao(dir + "/DOOR.vao", door);
        ASSERT_TRUE(MireTest::WriteFileBytes(dir + "/LOST.xml", "<animation/>"));
        manager.LoadGroup(L"TEST", std::wstring(dir.begin(), dir.end()) + L"/");
    }

    template <class T> T *Add(T *obj) {
        scene.AddToRender(0, obj);
        scene.ProcessPendingLists();
        return obj;
    }
    // Update steps of 10 ms, each with its smooth update (tweens), as the main loop runs them.
    void Step(int updates) {
        for (int i = 0; i < updates; ++i) {
            scene.Update();
            scene.UpdateSmooth(1);
        }
    }

    std::string dir = MireTest::MakeTempDir("vaoobj");
    Mire::VertexAnimationManager manager;
    Mire::QuibScene scene{nullptr};
    Recorder recorder;
};

} // namespace

TEST_F(VaoObjects, ForwardReverseAndLoopedPlay) {
    VertexAnimObj *obj = Add(new VertexAnimObj(&scene));
    obj->SetListener(&recorder);
    obj->PlayAnimation(L"plain", 0);
    EXPECT_EQ(obj->GetDuration(), 10.0f / 25.0f);
    Step(35);
    EXPECT_TRUE(obj->IsPlaying());
    EXPECT_EQ(obj->mFrame, 8.75f);
    EXPECT_EQ(recorder.ends, 0);
    Step(1);
    EXPECT_EQ(obj->mFrame, 9.0f);
    EXPECT_FALSE(obj->IsPlaying());
    EXPECT_EQ(recorder.ends, 1);
    EXPECT_EQ(recorder.frames, 36); // the ending update reports its frame too
    Step(5);
    EXPECT_EQ(obj->mFrame, 9.0f);
    EXPECT_EQ(recorder.ends, 1);

    // Looped, the frame wraps to exactly 0 and never rests on the last frame.
    obj->mLooped = true;
    obj->Play(0);
    Step(36);
    EXPECT_EQ(obj->mFrame, 0.0f);
    EXPECT_TRUE(obj->IsPlaying());

    // Reverse from frame 0 without looping ends on the first update.
    obj->mLooped = false;
    obj->mReverse = true;
    obj->Play(0);
    Step(1);
    EXPECT_EQ(obj->mFrame, 0.0f);
    EXPECT_FALSE(obj->IsPlaying());
    EXPECT_EQ(recorder.ends, 2);

    // Stop keeps the frame; Play with it goes on from there.
    obj->mReverse = false;
    obj->Play(2);
    Step(4);
    obj->Stop(false);
    Step(3);
    EXPECT_EQ(obj->mFrame, 3.0f);
    obj->Stop(true);
    EXPECT_EQ(obj->mFrame, 0.0f);
}

TEST_F(VaoObjects, MarkersShowAndHideAtTheirFramesBothWays) {
    VertexAnimObj *obj = Add(new VertexAnimObj(&scene));
    obj->SetPos(100, 200);
    obj->SetListener(&recorder);
    VertexAnimObj::Marker *marker = obj->AddMarker(-200);
    scene.ProcessPendingLists();
    EXPECT_EQ(obj->GetMarker(-200), marker);
    EXPECT_EQ(obj->GetMarker(-300), nullptr);
    EXPECT_EQ(marker->mWidth, 10.0f);

    obj->PlayAnimation(L"MARKED", 0);
    Step(2);
    EXPECT_TRUE(recorder.events.empty());
    Step(1); // frame 3
    EXPECT_EQ(recorder.events, std::vector<std::string>{"show -200 3"});
    EXPECT_EQ(marker->mTrack, 0);
    EXPECT_EQ(marker->mX, 103.0f); // the track's x at frame 3 from the object's position
    EXPECT_EQ(marker->mY, 200.0f);
    Step(3); // frame 6
    EXPECT_EQ(marker->mX, 106.0f);
    EXPECT_EQ(recorder.events.size(), 1u);
    Step(1); // frame 7
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"show -200 3", "hide -200 6"}));
    EXPECT_EQ(marker->mTrack, -1);
    Step(2); // frame 9, the end
    EXPECT_FALSE(obj->IsPlaying());
    EXPECT_EQ(marker->mX, 106.0f); // a hidden marker stays where it was last shown

    recorder.events.clear();
    obj->mReverse = true;
    obj->Play(obj->mFrame);
    Step(2); // frame 7
    EXPECT_TRUE(recorder.events.empty());
    Step(1); // frame 6
    EXPECT_EQ(recorder.events, std::vector<std::string>{"show -200 6"});
    EXPECT_EQ(marker->mX, 106.0f);
    Step(4); // frame 2
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"show -200 6", "hide -200 3"}));
    EXPECT_EQ(marker->mX, 103.0f);
}

// Marker tracks keep the mesh's y, which points up: a marker above the origin stands above the object
// on the screen, where y grows downwards.
TEST_F(VaoObjects, AMarkerAboveTheOriginStandsAboveTheObject) {
    VaoDesc two;
    two.fps = 100;
    two.markerZ = {std::vector<float>(10, -2000), std::vector<float>(10, -300)}; // the second at y 10
    const std::string twoDir = MireTest::MakeTempDir("vaotwo");
    MireTest::WriteVao(twoDir + "/TWO.vao", two);
    manager.LoadGroup(L"TWO", std::wstring(twoDir.begin(), twoDir.end()) + L"/");
    VertexAnimObj *obj = Add(new VertexAnimObj(&scene));
    obj->SetPos(100, 200);
    VertexAnimObj::Marker *marker = obj->AddMarker(-300);
    scene.ProcessPendingLists();
    obj->PlayAnimation(L"TWO", 0);
    Step(3);
    EXPECT_EQ(marker->mTrack, 1);
    EXPECT_EQ(marker->mX, 103.0f);
    EXPECT_EQ(marker->mY, 190.0f);
}

TEST_F(VaoObjects, MissingAnimationsAreReportedAndNeverAdvance) {
    VertexAnimObj *obj = Add(new VertexAnimObj(&scene));
    BoxLog boxes;
    obj->Play(0);
    EXPECT_EQ(boxes.Shown("Err", "No animation name set, silly. Use PlayAnimation(animName) or "
                                 "SetVertexAnimatiobName(name) before!"),
              1);
    obj->SetVertexAnimatiobName(L"nope");
    EXPECT_EQ(boxes.Shown("Error", "Can't find vertex animation nope file"), 1);
    EXPECT_EQ(boxes.Shown("Err", "VertexAnimObj: wrong animationName !!!"), 1);
    EXPECT_EQ(obj->GetDuration(), 0.0f);

    // Registered, but its file is missing: nothing was built, so the object stands still.
    obj->PlayAnimation(L"lost", 2);
    EXPECT_EQ(boxes.Shown("Vao error", "Can't open " + dir + "/LOST.vao file"), 2); // look-up and play
    Step(10);
    EXPECT_EQ(obj->mFrame, 2.0f);
    obj->ApplyAnimationBounds(); // no size from an animation that didn't load
    EXPECT_EQ(obj->mWidth, 0.0f);
}

TEST_F(VaoObjects, DoorOpensWhileHoveredAndClosesFromWhereItIs) {
    BaseGameObj area(&scene);
    area.SetPos(300, 300);
    area.SetSize(80, 120);
    area.SetLayer(4);
    VaoDoors *door = new VaoDoors(&scene, L"door", 3, area, &recorder);
    scene.ProcessPendingLists();
    BaseGameObj *click = door->GetClickArea();
    ASSERT_TRUE(click);
    EXPECT_EQ(click->mX, 300.0f);
    EXPECT_EQ(click->mWidth, 80.0f);
    EXPECT_EQ(click->GetMouseListener(), static_cast<Mire::ObjMouseListener *>(door));
    EXPECT_FALSE(click->IsMouseActive() && click->mMouseEnabled);
    EXPECT_EQ(door->mFrame, 0.0f);
    EXPECT_FALSE(door->IsPlaying());
    EXPECT_EQ(door->mX, 512.0f); // the animation's own place and size
    EXPECT_EQ(door->mWidth, 200.0f);

    door->Unblock();
    EXPECT_TRUE(click->mMouseEnabled);
    door->OnMouseEnter(click);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"open start", "open time " + std::to_string(1.0f)}));
    Step(45); // 0.1 frame an update
    EXPECT_NEAR(door->mFrame, 4.5f, 1e-4);
    recorder.events.clear();
    door->OnMouseLeave(click);
    ASSERT_EQ(recorder.events.size(), 2u);
    EXPECT_EQ(recorder.events[0], "close start");
    EXPECT_EQ(recorder.events[1].substr(0, 11), "close time ");
    EXPECT_NEAR(std::stof(recorder.events[1].substr(11)), 0.45f, 1e-4);
    Step(10);
    EXPECT_NEAR(door->mFrame, 3.5f, 1e-4);
    Step(40);
    EXPECT_EQ(door->mFrame, 0.0f);
    EXPECT_EQ(recorder.events.back(), "closed");

    // Shown open, the door ignores the mouse until unblocked.
    recorder.events.clear();
    door->ShowOpen();
    EXPECT_EQ(door->mFrame, 9.0f);
    door->OnMouseLeave(click);
    EXPECT_TRUE(recorder.events.empty());
    // A timed open plays from where the door is, with no start report.
    door->ShowClosed();
    door->OpenAfter(0.5f);
    Step(49);
    EXPECT_TRUE(recorder.events.empty());
    Step(2);
    EXPECT_EQ(recorder.events, std::vector<std::string>{"open time " + std::to_string(1.0f)});
    Step(100);
    EXPECT_EQ(recorder.events.back(), "opened");
}

TEST_F(VaoObjects, LightMapFlickersByDefaultAndPulsesBetweenItsLevels) {
    auto *flicker = new Mire::VertexAnimObjLightMap(&scene);
    EXPECT_TRUE(flicker->mAdditiveBlend);
    EXPECT_EQ(flicker->mAlpha, 20);
    EXPECT_EQ(flicker->mLevelA, 30);
    EXPECT_EQ(flicker->mLevelB, 8);
    Add(flicker);
    // Started: a slow breath towards A at 0.2 to 0.3 cycles a second; the first flicker after 4 to 12 s.
    EXPECT_TRUE(flicker->mAlphaPulse.active);
    EXPECT_EQ(flicker->mAlphaPulse.high, 30);
    EXPECT_GE(flicker->mAlphaPulse.k1, 0.2f);
    EXPECT_LE(flicker->mAlphaPulse.k1, 0.3f);
    // Steps until the test holds, at most limit; the number of steps taken.
    auto stepUntil = [&](const std::function<bool()> &done, int limit) {
        int steps = 0;
        while (!done() && steps < limit) {
            Step(1);
            ++steps;
        }
        return steps;
    };
    const int breath = stepUntil([&] { return flicker->mAlphaPulse.high == 8; }, 1300);
    EXPECT_GE(breath, 400);
    EXPECT_LE(breath, 1201);
    EXPECT_EQ(flicker->mAlphaPulse.k1, 40.0f) << "a short flicker towards B";
    const int flash = stepUntil([&] { return flicker->mAlphaPulse.high == 30; }, 100);
    EXPECT_GE(flash, 20);
    EXPECT_LE(flash, 41);
    EXPECT_GE(flicker->mAlphaPulse.k1, 0.2f);
    EXPECT_LE(flicker->mAlphaPulse.k1, 0.3f);

    auto *pulse = new Mire::VertexAnimObjLightMap(&scene);
    pulse->SetPulse(200, 50, 1.0f, 0.0f);
    EXPECT_EQ(pulse->mAlpha, 200);
    EXPECT_FALSE(pulse->mAlphaPulse.active);
    Add(pulse);
    // The first step, within base + 1 s, fades to A (already there); the next, one second later, fades
    // to B over a second, and the one after that back to A.
    const int first = stepUntil([&] { return pulse->mAlpha < 200; }, 400);
    EXPECT_GE(first, 200);
    EXPECT_LE(first, 302);
    int lowest = pulse->mAlpha, lowestStep = 0;
    for (int i = 1; i <= 150; ++i) {
        Step(1);
        if (pulse->mAlpha < lowest) lowest = pulse->mAlpha, lowestStep = i;
    }
    EXPECT_LE(lowest, 52);
    EXPECT_GE(lowest, 50);
    EXPECT_GE(lowestStep, 95);
    EXPECT_LE(lowestStep, 101);
    EXPECT_GT(pulse->mAlpha, 60) << "on its way back to A";
    EXPECT_FALSE(flicker->mPaused || pulse->mPaused);
}
