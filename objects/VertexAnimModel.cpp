/*
 * Draws one frame of a vertex animation out of a vertex buffer that holds the frames one after
 * another. The setters store texture and alphas; render uses them, refilling a missing or lost
 * buffer first.
 */
#include "objects/VertexAnimModel.h"

#include "platform/KBatch.h"
#include "platform/KGraphic.h"
#include "platform/KWindow.h"

KModel_ext::~KModel_ext() = default;

void KModel_ext::setTexture(KGraphic *picture, int mode) {
    texture = picture;
    wrapMode = mode;
}

void KModel_ext::setFrameAlphas(const float *alphas, int count) {
    // A null list or a count below one leaves no alphas, which render treats as opaque.
    frameAlphas.assign(alphas, alphas + (alphas && count > 0 ? count : 0));
}

void KModel_ext::render(KWindow *window, float frame) {
    if (!texture || !window || getFrameCount() <= 0 || getFaceCount() <= 0) return;
    if (!batch_ || batch_->wasBufferLost()) fillVertexBuffer();
    if (!batch_) return;
    const int frames = getFrameCount();
    int index = 0;
    if (frame > 0) index = frame >= static_cast<float>(frames) ? frames - 1 : static_cast<int>(frame);
    const float alpha =
        (static_cast<size_t>(index) < frameAlphas.size() ? frameAlphas[static_cast<size_t>(index)] : 1.0f) *
        alphaMultiplier;
    // Frames lie faces x 3 vertices apart: with 10 faces, 2.7 draws frame 2 from vertex 60.
    const int base = index * getFaceCount() * 3;
    const KModelMaterial &material = getMaterial();
    // The stage begins with depth writes on; a material that writes no depth switches them off.
    bool depthWrite = true;
    for (int i = 0; i < getRunCount(); ++i) {
        const KModelRun &run = getRun(i);
        const bool wanted = !material.transparent;
        if (wanted != depthWrite) {
            window->beginPass3D(false, wanted, cullMode);
            depthWrite = wanted;
        }
        window->setMaterialColor(material.color[0], material.color[1], material.color[2], alpha);
        texture->setTextureWrapMode(wrapMode);
        batch_->drawVertices3D(base + run.firstVertex, run.vertexCount, texture);
    }
    // Colour is window state, so later drawing gets white back.
    window->setMaterialColor(1, 1, 1, 1);
}
