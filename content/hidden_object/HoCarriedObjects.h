// Helpers of the hidden-object scenes that have carried objects and are played twice, beside the base's
// script helpers. Main thread only.
#pragma once

namespace Mire {

class DreamInteractiveObj;

// Shows or hides a carried object with its shadow over `seconds`; a missing object is skipped.
void ShowCarriedObject(DreamInteractiveObj *carried, bool shown, float seconds);
// A scene played twice is in its second round when its game-wide iteration variable holds 2.
bool IsSecondPass(const wchar_t *passVariable);

} // namespace Mire
