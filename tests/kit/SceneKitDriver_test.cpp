// The kit's driver and observers beyond walking: dialogs answered by their own buttons, monologues
// clicked through, and the game's hint system as the scenes and the hint button use it.
#include "tests/kit/SceneKit.h"

#include "gameui/ButtonWithText.h"
#include "gameui/CutSceneMonolog.h"
#include "hints/HintSystem.h"
#include "hints/HintTask.h"
#include "objects/AnimSprite.h"
#include "scenes/CutSceneMonologListener.h"
#include "scenes/HoGameScene.h"
#include "scenes/KeySceneBase.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class Answers : public Mire::ListenerBaseButton {
public:
    void OnButtonClick(Mire::BaseGameObj *obj) override { pressed.push_back(obj->mId); }
    std::vector<int> pressed;
};

// A yes/no box as the game's dialogs build it: a back, a yes and a no button in a GUI layer that takes
// the scene's input.
TEST(SceneKitDriver, AnswersTheDialogOnScreenByItsOwnButtons) {
    SceneKit::Kit kit;
    ASSERT_TRUE(kit.Start());
    ASSERT_TRUE(kit.EnterScene("PH_Yard"));
    Mire::HoGameScene *scene = kit.Scene();
    Answers answers;
    auto *back = new Mire::AnimSprite(scene);
    scene->AddToRender(2, back);
    back->Setup(0, 512, 384, 400, 200);
    Mire::CreateDialogButton(back, 432, 440, &answers, 0, 2, 1, L"TT_YES");
    Mire::CreateDialogButton(back, 592, 440, &answers, 1, 2, 2, L"TT_NO");
    // Without the input layer the buttons take no clicks: no dialog is on screen.
    kit.Step(5);
    EXPECT_FALSE(kit.AnswerDialog(SceneKit::Kit::DialogAnswer::Yes));
    scene->SetInputLayer(2);
    kit.Step(5);
    ASSERT_TRUE(kit.AnswerDialog(SceneKit::Kit::DialogAnswer::No));
    ASSERT_TRUE(kit.AnswerDialog(SceneKit::Kit::DialogAnswer::Yes));
    ASSERT_TRUE(kit.AnswerDialog(SceneKit::Kit::DialogAnswer::Ok));
    EXPECT_EQ(answers.pressed, (std::vector<int>{1, 0, 1}));
    scene->SetInputLayer(0);
}

class MonologRecorder : public Mire::CutSceneMonologListener {
public:
    void OnMonologPhraseEnded(int id, int phrase) override {
        seen.push_back("phrase " + std::to_string(id) + " " + std::to_string(phrase));
    }
    void OnMonologClosed(int id) override { seen.push_back("closed " + std::to_string(id)); }
    std::vector<std::string> seen;
};

TEST(SceneKitDriver, ClicksThroughAMonologue) {
    SceneKit::Kit kit;
    ASSERT_TRUE(kit.Start());
    ASSERT_TRUE(kit.EnterScene("PH_Yard"));
    EXPECT_TRUE(kit.SkipMonologues()); // none on screen
    MonologRecorder recorder;
    Mire::MonologParts parts(2);
    Mire::MakeMonologPart(parts[0], L"PH_DOOR_LOCKED", 60, -1, true, 0.05f);
    Mire::MakeMonologPart(parts[1], L"PH_DOOR_LOCKED", 60, -1, true, 0.05f);
    new Mire::CutSceneMonolog(kit.Scene(), 2, 7, parts, &recorder, false, false);
    kit.Step(100);
    ASSERT_TRUE(kit.MonologueShown());
    // Untimed phrases of a minute each: only clicks end them.
    ASSERT_TRUE(kit.SkipMonologues());
    ASSERT_TRUE(
        kit.StepUntil([&] { return !recorder.seen.empty() && recorder.seen.back() == "closed 7"; }, 300));
    EXPECT_EQ(recorder.seen, (std::vector<std::string>{"phrase 7 0", "phrase 7 1", "closed 7"}));
    EXPECT_FALSE(kit.MonologueShown());
}

// The scenes reach the kit's hint system the way they reach the game's: the task table is built with
// each scene, the hint button's press asks it, and the kit's observers see tasks, paths and the target.
TEST(SceneKitDriver, HintTasksPathsAndWhereTheHintButtonWouldPoint) {
    SceneKit::Kit kit;
    ASSERT_TRUE(kit.Start());
    ASSERT_TRUE(kit.EnterScene("PH_Yard"));
    Mire::HintSystem *hints = kit.Hints();
    ASSERT_NE(hints, nullptr);
    EXPECT_FALSE(hints->GetTasks().empty());
    hints->AddTask(std::make_unique<Mire::HintTask>(9001, L"key", L"PH_Yard", L"", 560, 650));
    hints->AddTask(std::make_unique<Mire::HintTask>(9002, L"door", L"PH_Hall", L"KEY", 512, 360));

    float x = 0, y = 0;
    bool elsewhere = true;
    EXPECT_TRUE(kit.HintTaskActive(9001));
    EXPECT_FALSE(kit.HintTaskActive(9002)); // no key yet
    ASSERT_TRUE(kit.HintTarget(x, y, elsewhere));
    EXPECT_EQ(x, 560.0f);
    EXPECT_EQ(y, 650.0f);
    EXPECT_FALSE(elsewhere);

    // What the hint button asks its scene on a press goes to the same system.
    auto *yard = dynamic_cast<Mire::KeySceneBase *>(kit.Scene());
    ASSERT_NE(yard, nullptr);
    bool flight = false;
    Mire::Vec2 target;
    EXPECT_TRUE(yard->OnHintRequested(&flight, &target));
    EXPECT_TRUE(flight);
    EXPECT_EQ(target.x, 560.0f);
    EXPECT_EQ(hints->GetLastHintNumber(), 9001);

    ASSERT_TRUE(kit.Click("inv_KEY_o"));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.HasItem("KEY"); }, 500));
    hints->CompleteTask(9001);
    EXPECT_TRUE(kit.HintTaskDone(9001));
    EXPECT_TRUE(kit.HintTaskActive(9002));
    // The hall's task lies outside the game's scene graph: nothing to point at from here.
    EXPECT_FALSE(kit.HintTarget(x, y, elsewhere));
    hints->OpenPath(L"PH_Yard", L"PH_Hall");
    EXPECT_TRUE(kit.HintPathOpen("PH_Yard", "PH_Hall"));
    EXPECT_FALSE(kit.HintPathOpen("PH_Hall", "PH_Yard"));
    hints->ClosePath(L"PH_Yard", L"PH_Hall");
    EXPECT_FALSE(kit.HintPathOpen("PH_Yard", "PH_Hall"));
    // With an item in hand a press points nowhere, even at a task of this scene.
    hints->ReopenTask(9001);
    ASSERT_TRUE(kit.HintTarget(x, y, elsewhere));
    ASSERT_TRUE(kit.HoldItem("KEY"));
    EXPECT_FALSE(kit.HintTarget(x, y, elsewhere));
}

} // namespace
