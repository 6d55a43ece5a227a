// The system's box gets its text broken into lines of kMessageBoxColumns on ShowMessageBox's own way to
// it, and an end that came from a signal never waits on it. SDL's box can't be shown here: a test shower
// stands in for it and keeps what it was given, or, as SDL's box on X does, starts a process and waits for
// it.
#include "host/HostSystem.h"
#include "host/HostWindow.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

std::vector<std::string> boxes;
bool showerShows = true;

bool KeepTheBox(const std::string &caption, const std::string &lines) {
    boxes.push_back(caption + "|" + lines);
    return showerShows;
}

TEST(HostSystem, TheSystemsBoxGetsItsTextInLinesThatFit) {
    const std::string text = "The game could not be saved to "
                             "'/home/player/.local/share/Quibworks/VeilOfQuorn_Mirethorne_ce/1.0/users/"
                             "User_1_Slot_4.xml'. Your previous save is kept; the game tries again at the "
                             "next save.";
    const std::string shown = "Save Error|The game could not be saved to\n"
                              "'/home/player/.local/share/Quibworks/\n"
                              "VeilOfQuorn_Mirethorne_ce/1.0/users/User_1_Slot_4.xml'. Your\n"
                              "previous save is kept; the game tries again at the next\n"
                              "save.";
    Host::SetMessageBoxShowerForTests(KeepTheBox);
    for (const bool shows : {true, false}) {
        showerShows = shows;
        EXPECT_EQ(Host::ShowMessageBox("Save Error", text), shows); // whether the box was shown
    }
    Host::SetMessageBoxShowerForTests(nullptr);
    EXPECT_EQ(boxes, (std::vector<std::string>{shown, shown}));
}

// When the game's end comes, as the box sees it.
enum class EndComes { Never, BeforeTheBox, BeforeTheBoxsProcess, WhileTheBoxIsUp };

struct BoxInAProcess {
    EndComes end = EndComes::Never;
    int signal = 0;     // 0: the window's close
    bool asked = false; // the shower was called
    int status = -1;    // the box's process's, as waitpid gave it
} box;

// SDL's box on X: a process of its own shows it, and the caller waits for it, through signals. Where a
// signal comes, the process stays up until it is killed (or, should nothing kill it, until SIGALRM ends it
// a few seconds on); otherwise a person closes it, and it ends with status 0 at once.
bool ShowInAProcess(const std::string &, const std::string &) {
    box.asked = true;
    if (box.end == EndComes::BeforeTheBoxsProcess) raise(box.signal);
    const pid_t child = fork();
    if (child == 0) {
        if (box.end == EndComes::Never || box.signal == 0) _exit(0);
        alarm(5);
        for (;;)
            pause();
    }
    if (child < 0) return false;
    if (box.end == EndComes::WhileTheBoxIsUp) raise(box.signal);
    while (waitpid(child, &box.status, 0) == -1 && errno == EINTR) {
    }
    return WIFEXITED(box.status) && WEXITSTATUS(box.status) == 0;
}

void RecordClose(void *closes, const Host::WindowMessage &message) {
    if (message.message == Host::Msg::Close) ++*static_cast<int *>(closes);
}

void (*HandlerOf(int signal))(int) {
    struct sigaction action {};
    sigaction(signal, nullptr, &action);
    return action.sa_handler;
}

