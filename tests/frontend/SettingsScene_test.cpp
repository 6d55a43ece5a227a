// The options window over the main menu of the running game: sliders dragged past their ends give
// 100 and 0, a press beside the knobs grabs nothing, the full-screen box follows the screen mode and
// refuses to leave a forced full screen, the difficulty chosen here changes the mode and nothing else,
// and OK closes the window.
#include "framework/MireProfile.h"
#include "frontend/InfoDlg.h"
#include "frontend/MainMenuScene.h"
#include "frontend/SettingsScene.h"
#include "gameui/ButtonWithText.h"
#include "gameui/HardMode.h"
#include "objects/QuibMovieWidget.h"
#include "objects/Text.h"
#include "tests/frontend/MenuFixture.h"

namespace {

using SettingsSceneTest = MireTest::MenuFixture;

TEST_F(SettingsSceneTest, SlidersBoxesDifficultyAndOk) {
    MakePlayers({L"Anna"});
    Mire::MainMenuScene *menu = StartToMainMenu();
    ASSERT_NE(menu, nullptr);
    Press(menu->optionsButton->picture);
    Run(0.25);
    auto *window = FindObject<Mire::SettingsScene>(menu);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(menu->GetInputLayer(), 1);
    Run(0.4);

    // Each knob starts at its volume; dragged past an end it stops there.
    struct Case {
        int slider;
        float toX;
        int volume;
    };
    const auto volume = [&](int slider) {
        return slider == Mire::SettingsScene::kSound   ? app->GetSfxVolume()
               : slider == Mire::SettingsScene::kMusic ? app->GetMusicVolume()
                                                       : app->GetVoiceVolume();
    };
    for (const Case c : {Case{Mire::SettingsScene::kMusic, 900, 100}, Case{Mire::SettingsScene::kSound, 300, 0},
                         Case{Mire::SettingsScene::kVoice, 1000, 100}, Case{Mire::SettingsScene::kSound, 646, 50}}) {
        Mire::AnimSprite *knob = window->GetThumb(c.slider);
        EXPECT_NEAR(knob->mX, 527 + 237 * volume(c.slider) / 100.0f, 0.01f) << c.slider;
        Drag(menu, true, knob->mX, knob->mY, c.toX, knob->mY);
        EXPECT_EQ(volume(c.slider), c.volume) << c.slider;
        EXPECT_EQ(window->GetGrabbed(), Mire::SettingsScene::kNone);
        EXPECT_NEAR(knob->mX, 527 + 237 * c.volume / 100.0f, 1) << c.slider;
    }
    // A press beside every knob grabs nothing.
    const int music = app->GetMusicVolume();
    Drag(menu, true, 700, 600, 527, 244);
    EXPECT_EQ(app->GetMusicVolume(), music);

    // The full-screen box shows the mode, whoever changed it.
    Mire::AnimSprite *box = window->GetFullScreenBox();
    EXPECT_EQ(box->GetCell(), app->IsWindowed() ? 1 : 0);
    Press(box);
    Run(0.1);
    EXPECT_EQ(box->GetCell(), app->IsWindowed() ? 1 : 0);
    app->ApplyScreenMode(true);
    Run(0.1);
    EXPECT_TRUE(app->IsWindowed());
    EXPECT_EQ(box->GetCell(), 1);
    // A forced full screen stays, with a notice.
    app->windowed = false;
    app->fullScreenForced = true;
    Run(0.1);
    EXPECT_EQ(box->GetCell(), 0);
    Press(box);
    Run(0.3);
    auto *notice = FindObject<Mire::InfoDlg>(menu);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->GetBody()->mTextKey, L"SMALL_RESOLUTION_TEXT");
    EXPECT_FALSE(app->IsWindowed());
    EXPECT_EQ(box->GetCell(), 0);
    Run(0.3);
    Press(notice->GetButton());
    Run(0.5);
    app->fullScreenForced = false;
    app->windowed = true;

    // The difficulty from the main menu: the mode changes, the game does not start.
    Press(window->GetDifficultyButton());
    Run(0.1);
    auto *difficulty = FindObject<Mire::HardMode>(menu);
    ASSERT_NE(difficulty, nullptr);
    Run(0.3);
    Press(difficulty->GetRow(Mire::kGameModeHardcore));
    Press(difficulty->GetOkButton());
    EXPECT_EQ(Mire::HardMode::GetMode(), Mire::kGameModeHardcore);
    // While it fades out, OK has had its one press: another tick and press store nothing.
    Press(difficulty->GetRow(Mire::kGameModeCasual));
    Press(difficulty->GetOkButton());
    EXPECT_EQ(Mire::HardMode::GetMode(), Mire::kGameModeHardcore);
    Run(0.5);
    EXPECT_FALSE(InScene(menu, difficulty));
    EXPECT_EQ(menu->GetInputLayer(), 1);
    EXPECT_EQ(Mire::GetGameVarInt(L"IS_FIRST_PLAY_CLICK", 0), 0);
    EXPECT_EQ(app->GetAppScreenState(), 1);
    EXPECT_EQ(FindWidget<Mire::MovieWidget>(), nullptr);
    EXPECT_FALSE(app->moviePlaying);

    Press(window->GetOkButton());
    Run(0.6);
    EXPECT_FALSE(InScene(menu, window));
    EXPECT_EQ(menu->GetInputLayer(), 0);
    EXPECT_EQ(FindWidget<Mire::MainMenuScene>(), menu);
}

// The three volume bars are drawn apart, each a bar of its own with a gap to the next, not one block.
TEST_F(SettingsSceneTest, TheVolumeBarsLieApart) {
    MakePlayers({L"Anna"});
    Mire::MainMenuScene *menu = StartToMainMenu();
    ASSERT_NE(menu, nullptr);
    Press(menu->optionsButton->picture);
    Run(0.65);
    auto *window = FindObject<Mire::SettingsScene>(menu);
    ASSERT_NE(window, nullptr);
    const int sliders[] = {Mire::SettingsScene::kMusic, Mire::SettingsScene::kSound, Mire::SettingsScene::kVoice};
    // The rows each bar draws in, along the bar's middle column.
    std::vector<std::pair<int, int>> drawn;
    for (int slider : sliders) {
        Mire::AnimSprite *bar = window->GetBar(slider);
        ASSERT_NE(bar, nullptr);
        int first = -1, last = -1;
        for (int y = 0; y < 768; ++y)
            if (DrawsAt(bar, bar->mX, float(y))) {
                if (first < 0) first = y;
                last = y;
            }
        ASSERT_GE(first, 0) << slider;
        drawn.emplace_back(first, last);
    }
    for (size_t i = 1; i < drawn.size(); ++i)
        EXPECT_GT(drawn[i].first, drawn[i - 1].second + 4) << "bars " << i - 1 << " and " << i;
}

} // namespace
