// The drawing context's own arithmetic, seen through a recording pen and a recording window: the state
// stack, clip rectangles, the transform stack, line clipping, rectangles and the polygon scan conversion.
#include "framework/MireGraphics.h"
#include "framework/MireTransform.h"
#include "platform/KGraphic.h"
#include "platform/KWindow.h"

#include <gtest/gtest.h>

#include <set>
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

    bool createRenderTarget(int, int, bool, bool, bool) override { return false; }
    void beginRenderToTarget() override {}
    void endRenderToTarget() override {}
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

} // namespace
