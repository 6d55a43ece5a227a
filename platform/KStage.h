// A 3D pass in the middle of 2D drawing: sets up depth, culling, the camera's matrices, ambient light
// and up to eight lights on the game window, draws models, and returns the window to 2D. Its fields are
// set by its owner directly (the scene layer's animation objects); used once per drawn frame as
// beginScene, any number of drawModel, endScene. Main thread only.
#pragma once

#include "platform/KObjectBase.h"
#include "platform/KWindow.h"

class KModel;

class KStage : public KObjectBase {
public:
    static constexpr int kLightCount = 8;

    explicit KStage(KWindow *window);

    // Depth cleared and written, culling of clockwise triangles, identity matrices, then the ambient
    // light and the lights of the enabled slots (disabled slots are switched off), then the camera.
    void beginScene();
    void drawModel(float frame, const float worldMatrix[16], KModel *model);
    void endScene();
    void enableAmbientLight();
    // The window isn't told: the next beginScene sends no ambient light.
    void disableAmbientLight();

    KWindow *window;
    float projectionMatrix[16];
    float viewMatrix[16];
    bool ambientLightOn = false;
    float ambientColor[3] = {0, 0, 0};
    bool lightEnabled[kLightCount] = {};
    KLight lights[kLightCount] = {};
};
