/*
 * Stores pictures as textures of a Host::SoftDevice and draws them as textured triangles, on the
 * back buffer or into other pictures used as render targets. The pictures work through a
 * KDirect3DShared that holds the window, the device, the list of pictures, the stack of begun
 * targets and a cache of the state last sent to the device. Code that changes device state must
 * keep that cache in step or call ForgetCache. attachDevice has to come before drawing; around a
 * device reset, releaseDeviceResources frees the targets and restoreRenderTargets makes them
 * again.
 */
#include "platform/KGraphicDirect3D.h"

#include "host/softdevice/SoftDevice.h"
#include "host/softdevice/SoftKernels.h"
#include "host/softdevice/SoftSurface.h"
#include "platform/KDirect3DShared.h"
#include "platform/KLog.h"
#include "platform/KWindowDirect3D.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

using Host::SoftFormat;
using Host::SoftResult;

namespace {

constexpr float kPi = 3.1415927f;

// One vertex of the pictures' draws: x y z, diffuse ARGB, one or two coordinate pairs.
struct Vertex {
    float x, y, z;
    uint32_t colour;
    float u, v;
};
struct Vertex2 {
    float x, y, z;
    uint32_t colour;
    float u, v, u2, v2;
};
// Each layout must describe its vertex struct field by field, since draw gets raw vertices and
// their size as the stride.
constexpr uint32_t kLayout = Host::kVertexPosition | Host::kVertexDiffuse | Host::kVertexTex1;
constexpr uint32_t kLayout2 = Host::kVertexPosition | Host::kVertexDiffuse | Host::kVertexTex2;

// Indexed directly by KGraphic::BlendFactor, so the order must follow that enum from K_ZERO (0) to
// K_ONE_MINUS_SRC_COLOR (10).
const Host::SoftBlend kBlend[11] = {
    Host::SoftBlend::Zero,         Host::SoftBlend::One,          Host::SoftBlend::DestColor,
    Host::SoftBlend::InvDestColor, Host::SoftBlend::SrcAlpha,     Host::SoftBlend::InvSrcAlpha,
    Host::SoftBlend::DestAlpha,    Host::SoftBlend::InvDestAlpha, Host::SoftBlend::SrcAlphaSat,
    Host::SoftBlend::SrcColor,     Host::SoftBlend::InvSrcColor};
// Indexed directly by wrap_: 0 clamps, 1 repeats, 2 mirrors.
const Host::SoftAddress kWrap[3] = {Host::SoftAddress::Clamp, Host::SoftAddress::Wrap,
                                    Host::SoftAddress::Mirror};

// Clamps to 0..1 before scaling, so a channel can't spill into its neighbour when Colour packs it.
// 0.5 gives 127.5 and rounds to 128; 1.7 gives 255.
uint32_t Round255(float f) {
    return uint32_t(std::lround(std::fmax(0.0f, std::fmin(1.0f, f)) * 255.0f));
}
// Packs alpha in the high byte and blue in the low one, the diffuse order of the vertices: (1,
// 0.5, 0, 1) becomes 0xFFFF8000.
uint32_t Colour(float r, float g, float b, float a) {
    return Round255(a) << 24 | Round255(r) << 16 | Round255(g) << 8 | Round255(b);
}

// Leaves out untouched when it returns false, so callers must test the result before using it.
bool SoftOf(int format, SoftFormat &out) {
    switch (format) {
    case K_D3D_X1R5G5B5:
        out = SoftFormat::X1R5G5B5;
        return true;
    case K_D3D_R5G6B5:
        out = SoftFormat::R5G6B5;
        return true;
    case K_D3D_A1R5G5B5:
        out = SoftFormat::A1R5G5B5;
        return true;
    case K_D3D_A4R4G4B4:
        out = SoftFormat::A4R4G4B4;
        return true;
    case K_D3D_X8R8G8B8:
        out = SoftFormat::X8R8G8B8;
        return true;
    case K_D3D_A8R8G8B8:
        out = SoftFormat::A8R8G8B8;
        return true;
    default:
        return false; // R8G8B8: no three-byte texels on this device
    }
}

// The reverse of SoftOf, used to name the format of a surface that is read back; -1 matches none
// of the K_D3D codes tested here.
int FormatOf(SoftFormat f) {
    switch (f) {
    case SoftFormat::A8R8G8B8:
        return K_D3D_A8R8G8B8;
    case SoftFormat::X8R8G8B8:
        return K_D3D_X8R8G8B8;
    case SoftFormat::R5G6B5:
        return K_D3D_R5G6B5;
    case SoftFormat::X1R5G5B5:
        return K_D3D_X1R5G5B5;
    case SoftFormat::A1R5G5B5:
        return K_D3D_A1R5G5B5;
    case SoftFormat::A4R4G4B4:
        return K_D3D_A4R4G4B4;
    }
    return -1;
}

// An RGBA word (red in the low byte) as a texel of the format.
uint32_t Texel(uint32_t rgba, int format) {
    // The narrow formats drop the low bits of each channel without rounding. Red 255, green 128,
    // blue 0 in R5G6B5 is 31 << 11 | 32 << 5, which is 0xFC00. The one-bit alpha is set from 128
    // upwards.
    const uint32_t r = rgba & 0xFF, g = rgba >> 8 & 0xFF, b = rgba >> 16 & 0xFF, a = rgba >> 24;
    switch (format) {
    case K_D3D_R5G6B5:
        return (r >> 3) << 11 | (g >> 2) << 5 | b >> 3;
    case K_D3D_X1R5G5B5:
        return (r >> 3) << 10 | (g >> 3) << 5 | b >> 3;
    case K_D3D_A1R5G5B5:
        return (a >> 7) << 15 | (r >> 3) << 10 | (g >> 3) << 5 | b >> 3;
    case K_D3D_A4R4G4B4:
        return (a >> 4) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | b >> 4;
    default:
        return a << 24 | r << 16 | g << 8 | b;
    }
}

// A texel read back as RGBA (red in the low byte); false for a format that is not read back.
bool ReadTexel(const uint8_t *p, int format, uint32_t &out) {
    // Narrow channels are shifted back up with their low bits left zero, so a full five-bit 31
    // reads as 248, not 255.
    uint32_t r, g, b, a = 255;
    if (format == K_D3D_A8R8G8B8 || format == K_D3D_X8R8G8B8) {
        uint32_t t;
        std::memcpy(&t, p, 4);
        r = t >> 16 & 0xFF, g = t >> 8 & 0xFF, b = t & 0xFF;
        if (format == K_D3D_A8R8G8B8) a = t >> 24;
    } else {
        uint16_t t;
        std::memcpy(&t, p, 2);
        if (format == K_D3D_R5G6B5)
            r = (t >> 11 & 31u) << 3, g = (t >> 5 & 63u) << 2, b = (t & 31u) << 3;
        else if (format == K_D3D_X1R5G5B5 || format == K_D3D_A1R5G5B5)
            r = (t >> 10 & 31u) << 3, g = (t >> 5 & 31u) << 3, b = (t & 31u) << 3;
        else
            return false;
    }
    out = a << 24 | b << 16 | g << 8 | r;
    return true;
}

// Counts the levels made by halving the longer side until it is 64 or less: 256 goes to 128 and
// 64, which makes 3 levels; 100 goes to 50, which makes 2.
int MipLevels(int side) {
    int levels = 1;
    while (side > 64) {
        side /= 2;
        ++levels;
    }
    return levels;
}

// Marks the cached state as unknown. -1 equals no filter, wrap or blend code, so the next
// applySampling or applyBlend writes its values again, and textureKnown makes the next
// applyTexture bind again.
void ForgetCache(KDirect3DShared &s) {
    s.textureKnown = false;
    s.boundTexture = nullptr;
    s.divX = s.divY = 1;
    s.filter = s.wrap = s.blendSource = s.blendDest = s.blending = -1;
}

// Stage 0 without a texture, blending off and the identity world transform.
void PlainState(KDirect3DShared &s) {
    // Sets the device and the cache together, so the draws that follow can trust what the cache
    // says about stage 0, blending and the world transform.
    if (!s.device) return;
    s.device->setTexture(0, nullptr);
    s.boundTexture = nullptr;
    s.textureKnown = true;
    s.divX = s.divY = 1;
    s.device->renderState().blendEnable = false;
    s.blending = 0;
    s.device->setTransform(Host::SoftTransformKind::World, Host::SoftMatrix{});
    s.worldChanged = false;
}

// Costs nothing unless drawTexturePart has set a turned or scaled transform. Draws that place
// their vertices in screen coordinates call it first, or they would be moved by that transform.
void IdentityWorld(KDirect3DShared &s) {
    if (!s.worldChanged) return;
    s.device->setTransform(Host::SoftTransformKind::World, Host::SoftMatrix{});
    s.worldChanged = false;
}

// The device draws now; otherwise the window is told it is resetting and nothing is drawn.
bool DrawAllowed(KDirect3DShared &s) {
    if (!s.window || !s.device) return false;
    if (s.window->isResetting() || s.device->status() != SoftResult::Ok) {
        s.window->setResetting(true);
        return false;
    }
    return true;
}

// Stage 0 without a texture, unless the cache knows it has none.
void NoTexture(KDirect3DShared &s) {
    if (s.textureKnown && !s.boundTexture) return;
    s.device->setTexture(0, nullptr);
    s.boundTexture = nullptr;
    s.textureKnown = true;
}

// Shared by the shapes of a picture and by drawSolidRect. count is a number of vertices, at most 4
// because of the local array, and xy holds two floats for each. source and dest are BlendFactor
// codes and go through the same cache as the pictures' own factors, so a following picture draw
// sees the change and sets its own.
void UntexturedDraw(KDirect3DShared &s, Host::SoftPrimitive primitive, uint32_t count, const float *xy,
                    int source, int dest, float r, float g, float b, float a) {
    if (!DrawAllowed(s)) return;
    NoTexture(s);
    Host::SoftRenderState &rs = s.device->renderState();
    rs.blendEnable = true;
    s.blending = 1;
    if (source != s.blendSource || dest != s.blendDest) {
        rs.srcBlend = kBlend[source];
        rs.destBlend = kBlend[dest];
        s.blendSource = source;
        s.blendDest = dest;
    }
    IdentityWorld(s);
    Vertex v[4];
    const uint32_t colour = Colour(r, g, b, a);
    // Callers count y downwards and the device's space counts it upwards, hence the sign. The
    // texture coordinates stay 0 since stage 0 has no texture.
    for (uint32_t i = 0; i < count; ++i)
        v[i] = {xy[i * 2], -xy[i * 2 + 1], 0, colour, 0, 0};
    s.device->setVertexLayout(kLayout);
    // The device wants primitives, not vertices: a strip of 4 vertices is 2 triangles, a line list
    // of 2 is 1 line, and points count one for one.
    const uint32_t primitives = primitive == Host::SoftPrimitive::TriangleStrip ? count - 2
                                : primitive == Host::SoftPrimitive::LineList    ? count / 2
                                                                                : count;
    s.device->draw(primitive, primitives, v, sizeof(Vertex));
}

} // namespace

