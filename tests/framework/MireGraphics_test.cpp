// The drawing context's own arithmetic, seen through a recording pen and a recording window: the state
// stack, clip rectangles, the transform stack, line clipping, rectangles and the polygon scan conversion.
#include "framework/MireGraphics.h"
#include "framework/MireTransform.h"
#include "media/MireFont.h"
#include "media/MireImage.h"
#include "platform/KGraphic.h"
#include "platform/KWindow.h"
#include "platform/MireString.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Records the untextured primitives and the blend state they were drawn with.
class PenRecorder : public KGraphic {
public:
    struct Line {
        float x1, y1, x2, y2, r, g, b, a;
    };
    std::vector<Line> lines;
    std::vector<Line> rects;
    struct Quad {
        float uv[8], xy[8];
    };
    std::vector<Quad> quads;
    void drawImageQuad(float u1, float v1, float u2, float v2, float u3, float v3, float u4, float v4,
                       float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                       float y4) override {
        quads.push_back({{u1, v1, u2, v2, u3, v3, u4, v4}, {x1, y1, x2, y2, x3, y3, x4, y4}});
    }
    // Pictures drawn through a tile plan draw their triangles at once.
    void SetTiled() { pieceCount_ = 1; }
    void SetSize(float w, float h) {
        width_ = w;
        height_ = h;
    }

    bool createRenderTarget(int, int, bool, bool, bool) override { return false; }
    void beginRenderToTarget() override { ++begun; }
    void endRenderToTarget() override { ++ended; }
    int begun = 0, ended = 0;
    bool isRenderTargetLost() override { return false; }
    bool copyFromBackBuffer(PixelFilter, bool, const KTileRecord *) override { return false; }
    void drawPoint(float, float, float, float, float, float) override {}
    void drawLine(float x1, float y1, float x2, float y2, float r, float g, float b, float a) override {
        lines.push_back({x1, y1, x2, y2, r, g, b, a});
    }
    void drawRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a) override {
        rects.push_back({x1, y1, x2, y2, r, g, b, a});
    }
    void drawQuad(float, float, float, float, float, float, float, float, float, float, float,
                  float) override {}
    void drawImageTwoTextures(float, float, float, float, KGraphic *, float, float, float, float, float,
                              float, float, float, bool, bool) override {}
    float getTexelScaleX() override { return 1; }
    float getTexelScaleY() override { return 1; }

    // Pixels covered by the recorded spans (each a line from (first, row) to (first + length, row)).
    std::set<std::pair<int, int>> SpanPixels() const {
        std::set<std::pair<int, int>> pixels;
        for (const Line &l : lines)
            for (int x = int(l.x1); x < int(l.x2); ++x)
                pixels.insert({x, int(l.y1)});
        return pixels;
    }

protected:
    void drawTexturePart(int, float, float, float, float, const DrawFrame &, float, float, float, float, bool,
                         bool, bool, float) override {}
    void drawTextureTriangles(int, const float *, const float *, int) override {}
    bool needsSquareTextures() const override { return false; }
    void storeTexture(int, int, int, const uint32_t *) override {}
    void storeMipLevel(int, int, int, const uint32_t *) override {}
    void releaseTexture(int) override {}
    bool readTexture(int, std::vector<uint32_t> &) override { return false; }
    const char *logPrefix() const override { return "test: "; }
};

// A game window of 200 x 100 that records what the context hands it.
class WindowRecorder : public KWindow {
public:
    WindowRecorder() : KWindow("test: ", false) {
        gameWidth_ = 200;
        gameHeight_ = 100;
        currentWindow = this;
    }
    ~WindowRecorder() override { currentWindow = nullptr; }
    bool createWindowAndDevice(int, int, int, bool, const char *, int) override { return false; }
    void setTransform2D(const float *matrix) override { transform.assign(matrix, matrix + 16); }
    void setClipRect(bool enable, float x1, float y1, float x2, float y2, bool viewport) override {
        clips.push_back({enable, x1, y1, x2, y2, viewport});
    }
    std::vector<float> transform;
    std::vector<std::tuple<bool, float, float, float, float, bool>> clips;

protected:
    void presentFrame() override {}
};

class GraphicsContext : public ::testing::Test {
protected:
    void SetUp() override { g.mPen = &pen; }
    void TearDown() override { g.mPen = nullptr; }
    WindowRecorder window;
    Mire::Graphics g;
    PenRecorder pen;
};

