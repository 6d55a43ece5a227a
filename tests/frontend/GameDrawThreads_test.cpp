// The game draws its frames on several threads: as many as the player's settings ask ("DrawThreads"),
// or with none asked as many as the machine's cores allow, and the frames come out pixel for pixel as
// one thread draws them.
#include "frontend/MainMenuScene.h"
#include "host/softdevice/SoftDevice.h"
#include "host/softdevice/SoftLibrary.h"
#include "platform/KWindowDirect3D.h"
#include "tests/frontend/MenuFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

class GameDrawThreads : public MireTest::MenuFixture {
protected:
    ~GameDrawThreads() override { Host::SoftLibrary::SetDrawThreads(0); }

    Host::SoftDevice *Device() const {
        auto *window = dynamic_cast<KWindowDirect3D *>(app->GetWindow());
        return window ? window->device() : nullptr;
    }
    // The frame of the game's state as it stands (drawn and presented without an update), read back.
    std::vector<uint32_t> Frame() {
        app->Draw(app->GetGraphics());
        app->Present();
        std::vector<uint32_t> pixels;
        auto *window = dynamic_cast<KWindowDirect3D *>(app->GetWindow());
        EXPECT_TRUE(window && window->getBackBufferAsImage(app->GetWidth(), app->GetHeight(), pixels));
        return pixels;
    }
};

TEST_F(GameDrawThreads, TheMainMenuDrawnInBandsIsTheFrameOneThreadDraws) {
    ASSERT_TRUE(MireTest::WriteFileBytes(folder + "settings.xml",
                                         "<Properties>\n<Integer id=\"DrawThreads\">3</Integer>\n</Properties>\n"));
    ASSERT_NE(StartToMainMenu(), nullptr);
    ASSERT_NE(Device(), nullptr);
    EXPECT_EQ(Device()->drawThreads(), 3);
    const std::vector<uint32_t> banded = Frame();
    // A menu that drew nothing would agree with anything.
    std::vector<uint32_t> colours(banded);
    std::sort(colours.begin(), colours.end());
    ASSERT_GT(std::unique(colours.begin(), colours.end()) - colours.begin(), 50);

    Device()->setDrawThreads(1);
    const std::vector<uint32_t> single = Frame();
    ASSERT_EQ(single.size(), banded.size());
    size_t differ = 0;
    for (size_t i = 0; i < single.size(); ++i)
        differ += single[i] != banded[i];
    EXPECT_EQ(differ, 0u);
}

TEST_F(GameDrawThreads, WithNoCountAskedTheMachineChooses) {
    ASSERT_NE(StartToMainMenu(), nullptr);
    ASSERT_NE(Device(), nullptr);
    // The shipped settings leave the count to the machine: every core it may use but one.
    int asked = -1;
    EXPECT_TRUE(app->GetSettingInteger(L"DrawThreads", &asked));
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(Device()->drawThreads(), Host::SoftLibrary::DrawThreads());
}

} // namespace