// Joining the shared list lets a device reset, or makeRoomAndCreate looking for memory, reach this
// picture. A format of -1 marks an empty texture slot.
KGraphicDirect3D::KGraphicDirect3D(KDirect3DShared &shared) : shared_(shared) {
    std::fill(std::begin(formats_), std::end(formats_), -1);
    shared_.pictures.add(this);
}

// The textures and any place on the target stack are given up while the picture is still listed;
// after remove, no walk over the list and no stack entry leads to it.
KGraphicDirect3D::~KGraphicDirect3D() {
    releaseImage();
    forgetTarget();
    shared_.pictures.remove(this);
}

const char *KGraphicDirect3D::logPrefix() const {
    return shared_.prefix;
}

// Returns shared ownership, so the texture outlives a later releaseTexture for as long as the
// caller holds it. An index out of range gives null, as an empty slot does.
std::shared_ptr<Host::SoftTexture> KGraphicDirect3D::getDeviceTexture(int index) const {
    return index >= 0 && index < kMaxTiles ? textures_[index] : nullptr;
}

// Without a window there is nothing to ask, and square is the choice that asks less of the device.
bool KGraphicDirect3D::needsSquareTextures() const {
    return !shared_.window || !shared_.window->supportsNonSquareTextures();
}

// The cache is shared by the pictures, so this makes the next applySampling write filter and wrap
// again, whichever picture draws next.
void KGraphicDirect3D::samplingChanged() {
    shared_.filter = shared_.wrap = -1;
}

// Tries the closest format first and falls back to 16 bits. Without alpha the order is X8R8G8B8
// (true colour only), R5G6B5, X1R5G5B5; with alpha it is A8R8G8B8 (true colour only), A1R5G5B5 if
// one-bit alpha is preferred, then A4R4G4B4. The last choice of each row is returned without
// asking the window, so a device that can't take it fails later, in createTexture.
int KGraphicDirect3D::chooseFormat(const KWindowDirect3D &window, bool trueColor, bool alpha,
                                   bool preferOneBitAlpha, bool renderTarget) {
    auto usable = [&](int f) {
        return renderTarget ? window.renderTargetFormatUsable(f) : window.textureFormatUsable(f);
    };
    if (trueColor && !alpha) {
        // R8G8B8 is left out: its texels are three bytes, which the texel code does not write.
        if (usable(K_D3D_X8R8G8B8)) return K_D3D_X8R8G8B8;
        return usable(K_D3D_R5G6B5) ? K_D3D_R5G6B5 : K_D3D_X1R5G5B5;
    }
    if (trueColor && usable(K_D3D_A8R8G8B8)) return K_D3D_A8R8G8B8;
    if (alpha) return preferOneBitAlpha && usable(K_D3D_A1R5G5B5) ? K_D3D_A1R5G5B5 : K_D3D_A4R4G4B4;
    return usable(K_D3D_R5G6B5) ? K_D3D_R5G6B5 : K_D3D_X1R5G5B5;
}

// ---- Loads wait for a usable device and remember their files

