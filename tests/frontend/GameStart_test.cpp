// The game executable as the README runs it: it starts the application on the data tree beside it
// (or in MIRE_DATA_DIR), says where its log is, opens the window, runs until the window is asked to
// close (SIGTERM is the close request of a process without a visible window) and exits 0 with the
// settings written and the log ended.
#include "tests/support/ChildWatch.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

// The games started here keep their per-user folder apart from the test process's: an application
// started in this process holds the one-instance lock there until the process ends.
const std::string &GameDataHome() {
    static const std::string home = MireTest::MakeTempDir("gamehome");
    return home;
}

const std::string &AppFolder() {
    static const std::string folder = GameDataHome() + "/Quibworks/VeilOfQuorn_Mirethorne_ce/1.0/";
    return folder;
}

bool Contains(const std::string &text, const std::string &part) {
    return text.find(part) != std::string::npos;
}

struct GameRun {
    int status = -1; // the exit status, or -1 when the game did not end by itself
    std::string out; // what it printed
    std::string log;
    std::string hang; // where the game hung, if it did
};

// Starts the game with the extra environment settings, waits until its log has the ready line (by default:
// the window is open), asks it to close with the signal (SIGTERM unless another is given) and waits for it
// to end. A game that hangs is killed.
GameRun RunGame(const std::vector<std::string> &settings, int closeSignal = SIGTERM,
                const std::string &readyLine = "game window successfully created") {
    std::remove((AppFolder() + "log.txt").c_str());
    const std::string outPath = MireTest::MakeTempDir("run") + "/stdout.txt";
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e)
        if (std::string(*e).rfind("XDG_DATA_HOME=", 0) != 0) env.push_back(*e);
    env.push_back("XDG_DATA_HOME=" + GameDataHome());
    // The undefined-behaviour runtime keeps two blocks of its own to the end of a process with threads,
    // at times with no module to suppress them by; the game's own leaks are the in-process tests' job.
    env.push_back("ASAN_OPTIONS=detect_leaks=0");
    for (const std::string &s : settings)
        env.push_back(s);
    std::vector<char *> envp;
    for (std::string &s : env)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string program = MireTest::BinaryDir() + "/mirethorne";
    char *argv[] = {program.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The game starts with the close signal's default action, whatever the test runner ignores.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, closeSignal);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    GameRun run;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) return run;

    MireTest::ChildWatch game(pid, "mirethorne");
    if (game.AwaitReadyLine(AppFolder() + "log.txt", readyLine, MireTest::kGameStartLimit))
        game.EndWith(closeSignal, MireTest::kGameEndLimit);
    if (WIFEXITED(game.status())) run.status = WEXITSTATUS(game.status());
    run.hang = game.hang();
    run.out = MireTest::ReadFileBytes(outPath);
    run.log = MireTest::ReadFileBytes(AppFolder() + "log.txt");
    return run;
}

