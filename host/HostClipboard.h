// The system clipboard as UTF-8 text, through SDL. Starts SDL's video subsystem when nothing has yet
// (SDL keeps the clipboard there). Main thread only, like every SDL video call.
#pragma once

#include <string>

namespace Host {

// Puts the text on the clipboard. False when the clipboard can't be reached.
bool SetClipboardText(const std::string &utf8);
// The clipboard's text; false (text empty) when it can't be reached or holds no text.
bool GetClipboardText(std::string &utf8);

} // namespace Host