void KGraphicDirect3D::waitForDevice() {
    // Blocks the caller until the device is usable, flipping the back buffer on each turn. With no
    // window or no device it returns at once, and the load goes on without textures being made.
    KWindowDirect3D *window = shared_.window;
    if (!window || !window->device()) return;
    while (window->isResetting() || window->device()->status() != SoftResult::Ok) {
        KLog::write("%sdevice lost, waiting for reset", shared_.prefix);
        window->flipBackBuffer(true);
        // The flip may run window code that attaches another window or none; the old pointer must
        // not be used after that.
        if (shared_.window != window) return;
    }
}

bool KGraphicDirect3D::loadImageFile(const char *path, bool trueColor, bool alpha, bool tiled, int mode,
                                     const KTileRecord *plan) {
    if (mode >= K_LOAD_NOW && mode < K_LOAD_UPLOAD && path) {
        // Copied before the load because path may point into path_, which loadImageFromMemory
        // clears. At most 259 characters are kept.
        const std::string kept(path, std::min<size_t>(std::strlen(path), 259));
        const bool ok = KGraphic::loadImageFile(path, trueColor, alpha, tiled, mode, plan);
        // Stored after the load so that it survives the clearing in loadImageFromMemory, and only
        // on success. reload reads the file again under this name; the mask name is emptied so
        // that reload doesn't pair the new picture with an old mask.
        if (ok) path_ = kept, maskPath_.clear();
        return ok;
    }
    // An upload (mode 2) finishes an earlier decode, whose names are already remembered, so they
    // are left as they are.
    return KGraphic::loadImageFile(path, trueColor, alpha, tiled, mode, plan);
}

bool KGraphicDirect3D::loadImageAndMask(const char *path, const char *maskPath, bool trueColor, bool tiled,
                                        int mode, const KTileRecord *plan) {
    if (mode >= K_LOAD_NOW && mode < K_LOAD_UPLOAD && path && maskPath) {
        const std::string kept(path, std::min<size_t>(std::strlen(path), 259));
        const std::string keptMask(maskPath, std::min<size_t>(std::strlen(maskPath), 259));
        const bool ok = KGraphic::loadImageAndMask(path, maskPath, trueColor, tiled, mode, plan);
        // A mask name that isn't empty is what makes reload choose loadImageAndMask over
        // loadImageFile.
        if (ok) path_ = kept, maskPath_ = keptMask;
        return ok;
    }
    return KGraphic::loadImageAndMask(path, maskPath, trueColor, tiled, mode, plan);
}

bool KGraphicDirect3D::loadImageFromMemory(const char *name, const unsigned char *data, size_t size,
                                           bool trueColor, bool alpha, bool tiled, int mode,
                                           const KTileRecord *plan) {
    // A decode needs no device and may run on a loading thread, so it must not enter the wait,
    // which flips the window.
    if (mode != K_LOAD_DECODE) waitForDevice();
    // Data from memory has no file to be loaded from again, so old names must go; loadImageFile
    // puts its name back afterwards. An upload keeps them, as they belong to the decode it
    // finishes.
    if (mode != K_LOAD_UPLOAD && mode >= K_LOAD_NOW) forgetTarget(), path_.clear(), maskPath_.clear();
    return KGraphic::loadImageFromMemory(name, data, size, trueColor, alpha, tiled, mode, plan);
}

bool KGraphicDirect3D::loadImageAndMaskFromMemory(const char *name, const unsigned char *data, size_t size,
                                                  const char *maskName, const unsigned char *maskData,
                                                  size_t maskSize, bool trueColor, bool tiled, int mode,
                                                  const KTileRecord *plan) {
    if (mode != K_LOAD_DECODE) waitForDevice();
    if (mode != K_LOAD_UPLOAD && mode >= K_LOAD_NOW) forgetTarget(), path_.clear(), maskPath_.clear();
    return KGraphic::loadImageAndMaskFromMemory(name, data, size, maskName, maskData, maskSize, trueColor,
                                                tiled, mode, plan);
}

// A picture made from pixels is rebuilt from its pixel copy. Names left from an earlier file would
// let makeRoomAndCreate count it among the pictures it may flush.
void KGraphicDirect3D::willCreateFromPixels() {
    waitForDevice();
    forgetTarget();
    path_.clear(), maskPath_.clear();
}

// ---- Textures

bool KGraphicDirect3D::makeRoomAndCreate(int width, int height, int format,
                                         std::shared_ptr<Host::SoftTexture> &out) {
    // Frees loaded pictures from the oldest on and tries the target again after each, until it
    // fits, another error comes or the list ends. The flushed pictures are loaded again in either
    // case, so a failed target costs time but no pictures. If the target fits after the third
    // release, three pictures are reloaded.
    SoftFormat soft;
    if (!SoftOf(format, soft)) return false;
    const int code = KD3DFormatCode(format);
    KLog::write("%sout of VRAM for render target, size %dx%d, pixel format %d, flushing", shared_.prefix,
                width, height, code);
    // Starting from the failure that led here lets the loop run, and reports that failure if no
    // picture could be flushed.
    SoftResult result = SoftResult::OutOfVideoMemory;
    // Releasing a picture empties its tile plan; each is loaded again with the plan it had.
    struct Flushed {
        KGraphicDirect3D *picture;
        std::vector<KTileRecord> plan;
    };
    std::vector<Flushed> flushed;
    for (KGraphicDirect3D *p = shared_.pictures.oldest; p && result == SoftResult::OutOfVideoMemory;
         p = KList<KGraphicDirect3D>::next(p)) {
        // Flushing is for pictures that reload can bring back by file name. Targets would lose
        // what was drawn into them, and this picture is the one being made.
        if (p == this || p->renderTarget_ || p->path_.empty()) continue;
        flushed.push_back({p, std::vector<KTileRecord>(p->plan_, p->plan_ + p->pieceCount_)});
        p->releaseImage();
        result = shared_.device->createTexture(width, height, 1, soft, Host::SoftPool::Default, true, out);
    }
    const int released = int(flushed.size());
    // Reloading waits until the target holds its memory; done inside the loop, it would take back
    // the room just freed.
    for (const Flushed &f : flushed)
        f.picture->reload(f.plan.data(), int(f.plan.size()));
    if (result != SoftResult::Ok) {
        KLog::write(
            "%sCreateSurface (render target) returned 0x%X after flushing managed textures, size %dx%d, "
            "pixel format %d, ERROR",
            shared_.prefix, Host::ResultCode(result), width, height, code);
        out.reset();
        return false;
    }
    KLog::write("%srender target created after flushing %d texture%s", shared_.prefix, released,
                released > 1 ? "s" : "");
    return true;
}

