// A busy scene on the software device: 2,000 sprites (a quarter of them playing a looped frame
// animation, a tenth turned) and 200 texts in the default outline font, spread over the object layers of
// a 1024 x 768 scene. Each iteration is one frame of the main loop at 100 frames a second: one update
// step, one smooth update, drawing the scene and presenting it. "objects/s" counts objects updated and
// drawn.
#include "bench/HeadlessMain.h"
#include "framework/MireResourceManager.h"
#include "framework/MireWidgetManager.h"
#include "framework/QuibApp.h"
#include "objects/AnimSprite.h"
#include "objects/QuibScene.h"
#include "objects/Text.h"
#include "platform/KImage.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

constexpr int kSprites = 2000, kTexts = 200;

// An application whose time is the field now: the clock reads it through the captured this, so
// time stands still until the benchmark moves it, and the object must stay at its address.
class BenchApp : public Mire::QuibApp {
public:
    BenchApp() {
        SetVersionKey(L"1.0");
        SetAppId(L"Mire Scene Bench");
        SetAppFolderName(L"MireSceneBench");
        SetWindowSize(1024, 768);
        // With vertical sync on, a frame would wait for the display and the wait would be
        // measured.
        waitForVSync = false;
        SetClock([this] { return now; });
    }
    uint32_t now = 1000;
};

void WriteFile(const std::filesystem::path &path, const std::string &bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A 64 x 64 picture of four coloured cells.
std::string GridPng() {
    KImage image;
    image.adopt(64, 64, true, KImage::allocPixels(64, 64));
    // One colour per 32 x 32 cell, in row order; the index is row * 2 + column, so the pixel at x
    // = 40, y = 10 takes cell 1 and the one at x = 40, y = 50 cell 3. The manifest cuts the
    // picture into the same 2 x 2 cells.
    static const uint32_t cells[4] = {0xFF3040E0u, 0xC040E030u, 0xFFE0C020u, 0x80FFFFFFu};
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            image.pixels[y * 64 + x] = cells[(y / 32) * 2 + x / 32];
    unsigned char *data = nullptr;
    size_t size = 0;
    if (!KImage::encodeToMemory(K_IMAGE_PNG, &data, &size, &image)) return std::string();
    // The size is passed because PNG data holds zero bytes.
    std::string bytes(reinterpret_cast<char *>(data), size);
    delete[] data;
    return bytes;
}

std::filesystem::path MakeTree() {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("mire-bench-scene-" + std::to_string(std::rand()));
    // The file is there only to bring the home folder into being.
    WriteFile(root / "home/.keep", "");
    // Four frames at 12 a second make a loop of a third of a second, so with 10 ms steps a frame
    // lasts eight or nine updates.
    WriteFile(root / "game/Res/resdb/resources.xml",
              "<ResourceManifest>\n<Resources id=\"map\">\n"
              "<Font id=\"FONT_DEFAULT\" path=\"res/fonts/DejaVuSans.ttf\" size=\"18\"/>\n"
              "<Image id=\"IMAGE_GRID\" path=\"res/images/grid.png\" rows=\"2\" cols=\"2\"/>\n"
              "<Animation id=\"ANIM_GRID\" imgname=\"IMAGE_GRID\" frames=\"0-3\" fps=\"12\" looped=\"\"/>\n"
              "</Resources>\n</ResourceManifest>\n");
    // The font comes from the system; where it is not installed, the stream yields nothing and the
    // copy is an empty file.
    std::ifstream font("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    WriteFile(root / "game/Res/fonts/DejaVuSans.ttf", std::string(std::istreambuf_iterator<char>(font), {}));
    WriteFile(root / "game/Res/images/grid.png", GridPng());
    WriteFile(root / "game/Res/resdb/strings.xml", "<Stringlist lang=\"en\">\n</Stringlist>\n");
    WriteFile(root / "game/Res/resdb/sounds.ini", "");
    return root;
}

// Places everything by arithmetic on the index, so each run draws the same scene. The multipliers
// share no factor with the scene's sides, which spreads the objects: sprite 100 lands at x = 3700
// % 1024 = 628, y = 5300 % 768 = 692, with 100 % 32 = 4 as the first argument.
void FillScene(Mire::QuibScene &scene) {
    for (int i = 0; i < kSprites; ++i) {
        auto *sprite = new Mire::AnimSprite(&scene);
        sprite->Setup(i % 32, float((i * 37) % 1024), float((i * 53) % 768), 48, 48);
        scene.AddToRender(0, sprite);
        // Still sprites use cells 1 to 3, because an index with remainder 0 takes the animation
        // instead.
        if (i % 4 == 0)
            sprite->SetAnimation(L"ANIM_GRID", true);
        else
            sprite->SetImage(L"IMAGE_GRID", i % 4);
        // Multiples of 360 get angle 0, so 194 of these 200 sprites are really at an angle.
        if (i % 10 == 0) sprite->SetRotation(float(i % 360));
    }
    for (int i = 0; i < kTexts; ++i) {
        auto *text = new Mire::Text(&scene);
        text->Setup(i % 32, float((i * 71) % 1024), float((i * 29) % 768), 220, 24);
        scene.AddToRender(0, text);
        text->SetFontSize(18);
        // Every text is different, so no two can share one laid-out string.
        text->SetText(L"Lantern " + std::to_wstring(i));
        text->mAlignment = i % 3;
    }
}

void BM_SceneFrame(benchmark::State &state) {
    const std::filesystem::path root = MakeTree();
    // Set before the application is constructed, so that its data goes to the temporary home
    // instead of the user's.
    setenv("XDG_DATA_HOME", (root / "home").c_str(), 1);
    const std::string game = (root / "game").string();
    const std::filesystem::path previous = std::filesystem::current_path();
    {
        BenchApp app;
        // Widens byte by byte, which keeps the path intact as long as it is plain ASCII.
        app.SetDataFolder(std::wstring(game.begin(), game.end()));
        if (!app.Init()) {
            state.SkipWithError("the application did not start");
            return;
        }
        app.LoadResourcesAndStrings();
        // The group has to be loaded before FillScene, whose sprites ask for its image and
        // animation by name.
        app.GetResourceManager()->LoadGroup(L"map");
        auto scene = std::make_unique<Mire::QuibScene>(&app);
        FillScene(*scene);
        app.GetWidgetManager()->AddWidget(scene.get());
        // One frame outside the timing takes the costs of the first drawing.
        app.RunFrame();
        for (auto _ : state) {
            // Moves the clock by one 10 ms step; without it the frame would find no time passed.
            app.now += 10;
            app.RunFrame();
        }
        state.SetItemsProcessed(state.iterations() * (kSprites + kTexts));
        // The same total as the items, divided by the measured time: 100 iterations in half a
        // second give 440,000.
        state.counters["objects/s"] =
            benchmark::Counter(double(state.iterations()) * (kSprites + kTexts), benchmark::Counter::kIsRate);
        // The widget manager was given a plain pointer, so the scene is taken out before it is
        // destroyed, and destroyed while the application it was built on is still running.
        app.GetWidgetManager()->RemoveWidget(scene.get());
        scene.reset();
        app.Shutdown();
    }
    // Steps out of the tree before removing it, once the application's scope has closed.
    std::filesystem::current_path(previous);
    std::error_code error;
    std::filesystem::remove_all(root, error);
}
BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return RunHeadlessBenchmarks(argc, argv); }
