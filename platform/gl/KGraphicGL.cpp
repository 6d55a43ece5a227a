#include "platform/gl/KGraphicGL.h"

#include "platform/KImage.h"
#include "platform/KList.h"
#include "platform/KLog.h"
#include "platform/gl/KPixelShaderGL.h"
#include "platform/gl/KWindowGL.h"
#include "platform/gl/KWindowGLEntryPoints.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kNone = -1;
constexpr int kRenderTargetDepth = 4;
// A run is drawn at the latest when it holds this many vertices.
constexpr size_t kMaxStreamVertices = 6 * 4096;

// Textured triangles that pictures and batches queued, drawn with one call once the texture or the
// drawing state changes, or before anything else touches OpenGL. Queued vertices are final: the
// pictures' transforms are applied before queueing, so runs of moved, turned and scaled parts merge.
// The driver is not told to start on runs before the frame is presented: a driver that draws in threads
// of its own (a software one) then spends more processor time on the frame, cut in two.
struct Stream {
    std::vector<KGraphicGL::StreamVertex> vertices;
    // Four components a vertex, in their own array: runs of opaque white leave it out of the draw, and
    // the driver fetches less for each vertex.
    std::vector<float> colours;
    KGraphicGL *picture = nullptr;
    int texture = 0;
    bool blended = false;
    int source = 0, dest = 0;
    // Every part of the blended run is opaque and its blend keeps an opaque source as it is: the run is
    // drawn without blending (the same pixels, with less work for each).
    bool opaque = false;
    // Sampled nearest although the picture filters: every part of the run lands texel centre on pixel
    // centre, where a filter gives the texel itself, only with more work for each pixel.
    bool nearest = false;
    // GL_QUADS (four corners in order around each quad, each corner transformed once; drawn as two
    // indexed triangles) or GL_TRIANGLES.
    unsigned mode = GL_QUADS;
    // Every vertex is opaque white: the texture replaces the colour and no colour array is needed.
    bool white = true;
    long draws = 0;
};

// A clear of the frame that waits for what is drawn next: quads drawn without blending overwrite every
// pixel they cover whatever was there, so the part of the frame they cover needs no clear. The frame's
// coordinates are OpenGL's (y up), which are the window's pixels while the clear waits.
struct PendingClear {
    bool pending = false;
    // What is still to clear; the whole frame unless a run took a band off it.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool whole = true;
};

// Class-wide drawing state: one copy for every OpenGL picture, so state is set
// only where it changes.
struct SharedState {
    KWindowGL *window = nullptr;
    float viewHeight = 0;
    long boundName = kNone;
    int boundTarget = kNone;
    float divX = 1, divY = 1;
    int blendOn = kNone; // unknown, 0 or 1
    int blendSource = kNone, blendDest = kNone;
    int texEnv = kNone;
    bool colourSet = false;
    float vertices[8] = {};
    float texcoords[8] = {};
    KGraphicGL *targets[kRenderTargetDepth] = {}; // newest first
    int targetCount = 0;
    Stream stream;
    PendingClear clear;
    // Counts the contexts pictures were attached to: texture names of an earlier one mean nothing now.
    unsigned context = 0;
    // The fragment programs of the stream's texture stage (textureProgramOn), for square and rectangle
    // textures, times the colour and for white: made in this context when first needed, -1 when one
    // could not be made.
    long texturePrograms[2][2] = {};
};
SharedState state;
KList<KGraphicGL> pictures;

const GLenum kBlendFactors[11] = {GL_ZERO,
                                  GL_ONE,
                                  GL_DST_COLOR,
                                  GL_ONE_MINUS_DST_COLOR,
                                  GL_SRC_ALPHA,
                                  GL_ONE_MINUS_SRC_ALPHA,
                                  GL_DST_ALPHA,
                                  GL_ONE_MINUS_DST_ALPHA,
                                  GL_SRC_ALPHA_SATURATE,
                                  GL_SRC_COLOR,
                                  GL_ONE_MINUS_SRC_COLOR};
const GLenum kWrapModes[3] = {GL_CLAMP_TO_EDGE, GL_REPEAT, GL_MIRRORED_REPEAT};

void texturingOff() {
    if (state.boundName == kNone && state.boundTarget == kNone) return;
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_TEXTURE_RECTANGLE);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    state.boundName = kNone;
    state.boundTarget = kNone;
    state.divX = state.divY = 1;
}

void forgetCachedState() {
    state.boundName = kNone;
    state.boundTarget = kNone;
    state.divX = state.divY = 1;
    state.blendOn = kNone;
    state.blendSource = state.blendDest = kNone;
    state.texEnv = kNone;
    state.colourSet = true; // unknown: the next white draw sets it
}

void setBlend(bool blended, int source, int dest) {
    if (!blended) {
        if (state.blendOn != 0) glDisable(GL_BLEND);
        state.blendOn = 0;
        return;
    }
    if (state.blendOn != 1) glEnable(GL_BLEND);
    state.blendOn = 1;
    if (source != state.blendSource || dest != state.blendDest) {
        glBlendFunc(kBlendFactors[source], kBlendFactors[dest]);
        state.blendSource = source;
        state.blendDest = dest;
    }
}

// How texture unit 0 combines the texel with the colour: GL_MODULATE, or GL_REPLACE where every colour
// is opaque white (the same result, with less work for each pixel).
void setTexEnv(GLint mode) {
    if (state.texEnv == mode) return;
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, mode);
    state.texEnv = mode;
}

// Points the vertex and texture-coordinate arrays at the class-wide arrays
// (after a batch or the stream drew).
void pictureArrays() {
    if (KGraphicGL::arrayOwner == &state) return;
    glDisableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, state.vertices);
    glTexCoordPointer(2, GL_FLOAT, 0, state.texcoords);
    KGraphicGL::arrayOwner = &state;
    state.colourSet = true; // the colour array left the current colour undefined
}

void setupArrays() {
    KGraphicGL::arrayOwner = nullptr;
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    pictureArrays();
    glColor4f(1, 1, 1, 1);
    state.colourSet = false;
}

// Points the arrays at the stream's vertices. They stay in client memory, which the driver copies into
// its own streaming storage at the draw: a buffer object given new data of the same size while an
// earlier draw still reads it would make the driver finish that draw first.
void streamArrays(const Stream &s) {
    const char *base = reinterpret_cast<const char *>(s.vertices.data());
    const GLsizei stride = sizeof(KGraphicGL::StreamVertex);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_FLOAT, stride, base + offsetof(KGraphicGL::StreamVertex, x));
    glTexCoordPointer(2, GL_FLOAT, stride, base + offsetof(KGraphicGL::StreamVertex, u));
    if (s.white) {
        glDisableClientState(GL_COLOR_ARRAY);
    } else {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(4, GL_FLOAT, 0, s.colours.data());
        state.colourSet = true; // undefined after a draw with the colour array
    }
    KGraphicGL::arrayOwner = &state.stream;
}

