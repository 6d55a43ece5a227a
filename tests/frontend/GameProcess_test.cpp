// The game's executable as a person starts it: with no display it says so on stderr and ends at once
// with a failure; with no sound device it says once that it plays silently, runs, and a SIGTERM ends it
// with success (also under the sanitizers, whose leak check runs at the exit), a box of its own up or not.
#include "platform/MireRandom.h"
#include "tests/support/ChildWatch.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char **environ;

namespace {

struct GameRun {
    int status = -1; // the exit status, or 128 + the signal that ended it
    std::string err;
    std::string hang; // where the game hung, if it did
};

// The game's own folder (its log, the players' files) in a home.
std::string AppFolder(const std::string &home) {
    return home + "/data/Quibworks/VeilOfQuorn_Mirethorne_ce/1.0/";
}

// What a test does once the game is ready, before the SIGTERM; false when the game never got that far
// (the watch says where it hung).
using BeforeTheEnd = std::function<bool(MireTest::ChildWatch &game, pid_t pid)>;

// Starts the game with the environment changed as given ("NAME=value" sets, "NAME" removes) and its
// own home. When readyLine is given, waits until the log holds it, then (after beforeTheEnd) sends
// SIGTERM; otherwise waits for the game to end by itself. A game that hangs is killed.
GameRun RunGame(const std::vector<std::string> &environment, const std::string &readyLine = "",
                const std::string &home = MireTest::MakeTempDir("gamehome"),
                const BeforeTheEnd &beforeTheEnd = nullptr) {
    const std::string errPath = home + "/stderr.txt";
    const std::string log = AppFolder(home) + "log.txt";
    const pid_t child = fork();
    if (child == 0) {
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
        for (const std::string &entry : environment) {
            const size_t equals = entry.find('=');
            if (equals == std::string::npos)
                unsetenv(entry.c_str());
            else
                setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
        }
        if (!freopen(errPath.c_str(), "w", stderr) || !freopen("/dev/null", "w", stdout)) _exit(126);
        const std::string game = MireTest::BinaryDir() + "/mirethorne";
        execl(game.c_str(), game.c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }
    GameRun run;
    if (child < 0) return run;
    MireTest::ChildWatch game(child, "mirethorne");
    if (readyLine.empty())
        game.AwaitEnd("waiting for it to end by itself", MireTest::kGameStartLimit);
    else if (game.AwaitReadyLine(log, readyLine, MireTest::kGameStartLimit) &&
             (!beforeTheEnd || beforeTheEnd(game, child)))
        game.EndWith(SIGTERM, MireTest::kGameEndLimit);
    const int status = game.status();
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.hang = game.hang();
    run.err = MireTest::ReadFileBytes(errPath);
    return run;
}

TEST(GameProcess, WithoutADisplayItSaysSoAndFails) {
    const GameRun run = RunGame({"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "MIRE_HEADLESS"});
    ASSERT_EQ(run.hang, "");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "Mirethorne: no display: neither DISPLAY nor WAYLAND_DISPLAY is set (MIRE_HEADLESS=1 "
                       "runs without a window)\n");
}

TEST(GameProcess, WithoutASoundDeviceItSaysSoOnceAndATermEndsItWell) {
    const GameRun run =
        RunGame({"SDL_VIDEODRIVER=offscreen", "MIRE_HEADLESS=1", "SDL_AUDIODRIVER=nosuchdevice"},
                "MirethorneApp::Init: particle batch");
    ASSERT_EQ(run.hang, "") << run.err;
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string said = "Mirethorne: no sound device (";
    const size_t at = run.err.find(said);
    ASSERT_NE(at, std::string::npos) << run.err;
    EXPECT_EQ(run.err.find(said, at + 1), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("); the game plays silently\n", at), std::string::npos) << run.err;
}

// The placeholder tree with one of its lists changed: every folder of the built tree but the lists
// (resdb/), which are copied, `from` replaced by `to` in the list named, and `extra` written beside them.
// No logos, so the first scene comes soon. Empty when the list doesn't hold `from`.
std::string TreeWithAChangedList(const std::string &name, const std::string &from, const std::string &to,
                                 const std::pair<std::string, std::string> &extra = {}) {
    namespace fs = std::filesystem;
    const std::string tree = MireTest::MakeTempDir("changedlist");
    const fs::path built = fs::path(MireTest::BinaryDir()) / "Res";
    fs::create_directories(fs::path(tree) / "Res" / "resdb");
    for (const fs::directory_entry &entry : fs::directory_iterator(built))
        if (entry.path().filename() != "resdb")
            fs::create_directory_symlink(entry.path(), fs::path(tree) / "Res" / entry.path().filename());
    for (const fs::directory_entry &entry : fs::directory_iterator(built / "resdb"))
        fs::copy_file(entry.path(), fs::path(tree) / "Res" / "resdb" / entry.path().filename());
    const std::string list = tree + "/Res/resdb/" + name;
    std::string text = MireTest::ReadFileBytes(list);
    const size_t at = text.find(from);
    if (at == std::string::npos) return std::string();
    text.replace(at, from.size(), to);
    if (!MireTest::WriteFileBytes(list, text) ||
        (!extra.first.empty() &&
         !MireTest::WriteFileBytes(tree + "/Res/resdb/" + extra.first, extra.second)) ||
        !MireTest::WriteFileBytes(tree + "/noLogos", ""))
        return std::string();
    return tree;
}

// The placeholder tree whose start-up list names a font file that holds no font as the default font.
std::string TreeWithABrokenDefaultFont() {
    return TreeWithAChangedList("resources.xml", "<Font id=\"DEFAULT\" path=\"fonts/dejavusans.ttf\"",
                                "<Font id=\"DEFAULT\" path=\"resdb/broken.ttf\"",
                                {"broken.ttf", "not a font at all"});
}

// A start that can't draw a scene's text ends the game by itself, as a failure the shell can see, and the
// log that standard error names says why, once (the box that says it is logged, not shown, headless).
TEST(GameProcess, ABrokenDefaultFontEndsTheStartWithAFailure) {
    const std::string tree = TreeWithABrokenDefaultFont();
    ASSERT_FALSE(tree.empty());
    const GameRun run = RunGame(
        {"SDL_VIDEODRIVER=offscreen", "MIRE_HEADLESS=1", "SDL_AUDIODRIVER=dummy", "MIRE_DATA_DIR=" + tree});
    ASSERT_EQ(run.hang, "") << run.err;
    EXPECT_EQ(run.status, 1) << run.err;
    const std::string said = "Mirethorne: the game could not start; the log says why: ";
    const size_t at = run.err.find(said);
    ASSERT_NE(at, std::string::npos) << run.err;
    const size_t pathAt = at + said.size();
    const std::string log =
        MireTest::ReadFileBytes(run.err.substr(pathAt, run.err.find('\n', pathAt) - pathAt));
    const std::string why = ": System: message box 'Error': <FONT_DEFAULT> not loaded\n";
    const size_t whyAt = log.find(why);
    EXPECT_NE(whyAt, std::string::npos) << log;
    EXPECT_EQ(log.find(why, whyAt + 1), std::string::npos) << log;
}

// In a real window (run under Xvfb), as a person starts it: no leak suppressions from the environment,
// so the display's and the desktop bus's libraries must not fail the exit of the sanitizer build either.
TEST(GameProcess, InARealWindowATermEndsItWell) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    const GameRun run =
        RunGame({"SDL_VIDEODRIVER=x11", "MIRE_HEADLESS=0", "SDL_AUDIODRIVER=dummy", "LSAN_OPTIONS"},
                "MirethorneApp::Init: particle batch");
    ASSERT_EQ(run.hang, "") << run.err;
    EXPECT_EQ(run.status, 0) << run.err;
}

// A box that is up when SIGTERM comes (a log-out while the box waits for the player) is closed at once,
// and the game ends as it does without one: its exit save writes the player's file, and it ends with
// success. The box is shown by SDL in a real X window (run under Xvfb): the game's own at start, for a
// text its strings give twice. (A failed save's box can't be had here: the game saves nothing before the
// player acts, and the test has no way to act in its window.) The player's file goes while the box is
// up, so that only a save after it can bring it back.
TEST(GameProcess, InARealWindowATermClosesTheBoxAndTheExitSaveRuns) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    const std::string ok = "<Text id=\"TT_OK\">OK</Text>";
    const std::string tree = TreeWithAChangedList("strings.xml", ok, ok + ok);
    ASSERT_FALSE(tree.empty());
    const std::string home = MireTest::MakeTempDir("gamehome");
    const std::string player = AppFolder(home) + "users/User_0.xml";
    std::filesystem::create_directories(AppFolder(home) + "users");
    // The check value the CRC starts from passes for any values.
    const std::string check = std::to_string(int32_t(Mire::kCrc32Initial));
    ASSERT_TRUE(MireTest::WriteFileBytes(player, "<Profile>\n\t<Integer id=\"zCRC32\" value=\"" + check +
                                                     "\" />\n\t<String id=\"UserName\" value=\"Ann\" />\n"
                                                     "</Profile>\n"));
    const GameRun run =
        RunGame({"SDL_VIDEODRIVER=x11", "MIRE_HEADLESS=0", "SDL_AUDIODRIVER=dummy", "LSAN_OPTIONS",
                 "MIRE_DATA_DIR=" + tree},
                "System: message box 'String Manager Error': string doubling:TT_OK", home,
                [&](MireTest::ChildWatch &game, pid_t pid) {
                    // SDL's box on X is a process the game's main thread starts.
                    const std::string children =
                        "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children";
                    if (!game.Await("waiting for the box's process", MireTest::kGameStartLimit,
                                    [&] { return !MireTest::ReadFileBytes(children).empty(); }))
                        return false;
                    return std::filesystem::remove(player);
                });
    ASSERT_EQ(run.hang, "") << run.err;
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(MireTest::ReadFileBytes(player).find("<String id=\"UserName\" value=\"Ann\" />"),
              std::string::npos);
}

// A process that hangs in either wait is killed and reaped at the wait's limit, and the watch says where:
// one that writes its ready line, ignores SIGTERM and sleeps, waited for with a short limit.
TEST(GameProcess, AHangIsKilledAtTheLimitAndSaysWhere) {
    using std::chrono::milliseconds;
    const struct {
        const char *readyLine;
        milliseconds readyLimit; // the start of a shell may take seconds on a loaded machine
        std::string hang;
    } cases[] = {
        {"never", milliseconds(300), "sleep hung waiting for the ready line \"never\": killed after 0.3 s"},
        {"ready", milliseconds(60000), "sleep hung after the SIGTERM: killed after 0.3 s"},
    };
    for (const auto &c : cases) {
        const std::string log = MireTest::MakeTempDir("sleeper") + "/log.txt";
        std::string script = "trap '' TERM; echo ready >" + log + "; exec sleep 600";
        char sh[] = "sh", dashC[] = "-c";
        char *argv[] = {sh, dashC, script.data(), nullptr};
        pid_t child = 0;
        ASSERT_EQ(posix_spawnp(&child, "sh", nullptr, nullptr, argv, environ), 0);

        MireTest::ChildWatch watch(child, "sleep");
        if (watch.AwaitReadyLine(log, c.readyLine, c.readyLimit)) watch.EndWith(SIGTERM, milliseconds(300));
        EXPECT_EQ(watch.hang(), c.hang);
        EXPECT_FALSE(watch.running());
        EXPECT_TRUE(WIFSIGNALED(watch.status()) && WTERMSIG(watch.status()) == SIGKILL) << watch.status();
        errno = 0;
        EXPECT_EQ(waitpid(child, nullptr, WNOHANG), -1) << "not reaped";
        EXPECT_EQ(errno, ECHILD);
    }
}

} // namespace
