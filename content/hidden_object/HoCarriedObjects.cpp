/*
 * Shows or hides a carried object, skipping null, and tests a game variable for the second pass,
 * with 0 as its default.
 */
#include "content/hidden_object/HoCarriedObjects.h"

#include "framework/MireProfile.h"
#include "objects/DreamInteractiveObj.h"

namespace Mire {

void ShowCarriedObject(DreamInteractiveObj *carried, bool shown, float seconds) {
    if (!carried) return;
    if (shown)
        carried->Show(seconds);
    else
        carried->Hide(seconds);
}

bool IsSecondPass(const wchar_t *passVariable) {
    return GetGameVarInt(passVariable, 0) == 2;
}

} // namespace Mire
