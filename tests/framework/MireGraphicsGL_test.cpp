// The drawing context on the OpenGL renderer (the offscreen video driver): three fixture scenes
// (primitives and a widget tree, pictures, text) are read back and compared with committed reference
// frames within a tolerance of 6 per channel on at most 0.5% of the pixels.
//
// The references tests/data/framework/graphics_{scene,pictures,text}.png were written by these tests with
// the system's own PNG encoder (run with MIRE_WRITE_REFERENCE_FRAMES=1) and checked by eye.
#include "framework/MireGraphics.h"
#include "framework/MireTransform.h"
#include "framework/MireWidget.h"
#include "framework/MireWidgetManager.h"
#include "media/KText.h"
#include "media/MireFont.h"
#include "media/MireImage.h"
#include "media/MireImageCache.h"
#include "platform/KFactory.h"
#include "platform/KGraphic.h"
#include "platform/KImage.h"
#include "platform/KTextEncoding.h"
#include "platform/MireString.h"
#include "platform/gl/KWindowGL.h"
#include "tests/support/FrameReference.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 320, kHeight = 240;

// One window per test process, never closed (closing the last OpenGL window unloads the driver, whose
// left-over allocations then can't be told from ours).
KWindowGL *sharedWindow = nullptr;

KWindowGL *OpenWindow() {
    static bool tried = false;
    if (!tried) {
        tried = true;
        auto *created = static_cast<KWindowGL *>(KFactory::createKWindow(K_OPENGL));
        if (created && created->createWindowAndDevice(kWidth, kHeight, 32, true, "graphics"))
            sharedWindow = created;
        else
            delete created;
    }
    return sharedWindow;
}

// A panel that clips its children and draws a frame; a child that draws a polygon partly outside it.
class Panel : public Mire::Widget {
public:
    void Draw(Mire::Graphics *g) override {
        g->SetColor(Mire::Color(40, 40, 90, 255));
        g->FillRect(0, 0, mWidth, mHeight);
        g->SetColor(Mire::Color(220, 220, 220, 255));
        g->DrawRect(0, 0, mWidth - 1, mHeight - 1);
    }
};

class Star : public Mire::Widget {
public:
    void Draw(Mire::Graphics *g) override {
        const Mire::Point star[5] = {{30, 0}, {48, 56}, {0, 20}, {60, 20}, {12, 56}};
        g->SetColor(Mire::Color(250, 200, 30, 255));
        g->PolyFill(star, 5); // self-intersecting: the even-odd rule leaves the middle empty
    }
};

void DrawScene(Mire::Graphics &g) {
    // Background and a grid of lines.
    g.SetColor(Mire::Color(20, 60, 20, 255));
    g.FillRect(0, 0, kWidth, kHeight);
    g.SetColor(Mire::Color(90, 160, 90, 255));
    for (int x = 0; x < kWidth; x += 40)
        g.DrawLine(x, 0, x, kHeight);
    g.DrawLine(0, 0, kWidth - 1, kHeight - 1);

    // The state stack: a translated, clipped, additive block is undone by PopState.
    g.PushState();
    g.Translate(200, 20);
    g.ClipRect(0, 0, 50, 30);
    g.SetDrawMode(1);
    g.SetColor(Mire::Color(200, 0, 0, 255));
    g.FillRect(-10, -10, 100, 100); // cut to 50 x 30
    g.SetColor(Mire::Color(0, 0, 200, 128));
    g.FillRect(20, 10, 60, 60); // added on top of the red
    g.PopState();
    g.SetColor(Mire::Color(255, 255, 255, 128));
    g.FillRect(260, 20, 40, 30); // ordinary blending again, unclipped
    g.ClearRect(265, 25, 10, 10);

    // A convex polygon in both orientations, with a fractional translation.
    const Mire::Point diamond[4] = {{20, 150}, {50, 120}, {80, 150}, {50, 180}};
    const Mire::Point reversed[4] = {{50, 180}, {80, 150}, {50, 120}, {20, 150}};
    g.SetColor(Mire::Color(0, 180, 220, 255));
    g.PolyFill(diamond, 4);
    g.PushState();
    g.TranslateF(80.5f, 0);
    g.PolyFill(reversed, 4);
    g.PopState();

    // Outlines.
    g.SetColor(Mire::Color(255, 90, 0, 255));
    g.DrawRect(180, 120, 40, 25);
    g.DrawRect(230, 120, 0, 0);
}

