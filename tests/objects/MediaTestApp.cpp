#include "tests/objects/MediaTestApp.h"

#include "framework/MireWidget.h"
#include "framework/MireWidgetManager.h"
#include "host/HostUtf8.h"
#include "media/KSound.h"
#include "platform/MireAppData.h"
#include "tests/support/TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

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

bool Logged(const std::string &message) {
    std::istringstream in(MireTest::ReadFileBytes(Host::WideToUtf8(Mire::GetAppDataFolder() + L"log.txt")));
    for (std::string line; std::getline(in, line);)
        if (line.size() > 10 && line.substr(10) == message) return true;
    return false;
}

std::wstring TreeFontPath() {
    const std::string path = MireTest::BinaryDir() + "/Res/Fonts/DejaVuSans.ttf";
    return std::wstring(path.begin(), path.end());
}

} // namespace MediaTest
