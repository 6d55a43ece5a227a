// The game's memory over a long play: the game started as a player starts it on the placeholder tree of
// the build (logos skipped), the main menu's play button pressed, then every scene folder of the tree
// visited in the order of the chapters, each in turn, by the scene changes a walk through the story makes
// (the scene manager asked for the next scene, as a door asks it), the game left to run a while in each;
// at the end the game leaves for the main menu through the pause menu's way. All of that `rounds` times
// in one process. At every scene change it prints the resident memory of the process, the part of it not
// backed by files ("anon": the rest is code and mapped files) and what the allocator has handed out and not
// had back ("heap"), in MB:
//   change <n> <scene> rss <MB> anon <MB> heap <MB>
// and at the end the resident memory at the menu before the first round and after each. The first round
// loads what the game keeps for the whole run; a round after it that grows again keeps something of the
// scenes it left. Headless, on the game's own clock, stepped in 10 ms updates with a frame drawn each; a
// data and home folder of its own below the temporary folder, removed at the end.
// Options: --rounds=N (2), --steps=N update steps in each scene (150), --only=TEXT (only the scene
// folders whose names hold it), --stop-at-menu=N: ends the process at once at the menu after round N
// (0: before the first), for a heap profiler to list what is held there (its folder then stays). The
// test suite's brief run (--benchmark_min_time=...) visits three scenes.
#include "bench/GameDriver.h"
#include "content/ContentScenes.h"
#include "frontend/MainMenuScene.h"
#include "gameui/HardMode.h"
#include "objects/ShadowSceneWidget.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Resident memory of the process and the part of it that is not backed by files (code and mapped files
// are the rest), in MB.
void Resident(double &all, double &anonymous) {
    std::ifstream status("/proc/self/status");
    std::string line;
    all = anonymous = 0;
    while (std::getline(status, line)) {
        if (line.compare(0, 6, "VmRSS:") == 0) all = std::atof(line.c_str() + 6) / 1024.0;
        if (line.compare(0, 8, "RssAnon:") == 0) anonymous = std::atof(line.c_str() + 8) / 1024.0;
    }
}

double ResidentMb() {
    double all = 0, anonymous = 0;
    Resident(all, anonymous);
    return all;
}

constexpr double kMb = 1024.0 * 1024.0;

// The order of the story: chapter 1, 2, 3, the bonus chapter, then the placeholder world's own folders.
int ChapterOf(const std::string &id) {
    std::string lower = id;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    for (const auto &[prefix, chapter] : std::vector<std::pair<std::string, int>>{{"ch1", 1},
                                                                                  {"chapter1", 1},
                                                                                  {"ch2", 2},
                                                                                  {"chapter2", 2},
                                                                                  {"ch3", 3},
                                                                                  {"chapter3", 3},
                                                                                  {"ce-", 4}})
        if (lower.compare(0, prefix.size(), prefix) == 0) return chapter;
    return 5;
}

struct Run {
    fs::path root;
    std::unique_ptr<GameDriver> app;
    uint32_t now = 1000;
    int changes = 0;

