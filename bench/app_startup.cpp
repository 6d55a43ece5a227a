// Start-up of the application to its first drawn frame: the instance check, the log, the settings,
// the window with the software Direct3D 9 device, the managers and the widget tree, the resource
// list, string table and sound table of a small tree, then one frame drawn and presented; shut-down
// is not measured. Runs in a temporary home and data folder of its own.
#include "bench/HeadlessMain.h"
#include "framework/MireResourceManager.h"
#include "framework/QuibApp.h"
#include "media/KSound.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

class BenchApp : public Mire::QuibApp {
public:
    BenchApp() {
        SetVersionKey(L"1.0");
        SetAppId(L"Mire Startup Bench");
        SetAppFolderName(L"MireStartupBench");
        SetWindowSize(1024, 768);
        waitForVSync = false;
    }
};

void WriteFile(const std::filesystem::path &path, const std::string &text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

std::filesystem::path MakeTree() {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("mire-bench-startup-" + std::to_string(std::rand()));
    WriteFile(root / "home/.keep", "");
    WriteFile(root / "game/Res/resdb/resources.xml",
              "<ResourceManifest>\n<Resources id=\"map\">\n</Resources>\n</ResourceManifest>\n");
    WriteFile(root / "game/Res/resdb/strings.xml",
              "<Stringlist lang=\"en\">\n<Text id=\"HELLO\">Hello</Text>\n</Stringlist>\n");
    WriteFile(root / "game/Res/resdb/sounds.ini", "");
    return root;
}

void BM_StartupToFirstFrame(benchmark::State &state) {
    const std::filesystem::path root = MakeTree();
    setenv("XDG_DATA_HOME", (root / "home").c_str(), 1);
    const std::string game = (root / "game").string();
    const std::filesystem::path previous = std::filesystem::current_path();
    for (auto _ : state) {
        BenchApp app;
        app.SetDataFolder(std::wstring(game.begin(), game.end()));
        if (!app.Init()) {
            state.SkipWithError("the application did not start");
            break;
        }
        app.LoadResourcesAndStrings();
        app.GetResourceManager()->LoadGroup(L"map");
        app.RunFrame();
        state.PauseTiming();
        app.Shutdown();
        state.ResumeTiming();
    }
    std::filesystem::current_path(previous);
    std::error_code error;
    std::filesystem::remove_all(root, error);
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return RunHeadlessBenchmarks(argc, argv); }
