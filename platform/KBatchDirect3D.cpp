/*
 * Keeps the vertices of a 2D batch in system memory, already in the device's byte layout, and
 * copies them to a device vertex buffer when the batch is flushed. writePosition_ is where the
 * current run starts and pending_ its length; a flush draws the run and moves the start past it,
 * so later runs use fresh parts of the buffer until it is full. Static meshes bypass that memory
 * and are written straight into the locked buffer. All batches sit in a shared list, through which
 * the static functions release, recreate and rewind them together.
 */
#include "platform/KBatchDirect3D.h"

#include "host/softdevice/SoftDevice.h"
#include "host/softdevice/SoftVertexBuffer.h"
#include "platform/KDirect3DShared.h"
#include "platform/KGraphicDirect3D.h"
#include "platform/KLog.h"
#include "platform/KWindowDirect3D.h"

#include <cmath>
#include <cstring>

namespace {

// Bytes per vertex, indexed by KBatchKind: 16 + 4 + 8 for a position with rhw, colour and texture
// coordinate, 12 + 4 + 8 without rhw, and 12 + 12 + 8 for position, normal and texture coordinate.
// They must agree with kLayouts and with what writeVertex and setVertex3D write.
const int kVertexSizes[3] = {28, 24, 32};
const uint32_t kLayouts[3] = {Host::kVertexTransformed | Host::kVertexDiffuse | Host::kVertexTex1,
                              Host::kVertexPosition | Host::kVertexDiffuse | Host::kVertexTex1,
                              Host::kVertexPosition | Host::kVertexNormal | Host::kVertexTex1};
const char *const kKindNames[3] = {"DYNTL", "DYNL", "STAT3D"};

} // namespace

KBatchDirect3D::KBatchDirect3D(KDirect3DShared &shared) : shared_(shared) {
    shared_.batches.add(this);
}

KBatchDirect3D::~KBatchDirect3D() {
    freeBuffer();
    shared_.batches.remove(this);
}

void KBatchDirect3D::createDeviceBuffer() {
    if (capacity_ <= 0 || kind_ < 0) return;
    if (locked_ && buffer_) buffer_->unlock();
    locked_ = nullptr;
    buffer_.reset();
    // Starting from a failure makes a missing device take the same path as a failed creation.
    Host::SoftResult result = Host::SoftResult::InvalidCall;
    if (shared_.device)
        result = shared_.device->createVertexBuffer(size_t(capacity_) * size_t(vertexSize_),
                                                    Host::SoftPool::Default, buffer_);
    if (result != Host::SoftResult::Ok) {
        KLog::write("%sCreateVertexBuffer returned 0x%X for %d %s vertices, error", shared_.prefix,
                    Host::ResultCode(result), capacity_, kKindNames[kind_]);
        buffer_.reset();
    }
}

bool KBatchDirect3D::reserveVertices(int count, int kind) {
    // Checked before anything is freed, so a refused call leaves the present storage usable.
    if (kind < K_BATCH_DYNTL || kind > K_BATCH_STAT3D || count < 0) return false;
    freeBuffer();
    capacity_ = count;
    kind_ = kind;
    vertexSize_ = kVertexSizes[kind];
    writePosition_ = pending_ = 0;
    begun_ = false;
    if (kind != K_BATCH_STAT3D) storage_ = decltype(storage_)(size_t(count) * size_t(vertexSize_));
    // A failure here is only logged. Capacity and kind stay set, so recreateDeviceBuffers can try
    // again later.
    createDeviceBuffer();
    return true;
}

void KBatchDirect3D::freeBuffer() {
    if (locked_ && buffer_) buffer_->unlock();
    locked_ = nullptr;
    buffer_.reset();
    storage_ = {};
    begun_ = false;
    pending_ = 0;
}

// Makes sure the given number of vertices fits behind the pending ones. With a capacity of 600, a
// start of 300 and 297 pending, 6 more would reach 603, so the run is flushed and a new one starts
// at slot 0.
bool KBatchDirect3D::makeRoom(int vertices) {
    if (capacity_ < vertices || storage_.empty()) return false;
    if (capacity_ >= writePosition_ + pending_ + vertices) return true;
    KGraphic *picture = picture_;
    flushQuads();
    writePosition_ = 0;
    // The flush ended the batch, so it is begun again with the same picture for the caller to go
    // on.
    beginQuads(picture);
    return begun_;
}

