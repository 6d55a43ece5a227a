// The tutorial's step registry: showing, hiding, finishing for good in the profile, and who is told; and
// the visuals of a step: the arrow's aim, the message box's text shown on its second frame and its skip
// button that finishes the tutorial, and the blocker that swallows clicks.
#include "gameui/Tutorial.h"

#include "gameui/TutorialVisuals.h"
#include "objects/Text.h"

#include "framework/MireProfile.h"
#include "tests/gameui/GameUiFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

class Recorder : public Mire::Tutorial::TutorialListener {
public:
    void OnStepShown(int step, std::string key) override {
        heard.push_back("show " + std::to_string(step) + " " + key);
    }
    void OnStepHidden(int step) override {
        heard.push_back("hide " + std::to_string(step) +
                        (Mire::Tutorial::IsStepDisabled(step) ? " finished" : ""));
    }
    std::vector<std::string> heard;
};

class TutorialTest : public UiTest::UiSceneTest {
protected:
    ~TutorialTest() override {
        Mire::Tutorial::RemoveListener(&a);
        Mire::Tutorial::RemoveListener(&b);
        Mire::Tutorial::ClearActiveSteps();
    }
    Recorder a, b;
};

TEST_F(TutorialTest, StepsAreShownOnceHiddenWhenActiveAndFinishedForGood) {
    using Mire::Tutorial;
    Tutorial::AddListener(&a);
    Tutorial::AddListener(&a);
    Tutorial::RemoveListener(&b); // never registered
    EXPECT_FALSE(Tutorial::IsRunning());

    Tutorial::ShowStep(2, "TT_TUTORIAL_OPEN_HIDDEN");
    Tutorial::ShowStep(2, "TT_TUTORIAL_OPEN_HIDDEN");
    EXPECT_TRUE(Tutorial::IsStepActive(2));
    EXPECT_TRUE(Tutorial::IsRunning());
    Tutorial::HideStep(5);
    Tutorial::DisableStep(4);
    EXPECT_EQ(Mire::GetGameVarInt(L"TUTORIAL_DISABLED_4", 0), 1);
    Tutorial::ShowStep(4, "TT_TUTORIAL_HIDDEN_OBJ");
    EXPECT_FALSE(Tutorial::IsStepActive(4));
    Tutorial::HideStep(2);
    EXPECT_EQ(a.heard, (std::vector<std::string>{"show 2 TT_TUTORIAL_OPEN_HIDDEN", "hide 2"}));
    EXPECT_FALSE(Tutorial::IsStepDisabled(2));

    // Clearing tells nobody and finishes nothing.
    Tutorial::ShowStep(0, "");
    Tutorial::ClearActiveSteps();
    EXPECT_FALSE(Tutorial::IsRunning());
    EXPECT_EQ(a.heard.size(), 3u);
    EXPECT_FALSE(Tutorial::IsStepDisabled(0));
}

TEST_F(TutorialTest, DisableAllFinishesEveryStepAndHidesTheActiveOnes) {
    using Mire::Tutorial;
    Tutorial::AddListener(&a);
    Tutorial::AddListener(&b);
    Tutorial::ShowStep(1, "TT_TUTORIAL_KEY_CU");
    Tutorial::ShowStep(9, "TT_TUTORIAL_INVENTORY_BTN");
    Tutorial::DisableAll();
    for (int step = 0; step < Tutorial::kStepCount; ++step) {
        EXPECT_TRUE(Tutorial::IsStepDisabled(step)) << step;
        EXPECT_FALSE(Tutorial::IsStepActive(step)) << step;
    }
    const std::vector<std::string> expected{"show 1 TT_TUTORIAL_KEY_CU", "show 9 TT_TUTORIAL_INVENTORY_BTN",
                                            "hide 1 finished", "hide 9 finished"};
    EXPECT_EQ(a.heard, expected);
    EXPECT_EQ(b.heard, expected);

    // A new profile starts afresh.
    Mire::Profile::GetInstance()->Clear();
    EXPECT_FALSE(Tutorial::IsStepDisabled(1));
}

TEST_F(TutorialTest, AListenerObjectIsRegisteredWhileItIsInItsScene) {
    struct Listener : Mire::Tutorial::TutorialListenerObj {
        using TutorialListenerObj::TutorialListenerObj;
        void OnStepShown(int step, std::string) override { shown.push_back(step); }
        std::vector<int> shown;
    };
    auto scene = Enter<UiTest::Location>("Empty");
    auto *listener = new Listener(scene.get());
    Mire::Tutorial::ShowStep(3, "TT_TUTORIAL_HIDDEN_SHOW");
    EXPECT_EQ(listener->shown, (std::vector<int>{3}));
    listener->Destroy();
    Run(scene.get());
    Mire::Tutorial::HideStep(3);
    Mire::Tutorial::ShowStep(3, "TT_TUTORIAL_HIDDEN_SHOW"); // nobody left to tell
}