// A picture whose KGraphic is a recorder.
class FakePicture : public Mire::MireImage {
public:
    FakePicture(int w, int h) {
        width = w;
        height = h;
        pen.SetSize(float(w), float(h));
    }
    KGraphic *GetKGraphic() override { return &pen; }
    PenRecorder pen;
};

std::vector<int> R(const Mire::Rect &r) {
    return {r.mX, r.mY, r.mWidth, r.mHeight};
}

TEST_F(GraphicsContext, StateStackSavesEverything) {
    EXPECT_EQ(R(g.GetClipRect()), (std::vector<int>{0, 0, 200, 100}));
    EXPECT_EQ(g.GetColor(), Mire::Color(0, 0, 0, 255));
    EXPECT_TRUE(g.GetLinearFilter());
    g.PopState(); // empty stack: nothing
    EXPECT_EQ(g.GetStateDepth(), 0u);
    g.PushState();
    g.Translate(10, 10);
    g.SetColor(Mire::Color(1, 2, 3, 4));
    g.SetDrawMode(1);
    g.ClipRect(0, 0, 20, 20);
    Mire::Transform t;
    Mire::Matrix4 m;
    Mire::MatrixTranslation(m, 5, 6, 0);
    g.PushTransform(t, m);
    g.PopState();
    EXPECT_EQ(g.GetTransX(), 0);
    EXPECT_EQ(g.GetColor(), Mire::Color(0, 0, 0, 255));
    EXPECT_EQ(g.GetDrawMode(), 0);
    EXPECT_EQ(R(g.GetClipRect()), (std::vector<int>{0, 0, 200, 100}));
    EXPECT_TRUE(g.mTransformStack.empty());
}

TEST_F(GraphicsContext, ClipRectangles) {
    struct Case {
        float tx, ty;
        bool set; // SetClipRect, else ClipRect on the whole target
        Mire::Rect rect;
        std::vector<int> want;
    };
    const Case cases[] = {
        {0, 0, true, {-10, -10, 50, 50}, {0, 0, 40, 40}},
        {5.9f, 7.2f, true, {0, 0, 10, 10}, {5, 7, 10, 10}}, // the translation truncated
        {0, 0, true, {190, 90, 50, 50}, {190, 90, 10, 10}}, // cut to the target
        {0, 0, false, {300, 0, 10, 10}, {0, 0, 0, 0}},      // no overlap
        {0, 0, false, {200, 0, 10, 10}, {200, 0, 0, 10}},   // touching: a width of 0 stays
        {-3.5f, 0, false, {0, 0, 10, 10}, {0, 0, 7, 10}},
    };
    for (const Case &c : cases) {
        g.PushState();
        g.TranslateF(c.tx, c.ty);
        if (c.set)
            g.SetClipRect(c.rect);
        else
            g.ClipRect(c.rect);
        EXPECT_EQ(R(g.GetClipRect()), c.want) << c.rect.mX << "," << c.rect.mY;
        g.PopState();
    }
    // After an empty clip lines and fills draw nothing.
    g.ClipRect(300, 0, 10, 10);
    g.DrawLine(0, 0, 50, 50);
    g.FillRect(0, 0, 50, 50);
    Mire::Point tri[3] = {{0, 0}, {50, 0}, {0, 50}};
    g.PolyFill(tri, 3);
    EXPECT_TRUE(pen.lines.empty());
    EXPECT_TRUE(pen.rects.empty());
    g.ClearClipRect();
    EXPECT_EQ(R(g.GetClipRect()), (std::vector<int>{0, 0, 200, 100}));
}