// Every alpha byte of the RGBA words is 255.
bool AllOpaque(const uint32_t *rgba, size_t count) {
    uint32_t all = 0xFF000000u;
    for (size_t i = 0; i < count; ++i)
        all &= rgba[i];
    return all == 0xFF000000u;
}

// Two triangles for each quad of the stream, as OpenGL splits a quad (first, second and fourth corner,
// then second, third and fourth): drivers that take quads only through a slower path draw the same
// pixels from these.
const GLushort *QuadIndices() {
    static_assert(kMaxStreamVertices <= 65536, "16-bit indices");
    static const std::vector<GLushort> indices = [] {
        std::vector<GLushort> out;
        out.reserve(kMaxStreamVertices / 4 * 6);
        for (size_t q = 0; q < kMaxStreamVertices / 4; ++q)
            for (size_t corner : {0, 1, 3, 1, 2, 3})
                out.push_back(GLushort(q * 4 + corner));
        return out;
    }();
    return indices.data();
}

bool IsWhole(float v) {
    return v == std::floor(v);
}

// Blend factors that give the source itself for an opaque source: such a blend of an opaque part is the
// part drawn without blending.
bool KeepsOpaqueSource(int source, int dest) {
    return (source == KGraphic::K_SRC_ALPHA || source == KGraphic::K_ONE) &&
           (dest == KGraphic::K_ONE_MINUS_SRC_ALPHA || dest == KGraphic::K_ZERO);
}

// Blend factors that leave the frame as it is where the source's alpha is 0: such a blend draws nothing
// where a texture is clear, so those parts of a quad need not be drawn.
bool KeepsFrameUnderClearSource(int source, int dest) {
    return source == KGraphic::K_SRC_ALPHA &&
           (dest == KGraphic::K_ONE_MINUS_SRC_ALPHA || dest == KGraphic::K_ONE);
}

// How far beyond a texel a sample still takes something of it: a filter blends the texels whose centres
// lie within one texel of the sample; sampled nearest, only the texel the sample lands in. The driver's
// interpolation is allowed a little more either way.
constexpr float kFilterReach = 0.5f, kSampleSlack = 1.0f / 16;

// The upright box that the corners (a quad's four or a triangle's three) reach over.
struct Bounds {
    float x0, y0, x1, y1;
};
Bounds BoundsOf(const KGraphicGL::StreamVertex *v, size_t corners) {
    Bounds b{v[0].x, v[0].y, v[0].x, v[0].y};
    for (size_t k = 1; k < corners; ++k) {
        b.x0 = std::min(b.x0, v[k].x), b.x1 = std::max(b.x1, v[k].x);
        b.y0 = std::min(b.y0, v[k].y), b.y1 = std::max(b.y1, v[k].y);
    }
    return b;
}

// A quad (four corners in order around it) that is an upright rectangle: the pixels whose centres lie
// strictly inside it, which it covers under any rasterising rule. False for any other quad.
bool CoveredPixels(const KGraphicGL::StreamVertex *v, int &x0, int &y0, int &x1, int &y1) {
    const auto [minX, minY, maxX, maxY] = BoundsOf(v, 4);
    for (int i = 0; i < 4; ++i) {
        const KGraphicGL::StreamVertex &a = v[i], &b = v[(i + 1) % 4];
        if ((a.x != minX && a.x != maxX) || (a.y != minY && a.y != maxY)) return false;
        if ((a.x == b.x) == (a.y == b.y)) return false; // each side is along exactly one axis
    }
    if (!(maxX - minX < 65536.0f && maxY - minY < 65536.0f && minX > -65536.0f && minY > -65536.0f))
        return false;
    x0 = int(std::ceil(minX));
    y0 = int(std::ceil(minY));
    x1 = int(std::floor(maxX));
    y1 = int(std::floor(maxY));
    return x0 < x1 && y0 < y1;
}

void issueClear() {
    PendingClear &c = state.clear;
    c.pending = false;
    if (c.whole) {
        glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    // The clear waited only with the scissor test off.
    GLint box[4];
    glGetIntegerv(GL_SCISSOR_BOX, box);
    glEnable(GL_SCISSOR_TEST);
    glScissor(c.x0, c.y0, c.x1 - c.x0, c.y1 - c.y0);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glScissor(box[0], box[1], box[2], box[3]);
}

// The waiting clear before the run is drawn (null: before anything else reaches the frame). A run of
// upright quads without blending takes the bands of the frame it covers off the clear; the rest of the
// clear waits on when no quad of the run reaches into it, and is made now otherwise.
void settleClear(const Stream *run) {
    PendingClear &c = state.clear;
    if (!run || (run->blended && !run->opaque) || run->mode != GL_QUADS) {
        issueClear();
        return;
    }
    const KGraphicGL::StreamVertex *v = run->vertices.data();
    const size_t quads = run->vertices.size() / 4;
    for (size_t q = 0; q < quads && c.x0 < c.x1 && c.y0 < c.y1; ++q) {
        int x0, y0, x1, y1;
        if (!CoveredPixels(v + q * 4, x0, y0, x1, y1)) continue;
        const bool acrossX = x0 <= c.x0 && x1 >= c.x1, acrossY = y0 <= c.y0 && y1 >= c.y1;
        if (acrossX && y0 <= c.y0 && y1 > c.y0) {
            c.y0 = y1;
        } else if (acrossX && y1 >= c.y1 && y0 < c.y1) {
            c.y1 = y0;
        } else if (acrossY && x0 <= c.x0 && x1 > c.x0) {
            c.x0 = x1;
        } else if (acrossY && x1 >= c.x1 && x0 < c.x1) {
            c.x1 = x0;
        } else {
            continue;
        }
        c.whole = false;
    }
    if (c.x0 >= c.x1 || c.y0 >= c.y1) {
        c.pending = false;
        return;
    }
    for (size_t i = 0; i < quads * 4; i += 4) {
        const Bounds b = BoundsOf(v + i, 4);
        if (b.x0 < float(c.x1) && b.x1 > float(c.x0) && b.y0 < float(c.y1) && b.y1 > float(c.y0)) {
            issueClear();
            return;
        }
    }
}

// The texture stage of the stream's runs as a fragment program: the texel as it is for runs whose
// colours are all opaque white, else the texel times the colour. A software rasteriser spends less on
// each pixel for such a program than for the fixed-function texture stage it stands in for, with the
// same pixels. Binds and enables it; false where fragment programs are missing or restricted, or another
// fragment program is in use.
bool textureProgramOn(int target, bool white) {
    const KWindowGLEntryPoints &gl = KWindowGLEntries();
    if (!state.window || !state.window->hasPixelShaders() || !state.window->drawsPlainColours() ||
        !gl.glGenProgramsARB)
        return false;
    const bool rectangle = target == GL_TEXTURE_RECTANGLE;
    long &program = state.texturePrograms[rectangle][white];
    if (program == 0) {
        const std::string sample =
            std::string(", fragment.texcoord[0], texture[0], ") + (rectangle ? "RECT" : "2D") + ";\n";
        const std::string text = white ? "!!ARBfp1.0\nTEX result.color" + sample + "END\n"
                                       : "!!ARBfp1.0\nTEMP texel;\nTEX texel" + sample +
                                             "MUL result.color, texel, fragment.color;\nEND\n";
        int position = -1;
        std::string refusal;
        const GLuint name = KPixelShaderGL::makeProgram(text, position, refusal);
        if (name == 0) {
            KLog::write("OpenGL: the texture stage program was refused at position %d", position);
            program = -1;
            return false;
        }
        program = long(name);
    }
    if (program < 0) return false;
    gl.glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, GLuint(program));
    glEnable(GL_FRAGMENT_PROGRAM_ARB);
    return true;
}

