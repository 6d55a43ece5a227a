/*
 * Reads a game variable once at construction and afterwards writes the cached value back under the
 * same key, without reading it again.
 */
#include "gameui/SavedValue.h"

#include "framework/MireProfile.h"

namespace Mire {

SavedFloat::SavedFloat(const std::wstring &key, float defaultValue)
    : value(GetGameVarFloat(key, defaultValue)), key(key) {}

void SavedFloat::Store() {
    SetGameVarFloat(key, value);
}

SavedInt::SavedInt(const std::wstring &key, int defaultValue)
    : value(GetGameVarInt(key, defaultValue)), key(key) {}

void SavedInt::Store() {
    SetGameVarInt(key, value);
}

} // namespace Mire
