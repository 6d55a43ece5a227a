// A settings file the disk refuses, met in the running application: losing the focus writes the
// settings, and a write that fails tells the player once, until a write succeeds again.
#include "tests/framework/AppFixture.h"

#include "host/HostWindow.h"
#include "platform/KWindow.h"
#include "tests/framework/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

class AppSaveFailure : public AppTest::AppTreeTest {
protected:
    void LoseAndRegainFocus() {
        app->GetWindow()->getHostWindow()->injectFocus(false);
        app->RunFrame();
        app->GetWindow()->getHostWindow()->injectFocus(true);
        app->RunFrame();
    }
    static size_t Count(const std::string &line) {
        const auto lines = LogLines();
        return size_t(std::count(lines.begin(), lines.end(), line));
    }
    std::unique_ptr<AppTest::TestApp> app = MakeApp();
};

TEST_F(AppSaveFailure, AnUnwritableSettingsFileIsToldOnceUntilAWriteSucceeds) {
    ASSERT_TRUE(app->Init());
    const std::string settings = AppDataFolder() + "settings.xml";
    const std::string box = MireTest::BoxLine(
        "Save Error", "The settings could not be saved to '" + settings +
                          "'. The previous settings are kept; the game tries again at the next save.");
    LoseAndRegainFocus();
    ASSERT_TRUE(std::filesystem::is_regular_file(settings));

    std::filesystem::remove(settings);
    std::filesystem::create_directories(settings + "/in-the-way");
    LoseAndRegainFocus();
    LoseAndRegainFocus();
    EXPECT_EQ(Count(box), 1u);

    std::filesystem::remove_all(settings);
    LoseAndRegainFocus(); // the next write tries again
    EXPECT_TRUE(std::filesystem::is_regular_file(settings));
    std::filesystem::remove(settings);
    std::filesystem::create_directories(settings + "/in-the-way");
    LoseAndRegainFocus();
    EXPECT_EQ(Count(box), 2u);
    std::filesystem::remove_all(settings);
}

} // namespace
