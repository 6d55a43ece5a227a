// Mire::HintPanelBtn_listener: what the hint button asks of its scene when pressed. The scene answers
// whether the press was spent, whether a particle flight is to be shown and where it goes.
#pragma once

#include "platform/MireMatrix.h" // Vec2

namespace Mire {

class HintPanelBtn_listener {
public:
    virtual ~HintPanelBtn_listener() = default;
    // Empty here (nothing written, not spent); the playable scenes give their own answers.
    virtual bool OnHintRequested(bool *showFlight, Vec2 *target) {
        (void)showFlight, (void)target;
        return false;
    }
};

} // namespace Mire