class GLGraphics : public ::testing::Test {
protected:
    void SetUp() override {
        window = OpenWindow();
        if (!window) GTEST_SKIP() << "no OpenGL context with this video driver";
        window->setClearColor(0, 0, 0, 1);
        window->setView2D(0, 0, 0, 1, true);
    }
    KWindowGL *window = nullptr;
};

// Compares the back buffer with the committed reference.
void CompareWithReference(const char *name) {
    std::vector<uint32_t> frame;
    ASSERT_TRUE(sharedWindow->readBackBufferArea(frame));
    MireTest::CompareWithReferenceFrame(frame, kWidth, kHeight,
                                        MireTest::SourceDir() + "/tests/data/framework/" + name);
}

using MireTest::WritePng;

TEST_F(GLGraphics, FixtureSceneMatchesReferenceFrame) {
    Mire::Graphics g;
    DrawScene(g);

    // A widget tree drawn by the manager: the panel clips the star.
    Mire::WidgetManager manager(nullptr);
    manager.Resize({0, 0, kWidth, kHeight}, {0, 0, kWidth, kHeight});
    Panel panel;
    panel.Resize(180, 160, 100, 60);
    Star star;
    star.Resize(60, 10, 61, 57);
    panel.AddWidget(&star);
    manager.AddWidget(&panel);
    EXPECT_TRUE(manager.DrawScreen(&g));
    manager.RemoveAllWidgets();

    CompareWithReference("graphics_scene.png");
}

// Opaque pixels 0xAABBGGRR, the layout of decoded pictures.
constexpr uint32_t Rgb(int r, int g, int b) {
    return 0xFF000000u | uint32_t(b) << 16 | uint32_t(g) << 8 | uint32_t(r);
}

// A picture filled by code.
std::unique_ptr<Mire::MireImage> Painted(int w, int h, uint32_t (*pixel)(int x, int y)) {
    auto image = std::make_unique<Mire::MireImage>(w, h);
    uint32_t *bits = image->GetBits();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bits[y * w + x] = pixel(x, y);
    image->BitsChanged();
    return image;
}

