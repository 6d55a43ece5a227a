// A manual check, not run by the suite: opens the game application's window on the placeholder tree,
// draws a few frames and saves the back buffer as a PNG, so a person can look at what the game shows.
//   SDL_VIDEODRIVER=x11 MIRE_HEADLESS=0 MIRE_SHOT=/tmp/mirethorne.png xvfb-run -s "-screen 0 1280x1024x24"
//     build/test/tests/mire_frontend_tests --gtest_also_run_disabled_tests
//     --gtest_filter='*SaveWindowPicture'
// (one command line).
#include "framework/MireResourceManager.h"
#include "framework/MireWidgetManager.h"
#include "frontend/MirethorneApp.h"
#include "media/MireImage.h"
#include "platform/KWindow.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

TEST(GameWindowShotTest, DISABLED_SaveWindowPicture) {
    const char *shot = std::getenv("MIRE_SHOT");
    const std::string path = shot ? shot : MireTest::MakeTempDir("shot") + "/window.png";
    const std::filesystem::path previous = std::filesystem::current_path();
    Mire::MirethorneApp app;
    const std::string data = MireTest::BinaryDir();
    app.SetDataFolder(std::wstring(data.begin(), data.end()));
    ASSERT_TRUE(app.Init());
    app.PreLoop();
    for (int frame = 0; frame < 30; ++frame)
        app.RunFrame();
    const std::wstring failure = app.GetResourceManager()->GetFailureText();
    std::printf("failure: %s\n", std::string(failure.begin(), failure.end()).c_str());
    // The picture of a frame drawn but not yet presented.
    app.GetWidgetManager()->MarkAllDirty();
    app.Draw(app.GetGraphics());
    EXPECT_TRUE(app.GetWindow()->saveBackBuffer(path.c_str(), 3, 0, 0));
    app.Shutdown();
    std::filesystem::current_path(previous);
    std::printf("window picture: %s (renderer type %d)\n", path.c_str(), app.GetRendererType());
}

} // namespace
