// The profiles window and the new-player dialog over the main menu of the running game: choose and
// cancel, choose and confirm, delete a player below the one that was current, add with a name that
// exists in another letter case and with too long a name, and the Add and Delete buttons by the count.
#include "framework/MireProfile.h"
#include "frontend/InfoDlg.h"
#include "frontend/MainMenuScene.h"
#include "frontend/ProfilesWindow.h"
#include "frontend/UserNameDlg.h"
#include "frontend/YesNoDlg.h"
#include "objects/Text.h"
#include "tests/frontend/MenuFixture.h"

namespace {

using ProfilesWindowTest = MireTest::MenuFixture;

std::vector<std::wstring> Captions(Mire::ProfilesWindow *window) {
    std::vector<std::wstring> names;
    for (Mire::ButtonWithText *button : window->GetNameButtons())
        names.push_back(button->GetCaption()->GetText());
    return names;
}

TEST_F(ProfilesWindowTest, ChooseCancelConfirmAndDeleteBelowTheStartingPlayer) {
    MakePlayers({L"Anna", L"Bob", L"Cleo"});
    Mire::MainMenuScene *menu = StartToMainMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->playerName->GetText(), L"Cleo");
    const auto open = [&] {
        Press(menu->changePlayerButton->picture);
        Run(0.25);
        Mire::ProfilesWindow *window = FindObject<Mire::ProfilesWindow>(menu);
        Run(0.4);
        return window;
    };

    // A chosen name is loaded only on OK; Cancel keeps the player of the opening.
    Mire::ProfilesWindow *window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(menu->GetInputLayer(), 2);
    EXPECT_EQ(Captions(window), (std::vector<std::wstring>{L"Anna", L"Bob", L"Cleo"}));
    EXPECT_EQ(window->GetSelection(), 2);
    Press(window->GetNameButtons()[0]);
    EXPECT_EQ(window->GetSelection(), 0);
    EXPECT_EQ(Mire::gCurrentUserId, 2);
    Press(window->GetButton(Mire::ProfilesWindow::kCancel));
    Run(0.5);
    EXPECT_FALSE(InScene(menu, window));
    EXPECT_EQ(menu->GetInputLayer(), 0);
    EXPECT_EQ(Mire::GetCurrentUserName(), L"Cleo");
    EXPECT_EQ(menu->playerName->GetText(), L"Cleo");

    window = open();
    Press(window->GetNameButtons()[1]);
    Press(window->GetButton(Mire::ProfilesWindow::kOk));
    Run(0.5);
    EXPECT_EQ(Mire::GetCurrentUserName(), L"Bob");
    EXPECT_EQ(menu->playerName->GetText(), L"Bob");

    // Deleting a player below the one of the opening: Cancel still finds that player.
    window = open();
    Press(window->GetNameButtons()[0]);
    Press(window->GetButton(Mire::ProfilesWindow::kDelete));
    Run(0.25);
    auto *question = FindObject<Mire::YesNoDlg>(menu);
    ASSERT_NE(question, nullptr);
    Run(0.3);
    Press(question->GetYesButton());
    Run(0.5);
    EXPECT_EQ(Mire::CountUserProfiles(), 2);
    EXPECT_EQ(Captions(window), (std::vector<std::wstring>{L"Bob", L"Cleo"}));
    EXPECT_EQ(window->GetStartingPlayer(), 0);
    Press(window->GetButton(Mire::ProfilesWindow::kCancel));
    Run(0.5);
    EXPECT_EQ(Mire::GetCurrentUserName(), L"Bob");
    EXPECT_EQ(menu->playerName->GetText(), L"Bob");

    // Deleting the player of the opening leaves Cancel nothing to go back to.
    window = open();
    Press(window->GetButton(Mire::ProfilesWindow::kDelete));
    Run(0.55);
    Press(FindObject<Mire::YesNoDlg>(menu)->GetYesButton());
    Run(0.5);
    EXPECT_EQ(window->GetStartingPlayer(), -1);
    EXPECT_EQ(Captions(window), (std::vector<std::wstring>{L"Cleo"}));
    Press(window->GetButton(Mire::ProfilesWindow::kCancel));
    Run(0.5);
    EXPECT_EQ(Mire::GetCurrentUserName(), L"Cleo");
}

