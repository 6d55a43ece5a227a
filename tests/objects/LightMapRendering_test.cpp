// A synthetic scene drawn by the scene base through the application's window: sprites, a text, a frame
// animation, a light map and a cross-fade over the placeholder tree's pictures. The software device and
// OpenGL draw it against one committed reference frame (tests/data/objects/light_scene.png; written by
// the software device with MIRE_WRITE_REFERENCE_FRAMES=1), so both agree within the tolerance.
#include "objects/CrossFade.h"
#include "objects/LightMap.h"

#include "framework/MireResourceManager.h"
#include "framework/MireWidgetManager.h"
#include "objects/QuibScene.h"
#include "objects/Text.h"
#include "platform/KFactory.h"
#include "platform/KWindow.h"
#include "tests/objects/MediaTestApp.h"
#include "tests/support/FrameReference.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kWidth = 320, kHeight = 240;

std::string ReferencePath() {
    return MireTest::SourceDir() + "/tests/data/objects/light_scene.png";
}

// Builds the scene in the application, draws one frame and reads it back (empty on failure).
std::vector<uint32_t> DrawLightScene(MediaTest::MediaTestApp &app) {
    app.GetResourceManager()->LoadGroup(L"menu");
    auto *scene = new Mire::QuibScene(&app);
    auto place = [&](Mire::BaseGameObj *obj, int layer, float x, float y, float w, float h) {
        obj->Setup(layer, x, y, w, h);
        obj->AddToRender(0);
    };
    auto *background = new Mire::Sprite(scene);
    background->SetImage(L"IMAGE_MENU_BACKGROUND");
    place(background, 31, 512, 384, 1024, 768);

    auto *logo = new Mire::Sprite(scene);
    logo->SetImage(L"IMAGE_LOGO");
    place(logo, 10, 300, 560, 512, 256);

    auto *glow = new Mire::AnimSprite(scene);
    place(glow, 5, 800, 600, 200, 64);
    glow->SetAnimationAt(L"ANIM_BUTTON_GLOW", 1);

    auto *title = new Mire::Text(scene);
    place(title, 2, 260, 120, 480, 100);
    title->SetFont(L"FONT_TRUETYPE", 90);
    title->SetColor(250, 230, 120, 255);
    title->SetText(L"Mirethorne");

    auto *light = new Mire::SceneLightMap(scene);
    light->SetStaticImage(L"IMAGE_MENU_BUTTON");
    light->SetPulse(160, 40, 1, 0);
    place(light, 1, 800, 200, 300, 120);

    auto *day = new Mire::Sprite(scene);
    day->SetImage(L"IMAGE_MAP_BACK");
    place(day, 4, 200, 300, 240, 180);
    auto *night = new Mire::Sprite(scene);
    night->SetImage(L"IMAGE_LOGO");
    night->SetColor(90, 120, 255, 255);
    place(night, 3, 200, 300, 240, 180);
    auto *crossFade = new Mire::CrossFadeLightMap(scene, day, night, 5, 5);
    crossFade->mInstant = true;
    scene->ProcessPendingLists();
    crossFade->Start(true); // phase 0 at once: day 40, night 200
    // One frame of updates, as the main loop runs them before it draws.
    scene->Update();
    scene->UpdateSmooth(1.0f);

    app.GetWidgetManager()->AddWidget(scene);
    app.GetWidgetManager()->MarkAllDirty();
    app.Draw(app.GetGraphics());
    std::vector<uint32_t> frame;
    const std::string path = MireTest::MakeTempDir("frame") + "/frame.png";
    if (app.GetWindow()->saveBackBuffer(path.c_str(), K_IMAGE_PNG, 0, 0)) {
        const std::string bytes = MireTest::ReadFileBytes(path);
        KImage image;
        if (KImage::decodeFromMemory(K_IMAGE_PNG, reinterpret_cast<const unsigned char *>(bytes.data()),
                                     bytes.size(), &image) &&
            image.width == kWidth && image.height == kHeight)
            frame.assign(image.pixels, image.pixels + size_t(kWidth) * kHeight);
    }
    EXPECT_EQ(day->mAlpha, 40);
    EXPECT_EQ(night->mAlpha, 200);
    EXPECT_EQ(light->mAlpha, 160);
    return frame;
}

TEST(LightSceneRenderingTest, SoftwareDeviceMatchesTheReferenceFrame) {
    MediaTest::MediaTestApp app(kWidth, kHeight, true, false);
    ASSERT_TRUE(app.started);
    ASSERT_NE(app.GetRendererType(), K_OPENGL);
    const std::vector<uint32_t> frame = DrawLightScene(app);
    ASSERT_FALSE(frame.empty());
    MireTest::CompareWithReferenceFrame(frame, kWidth, kHeight, ReferencePath());
}

TEST(LightSceneRenderingTest, OpenGLMatchesTheSameReferenceFrame) {
    if (std::getenv("MIRE_WRITE_REFERENCE_FRAMES"))
        GTEST_SKIP() << "the software device writes the reference";
    MediaTest::MediaTestApp app(kWidth, kHeight, true, true);
    // SDL keeps the video driver it first started with: after a test on its dummy driver, no OpenGL.
    if (!app.started || app.GetRendererType() != K_OPENGL) GTEST_SKIP() << "no OpenGL with this video driver";
    const std::vector<uint32_t> frame = DrawLightScene(app);
    ASSERT_FALSE(frame.empty());
    MireTest::CompareWithReferenceFrame(frame, kWidth, kHeight, ReferencePath());
}

} // namespace