void KBatchDirect3D::writeVertex(int slot, float x, float y, float z, float rhw, uint32_t colour, float u,
                                 float v) {
    unsigned char *p = storage_.data() + size_t(slot) * size_t(vertexSize_);
    float position[4] = {x, y, z, rhw};
    // Only K_BATCH_DYNTL has room for rhw; for K_BATCH_DYNL the fourth float is left out.
    const size_t positionBytes = kind_ == K_BATCH_DYNTL ? 16 : 12;
    std::memcpy(p, position, positionBytes);
    std::memcpy(p + positionBytes, &colour, 4);
    const float uv[2] = {u, v};
    std::memcpy(p + positionBytes + 4, uv, 8);
}

void KBatchDirect3D::storeQuad(const float xy[8], const float uv[8], const float rgba[4]) {
    if (kind_ == K_BATCH_STAT3D || !makeRoom(6)) return;
    const uint32_t colour = packColor(rgba[0], rgba[1], rgba[2], rgba[3]);
    static const int corners[6] = {
        0, 1, 3, 1, 2, 3}; // top-left, top-right, bottom-left; top-right, bottom-right, bottom-left
    const int base = writePosition_ + pending_;
    for (int i = 0; i < 6; ++i) {
        const int c = corners[i];
        // Direct3D with pretransformed vertices has pixel centres at whole coordinates; the half
        // pixel lines texels up with pixels.
        const float x = xy[c * 2] - 0.5f, y = xy[c * 2 + 1] - 0.5f;
        // K_BATCH_DYNL positions still pass through the device's transforms, so only y is turned
        // over. The other kind is final screen space, so the view is applied here: x = 100 with
        // scale 2 and offset 10 gives 99.5 * 2 + 10 = 209.
        if (kind_ == K_BATCH_DYNL)
            writeVertex(base + i, x, -y, 0, 1, colour, uv[c * 2], uv[c * 2 + 1]);
        else
            writeVertex(base + i, x * shared_.viewScale + shared_.viewOffsetX,
                        y * shared_.viewScale + shared_.viewOffsetY, 0, 1, colour, uv[c * 2], uv[c * 2 + 1]);
    }
    pending_ += 6;
}

void KBatchDirect3D::storeTriangle(const KBatchVertex v[3], bool perspective) {
    // Perspective needs rhw, which only K_BATCH_DYNTL stores. A batch made by reserveQuads is
    // K_BATCH_DYNL, so the addQuad calls add nothing to it.
    if (kind_ == K_BATCH_STAT3D || (perspective && kind_ != K_BATCH_DYNTL) || !makeRoom(3)) return;
    const int base = writePosition_ + pending_;
    for (int i = 0; i < 3; ++i) {
        const uint32_t colour = packColor(v[i].r, v[i].g, v[i].b, v[i].a);
        const float x = v[i].x - 0.5f, y = v[i].y - 0.5f;
        // rhw is the absolute value of 1 / w, so w = -2 gives 0.5; addPerspective has already
        // turned away w = 0.
        if (kind_ == K_BATCH_DYNL)
            writeVertex(base + i, x, -y, 0, 1, colour, v[i].u, v[i].v);
        else
            writeVertex(base + i, x * shared_.viewScale + shared_.viewOffsetX,
                        y * shared_.viewScale + shared_.viewOffsetY, perspective ? v[i].z : 0,
                        perspective ? std::fabs(1 / v[i].w) : 1, colour, v[i].u, v[i].v);
    }
    pending_ += 3;
}

void KBatchDirect3D::flushQuads() {
    if (!begun_ || pending_ <= 0) return;
    Host::SoftDevice *device = shared_.device;
    KWindowDirect3D *window = shared_.window;
    // 3D drawing may leave another world transform behind, which would move K_BATCH_DYNL vertices.
    // The flag saves setting it again on every flush.
    if (device && shared_.worldChanged) {
        device->setTransform(Host::SoftTransformKind::World, Host::SoftMatrix{});
        shared_.worldChanged = false;
    }
    auto *picture = static_cast<KGraphicDirect3D *>(picture_);
    const bool textured = picture && picture->bindForBatch();
    if (textured && buffer_ && window && !window->isResetting()) {
        void *target = nullptr;
        const size_t offset = size_t(writePosition_) * size_t(vertexSize_);
        const size_t length = size_t(pending_) * size_t(vertexSize_);
        // Only the bytes of this run are locked and copied; earlier runs in the buffer are not
        // touched.
        if (buffer_->lock(offset, length, target) == Host::SoftResult::Ok) {
            std::memcpy(target, storage_.data() + offset, length);
            buffer_->unlock();
            device->setVertexLayout(kLayouts[kind_]);
            device->drawBuffer(Host::SoftPrimitive::TriangleList, *buffer_, uint32_t(writePosition_),
                               uint32_t(pending_ / 3));
        }
    }
    // The run counts as used even if it couldn't be drawn; it is dropped, not kept for a later
    // flush. A run ending exactly at the capacity wraps to 0.
    writePosition_ = capacity_ > 0 ? (writePosition_ + pending_) % capacity_ : 0;
    pending_ = 0;
    begun_ = false;
}