// Log lines that complain: errors, warnings and the boxes a headless run logs.
std::vector<std::string> Complaints(const std::string &log) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < log.size()) {
        const size_t end = log.find('\n', start);
        const std::string line =
            log.substr(start, end == std::string::npos ? std::string::npos : end - start);
        for (const char *word : {"ERROR", "WARNING", "Warning", "rror", "message box"})
            if (Contains(line, word)) {
                lines.push_back(line.size() > 10 ? line.substr(10) : line);
                break;
            }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

TEST(GameStartTest, RunsOnThePlaceholderTreeUntilAskedToClose) {
    const GameRun run = RunGame({});
    ASSERT_EQ(run.hang, "") << run.log;
    EXPECT_EQ(run.status, 0) << run.log;
    EXPECT_EQ(run.out, "Mirethorne: the log is " + AppFolder() + "log.txt\n");

    ASSERT_GT(run.log.size(), 10u);
    EXPECT_EQ(run.log.substr(10).rfind("Start log: Veil of Quorn: Mirethorne Collector's Edition 1.0\n", 0),
              0u)
        << run.log;
    EXPECT_TRUE(Contains(run.log, ": System: data path is " + MireTest::BinaryDir() + "\n")) << run.log;
    // The game's start-up steps after the framework's window, in their order: the first logo, then
    // what waited for the first frame.
    size_t step = run.log.find("game window successfully created");
    for (const char *name : {"logo splash", "line-breaking characters", "player profiles", "music table",
                             "resources and strings", "resource group map", "vertex animations"}) {
        const size_t next = run.log.find(std::string(": MirethorneApp::Init: ") + name + "\n", step);
        EXPECT_NE(next, std::string::npos) << name << "\n" << run.log;
        step = next;
    }
    const std::string end = ": End log\n";
    ASSERT_GE(run.log.size(), end.size());
    EXPECT_EQ(run.log.compare(run.log.size() - end.size(), end.size(), end), 0) << run.log;
    // The tree holds everything the start-up reads: the one complaint is the first run's missing
    // per-user settings file.
    const std::vector<std::string> complaints = Complaints(run.log);
    ASSERT_EQ(complaints.size(), 1u) << run.log;
    EXPECT_TRUE(Contains(complaints[0], "Properties File not found")) << complaints[0];
    EXPECT_TRUE(Contains(complaints[0], AppFolder() + "settings.xml")) << complaints[0];
    // Closing wrote the settings for the next run, which then has nothing to complain about.
    EXPECT_TRUE(Contains(MireTest::ReadFileBytes(AppFolder() + "settings.xml"), "<Properties>"));
    const GameRun again = RunGame({});
    ASSERT_EQ(again.hang, "") << again.log;
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(Complaints(again.log), std::vector<std::string>{}) << again.log;
}

TEST(GameStartTest, DataPathComesFromMireDataDirWhenThatIsAFolder) {
    const std::string data = MireTest::MakeTempDir("data");
    struct Case {
        std::string setting, dataPath, warning;
    };
    const Case cases[] = {
        {data + "/", data, ""},
        {data + "/missing", MireTest::BinaryDir(),
         "System: MIRE_DATA_DIR '" + data + "/missing' is not a folder, WARNING"},
    };
    for (const Case &c : cases) {
        const GameRun run = RunGame({"MIRE_DATA_DIR=" + c.setting});
        ASSERT_EQ(run.hang, "") << run.log;
        EXPECT_EQ(run.status, 0) << run.log;
        EXPECT_TRUE(Contains(run.log, ": System: data path is " + c.dataPath + "\n")) << run.log;
        EXPECT_EQ(Contains(run.log, ": " + c.warning + "\n"), !c.warning.empty()) << run.log;
    }
    // A folder without a tree still runs: the missing resource list is reported in its box, after the first
    // frame (a close asked for before it ends the game before any of that).
    const GameRun empty = RunGame({"MIRE_DATA_DIR=" + data}, SIGTERM, "message box 'Resourse.xml Error!!!'");
    ASSERT_EQ(empty.hang, "") << empty.log;
    EXPECT_EQ(empty.status, 0) << empty.log;
}

// The end of the session (a hang-up) asks the game to close as SIGTERM does: it saves and ends its
// log instead of being killed.
TEST(GameStartTest, AHangUpIsACloseRequest) {
    std::remove((AppFolder() + "settings.xml").c_str());
    const GameRun run = RunGame({}, SIGHUP);
    ASSERT_EQ(run.hang, "") << run.log;
    EXPECT_EQ(run.status, 0) << run.log;
    const std::string end = ": End log\n";
    ASSERT_GE(run.log.size(), end.size());
    EXPECT_EQ(run.log.compare(run.log.size() - end.size(), end.size(), end), 0) << run.log;
    EXPECT_TRUE(Contains(MireTest::ReadFileBytes(AppFolder() + "settings.xml"), "<Properties>"));
}

} // namespace
