// The font cache. FontManager (one, owned by the application object) shares fonts by path and variant
// through counted references and deletes unreferenced ones in its once-a-frame purge. Its lock is held only
// while the map is searched, changed or purged; fonts are opened and deleted outside it.
#pragma once

#include "media/MireSharedItem.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

class KSysLock;

namespace Mire {

class MireFont;

class FontManager {
public:
    FontManager();
    // Purges everything: no reference may be used or released afterwards.
    ~FontManager();
    FontManager(const FontManager &) = delete;
    FontManager &operator=(const FontManager &) = delete;

    // The entry of (path, variant), made and opened on first request. A font whose file failed to open is
    // kept all the same (it has no face: it measures -1 and draws nothing). A path beginning with '!' gives
    // an empty font. *created tells whether this call made the entry.
    SharedItemRef<MireFont> GetSharedFont(const std::wstring &path, const std::wstring &variant,
                                          bool *created = nullptr);
    // Deletes the fonts nobody refers to (every font with all). Main loop, once a frame.
    void PurgeFonts(bool all);
    // Entries held, referenced or not.
    size_t GetEntryCount();

    static MireFont *LoadFontFile(const std::wstring &path);

private:
    using Key = std::pair<std::wstring, std::wstring>;
    std::map<Key, std::unique_ptr<SharedItem<MireFont>>> entries;
    std::unique_ptr<KSysLock> lock;
};

} // namespace Mire
