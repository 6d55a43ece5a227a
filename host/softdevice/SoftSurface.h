// Surfaces and textures of the software device: pixel rectangles in one of the device formats, the
// mip levels of a texture, the device's back buffer and depth buffers. Created by SoftDevice, held by
// std::shared_ptr. Main thread only.
#pragma once

#include "host/softdevice/SoftDeviceShared.h"
#include "host/softdevice/SoftResource.h"

#include <vector>

namespace Host {

// A locked rectangle: the first byte of its top-left pixel and the distance between rows in bytes.
struct SoftLockedRect {
    uint8_t *bits = nullptr;
    int pitch = 0;
};

class SoftSurface : public SoftResource {
public:
    SoftSurface(std::shared_ptr<SoftDeviceShared> shared, SoftPool pool, int width, int height,
                SoftFormat format, bool renderTarget);
    // A depth surface (no colour): not lockable, usable as the depth buffer of a render target.
    SoftSurface(std::shared_ptr<SoftDeviceShared> shared, SoftPool pool, int width, int height,
                SoftDepthFormat depthFormat);
    // Gives the colour texels or depth values to the device's pool for the next surface of their size.
    ~SoftSurface() override;

    int width() const { return width_; }
    int height() const { return height_; }
    SoftFormat format() const { return format_; }
    bool isDepth() const { return depth_; }
    SoftDepthFormat depthFormat() const { return depthFormat_; }
    bool isRenderTarget() const { return renderTarget_; }

    // Gives CPU access to the rectangle (the whole surface when rect is null) in the surface's format.
    // A read-only lock leaves what the device samples untouched. Fails with InvalidCall for a depth
    // surface, a rectangle outside the surface or a surface already locked; DeviceLost for a lost one.
    SoftResult lock(SoftLockedRect &out, const SoftRect *rect = nullptr, bool readOnly = false);
    // Ends the lock; what was written becomes what the device samples. InvalidCall when not locked.
    SoftResult unlock();
    bool isLocked() const { return locked_; }
    // Copies the pixels of a colour surface of the same size and format. InvalidCall on a mismatch,
    // a depth surface or a locked one.
    SoftResult copyPixelsFrom(const SoftSurface &source);

    // The device's working copy: width x height ARGB pixels, rows packed, for colour surfaces; for
    // X8R8G8B8 and the formats without alpha, alpha reads as 0xFF once drawn or unlocked. With banded
    // drawing on, what a scene drew is here once the scene has ended (or a lock was taken).
    uint32_t *argb() { return argb_.data(); }
    const uint32_t *argb() const { return argb_.data(); }
    // The depth values (0 near .. 1 far), width x height, for depth surfaces. They are made (all far) on
    // the first call: a depth buffer nothing tests against costs no memory. Main thread.
    float *depth();
    // Alpha forced into every pixel the device writes (0xFF000000 for formats without alpha).
    uint32_t forcedAlpha() const { return FormatHasAlpha(format_) ? 0u : 0xFF000000u; }

private:
    void packFromArgb();
    void unpackToArgb();

    int width_, height_;
    SoftFormat format_ = SoftFormat::A8R8G8B8;
    SoftDepthFormat depthFormat_ = SoftDepthFormat::D16;
    bool depth_ = false;
    bool renderTarget_ = false;
    bool locked_ = false, lockReadOnly_ = false;
    SoftTexels argb_;
    std::vector<uint16_t, ZeroedStorage<uint16_t>> packed_; // the 16-bit formats' own texels
    SoftDepthValues depthValues_;
};

// A texture: a chain of mip levels, level 0 the largest, each half the size of the one before (at
// least 1). A render-target texture has one level that can be made the device's render target.
class SoftTexture : public SoftResource {
public:
    SoftTexture(std::shared_ptr<SoftDeviceShared> shared, SoftPool pool, int width, int height, int levels,
                SoftFormat format, bool renderTarget);

    int width() const { return width_; }
    int height() const { return height_; }
    int levelCount() const { return static_cast<int>(levels_.size()); }
    SoftFormat format() const { return format_; }
    bool isRenderTarget() const { return renderTarget_; }

    // The surface of a level (null outside the chain). It shares the texture's pool and life.
    std::shared_ptr<SoftSurface> level(int index) const;
    // The same, for the device's own use while drawing: no reference is taken. Index within the chain.
    SoftSurface *levelSurface(int index) const { return levels_[static_cast<size_t>(index)].get(); }
    // Lock and unlock one level, as SoftSurface::lock / unlock. InvalidCall for a level outside the chain.
    SoftResult lock(int level, SoftLockedRect &out, const SoftRect *rect = nullptr, bool readOnly = false);
    SoftResult unlock(int level);

private:
    int width_, height_;
    SoftFormat format_;
    bool renderTarget_;
    std::vector<std::shared_ptr<SoftSurface>> levels_;
};

// Bytes a surface of this size and format charges to the video-memory budget.
size_t SurfaceBytes(int width, int height, SoftFormat format);

} // namespace Host