// Makes sure slot index holds a texture of this size, level count and the format chosen for the
// picture. An ordinary texture that already fits is kept with its old texels, and kept tells the
// caller so; a render target is made anew. trueColor_, alpha_ and preferOneBitAlpha_ must be set
// before the call. On failure the slot is left empty.
bool KGraphicDirect3D::createTexture(int index, int width, int height, bool renderTarget, int levels,
                                     bool *kept) {
    if (kept) *kept = false;
    if (!shared_.device || !shared_.window) return false;
    const int format = chooseFormat(*shared_.window, trueColor_, alpha_, preferOneBitAlpha_, renderTarget);
    const std::shared_ptr<Host::SoftTexture> &slot = textures_[index];
    if (!renderTarget && slot && formats_[index] == format && slot->width() == width &&
        slot->height() == height && levels_[index] == levels) {
        if (kept) *kept = true;
        return true;
    }
    releaseTexture(index);
    SoftFormat soft;
    if (!SoftOf(format, soft)) return false;
    std::shared_ptr<Host::SoftTexture> texture;
    // The pool decides what a device reset does: targets live in the default pool and are freed
    // and made again around it, while managed textures stay with their pictures.
    const SoftResult result = shared_.device->createTexture(
        width, height, levels, soft, renderTarget ? Host::SoftPool::Default : Host::SoftPool::Managed,
        renderTarget, texture);
    if (result != SoftResult::Ok) {
        if (!renderTarget) {
            // The picture loads without this texture and draws nothing from it: say so.
            KLog::write("%sCreateTexture returned 0x%08X for a texture, size %dx%d, pixel format %d, ERROR",
                        shared_.prefix, Host::ResultCode(result), width, height, KD3DFormatCode(format));
            return false;
        }
        if (result != SoftResult::OutOfVideoMemory) {
            KLog::write(
                "%sCreateSurface returned 0x%08X for a render target, size %dx%d, pixel format %d, ERROR",
                shared_.prefix, Host::ResultCode(result), width, height, KD3DFormatCode(format));
            return false;
        }
        // Flushing other pictures helps against a lack of video memory alone, so other errors have
        // already returned above.
        if (!makeRoomAndCreate(width, height, format, texture)) return false;
    }
    // A new texture starts transparent black: the device makes it so.
    textures_[index] = texture;
    formats_[index] = format;
    levels_[index] = levels;
    return true;
}

// Converts packed RGBA rows into the format of the slot. If the level is smaller than the given
// picture, the right and bottom edges are cut off.
void KGraphicDirect3D::writeLevel(int index, int level, int width, int height, const uint32_t *rgba) {
    const std::shared_ptr<Host::SoftTexture> &texture = textures_[index];
    if (!texture) return;
    Host::SoftLockedRect locked;
    const SoftResult result = texture->lock(level, locked);
    if (result != SoftResult::Ok) {
        KLog::write("%sLockRect returned 0x%X for preparePixels, ERROR", shared_.prefix,
                    Host::ResultCode(result));
        return;
    }
    const int format = formats_[index];
    const int w = std::min(width, texture->level(level)->width());
    const int h = std::min(height, texture->level(level)->height());
    for (int y = 0; y < h; ++y) {
        // Rows of the device may be padded, so each row starts from the pitch in bytes, while the
        // source advances by the full width even when fewer texels are copied.
        uint8_t *row = locked.bits + size_t(y) * size_t(locked.pitch);
        const uint32_t *src = rgba + size_t(y) * size_t(width);
        if (format == K_D3D_A8R8G8B8 || format == K_D3D_X8R8G8B8) {
            Host::SoftKernels::SwapRedBlue(src, reinterpret_cast<uint32_t *>(row), w);
        } else {
            uint16_t *dst = reinterpret_cast<uint16_t *>(row);
            for (int x = 0; x < w; ++x)
                dst[x] = uint16_t(Texel(src[x], format));
        }
    }
    texture->unlock(level);
}

// A mipmap chain is made for the first texture of an untiled picture alone, so pieceCount_ must
// already describe the picture being built. A mipmapped 512x256 picture gets 4 levels: 512, 256,
// 128 and 64 on its longer side.
int KGraphicDirect3D::pictureLevels(int index, int width, int height) const {
    const bool mipmapped = index == 0 && mipmapping_ && pieceCount_ == 0;
    return mipmapped ? MipLevels(std::max(width, height)) : 1;
}

// Fills level 0; the texture is created with room for the further levels, which arrive through
// storeMipLevel.
void KGraphicDirect3D::storeTexture(int index, int width, int height, const uint32_t *rgba) {
    if (!createTexture(index, width, height, false, pictureLevels(index, width, height))) return;
    writeLevel(index, 0, width, height, rgba);
}

KGraphic::TexelTarget KGraphicDirect3D::openTexture(int index, int width, int height) {
    // Four-byte texels are the device's own words: the upload writes them in place. The two-byte formats
    // are packed from the RGBA words by storeTexture.
    if (!shared_.window) return {};
    const int format = chooseFormat(*shared_.window, trueColor_, alpha_, preferOneBitAlpha_, false);
    if (format != K_D3D_A8R8G8B8 && format != K_D3D_X8R8G8B8) return {};
    TexelTarget target;
    // Set before the texture is made: if creating or locking fails, the upload learns that this
    // slot stays empty and doesn't try again through storeTexture.
    target.direct = true;
    bool kept = false;
    if (!createTexture(index, width, height, false, pictureLevels(index, width, height), &kept)) return target;
    Host::SoftLockedRect locked;
    const SoftResult result = textures_[index]->lock(0, locked);
    if (result != SoftResult::Ok) {
        KLog::write("%sLockRect returned 0x%X for preparePixels, ERROR", shared_.prefix,
                    Host::ResultCode(result));
        return target;
    }
    // The upload writes rows without gaps, so a padded texture can't be handed out. It is unlocked
    // first because storeTexture, the other way in, locks the same texture again and copies row by
    // row.
    if (locked.pitch != width * 4) {
        textures_[index]->unlock(0);
        return {};
    }
    // A new texture starts transparent black (opaque black without alpha, which the device gives every
    // texel of such a format anyway).
    target.texels = reinterpret_cast<uint32_t *>(locked.bits);
    target.zeroed = !kept;
    return target;
}

// Ends the lock that openTexture leaves in place on success; the texture must not be drawn from
// before this.
void KGraphicDirect3D::closeTexture(int index) {
    if (textures_[index]) textures_[index]->unlock(0);
}

void KGraphicDirect3D::storeMipLevel(int level, int width, int height, const uint32_t *rgba) {
    // Levels beyond those the texture was created with are dropped: a side of 256 has levels 0 to
    // 2, so a level 3 is ignored.
    if (textures_[0] && level < textures_[0]->levelCount()) writeLevel(0, level, width, height, rgba);
}

// The first texture answers for the whole picture.
bool KGraphicDirect3D::texturesCurrent() const {
    return textures_[0] && !textures_[0]->isLost();
}

void KGraphicDirect3D::releaseTexture(int index) {
    if (!textures_[index]) return;
    // boundTexture is a bare pointer used for comparison. If it outlived the texture, a new one at
    // the same address would pass for already bound and be drawn with the old size in divX and
    // divY.
    if (shared_.boundTexture == textures_[index].get() && shared_.device) {
        shared_.device->setTexture(0, nullptr);
        shared_.boundTexture = nullptr;
    }
    textures_[index].reset();
    formats_[index] = -1;
    levels_[index] = 0;
}