// A SIGTERM, SIGINT or SIGHUP just before the box is asked for, between the check and the box's process, or
// while the box is up: the box returns true at once (its process killed, or none started), the window still
// closes at its next pump, and the handlers the signals had before are back. The window's close, a
// person's, waits for the box as any modal box makes it wait: the box is shown and closed by the person,
// and the window closes at its next pump. A box closed by a person is as shown, and nothing closes. A
// process the thread started before the box is none of the box's and stays.
TEST(HostSystem, ASignalsEndClosesTheBoxAndStillEndsTheGame) {
    ASSERT_TRUE(Host::InitVideo()); // the game's end signal handlers, as in the game
    Host::Window window;
    ASSERT_EQ(window.create("box", 0, 0, 64, 48, false, 32, 0, false), Host::Window::Created);
    int closes = 0;
    window.setMessageHandler(RecordClose, &closes);
    const pid_t bystander = fork();
    if (bystander == 0) {
        alarm(30);
        for (;;)
            pause();
    }
    ASSERT_GT(bystander, 0);
    Host::SetMessageBoxShowerForTests(ShowInAProcess);
    using E = EndComes;
    const struct {
        int signal;
        EndComes end;
    } cases[] = {
        {SIGTERM, E::BeforeTheBox},
        {SIGTERM, E::BeforeTheBoxsProcess},
        {SIGTERM, E::WhileTheBoxIsUp},
        {SIGINT, E::BeforeTheBox},
        {SIGINT, E::BeforeTheBoxsProcess},
        {SIGINT, E::WhileTheBoxIsUp},
        {SIGHUP, E::BeforeTheBox},
        {SIGHUP, E::BeforeTheBoxsProcess},
        {SIGHUP, E::WhileTheBoxIsUp},
        {0, E::BeforeTheBox},
        {0, E::Never},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "signal " << c.signal << ", end " << int(c.end));
        // A game started with the signal ignored (nohup) keeps ignoring it, box or not.
        if (c.signal != 0 && HandlerOf(c.signal) == SIG_IGN) continue;
        ASSERT_TRUE(c.signal == 0 || HandlerOf(c.signal) != SIG_DFL) << "nobody caught it before";
        void (*const before)(int) = c.signal != 0 ? HandlerOf(c.signal) : nullptr;
        box = BoxInAProcess{c.end, c.signal};
        closes = 0;
        Host::ForgetEndSignal();
        if (c.end == E::BeforeTheBox) {
            if (c.signal != 0)
                raise(c.signal);
            else
                window.injectClose();
        }
        EXPECT_TRUE(Host::ShowMessageBox("Save Error", "The game could not be saved."));
        EXPECT_EQ(box.asked, c.end != E::BeforeTheBox || c.signal == 0);
        EXPECT_EQ(Host::EndSignal(), c.end == E::Never ? 0 : c.signal);
        if (c.end == E::Never || c.signal == 0) {
            EXPECT_TRUE(WIFEXITED(box.status)) << box.status;
        } else if (box.asked) {
            EXPECT_TRUE(WIFSIGNALED(box.status) && WTERMSIG(box.status) == SIGKILL) << box.status;
        }
        if (c.signal != 0) {
            EXPECT_EQ(HandlerOf(c.signal), before);
        }
        window.pump();
        EXPECT_EQ(closes, c.end == E::Never ? 0 : 1);
    }
    Host::SetMessageBoxShowerForTests(nullptr);
    Host::ForgetEndSignal();
    EXPECT_EQ(waitpid(bystander, nullptr, WNOHANG), 0) << "the bystander was killed";
    kill(bystander, SIGKILL);
    waitpid(bystander, nullptr, 0);
}

bool ShowInAProcessAndSayHowItEnded(const std::string &caption, const std::string &lines) {
    const bool shown = ShowInAProcess(caption, lines);
    std::fprintf(stderr, "the box's process ended by signal %d\n",
                 WIFSIGNALED(box.status) ? WTERMSIG(box.status) : 0);
    return shown;
}

// A signal nobody caught before the box (no SDL, no window) still closes the box at once; then it does
// what it does by default, and ends the process.
TEST(HostSystemDeathTest, ASignalNobodyCaughtClosesTheBoxThenEndsTheProcess) {
    EXPECT_EXIT(
        {
            signal(SIGTERM, SIG_DFL);
            box.end = EndComes::WhileTheBoxIsUp;
            box.signal = SIGTERM;
            Host::SetMessageBoxShowerForTests(ShowInAProcessAndSayHowItEnded);
            Host::ShowMessageBox("Save Error", "The game could not be saved.");
        },
        testing::KilledBySignal(SIGTERM), "the box's process ended by signal 9\n");
}

} // namespace
