/*
 * Connects the particle library to the engine's pictures, quad batches and log. A holder count
 * frames the library's life: the first acquire makes the device and then initialises the manager,
 * and the last release destroys the manager before the device. Atlas pixels are edited in memory
 * by LoadFrame and ClearRect. For drawing, the atlas methods look up the shared device at each
 * call and use its batch, with BeginParticles and EndParticles around the quads that DrawParticle
 * adds.
 */
#include "objects/MagicParticleBinding.h"

#include "framework/MireGraphics.h"
#include "media/MireImage.h"
#include "media/MireImageCache.h"
#include "objects/MagicParticleEffect.h"
#include "objects/QuibScene.h"
#include "platform/KBatch.h"
#include "platform/KFactory.h"
#include "platform/KGraphic.h"
#include "platform/KLog.h"
#include "platform/KMiscTools.h"
#include "platform/MireString.h"

#include <algorithm>
#include <cstring>

namespace {

// A plain pointer: nothing of the library may be torn down by static destruction, after the renderer's
// own statics, when effects outlive the game's scenes.
MP_Device_WRAP *gDevice = nullptr;
// Acquires not yet matched by a release; the device is deleted when this returns to zero.
int gHolders = 0;

constexpr int kParticleBatchQuads = 5000;

} // namespace

// ---- platform ----

uint32_t MP_Platform_QUIB::GetTime() {
    return KMiscTools::getElapsedMs();
}

const char *MP_Platform_QUIB::GetParticleFolder() {
    // Kept in a member because the caller gets a bare pointer, which must outlive this call.
    if (particleFolder.empty()) particleFolder = Mire::NarrowString(L"res/particles/");
    return particleFolder.c_str();
}

const char *MP_Platform_QUIB::GetTextureFolder() {
    if (textureFolder.empty()) textureFolder = std::string(GetParticleFolder()) + "textures/";
    return textureFolder.c_str();
}

std::string MP_Platform_QUIB::ToUtf8(const std::u16string &text) {
    return Magic_UTF16to8(text);
}

std::u16string MP_Platform_QUIB::ToUtf16(const std::string &text) {
    return Magic_UTF8to16(text);
}

bool MP_Platform_QUIB::RemoveFile(const char *path) {
    KLog::write("MP_Platform_QUIB::RemoveFile: refused to remove %s", path ? path : "(null)");
    return false;
}

// ---- device ----

MP_Device_WRAP::MP_Device_WRAP(Mire::QuibApp *application) : app(application) {}

MP_Device_WRAP::~MP_Device_WRAP() {
    // Only the batch made here is freed; one passed to SetBatch stays with its owner.
    if (ownBatch) ownBatch->freeBuffer();
}

bool MP_Device_WRAP::Open() {
    MP_Device::Open();
    return true;
}

MP_Atlas *MP_Device_WRAP::CreateAtlas(int width, int height, const char *file) {
    return new MP_Atlas_WRAP(width, height, file);
}

KBatch *MP_Device_WRAP::GetBatch() {
    if (givenBatch) return givenBatch;
    const int renderer = KFactory::getRendererType();
    // A batch belongs to the renderer it was made for, so a change of renderer frees the old
    // buffer first. If the factory returns null, the next call tries again, and callers have to
    // accept a null batch.
    if (!ownBatch || renderer != batchRenderer) {
        if (ownBatch) ownBatch->freeBuffer();
        ownBatch.reset(KFactory::createKBatch());
        batchRenderer = renderer;
        if (ownBatch) ownBatch->reserveQuads(kParticleBatchQuads);
    }
    return ownBatch.get();
}

// ---- atlas ----