TEST_F(ProfilesWindowTest, AddRefusesADuplicateInAnyCaseAndStopsAtEightCharacters) {
    MakePlayers({L"Anna"});
    Mire::MainMenuScene *menu = StartToMainMenu();
    ASSERT_NE(menu, nullptr);
    Press(menu->changePlayerButton->picture);
    Run(0.6);
    Mire::ProfilesWindow *window = FindObject<Mire::ProfilesWindow>(menu);
    ASSERT_NE(window, nullptr);
    Press(window->GetButton(Mire::ProfilesWindow::kAdd));
    Run(0.4);
    Mire::UserNameDlg *dialog = FindObject<Mire::UserNameDlg>(menu);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(menu->GetInputLayer(), 3);

    Type("aNNA");
    PressReturn();
    Run(0.3);
    auto *notice = FindObject<Mire::InfoDlg>(menu);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->GetBody()->mTextKey, L"TT_NAME_EXISTS");
    EXPECT_FALSE(dialog->GetEdit()->mVisible);
    EXPECT_EQ(Mire::CountUserProfiles(), 1);
    Press(notice->GetButton());
    Run(0.5);
    EXPECT_TRUE(dialog->GetEdit()->mVisible);
    EXPECT_EQ(dialog->GetEdit()->GetText(), L"aNNA"); // the typed text is kept
    EXPECT_EQ(dialog->mAlpha, 255);

    // Only letters and digits, and no more than eight of them.
    Type("-b 9xyzw");
    EXPECT_EQ(dialog->GetEdit()->GetText(), L"aNNAb9xy");
    Press(dialog->GetOkButton());
    Run(0.5);
    EXPECT_FALSE(InScene(menu, dialog));
    EXPECT_EQ(Captions(window), (std::vector<std::wstring>{L"Anna", L"aNNAb9xy"}));
    EXPECT_EQ(Mire::GetCurrentUserName(), L"aNNAb9xy");
    EXPECT_EQ(window->GetSelection(), 1);
    // Cancel goes back to the player of the opening.
    Press(window->GetButton(Mire::ProfilesWindow::kCancel));
    Run(0.5);
    EXPECT_EQ(Mire::GetCurrentUserName(), L"Anna");
}

TEST_F(ProfilesWindowTest, AddAndDeleteFollowTheCountAndExtraFilesFindNoButton) {
    struct Case {
        int players;
        bool addEnabled, deleteEnabled;
        size_t buttons;
    };
    for (const Case c : {Case{1, true, false, 1}, Case{7, false, true, 7}, Case{12, false, true, 10}}) {
        std::vector<std::wstring> names;
        for (int i = 0; i < c.players; ++i)
            names.push_back(L"P" + std::to_wstring(i));
        MakePlayers(names);
        Mire::MainMenuScene *menu = StartToMainMenu();
        ASSERT_NE(menu, nullptr);
        Press(menu->changePlayerButton->picture);
        Run(0.6);
        Mire::ProfilesWindow *window = FindObject<Mire::ProfilesWindow>(menu);
        ASSERT_NE(window, nullptr) << c.players;
        EXPECT_EQ(window->GetPlayerCount(), c.players);
        EXPECT_EQ(window->GetNameButtons().size(), c.buttons);
        EXPECT_EQ(!window->GetButton(Mire::ProfilesWindow::kAdd)->mButtonDisabled, c.addEnabled) << c.players;
        EXPECT_EQ(!window->GetButton(Mire::ProfilesWindow::kDelete)->mButtonDisabled, c.deleteEnabled)
            << c.players;
        // A disabled button does nothing.
        Press(window->GetButton(c.addEnabled ? Mire::ProfilesWindow::kDelete : Mire::ProfilesWindow::kAdd));
        Run(0.4);
        EXPECT_EQ(FindObject<Mire::YesNoDlg>(menu), nullptr);
        EXPECT_EQ(FindObject<Mire::UserNameDlg>(menu), nullptr);
        Stop();
        std::filesystem::remove_all(AppFolder() + "users");
    }
}

} // namespace