void untexturedDraw(GLenum mode, int count, const float *xy, int source, int dest, float r, float g, float b,
                    float a) {
    KGraphicGL::flushPending();
    // Forced off: the texture-coordinate array may still be on after a cached
    // texture was forgotten.
    state.boundName = 0;
    texturingOff();
    pictureArrays();
    setBlend(true, source, dest);
    glColor4f(r, g, b, a);
    state.colourSet = true;
    for (int i = 0; i < count; ++i) {
        state.vertices[i * 2] = xy[i * 2];
        state.vertices[i * 2 + 1] = state.viewHeight - xy[i * 2 + 1];
    }
    glDrawArrays(mode, 0, count);
}

} // namespace

const void *KGraphicGL::arrayOwner = nullptr;

KGraphicGL::KGraphicGL() {
    std::fill(std::begin(formats_), std::end(formats_), kNone);
    std::fill(std::begin(targets_), std::end(targets_), int(GL_TEXTURE_2D));
    std::fill(std::begin(filterDirty_), std::end(filterDirty_), true);
    std::fill(std::begin(wrapDirty_), std::end(wrapDirty_), true);
    pictures.add(this);
}

KGraphicGL::~KGraphicGL() {
    releaseImage();
    pictures.remove(this);
}

// ---- Class-wide

void KGraphicGL::attachDevice(KWindow *window) {
    // Another window has another context: what was queued there is gone with it.
    if (state.window != window) dropPending();
    state.window = static_cast<KWindowGL *>(window);
    ++state.context;
    std::fill(&state.texturePrograms[0][0], &state.texturePrograms[0][0] + 4, 0); // made again in this one
    state.viewHeight = window ? float(window->getHeight()) : 0;
    forgetCachedState();
    state.targetCount = 0;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_TEXTURE_RECTANGLE);
    glShadeModel(GL_SMOOTH);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    state.blendSource = K_SRC_ALPHA;
    state.blendDest = K_ONE_MINUS_SRC_ALPHA;
    setupArrays();
}

void KGraphicGL::detachDevice(const KWindow *window) {
    if (state.window != window) return;
    dropPending();
    state.window = nullptr;
    state.targetCount = 0;
}

void KGraphicGL::endFrame() {
    flushPending();
    while (state.targetCount > 0) {
        KLog::write("OpenGL: missing endRenderToTarget");
        state.targets[0]->endRenderToTarget();
    }
    forgetCachedState();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_TEXTURE_RECTANGLE);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glColor4f(1, 1, 1, 1);
    state.colourSet = false;
}

void KGraphicGL::drawSolidRect(float x0, float y0, float x1, float y1, float r, float g, float b, float a) {
    if (!(a > 0)) return;
    const float xy[8] = {x0, y0, x1, y0, x0, y1, x1, y1};
    untexturedDraw(GL_TRIANGLE_STRIP, 4, xy, K_SRC_ALPHA, K_ONE_MINUS_SRC_ALPHA, r, g, b, a);
}

void KGraphicGL::setViewHeight(float height) {
    state.viewHeight = height;
}
float KGraphicGL::getViewHeight() {
    return state.viewHeight;
}

void KGraphicGL::dropPending() {
    state.clear.pending = false;
    state.stream.vertices.clear();
    state.stream.colours.clear();
    state.stream.picture = nullptr;
    if (arrayOwner == &state.stream) arrayOwner = nullptr;
}

long KGraphicGL::getStreamDrawCount() {
    return state.stream.draws;
}

