/*
 * Fades a carried piece in or out, and tells the second pass by a game-wide variable that reads 0
 * while unset.
 */
#include "content/HoSharedPieces.h"

#include "framework/MireProfile.h"
#include "objects/DreamInteractiveObj.h"

namespace Mire {

void ShowCarriedPiece(DreamInteractiveObj *piece, bool shown, float seconds) {
    if (!piece) return;
    if (shown)
        piece->Show(seconds);
    else
        piece->Hide(seconds);
}

bool IsSecondPass(const wchar_t *passVariable) {
    return GetGameVarInt(passVariable, 0) == 2;
}

} // namespace Mire
