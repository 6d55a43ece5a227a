// What the hidden-object scenes with carried pieces and two passes share beyond the base's script helpers.
// Main thread only.
#pragma once

namespace Mire {

class DreamInteractiveObj;

// Shows or hides a carried piece with its shadow over `seconds`; a missing piece is skipped.
void ShowCarriedPiece(DreamInteractiveObj *piece, bool shown, float seconds);
// A scene played twice is in its second pass when its game-wide pass variable holds 2.
bool IsSecondPass(const wchar_t *passVariable);

} // namespace Mire
