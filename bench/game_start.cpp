// The game's start and its scene changes as a player meets them, each set against its floor, measured in
// the same run and interleaved with it (every repetition runs each measurement once, in shuffled order):
// - process start to the first frame presented: the game (this program started again as a probe that
//   runs the game's start exactly as its entry point does, on the placeholder tree of the build) against
//   a minimal SDL2 program (floor/minimal_window) that opens a window of the game's size and presents one
//   frame;
// - process start to the main menu with the logos skipped ("noLogos"), the loading scene clicked as soon
//   as it takes the click (its three-second hold is part of it), against the same floor;
// - a click on a door to the first frame of the next scene, from the hall of doors into the heaviest
//   search, and into the heaviest other scene folder (behind a door of either hall), and within it the
//   frame that builds the scene (from the last frame of the scene left to the first of the new one,
//   after the leaving fade), against reading and decoding that scene folder's pictures with bare libpng
//   and libjpeg-turbo; that frame also in the process's CPU time (every thread) against the floor's
//   ("frame_cpu"), which a loaded machine disturbs less; the building frame's split (the update that
//   leaves the old scene and builds the new one, the new scene's first drawing, its presenting) beside;
// - the game's peak memory (largest resident set) on the way to the main menu and through the changes.
// Headless on SDL's dummy video driver; where a display exists ($DISPLAY, e.g. under xvfb-run) also in the
// window system. Ratios: ours over the floor, medians of the repetitions' ratios, lower is better
// ("ratio start_first_frame_per_floor_headless 1.80"); the starts also in the processes' CPU time
// ("start_first_frame_cpu_per_floor_headless"). With --idle=S it measures instead what a frame
// of the game costs when it is left alone S seconds at the main menu and in the heaviest search.
#include "bench/BenchTimes.h"
#include "bench/GameDriver.h"
#include "content/ContentScenes.h"
#include "framework/MireWidgetManager.h"
#include "frontend/MainMenuScene.h"
#include "frontend/MirethorneApp.h"
#include "objects/ShadowSceneWidget.h"
#include "platform/KWindow.h"
#include "scenes/HoGameScene.h"
#include "scenes/SceneKind.h"
#include "scenes/SceneManager.h"

#include <cstdio> // before jpeglib.h, which needs FILE

#include <jpeglib.h>
#include <png.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

extern char **environ;

namespace fs = std::filesystem;

