// Surfaces and textures of the software device. Every colour surface keeps an ARGB working copy that
// the rasteriser reads and writes; the 16-bit formats also keep their own texels, converted at lock
// and unlock, so a lock shows exactly the format's bytes.
#include "host/softdevice/SoftSurface.h"

#include "host/softdevice/SoftDeviceShared.h"
#include "host/softdevice/SoftKernels.h"

#include <algorithm>
#include <cstring>

namespace Host {

namespace {

size_t DepthBytes(int width, int height, SoftDepthFormat f) {
    const size_t bpp = (f == SoftDepthFormat::D16 || f == SoftDepthFormat::D15S1) ? 2 : 4;
    return static_cast<size_t>(width) * static_cast<size_t>(height) * bpp;
}

uint16_t PackTexel(uint32_t c, SoftFormat f) {
    const uint32_t a = c >> 24, r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
    switch (f) {
    case SoftFormat::R5G6B5:
        return static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | b >> 3);
    case SoftFormat::X1R5G5B5:
        return static_cast<uint16_t>((r >> 3) << 10 | (g >> 3) << 5 | b >> 3);
    case SoftFormat::A1R5G5B5:
        return static_cast<uint16_t>((a >> 7) << 15 | (r >> 3) << 10 | (g >> 3) << 5 | b >> 3);
    case SoftFormat::A4R4G4B4:
        return static_cast<uint16_t>((a >> 4) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | b >> 4);
    default:
        return 0;
    }
}

// Expands a texel to 8 bits a channel by repeating its top bits, so full intensity stays 255.
uint32_t UnpackTexel(uint16_t t, SoftFormat f) {
    auto five = [](uint32_t v) { return (v << 3) | (v >> 2); };
    switch (f) {
    case SoftFormat::R5G6B5: {
        const uint32_t g = (t >> 5) & 63;
        return 0xFF000000u | five(t >> 11) << 16 | ((g << 2) | (g >> 4)) << 8 | five(t & 31);
    }
    case SoftFormat::X1R5G5B5:
    case SoftFormat::A1R5G5B5: {
        const uint32_t a = (f == SoftFormat::X1R5G5B5 || (t & 0x8000)) ? 255u : 0u;
        return a << 24 | five((t >> 10) & 31) << 16 | five((t >> 5) & 31) << 8 | five(t & 31);
    }
    case SoftFormat::A4R4G4B4:
        return ((t >> 12) & 15) * 17u << 24 | ((t >> 8) & 15) * 17u << 16 | ((t >> 4) & 15) * 17u << 8 |
               (t & 15) * 17u;
    default:
        return 0;
    }
}

} // namespace

size_t SurfaceBytes(int width, int height, SoftFormat format) {
    return static_cast<size_t>(width) * static_cast<size_t>(height) *
           static_cast<size_t>(FormatBytes(format));
}

SoftSurface::SoftSurface(std::shared_ptr<SoftDeviceShared> shared, SoftPool pool, int width, int height,
                         SoftFormat format, bool renderTarget)
    : SoftResource(std::move(shared), pool, SurfaceBytes(width, height, format)), width_(width),
      height_(height), format_(format), renderTarget_(renderTarget) {
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    // A surface starts at zero texels (opaque black where the format has no alpha).
    if (sharedState().texelPool.take(count, argb_)) {
        // A kept buffer holds what its last surface left. It is cleared by the C library or the fill
        // kernel: in the sanitizer build a plain loop checks every texel and costs more than the upload.
        if (forcedAlpha() == 0)
            std::memset(argb_.data(), 0, count * sizeof(uint32_t));
        else
            SoftKernels::Fill(argb_.data(), static_cast<int>(count), forcedAlpha());
    } else if (forcedAlpha() == 0)
        argb_.resize(count);
    else
        argb_.assign(count, forcedAlpha());
    if (FormatBytes(format) == 2) {
        const uint16_t start = PackTexel(forcedAlpha(), format);
        if (start == 0)
            packed_.resize(count);
        else
            packed_.assign(count, start);
    }
}

SoftSurface::~SoftSurface() {
    SoftDeviceShared &shared = sharedState();
    // Drawing still recorded holds the surfaces it reads, so none of it can read these texels any more.
    if (shared.deviceGone) return;
    if (!argb_.empty()) shared.texelPool.give(std::move(argb_));
    if (!depthValues_.empty()) shared.depthPool.give(std::move(depthValues_));
}

