// KModel_ext: the K-layer model of one vertex animation. Beyond the KModel mesh it holds a texture
// that is not its own, the texture's wrap mode, an alpha per frame with a multiplier, and a cull mode;
// it draws one frame with them. Owned by the vertex-animation manager's entry; main thread only.
#pragma once

#include "platform/KModel.h"

#include <vector>

class KGraphic;
class KWindow;

class KModel_ext : public KModel {
public:
    KModel_ext() = default;
    ~KModel_ext() override;

    // Draws frame trunc(frame), clamped to the model's frames, with the texture; nothing without one.
    void render(KWindow *window, float frame) override;

    // wrapMode: 0 clamp, 1 repeat, 2 mirrored repeat. A null texture stops drawing.
    void setTexture(KGraphic *picture, int wrapMode);
    KGraphic *getTexture() const { return texture; }
    // 1 clockwise front faces, 2 counter-clockwise front faces, 0 no culling.
    void setCullMode(int mode) { cullMode = mode; }
    int getCullMode() const { return cullMode; }
    // Replaces the alphas: one per frame; frames beyond the list are opaque.
    void setFrameAlphas(const float *alphas, int count);

    float alphaMultiplier = 1.0f;

private:
    KGraphic *texture = nullptr;
    int wrapMode = 0;
    int cullMode = 2;
    std::vector<float> frameAlphas;
};