TEST_F(GLGraphics, PictureSceneMatchesReferenceFrame) {
    // A picture with an alpha companion file: a red-to-blue ramp with an arrow notch, shaped by a disc.
    const std::string dir = MireTest::MakeTempDir("pictures");
    WritePng(dir + "/ball.png", 32, 32, false, [](int x, int y) {
        return (y > 12 && y < 19 && x > 20) ? Rgb(255, 255, 255) : Rgb(255 - x * 8, 60, x * 8);
    });
    WritePng(dir + "/ball_.png", 32, 32, false, [](int x, int y) {
        const int a = std::hypot(x - 15.5, y - 15.5) < 15 ? 255 : 0;
        return Rgb(a, a, a);
    });
    Mire::ImageManager cache;
    auto ball = cache.GetSharedImage(Mire::WidenString(dir + "/ball"), L"");
    ASSERT_TRUE(ball.Get());
    ASSERT_EQ(ball.Get()->GetAlphaPath(), Mire::WidenString(dir + "/ball_.png"));
    // A coloured, mirrored, turned and scaled copy through the cache's pixel changes.
    auto copy = cache.GetSharedImage(Mire::WidenString(dir + "/ball"), L"copy");
    ASSERT_TRUE(copy.Get());
    Mire::ImageManager::ColorizeImage({255, 255, 80, 255}, copy.Get());
    Mire::ImageManager::MirrorImageX(copy.Get());
    ASSERT_TRUE(Mire::ImageManager::CreateRotatedImage(copy.Get(), 90));
    ASSERT_TRUE(Mire::ImageManager::ScaleImage(copy.Get(), 1.5f, 1.5f));

    auto checker =
        Painted(16, 16, [](int x, int y) { return (x / 4 + y / 4) % 2 ? Rgb(70, 70, 80) : Rgb(40, 40, 50); });
    auto cels = Painted(32, 32, [](int x, int y) {
        static const uint32_t colours[4] = {Rgb(230, 40, 40), Rgb(40, 230, 40), Rgb(40, 40, 230),
                                            Rgb(230, 230, 40)};
        return (x % 16 == 0 || y % 16 == 0) ? Rgb(0, 0, 0) : colours[(y / 16) * 2 + x / 16];
    });
    cels->SetNumCols(2);
    cels->SetNumRows(2);
    cels->SetNumCels(4);
    auto frame = Painted(24, 24, [](int x, int y) {
        const bool border = x < 8 || y < 8 || x >= 16 || y >= 16;
        const bool corner = (x < 8 || x >= 16) && (y < 8 || y >= 16);
        return corner ? Rgb(200, 60, 60) : border ? Rgb(220, 200, 120) : Rgb(90, 90, 90);
    });

    Mire::Graphics g;
    g.SetLinearFilter(false);
    g.DrawImageStretched(checker.get(), 0, 0, kWidth, kHeight);

    g.DrawImage(ball.Get(), 10, 10);
    g.DrawImageMirrorAt(ball.Get(), 50, 10, true);
    g.DrawImageRotated(ball.Get(), 90, 10, 30);
    g.PushState();
    g.SetColorizeImages(true);
    g.SetColor(Mire::Color(255, 0, 0, 128)); // tinted red at half opacity
    g.DrawImage(ball.Get(), 130, 10);
    g.SetColorizeImages(false);
    g.SetDrawMode(1); // additive, twice
    g.DrawImage(ball.Get(), 170, 10);
    g.DrawImage(ball.Get(), 170, 10);
    g.PopState();
    g.DrawImage(copy.Get(), 210, 5);

    for (int cel = 0; cel < 5; ++cel) // cel 4 wraps to cel 0
        g.DrawImageCel(cels.get(), 10 + cel * 20, 60, cel);
    g.DrawImageCelStretched(cels.get(), Mire::Rect(120, 60, 32, 16), 1, 1);
    g.DrawImageCelAt(cels.get(), 160, 60, 3, 0); // column 3 wraps to 1

    g.DrawImageBoxWhole(Mire::Rect(10, 90, 150, 60), frame.get());
    g.DrawImageBox(Mire::Rect(0, 0, 24, 24), Mire::Rect(170, 90, 40, 100), frame.get());

    Mire::Transform t;
    t.Scale(2, 1);
    t.RotateDeg(45);
    g.DrawImageTransform(ball.Get(), t, 260, 120);

    // Clipping and the translation apply to pictures too.
    g.PushState();
    g.Translate(10, 160);
    g.ClipRect(0, 0, 60, 20);
    g.DrawImageStretched(cels.get(), 0, 0, 80, 60);
    g.PopState();

    // A context on a picture: drawing lands in the picture, which is then drawn on the screen. The
    // screen's clip is still set when the picture becomes the target.
    Mire::MireImage target;
    target.Create(64, 48);
    KGraphic *targetGraphic = target.GetKGraphic();
    ASSERT_TRUE(targetGraphic);
    ASSERT_TRUE(targetGraphic->createRenderTarget(64, 48, true, true, false));
    {
        Mire::Graphics inside(&target);
        inside.SetColor(Mire::Color(30, 160, 160, 255));
        inside.FillRect(0, 0, 64, 48);
        inside.SetColor(Mire::Color(250, 250, 250, 255));
        inside.FillRect(4, 4, 8, 30);
        inside.DrawImage(ball.Get(), 20, 8);
    }
    g.DrawImage(&target, 90, 175);
    EXPECT_EQ(Mire::Graphics::GetCurrentRenderTarget(), nullptr); // the screen's context ended it
    CompareWithReference("graphics_pictures.png");
}