SoftSurface::SoftSurface(std::shared_ptr<SoftDeviceShared> shared, SoftPool pool, int width, int height,
                         SoftDepthFormat depthFormat)
    : SoftResource(std::move(shared), pool, DepthBytes(width, height, depthFormat)), width_(width),
      height_(height), depthFormat_(depthFormat), depth_(true) {}

float *SoftSurface::depth() {
    if (depth_ && depthValues_.empty()) {
        const size_t count = static_cast<size_t>(width_) * static_cast<size_t>(height_);
        // A kept buffer holds what its last surface left; every value starts far again.
        if (sharedState().depthPool.take(count, depthValues_))
            SoftKernels::FillFloat(depthValues_.data(), static_cast<int>(count), 1.0f);
        else
            depthValues_.assign(count, 1.0f);
    }
    return depthValues_.data();
}

void SoftSurface::packFromArgb() {
    for (size_t i = 0; i < argb_.size(); ++i)
        packed_[i] = PackTexel(argb_[i], format_);
}

void SoftSurface::unpackToArgb() {
    for (size_t i = 0; i < argb_.size(); ++i)
        argb_[i] = UnpackTexel(packed_[i], format_);
}

SoftResult SoftSurface::lock(SoftLockedRect &out, const SoftRect *rect, bool readOnly) {
    out = {};
    settle();
    if (depth_ || locked_) return SoftResult::InvalidCall;
    SoftRect r{0, 0, width_, height_};
    if (rect) {
        if (rect->left < 0 || rect->top < 0 || rect->right > width_ || rect->bottom > height_ ||
            rect->left >= rect->right || rect->top >= rect->bottom)
            return SoftResult::InvalidCall;
        r = *rect;
    }
    if (isLost()) return SoftResult::DeviceLost;
    const int bpp = FormatBytes(format_);
    // What the device drew lives in the working copy; show it in the format's own texels.
    if (bpp == 2 && renderTarget_) packFromArgb();
    uint8_t *base =
        bpp == 4 ? reinterpret_cast<uint8_t *>(argb_.data()) : reinterpret_cast<uint8_t *>(packed_.data());
    out.pitch = width_ * bpp;
    out.bits = base + static_cast<size_t>(r.top) * out.pitch + static_cast<size_t>(r.left) * bpp;
    locked_ = true;
    lockReadOnly_ = readOnly;
    return SoftResult::Ok;
}

SoftResult SoftSurface::unlock() {
    if (!locked_) return SoftResult::InvalidCall;
    settle();
    locked_ = false;
    if (lockReadOnly_) return SoftResult::Ok;
    if (FormatBytes(format_) == 2) {
        unpackToArgb();
    } else if (format_ == SoftFormat::X8R8G8B8) {
        for (uint32_t &p : argb_)
            p |= 0xFF000000u;
    }
    return SoftResult::Ok;
}

SoftResult SoftSurface::copyPixelsFrom(const SoftSurface &source) {
    settle();
    if (&source == this || depth_ || source.depth_ || locked_ || source.locked_ || source.width_ != width_ ||
        source.height_ != height_ || source.format_ != format_)
        return SoftResult::InvalidCall;
    argb_ = source.argb_;
    if (FormatBytes(format_) == 2) {
        if (source.renderTarget_)
            packFromArgb();
        else
            packed_ = source.packed_;
    }
    return SoftResult::Ok;
}

SoftTexture::SoftTexture(std::shared_ptr<SoftDeviceShared> shared, SoftPool pool, int width, int height,
                         int levels, SoftFormat format, bool renderTarget)
    : SoftResource(shared, pool, 0), width_(width), height_(height), format_(format),
      renderTarget_(renderTarget) {
    int w = width, h = height;
    for (int i = 0; i < levels; ++i) {
        levels_.push_back(std::make_shared<SoftSurface>(shared, pool, w, h, format, renderTarget));
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
    }
}

std::shared_ptr<SoftSurface> SoftTexture::level(int index) const {
    if (index < 0 || index >= levelCount()) return nullptr;
    return levels_[static_cast<size_t>(index)];
}

SoftResult SoftTexture::lock(int lvl, SoftLockedRect &out, const SoftRect *rect, bool readOnly) {
    out = {};
    if (lvl < 0 || lvl >= levelCount()) return SoftResult::InvalidCall;
    return levels_[static_cast<size_t>(lvl)]->lock(out, rect, readOnly);
}

SoftResult SoftTexture::unlock(int lvl) {
    if (lvl < 0 || lvl >= levelCount()) return SoftResult::InvalidCall;
    return levels_[static_cast<size_t>(lvl)]->unlock();
}

} // namespace Host