MP_Atlas_WRAP::MP_Atlas_WRAP(int width, int height, const char *file) : MP_Atlas(width, height, file) {
    if (file && *file) {
        picture = Mire::ImageManager::LoadImageFileA(file);
        name = file;
    }
    // Covers both no file name and a failed load; the size is raised to at least 1 by 1. A loaded
    // picture keeps its own size, so the drawing code asks the picture for its dimensions.
    if (!picture) picture = new Mire::MireImage(std::max(width, 1), std::max(height, 1));
    // LoadFrame and ClearRect edit these pixels later, so they have to stay in memory.
    picture->SetPurgeBits(false);
}

MP_Atlas_WRAP::~MP_Atlas_WRAP() {
    ReleasePicture();
}

void MP_Atlas_WRAP::ReleasePicture() {
    // The atlas made or loaded its picture itself, never through the shared cache: it deletes it.
    Mire::DeleteMireImage(picture);
    // The destructor calls this method too; the null keeps it from deleting the same picture
    // twice, and the drawing methods then skip their work.
    picture = nullptr;
}

void MP_Atlas_WRAP::LoadFrame(const MP_ATLAS_FRAME &frame) {
    MP_Platform *platform = MP_Manager::GetInstance().GetPlatform();
    const std::string path =
        Mire::FormatString("%s%s", platform ? platform->GetTextureFolder() : "", frame.file.c_str());
    // The texture is borrowed from the shared cache just for the copy; the release at the end
    // pairs with this call.
    Mire::MireImage *texture = Mire::DreamImageManager::GetImage(path);
    if (!texture) {
        KMiscTools::showMessageBox(
            "ERROR", Mire::FormatString("PARTICLE TEXTURE WAS NOT LOADED := %s", path.c_str()).c_str());
        return;
    }
    const uint32_t *source = texture->GetBits();
    uint32_t *target = picture ? picture->GetBits() : nullptr;
    const int sw = texture->GetWidth(), sh = texture->GetHeight();
    const int aw = picture ? picture->GetWidth() : 0, ah = picture ? picture->GetHeight() : 0;
    if (source && target && sw > 0 && sh > 0 && frame.width > 0 && frame.height > 0) {
        // Atlas pixels per texture pixel: a texture 32 wide in a frame 64 wide gives 2, so frame
        // column 5 reads texture column 2.
        const float stepX = float(frame.width) / float(sw), stepY = float(frame.height) / float(sh);
        for (int j = 0; j < frame.height; ++j) {
            const int y = frame.y + j;
            // Rows outside the atlas are skipped without shifting the rest, because sampling
            // counts from the frame's own edge.
            if (y < 0 || y >= ah) continue;
            // The clamp keeps a rounded quotient from reading past the last texture row.
            const int sy = std::min(int(float(j) / stepY), sh - 1);
            for (int i = 0; i < frame.width; ++i) {
                const int x = frame.x + i;
                if (x < 0 || x >= aw) continue;
                const int sx = std::min(int(float(i) / stepX), sw - 1);
                target[size_t(y) * size_t(aw) + size_t(x)] = source[size_t(sy) * size_t(sw) + size_t(sx)];
            }
        }
        picture->BitsChanged();
    }
    Mire::DreamImageManager::ReleaseImage(path);
}

void MP_Atlas_WRAP::ClearRect(const MP_RECT &rect) {
    uint32_t *pixels = picture ? picture->GetBits() : nullptr;
    if (!pixels) return;
    const int aw = picture->GetWidth(), ah = picture->GetHeight();
    // Clips the rectangle to the picture: x = -4 with width 10 clears columns 0 to 5. If nothing
    // is left, the picture is not marked as changed.
    const int x0 = std::max(rect.x, 0), y0 = std::max(rect.y, 0);
    const int x1 = std::min(rect.x + rect.width, aw), y1 = std::min(rect.y + rect.height, ah);
    if (x0 >= x1 || y0 >= y1) return;
    for (int y = y0; y < y1; ++y)
        std::fill(pixels + size_t(y) * size_t(aw) + x0, pixels + size_t(y) * size_t(aw) + x1, 0u);
    picture->BitsChanged();
}

