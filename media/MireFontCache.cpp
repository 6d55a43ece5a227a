/*
 * Keeps one counted entry for each pair of path and variant. A request takes its reference under
 * the lock and opens the font afterwards if the entry is new; the purge moves entries out of the
 * map under the same lock and deletes their fonts once it is released.
 */
#include "media/MireFontCache.h"

#include "media/MireFont.h"
#include "platform/KSysLock.h"

#include <vector>

namespace Mire {

FontManager::FontManager() : lock(std::make_unique<KSysLock>()) {}

FontManager::~FontManager() {
    PurgeFonts(true);
}

SharedItemRef<MireFont> FontManager::GetSharedFont(const std::wstring &path, const std::wstring &variant,
                                                   bool *created) {
    SharedItemRef<MireFont> result;
    SharedItem<MireFont> *entry = nullptr;
    bool inserted = false;
    {
        KSysLockScope scope(*lock);
        // operator[] puts a null pointer under a new key, so an empty slot marks the first
        // request. The same path under two variants fills two slots and opens the file twice.
        auto &slot = entries[Key(path, variant)];
        inserted = !slot;
        if (inserted) slot = std::make_unique<SharedItem<MireFont>>();
        entry = slot.get();
        result = SharedItemRef<MireFont>(entry);
    }
    if (created) *created = inserted;
    // Opening runs outside the lock: the entry is already counted, so no purge can take it meanwhile.
    if (inserted) entry->item = !path.empty() && path[0] == L'!' ? new MireFont() : LoadFontFile(path);
    return result;
}

void FontManager::PurgeFonts(bool all) {
    std::vector<std::unique_ptr<SharedItem<MireFont>>> gone;
    {
        KSysLockScope scope(*lock);
        for (auto it = entries.begin(); it != entries.end();) {
            if (all || it->second->refCount.load() <= 0) {
                gone.push_back(std::move(it->second));
                it = entries.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto &entry : gone)
        delete entry->item;
}

size_t FontManager::GetEntryCount() {
    KSysLockScope scope(*lock);
    return entries.size();
}

MireFont *FontManager::LoadFontFile(const std::wstring &path) {
    return new MireFont(path);
}

} // namespace Mire
