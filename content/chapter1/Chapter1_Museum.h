// Mire::Chapter1_Museum: the museum hall ("CH1-Museum"). Jacob's state, the game variable "JACOB_STATE",
// changes only through the setters here; the laboratory's recipe game moves him with the two that take
// no scene, while another scene is current. Main thread only.
#pragma once

namespace Mire {

class Chapter1_Museum {
public:
    // Jacob has gone to the laboratory: all six ingredients are in place there.
    static void SetJacobState6();
    // Jacob is back in the hall: the acid is brewed.
    static void SetJacobState7();
};

} // namespace Mire
