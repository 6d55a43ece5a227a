// The pause menu over a game scene of the running game, opened by the scene's own menu button: the
// scene stops; help shows its nine topics and closes; the difficulty chosen from its options empties
// the hint charge in hardcore; continue gives the scene back and leaves nothing of the menu behind;
// a confirmed exit returns to the main menu.
#include "framework/MireProfile.h"
#include "frontend/GamePauseMenu.h"
#include "frontend/HelpDlg.h"
#include "frontend/MainMenuScene.h"
#include "gameui/HardMode.h"
#include "gameui/HintPanelBtn.h"
#include "objects/Text.h"
#include "scenes/HoGameScene.h"
#include "scenes/KeySceneBase.h"
#include "scenes/SceneManager.h"
#include "tests/frontend/MenuFixture.h"

namespace {

using GamePauseMenuTest = MireTest::MenuFixture;

TEST_F(GamePauseMenuTest, HelpOptionsContinueAndExit) {
    MakePlayers({L"Anna"}, {{L"IS_FIRST_PLAY_CLICK", L"1"}, {L"CURENT_SCENE", L"$PH_Yard"}});
    Mire::MainMenuScene *menu = StartToMainMenu();
    ASSERT_NE(menu, nullptr);
    Press(menu->playButton->picture);
    Mire::SceneManager *manager = app->GetSceneManager();
    ASSERT_TRUE(RunUntil([&] { return manager->GetCurrentScene() != nullptr; }, 5));
    Mire::HoGameScene *scene = manager->GetCurrentScene();
    Run(1.5); // the scene's fade-in
    auto *location = dynamic_cast<Mire::KeySceneBase *>(scene);
    ASSERT_NE(location, nullptr);
    auto *hint = dynamic_cast<Mire::HintPanelBtn *>(location->GetHintButton());
    ASSERT_NE(hint, nullptr);
    hint->MakeReady();
    Run(0.2);
    ASSERT_GT(hint->GetCharge(), 0);

    // The game scene's own furniture may lack pictures in the tree; the menu's parts may not.
    const size_t boxesBefore = MessageBoxes().size();
    Press(scene->GetMenuButton());
    Run(0.1);
    Mire::GamePauseMenu *pause = FindObject<Mire::GamePauseMenu>(scene);
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(scene->IsPaused());
    EXPECT_FALSE(hint->IsEnabled());
    EXPECT_EQ(scene->GetInputLayer(), 1);
    Run(0.4);
    EXPECT_EQ(pause->mAlpha, 255);

    // Help lies above the menu and closes by itself.
    Press(pause->GetHelpButton());
    Run(0.1);
    Mire::HelpDlg *help = FindObject<Mire::HelpDlg>(scene);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->mGuiLayer, 2);
    EXPECT_FALSE(help->GetDim()->mVisible);
    const std::wstring topics[] = {L"TT_mCursorTextID", L"TT_mHandTextID",    L"TT_mFingerTextID",
                                   L"TT_mZooTT_mTextID", L"TT_mDirectionTextID", L"TT_mHintTextID",
                                   L"TT_mJournalTextID", L"TT_mInvTextID",      L"TT_mHOTextID"};
    for (int i = 0; i < Mire::HelpDlg::kTopics; ++i) {
        ASSERT_NE(help->GetTopic(i), nullptr);
        EXPECT_EQ(help->GetTopic(i)->mTextKey, topics[i]);
        EXPECT_FALSE(help->GetTopic(i)->GetText().empty()) << i;
    }
    EXPECT_EQ(help->GetTopic(0)->GetText(), L"The arrow: nothing to do here.");
    EXPECT_EQ(pause->mAlpha, 255);
    Run(0.4);
    Press(help->GetButton());
    Run(0.4);
    EXPECT_FALSE(InScene(scene, help));
    EXPECT_EQ(scene->GetInputLayer(), 1);

    // Options: hardcore empties the hint charge; closing brings the menu back.
    Press(pause->GetOptionsButton());
    Run(0.4);
    auto *options = FindObject<Mire::SettingsScene>(scene);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(pause->mAlpha, 0);
    Press(options->GetDifficultyButton());
    Run(0.4);
    auto *difficulty = FindObject<Mire::HardMode>(scene);
    ASSERT_NE(difficulty, nullptr);
    Press(difficulty->GetRow(Mire::kGameModeHardcore));
    Press(difficulty->GetOkButton());
    Run(0.5);
    EXPECT_EQ(Mire::HardMode::GetMode(), Mire::kGameModeHardcore);
    EXPECT_EQ(hint->GetCharge(), 0);
    Press(options->GetOkButton());
    Run(0.6);
    EXPECT_FALSE(InScene(scene, options));
    EXPECT_EQ(pause->mAlpha, 255);
    EXPECT_EQ(scene->GetInputLayer(), 1);

    // Continue: the scene runs again and the faded menu goes.
    Mire::AnimSprite *dim = pause->GetDim();
    Press(pause->GetContinueButton());
    Run(0.1);
    EXPECT_EQ(scene->GetInputLayer(), 1);
    EXPECT_FALSE(scene->IsPaused());
    Run(0.3);
    EXPECT_EQ(scene->GetInputLayer(), 0);
    EXPECT_FALSE(InScene(scene, pause));
    EXPECT_FALSE(InScene(scene, dim));
    EXPECT_EQ(FindObjects<Mire::ButtonWithText>(scene).size(), 0u);

    // The menu, help, options and difficulty find all they show in the tree.
    const std::vector<std::string> boxes = MessageBoxes();
    EXPECT_EQ(std::vector<std::string>(boxes.begin() + std::min(boxesBefore, boxes.size()), boxes.end()),
              std::vector<std::string>{});

    // A new menu at the next press; a confirmed exit leaves for the main menu.
    Press(scene->GetMenuButton());
    Run(0.4);
    pause = FindObject<Mire::GamePauseMenu>(scene);
    ASSERT_NE(pause, nullptr);
    Press(pause->GetExitButton());
    Run(0.4);
    auto *question = FindObject<Mire::YesNoDlg>(scene);
    ASSERT_NE(question, nullptr);
    Press(question->GetYesButton());
    ASSERT_TRUE(RunUntil([&] { return FindWidget<Mire::MainMenuScene>() != nullptr; }, 10));
    EXPECT_EQ(app->GetAppScreenState(), 1);
}

} // namespace