void KGraphicGL::clearFrame(int width, int height) {
    flushPending();
    if (width <= 0 || height <= 0) {
        glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    state.clear = {true, 0, 0, width, height, true};
}

void KGraphicGL::flushPending() {
    drawRun();
    // Whatever comes next may reach the rest of a waiting clear.
    if (state.clear.pending) issueClear();
}

void KGraphicGL::drawRun() {
    Stream &s = state.stream;
    if (s.vertices.empty()) {
        if (state.clear.pending) settleClear(nullptr);
        return;
    }
    KGraphicGL *picture = s.picture;
    const bool textured = picture->applyTexture(s.texture);
    if (state.clear.pending) settleClear(textured ? &s : nullptr);
    if (textured) {
        if (s.nearest) {
            const GLenum target = GLenum(picture->targets_[s.texture]);
            glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            picture->filterDirty_[s.texture] = true; // its own filter again at its next use
        }
        setBlend(s.blended && !s.opaque, s.source, s.dest);
        setTexEnv(s.white ? GL_REPLACE : GL_MODULATE);
        streamArrays(s);
        const bool program = textureProgramOn(picture->targets_[s.texture], s.white);
        const GLsizei count = GLsizei(s.vertices.size());
        if (s.mode == GL_QUADS)
            glDrawRangeElements(GL_TRIANGLES, 0, GLuint(count - 1), count / 4 * 6, GL_UNSIGNED_SHORT,
                                QuadIndices());
        else
            glDrawArrays(GLenum(s.mode), 0, count);
        if (program) glDisable(GL_FRAGMENT_PROGRAM_ARB);
        ++s.draws;
    }
    s.vertices.clear();
    s.colours.clear();
    s.picture = nullptr;
}

KGraphicGL::StreamVertex *KGraphicGL::queue(int texture, bool blended, bool opaque, bool nearest, bool quads,
                                            int count, float *&colours) {
    Stream &s = state.stream;
    const int source = blended ? blendSource_ : 0, dest = blended ? blendDest_ : 0;
    const unsigned mode = quads ? GL_QUADS : GL_TRIANGLES;
    if (s.picture && (s.picture != this || s.texture != texture || s.blended != blended ||
                      s.source != source || s.dest != dest || s.nearest != nearest || s.mode != mode ||
                      s.vertices.size() + size_t(count) > kMaxStreamVertices))
        drawRun(); // the next run may cover the rest of a waiting clear
    // An opaque part whose blend keeps an opaque source as it is draws the same without the blend.
    opaque = opaque && blended && KeepsOpaqueSource(source, dest) && state.window &&
             state.window->drawsPlainColours();
    if (!s.picture) {
        s.picture = this;
        s.texture = texture;
        s.blended = blended;
        s.source = source;
        s.dest = dest;
        s.opaque = opaque;
        s.nearest = nearest;
        s.mode = mode;
        s.white = true;
    }
    s.opaque = s.opaque && opaque;
    const size_t at = s.vertices.size();
    s.vertices.resize(at + size_t(count));
    s.colours.resize((at + size_t(count)) * 4);
    colours = &s.colours[at * 4];
    return &s.vertices[at];
}

void KGraphicGL::queueColour(const float rgba[4]) {
    if (rgba[0] != 1 || rgba[1] != 1 || rgba[2] != 1 || rgba[3] != 1) state.stream.white = false;
}

void KGraphicGL::releaseAllImages() {
    for (KGraphicGL *p = pictures.oldest; p; p = KList<KGraphicGL>::next(p))
        p->releaseImage();
}

// ---- Settings

void KGraphicGL::setTextureFiltering(bool linear) {
    if (state.stream.picture == this) flushPending();
    KGraphic::setTextureFiltering(linear);
}
void KGraphicGL::setMipmapping(bool enable) {
    if (state.stream.picture == this) flushPending();
    KGraphic::setMipmapping(enable);
}
void KGraphicGL::setTextureWrapMode(int mode) {
    if (state.stream.picture == this) flushPending();
    KGraphic::setTextureWrapMode(mode);
}

void KGraphicGL::samplingChanged() {
    std::fill(std::begin(filterDirty_), std::end(filterDirty_), true);
    std::fill(std::begin(wrapDirty_), std::end(wrapDirty_), true);
}

int KGraphicGL::getGLMinFilter() const {
    if (mipmapping_) return linear_ ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST;
    return linear_ ? GL_LINEAR : GL_NEAREST;
}

void KGraphicGL::setDrawColor(float red, float green, float blue, float alpha) {
    KGraphic::setDrawColor(red, green, blue, alpha);
    colorNotWhite_ = color_[0] < 1 || color_[1] < 1 || color_[2] < 1 || color_[3] < 1;
}

float KGraphicGL::getTexelScaleX() {
    return targets_[0] == GL_TEXTURE_2D ? texWidth_[0] : 1.0f;
}
float KGraphicGL::getTexelScaleY() {
    return targets_[0] == GL_TEXTURE_2D ? texHeight_[0] : 1.0f;
}

bool KGraphicGL::needsSquareTextures() const {
    return !state.window || !state.window->hasRectangleTextures();
}

// ---- Drawing state

// Binds the texture with its sampling settings; the arrays and the blend are the caller's.
bool KGraphicGL::applyTexture(int index) {
    const unsigned name = index >= 0 && index < kMaxTiles ? names_[index] : 0;
    if (name == 0) {
        texturingOff();
        return false;
    }
    const int target = targets_[index];
    if (long(name) != state.boundName || target != state.boundTarget) {
        if (target != state.boundTarget) {
            glDisable(GL_TEXTURE_2D);
            glDisable(GL_TEXTURE_RECTANGLE);
            glEnable(GLenum(target));
        }
        glBindTexture(GLenum(target), name);
        state.boundName = long(name);
        state.boundTarget = target;
        const bool rectangle = target == GL_TEXTURE_RECTANGLE;
        state.divX = rectangle ? 1 : texWidth_[index];
        state.divY = rectangle ? 1 : texHeight_[index];
    }
    if (filterDirty_[index]) {
        // Only textures that have mipmap levels take a mipmap filter: one without
        // them would be incomplete and draw nothing. The magnifying filter never
        // selects levels.
        const GLint min = levels_[index] > 0 ? getGLMinFilter() : (linear_ ? GL_LINEAR : GL_NEAREST);
        glTexParameteri(GLenum(target), GL_TEXTURE_MIN_FILTER, min);
        glTexParameteri(GLenum(target), GL_TEXTURE_MAG_FILTER, linear_ ? GL_LINEAR : GL_NEAREST);
        filterDirty_[index] = false;
    }
    if (wrapDirty_[index]) {
        // Rectangle textures only clamp.
        const GLint wrap = target == GL_TEXTURE_RECTANGLE ? GL_CLAMP_TO_EDGE : GLint(kWrapModes[wrap_]);
        glTexParameteri(GLenum(target), GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GLenum(target), GL_TEXTURE_WRAP_T, wrap);
        wrapDirty_[index] = false;
    }
    return true;
}

void KGraphicGL::applyColour(bool blended, float alpha) {
    if (colorNotWhite_) {
        glColor4f(color_[0], color_[1], color_[2], blended ? color_[3] * alpha : color_[3]);
        state.colourSet = true;
    } else if (blended && alpha < 1) {
        glColor4f(1, 1, 1, alpha);
        state.colourSet = true;
    } else if (state.colourSet) {
        glColor4f(1, 1, 1, 1);
        state.colourSet = false;
    }
}

bool KGraphicGL::bindForBatch() {
    flushPending();
    if (!applyTexture(0)) return false;
    setBlend(true, blendSource_, blendDest_);
    setTexEnv(GL_MODULATE);
    return true;
}

bool KGraphicGL::queueBatchQuads(const float *positions, int stride, const float *texcoords,
                                 const float *colours, int quads) {
    if (names_[0] == 0 || quads <= 0) return false;
    for (int q = 0; q < quads; ++q) {
        // A batch's quad has one colour (its corners' colours are copies of it).
        const float *quadColour = colours + size_t(q) * 16;
        const bool opaque = opaque_[0] && quadColour[3] >= 1;
        Corner corners[4];
        for (int k = 0; k < 4; ++k) {
            const size_t n = size_t(q * 4 + k);
            corners[k] = {positions[n * size_t(stride)], positions[n * size_t(stride) + 1], texcoords[n * 2],
                          texcoords[n * 2 + 1]};
        }
        queueQuad(0, true, opaque, false, corners, quadColour);
    }
    return true;
}

int KGraphicGL::trimToHull(int texture, const Corner c[4], bool filtered, Corner out[4]) const {
    const bool rectangle = targets_[texture] == GL_TEXTURE_RECTANGLE;
    const float divX = rectangle ? 1 : texWidth_[texture], divY = rectangle ? 1 : texHeight_[texture];
    const TexelHull &hull = hulls_[texture];
    if (hull.empty) return 0;
    // The texel rectangle the quad shows, and the map from texels to the frame: c[0] plus m times the
    // texel offset from c[0]'s texel.
    float s[4], t[4];
    for (int k = 0; k < 4; ++k)
        s[k] = c[k].u * divX, t[k] = c[k].v * divY;
    const float ds1 = s[1] - s[0], dt1 = t[1] - t[0], ds3 = s[3] - s[0], dt3 = t[3] - t[0];
    const float det = ds1 * dt3 - ds3 * dt1;
    const bool upright = (dt1 == 0 && ds3 == 0) || (ds1 == 0 && dt3 == 0);
    if (!upright || det == 0 || s[2] != s[1] + ds3 || t[2] != t[1] + dt3) return -1;
    const float px1 = c[1].x - c[0].x, py1 = c[1].y - c[0].y, px3 = c[3].x - c[0].x, py3 = c[3].y - c[0].y;
    const float tolerance = 1.0f / 64;
    if (std::fabs(c[0].x + px1 + px3 - c[2].x) > tolerance ||
        std::fabs(c[0].y + py1 + py3 - c[2].y) > tolerance)
        return -1; // not a parallelogram: its texels do not follow one map
    const float m00 = (px1 * dt3 - px3 * dt1) / det, m01 = (px3 * ds1 - px1 * ds3) / det;
    const float m10 = (py1 * dt3 - py3 * dt1) / det, m11 = (py3 * ds1 - py1 * ds3) / det;
    // Each corner keeps its texel where the hull does not cut it, else moves onto the hull's side.
    const float sMin = std::min(s[0], s[2]), sMax = std::max(s[0], s[2]);
    const float tMin = std::min(t[0], t[2]), tMax = std::max(t[0], t[2]);
    const float reach = (filtered ? kFilterReach : 0) + kSampleSlack;
    const float s0 = std::max(sMin, hull.x0 - reach), s1 = std::min(sMax, hull.x1 + reach);
    const float t0 = std::max(tMin, hull.y0 - reach), t1 = std::min(tMax, hull.y1 + reach);
    if (!(s0 < s1 && t0 < t1)) return 0;
    for (int k = 0; k < 4; ++k) {
        const float ks = s[k] == sMin ? s0 : s1, kt = t[k] == tMin ? t0 : t1;
        out[k] = ks == s[k] && kt == t[k]
                     ? c[k]
                     : Corner{c[0].x + m00 * (ks - s[0]) + m01 * (kt - t[0]),
                              c[0].y + m10 * (ks - s[0]) + m11 * (kt - t[0]), ks / divX, kt / divY};
    }
    return 4;
}

void KGraphicGL::queueQuad(int texture, bool blended, bool opaque, bool nearest, const Corner c[4],
                           const float rgba[4]) {
    const bool rectangle = targets_[texture] == GL_TEXTURE_RECTANGLE;
    // Clear texels are left out where the blend keeps the frame under them and nothing else decides what
    // a draw writes; a filter that wraps around would bring texels of the far side in.
    const bool trims = !hulls_[texture].whole && blended && !opaque && levels_[texture] == 0 &&
                       KeepsFrameUnderClearSource(blendSource_, blendDest_) &&
                       (wrap_ == 0 || rectangle || !linear_) && state.window &&
                       state.window->drawsPlainColours();
    Corner trimmed[4];
    const int corners = trims ? trimToHull(texture, c, linear_ && !nearest, trimmed) : -1;
    if (corners == 0) return; // nothing of it shows
    const Corner *quad = corners > 0 ? trimmed : c;
    float *outColours = nullptr;
    StreamVertex *out = queue(texture, blended, opaque, nearest, true, 4, outColours);
    for (int k = 0; k < 4; ++k) {
        out[k] = {quad[k].x, quad[k].y, quad[k].u, quad[k].v};
        std::copy(rgba, rgba + 4, outColours + k * 4);
    }
    queueColour(rgba);
}

void KGraphicGL::drawTexturePart(int texture, float tx0, float ty0, float tx1, float ty1,
                                 const DrawFrame &frame, float x0, float y0, float x1, float y1, bool flipX,
                                 bool flipY, bool blended, float alpha) {
    if (texture < 0 || texture >= kMaxTiles || names_[texture] == 0) return;
    const bool rectangle = targets_[texture] == GL_TEXTURE_RECTANGLE;
    const float divX = rectangle ? 1 : texWidth_[texture], divY = rectangle ? 1 : texHeight_[texture];
    float u0 = tx0 / divX, u1 = tx1 / divX, v0 = ty0 / divY, v1 = ty1 / divY;
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    // Corners top-left, top-right, bottom-left, bottom-right in OpenGL's y-up coordinates: the part's
    // rectangle turned and scaled about the pivot.
    float xy[8];
    bool nearest = false;
    if (frame.angle == 0 && frame.scale == 1) {
        const float left = frame.pivotX + x0, right = frame.pivotX + x1;
        const float top = state.viewHeight - (frame.pivotY + y0),
                    bottom = state.viewHeight - (frame.pivotY + y1);
        const float corners[8] = {left, top, right, top, left, bottom, right, bottom};
        std::copy(corners, corners + 8, xy);
        nearest = linear_ && IsWhole(left) && IsWhole(top) && IsWhole(tx0) && IsWhole(ty0) &&
                  x1 - x0 == tx1 - tx0 && y1 - y0 == ty1 - ty0 && state.window &&
                  state.window->isPixelExact();
    } else {
        const float radians = frame.angle * 3.14159265358979f / 180.0f;
        const float c = std::cos(radians) * frame.scale, s = std::sin(radians) * frame.scale;
        const float px = frame.pivotX, py = state.viewHeight - frame.pivotY;
        const float local[8] = {x0, -y0, x1, -y0, x0, -y1, x1, -y1};
        for (int i = 0; i < 4; ++i) {
            const float lx = local[i * 2], ly = local[i * 2 + 1];
            xy[i * 2] = px + c * lx - s * ly;
            xy[i * 2 + 1] = py + s * lx + c * ly;
        }
    }
    const float uv[8] = {u0, v0, u1, v0, u0, v1, u1, v1};
    float rgba[4] = {1, 1, 1, 1};
    if (colorNotWhite_) std::copy(color_, color_ + 4, rgba);
    if (blended) rgba[3] *= alpha;
    // Around the quad: top-left, top-right, bottom-right, bottom-left.
    static constexpr int kCorner[4] = {0, 1, 3, 2};
    Corner corners[4];
    for (int k = 0; k < 4; ++k) {
        const int i = kCorner[k];
        corners[k] = {xy[i * 2], xy[i * 2 + 1], uv[i * 2], uv[i * 2 + 1]};
    }
    queueQuad(texture, blended, opaque_[texture] && rgba[3] >= 1, nearest, corners, rgba);
}

void KGraphicGL::drawTextureTriangles(int texture, const float *xy, const float *uv, int triangles) {
    if (texture < 0 || texture >= kMaxTiles || names_[texture] == 0 || triangles <= 0) return;
    const bool rectangle = targets_[texture] == GL_TEXTURE_RECTANGLE;
    const float divX = rectangle ? 1 : texWidth_[texture], divY = rectangle ? 1 : texHeight_[texture];
    triangles = std::min(triangles, kMaxClippedTriangles);
    float rgba[4] = {1, 1, 1, 1};
    if (colorNotWhite_) std::copy(color_, color_ + 4, rgba);
    float *colours = nullptr;
    StreamVertex *out = queue(texture, true, false, false, false, triangles * 3, colours);
    for (int i = 0; i < triangles * 3; ++i) {
        out[i] = {xy[i * 2], state.viewHeight - xy[i * 2 + 1], uv[i * 2] / divX, uv[i * 2 + 1] / divY};
        std::copy(rgba, rgba + 4, colours + i * 4);
    }
    queueColour(rgba);
}

void KGraphicGL::drawPoint(float x, float y, float r, float g, float b, float a) {
    if (!(a > 0)) return;
    const float xy[2] = {x, y};
    untexturedDraw(GL_POINTS, 1, xy, blendSource_, blendDest_, r, g, b, a);
}

void KGraphicGL::drawLine(float x1, float y1, float x2, float y2, float r, float g, float b, float a) {
    if (!(a > 0)) return;
    const float xy[4] = {x1, y1, x2, y2};
    untexturedDraw(GL_LINES, 2, xy, blendSource_, blendDest_, r, g, b, a);
}

void KGraphicGL::drawRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a) {
    if (!(a > 0)) return;
    const float xy[8] = {x1, y1, x2, y1, x1, y2, x2, y2};
    untexturedDraw(GL_TRIANGLE_STRIP, 4, xy, blendSource_, blendDest_, r, g, b, a);
}

