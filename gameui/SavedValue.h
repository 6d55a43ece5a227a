// Mire::SavedFloat and Mire::SavedInt: a game variable of the current profile cached with its key. The
// constructor reads it (the default when absent); Set and Store write it back at once. Main thread only.
#pragma once

#include <string>

namespace Mire {

struct SavedFloat {
    SavedFloat(const std::wstring &key, float defaultValue);
    void Set(float newValue) {
        value = newValue;
        Store();
    }
    void Store();
    float value = 0;
    std::wstring key;
};

struct SavedInt {
    SavedInt(const std::wstring &key, int defaultValue);
    void Set(int newValue) {
        value = newValue;
        Store();
    }
    void Store();
    int value = 0;
    std::wstring key;
};

} // namespace Mire
