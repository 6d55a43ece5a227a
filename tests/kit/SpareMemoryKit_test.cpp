// What a left scene used goes back to the system once the next scene runs: the device keeps none of
// the left scene's texture memory for later changes (the game keeps nothing across devices either).
#include "tests/kit/SceneKit.h"

#include "frontend/MirethorneApp.h"
#include "host/softdevice/SoftDevice.h"
#include "host/softdevice/SoftDeviceShared.h"
#include "platform/KWindowDirect3D.h"

#include <gtest/gtest.h>

namespace {

TEST(SpareMemoryKit, NoTextureMemoryOfALeftSceneIsKept) {
    SceneKit::Kit kit;
    ASSERT_TRUE(kit.Start());
    // The game's setting: nothing is kept for devices made later (the kit's next start keeps its own).
    Host::KeepTexelsAcrossDevices(0);
    auto *window = dynamic_cast<KWindowDirect3D *>(kit.App()->GetWindow());
    ASSERT_TRUE(window && window->device());
    const Host::SoftDevice *device = window->device();
    for (const char *scene : {"PH_Yard", "PH_Hub", "PH_MiniGames", "PH_Yard"}) {
        SCOPED_TRACE(scene);
        ASSERT_TRUE(kit.EnterScene(scene));
        kit.DrawNow();
        kit.Step(5);
        EXPECT_EQ(device->keptTexelBytes(), 0u);
    }
}

} // namespace