void KGraphicGL::drawQuad(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                          float r, float g, float b, float a) {
    if (!(a > 0)) return;
    const float xy[8] = {x1, y1, x2, y2, x4, y4, x3, y3};
    untexturedDraw(GL_TRIANGLE_STRIP, 4, xy, blendSource_, blendDest_, r, g, b, a);
}

void KGraphicGL::drawImageTwoTextures(float sx0, float sy0, float sx1, float sy1, KGraphic *other, float ox0,
                                      float oy0, float ox1, float oy1, float x0, float y0, float x1, float y1,
                                      bool flipX, bool flipY) {
    auto *second = dynamic_cast<KGraphicGL *>(other);
    const KWindowGLEntryPoints &gl = KWindowGLEntries();
    if (!second || second->names_[0] == 0 || !state.window || !state.window->hasMultitexture() ||
        !gl.glActiveTextureARB || !gl.glClientActiveTextureARB)
        return;
    flushPending();
    if (!applyTexture(0)) return;
    pictureArrays();
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    setBlend(true, blendSource_, blendDest_);
    setTexEnv(GL_MODULATE);
    applyColour(true, 1);
    float u0 = sx0 / state.divX, u1 = sx1 / state.divX, v0 = sy0 / state.divY, v1 = sy1 / state.divY;
    const bool rect2 = second->targets_[0] == GL_TEXTURE_RECTANGLE;
    const float d2x = rect2 ? 1 : second->texWidth_[0], d2y = rect2 ? 1 : second->texHeight_[0];
    float p0 = ox0 / d2x, p1 = ox1 / d2x, q0 = oy0 / d2y, q1 = oy1 / d2y;
    if (flipX) std::swap(u0, u1), std::swap(p0, p1);
    if (flipY) std::swap(v0, v1), std::swap(q0, q1);
    const float uv[8] = {u0, v0, u1, v0, u0, v1, u1, v1};
    const float pq[8] = {p0, q0, p1, q0, p0, q1, p1, q1};
    std::copy(uv, uv + 8, state.texcoords);
    const float top = state.viewHeight - y0, bottom = state.viewHeight - y1;
    const float xy[8] = {x0, top, x1, top, x0, bottom, x1, bottom};
    std::copy(xy, xy + 8, state.vertices);

    const GLenum target2 = GLenum(second->targets_[0]);
    gl.glActiveTextureARB(GL_TEXTURE1);
    gl.glClientActiveTextureARB(GL_TEXTURE1);
    glEnable(target2);
    glBindTexture(target2, second->names_[0]);
    const GLint filter = second->linear_ ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(target2, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(target2, GL_TEXTURE_MAG_FILTER, filter);
    const GLint wrap = rect2 ? GL_CLAMP_TO_EDGE : GLint(kWrapModes[second->wrap_]);
    glTexParameteri(target2, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(target2, GL_TEXTURE_WRAP_T, wrap);
    second->filterDirty_[0] = second->wrapDirty_[0] = true;
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_REPLACE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_PREVIOUS);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_MODULATE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_TEXTURE);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_ALPHA, GL_PREVIOUS);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_ALPHA, GL_SRC_ALPHA);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 0, pq);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisable(target2);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    gl.glActiveTextureARB(GL_TEXTURE0);
    gl.glClientActiveTextureARB(GL_TEXTURE0);
    state.boundName = kNone; // unit 0 keeps its binding, but forget it to be safe
    state.boundTarget = kNone;
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_TEXTURE_RECTANGLE);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glColor4f(1, 1, 1, 1);
    state.colourSet = false;
}