void MP_Atlas_WRAP::BeginParticles() {
    MP_Device_WRAP *device = Mire::GetParticleDevice();
    KBatch *batch = device ? device->GetBatch() : nullptr;
    KGraphic *texture = picture ? picture->GetKGraphic() : nullptr;
    if (batch && texture) batch->beginQuads(texture);
}

void MP_Atlas_WRAP::EndParticles() {
    MP_Device_WRAP *device = Mire::GetParticleDevice();
    if (KBatch *batch = device ? device->GetBatch() : nullptr) batch->flushQuads();
}

void MP_Atlas_WRAP::SetAdditive(bool on) {
    if (KGraphic *texture = picture ? picture->GetKGraphic() : nullptr) texture->setBlendMode(on ? 0 : 1);
}

void MP_Atlas_WRAP::DrawParticle(const MP_PARTICLE_QUAD &quad, void *object) {
    // This is the pointer MagicParticleEffect::Draw gives to Render; the cast can't verify it, so
    // no other type may be passed there.
    auto *effect = static_cast<Mire::MagicParticleEffect *>(object);
    MP_Device_WRAP *device = Mire::GetParticleDevice();
    KBatch *batch = device ? device->GetBatch() : nullptr;
    KGraphic *texture = picture ? picture->GetKGraphic() : nullptr;
    if (!effect || !effect->mScene || !batch || !texture) return;
    const uint32_t c = quad.color;
    // A colour with zero alpha counts as opaque: 0x00FF8000 draws at 255, while 0x80FF8000 draws
    // at 128.
    const uint32_t alpha = c < 0x01000000u ? 255u : c >> 24;
    texture->setDrawColor(float(c >> 16 & 0xFF) / 255.0f, float(c >> 8 & 0xFF) / 255.0f,
                          float(c & 0xFF) / 255.0f, float(alpha) / 255.0f);
    const bool guiView = effect->mGuiLayer != 0;
    const Mire::SceneView &view = guiView ? effect->mScene->GetGuiView() : effect->mScene->GetSceneView();
    const Mire::Vec2 at = effect->mScene->ViewToScreen(effect->mX, effect->mY, guiView);
    const float w = float(picture->GetWidth()), h = float(picture->GetHeight());
    float s[4], t[4], x[4], y[4];
    for (int i = 0; i < 4; ++i) {
        s[i] = quad.corner[i].u * w;
        t[i] = quad.corner[i].v * h;
        // Only the corner's offset from the effect is scaled: with the effect at x 100 shown at
        // 250 and a scale of 2, a corner at 110 lands at 270.
        x[i] = at.x + (quad.corner[i].x - effect->mX) * view.scaleX;
        y[i] = at.y + (quad.corner[i].y - effect->mY) * view.scaleY;
    }
    batch->drawImageQuad(s[0], t[0], s[1], t[1], s[2], t[2], s[3], t[3], x[0], y[0], x[1], y[1], x[2], y[2],
                         x[3], y[3]);
}

// ---- the library's life ----

namespace Mire {

MP_Device_WRAP *GetParticleDevice() {
    return gDevice;
}

void AcquireParticleLibrary(QuibApp *app) {
    // Later holders only raise the count; the application they pass is not used.
    if (gHolders++ > 0) return;
    gDevice = new MP_Device_WRAP(app);
    gDevice->Open();
    MP_Manager::GetInstance().Initialization(new MP_Platform_QUIB, 1.0f, 0.1f);
}

void CreateParticleBatch() {
    if (gDevice) gDevice->GetBatch();
}

void ReleaseParticleLibrary() {
    // A release without a holder does nothing, so the count can't go below zero.
    if (gHolders <= 0 || --gHolders > 0) return;
    // The manager goes first, while GetParticleDevice still returns a live device for the atlases.
    MP_Manager::GetInstance().Destroy();
    delete gDevice;
    gDevice = nullptr;
}

} // namespace Mire