namespace {

// A new game starts in the train compartment; the hall of doors is reached from there.
constexpr const char *kFirstScene = "CH1-Compartment";
constexpr const char *kHall = "PH_Hub";
constexpr const char *kMiniGamesHall = "PH_MiniGames";

int64_t NowNs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

double Ms(int64_t ns) {
    return double(ns) / 1e6;
}

// CPU time of the process (every thread), in ns.
int64_t CpuNs() {
    timespec now;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return int64_t(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// ---- Pictures of a scene folder, read and decoded by the bare libraries -------------------------------

std::vector<fs::path> Pictures(const fs::path &folder) {
    std::vector<fs::path> found;
    std::error_code error;
    for (const auto &entry : fs::recursive_directory_iterator(folder, error)) {
        std::string ext = entry.path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        if (entry.is_regular_file() && (ext == ".png" || ext == ".jpg" || ext == ".jpeg")) found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

bool IsPng(const fs::path &path) {
    std::string ext = path.extension().string();
    return ext == ".png" || ext == ".PNG";
}

struct JpegError {
    jpeg_error_mgr manager;
    jmp_buf jump;
};

// Decodes the picture to 8-bit RGBA into pixels; its width x height when `sizeOnly`. False when it
// can't be read.
bool Decode(const fs::path &path, bool sizeOnly, std::vector<uint8_t> &pixels, int &width, int &height) {
    if (IsPng(path)) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
        width = int(image.width);
        height = int(image.height);
        if (sizeOnly) {
            png_image_free(&image);
            return true;
        }
        image.format = PNG_FORMAT_RGBA;
        pixels.resize(PNG_IMAGE_SIZE(image));
        return png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
    }
    FILE *file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = [](j_common_ptr common) { longjmp(reinterpret_cast<JpegError *>(common->err)->jump, 1); };
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        std::fclose(file);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    width = int(info.image_width);
    height = int(info.image_height);
    if (!sizeOnly) {
        info.out_color_space = JCS_EXT_RGBA;
        jpeg_start_decompress(&info);
        pixels.resize(size_t(width) * size_t(height) * 4);
        while (info.output_scanline < info.output_height) {
            JSAMPROW row = pixels.data() + size_t(info.output_scanline) * size_t(width) * 4;
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
    }
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    return true;
}

// Pixels of the folder's pictures, by their headers.
double FolderPixels(const fs::path &folder) {
    double total = 0;
    std::vector<uint8_t> none;
    for (const fs::path &picture : Pictures(folder)) {
        int w = 0, h = 0;
        if (Decode(picture, true, none, w, h)) total += double(w) * h;
    }
    return total;
}

// Reads and decodes every picture of the folder, each into a fresh buffer; the time it took in ms, as
// "wall cpu".
std::string DecodeFolder(const fs::path &folder) {
    const std::vector<fs::path> pictures = Pictures(folder);
    const int64_t start = NowNs(), cpu = CpuNs();
    for (const fs::path &picture : pictures) {
        std::vector<uint8_t> pixels;
        int w = 0, h = 0;
        Decode(picture, false, pixels, w, h);
        benchmark::DoNotOptimize(pixels.data());
    }
    return std::to_string(Ms(NowNs() - start)) + " " + std::to_string(Ms(CpuNs() - cpu));
}

// ---- The probes: the game in a process of its own -------------------------------------------------------

// The game's application with a look at each frame it presents.
class ProbeApp : public GameDriver {
public:
    void Draw(Mire::Graphics *g) override {
        const int64_t start = NowNs();
        Mire::MirethorneApp::Draw(g);
        drawNs += NowNs() - start;
    }
    void Present() override {
        const int64_t start = NowNs();
        Mire::MirethorneApp::Present();
        presentNs += NowNs() - start;
        ++frames;
        if (afterPresent) afterPresent();
    }
    std::function<void()> afterPresent;
    int64_t drawNs = 0, presentNs = 0, frames = 0;

    // A left click through the window at an object's centre, taken up by the next frame; the moment it
    // was made.
    int64_t Click(Mire::BaseGameObj *obj, bool sceneObject) {
        const int64_t down = NowNs();
        ClickAt(obj, sceneObject);
        return down;
    }
};

void Say(const std::string &line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// The game's start as its entry point runs it, to the first frame presented or to the main menu.
int ProbeStart(bool toMainMenu) {
    Mire::RegisterContentScenes();
    auto app = std::make_unique<ProbeApp>();
    bool clicked = false;
    app->afterPresent = [&] {
        if (!toMainMenu) {
            Say("first_frame " + std::to_string(NowNs()));
            std::_Exit(0);
        }
        if (app->Find<Mire::MainMenuScene>()) {
            Say("main_menu " + std::to_string(NowNs()));
            std::_Exit(0);
        }
        app->ClickLoadingWhenReady(clicked);
    };
    return Mire::RunApplication(*app);
}

double ProcessCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// The game left alone for `seconds`, as its main loop runs it: frames, and per frame the wall time, the
// process's CPU time (every thread), the time in the application's drawing (recording the frame) and in
// presenting it (finishing the drawing and showing it).
void Idle(ProbeApp &app, const std::string &where, double seconds) {
    app.drawNs = app.presentNs = app.frames = 0;
    const double cpu = ProcessCpuMs();
    const int64_t start = NowNs(), end = start + int64_t(seconds * 1e9);
    while (NowNs() < end)
        app.RunFrame();
    const double frames = double(std::max<int64_t>(1, app.frames));
    char line[256];
    std::snprintf(line, sizeof line, "idle %s frames %lld fps %.1f cpu_ms_per_frame %.3f draw_ms %.3f present_ms %.3f",
                  where.c_str(), static_cast<long long>(app.frames), frames / Ms(NowNs() - start) * 1e3,
                  (ProcessCpuMs() - cpu) / frames, Ms(app.drawNs) / frames, Ms(app.presentNs) / frames);
    Say(line);
}

// Scene changes by doors: to the main menu, into the game, then `changes` rounds of the two changes, each
// after the decoding floor of its scene. With idle seconds, the game is first left alone that long at the
// main menu and in the heaviest search.
int ProbeScenes(int changes, double idle) {
    Mire::RegisterContentScenes();
    auto app = std::make_unique<ProbeApp>();
    if (!GameDriver::AddPlayerWhoPlayedBefore(L"Bench")) std::_Exit(1);
    if (!app->Init()) std::_Exit(1);
    app->PreLoop();
    const auto until = [&](const std::function<bool()> &done, double seconds) {
        const int64_t deadline = NowNs() + int64_t(seconds * 1e9);
        while (!done()) {
            if (NowNs() > deadline) return false;
            app->RunFrame();
        }
        return true;
    };
    const auto settled = [&](const std::string &id) {
        return app->SceneId() == id && !app->Find<Mire::ShadowSceneWidget>();
    };
    bool clicked = false;
    if (!until([&] { app->ClickLoadingWhenReady(clicked); return app->Find<Mire::MainMenuScene>() && !app->Find<Mire::ShadowSceneWidget>(); }, 30)) {
        Say("error no main menu");
        std::_Exit(1);
    }
    if (idle > 0) Idle(*app, "menu", idle);
    app->Click(app->Find<Mire::MainMenuScene>()->playButton->picture, false);
    if (!until([&] { return settled(kFirstScene); }, 30)) {
        Say("error no first scene");
        std::_Exit(1);
    }
    Mire::SceneManager::GoToScene(kHall, 0);
    if (!until([&] { return settled(kHall); }, 30)) {
        Say("error no hall");
        std::_Exit(1);
    }

    // The heaviest search behind a door of the hall, and the heaviest folder of all (behind a door of the
    // hall or of the mini-games hall), by their pictures' pixels.
    const auto doorOf = [](const std::string &hall, const std::string &to) {
        std::string door = (hall == kHall ? "PH_Hub_to_" : "PH_MiniGames_to_") + to;
        std::replace(door.begin(), door.end(), '-', '_');
        return door;
    };
    const fs::path scenes = fs::current_path() / "Res" / "Scenes";
    // Every scene folder but the halls, by its pictures' pixels, and the hall whose door leads into it
    // (the mini-games hall's doors are looked up in that hall). The first scene is left out: the
    // mini-games hall's door of its name leads back to the hall of doors.
    std::map<std::string, double> folders;
    for (const auto &entry : fs::directory_iterator(scenes)) {
        const std::string id = entry.path().filename().string();
        if (id != kHall && id != kMiniGamesHall && id != kFirstScene) folders[id] = FolderPixels(entry.path());
    }
    std::map<std::string, std::string> hallOf;
    for (const char *hall : {kMiniGamesHall, kHall}) {
        Mire::SceneManager::GoToScene(hall, 0);
        if (!until([&] { return settled(hall); }, 30)) {
            Say(std::string("error no ") + hall);
            std::_Exit(1);
        }
        for (const auto &folder : folders)
            if (app->Scene()->FindObject(doorOf(hall, folder.first))) hallOf[folder.first] = hall;
    }
    std::string search, heaviest;
    double searchPixels = 0, heaviestPixels = 0;
    for (const auto &[id, pixels] : folders) {
        if (!hallOf.count(id)) continue;
        if (pixels > heaviestPixels) heaviest = id, heaviestPixels = pixels;
        if (hallOf[id] == kHall && app->GetSceneManager()->GetSceneKind(id) == Mire::kSceneHiddenObject &&
            pixels > searchPixels)
            search = id, searchPixels = pixels;
    }
    if (search.empty() || heaviest.empty()) {
        Say("error the placeholder tree has no search behind the hall's doors");
        std::_Exit(1);
    }
    const std::string heaviestHall = hallOf[heaviest];
    Say("search " + search + " " + std::to_string(int64_t(searchPixels)));
    Say("heaviest " + heaviest + " " + std::to_string(int64_t(heaviestPixels)));
    if (idle > 0) {
        app->Click(app->Scene()->FindObject(doorOf(kHall, search)), true);
        if (!until([&] { return settled(search); }, 30)) {
            Say("error the search did not open");
            std::_Exit(1);
        }
        Idle(*app, "search", idle);
    }

    // One change through a door of scene `from` into scene `to`.
    const auto change = [&](const std::string &name, const std::string &from, const std::string &door,
                            const std::string &to) {
        if (app->SceneId() != from) {
            Mire::SceneManager::GoToScene(from, 0);
            if (!until([&] { return settled(from); }, 30)) return false;
        }
        for (int i = 0; i < 5; ++i)
            app->RunFrame();
        Say("floor " + name + " " + DecodeFolder(scenes / to));
        Mire::BaseGameObj *obj = app->Scene()->FindObject(door);
        if (!obj) return false;
        int64_t lastOld = 0, firstNew = 0, lastOldCpu = 0, firstNewCpu = 0;
        int64_t drawAt = 0, presentAt = 0; // the application's drawing and presenting so far, at lastOld
        app->afterPresent = [&] {
            if (firstNew) return;
            const bool arrived = app->SceneId() == to;
            (arrived ? firstNew : lastOld) = NowNs();
            (arrived ? firstNewCpu : lastOldCpu) = CpuNs();
            if (!arrived) drawAt = app->drawNs, presentAt = app->presentNs;
        };
        const int64_t down = app->Click(obj, true);
        const bool arrived = until([&] { return firstNew != 0; }, 30);
        app->afterPresent = nullptr;
        if (!arrived) return false;
        // The building frame's split: the drawing of the new scene's first frame, its presenting, and the
        // rest (the update that leaves the old scene and builds the new one).
        const double drawMs = Ms(app->drawNs - drawAt), presentMs = Ms(app->presentNs - presentAt);
        Say("change " + name + " " + std::to_string(Ms(firstNew - down)) + " " + std::to_string(Ms(firstNew - lastOld)) +
            " " + std::to_string(Ms(firstNewCpu - lastOldCpu)) + " draw " + std::to_string(drawMs) + " present " +
            std::to_string(presentMs) + " update " + std::to_string(Ms(firstNew - lastOld) - drawMs - presentMs));
        return until([&] { return settled(to); }, 30);
    };
    std::mt19937 order{uint32_t(NowNs())};
    for (int round = 0; round < changes; ++round) {
        std::vector<int> which = {0, 1};
        std::shuffle(which.begin(), which.end(), order);
        for (int w : which) {
            const bool ok = w == 0 ? change("search", kHall, doorOf(kHall, search), search)
                                   : change("folder", heaviestHall, doorOf(heaviestHall, heaviest), heaviest);
            if (!ok) {
                Say("error a door did not lead on");
                std::_Exit(1);
            }
        }
    }
    std::_Exit(0);
}

// ---- The parent: runs the probes and the floor as children, interleaved ----------------------------------

struct Child {
    bool ok = false;
    int64_t spawned = 0;
    std::vector<std::string> lines;
    double peakMb = 0;
    double cpuMs = 0; // user and system time of the whole process
};

Child Run(const std::vector<std::string> &args, const std::map<std::string, std::string> &env) {
    Child child;
    std::map<std::string, std::string> all;
    for (char **e = environ; *e; ++e) {
        const std::string entry = *e;
        const size_t eq = entry.find('=');
        if (eq != std::string::npos) all[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto &[key, value] : env)
        all[key] = value;
    std::vector<std::string> envText;
    for (const auto &[key, value] : all)
        envText.push_back(key + "=" + value);
    std::vector<char *> envp, argv;
    for (std::string &e : envText)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> argCopy = args;
    for (std::string &a : argCopy)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0) return child;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = 0;
    child.spawned = NowNs();
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return child;
    }
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, size_t(n));
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    child.peakMb = double(usage.ru_maxrss) / 1024.0;
    child.cpuMs = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                  double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        child.lines.push_back(line);
    child.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return child;
}

// The number after "key " in the child's lines (the first one); false when there is none.
bool Value(const Child &child, const std::string &key, double &value, int field = 1) {
    for (const std::string &line : child.lines) {
        if (line.compare(0, key.size() + 1, key + " ") != 0) continue;
        std::istringstream in(line);
        std::string word;
        for (int i = 0; i < field; ++i)
            in >> word;
        return bool(in >> value);
    }
    return false;
}

struct Series {
    std::vector<double> ours, floor, ratios;
};

void Report(const std::string &name, const Series &s) {
    if (s.ratios.empty()) {
        std::printf("%s: not measured\n", name.c_str());
        return;
    }
    const auto [low, high] = std::minmax_element(s.ratios.begin(), s.ratios.end());
    std::printf("%s: ours %.1f ms, floor %.1f ms (medians of %zu); ratio min %.2f, max %.2f\n", name.c_str(),
                Median(s.ours), Median(s.floor), s.ratios.size(), *low, *high);
    PrintRatio(name, Median(s.ratios));
}

void Measure(const std::string &self, const std::string &label, const std::string &driver, int repetitions,
             int changes, double idle) {
    const fs::path root = fs::temp_directory_path() / ("mire-game-start-" + std::to_string(getpid()));
    fs::remove_all(root);
    for (const char *name : {"logos", "nologos"}) {
        fs::create_directories(root / name);
        fs::create_directory_symlink(fs::path(MIRE_BENCH_TREE) / "Res", root / name / "Res");
        fs::copy_file(fs::path(MIRE_BENCH_TREE) / "splashes.xml", root / name / "splashes.xml");
    }
    std::ofstream(root / "nologos" / "noLogos") << "";
    int homes = 0;
    const auto env = [&](const char *data) {
        const fs::path home = root / ("home" + std::to_string(homes++));
        fs::create_directories(home);
        return std::map<std::string, std::string>{{"HOME", home.string()},
                                                  {"XDG_DATA_HOME", (home / "data").string()},
                                                  {"XDG_CONFIG_HOME", (home / "config").string()},
                                                  {"MIRE_DATA_DIR", (root / data).string()},
                                                  {"SDL_VIDEODRIVER", driver},
                                                  {"SDL_AUDIODRIVER", "dummy"},
                                                  {"MIRE_HEADLESS", "1"}};
    };
    if (idle > 0) {
        // Only the game left alone at the main menu and in the heaviest search.
        const Child c = Run({self, "--probe=scenes", "--changes=0", "--idle=" + std::to_string(idle)}, env("nologos"));
        for (const std::string &line : c.lines)
            if (line.compare(0, 5, "idle ") == 0 || line.compare(0, 6, "error ") == 0)
                std::printf("%s: %s\n", label.c_str(), line.c_str());
        std::printf("%s: peak memory of the game %.1f MB\n", label.c_str(), c.peakMb);
        fs::remove_all(root);
        return;
    }
    // Also in the processes' CPU time, which a machine busy with other work disturbs much less than the
    // wall time: the probes end at once at their moment, the floor right after its frame.
    Series first, menu, firstCpu, menuCpu, search, searchFrame, searchCpu, folder, folderFrame, folderCpu;
    std::vector<double> floors;
    std::vector<double> split[2][3]; // per change (search, folder): the building frame's update, draw, present
    double peak = 0;
    std::mt19937 order{uint32_t(NowNs())};
    for (int rep = 0; rep < repetitions; ++rep) {
        std::vector<int> runs = {0, 1, 2, 3};
        std::shuffle(runs.begin(), runs.end(), order);
        double floorMs = 0, firstMs = 0, menuMs = 0, floorCpu = 0, firstCpuMs = 0, menuCpuMs = 0;
        for (int run : runs) {
            if (run == 0) {
                const Child c = Run({MIRE_BENCH_FLOOR, "1360", "768"}, env("logos"));
                double at = 0;
                if (c.ok && Value(c, "presented", at)) floorMs = Ms(int64_t(at) - c.spawned), floorCpu = c.cpuMs;
            } else if (run == 1) {
                const Child c = Run({self, "--probe=first-frame"}, env("logos"));
                double at = 0;
                if (c.ok && Value(c, "first_frame", at)) firstMs = Ms(int64_t(at) - c.spawned), firstCpuMs = c.cpuMs;
            } else if (run == 2) {
                const Child c = Run({self, "--probe=main-menu"}, env("nologos"));
                double at = 0;
                if (c.ok && Value(c, "main_menu", at)) menuMs = Ms(int64_t(at) - c.spawned), menuCpuMs = c.cpuMs;
                peak = std::max(peak, c.peakMb);
            } else {
                const Child c = Run({self, "--probe=scenes", "--changes=" + std::to_string(changes)}, env("nologos"));
                peak = std::max(peak, c.peakMb);
                if (!c.ok) {
                    for (const std::string &line : c.lines)
                        if (line.compare(0, 6, "error ") == 0) std::printf("%s: scene probe: %s\n", label.c_str(), line.c_str() + 6);
                    continue;
                }
                if (rep == 0)
                    for (const std::string &line : c.lines)
                        if (line.compare(0, 7, "search ") == 0 || line.compare(0, 9, "heaviest ") == 0)
                            std::printf("%s (pixels)\n", line.c_str());
                // Each change follows its own floor in the child's lines.
                double floorOf[2] = {0, 0}, floorCpuOf[2] = {0, 0};
                for (const std::string &line : c.lines) {
                    std::istringstream in(line);
                    std::string word, which;
                    in >> word >> which;
                    const int k = which == "search" ? 0 : 1;
                    double a = 0, b = 0, cpu = 0;
                    if (word == "floor" && in >> a >> cpu) floorOf[k] = a, floorCpuOf[k] = cpu;
                    if (word == "change" && in >> a >> b >> cpu && floorOf[k] > 0 && floorCpuOf[k] > 0) {
                        std::string label;
                        double part[3] = {0, 0, 0}; // draw, present, update as the probe says them
                        if (in >> label >> part[0] >> label >> part[1] >> label >> part[2])
                            for (int i = 0; i < 3; ++i)
                                split[k][i].push_back(part[(i + 2) % 3]);
                        Series &click = k == 0 ? search : folder, &frame = k == 0 ? searchFrame : folderFrame;
                        Series &frameCpu = k == 0 ? searchCpu : folderCpu;
                        for (Series *s : {&click, &frame, &frameCpu}) {
                            const double ours = s == &click ? a : s == &frame ? b : cpu;
                            const double floor = s == &frameCpu ? floorCpuOf[k] : floorOf[k];
                            s->ours.push_back(ours);
                            s->floor.push_back(floor);
                            s->ratios.push_back(ours / floor);
                        }
                    }
                }
            }
        }
        const auto add = [](Series &s, double ours, double floor) {
            if (ours > 0 && floor > 0) s.ours.push_back(ours), s.floor.push_back(floor), s.ratios.push_back(ours / floor);
        };
        if (floorMs > 0) floors.push_back(floorMs);
        add(first, firstMs, floorMs);
        add(menu, menuMs, floorMs);
        add(firstCpu, firstCpuMs, floorCpu);
        add(menuCpu, menuCpuMs, floorCpu);
    }
    Report("start_first_frame_per_floor_" + label, first);
    Report("start_main_menu_per_floor_" + label, menu);
    Report("start_first_frame_cpu_per_floor_" + label, firstCpu);
    Report("start_main_menu_cpu_per_floor_" + label, menuCpu);
    Report("scene_change_search_click_per_floor_" + label, search);
    Report("scene_change_search_frame_per_floor_" + label, searchFrame);
    Report("scene_change_search_frame_cpu_per_floor_" + label, searchCpu);
    Report("scene_change_folder_click_per_floor_" + label, folder);
    Report("scene_change_folder_frame_per_floor_" + label, folderFrame);
    Report("scene_change_folder_frame_cpu_per_floor_" + label, folderCpu);
    for (int k = 0; k < 2; ++k)
        if (!split[k][0].empty())
            std::printf("%s: the %s's building frame: update %.1f ms, draw %.1f ms, present %.1f ms (medians)\n",
                        label.c_str(), k == 0 ? "search" : "folder", Median(split[k][0]), Median(split[k][1]),
                        Median(split[k][2]));
    std::printf("%s: peak memory of the game %.1f MB\n", label.c_str(), peak);
    fs::remove_all(root);
}

} // namespace

int main(int argc, char **argv) {
    int repetitions = 5, changes = 2;
    double idle = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--probe=first-frame") return ProbeStart(false);
        if (arg == "--probe=main-menu") return ProbeStart(true);
        if (arg == "--probe=scenes") {
            double idle = 0;
            for (int j = 1; j < argc; ++j) {
                if (std::strncmp(argv[j], "--changes=", 10) == 0) changes = std::atoi(argv[j] + 10);
                if (std::strncmp(argv[j], "--idle=", 7) == 0) idle = std::atof(argv[j] + 7);
            }
            return ProbeScenes(changes, idle);
        }
        // The test suite's brief run.
        if (arg.rfind("--benchmark_min_time=", 0) == 0) repetitions = 1, changes = 1;
        if (arg.rfind("--repetitions=", 0) == 0) repetitions = std::max(1, std::atoi(arg.c_str() + 14));
        // The game left alone at the main menu and in a search for that many seconds, instead.
        if (arg.rfind("--idle=", 0) == 0) idle = std::atof(arg.c_str() + 7);
    }
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return 1;
    self[n] = 0;
    Measure(self, "headless", "dummy", repetitions, changes, idle);
    if (std::getenv("DISPLAY")) Measure(self, "x11", "x11", repetitions, changes, idle);
    return 0;
}
