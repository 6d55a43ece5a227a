// The application's cursor state: the current cursor number and the custom cursor pictures. Drawing
// the custom cursors and the Windows-style cursor shapes build on this state.
#include "framework/MireAppBase.h"

namespace Mire {

void MireAppBase::SetCursor(int number) {
    cursorNumber = number;
}

void MireAppBase::SetCursorImage(int number, MireImage *image) {
    if (number >= 0 && number < static_cast<int>(cursorImages.size())) cursorImages[number] = image;
}

void MireAppBase::EnableCustomCursors(bool on) {
    customCursors = on;
}

} // namespace Mire