void KBatchDirect3D::beginVertexUpdate() {
    if (kind_ != K_BATCH_STAT3D || !buffer_ || locked_) return;
    void *target = nullptr;
    // In Direct3D an offset and size of 0 lock the whole buffer, so setVertex3D may write any
    // index.
    if (buffer_->lock(0, 0, target) == Host::SoftResult::Ok) locked_ = target;
}

void KBatchDirect3D::setVertex3D(int index, float x, float y, float z, float nx, float ny, float nz, float u,
                                 float v) {
    if (!locked_ || index < 0 || index >= capacity_) return;
    const float values[8] = {x, y, z, nx, ny, nz, u, v};
    // Indices 0, 1, 2 go to slots 2, 1, 0 and index 3 to slot 5, which reverses each triangle's
    // winding.
    std::memcpy(static_cast<unsigned char *>(locked_) + size_t(reversedTriangleSlot(index)) * 32, values, 32);
}

void KBatchDirect3D::endVertexUpdate() {
    if (!locked_) return;
    buffer_->unlock();
    locked_ = nullptr;
}

// Since corners are reversed within groups of three, first has to be a multiple of 3. Leftover
// vertices are ignored: a count of 10 draws three triangles.
void KBatchDirect3D::drawVertices3D(int first, int count, KGraphic *picture) {
    if (!buffer_ || kind_ != K_BATCH_STAT3D || !KBatch::clampDrawRange(first, count, capacity_)) return;
    KWindowDirect3D *window = shared_.window;
    if (!window || window->isResetting() || locked_ || !shared_.device) return;
    auto *d3dPicture = static_cast<KGraphicDirect3D *>(picture);
    // The picture's blending too, so that a transparent material blends as on OpenGL.
    if (d3dPicture) d3dPicture->bindForBatch(true);
    shared_.device->setVertexLayout(kLayouts[K_BATCH_STAT3D]);
    shared_.device->drawBuffer(Host::SoftPrimitive::TriangleList, *buffer_, uint32_t(first),
                               uint32_t(count / 3));
}

// Reading the flag clears it, so each loss is reported once. A static mesh must then be filled
// again, because its vertices existed only in the device buffer; the 2D kinds copy theirs at every
// flush.
bool KBatchDirect3D::wasBufferLost() {
    const bool lost = bufferLost_;
    bufferLost_ = false;
    return lost;
}

// Direct3D can't reset a device while default-pool buffers exist. Capacity, kind and storage_ are
// kept, as recreateDeviceBuffers needs them.
void KBatchDirect3D::releaseDeviceBuffers(KDirect3DShared &s) {
    if (s.resetTrace) s.resetTrace("release batches");
    for (KBatchDirect3D *b = s.batches.oldest; b; b = KList<KBatchDirect3D>::next(b)) {
        b->bufferLost_ = true;
        if (b->locked_ && b->buffer_) b->buffer_->unlock();
        b->locked_ = nullptr;
        b->buffer_.reset();
    }
}

void KBatchDirect3D::recreateDeviceBuffers(KDirect3DShared &s) {
    if (s.resetTrace) s.resetTrace("recreate batches");
    for (KBatchDirect3D *b = s.batches.oldest; b; b = KList<KBatchDirect3D>::next(b))
        b->createDeviceBuffer();
}

void KBatchDirect3D::attachDevice(KDirect3DShared &s) {
    if (s.resetTrace) s.resetTrace("attach batches");
    s.worldChanged = false;
}

// Rewinds every batch to the start of its buffer. Vertices not flushed by now are not drawn, since
// flushQuads does nothing once begun_ is false.
void KBatchDirect3D::endFrame(KDirect3DShared &s) {
    for (KBatchDirect3D *b = s.batches.oldest; b; b = KList<KBatchDirect3D>::next(b)) {
        b->writePosition_ = 0;
        b->begun_ = false;
    }
}
