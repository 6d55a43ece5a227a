// The shared text batch across windows: a closing window releases the storage of its device's batches,
// and a later window of the same run (of either renderer) must still show text.
#include "media/KTrueText.h"
#include "platform/KFactory.h"
#include "platform/KWindowDirect3D.h"
#include "tests/media/TextTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Frames are shown through SDL's software renderer: an OpenGL one would load the driver libraries and
// unload them with the window, which leaves their allocations without a name to suppress.
const bool gSoftwarePresentation =
    setenv("SDL_RENDER_DRIVER", "software", 1) == 0 && setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1) == 0;

constexpr int kWidth = 160, kHeight = 60;

int LitPixels(const std::vector<uint32_t> &frame) {
    int lit = 0;
    for (uint32_t p : frame)
        if (((p >> 16) & 0xFF) > 0x80 || ((p >> 8) & 0xFF) > 0x80 || (p & 0xFF) > 0x80) ++lit;
    return lit;
}

TEST(TextBatch, EveryWindowOfTheRunShowsText) {
    ASSERT_TRUE(gSoftwarePresentation);
    const int previousRenderer = KFactory::getRendererType();
    KTrueText::buildGlyphSet(TextTest::PrintableAscii().c_str());
    for (int round = 1; round <= 2; ++round) {
        std::unique_ptr<KWindowDirect3D> window(
            static_cast<KWindowDirect3D *>(KFactory::createKWindow(K_DIRECT3D9)));
        ASSERT_TRUE(window->createWindowAndDevice(kWidth, kHeight, 32, true, "text batch"));
        window->setClearColor(0, 0, 0, 1);
        window->setView2D(0, 0, 0, 1, true);
        {
            KTrueText face(TextTest::DejaVuPath());
            face.setSize(24);
            face.drawStringFromLeft(u"Mire", 10, 10, 0, K_TEXT_UTF16);
        }
        std::vector<uint32_t> frame;
        ASSERT_TRUE(window->getBackBufferAsImage(kWidth, kHeight, frame));
        EXPECT_GT(LitPixels(frame), 100) << "window " << round;
    }
    // Later tests draw on the shared OpenGL window: pictures and batches are made for it again.
    if (previousRenderer == K_OPENGL) delete KFactory::createKWindow(K_OPENGL);
}

} // namespace
