// Test doubles of the text faces' drawing path: a page picture that draws nothing and a vertex batch that
// records what the faces hand it (begins, quads, flushes), so glyph placement can be checked exactly.
#pragma once

#include "platform/KBatch.h"
#include "platform/KGraphic.h"

#include <string>
#include <vector>

namespace TextTest {

class StubPage : public KGraphic {
public:
    bool createRenderTarget(int, int, bool, bool, bool) override { return false; }
    void beginRenderToTarget() override {}
    void endRenderToTarget() override {}
    bool isRenderTargetLost() override { return false; }
    bool copyFromBackBuffer(PixelFilter, bool, const KTileRecord *) override { return false; }
    void drawPoint(float, float, float, float, float, float) override {}
    void drawLine(float, float, float, float, float, float, float, float) override {}
    void drawRect(float, float, float, float, float, float, float, float) override {}
    void drawQuad(float, float, float, float, float, float, float, float, float, float, float,
                  float) override {}
    void drawImageTwoTextures(float, float, float, float, KGraphic *, float, float, float, float, float,
                              float, float, float, bool, bool) override {}
    float getTexelScaleX() override { return 1; }
    float getTexelScaleY() override { return 1; }

protected:
    void drawTexturePart(int, float, float, float, float, const DrawFrame &, float, float, float, float, bool,
                         bool, bool, float) override {}
    void drawTextureTriangles(int, const float *, const float *, int) override {}
    bool needsSquareTextures() const override { return false; }
    void storeTexture(int, int, int, const uint32_t *) override {}
    void storeMipLevel(int, int, int, const uint32_t *) override {}
    void releaseTexture(int) override {}
    bool readTexture(int, std::vector<uint32_t> &) override { return false; }
    const char *logPrefix() const override { return "Stub: "; }
};

// One glyph handed to the batch.
struct DrawnGlyph {
    KGraphic *page;
    float sx0, sy0, sx1, sy1, x, y, scale, alpha, centreX, centreY;
};

class RecordingBatch : public KBatch {
public:
    std::vector<DrawnGlyph> glyphs;
    // "begin", "flush", "quad" and whatever a test adds (cursor phases), in order.
    std::vector<std::string> events;

    RecordingBatch() { reserveQuads(200); }
    bool reserveVertices(int count, int kind) override {
        capacity_ = count;
        kind_ = kind;
        return true;
    }
    void freeBuffer() override {}
    void beginQuads(KGraphic *picture) override {
        KBatch::beginQuads(picture);
        if (begun_) events.push_back("begin");
    }
    void flushQuads() override {
        if (begun_) events.push_back("flush");
        begun_ = false;
    }
    void addImageStretch(float sx0, float sy0, float sx1, float sy1, float x, float y, float scale,
                         float alpha, float centreX, float centreY) override {
        if (!begun_) return;
        glyphs.push_back({picture_, sx0, sy0, sx1, sy1, x, y, scale, alpha, centreX, centreY});
        events.push_back("quad");
    }
    void beginVertexUpdate() override {}
    void setVertex3D(int, float, float, float, float, float, float, float, float) override {}
    void endVertexUpdate() override {}
    void drawVertices3D(int, int, KGraphic *) override {}
    void clear() {
        glyphs.clear();
        events.clear();
    }

protected:
    void storeQuad(const float *, const float *, const float *) override {}
    void storeTriangle(const KBatchVertex *, bool) override {}
    bool hasStorage() const override { return true; }
    void clearPending() override {}
};

} // namespace TextTest

namespace TextTest {

// The engine log goes to a fresh file for the life of the object; Lines gives its messages without
// their time stamps.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    std::vector<std::string> Lines() const;

private:
    std::string path_;
};

inline const char *DejaVuPath() {
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

// The 95 printable ASCII characters as UTF-16, as the application builds its outline glyph set.
std::u16string PrintableAscii();

} // namespace TextTest

namespace TextTest {

// Writes the bitmap font "<dir>/test_font.xml" ("GlyphFont" table, ascent 11, descent 3, height 17) with
// two page pictures: "test_font_0.png" holds the printable ASCII characters but the digits, which are on
// page 1 ("test_font_1.png") with a y offset of 1. Glyphs are DejaVu Sans Mono at 14 pixels, white with
// coverage as alpha. Returns the table's path.
std::string WriteGlyphFont(const std::string &dir);

} // namespace TextTest
