#include "tests/objects/MediaTestApp.h"

#include "framework/MireWidget.h"
#include "framework/MireWidgetManager.h"
#include "tests/support/TestSupport.h"

namespace MediaTest {

MediaTestApp::MediaTestApp(int width, int height) {
    SetWindowSize(width, height);
    widgetManager = std::make_unique<Mire::WidgetManager>(this);
}

MediaTestApp::~MediaTestApp() {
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