// A bitmap font of the letters a to z and space: one page of 8 x 12 cells in blocky shapes, written as a
// picture and a "GlyphFont" table.
std::string WriteBitmapFont(const std::string &dir) {
    WritePng(dir + "/page.png", 128, 24, true, [](int x, int y) -> uint32_t {
        const int letter = (y / 12) * 16 + x / 8, cx = x % 8, cy = y % 12;
        if (letter >= 26 || cx == 7 || cy < 2) return 0;
        const bool on = cy == 11 || cx == 0 || (cx + cy + letter) % 4 == 0;
        return on ? 0xFFFFFFFFu : 0;
    });
    std::string xml = "<GlyphFont ascent=\"9\" descent=\"2\" height=\"14\" name=\"Blocky\" size=\"12\">\n"
                      "<ImagePlanes><Plane id=\"0\" path=\"" +
                      dir + "/page.png\"/></ImagePlanes>\n<FontTable>\n";
    for (int letter = 0; letter < 26; ++letter) {
        const int sx = (letter % 16) * 8, sy = (letter / 16) * 12;
        xml += "<Char code=\"" + std::string(1, char('a' + letter)) + "\" graphic_id=\"0\" sx1=\"" +
               std::to_string(sx) + "\" sy1=\"" + std::to_string(sy) + "\" sx2=\"" + std::to_string(sx + 8) +
               "\" sy2=\"" + std::to_string(sy + 12) + "\" advance=\"8\" x_offset=\"0\" y_offset=\"0\"/>\n";
    }
    xml +=
        "<Char code=\" \" graphic_id=\"0\" sx1=\"120\" sy1=\"12\" sx2=\"120\" sy2=\"12\" advance=\"5\"/>\n";
    xml += "</FontTable>\n</GlyphFont>\n";
    MireTest::WriteFileBytes(dir + "/blocky.xml", xml);
    return dir + "/blocky.xml";
}

TEST_F(GLGraphics, TextSceneMatchesReferenceFrame) {
    KText::defaultEncoding = K_TEXT_UTF16; // as the application's initialisation sets it
    Mire::ImageManager images;
    Mire::MireFont::SetImageManager(&images);
    const std::string dir = MireTest::MakeTempDir("fonts");
    Mire::MireFont bitmap(Mire::WidenString(WriteBitmapFont(dir)));
    ASSERT_TRUE(bitmap.GetFace());
    Mire::MireFont outline(L"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    ASSERT_TRUE(outline.GetFace());
    ASSERT_TRUE(outline.SetPixelHeight(12));
    Mire::MireFont small(L"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    ASSERT_TRUE(small.SetPixelHeight(9));

    Mire::Graphics g;
    g.SetColor(Mire::Color(25, 25, 40, 255));
    g.FillRect(0, 0, kWidth, kHeight);

    g.SetColor(Mire::Color(255, 255, 255, 255));
    g.SetFont(&bitmap);
    g.DrawString(L"bitmap glyphs abc xyz", 6, 4);
    g.SetFont(&outline);
    g.SetColor(Mire::Color(255, 230, 150, 255));
    g.DrawString(L"TrueType text: caf\u00e9", 6, 20);
    g.DrawColorCodedString(L"^FF6060.red ^60FF60.green ^6060FF.blue ^oldclr.again", 6, 38);

    // Wrapped boxes with colour codes in each alignment.
    const std::wstring words = L"The quick ^FF8040.brown fox^oldclr. jumps over the ^40C0FF.lazy^oldclr. dog";
    g.SetFont(&small);
    g.SetColorCodes(true);
    for (int justification = -1; justification <= 1; ++justification) {
        const Mire::Rect box(6 + (justification + 1) * 104, 60, 100, 70);
        g.SetColor(Mire::Color(90, 90, 120, 255));
        g.DrawRect(box);
        g.SetColor(Mire::Color(240, 240, 240, 255));
        g.WriteWordWrapped(box, words, -1, justification, true);
    }
    g.SetColorCodes(false);

    // The bitmap font wrapped through the face's own text box, and a clipped, translated line.
    g.SetFont(&bitmap);
    g.SetColor(Mire::Color(150, 255, 150, 255));
    const std::wstring block = L"a block of bitmap words laid out by the face itself";
    const int height = g.WriteWordWrappedBlock(block, 6, 150, 150, -1, 0, true);
    EXPECT_GT(height, 0);
    EXPECT_EQ(g.GetWordWrappedBlockHeight(block, 150, -1, 0), height);
    g.PushState();
    g.Translate(180, 150);
    g.ClipRect(0, 0, 100, 40);
    g.SetColor(Mire::Color(200, 200, 255, 255));
    g.DrawRect(0, 0, 99, 39);
    g.SetFont(&outline);
    g.SetColor(Mire::Color(255, 255, 255, 255));
    g.DrawString(L"clipped at the edge of its box", 4, 4);
    g.DrawStringBoxed(L"boxed", 4, 20);
    g.PopState();
    Mire::MireFont::SetImageManager(nullptr);
    CompareWithReference("graphics_text.png");
}

} // namespace