    // One 10 ms update step, with its frame.
    void Step() {
        now += 10;
        app->RunFrame();
    }
    bool StepUntil(const std::function<bool()> &done, int maxSteps) {
        for (int i = 0; i < maxSteps; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    bool Settled(const std::string &id) {
        return app->SceneId() == id && !app->Find<Mire::ShadowSceneWidget>();
    }
    bool AtMenu() { return app->Find<Mire::MainMenuScene>() && !app->Find<Mire::ShadowSceneWidget>(); }
    void Say(const std::string &where) {
        double all = 0, anonymous = 0;
        Resident(all, anonymous);
        const struct mallinfo2 heap = mallinfo2();
        std::printf("change %d %s rss %.1f anon %.1f heap %.1f\n", changes++, where.c_str(), all, anonymous,
                    double(heap.uordblks + heap.hblkhd) / kMb);
        std::fflush(stdout);
    }
};

int Fail(const char *what) {
    std::printf("error %s\n", what);
    return 1;
}

} // namespace

int main(int argc, char **argv) {
    int rounds = 2, steps = 150, stopAtMenu = -1;
    size_t most = SIZE_MAX;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--rounds=", 0) == 0) rounds = std::max(1, std::atoi(arg.c_str() + 9));
        if (arg.rfind("--steps=", 0) == 0) steps = std::max(1, std::atoi(arg.c_str() + 8));
        if (arg.rfind("--only=", 0) == 0) only = arg.substr(7);
        if (arg.rfind("--stop-at-menu=", 0) == 0) stopAtMenu = std::atoi(arg.c_str() + 15);
        if (arg.rfind("--benchmark_min_time=", 0) == 0) rounds = 1, steps = 20, most = 3;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("MIRE_HEADLESS", "1", 1);

    // The game's folder: the build's tree without its logos; a home of its own.
    Run run;
    run.root = fs::temp_directory_path() / ("mire-scene-memory-" + std::to_string(getpid()));
    std::error_code error;
    fs::remove_all(run.root, error);
    fs::create_directories(run.root / "game");
    fs::create_directories(run.root / "home");
    fs::create_directory_symlink(fs::path(MIRE_BENCH_TREE) / "Res", run.root / "game" / "Res");
    std::ofstream(run.root / "game" / "noLogos") << "";
    setenv("HOME", (run.root / "home").c_str(), 1);
    setenv("XDG_DATA_HOME", (run.root / "home" / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (run.root / "home" / "config").c_str(), 1);
    const fs::path previous = fs::current_path();
    bool started = false;
    const auto finish = [&](int status) {
        if (run.app && started) run.app->Shutdown();
        run.app.reset();
        fs::current_path(previous, error);
        fs::remove_all(run.root, error);
        return status;
    };

    std::vector<std::string> scenes;
    for (const auto &entry : fs::directory_iterator(fs::path(MIRE_BENCH_TREE) / "Res" / "Scenes"))
        if (entry.is_directory() && entry.path().filename().string().find(only) != std::string::npos)
            scenes.push_back(entry.path().filename().string());
    std::sort(scenes.begin(), scenes.end(), [](const std::string &a, const std::string &b) {
        return std::make_pair(ChapterOf(a), a) < std::make_pair(ChapterOf(b), b);
    });
    if (scenes.size() > most) scenes.resize(most);
    if (scenes.empty()) return finish(Fail("no scene folder"));

    Mire::RegisterContentScenes();
    run.app = std::make_unique<GameDriver>();
    GameDriver &app = *run.app;
    if (!GameDriver::AddPlayerWhoPlayedBefore(L"Memory")) return finish(Fail("no player"));
    app.SetDataFolder((run.root / "game").wstring());
    app.SetClock([&run] { return run.now; });
    if (!app.Init()) return finish(Fail("the game did not start"));
    started = true;
    app.PreLoop();
    bool clicked = false;
    if (!run.StepUntil(
            [&] {
                app.ClickLoadingWhenReady(clicked);
                return run.AtMenu();
            },
            3000))
        return finish(Fail("no main menu"));
    run.Say("menu");
    if (stopAtMenu == 0) std::_Exit(0);
    std::vector<double> atMenu = {ResidentMb()};

    for (int round = 0; round < rounds; ++round) {
        app.ClickAt(app.Find<Mire::MainMenuScene>()->playButton->picture, false);
        if (!run.StepUntil([&] { return !app.SceneId().empty() && run.Settled(app.SceneId()); }, 3000))
            return finish(Fail("the play button led nowhere"));
        run.Say(app.SceneId());
        for (const std::string &id : scenes) {
            Mire::SceneManager::GoToScene(id, 0);
            if (!run.StepUntil([&] { return run.Settled(id); }, 3000)) {
                std::printf("error %s did not open\n", id.c_str());
                continue;
            }
            run.Say(id);
            for (int i = 0; i < steps; ++i)
                run.Step();
        }
        // Through the pause menu's way out.
        Mire::HoGameScene *scene = app.Scene();
        if (!scene) return finish(Fail("no scene to leave"));
        Mire::LeaveSceneToMainMenu(scene);
        if (!run.StepUntil([&] { return run.AtMenu(); }, 3000))
            return finish(Fail("no way back to the menu"));
        for (int i = 0; i < steps; ++i)
            run.Step();
        run.Say("menu");
        if (stopAtMenu == round + 1) std::_Exit(0);
        atMenu.push_back(ResidentMb());
    }
    std::printf("resident at the menu: before %.1f MB", atMenu[0]);
    for (size_t i = 1; i < atMenu.size(); ++i)
        std::printf(", after round %zu %.1f MB (%+.1f)", i, atMenu[i], atMenu[i] - atMenu[i - 1]);
    std::printf("\n");
    return finish(0);
}