// Gives the whole texture, which may be larger than the picture, row by row as RGBA. On failure
// rgba may already have been resized, so its contents count only when the result is true.
bool KGraphicDirect3D::readTexture(int index, std::vector<uint32_t> &rgba) {
    std::shared_ptr<Host::SoftTexture> texture = textures_[index];
    if (!texture || !shared_.device) return false;
    std::shared_ptr<Host::SoftSurface> source = texture->level(0);
    // Render targets are in the default pool and are read through a copy in system memory; managed
    // textures are locked directly.
    if (texture->pool() == Host::SoftPool::Default) {
        std::shared_ptr<Host::SoftSurface> copy;
        SoftResult r =
            shared_.device->createSystemSurface(source->width(), source->height(), source->format(), copy);
        if (r != SoftResult::Ok) {
            KLog::write("%sCreateTexture returned 0x%X for getPixels, ERROR", shared_.prefix,
                        Host::ResultCode(r));
            return false;
        }
        r = shared_.device->copyRenderTarget(*source, *copy);
        if (r != SoftResult::Ok) {
            KLog::write("%s%s returned 0x%X for getPixels, ERROR", shared_.prefix, renderTargetCopyCall(),
                        Host::ResultCode(r));
            return false;
        }
        source = copy;
    }
    Host::SoftLockedRect locked;
    const SoftResult r = source->lock(locked, nullptr, true);
    if (r != SoftResult::Ok) {
        KLog::write("%sLockRect returned 0x%X for getPixels, ERROR", shared_.prefix, Host::ResultCode(r));
        return false;
    }
    const int w = source->width(), h = source->height();
    const int format = FormatOf(source->format());
    const int bytes = Host::FormatBytes(source->format());
    rgba.assign(size_t(w) * size_t(h), 0);
    bool ok = true;
    // The first texel of a format that ReadTexel doesn't know ends both loops, so the surface is
    // still unlocked before the error is reported.
    for (int y = 0; y < h && ok; ++y)
        for (int x = 0; x < w && ok; ++x)
            ok = ReadTexel(locked.bits + size_t(y) * size_t(locked.pitch) + size_t(x) * size_t(bytes), format,
                           rgba[size_t(y) * size_t(w) + size_t(x)]);
    source->unlock();
    if (!ok) {
        KLog::write("%sunsupported texture format 0x%X in getPixels, ERROR", shared_.prefix,
                    unsigned(KD3DFormatCode(format)));
        return false;
    }
    return true;
}

// For a render target this gives up the surfaces but keeps renderTarget_ set, so that reload can
// make it again, and sets lost_ so that the owner learns the contents are gone.
void KGraphicDirect3D::releaseImage() {
    if (renderTarget_) {
        // Still drawn into: drawing returns to the target below first.
        while (shared_.targetCount > 0 && shared_.targets[0] == this)
            endRenderToTarget();
        depthSurface_.reset();
        lost_ = true;
        colour_.reset();
    }
    KGraphic::releaseImage();
}

// A picture that stops being a render target leaves the stack and forgets its target objects.
void KGraphicDirect3D::forgetTarget() {
    if (!renderTarget_) return;
    // Runs while renderTarget_ is still true, or the target's surfaces would not be released and
    // drawing into it would not be ended.
    releaseImage();
    for (int i = 0; i < shared_.targetCount; ++i) {
        if (shared_.targets[i] != this) continue;
        // Closes the gap and looks at the same position again. With [A, this, this, B], removing
        // entry 1 moves the second one into its place, and --i makes the loop meet it.
        std::copy(shared_.targets + i + 1, shared_.targets + shared_.targetCount, shared_.targets + i);
        --shared_.targetCount;
        --i;
    }
    renderTarget_ = false;
    lost_ = false;
}

bool KGraphicDirect3D::reload() {
    return reload(plan_, pieceCount_);
}

// Rebuilds the textures from the best source at hand: a render target is created again empty, then
// the pixel copy is preferred, then the file. A picture with none of these is left as it is and
// gives false.
bool KGraphicDirect3D::reload(const KTileRecord *savedPlan, int pieces) {
    const int w = int(width_), h = int(height_);
    if (renderTarget_) return createRenderTarget(w, h, trueColor_, alpha_, depthWanted_);
    KTileRecord plan[kMaxTiles + 1] = {};
    pieces = std::clamp(pieces, 0, int(kMaxTiles));
    // savedPlan may be plan_ itself, which releaseImage empties, so it is copied first. The clamp
    // leaves at least one zeroed record behind the pieces, as the plan is passed on without a
    // count.
    std::copy(savedPlan, savedPlan + pieces, plan);
    const bool tiled = pieces != 0;
    bool ok = false;
    if (!pixelCopy_.empty()) {
        releaseImage();
        ok = upload(pixelCopy_.data(), nullptr, w, h, tiled, plan);
    } else if (!path_.empty()) {
        // Local copies, because loading clears or replaces the members while the names are still
        // in use.
        const std::string path = path_, mask = maskPath_;
        releaseImage();
        ok = mask.empty() ? loadImageFile(path.c_str(), trueColor_, alpha_, tiled, K_LOAD_NOW, plan)
                          : loadImageAndMask(path.c_str(), mask.c_str(), trueColor_, tiled, K_LOAD_NOW, plan);
    }
    // Leaves stage 0 empty and known to be so, so the next draw binds its own texture whatever the
    // load did.
    if (shared_.device) {
        shared_.device->setTexture(0, nullptr);
        shared_.boundTexture = nullptr;
        shared_.textureKnown = true;
    }
    return ok;
}

// ---- Render targets

bool KGraphicDirect3D::createRenderTarget(int width, int height, bool trueColor, bool alpha, bool depth) {
    waitForDevice();
    if (!shared_.device || !shared_.window || width <= 0 || height <= 0) return false;
    const bool wasTarget = renderTarget_;
    // Hides the target state from releaseImage, so that it neither ends the drawing nor sets
    // lost_. A loss noted before a reset therefore still stands after the target is made again.
    // The flag is put back afterwards for forgetTarget, which does nothing without it.
    renderTarget_ = false;
    releaseImage();
    colour_.reset();
    depthSurface_.reset();
    keepPixelCopy(nullptr, 0, 0);
    path_.clear(), maskPath_.clear();
    renderTarget_ = wasTarget;
    trueColor_ = trueColor;
    alpha_ = alpha;
    // Remembers what was asked for, even if the window has no depth buffer, so that reload passes
    // the same request.
    depthWanted_ = depth;
    int texW, texH;
    // The texture may be larger than the picture; width_ and height_ keep the asked size,
    // texWidth_ and texHeight_ the real one.
    renderTargetTextureSize(width, height, needsSquareTextures(), texW, texH);
    if (!createTexture(0, texW, texH, true, 1)) {
        forgetTarget();
        return false;
    }
    colour_ = textures_[0]->level(0);
    textureCount_ = 1;
    texWidth_[0] = float(texW);
    texHeight_[0] = float(texH);
    if (depth && shared_.window->hasDepthBuffer()) {
        static const Host::SoftDepthFormat candidates[] = {
            Host::SoftDepthFormat::D16, Host::SoftDepthFormat::D15S1, Host::SoftDepthFormat::D24X8,
            Host::SoftDepthFormat::D32, Host::SoftDepthFormat::D24S8, Host::SoftDepthFormat::D24X4S4};
        SoftResult result = SoftResult::NotAvailable;
        // The first format the device accepts is used. The surface takes the size of the texture,
        // not of the picture, since the two are set on the device together.
        for (Host::SoftDepthFormat f : candidates) {
            result = shared_.device->createDepthSurface(texW, texH, f, depthSurface_);
            if (result == SoftResult::Ok) break;
        }
        if (result != SoftResult::Ok) {
            KLog::write(
                "%sCreateDepthStencilSurface returned 0x%X while creating render target depth buffer, ERROR",
                shared_.prefix, Host::ResultCode(result));
            // A new picture isn't marked as a target yet, and forgetTarget would return at once
            // and leave the colour texture behind.
            renderTarget_ = true;
            forgetTarget();
            return false;
        }
    }
    pieceCount_ = 0;
    renderTarget_ = true;
    width_ = float(width);
    height_ = float(height);
    // The first activateTarget clears the target; later ones keep what has been drawn.
    needsClear_ = true;
    return true;
}