TEST_F(GraphicsContext, TransformsReachTheWindow) {
    Mire::Transform t;
    Mire::Matrix4 a, b;
    Mire::MatrixTranslation(a, 10, 0, 0);
    Mire::MatrixScaling(b, 2, 2, 1);
    g.SetTransform(t, a);
    g.PushTransform(t, b); // b acts first, then a: (1, 0) -> (2, 0) -> (12, 0)
    g.FillRect(0, 0, 1, 1);
    ASSERT_EQ(window.transform.size(), 16u);
    EXPECT_FLOAT_EQ(window.transform[0], 2);
    EXPECT_FLOAT_EQ(window.transform[12], 10);
    ASSERT_FALSE(window.clips.empty());
    EXPECT_EQ(window.clips.back(), std::make_tuple(true, 0.f, 0.f, 200.f, 100.f, false));
    g.PopTransform();
    g.FillRect(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(window.transform[0], 1);
    EXPECT_FLOAT_EQ(window.transform[12], 10);
    g.ClearTransforms(); // the window gets the identity at once
    EXPECT_FLOAT_EQ(window.transform[12], 0);
    EXPECT_TRUE(g.mTransformStack.empty());
}

TEST_F(GraphicsContext, LinesAndRectangles) {
    g.SetColor(Mire::Color(255, 0, 0, 255));
    g.DrawRect(0, 0, 10, 5);
    ASSERT_EQ(pen.lines.size(), 4u);
    // The right edge runs from row 0 to row 6.
    EXPECT_EQ(std::vector<float>({pen.lines[1].x1, pen.lines[1].y1, pen.lines[1].x2, pen.lines[1].y2}),
              std::vector<float>({10, 0, 10, 6}));
    EXPECT_FLOAT_EQ(pen.lines[0].r, 1);
    pen.lines.clear();

    // A line is cut where it leaves the inclusive clip rectangle; the float translation is kept.
    g.TranslateF(0.5f, 0);
    g.SetClipRect(0, 0, 20, 20); // at x 0 after truncating the translation: columns 0..19
    g.DrawLine(-10, 5, 40, 5);
    ASSERT_EQ(pen.lines.size(), 1u);
    EXPECT_FLOAT_EQ(pen.lines[0].x1, 0);
    EXPECT_FLOAT_EQ(pen.lines[0].x2, 19);
    g.DrawLine(30, 30, 40, 40); // wholly outside
    EXPECT_EQ(pen.lines.size(), 1u);

    // Alpha 0 draws nothing; ClearRect fills black and keeps the colour.
    g.SetColor(Mire::Color(255, 255, 255, 0));
    g.DrawLine(0, 0, 5, 5);
    g.FillRect(0, 0, 5, 5);
    EXPECT_EQ(pen.lines.size(), 1u);
    EXPECT_TRUE(pen.rects.empty());
    g.ClearRect(2, 3, 100, 4);
    ASSERT_EQ(pen.rects.size(), 1u);
    EXPECT_EQ(std::vector<float>({pen.rects[0].x1, pen.rects[0].y1, pen.rects[0].x2, pen.rects[0].y2,
                                  pen.rects[0].r, pen.rects[0].a}),
              std::vector<float>({2, 3, 20, 7, 0, 1}));
    EXPECT_EQ(g.GetColor(), Mire::Color(255, 255, 255, 0));
}

TEST_F(GraphicsContext, PolygonFillAtPixelCentresEvenOdd) {
    auto fill = [&](std::vector<Mire::Point> points) {
        pen.lines.clear();
        g.PolyFill(points.data(), int(points.size()));
        return pen.SpanPixels();
    };
    g.SetColor(Mire::Color(0, 255, 0, 255));
    const auto square = fill({{2, 2}, {6, 2}, {6, 5}, {2, 5}});
    EXPECT_EQ(square.size(), 12u); // columns 2..5, rows 2..4
    EXPECT_TRUE(square.count({2, 2}) && square.count({5, 4}));
    EXPECT_FALSE(square.count({6, 2}) || square.count({2, 5}));
    EXPECT_EQ(fill({{2, 5}, {6, 5}, {6, 2}, {2, 2}}), square); // either direction

    // A bow tie: the two triangles fill, the crossing point's neighbourhood by the even-odd rule.
    const auto bow = fill({{0, 0}, {10, 10}, {10, 0}, {0, 10}});
    EXPECT_TRUE(bow.count({0, 1}) && bow.count({9, 1}));
    EXPECT_FALSE(bow.count({5, 1}) || bow.count({5, 8}));

    // Translation moves it, the clip cuts it; spans are drawn in the colour with the context's blend.
    g.Translate(10, 20);
    g.ClipRect(0, 0, 3, 100);
    const auto moved = fill({{2, 2}, {6, 2}, {6, 5}, {2, 5}});
    EXPECT_EQ(moved, (std::set<std::pair<int, int>>{{12, 22}, {12, 23}, {12, 24}}));
    EXPECT_FLOAT_EQ(pen.lines[0].g, 1);
    EXPECT_EQ(pen.getBlendDest(), KGraphic::K_ONE_MINUS_SRC_ALPHA);
    g.SetDrawMode(1);
    fill({{2, 2}, {6, 2}, {6, 5}, {2, 5}});
    EXPECT_EQ(pen.getBlendDest(), KGraphic::K_ONE); // additive
    EXPECT_TRUE(fill({}).empty());
}

TEST_F(GraphicsContext, PicturesAreQuadsOfTheirSource) {
    FakePicture picture(5, 4);
    std::vector<PenRecorder::Quad> &quads = picture.pen.quads;
    auto xs = [&](size_t i) {
        return std::vector<float>{quads[i].xy[0], quads[i].xy[2], quads[i].xy[4], quads[i].xy[6]};
    };
    auto ys = [&](size_t i) {
        return std::vector<float>{quads[i].xy[1], quads[i].xy[3], quads[i].xy[5], quads[i].xy[7]};
    };
    auto us = [&](size_t i) {
        return std::vector<float>{quads[i].uv[0], quads[i].uv[2], quads[i].uv[4], quads[i].uv[6]};
    };

    // The centre moves by integer halves, the corners lie at half the size: 9.5 to 14.5.
    g.DrawImageF(&picture, 10, 20);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(xs(0), (std::vector<float>{9.5f, 14.5f, 14.5f, 9.5f}));
    EXPECT_EQ(ys(0), (std::vector<float>{20, 20, 24, 24}));
    EXPECT_EQ(us(0), (std::vector<float>{0, 5, 5, 0}));

    // A source reaching past the right edge draws the part inside; one wholly outside draws nothing.
    g.DrawImageRectF(&picture, 0, 0, Mire::Rect(3, 0, 10, 4));
    EXPECT_EQ(us(1), (std::vector<float>{3, 5, 5, 3}));
    EXPECT_EQ(xs(1), (std::vector<float>{4, 6, 6, 4})); // translated by 10 / 2, corners at 2 / 2
    g.DrawImageRectF(&picture, 0, 0, Mire::Rect(5, 0, 3, 4));
    g.DrawImage(nullptr, 0, 0);
    EXPECT_EQ(quads.size(), 2u);

    // Mirrored, stretched: left and right swap, the size becomes the destination's.
    g.DrawImageMirror(&picture, Mire::Rect(0, 0, 10, 8), Mire::Rect(0, 0, 5, 4), true);
    EXPECT_EQ(xs(2), (std::vector<float>{10, 0, 0, 10}));
    EXPECT_EQ(ys(2), (std::vector<float>{0, 0, 8, 8}));
    g.DrawImageMirrorRect(&picture, 0, 0, Mire::Rect(0, 0, 4, 4), false); // unscaled
    EXPECT_EQ(xs(3), (std::vector<float>{0, 4, 4, 0}));

    // Rotated a quarter turn about the middle of the source.
    g.DrawImageRotatedF(&picture, 0, 0, 90, 0, 0, nullptr);
    for (float x : xs(4))
        EXPECT_NEAR(std::abs(x - 2), 2, 1e-4f); // the 4-high side now runs across
    for (float y : ys(4))
        EXPECT_NEAR(std::abs(y - 2), 2.5f, 1e-4f);

    // Tint, blend and filtering.
    KGraphic &pen = picture.pen;
    EXPECT_EQ(std::vector<float>(pen.getDrawColor(), pen.getDrawColor() + 4),
              (std::vector<float>{1, 1, 1, 1}));
    EXPECT_TRUE(pen.getFiltering());
    g.SetColor(Mire::Color(255, 0, 0, 128));
    g.SetColorizeImages(true);
    g.SetDrawMode(1);
    picture.SetNoBlend(true);
    g.DrawImage(&picture, 0, 0);
    EXPECT_FLOAT_EQ(pen.getDrawColor()[1], 0);
    EXPECT_NEAR(pen.getDrawColor()[3], 128 / 255.0f, 1e-6f);
    EXPECT_EQ(pen.getBlendDest(), KGraphic::K_ONE);
    EXPECT_FALSE(pen.getFiltering());
    g.SetDrawMode(2);
    g.DrawImage(&picture, 0, 0);
    EXPECT_EQ(pen.getBlendDest(), KGraphic::K_ONE_MINUS_SRC_ALPHA);
}

TEST_F(GraphicsContext, NinePartBoxKeepsTheCorners) {
    FakePicture picture(30, 30);
    picture.pen.SetTiled();
    g.Translate(5, 0);
    g.DrawImageBoxWhole(Mire::Rect(0, 0, 100, 60), &picture);
    const auto &quads = picture.pen.quads;
    ASSERT_EQ(quads.size(), 18u); // triangles, the third corner given twice
    std::set<float> xs, ys, us;
    for (const auto &q : quads) {
        EXPECT_EQ(q.xy[4], q.xy[6]);
        for (int k = 0; k < 3; ++k) {
            xs.insert(q.xy[2 * k]);
            ys.insert(q.xy[2 * k + 1]);
            us.insert(q.uv[2 * k]);
        }
    }
    EXPECT_EQ(xs, (std::set<float>{5, 15, 95, 105}));
    EXPECT_EQ(ys, (std::set<float>{0, 10, 50, 60}));
    EXPECT_EQ(us, (std::set<float>{0, 10, 20, 30}));
    g.DrawImageBox(Mire::Rect(0, 0, 0, 30), Mire::Rect(0, 0, 100, 60), &picture); // empty source
    EXPECT_EQ(quads.size(), 18u);
}

TEST_F(GraphicsContext, ContextOnAPictureSelectsItAsRenderTarget) {
    FakePicture picture(64, 48);
    PenRecorder &target = picture.pen;
    {
        Mire::Graphics inside(&picture);
        EXPECT_EQ(R(inside.GetClipRect()),
                  (std::vector<int>{0, 0, 200, 100})); // the game area, as the screen
        inside.ClearClipRect();
        EXPECT_EQ(R(inside.GetClipRect()), (std::vector<int>{0, 0, 64, 48})); // the whole picture
        inside.SetColor(Mire::Color(1, 2, 3, 255));
        inside.PushState();
        inside.ClipRect(0, 0, 10, 10);
        inside.PopState();
        inside.FillRect(0, 0, 10, 10); // the target draws its own primitives
        inside.DrawLine(0, 0, 5, 5);
        EXPECT_EQ(target.begun, 1); // begun once, kept while it stays the target
        EXPECT_EQ(Mire::Graphics::GetCurrentRenderTarget(), &target);
    }
    EXPECT_EQ(target.ended, 0); // still the target after its context is gone
    g.FillRect(0, 0, 1, 1);     // the screen's context ends it
    EXPECT_EQ(target.ended, 1);
    EXPECT_EQ(Mire::Graphics::GetCurrentRenderTarget(), nullptr);
}

// A font with fixed metrics and no face: every character is 10 pixels wide.
class FixedFont : public Mire::MireFont {
public:
    int32_t GetAscent() override { return 12; }
    int32_t GetLineSpacingOffset() override { return 2; }
    int32_t GetDescent() override { return 3; }
    int32_t GetHeight() override { return 15; }
    int32_t GetLineHeight() override { return 16; }
    int32_t StringWidth(const std::wstring &text) override { return int32_t(text.size()) * 10; }
    int32_t CharWidth(wchar_t) override { return 10; }
};

// Records the single-line draws that the text operations reduce to, with the colour they were drawn in.
class TextRecorder : public Mire::Graphics {
public:
    void DrawString(const std::wstring &text, int x, int y) override {
        const Mire::Color &c = GetColor();
        char colour[32];
        std::snprintf(colour, sizeof colour, "%02x%02x%02x%02x", c.mRed, c.mGreen, c.mBlue, c.mAlpha);
        lines.push_back(Mire::NarrowString(text) + "@" + std::to_string(x) + "," + std::to_string(y) + " " +
                        colour);
    }
    std::vector<std::string> lines;
};

using Lines = std::vector<std::string>;

class TextDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        g.SetFont(&font);
        g.SetColor(Mire::Color(255, 255, 255, 255));
    }
    WindowRecorder window;
    FixedFont font;
    TextRecorder g;
};

