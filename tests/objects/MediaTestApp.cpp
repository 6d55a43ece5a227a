/*
 * Starts and ends an application for tests, with null sound output and a dummy or offscreen video
 * driver. For a window, the constructor prepares the environment and sound before Init, then loads
 * the resources; otherwise it returns early. The initialized flag tells the destructor whether to
 * run the full Shutdown or only delete the widgets.
 */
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
    // SDL keeps the video driver it first starts with for the whole process.
    setenv("SDL_VIDEODRIVER", openGL ? "offscreen" : "dummy", 1);
    setenv("MIRE_SOFTWARE_DEVICE", openGL ? "0" : "1", 1);
    KSoundSetup setup;
    setup.mixer.nullOutput = true;
    // The mixer's clock stands at 0 and no thread refills buffers, so sound does not depend on
    // real time.
    setup.mixer.clock = [](void *) -> uint64_t { return 0; };
    setup.refillThread = false;
    KSound::configure(setup);
    previousFolder = std::filesystem::current_path().string();
    const std::string data = MireTest::BinaryDir();
    SetDataFolder(std::wstring(data.begin(), data.end()));
    initialized = Init();
    started = initialized && LoadResourcesAndStrings();
    // The environment belongs to the process, so an OpenGL start must not leave its choice to the
    // next application.
    setenv("MIRE_SOFTWARE_DEVICE", "1", 1);
}

MediaTestApp::~MediaTestApp() {
    ProcessDeferredDeletes();
    if (initialized) {
        Shutdown();
        std::error_code error;
        std::filesystem::current_path(previousFolder, error);
    } else {
        PreShutdown();
    }
}

void MediaTestApp::PreShutdown() {
    ProcessDeferredDeletes();
    Mire::WidgetManager *manager = GetWidgetManager();
    while (manager && !manager->mWidgets.empty()) {
        Mire::Widget *widget = manager->mWidgets.front();
        // Removal comes before deletion: the loop takes the front widget until the list is empty.
        manager->RemoveWidget(widget);
        delete widget;
    }
}

bool Logged(const std::string &message) {
    std::istringstream in(MireTest::ReadFileBytes(Host::WideToUtf8(Mire::GetAppDataFolder() + L"log.txt")));
    // The first 10 characters are the time stamp; the rest must match whole.
    for (std::string line; std::getline(in, line);)
        if (line.size() > 10 && line.substr(10) == message) return true;
    return false;
}

std::wstring TreeFontPath() {
    const std::string path = MireTest::BinaryDir() + "/Res/Fonts/DejaVuSans.ttf";
    return std::wstring(path.begin(), path.end());
}

} // namespace MediaTest