// ---- Textures

KGraphicGL::TexelHull KGraphicGL::HullOf(const uint32_t *rgba, int width, int height) {
    // Each row's first and last texel that is not clear.
    int minX = width, maxX = -1, minY = -1, maxY = -1;
    for (int y = 0; y < height; ++y) {
        const uint32_t *row = rgba + size_t(y) * size_t(width);
        int first = 0, last = width - 1;
        while (first < width && row[first] >> 24 == 0)
            ++first;
        if (first == width) continue;
        while (row[last] >> 24 == 0)
            --last;
        if (minY < 0) minY = y;
        maxY = y;
        minX = std::min(minX, first), maxX = std::max(maxX, last);
    }
    TexelHull hull;
    if (maxY < 0) {
        hull.whole = false;
        hull.empty = true;
        return hull;
    }
    // Texel (x, y) covers [x, x + 1] x [y, y + 1].
    hull.x0 = float(minX), hull.x1 = float(maxX + 1), hull.y0 = float(minY), hull.y1 = float(maxY + 1);
    hull.whole = minX == 0 && minY == 0 && maxX == width - 1 && maxY == height - 1;
    return hull;
}

void KGraphicGL::storeTexture(int index, int width, int height, const uint32_t *rgba) {
    flushPending();
    const GLenum target = width != height ? GL_TEXTURE_RECTANGLE : GL_TEXTURE_2D;
    const bool alphaOne = !alpha_ && trueColor_ && state.window && state.window->hasTextureSwizzle();
    const GLint format =
        alpha_ || alphaOne ? (trueColor_ ? GL_RGBA8 : GL_RGBA) : (trueColor_ ? GL_RGB8 : GL_RGB);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Re-uploading a picture of unchanged size and format reuses its texture.
    const bool reuse = names_[index] != 0 && contexts_[index] == state.context && formats_[index] == format &&
                       alphaOne_[index] == alphaOne && targets_[index] == int(target) &&
                       texWidth_[index] == float(width) && texHeight_[index] == float(height) &&
                       levels_[index] == 0;
    if (!reuse) {
        releaseTexture(index);
        GLuint name = 0;
        glGenTextures(1, &name);
        names_[index] = name;
        contexts_[index] = state.context;
    }
    glBindTexture(target, names_[index]);
    if (reuse) {
        glTexSubImage2D(target, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    } else {
        glTexImage2D(target, 0, format, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, 0);
        if (alphaOne) glTexParameteri(target, GL_TEXTURE_SWIZZLE_A, GL_ONE);
    }
    alphaOne_[index] = alphaOne;
    formats_[index] = format;
    targets_[index] = int(target);
    levels_[index] = 0;
    // A texture without alpha samples as opaque whatever its words hold.
    opaque_[index] = !alpha_ || AllOpaque(rgba, size_t(width) * size_t(height));
    hulls_[index] = opaque_[index] ? TexelHull{} : HullOf(rgba, width, height);
    texWidth_[index] = float(width);
    texHeight_[index] = float(height);
    filterDirty_[index] = wrapDirty_[index] = true;
    glBindTexture(target, 0);
    forgetCachedState();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_TEXTURE_RECTANGLE);
}