TEST_F(TextDrawing, ColourCodesInOneLine) {
    g.SetColorCodes(true);
    EXPECT_EQ(g.WriteString(L"a^FF0000xb", 5, 7), 20);
    EXPECT_EQ(g.lines, (Lines{"a@5,7 ffffffff", "b@15,7 ff0000ff"}));
    EXPECT_EQ(g.GetColor(), Mire::Color(255, 0, 0, 255)); // the last code stays in force
    g.lines.clear();
    g.SetColor(Mire::Color(10, 20, 30, 40));
    EXPECT_EQ(g.WriteString(L"a^^b^oldclr.c^ozzzzz.d^0a0B0g.e", 0, 0, -1, -1, true, 0, -1, 0x11223344), 60);
    EXPECT_EQ(g.lines, (Lines{"a^b@0,0 0a141e28", "c@30,0 22334428", "d@40,0 00000028", "e@50,0 0a0b0028"}));
    g.lines.clear();
    EXPECT_EQ(g.WriteString(L"ab^1234", 0, 0),
              20); // a caret with fewer than seven characters after it ends the text
    EXPECT_EQ(g.lines, Lines{"ab@0,0 0a0b0028"});
    g.lines.clear();
    EXPECT_EQ(g.WriteString(L"xyz^FF0000.w", 0, 0, -1, -1, true, 1, 1), 10); // start and length
    EXPECT_EQ(g.lines, Lines{"y@0,0 0a0b0028"});

    g.SetColorCodes(false);
    g.lines.clear();
    EXPECT_EQ(g.WriteString(L"a^^b", 0, 0), 40);
    EXPECT_EQ(g.lines, Lines{"a^^b@0,0 0a0b0028"});
    g.lines.clear();
    EXPECT_EQ(g.DrawColorCodedString(L"q^00FF00.r", 1, 2), 20);
    EXPECT_FALSE(g.GetColorCodes()); // put back
    EXPECT_EQ(g.lines, (Lines{"q@1,2 0a0b0028", "r@11,2 00ff0028"}));
}