bool KGraphicDirect3D::isRenderTargetLost() {
    if (!renderTarget_) return false;
    // Reading the loss also resets it, so each loss is reported once and the caller must redraw
    // the picture then.
    const bool lost = lost_;
    lost_ = false;
    return lost;
}

// Points the device at this picture. The open scene ends before the surfaces change and a new one
// begins after the viewport is set. The shared view becomes scale 1 without offset or letterbox,
// because coordinates inside a picture are its own pixels. beginRenderToTarget uses it for a new
// target and endRenderToTarget to return to an outer one.
void KGraphicDirect3D::activateTarget() {
    KWindowDirect3D *window = shared_.window;
    Host::SoftDevice *device = shared_.device;
    window->endSceneIfOpen();
    device->setRenderTarget(colour_);
    device->setDepthSurface(depthSurface_);
    const int texW = int(texWidth_[0]), texH = int(texHeight_[0]);
    Host::SoftViewport vp;
    vp.width = texW;
    vp.height = texH;
    device->setViewport(vp);
    window->beginSceneIfClosed();
    shared_.viewScale = 1, shared_.viewOffsetX = shared_.viewOffsetY = 0, shared_.letterbox = false;
    ForgetCache(shared_);
    window->beginRenderingIntoPicture(int(width_), int(height_), texW, texH);
    const float *clear = window->getClearColor();
    // The values are copied since setClearColor may overwrite what the pointer leads to. The
    // target is cleared to transparent black, and the window's own colour is put back right after.
    const float saved[4] = {clear[0], clear[1], clear[2], clear[3]};
    window->setClearColor(0, 0, 0, 0);
    window->setView2D(0, 0, 0, 1, needsClear_);
    window->setClearColor(saved[0], saved[1], saved[2], saved[3]);
    needsClear_ = false;
    PlainState(shared_);
}

void KGraphicDirect3D::beginRenderToTarget() {
    if (!renderTarget_ || !colour_ || !shared_.window || !shared_.device) return;
    // The stack keeps the current target at index 0: with [A, B], beginning C gives [C, A, B].
    // When it is full, the outermost entry drops off the end and won't be returned to. The copy
    // runs backwards because the ranges overlap.
    std::copy_backward(shared_.targets, shared_.targets + kDirect3DTargetDepth - 1,
                       shared_.targets + kDirect3DTargetDepth);
    shared_.targets[0] = this;
    shared_.targetCount = std::min(shared_.targetCount + 1, kDirect3DTargetDepth);
    activateTarget();
}

// Ends the target on top of the stack, whichever picture it is called on. The device first goes
// back to the window's back buffer, viewport and view; then, if an outer target is left, that one
// is activated over it.
void KGraphicDirect3D::endRenderToTarget() {
    KWindowDirect3D *window = shared_.window;
    Host::SoftDevice *device = shared_.device;
    if (shared_.targetCount == 0 || !window || !device) return;
    window->endSceneIfOpen();
    // There is no back buffer here while releaseDeviceResources is running, as it drops the
    // reference before it releases the pictures.
    if (shared_.backBuffer) device->setRenderTarget(shared_.backBuffer);
    device->setDepthSurface(shared_.depthBuffer);
    window->endRenderingIntoPicture();
    device->setViewport(window->areaViewport());
    window->beginSceneIfClosed();
    ForgetCache(shared_);
    PlainState(shared_);
    shared_.viewScale = window->getAreaScale();
    shared_.viewOffsetX = float(window->getAreaX());
    shared_.viewOffsetY = float(window->getAreaY());
    shared_.letterbox = window->isLetterboxed();
    window->setView2D(0, 0, 0, 1, false);
    std::copy(shared_.targets + 1, shared_.targets + shared_.targetCount, shared_.targets);
    --shared_.targetCount;
    // The outer target goes on with what it already holds, unless clearRenderTarget has been
    // called on it since it was last activated.
    if (shared_.targetCount > 0) shared_.targets[0]->activateTarget();
}

bool KGraphicDirect3D::copyFromBackBuffer(PixelFilter filter, bool tiled, const KTileRecord *plan) {
    KWindowDirect3D *window = shared_.window;
    if (!window) return false;
    const int w = window->getWidth(), h = window->getHeight();
    std::vector<uint32_t> pixels;
    // Read before anything is released, so a failed copy leaves the picture as it was.
    if (!window->getBackBufferAsImage(w, h, pixels)) return false;
    if (filter) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint32_t &p = pixels[size_t(y) * size_t(w) + size_t(x)];
                int r = int(p & 0xFF), g = int(p >> 8 & 0xFF), b = int(p >> 16 & 0xFF);
                filter(x, y, r, g, b);
                // The filter works on plain ints and may leave the byte range: 300 becomes 255 and
                // -5 becomes 0, so no channel runs into the next. Alpha is set to opaque.
                p = 0xFF000000u | uint32_t(std::clamp(b, 0, 255)) << 16 |
                    uint32_t(std::clamp(g, 0, 255)) << 8 | uint32_t(std::clamp(r, 0, 255));
            }
    }
    forgetTarget();
    releaseImage();
    path_.clear(), maskPath_.clear();
    // The copy lets reload rebuild the picture, as there is no file behind it. The size and kind
    // set below must be in place before upload, which picks the texture format from them.
    keepPixelCopy(pixels.data(), w, h);
    width_ = float(w);
    height_ = float(h);
    trueColor_ = true;
    alpha_ = false;
    upload(pixelCopy_.data(), nullptr, w, h, tiled, plan);
    return true;
}

// ---- Drawing state

bool KGraphicDirect3D::applyTexture(int index) {
    // False means that the slot is empty or out of range, and the device is left unchanged.
    if (index < 0 || index >= kMaxTiles || !textures_[index]) return false;
    Host::SoftTexture *texture = textures_[index].get();
    if (!shared_.textureKnown || shared_.boundTexture != texture) {
        shared_.device->setTexture(0, textures_[index]);
        shared_.boundTexture = texture;
        shared_.textureKnown = true;
        // Texture coordinates are texels divided by these sizes, so they must change together with
        // the binding: texel 64 in a texture 256 wide becomes 0.25.
        shared_.divX = texWidth_[index];
        shared_.divY = texHeight_[index];
    }
    return true;
}

