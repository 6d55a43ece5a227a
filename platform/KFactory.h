// Makes the game window of a requested renderer and remembers that renderer, so that every later picture
// and vertex batch of the run is made for the same device. Process-wide; main thread only.
#pragma once

class KWindow;
class KGraphic;
class KBatch;

// Renderer types: 0 Direct3D 8, 1 OpenGL, 3 Direct3D 9 (2 is not used).
enum KRendererType : int { K_DIRECT3D = 0, K_OPENGL = 1, K_DIRECT3D9 = 3 };

class KFactory {
public:
    // A new, unopened window of that renderer (the caller owns it); null for an unknown type, which
    // leaves the current type unchanged.
    static KWindow *createKWindow(int rendererType);
    // An empty picture / batch of the current renderer; null while no window type was asked for.
    static KGraphic *createKGraphic();
    static KBatch *createKBatch();
    // -1 until the first window was asked for.
    static int getRendererType();
};