TEST_F(TextDrawing, JustificationAndMeasuring) {
    for (auto [justification, x] : {std::pair{-1, 0}, {0, 30}, {1, 60}}) {
        g.lines.clear();
        EXPECT_EQ(g.WriteString(L"abcd", 0, 0, 100, justification), 40);
        EXPECT_EQ(g.lines, Lines{"abcd@" + std::to_string(x) + ",0 ffffffff"}) << justification;
    }
    g.lines.clear();
    EXPECT_EQ(g.WriteString(L"abcd", 0, 0, 100, 0, false), 40); // measuring draws nothing
    EXPECT_TRUE(g.lines.empty());
    g.SetFont(nullptr);
    EXPECT_EQ(g.WriteString(L"abcd", 0, 0), 0);
    EXPECT_EQ(g.WriteWordWrapped(Mire::Rect(0, 0, 100, 100), L"abcd"), 0);
    EXPECT_EQ(g.GetWordWrappedBlockHeight(L"abcd", 100, -1, -1), 0);
}

TEST_F(TextDrawing, WordWrapping) {
    // Breaks at spaces (the spaces after the break dropped) and line feeds; the first line sits at
    // ascent − leading; lines are a line height apart.
    EXPECT_EQ(g.WriteWordWrapped(Mire::Rect(5, 10, 70, 200), L"one two  three\nfour"), 3 + 10 + 2 * 16);
    EXPECT_EQ(g.lines, (Lines{"one two@5,20 ffffffff", "three@5,36 ffffffff", "four@5,52 ffffffff"}));
    // Narrower than one character: still one character a line.
    g.lines.clear();
    EXPECT_EQ(g.WriteWordWrapped(Mire::Rect(0, 0, 5, 100), L"abc", 20), 3 + 10 + 2 * 20);
    EXPECT_EQ(g.lines, (Lines{"a@0,10 ffffffff", "b@0,30 ffffffff", "c@0,50 ffffffff"}));
    // A text ending in a line feed counts the empty line after it.
    g.lines.clear();
    EXPECT_EQ(g.WriteWordWrapped(Mire::Rect(0, 0, 100, 100), L"ab\n"), 3 + 10 + 16);
    // Lines broken at a space outside the clip rectangle are skipped (the last line never is).
    g.lines.clear();
    g.ClipRect(0, 0, 200, 20);
    g.WriteWordWrapped(Mire::Rect(0, 0, 30, 100), L"aa bb cc dd");
    EXPECT_EQ(g.lines, (Lines{"aa@0,10 ffffffff", "bb@0,26 ffffffff", "dd@0,58 ffffffff"}));
}

TEST_F(TextDrawing, WrappedColourCodesReturnToTheCallersColour) {
    g.SetColorCodes(true);
    g.WriteWordWrapped(Mire::Rect(0, 0, 1000, 100), L"a^FF0000.b^00FF00.c^oldclr.d");
    EXPECT_EQ(g.lines,
              (Lines{"a@0,10 ffffffff", "b@10,10 ff0000ff", "c@20,10 00ff00ff", "d@30,10 ffffffff"}));
    EXPECT_EQ(g.GetColor(), Mire::Color(255, 255, 255, 255));
    // Codes take no room in the wrapping: "ab" fits in 20 pixels although the text is longer. A code's
    // colour stays for the following lines of the same call.
    g.lines.clear();
    g.WriteWordWrapped(Mire::Rect(0, 0, 20, 100), L"a^FF0000.b cd");
    EXPECT_EQ(g.lines, (Lines{"a@0,10 ffffffff", "b@10,10 ff0000ff", "cd@0,26 ff0000ff"}));
}

} // namespace
