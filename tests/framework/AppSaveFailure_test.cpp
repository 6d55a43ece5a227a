// Saves met in the running application: a settings file the disk refuses (losing the focus writes
// the settings, and a write that fails tells the player once, until a write succeeds again; the end's
// failed save is told as in play, but in the log alone where a signal ended the game), and a player's
// profile carried over a close and a new start.
#include "tests/framework/AppFixture.h"

#include "framework/MireProfile.h"

#include "host/HostWindow.h"
#include "platform/KMiscTools.h"
#include "platform/KWindow.h"
#include "tests/framework/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>

namespace {

class AppSaveFailure : public AppTest::AppTreeTest {
protected:
    void LoseAndRegainFocus() {
        app->GetWindow()->getHostWindow()->injectFocus(false);
        app->RunFrame();
        app->GetWindow()->getHostWindow()->injectFocus(true);
        app->RunFrame();
    }
    static size_t Count(const std::string &line) {
        const auto lines = LogLines();
        return size_t(std::count(lines.begin(), lines.end(), line));
    }
    std::unique_ptr<AppTest::TestApp> app = MakeApp();
};

TEST_F(AppSaveFailure, AnUnwritableSettingsFileIsToldOnceUntilAWriteSucceeds) {
    ASSERT_TRUE(app->Init());
    const std::string settings = AppDataFolder() + "settings.xml";
    const std::string box = MireTest::BoxLine(
        "Save Error", "The settings could not be saved to '" + settings +
                          "'. The previous settings are kept; the game tries again at the next save.");
    LoseAndRegainFocus();
    ASSERT_TRUE(std::filesystem::is_regular_file(settings));

    std::filesystem::remove(settings);
    std::filesystem::create_directories(settings + "/in-the-way");
    LoseAndRegainFocus();
    LoseAndRegainFocus();
    EXPECT_EQ(Count(box), 1u);

    std::filesystem::remove_all(settings);
    LoseAndRegainFocus(); // the next write tries again
    EXPECT_TRUE(std::filesystem::is_regular_file(settings));
    std::filesystem::remove(settings);
    std::filesystem::create_directories(settings + "/in-the-way");
    LoseAndRegainFocus();
    EXPECT_EQ(Count(box), 2u);
    std::filesystem::remove_all(settings);
}

// A person who ends the game (the window's close, the game's own quit) is there to see a box: from the close
// on, and through the shut-down with its exit save, boxes are shown as in play, and the game ends once they
// are closed. An end that came from a signal (a log-out's SIGTERM) may have nobody left to close one: its
// boxes are logged, not shown, and the next application of the process shows its boxes again.
TEST_F(AppSaveFailure, TheEndsBoxesAreShownUnlessASignalEndedTheGame) {
    static std::vector<std::string> shown;
    KMiscTools::setMessageBoxPresenter([](const char *caption, const char *) {
        shown.emplace_back(caption);
        return true;
    });
    const std::string settings = AppDataFolder() + "settings.xml";
    const std::string box = MireTest::BoxLine(
        "Save Error", "The settings could not be saved to '" + settings +
                          "'. The previous settings are kept; the game tries again at the next save.");
    enum class End { WindowsClose, GamesQuit, Term };
    for (const End end : {End::WindowsClose, End::GamesQuit, End::Term}) {
        SCOPED_TRACE(end == End::WindowsClose ? "the window's close"
                     : end == End::GamesQuit  ? "the game's own quit"
                                              : "SIGTERM");
        shown.clear();
        ASSERT_TRUE(app->Init());
        app->MsgBox(L"Shown", L"Before the end");
        LoseAndRegainFocus(); // a save that succeeds: the next failure is told
        std::filesystem::remove(settings);
        std::filesystem::create_directories(settings + "/in-the-way");
        const size_t logged = Count(box);
        if (end == End::GamesQuit) {
            app->Quit();
        } else {
            if (end == End::WindowsClose) {
                app->GetWindow()->getHostWindow()->injectClose();
            } else {
                struct sigaction caught {};
                ASSERT_EQ(sigaction(SIGTERM, nullptr, &caught), 0);
                ASSERT_NE(caught.sa_handler, SIG_DFL) << "the game catches SIGTERM";
                raise(SIGTERM);
            }
            app->RunFrame();
            EXPECT_TRUE(app->GetWindow()->isQuitRequested());
            app->MsgBox(L"After the close", L"After the close");
            EXPECT_TRUE(Logged(MireTest::BoxLine("After the close", "After the close")));
        }
        app->Start();
        EXPECT_EQ(Count(box), logged + 1);
        const std::vector<std::string> expected =
            end == End::Term ? std::vector<std::string>{"Before the end"}
            : end == End::WindowsClose
                ? std::vector<std::string>{"Before the end", "After the close", "Save Error"}
                : std::vector<std::string>{"Before the end", "Save Error"};
        EXPECT_EQ(shown, expected);
        std::filesystem::remove_all(settings);
        app = MakeApp();
    }
    shown.clear();
    ASSERT_TRUE(app->Init());
    app->MsgBox(L"Shown", L"After a signal's end");
    EXPECT_EQ(shown, std::vector<std::string>{"After a signal's end"});
    KMiscTools::setMessageBoxPresenter(nullptr);
}

// Six decimals round 0.99999994 up to "1.000000": the game closes (saving the player) and starts
// again twice, and the start-up damage check finds the file as it was saved each time.
TEST_F(AppSaveFailure, AFloatHoldingProfileSurvivesClosingAndStartingAgain) {
    std::filesystem::remove_all(AppDataFolder() + "users");
    Mire::gCurrentUserId = -1;
    clock.tick = 3; // the loop runs on its own
    app->closeAfterUpdates = 5;
    ASSERT_TRUE(app->Init());
    ASSERT_TRUE(Mire::AddUserProfile(L"Ann"));
    Mire::SetGameVarFloat(L"Angle", 0.99999994f);
    app->Start();
    app.reset();
    for (int start = 0; start < 2; ++start) {
        Mire::gCurrentUserId = -1; // a new process knows no player yet
        app = MakeApp();
        app->closeAfterUpdates = 5;
        ASSERT_TRUE(app->Init());
        EXPECT_FALSE(app->profilesDamaged);
        EXPECT_FALSE(app->noPlayer);
        EXPECT_EQ(Mire::GetCurrentUserName(), L"Ann");
        EXPECT_EQ(Mire::GetGameVarFloat(L"Angle", 0), 1.0f) << "start " << start;
        app->Start();
        app.reset();
    }
    for (const std::string &line : LogLines())
        EXPECT_EQ(line.find("damaged"), std::string::npos) << line;
    // Later tests in this process start without a player or user settings.
    std::filesystem::remove_all(AppDataFolder() + "users");
    std::filesystem::remove(AppDataFolder() + "settings.xml");
}

} // namespace
