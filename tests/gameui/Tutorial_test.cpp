// The tutorial's step registry: showing, hiding, finishing for good in the profile, and who is told.
#include "gameui/Tutorial.h"

#include "framework/MireProfile.h"
#include "tests/gameui/GameUiFixture.h"

#include <gtest/gtest.h>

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

} // namespace
