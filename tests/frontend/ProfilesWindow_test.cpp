// The profiles window and the new-player dialog over the main menu of the running game: choose and
// cancel, choose and confirm, delete a player below the one that was current, add with a name that
// exists in another letter case and with too long a name, the Add and Delete buttons by the count, and a
// player whose files were damaged while the game ran, chosen.
#include "framework/MireProfile.h"
#include "frontend/InfoDlg.h"
#include "frontend/MainMenuScene.h"
#include "frontend/ProfilesWindow.h"
#include "frontend/UserNameDlg.h"
#include "frontend/YesNoDlg.h"
#include "objects/Text.h"
#include "tests/frontend/MenuFixture.h"
#include "tests/support/TestSupport.h"

#include <filesystem>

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

// A player whose file and backup were both damaged while the game ran (the start-up check found them
// sound) is never played when it is chosen, to play on or to be deleted: it leaves the list as at
// start-up, its files kept in a folder of their own, and the player is told with the start-up check's
// notice. The player that was current stays, and no save signs what the damaged file still reads.
TEST_F(ProfilesWindowTest, APlayerDamagedWhileTheGameRunsIsSetAsideWhenChosen) {
    for (const int pressed : {Mire::ProfilesWindow::kOk, Mire::ProfilesWindow::kDelete}) {
        SCOPED_TRACE(pressed == Mire::ProfilesWindow::kOk ? "chosen with OK" : "chosen to be deleted");
        MakePlayers({L"Anna", L"Bob", L"Cleo"}, {{L"CURENT_SCENE", L"$CH2-Pharmacy"}});
        Mire::MainMenuScene *menu = StartToMainMenu();
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(Mire::GetCurrentUserName(), L"Cleo");

        // Bob's file cut off in the middle (what is left still reads, without the name) and its backup
        // cut off at its start.
        const std::string users = AppFolder() + "users/";
        std::string file = MireTest::ReadFileBytes(users + "User_1.xml");
        ASSERT_NE(file.find("Bob"), std::string::npos);
        file = file.substr(0, file.find("CURENT_SCENE") + 20);
        const std::string backup = "<Profile>\n\t<Integer id=\"zC";
        ASSERT_TRUE(MireTest::WriteFileBytes(users + "User_1.xml", file));
        ASSERT_TRUE(MireTest::WriteFileBytes(users + "bcp/User_1.xml", backup));

        Press(menu->changePlayerButton->picture);
        Run(0.6);
        Mire::ProfilesWindow *window = FindObject<Mire::ProfilesWindow>(menu);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(Captions(window), (std::vector<std::wstring>{L"Anna", L"ErrorUserName", L"Cleo"}));
        Press(window->GetNameButtons()[1]);
        Press(window->GetButton(pressed));
        Run(0.55);
        if (pressed == Mire::ProfilesWindow::kDelete) {
            auto *question = FindObject<Mire::YesNoDlg>(menu);
            ASSERT_NE(question, nullptr);
            Press(question->GetYesButton());
            Run(0.5);
        }

        // The window stays, with the list as it is now and the notice of the start-up check over it.
        auto *notice = FindObject<Mire::InfoDlg>(menu);
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->GetCaption()->mTextKey, L"CORRUPT_PROFILE_CAPTION");
        EXPECT_EQ(notice->GetBody()->mTextKey, L"CORRUPT_PROFILE_TEXT");
        EXPECT_TRUE(InScene(menu, window));
        EXPECT_EQ(Captions(window), (std::vector<std::wstring>{L"Anna", L"Cleo"}));
        EXPECT_EQ(window->GetSelection(), 1);
        EXPECT_EQ(window->GetStartingPlayer(), 1);
        EXPECT_EQ(Mire::gCurrentUserId, 1);
        EXPECT_EQ(Mire::GetCurrentUserName(), L"Cleo");
        EXPECT_EQ(MireTest::ReadFileBytes(users + "removed/1/User_1.xml"), file);
        EXPECT_EQ(MireTest::ReadFileBytes(users + "removed/1/bcp/User_1.xml"), backup);
        const std::string log = MireTest::ReadFileBytes(AppFolder() + "log.txt");
        EXPECT_NE(
            log.find("Mire::SwitchUser :Error: player file 1 and its backup are damaged; the player's files "
                     "were moved to \"" +
                     users + "removed/1/\"."),
            std::string::npos)
            << log;

        Run(0.3);
        Press(notice->GetButton());
        Run(0.5);
        EXPECT_EQ(menu->GetInputLayer(), 2);
        Press(window->GetButton(Mire::ProfilesWindow::kOk));
        Run(0.5);
        EXPECT_FALSE(InScene(menu, window));
        EXPECT_EQ(menu->playerName->GetText(), L"Cleo");

        // What the next start finds on the disk: Anna and Cleo, each with her own game.
        Stop();
        std::vector<std::wstring> names;
        Mire::ListUserNames(names);
        EXPECT_EQ(names, (std::vector<std::wstring>{L"Anna", L"Cleo"}));
        for (const char *name : {"User_0.xml", "User_1.xml"})
            EXPECT_NE(MireTest::ReadFileBytes(users + name).find("value=\"CH2-Pharmacy\""), std::string::npos)
                << name;
        for (const char *name : {"User_0.xml", "User_1.xml", "bcp/User_0.xml", "bcp/User_1.xml"})
            EXPECT_EQ(MireTest::ReadFileBytes(users + name).find("ErrorUserName"), std::string::npos) << name;
        EXPECT_FALSE(std::filesystem::exists(users + "User_2.xml"));
        EXPECT_FALSE(std::filesystem::exists(users + "bcp/User_2.xml"));
        std::filesystem::remove_all(users);
        std::filesystem::remove(AppFolder() + "settings.xml");
    }
}

} // namespace
