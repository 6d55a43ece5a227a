#include "tests/objects/MediaTestApp.h"

#include "framework/MireWidget.h"
#include "framework/MireWidgetManager.h"
#include "media/KSound.h"
#include "tests/support/TestSupport.h"

#include <cstdlib>
#include <filesystem>

namespace MediaTest {

MediaTestApp::MediaTestApp(int width, int height, bool window, bool openGL) {
    SetWindowSize(width, height);
    waitForVSync = false;
    if (!window) {
        widgetManager = std::make_unique<Mire::WidgetManager>(this);
        return;
    }
    setenv("SDL_VIDEODRIVER", openGL ? "offscreen" : "dummy", 1);
    KSoundSetup setup;
    setup.mixer.nullOutput = true;
    setup.mixer.clock = [](void *) -> uint64_t { return 0; };
    setup.refillThread = false;
    KSound::configure(setup);
    if (!openGL) setenv("MIRE_SOFTWARE_DEVICE", "1", 1);
    const std::filesystem::path previous = std::filesystem::current_path();
    const std::string data = MireTest::BinaryDir();
    SetDataFolder(std::wstring(data.begin(), data.end()));
    started = Init() && LoadResourcesAndStrings();
    std::filesystem::current_path(previous);
}

MediaTestApp::~MediaTestApp() {
    ProcessDeferredDeletes();
    if (started) {
        const std::filesystem::path previous = std::filesystem::current_path();
        Shutdown();
        std::filesystem::current_path(previous);
    } else {
        PreShutdown();
    }
}

void MediaTestApp::PreShutdown() {
    ProcessDeferredDeletes();
    Mire::WidgetManager *manager = GetWidgetManager();
    while (!manager->mWidgets.empty()) {
        Mire::Widget *widget = manager->mWidgets.front();
        manager->RemoveWidget(widget);
        delete widget;
    }
}

std::wstring TreeFontPath() {
    const std::string path = MireTest::BinaryDir() + "/Res/Fonts/DejaVuSans.ttf";
    return std::wstring(path.begin(), path.end());
}

} // namespace MediaTest