// Writes filter and wrap only where they differ from the last ones sent, by this or another
// picture.
void KGraphicDirect3D::applySampling() {
    Host::SoftStageState &stage = shared_.device->stage(0);
    const int filter = linear_ ? 1 : 0;
    if (filter != shared_.filter) {
        const Host::SoftFilter f = linear_ ? Host::SoftFilter::Linear : Host::SoftFilter::Point;
        stage.magFilter = stage.minFilter = stage.mipFilter = f;
        shared_.filter = filter;
    }
    if (wrap_ != shared_.wrap) {
        stage.addressU = stage.addressV = kWrap[wrap_];
        shared_.wrap = wrap_;
    }
}

// An opaque draw leaves the factors on the device and in the cache, so switching back to blending
// with the same factors costs one write.
void KGraphicDirect3D::applyBlend(bool blended) {
    Host::SoftRenderState &rs = shared_.device->renderState();
    if (!blended) {
        if (shared_.blending != 0) rs.blendEnable = false;
        shared_.blending = 0;
        return;
    }
    if (shared_.blending != 1) rs.blendEnable = true;
    shared_.blending = 1;
    if (blendSource_ != shared_.blendSource || blendDest_ != shared_.blendDest) {
        rs.srcBlend = kBlend[blendSource_];
        rs.destBlend = kBlend[blendDest_];
        shared_.blendSource = blendSource_;
        shared_.blendDest = blendDest_;
    }
}

// Prepares stage 0 with texture 0 for a batch that does its own drawing. blend false leaves the
// blending state as it is rather than turning it off. False comes back both when the device can't
// draw and when the picture has no texture.
bool KGraphicDirect3D::bindForBatch(bool blend) {
    if (!DrawAllowed(shared_)) return false;
    if (!applyTexture(0)) {
        // A picture without a texture (a model's material without a picture) draws untextured, not with
        // whatever texture the last draw left bound.
        NoTexture(shared_);
        return false;
    }
    applySampling();
    if (blend) applyBlend(true);
    return true;
}

void KGraphicDirect3D::drawTexturePart(int texture, float tx0, float ty0, float tx1, float ty1,
                                       const DrawFrame &frame, float x0, float y0, float x1, float y1,
                                       bool flipX, bool flipY, bool blended, float alpha) {
    if (!DrawAllowed(shared_) || !applyTexture(texture)) return;
    applySampling();
    applyBlend(blended);
    // Must follow applyTexture, which sets divX and divY for this texture. Mirroring swaps the
    // coordinates and leaves the corners where they are.
    float u0 = tx0 / shared_.divX, u1 = tx1 / shared_.divX, v0 = ty0 / shared_.divY, v1 = ty1 / shared_.divY;
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    // An opaque draw ignores the alpha argument but still carries the draw colour's own alpha.
    const uint32_t colour = Colour(color_[0], color_[1], color_[2], color_[3] * (blended ? alpha : 1));
    Vertex v[4];
    if (frame.angle != 0 || frame.scale != 1) {
        // The corners stay relative to the pivot, and the world matrix turns, scales and moves
        // them. Since y points up here, a positive angle turns counter-clockwise: at 90 degrees
        // and scale 1, a corner 10 to the right of the pivot lands 10 above it.
        const float a = frame.angle * kPi / 180.0f, c = std::cos(a) * frame.scale,
                    s = std::sin(a) * frame.scale;
        Host::SoftMatrix world;
        world.m[0] = c, world.m[1] = s, world.m[4] = -s, world.m[5] = c;
        // Direct3D 9 puts pixel centres on whole coordinates, so pictures move half a pixel left
        // and up to match texels with pixels. With y negated, up means adding 0.5.
        world.m[12] = frame.pivotX - 0.5f;
        world.m[13] = -frame.pivotY + 0.5f;
        shared_.device->setTransform(Host::SoftTransformKind::World, world);
        shared_.worldChanged = true;
        v[0] = {x0, -y0, 0, colour, u0, v0};
        v[1] = {x1, -y0, 0, colour, u1, v0};
        v[2] = {x0, -y1, 0, colour, u0, v1};
        v[3] = {x1, -y1, 0, colour, u1, v1};
    } else {
        IdentityWorld(shared_);
        // The same half-pixel shift without a matrix: a pivot at (100, 10) with x0 and y0 of 0
        // gives left 99.5 and top -9.5.
        const float left = frame.pivotX + x0 - 0.5f, right = frame.pivotX + x1 - 0.5f;
        const float top = -(frame.pivotY + y0) + 0.5f, bottom = -(frame.pivotY + y1) + 0.5f;
        v[0] = {left, top, 0, colour, u0, v0};
        v[1] = {right, top, 0, colour, u1, v0};
        v[2] = {left, bottom, 0, colour, u0, v1};
        v[3] = {right, bottom, 0, colour, u1, v1};
    }
    shared_.device->setVertexLayout(kLayout);
    shared_.device->draw(Host::SoftPrimitive::TriangleStrip, 2, v, sizeof(Vertex));
}

void KGraphicDirect3D::drawTextureTriangles(int texture, const float *xy, const float *uv, int triangles) {
    if (!DrawAllowed(shared_) || !applyTexture(texture)) return;
    applySampling();
    applyBlend(true);
    IdentityWorld(shared_);
    const uint32_t colour = Colour(color_[0], color_[1], color_[2], color_[3]);
    Vertex v[kMaxClippedTriangles * 3];
    // The vertex array has a fixed size; triangles beyond it are not drawn.
    triangles = std::min(triangles, kMaxClippedTriangles);
    for (int i = 0; i < triangles * 3; ++i)
        v[i] = {xy[i * 2] - 0.5f, -(xy[i * 2 + 1] - 0.5f),  0,
                colour,           uv[i * 2] / shared_.divX, uv[i * 2 + 1] / shared_.divY};
    shared_.device->setVertexLayout(kLayout);
    shared_.device->draw(Host::SoftPrimitive::TriangleList, uint32_t(triangles), v, sizeof(Vertex));
}

void KGraphicDirect3D::untextured(int primitive, int count, const float *xy, float r, float g, float b,
                                  float a) {
    // Written this way round so that a NaN alpha is refused as well as zero and negative ones.
    if (!(a > 0)) return;
    UntexturedDraw(shared_, Host::SoftPrimitive(primitive), uint32_t(count), xy, blendSource_, blendDest_, r,
                   g, b, a);
}

void KGraphicDirect3D::drawPoint(float x, float y, float r, float g, float b, float a) {
    const float xy[2] = {x, y};
    untextured(int(Host::SoftPrimitive::PointList), 1, xy, r, g, b, a);
}

void KGraphicDirect3D::drawLine(float x1, float y1, float x2, float y2, float r, float g, float b, float a) {
    const float xy[4] = {x1, y1, x2, y2};
    untextured(int(Host::SoftPrimitive::LineList), 2, xy, r, g, b, a);
}

void KGraphicDirect3D::drawRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a) {
    // A strip needs the corners in the order top left, top right, bottom left, bottom right; going
    // round the rectangle would fold it.
    const float xy[8] = {x1, y1, x2, y1, x1, y2, x2, y2};
    untextured(int(Host::SoftPrimitive::TriangleStrip), 4, xy, r, g, b, a);
}

