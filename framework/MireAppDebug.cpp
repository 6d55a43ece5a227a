// The developer's aids of the application object: the debug keys, the coordinate display and the
// debug overlay. The game passes no debug key on, so none of them draws anything in this game.
#include "framework/MireAppBase.h"

namespace Mire {

bool MireAppBase::HandleDebugKey(int) {
    return false;
}

bool MireAppBase::ToggleCoordinates() {
    showCoordinates = !showCoordinates;
    return showCoordinates;
}

void MireAppBase::DrawCoordinates() {}

void MireAppBase::DrawDebugOverlay() {}

} // namespace Mire
