// The start-up application passes no debug key to the framework: in debug mode too, none of the keys
// acts, so the overlays, the coordinate box, the speed keys and the screenshots stay idle.
#include "framework/MireDebug.h"
#include "frontend/MireStartupApp.h"

#include <gtest/gtest.h>

namespace {

TEST(MireStartupAppTest, DebugKeysStayInactiveInDebugMode) {
    Mire::StartupApp app;
    app.SetDebugToggle(true);
    for (int key : {Mire::kKeyF1, Mire::kKeyF2, Mire::kKeyF3, Mire::kKeyF8, Mire::kKeyF9, Mire::kKeyF11,
                    Mire::kKeyPageUp, Mire::kKeyPageDown})
        EXPECT_FALSE(app.HandleDebugKey(key)) << key;
    EXPECT_EQ(app.debugOverlayMode, 0);
    EXPECT_FALSE(app.showCoordinates);
    EXPECT_EQ(app.GetGameSpeed(), 100);
}

} // namespace
