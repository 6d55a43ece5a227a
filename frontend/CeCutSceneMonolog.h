// Mire::CeCutSceneMonolog: the full-screen overlay in which the bonus video screen shows a video: black
// bands slide in, the parts of its script run on timers with letter-by-letter subtitles at the bottom,
// and the bands slide out again. It plays nothing itself: its listener (the video tile) hears every step.
// In one-click mode any left click ends the whole show. It lives in a GUI layer of its scene and destroys
// itself after closing; main thread only.
#pragma once

#include "gameui/CutSceneMonolog.h"

namespace Mire {

class CeCutSceneMonolog : public CutSceneMonolog {
public:
    // Every listener call carries this number.
    static constexpr int kMonologNumber = 9;

    CeCutSceneMonolog(QuibScene *scene, int guiLayer, const MonologParts &parts,
                      CutSceneMonologListener *listener);

    // From now on a left click ends the whole overlay, and the skip hint shows with every part.
    void SetOneClickMode();
    // Ends the overlay as a click in one-click mode does (once its first part has begun).
    void Finish();
};

} // namespace Mire