// The arrow lies on the line from its from point to its to point, its front end the distance short of
// the to point, turned counter-clockwise (negative) when the to point lies higher.
TEST_F(TutorialTest, ArrowAimsAtItsPointAndFollowsItsTarget) {
    auto scene = Enter<UiTest::Location>("Empty");
    const struct {
        float fromX, fromY, toX, toY, rotation, x, y;
    } rows[] = {
        {100, 100, 500, 100, 0, 500 - 69.75f - 10, 100},
        {500, 500, 500, 100, -90, 500, 100 + 69.75f + 10},
        {500, 100, 500, 500, 90, 500, 500 - 69.75f - 10},
        {400, 400, 100, 100, -135, 100 + (69.75f + 10) / std::sqrt(2.0f),
         100 + (69.75f + 10) / std::sqrt(2.0f)},
        {300, 300, 300, 300, 0, 300 - 69.75f - 10, 300}, // no direction: pointing right, not NaN
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.rotation);
        auto *arrow =
            new Mire::Tutorial::TutorialArrow(scene.get(), r.fromX, r.fromY, r.toX, r.toY, 10, 4, 1);
        EXPECT_FLOAT_EQ(arrow->mWidth, 139.5f);
        EXPECT_NEAR(arrow->mRotation, r.rotation, 0.01f);
        EXPECT_NEAR(arrow->mX, r.x, 0.01f);
        EXPECT_NEAR(arrow->mY, r.y, 0.01f);
        arrow->Destroy();
    }

    auto *target = new Mire::BaseGameObj(scene.get());
    scene->AddToRender(4, target);
    target->Setup(0, 700, 300, 10, 10);
    auto *arrow = new Mire::Tutorial::TutorialArrow(scene.get(), 100, 300, 200, 300, 0, 4, 1);
    arrow->SetTargetObject(target);
    target->SetPos(100, 600);
    Run(scene.get());
    EXPECT_NEAR(arrow->mRotation, 90, 0.01f);
    EXPECT_NEAR(arrow->mX, 100, 0.01f);
    EXPECT_NEAR(arrow->mY, 600 - 69.75f, 0.01f);
    EXPECT_FLOAT_EQ(arrow->mFromX, 100);
}

TEST_F(TutorialTest, MessageBoxShowsItsTextOnTheSecondFrameAndItsButtonEndsTheTutorial) {
    using Mire::Tutorial;
    auto scene = Enter<UiTest::Location>("Empty");
    Tutorial::AddListener(&a);
    Tutorial::ShowStep(0, "TT_TUTORIAL_BEDSHEET_GET");
    auto *box = new Tutorial::TutorialInfoDlg(scene.get(), 640, 384, L"TT_TUTORIAL_BEDSHEET_GET",
                                              L"TT_TUTORIAL_DLG_CAPTION", 4, 1);
    EXPECT_EQ(box->mAlpha, 0);
    EXPECT_FLOAT_EQ(box->mWidth, 486);
    Mire::TextML *text = box->GetText();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->mTextKey, L"TT_TUTORIAL_BEDSHEET_GET");
    EXPECT_FALSE(text->mVisible);
    ASSERT_NE(box->GetSkipButton(), nullptr);
    EXPECT_FLOAT_EQ(box->GetSkipButton()->mY, 384 + 80);

    Run(scene.get()); // the first drawn frame
    EXPECT_FALSE(text->mVisible);
    Run(scene.get());
    EXPECT_TRUE(text->mVisible);
    EXPECT_FLOAT_EQ(text->mHeight, text->GetWrappedHeight());
    // The box fades in as the scene wants; the text follows only its alpha.
    box->SetAlpha(255);
    EXPECT_EQ(text->mAlpha, 255);

    // The skip button, pressed through the scene's own mouse path.
    Move(scene.get(), 640, 464, true);
    Click(scene.get(), 640, 464, 1, 0, true);
    for (int step = 0; step < Tutorial::kStepCount; ++step)
        EXPECT_TRUE(Tutorial::IsStepDisabled(step)) << step;
    EXPECT_FALSE(Tutorial::IsRunning());
    EXPECT_EQ(a.heard, (std::vector<std::string>{"show 0 TT_TUTORIAL_BEDSHEET_GET", "hide 0 finished"}));
}

TEST_F(TutorialTest, BlockerSwallowsClicksAndReportsOnlyWhenArmed) {
    struct Heard : Mire::Tutorial::TutorialReCover::TutorialReCoverListener {
        void OnReCoverClicked(Mire::Tutorial::TutorialReCover *) override { ++clicks; }
        int clicks = 0;
    } heard;
    auto scene = Enter<UiTest::Location>("Empty");
    // A scene object beneath the blocker.
    struct Below : Mire::ObjMouseListener {
        void OnMouseDown(Mire::BaseGameObj *, float, float, int, int) override { ++clicks; }
        int clicks = 0;
    } below;
    auto *obj = new Mire::BaseGameObj(scene.get());
    obj->Setup(5, 300, 300, 100, 100);
    obj->SetMouseListener(&below);
    obj->SetMouseEnabled(true);
    scene->AddToRender(0, obj);
    Run(scene.get());
    Click(scene.get(), 300, 300);
    ASSERT_EQ(below.clicks, 1);

    auto *blocker = new Mire::Tutorial::TutorialReCover(scene.get());
    blocker->mListener = &heard;
    Run(scene.get());
    Click(scene.get(), 300, 300);
    EXPECT_EQ(below.clicks, 1);
    EXPECT_EQ(heard.clicks, 0); // never armed

    blocker->SetTimer(0, 0);
    Run(scene.get());
    Click(scene.get(), 300, 300, 2); // a double click is not the press it waits for
    Click(scene.get(), 300, 300, 1, 1);
    EXPECT_EQ(heard.clicks, 0);
    Click(scene.get(), 300, 300);
    Click(scene.get(), 300, 300);
    EXPECT_EQ(heard.clicks, 1); // disarmed by the first
    EXPECT_EQ(below.clicks, 1);
}

} // namespace
