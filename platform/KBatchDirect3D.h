// The vertex batch of the Direct3D renderers on the software device: vertices kept in system memory and
// appended to a dynamic device buffer used as a ring, one draw per flush; static 3D meshes in a device
// buffer with every triangle stored reversed. What the Direct3D 9 and Direct3D 8 batches share; the
// variants bind it to their renderer's state. Made by KFactory; main thread only.
#pragma once

#include "platform/KBatch.h"
#include "host/softdevice/ZeroedStorage.h"

#include <memory>
#include <vector>

struct KDirect3DShared;
namespace Host {
class SoftVertexBuffer;
}

class KBatchDirect3D : public KBatch {
public:
    explicit KBatchDirect3D(KDirect3DShared &shared);
    ~KBatchDirect3D() override;

    bool reserveVertices(int count, int kind) override;
    void freeBuffer() override;
    void flushQuads() override;
    void beginVertexUpdate() override;
    void setVertex3D(int index, float x, float y, float z, float nx, float ny, float nz, float u,
                     float v) override;
    void endVertexUpdate() override;
    void drawVertices3D(int first, int count, KGraphic *picture) override;
    bool wasBufferLost() override;

    int getWritePosition() const { return writePosition_; }
    int getPending() const { return pending_; }
    bool hasDeviceBuffer() const { return buffer_ != nullptr; }

    // Class-wide operations of the renderer, called by its window around a device reset and at flips.
    static void releaseDeviceBuffers(KDirect3DShared &shared);
    static void recreateDeviceBuffers(KDirect3DShared &shared);
    static void attachDevice(KDirect3DShared &shared);
    static void endFrame(KDirect3DShared &shared);

protected:
    void storeQuad(const float xy[8], const float uv[8], const float rgba[4]) override;
    void storeTriangle(const KBatchVertex v[3], bool perspective) override;
    bool dropsInvisible() const override { return true; }
    bool hasStorage() const override { return buffer_ != nullptr; }
    void clearPending() override { pending_ = 0; }

private:
    void createDeviceBuffer();
    bool makeRoom(int vertices);
    void writeVertex(int slot, float x, float y, float z, float rhw, uint32_t colour, float u, float v);

    KDirect3DShared &shared_;
    std::shared_ptr<Host::SoftVertexBuffer> buffer_;
    void *locked_ = nullptr;
    // The vertices as written, copied into the device buffer at a flush. Zero until written: a batch
    // sized for many quads maps only the pages its quads use.
    std::vector<unsigned char, Host::ZeroedStorage<unsigned char>> storage_;
    int vertexSize_ = 0;
    int writePosition_ = 0, pending_ = 0;
    bool bufferLost_ = false;
};