void KGraphicGL::storeMipLevel(int level, int width, int height, const uint32_t *rgba) {
    flushPending();
    if (names_[0] == 0 || targets_[0] != GL_TEXTURE_2D) return;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glBindTexture(GL_TEXTURE_2D, names_[0]);
    glTexImage2D(GL_TEXTURE_2D, level, formats_[0], width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level);
    levels_[0] = level;
    opaque_[0] = opaque_[0] && (formats_[0] == GL_RGB8 || formats_[0] == GL_RGB || alphaOne_[0] ||
                                AllOpaque(rgba, size_t(width) * size_t(height)));
    filterDirty_[0] = true;
    glBindTexture(GL_TEXTURE_2D, 0);
    forgetCachedState();
}

bool KGraphicGL::texturesCurrent() const {
    return names_[0] != 0 && contexts_[0] == state.context;
}

void KGraphicGL::releaseTexture(int index) {
    flushPending();
    if (names_[index] == 0) return;
    // A name of an earlier context is only forgotten: in this one it may name another picture's texture.
    if (contexts_[index] == state.context) {
        if (state.boundName == long(names_[index])) texturingOff();
        const GLuint name = names_[index];
        glDeleteTextures(1, &name);
    }
    names_[index] = 0;
    opaque_[index] = alphaOne_[index] = false;
    hulls_[index] = {};
    formats_[index] = kNone;
    levels_[index] = 0;
    texWidth_[index] = texHeight_[index] = 1.0f;
}

