// The three classes through which the particle library (host/particles) reaches the engine: the
// platform (clock, particle and texture folders, text conversion, file removal), the device (makes
// atlases, lends the drawing context of the current draw) and the atlas (a picture of texture frames
// drawn through the particle vertex batch). The library's set-up lives here too: it is made on first
// use and ends when the last particle effect is gone. Main thread only.
#pragma once

#include "host/particles/ParticleLibrary.h"

#include <memory>
#include <string>

class KBatch;

namespace Mire {

class Graphics;
class MireImage;
class QuibApp;

} // namespace Mire

class MP_Platform_QUIB : public MP_Platform {
public:
    uint32_t GetTime() override;
    const char *GetParticleFolder() override;
    const char *GetTextureFolder() override;
    const char *GetTempFolder() override { return nullptr; }
    std::string ToUtf8(const std::u16string &text) override;
    std::u16string ToUtf16(const std::string &text) override;
    // Only files inside the library's temporary folder may go; there is none, so nothing is removed.
    bool RemoveFile(const char *path) override;

private:
    std::string particleFolder, textureFolder;
};

class MP_Device_WRAP : public MP_Device {
public:
    explicit MP_Device_WRAP(Mire::QuibApp *app);
    ~MP_Device_WRAP() override;

    bool Open() override;
    bool BeginDraw() override { return MP_Device::BeginDraw(); }
    bool IsDeviceLost() override { return false; }
    MP_Atlas *CreateAtlas(int width, int height, const char *file) override;

    // The batch every atlas draws through: the one handed over, else one of 5000 quads made for the
    // renderer in use (remade when the renderer changes).
    KBatch *GetBatch();
    void SetBatch(KBatch *batch) { givenBatch = batch; }

    Mire::QuibApp *app;
    Mire::Graphics *graphics = nullptr; // the context of the current draw, kept after it

private:
    KBatch *givenBatch = nullptr;
    std::unique_ptr<KBatch> ownBatch;
    int batchRenderer = -1;
};

class MP_Atlas_WRAP : public MP_Atlas {
public:
    MP_Atlas_WRAP(int width, int height, const char *file);
    ~MP_Atlas_WRAP() override;

    void ReleasePicture() override;
    // Copies the texture into the frame's rectangle with nearest-neighbour scaling.
    void LoadFrame(const MP_ATLAS_FRAME &frame) override;
    // Clears the rectangle of the atlas picture to transparent black.
    void ClearRect(const MP_RECT &rect) override;
    void BeginParticles() override;
    void EndParticles() override;
    // object: the Mire::MagicParticleEffect being drawn.
    void DrawParticle(const MP_PARTICLE_QUAD &quad, void *object) override;
    void SetAdditive(bool on) override;

    Mire::MireImage *GetPicture() const { return picture; }

private:
    Mire::MireImage *picture = nullptr;
    std::string name;
};

namespace Mire {

// The library's device, made with the library on first use; null before.
MP_Device_WRAP *GetParticleDevice();
// Makes the library (manager, platform, device) unless it is there; every effect holds it while it lives.
void AcquireParticleLibrary(QuibApp *app);
// The last holder gone, the library's emitters, atlases, platform and device go too.
void ReleaseParticleLibrary();
// Makes the device's batch of 5000 quads for the renderer in use now, so that the first effect drawn
// doesn't pay for it; nothing without the library.
void CreateParticleBatch();

} // namespace Mire
