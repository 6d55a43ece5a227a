// The software device: resources, state, vertex processing (transform, lighting, clipping), loss and
// reset, presentation. Pixels are the rasteriser's business (SoftRaster).
#include "host/softdevice/SoftDevice.h"

#include "host/softdevice/SoftBands.h"
#include "host/softdevice/SoftDeviceShared.h"
#include "host/softdevice/SoftGeometry.h"
#include "host/softdevice/SoftPixelShader.h"
#include "host/softdevice/SoftPresenter.h"
#include "host/softdevice/SoftRaster.h"
#include "host/softdevice/SoftSurface.h"
#include "host/softdevice/SoftVertexBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Host {

using SoftRaster::Vertex;

// Gives the bytes one vertex takes in the given layout, or 0 for a layout that can't be used. The
// layout resetState sets (position, diffuse, one texture coordinate pair) comes to 12 + 4 + 8 =
// 24. When both texture bits are set, the one for two pairs wins and the sizes aren't added up.
uint32_t VertexStride(uint32_t layout) {
    const bool position = layout & kVertexPosition, transformed = layout & kVertexTransformed;
    // Exactly one of the two position kinds has to be present. Both or neither gives 0, which
    // setVertexLayout turns down, so the stride of layout_ is never 0 in the draw calls.
    if (position == transformed) return 0;
    uint32_t size = position ? 12 : 16;
    if (layout & kVertexNormal) size += 12;
    if (layout & kVertexDiffuse) size += 4;
    if (layout & kVertexTex2)
        size += 16;
    else if (layout & kVertexTex1)
        size += 8;
    return size;
}