bool KGraphicGL::readTexture(int index, std::vector<uint32_t> &rgba) {
    flushPending();
    if (names_[index] == 0) return false;
    const GLenum target = GLenum(targets_[index]);
    rgba.assign(size_t(texWidth_[index]) * size_t(texHeight_[index]), 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glBindTexture(target, names_[index]);
    glGetTexImage(target, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    if (alphaOne_[index])
        for (uint32_t &texel : rgba)
            texel |= 0xFF000000u;
    glBindTexture(target, 0);
    forgetCachedState();
    return true;
}

// ---- Render targets

void KGraphicGL::deleteTargetObjects() {
    flushPending();
    const KWindowGLEntryPoints &gl = KWindowGLEntries();
    // Still begun: drawing goes back to the target below before the buffer goes
    // away.
    while (state.targetCount > 0 && state.targets[0] == this)
        endRenderToTarget();
    for (int i = 0; i < state.targetCount; ++i) {
        if (state.targets[i] != this) continue;
        std::copy(state.targets + i + 1, state.targets + state.targetCount, state.targets + i);
        --state.targetCount;
        --i;
    }
    if (framebuffer_ && gl.glDeleteFramebuffers) {
        const GLuint fb = framebuffer_;
        gl.glDeleteFramebuffers(1, &fb);
    }
    if (depthBuffer_ && gl.glDeleteRenderbuffers) {
        const GLuint rb = depthBuffer_;
        gl.glDeleteRenderbuffers(1, &rb);
    }
    framebuffer_ = depthBuffer_ = 0;
}

void KGraphicGL::releaseImage() {
    if (renderTarget_) {
        deleteTargetObjects();
        renderTarget_ = false;
    }
    KGraphic::releaseImage();
}

bool KGraphicGL::createRenderTarget(int width, int height, bool trueColor, bool alpha, bool depth) {
    flushPending();
    const KWindowGLEntryPoints &gl = KWindowGLEntries();
    if (!state.window || !state.window->hasRenderTargets() || !gl.glGenFramebuffers || width <= 0 ||
        height <= 0)
        return false;
    releaseImage();
    keepPixelCopy(nullptr, 0, 0);
    int texW, texH;
    renderTargetTextureSize(width, height, needsSquareTextures(), texW, texH);
    if (texW > kMaxTextureSide || texH > kMaxTextureSide) return false;
    const GLenum target = texW != texH ? GL_TEXTURE_RECTANGLE : GL_TEXTURE_2D;
    GLuint name = 0;
    glGenTextures(1, &name);
    names_[0] = name;
    contexts_[0] = state.context;
    targets_[0] = int(target);
    formats_[0] = alpha ? GL_RGBA : GL_RGB;
    levels_[0] = 0;
    opaque_[0] = !alpha;
    hulls_[0] = {};
    texWidth_[0] = float(texW);
    texHeight_[0] = float(texH);
    textureCount_ = 1;
    trueColor_ = trueColor;
    alpha_ = alpha;
    glBindTexture(target, name);
    glTexImage2D(target, 0, formats_[0], texW, texH, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, linear_ ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, linear_ ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(target, 0);
    filterDirty_[0] = wrapDirty_[0] = true;
    forgetCachedState();

    GLuint fb = 0;
    gl.glGenFramebuffers(1, &fb);
    framebuffer_ = fb;
    gl.glBindFramebuffer(GL_FRAMEBUFFER, fb);
    gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, target, name, 0);
    if (depth && gl.glGenRenderbuffers) {
        GLuint rb = 0;
        gl.glGenRenderbuffers(1, &rb);
        depthBuffer_ = rb;
        gl.glBindRenderbuffer(GL_RENDERBUFFER, rb);
        gl.glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, texW, texH);
        gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rb);
        gl.glBindRenderbuffer(GL_RENDERBUFFER, 0);
    }
    const GLenum status = gl.glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Back to whatever was the target: the back buffer, or the render target
    // being drawn into.
    gl.glBindFramebuffer(GL_FRAMEBUFFER, state.targetCount > 0 ? state.targets[0]->framebuffer_ : 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        KLog::write("OpenGL: glCheckFramebufferStatus returned 0x%X, ERROR", unsigned(status));
        deleteTargetObjects();
        return false; // the texture stays in slot 0
    }
    width_ = float(width);
    height_ = float(height);
    pieceCount_ = 0;
    renderTarget_ = true;
    needsClear_ = true;
    return true;
}

void KGraphicGL::activateTarget() {
    flushPending();
    const KWindowGLEntryPoints &gl = KWindowGLEntries();
    gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    const int texW = int(texWidth_[0]), texH = int(texHeight_[0]);
    state.window->beginRenderingIntoPicture(texW, texH);
    glViewport(0, 0, texW, texH);
    glDisable(GL_SCISSOR_TEST);
    const float *clear = state.window->getClearColor();
    const float saved[4] = {clear[0], clear[1], clear[2], clear[3]};
    state.window->setClearColor(0, 0, 0, 0);
    state.window->setView2D(0, 0, 0, 1, needsClear_);
    state.window->setClearColor(saved[0], saved[1], saved[2], saved[3]);
    needsClear_ = false;
    state.viewHeight = 0;
    forgetCachedState();
    setupArrays();
}

void KGraphicGL::beginRenderToTarget() {
    if (!renderTarget_ || !framebuffer_ || !state.window) return;
    // The stack holds four: a fifth begin drops the oldest.
    std::copy_backward(state.targets, state.targets + kRenderTargetDepth - 1,
                       state.targets + kRenderTargetDepth);
    state.targets[0] = this;
    state.targetCount = std::min(state.targetCount + 1, kRenderTargetDepth);
    activateTarget();
}

void KGraphicGL::endRenderToTarget() {
    flushPending();
    if (state.targetCount == 0 || !state.window) return;
    glFlush();
    KWindowGLEntries().glBindFramebuffer(GL_FRAMEBUFFER, 0);
    state.window->endRenderingIntoPicture();
    state.viewHeight = float(state.window->getHeight());
    forgetCachedState();
    state.window->setView2D(0, 0, 0, 1, false);
    std::copy(state.targets + 1, state.targets + state.targetCount, state.targets);
    --state.targetCount;
    if (state.targetCount > 0)
        state.targets[0]->activateTarget();
    else
        setupArrays();
}

bool KGraphicGL::copyFromBackBuffer(PixelFilter filter, bool tiled, const KTileRecord *plan) {
    if (!state.window) return false;
    releaseImage();
    std::vector<uint32_t> pixels;
    if (!state.window->readBackBufferArea(pixels)) return false;
    const int areaW = state.window->getClientWidth(), areaH = state.window->getClientHeight();
    if (pixels.size() != size_t(areaW) * size_t(areaH)) return false;
    if (filter) {
        for (int y = 0; y < areaH; ++y) {
            for (int x = 0; x < areaW; ++x) {
                uint32_t &p = pixels[size_t(y) * size_t(areaW) + size_t(x)];
                int r = int(p & 0xFF), g = int(p >> 8 & 0xFF), b = int(p >> 16 & 0xFF);
                filter(x, y, r, g, b);
                p = 0xFF000000u | uint32_t(std::clamp(b, 0, 255)) << 16 |
                    uint32_t(std::clamp(g, 0, 255)) << 8 | uint32_t(std::clamp(r, 0, 255));
            }
        }
    }
    const int gameW = state.window->getWidth(), gameH = state.window->getHeight();
    if (areaW != gameW || areaH != gameH) {
        KImage image;
        image.adopt(areaW, areaH, false, KImage::allocPixels(areaW, areaH));
        if (!image.pixels) return false;
        std::memcpy(image.pixels, pixels.data(), pixels.size() * 4);
        image.resample(gameW, gameH);
        pixels.assign(image.pixels, image.pixels + size_t(gameW) * size_t(gameH));
    }
    keepPixelCopy(pixels.data(), gameW, gameH);
    width_ = float(gameW);
    height_ = float(gameH);
    trueColor_ = true;
    alpha_ = false;
    upload(pixelCopy_.data(), nullptr, gameW, gameH, tiled, plan);
    return true;
}
