// The application object's cursor operations: the current number, the custom pictures and their switch,
// applied through the cursor rules of MireCursor.
#include "framework/MireAppBase.h"
#include "framework/MireCursor.h"
#include "platform/KWindow.h"

namespace Mire {

void MireAppBase::SetCursor(int number) {
    // A number outside the table keeps the current cursor, which is applied again.
    if (number >= 0 && number < kCursorCount) cursorNumber = number;
    ApplyCursor(cursorNumber, cursorImages[cursorNumber], customCursors, window.get());
}

void MireAppBase::SetCursorImage(int number, MireImage *image) {
    if (number >= 0 && number < static_cast<int>(cursorImages.size())) cursorImages[number] = image;
}

void MireAppBase::EnableCustomCursors(bool on) {
    customCursors = on;
    SetCursor(cursorNumber);
}

} // namespace Mire
