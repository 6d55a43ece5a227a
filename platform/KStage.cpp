/*
 * Brackets a run of 3D models between 2D drawing on the window given at construction. beginScene
 * sends the public fields to the window, so later changes to matrices or lights wait for the next
 * scene, while enableAmbientLight sends its colour at once. Without a window the scene calls do
 * nothing.
 */
#include "platform/KStage.h"

#include "platform/KModel.h"

#include <algorithm>

namespace {

constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

} // namespace

KStage::KStage(KWindow *stageWindow) : window(stageWindow) {
    std::copy(kIdentity, kIdentity + 16, projectionMatrix);
    std::copy(kIdentity, kIdentity + 16, viewMatrix);
}

void KStage::beginScene() {
    if (!window) return;
    window->beginPass3D(true, true, 2);
    // The lights are sent under these identities, and the camera's matrices replace two of them
    // only afterwards.
    window->setMatrix(0, kIdentity);
    window->setMatrix(1, kIdentity);
    window->setMatrix(2, kIdentity);
    if (ambientLightOn) window->setAmbientLight(ambientColor[0], ambientColor[1], ambientColor[2], 0);
    // A slot switched off since the last frame must stop lighting: the window keeps a light on until told.
    for (int i = 0; i < kLightCount; ++i)
        window->setLight(i, lightEnabled[i] ? &lights[i] : nullptr);
    window->setMatrix(0, projectionMatrix);
    window->setMatrix(1, viewMatrix);
}

void KStage::drawModel(float frame, const float worldMatrix[16], KModel *model) {
    if (!window || !model) return;
    window->setMatrix(2, worldMatrix);
    model->render(window, frame);
}

void KStage::endScene() {
    if (!window) return;
    window->endPass3D();
    window->setView2D(0, 0, 0, 1, false);
}

void KStage::enableAmbientLight() {
    if (window) window->setAmbientLight(ambientColor[0], ambientColor[1], ambientColor[2], 0);
    ambientLightOn = true;
}

void KStage::disableAmbientLight() {
    // The colour is lost too: set ambientColor again before enabling, or black is sent.
    ambientColor[0] = ambientColor[1] = ambientColor[2] = 0;
    ambientLightOn = false;
}
