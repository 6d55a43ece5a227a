// Which window press the scenes are delivering. Every object under the pointer hears one press, in an
// order that changes as objects switch their mouse input; listeners that must act on a press only once
// (a carried piece dropped, then picked up again by the same press) compare this number. Main thread only.
#pragma once

namespace Mire {

// The number of the press being delivered to a scene's objects; 0 outside a delivery (a click simulated
// by a script, a listener called directly).
unsigned PressInDelivery();

} // namespace Mire