namespace {

constexpr int kMaxShaderConstants = 32;

bool IsPowerOfTwo(int v) {
    return v > 0 && (v & (v - 1)) == 0;
}

// Counts the levels down to 1x1. The shorter side stays at 1 while the longer goes on halving, so
// 256x64 has 9 levels, and 5x3 has 3 (5x3, 2x1, 1x1).
int FullChain(int w, int h) {
    int n = 1;
    while (w > 1 || h > 1) {
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
        ++n;
    }
    return n;
}

// Rectangles that don't overlap give an inverted result rather than an empty one: {0,0,10,10} with
// {20,0,30,10} gives left 20 and right 10. Callers must therefore test left >= right and top >=
// bottom before they use it.
SoftRect Intersect(const SoftRect &a, const SoftRect &b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

} // namespace

SoftDevice::SoftDevice(SoftFlavour flavour, const SoftCapabilities &caps, const SoftPresentParams &params)
    : flavour_(flavour), caps_(caps), params_(params), shared_(std::make_shared<SoftDeviceShared>()),
      shaderConstants_(kMaxShaderConstants * 4, 0.0f) {
    shared_->budget = caps.videoMemoryBytes;
    // The buffers come before resetState, which binds them as the current target and depth
    // surface.
    makeBuffers(params);
    resetState();
}

// Recorded work is finished first, while the surfaces it writes to still exist. The shared block
// can outlive the device through the resources that hold it, so its raw pointer to the bands is
// cleared here.
SoftDevice::~SoftDevice() {
    runBands();
    shared_->bands = nullptr;
    // The device's own buffers go to the pool as any released surface's do, so that the next device's
    // back buffer finds its texels there (one the caller still holds is freed when it lets it go).
    target_.reset();
    depth_.reset();
    // After resetState, target_ and backBuffer_ refer to one surface, so it is only let go once
    // both references are dropped.
    backBuffer_.reset();
    autoDepth_.reset();
    // Resources that outlive the device report themselves lost.
    ++shared_->lossCount;
    shared_->texelPool.clear();
    shared_->depthPool.clear();
    shared_->deviceGone = true;
}

// Replaces the drawing threads, after drawing all that is recorded. With n of 1 or less there is
// no SoftBands and each draw or clear is done at once; n = 4 gives three workers beside the
// calling thread. The shared pointer is cleared before the object it points to is destroyed.
void SoftDevice::setDrawThreads(int n) {
    runBands();
    shared_->bands = nullptr;
    bands_.reset();
    if (n > 1) {
        bands_ = std::make_unique<SoftBands>(n);
        shared_->bands = bands_.get();
    }
}

int SoftDevice::drawThreads() const {
    return bands_ ? bands_->threads() : 1;
}

// Brings the pixels up to date with the calls made so far. It has to come before anything that
// reads the pixels, changes the target or ends the life of the surfaces. Without bands nothing is
// ever waiting, so it does nothing.
void SoftDevice::runBands() {
    if (bands_) bands_->run();
}

SoftResult SoftDevice::makeBuffers(const SoftPresentParams &params) {
    backBuffer_ = std::make_shared<SoftSurface>(shared_, SoftPool::Default, params.width, params.height,
                                                params.format, true);
    // When the parameters ask for no depth buffer this stays null, resetState then binds none, and
    // a clear that asks for depth is an InvalidCall.
    autoDepth_.reset();
    if (params.autoDepth)
        autoDepth_ = std::make_shared<SoftSurface>(shared_, SoftPool::Default, params.width, params.height,
                                                   params.depthFormat);
    return SoftResult::Ok;
}

// Puts the state back to its defaults, for a new device and after a reset. backBuffer_, autoDepth_
// and params_ must already hold their new values, since the target, depth binding and viewport are
// taken from them.
void SoftDevice::resetState() {
    state_ = SoftRenderState{};
    stages_[0] = SoftStageState{};
    // Stage 0 modulates texture and diffuse colour and alpha; with no texture the diffuse colour passes.
    stages_[0].colorOp = SoftStageOp::Modulate;
    stages_[0].alphaOp = SoftStageOp::Modulate;
    stages_[1] = SoftStageState{};
    stages_[1].texCoordIndex = 1;
    textures_[0].reset();
    textures_[1].reset();
    shader_.reset();
    std::fill(shaderConstants_.begin(), shaderConstants_.end(), 0.0f);
    for (SoftMatrix &m : transforms_)
        m = SoftMatrix{};
    material_ = SoftMaterial{};
    for (int i = 0; i < 8; ++i) {
        lights_[i] = SoftLight{};
        lightOn_[i] = false;
    }
    layout_ = kVertexPosition | kVertexDiffuse | kVertexTex1;
    target_ = backBuffer_;
    depth_ = autoDepth_;
    viewport_ = SoftViewport{0, 0, params_.width, params_.height, 0, 1};
    inScene_ = false;
}

uint64_t SoftDevice::availableTextureMemory() const {
    // Compared before subtracting, because a negative difference would come out as a huge
    // uint64_t. Use beyond the budget reads as 0 free.
    return shared_->budget > shared_->used ? shared_->budget - shared_->used : 0;
}

size_t SoftDevice::keptTexelBytes() const {
    return shared_->texelPool.bytes();
}

// The order of the checks decides which error a caller sees: bad sizes first, then the format,
// then the render target rules, then memory. `out` is null on every failure.
SoftResult SoftDevice::createTexture(int width, int height, int levels, SoftFormat format, SoftPool pool,
                                     bool renderTarget, std::shared_ptr<SoftTexture> &out) {
    out.reset();
    if (width < 1 || height < 1 || width > caps_.maxTextureWidth || height > caps_.maxTextureHeight ||
        levels < 0)
        return SoftResult::InvalidCall;
    if (caps_.powerOfTwoOnly && (!IsPowerOfTwo(width) || !IsPowerOfTwo(height)))
        return SoftResult::InvalidCall;
    if (caps_.squareOnly && width != height) return SoftResult::InvalidCall;
    const uint32_t offered = renderTarget ? caps_.renderTargetFormats : caps_.textureFormats;
    if (!(offered & FormatBit(format))) return SoftResult::NotAvailable;
    if (renderTarget && (pool != SoftPool::Default || levels > 1)) return SoftResult::InvalidCall;
    const int chain = FullChain(width, height);
    // A level count of 0, or one longer than the chain, means the full chain, except for a render
    // target, which gets a single level.
    if (levels == 0 || levels > chain) levels = renderTarget ? 1 : chain;
    if (levels > SoftRaster::kMaxLevels) levels = SoftRaster::kMaxLevels;
    size_t bytes = 0;
    // Adds up the levels with the same halving as FullChain. An 8x2 texture with its full chain
    // has 16 + 4 + 2 + 1 = 23 texels.
    for (int i = 0, w = width, h = height; i < levels; ++i, w = std::max(1, w / 2), h = std::max(1, h / 2))
        bytes += SurfaceBytes(w, h, format);
    // Only the Default pool is held against the video memory budget; textures of other pools are
    // made whatever the budget says.
    if (pool == SoftPool::Default && !shared_->Fits(bytes)) return SoftResult::OutOfVideoMemory;
    out = std::make_shared<SoftTexture>(shared_, pool, width, height, levels, format, renderTarget);
    return SoftResult::Ok;
}

// No budget check here, as these surfaces are in system memory. This is the pool copyRenderTarget
// demands of its destination.
SoftResult SoftDevice::createSystemSurface(int width, int height, SoftFormat format,
                                           std::shared_ptr<SoftSurface> &out) {
    out.reset();
    if (width < 1 || height < 1 || width > 16384 || height > 16384) return SoftResult::InvalidCall;
    out = std::make_shared<SoftSurface>(shared_, SoftPool::SystemMemory, width, height, format, false);
    return SoftResult::Ok;
}

SoftResult SoftDevice::createDepthSurface(int width, int height, SoftDepthFormat format,
                                          std::shared_ptr<SoftSurface> &out) {
    out.reset();
    if (width < 1 || height < 1 || width > 16384 || height > 16384) return SoftResult::InvalidCall;
    if (format != SoftDepthFormat::D16 && format != SoftDepthFormat::D24X8 && format != SoftDepthFormat::D32)
        return SoftResult::NotAvailable;
    // D16 is counted at 2 bytes a pixel and the other two at 4, so 640x480 needs 614400 or 1228800
    // bytes.
    const size_t bytes = static_cast<size_t>(width) * height * (format == SoftDepthFormat::D16 ? 2 : 4);
    if (!shared_->Fits(bytes)) return SoftResult::OutOfVideoMemory;
    out = std::make_shared<SoftSurface>(shared_, SoftPool::Default, width, height, format);
    return SoftResult::Ok;
}

SoftResult SoftDevice::createVertexBuffer(size_t bytes, SoftPool pool,
                                          std::shared_ptr<SoftVertexBuffer> &out) {
    out.reset();
    // The upper limit is 256 MB (268435456 bytes), that size included.
    if (bytes == 0 || bytes > (256u << 20)) return SoftResult::InvalidCall;
    if (pool == SoftPool::Default && !shared_->Fits(bytes)) return SoftResult::OutOfVideoMemory;
    out = std::make_shared<SoftVertexBuffer>(shared_, pool, bytes);
    return SoftResult::Ok;
}

SoftResult SoftDevice::createPixelShader(const uint32_t *tokens, size_t count,
                                         std::shared_ptr<SoftPixelShader> &out) {
    out.reset();
    if (!tokens || count == 0) return SoftResult::InvalidCall;
    out = std::make_shared<SoftPixelShader>(shared_, tokens, count);
    return SoftResult::Ok;
}

SoftResult SoftDevice::setRenderTarget(std::shared_ptr<SoftSurface> surface) {
    if (!surface || !surface->isRenderTarget() || surface->isDepth() || surface->isLost())
        return SoftResult::InvalidCall;
    // What was drawn into the old target may be sampled from now on.
    runBands();
    target_ = std::move(surface);
    // A new target always gets a viewport covering all of it, so a caller wanting a smaller one
    // must set it after the target. The depth binding stays as it was.
    viewport_ = SoftViewport{0, 0, target_->width(), target_->height(), 0, 1};
    return SoftResult::Ok;
}

SoftResult SoftDevice::setDepthSurface(std::shared_ptr<SoftSurface> surface) {
    if (surface && !surface->isDepth()) return SoftResult::InvalidCall;
    // Null unbinds the depth surface. The bands needn't run first: a recorded draw has its own
    // copy of the context, and the surfaces it uses are held until it is drawn.
    depth_ = std::move(surface);
    return SoftResult::Ok;
}

// The viewport must lie wholly inside the current target; one that sticks out is refused, not cut
// down.
SoftResult SoftDevice::setViewport(const SoftViewport &vp) {
    if (!target_ || vp.width <= 0 || vp.height <= 0 || vp.x < 0 || vp.y < 0 ||
        vp.x + vp.width > target_->width() || vp.y + vp.height > target_->height())
        return SoftResult::InvalidCall;
    viewport_ = vp;
    return SoftResult::Ok;
}

SoftResult SoftDevice::setTexture(int stage, const std::shared_ptr<SoftTexture> &texture) {
    if (stage < 0 || stage > 1) return SoftResult::InvalidCall;
    // Binding the bound texture again leaves its count alone: an atomic count costs more than a draw
    // when other threads draw beside this one.
    if (textures_[stage] != texture) textures_[stage] = texture;
    return SoftResult::Ok;
}

SoftResult SoftDevice::setLight(int index, const SoftLight &light) {
    if (index < 0 || index >= 8) return SoftResult::InvalidCall;
    lights_[index] = light;
    return SoftResult::Ok;
}

SoftResult SoftDevice::enableLight(int index, bool on) {
    if (index < 0 || index >= 8) return SoftResult::InvalidCall;
    lightOn_[index] = on;
    return SoftResult::Ok;
}

SoftResult SoftDevice::setVertexLayout(uint32_t layout) {
    if (VertexStride(layout) == 0) return SoftResult::InvalidCall;
    layout_ = layout;
    return SoftResult::Ok;
}

SoftResult SoftDevice::setPixelShaderConstant(int index, const float value[4]) {
    if (index < 0 || index >= kMaxShaderConstants || !value) return SoftResult::InvalidCall;
    // Four floats for each constant, so index 31, the last one, fills elements 124 to 127.
    std::copy(value, value + 4, shaderConstants_.begin() + index * 4);
    return SoftResult::Ok;
}

SoftResult SoftDevice::beginScene() {
    if (inScene_) return SoftResult::InvalidCall;
    inScene_ = true;
    // Lets the workers wait for the scene's first draws instead of being woken by them.
    if (bands_) bands_->prepare();
    return SoftResult::Ok;
}

SoftResult SoftDevice::endScene() {
    if (!inScene_) return SoftResult::InvalidCall;
    // A scene's draws are finished before it closes, so after endScene its pixels can be read.
    runBands();
    inScene_ = false;
    return SoftResult::Ok;
}

// Fills the given rectangles, or the whole viewport when there are none. Unlike a draw it needs no
// scene. Asking for depth with no depth surface bound is an error even on a lost device, while any
// other clear is accepted there and does nothing.
SoftResult SoftDevice::clear(const SoftRect *rects, int count, bool target, bool depth, uint32_t color,
                             float z) {
    if (depth && !depth_) return SoftResult::InvalidCall;
    if (loss_ != Loss::None || !target_ || target_->isLost()) return SoftResult::Ok;
    const SoftRect area =
        Intersect({viewport_.x, viewport_.y, viewport_.x + viewport_.width, viewport_.y + viewport_.height},
                  {0, 0, target_->width(), target_->height()});
    const int n = (rects && count > 0) ? count : 1;
    for (int i = 0; i < n; ++i) {
        // Every rectangle is cut to the viewport. With a viewport from (100,100) to (300,300), the
        // rectangle {0,0,150,150} clears {100,100,150,150}.
        const SoftRect r = (rects && count > 0) ? Intersect(rects[i], area) : area;
        if (r.left >= r.right || r.top >= r.bottom) continue;
        if (target) {
            const uint32_t c = color | target_->forcedAlpha();
            // With bands, the fill is recorded like the draws and so keeps its place among them.
            // The surface goes along with it, to keep the pixel pointer valid until then.
            if (bands_)
                bands_->fillColor(target_->argb(), target_->width(), target_->height(), r, c, target_);
            else
                SoftRaster::FillColor(target_->argb(), target_->width(), r, c);
        }
        if (depth && !depth_->isLost()) {
            // The depth surface may be smaller than the target, so the rectangle is cut again to
            // its size; filling by the target's rectangle could write past its end.
            const SoftRect d = Intersect(r, {0, 0, depth_->width(), depth_->height()});
            const float value = std::clamp(z, 0.0f, 1.0f);
            if (d.left < d.right && d.top < d.bottom) {
                if (bands_)
                    bands_->fillDepth(depth_->depth(), depth_->width(), depth_->height(), d, value, depth_);
                else
                    SoftRaster::FillDepth(depth_->depth(), depth_->width(), d, value);
            }
        }
    }
    return SoftResult::Ok;
}

SoftResult SoftDevice::draw(SoftPrimitive primitive, uint32_t primitiveCount, const void *vertices,
                            uint32_t stride) {
    // The stride may be larger than the layout needs, for vertices with further data behind them,
    // but never smaller, or reading one vertex would run into the next.
    if (!inScene_ || !vertices || stride < VertexStride(layout_)) return SoftResult::InvalidCall;
    if (primitiveCount == 0 || loss_ != Loss::None) return SoftResult::Ok;
    return drawVertices(primitive, primitiveCount, static_cast<const uint8_t *>(vertices), stride);
}

// The buffer is read as tightly packed vertices of the current layout, so setVertexLayout also
// decides how its bytes are divided.
SoftResult SoftDevice::drawBuffer(SoftPrimitive primitive, const SoftVertexBuffer &buffer,
                                  uint32_t firstVertex, uint32_t primitiveCount) {
    const uint32_t stride = VertexStride(layout_);
    if (!inScene_ || buffer.isLocked()) return SoftResult::InvalidCall;
    // Worked out in 64 bits, since a large firstVertex could wrap 32 bits and pass the size check.
    // With 24-byte vertices, firstVertex 4 and 6 vertices to read, the end is 10 * 24 = 240.
    const uint64_t end =
        (static_cast<uint64_t>(firstVertex) + SoftGeometry::VertexCount(primitive, primitiveCount)) * stride;
    if (end > buffer.size()) return SoftResult::InvalidCall;
    if (primitiveCount == 0 || loss_ != Loss::None || buffer.isLost()) return SoftResult::Ok;
    return drawVertices(primitive, primitiveCount, buffer.data() + static_cast<size_t>(firstVertex) * stride,
                        stride);
}

namespace {

// Draws what vertex processing gives at once.
class Immediate final : public SoftGeometry::Sink {
public:
    explicit Immediate(const SoftRaster::Context &ctx) : ctx_(ctx) {}
    void triangle(const Vertex &a, const Vertex &b, const Vertex &c) override { SoftRaster::DrawTriangle(ctx_, a, b, c); }
    bool pair(const Vertex *const first[3], const Vertex *const second[3]) override {
        return SoftRaster::DrawQuadPair(ctx_, first, second);
    }
    void line(const Vertex &a, const Vertex &b) override { SoftRaster::DrawLine(ctx_, a, b); }
    void point(const Vertex &a) override { SoftRaster::DrawPoint(ctx_, a); }

private:
    // Held by reference: the context must outlive the sink and keep its values while vertices are
    // processed.
    const SoftRaster::Context &ctx_;
};

// Takes what vertex processing gives and draws none of it.
class NoPixels final : public SoftGeometry::Sink {
public:
    void triangle(const Vertex &, const Vertex &, const Vertex &) override {}
    bool pair(const Vertex *const[3], const Vertex *const[3]) override { return true; }
    void line(const Vertex &, const Vertex &) override {}
    void point(const Vertex &) override {}
};

} // namespace

// Both draw calls end here. It gathers the current state into a context, then either records the
// draw for the bands or processes it at once. A lost target or texture, or an empty clip area,
// drops the draw and still returns Ok.
SoftResult SoftDevice::drawVertices(SoftPrimitive primitive, uint32_t count, const uint8_t *base,
                                    uint32_t stride) {
    if (!target_ || target_->isLost()) return SoftResult::Ok;
    // Every field is set anew for each draw, but the context itself is kept: setting up all its texture
    // levels anew would cost more than most draws' recording.
    static thread_local SoftRaster::Context ctx;
    ctx.color = target_->argb();
    ctx.width = target_->width();
    ctx.height = target_->height();
    ctx.forcedAlpha = target_->forcedAlpha();
    // The context still holds the last draw's values, so depth has to be cleared before the test
    // below may set it; otherwise this draw could use an earlier draw's depth buffer.
    ctx.depth = nullptr;
    ctx.depthPitch = 0;
    // Only a draw that tests depth reads or writes it (and makes the buffer's values on the first such draw).
    if (state_.depthEnable && depth_ && !depth_->isLost() && depth_->width() >= ctx.width &&
        depth_->height() >= ctx.height) {
        ctx.depth = depth_->depth();
        ctx.depthPitch = depth_->width();
    }
    ctx.clipLeft = std::max(0, viewport_.x);
    ctx.clipTop = std::max(0, viewport_.y);
    ctx.clipRight = std::min(ctx.width, viewport_.x + viewport_.width);
    ctx.clipBottom = std::min(ctx.height, viewport_.y + viewport_.height);
    if (ctx.clipLeft >= ctx.clipRight || ctx.clipTop >= ctx.clipBottom) return SoftResult::Ok;
    ctx.rs = state_;
    ctx.stage[0] = stages_[0];
    ctx.stage[1] = stages_[1];
    // The second stage counts only when the first is on too; disabling stage 0 switches off both.
    ctx.stage1 = stages_[0].colorOp != SoftStageOp::Disable && stages_[1].colorOp != SoftStageOp::Disable;
    for (int st = 0; st < 2; ++st) {
        // Zero levels marks a stage as having no texture. The code below relies on this when it
        // looks for sampled render targets and picks the textures to hold; entries left from an
        // earlier draw are not cleared.
        ctx.tex[st].levels = 0;
        const SoftTexture *tex = textures_[st].get();
        if (!tex || stages_[st].colorOp == SoftStageOp::Disable || (st == 1 && !ctx.stage1)) continue;
        if (tex->isLost()) return SoftResult::Ok;
        SoftRaster::TextureView &tv = ctx.tex[st];
        tv.levels = tex->levelCount();
        for (int l = 0; l < tv.levels; ++l) {
            SoftSurface *s = tex->levelSurface(l);
            // These are bare pointers into the texture's surfaces, which is why a recorded draw
            // needs its textures held.
            tv.bits[l] = s->argb();
            tv.w[l] = s->width();
            tv.h[l] = s->height();
        }
    }
    ctx.specular = state_.lighting && state_.specularEnable;
    ctx.fastPaths = fastPaths_;

    const SoftGeometry::Setup setup = SoftGeometry::MakeSetup(layout_, transforms_, viewport_);
    const bool lit = state_.lighting && !setup.transformed;
    // Filled only for lit draws and otherwise left over from an earlier one, so unlit draws must
    // pass null in its place.
    static thread_local SoftGeometry::Lighting lighting;
    if (lit) SoftGeometry::MakeLighting(transforms_, state_, lights_, lightOn_, material_, lighting);

    // Vertex processing still runs in full here, with its results thrown away, and the bands are
    // left out of it.
    if (!DrawsFillPixels()) {
        NoPixels sink;
        for (uint32_t first = 0; first < count; first += SoftGeometry::kRun)
            SoftGeometry::Process(setup, lit ? &lighting : nullptr, primitive, first,
                                  std::min(SoftGeometry::kRun, count - first), base, stride, sink);
        return SoftResult::Ok;
    }

    // Banded, the draw is recorded and processed later. A draw that samples a render target is drawn at
    // once, after what came before it, since it may read what the bands are still to draw.
    if (bands_) {
        bool samplesTarget = false;
        for (int st = 0; st < 2; ++st)
            samplesTarget = samplesTarget || (ctx.tex[st].levels > 0 && textures_[st]->isRenderTarget());
        if (!samplesTarget) {
            // The resources are held once for a run of draws that share the context: touching their
            // counts on every draw costs more than the draw's recording.
            if (bands_->draw(ctx, setup, lit ? &lighting : nullptr, primitive, count, base, stride,
                             VertexStride(layout_)))
                bands_->hold({target_, ctx.depth ? depth_ : nullptr, ctx.tex[0].levels ? textures_[0] : nullptr,
                              ctx.tex[1].levels ? textures_[1] : nullptr});
            return SoftResult::Ok;
        }
        // All recorded work, including what was drawn into the sampled target, is finished here.
        // This draw then goes straight to the target below, which keeps the order of the calls.
        bands_->run();
    }
    Immediate sink(ctx);
    // The primitives go through in runs of at most kRun, the last one taking what is left. `base`
    // stays at the start of the draw, and `first` tells Process where the run begins.
    for (uint32_t first = 0; first < count; first += SoftGeometry::kRun)
        SoftGeometry::Process(setup, lit ? &lighting : nullptr, primitive, first,
                              std::min(SoftGeometry::kRun, count - first), base, stride, sink);
    return SoftResult::Ok;
}

SoftResult SoftDevice::copyRenderTarget(const SoftSurface &source, SoftSurface &destination) {
    if (!source.isRenderTarget() || destination.pool() != SoftPool::SystemMemory)
        return SoftResult::InvalidCall;
    if (loss_ != Loss::None || source.isLost()) return SoftResult::DeviceLost;
    // The source may still have draws or clears waiting in the bands, and the copy would miss
    // them.
    runBands();
    return destination.copyPixelsFrom(source);
}

SoftResult SoftDevice::present() {
    if (inScene_) return SoftResult::InvalidCall;
    if (loss_ != Loss::None) return SoftResult::DeviceLost;
    // endScene has drawn the scene, but a clear made after it may still be only recorded.
    runBands();
    // A device without a window presents successfully and shows nothing.
    if (!params_.window) return SoftResult::Ok;
    if (!presenter_) presenter_ = std::make_unique<SoftPresenter>();
    presenter_->show(params_.window, backBuffer_->argb(), backBuffer_->width(), backBuffer_->height(),
                     params_.vsync);
    return SoftResult::Ok;
}

// Asking for the status is what moves a lost device on. After provokeLoss(2), two calls return
// DeviceLost, and the third and all later ones DeviceNotReset, until a reset succeeds.
SoftResult SoftDevice::status() {
    switch (loss_) {
    case Loss::None:
        return SoftResult::Ok;
    case Loss::Lost:
        if (lostChecks_ > 0) {
            --lostChecks_;
            return SoftResult::DeviceLost;
        }
        loss_ = Loss::NotReset;
        return SoftResult::DeviceNotReset;
    case Loss::NotReset:
        return SoftResult::DeviceNotReset;
    }
    return SoftResult::Ok;
}

// Finishes the recorded work while its surfaces still count as present, then marks the loss. With
// 0 or less the device skips the Lost phase and can be reset right away.
void SoftDevice::provokeLoss(int lostChecks) {
    runBands();
    ++shared_->lossCount;
    lostChecks_ = std::max(0, lostChecks);
    loss_ = lostChecks_ > 0 ? Loss::Lost : Loss::NotReset;
}

// Rebuilds the buffers and default state with new parameters. While the device is Lost it is
// refused and nothing changes; any later failure leaves it NotReset, even if it was working
// before, and only a reset that succeeds makes it usable again.
SoftResult SoftDevice::reset(const SoftPresentParams &params) {
    runBands();
    if (loss_ == Loss::Lost) return SoftResult::DeviceLost;
    SoftPresentParams p = params;
    // If either side is missing, both are taken from the current size, provided the window is the
    // same: an 800x600 device reset with 0x0 stays 800x600. For another window the size stays as
    // given and fails the next check.
    if ((p.width <= 0 || p.height <= 0) && p.window) {
        // The window's size, as at creation.
        p.width = params_.window == p.window ? params_.width : p.width;
        p.height = params_.window == p.window ? params_.height : p.height;
    }
    if (p.width <= 0 || p.height <= 0 || p.width > 16384 || p.height > 16384) {
        loss_ = Loss::NotReset;
        return SoftResult::InvalidCall;
    }
    if (!(caps_.renderTargetFormats & FormatBit(p.format)) ||
        (p.autoDepth && p.depthFormat != SoftDepthFormat::D16 && p.depthFormat != SoftDepthFormat::D24X8 &&
         p.depthFormat != SoftDepthFormat::D32)) {
        loss_ = Loss::NotReset;
        return SoftResult::NotAvailable;
    }
    // The device's own bindings never block a reset; the caller's references do.
    inScene_ = false;
    // These go before the count below, since target_ and depth_ would otherwise count as outside
    // users of the device's own buffers. They stay unbound if the reset then fails.
    target_.reset();
    depth_.reset();
    textures_[0].reset();
    textures_[1].reset();
    shader_.reset();
    const int own = (backBuffer_ ? 1 : 0) + (autoDepth_ ? 1 : 0);
    // Anything in the Default pool beyond the device's own one or two buffers, or a second
    // reference to one of those, refuses the reset. With a depth buffer `own` is 2, so one render
    // target texture the caller still keeps makes 3 and fails. The work run at the start has
    // already let go of what the bands held.
    const bool held = shared_->liveDefault > own || backBuffer_.use_count() > 1 ||
                      (autoDepth_ && autoDepth_.use_count() > 1);
    if (held) {
        loss_ = Loss::NotReset;
        return SoftResult::InvalidCall;
    }
    // The old buffers are let go before new ones are made, so that the two sets don't exist side
    // by side.
    backBuffer_.reset();
    autoDepth_.reset();
    // Stored only now, so a failed reset keeps the old size for the next attempt, and before
    // resetState, which takes the viewport from it.
    params_ = p;
    makeBuffers(p);
    resetState();
    loss_ = Loss::None;
    lostChecks_ = 0;
    ++resets_;
    return SoftResult::Ok;
}

} // namespace Host