void KGraphicDirect3D::drawQuad(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                                float y4, float r, float g, float b, float a) {
    // The caller gives the corners going round the quad, so the last two change places to form a
    // strip.
    const float xy[8] = {x1, y1, x2, y2, x4, y4, x3, y3};
    untextured(int(Host::SoftPrimitive::TriangleStrip), 4, xy, r, g, b, a);
}

void KGraphicDirect3D::drawImageTwoTextures(float sx0, float sy0, float sx1, float sy1, KGraphic *other,
                                            float ox0, float oy0, float ox1, float oy1, float x0, float y0,
                                            float x1, float y1, bool flipX, bool flipY) {
    // A null picture or one of another renderer gives null here, and nothing is drawn. Texture 0
    // of each picture is the one used.
    auto *second = dynamic_cast<KGraphicDirect3D *>(other);
    if (!second || !second->textures_[0] || !DrawAllowed(shared_) || !applyTexture(0)) return;
    applySampling();
    applyBlend(true);
    IdentityWorld(shared_);
    Host::SoftDevice &device = *shared_.device;
    device.setTexture(1, second->textures_[0]);
    Host::SoftStageState &stage1 = device.stage(1);
    const Host::SoftFilter f = second->linear_ ? Host::SoftFilter::Linear : Host::SoftFilter::Point;
    stage1.magFilter = stage1.minFilter = f;
    stage1.addressU = stage1.addressV = kWrap[second->wrap_];
    // Stage 1 passes the first picture's colour through and multiplies its alpha by the second's,
    // which makes the second a mask: 0.5 with 0.5 leaves 0.25.
    stage1.colorOp = Host::SoftStageOp::SelectArg1;
    stage1.colorArg1 = Host::kArgCurrent;
    stage1.alphaOp = Host::SoftStageOp::Modulate;
    stage1.alphaArg1 = Host::kArgTexture;
    stage1.alphaArg2 = Host::kArgCurrent;
    float u0 = sx0 / shared_.divX, u1 = sx1 / shared_.divX, v0 = sy0 / shared_.divY, v1 = sy1 / shared_.divY;
    // The second picture's coordinates are in its own texels, so they are divided by its own
    // texture size, not by the shared divX and divY.
    const float d2x = second->texWidth_[0], d2y = second->texHeight_[0];
    float p0 = ox0 / d2x, p1 = ox1 / d2x, q0 = oy0 / d2y, q1 = oy1 / d2y;
    if (flipX) std::swap(u0, u1), std::swap(p0, p1);
    if (flipY) std::swap(v0, v1), std::swap(q0, q1);
    const uint32_t colour = Colour(color_[0], color_[1], color_[2], color_[3]);
    const float left = x0 - 0.5f, right = x1 - 0.5f, top = -(y0 - 0.5f), bottom = -(y1 - 0.5f);
    const Vertex2 v[4] = {{left, top, 0, colour, u0, v0, p0, q0},
                          {right, top, 0, colour, u1, v0, p1, q0},
                          {left, bottom, 0, colour, u0, v1, p0, q1},
                          {right, bottom, 0, colour, u1, v1, p1, q1}};
    device.setVertexLayout(kLayout2);
    device.draw(Host::SoftPrimitive::TriangleStrip, 2, v, sizeof(Vertex2));
    // The cache covers stage 0 alone, so stage 1 must be switched off here or the following draws
    // would be masked too.
    device.setTexture(1, nullptr);
    stage1.colorOp = stage1.alphaOp = Host::SoftStageOp::Disable;
}

// ---- Class-wide

void KGraphicDirect3D::attachDevice(KDirect3DShared &s, KWindowDirect3D *window) {
    if (s.resetTrace) s.resetTrace("attach pictures");
    s.window = window;
    s.device = window ? window->device() : nullptr;
    if (window) {
        s.viewScale = window->getAreaScale();
        s.viewOffsetX = float(window->getAreaX());
        s.viewOffsetY = float(window->getAreaY());
        s.letterbox = window->isLetterboxed();
    }
    ForgetCache(s);
    s.targetCount = 0;
    PlainState(s);
    s.backBuffer.reset();
    s.depthBuffer.reset();
    if (!s.device) return;
    // Kept so that endRenderToTarget can return to the window's own buffers.
    s.backBuffer = s.device->backBuffer();
    if (!s.backBuffer)
        KLog::write("%sGetBackBuffer returned 0x%X, ERROR", s.prefix,
                    Host::ResultCode(SoftResult::InvalidCall));
    if (window->hasDepthBuffer()) {
        s.depthBuffer = s.device->depthBuffer();
        if (!s.depthBuffer)
            KLog::write("%sGetStencilDepthBuffer returned 0x%X, ERROR", s.prefix,
                        Host::ResultCode(SoftResult::InvalidCall));
    }
}

// With all false this frees the render targets alone, as before a device reset; with all true it
// releases each listed picture. The references to the window's buffers go too, because Direct3D
// refuses a reset while such resources are held.
void KGraphicDirect3D::releaseDeviceResources(KDirect3DShared &s, bool all) {
    if (s.resetTrace) s.resetTrace(all ? "release pictures" : "release render targets");
    s.depthBuffer.reset();
    s.backBuffer.reset();
    for (KGraphicDirect3D *p = s.pictures.oldest; p; p = KList<KGraphicDirect3D>::next(p))
        if (all || p->renderTarget_) p->releaseImage();
    s.targetCount = 0;
    s.boundTexture = nullptr;
    s.textureKnown = false;
}

void KGraphicDirect3D::restoreRenderTargets(KDirect3DShared &s) {
    if (s.resetTrace) s.resetTrace("restore render targets");
    // The targets come back empty with their old size and kind; isRenderTargetLost then tells
    // their owners to draw them again.
    for (KGraphicDirect3D *p = s.pictures.oldest; p; p = KList<KGraphicDirect3D>::next(p))
        if (p->renderTarget_) p->reload();
}

void KGraphicDirect3D::endFrame(KDirect3DShared &s) {
    // Each call takes one entry off the stack, so targets left begun are ended from the innermost
    // outwards and the next frame starts on the back buffer.
    while (s.targetCount > 0) {
        KLog::write("%smissing endRenderToTarget", s.prefix);
        s.targets[0]->endRenderToTarget();
    }
    ForgetCache(s);
    // Without a device PlainState returns early; the flag then stays set, and IdentityWorld writes
    // the transform before a later draw.
    s.worldChanged = true;
    PlainState(s);
}

void KGraphicDirect3D::drawSolidRect(KDirect3DShared &s, float x0, float y0, float x1, float y1, float r,
                                     float g, float b, float a) {
    if (!(a > 0)) return;
    const float xy[8] = {x0, y0, x1, y0, x0, y1, x1, y1};
    // The factors are fixed, so the result doesn't depend on the blend mode of the picture drawn
    // before.
    UntexturedDraw(s, Host::SoftPrimitive::TriangleStrip, 4, xy, K_SRC_ALPHA, K_ONE_MINUS_SRC_ALPHA, r, g, b,
                   a);
}
