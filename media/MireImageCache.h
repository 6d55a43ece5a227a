// The picture caches. ImageManager (one, owned by the application object) shares pictures by path and
// variant through counted references and deletes unreferenced ones in its once-a-frame purge; it also
// carries the pixel changes applied to pictures after loading. DreamImageManager is the particle and
// animation code's own cache, counted by explicit get and release calls, with a fallback picture.
#pragma once

#include "media/MireSharedItem.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

class KSysLock;

namespace Mire {

class MireImage;

class ImageManager {
public:
    ImageManager();
    // Purges everything: no reference may be used or released afterwards.
    ~ImageManager();
    ImageManager(const ImageManager &) = delete;
    ImageManager &operator=(const ImageManager &) = delete;

    // The entry of (path, variant), made and loaded on first request. A failed load leaves an entry
    // whose item is null until it is purged. A path beginning with '!' gives an empty picture that code
    // fills. *created tells whether this call made the entry.
    SharedItemRef<MireImage> GetSharedImage(const std::wstring &path, const std::wstring &variant,
                                            bool *created = nullptr, bool loadAlpha = true);
    // Deletes the entries nobody refers to (every entry with all). Main loop, once a frame.
    void PurgeImages(bool all);

    // Uncached pictures, owned by the caller; null when the file can't be opened.
    static MireImage *LoadImageFile(const std::wstring &path, bool loadAlpha);
    static MireImage *LoadImageFileA(const std::string &path);

    // Pixel changes in place; nothing happens to a null picture or one whose pixels can't be had.
    // colour: multipliers of the channels in bits 16-23, 8-15, 0-7 and of the alpha, in that order.
    static void ColorizeImage(const std::array<int32_t, 4> &colour, MireImage *image);
    static void MirrorImageX(MireImage *image);
    static void MirrorImageY(MireImage *image);
    // hue: in 256ths of the colour circle.
    static void ShiftImageHue(MireImage *image, int32_t hue);
    // Quarter turns (90 counter-clockwise, 180, 270) and resampling; false with a log line on failure.
    static bool CreateRotatedImage(MireImage *image, int32_t rotation);
    static bool ScaleImage(MireImage *image, float scaleX, float scaleY);

private:
    using Key = std::pair<std::wstring, std::wstring>;
    std::map<Key, SharedItem<MireImage>> entries;
    std::unique_ptr<KSysLock> lock;
};

// Process-wide; main thread only. Paths may carry the language markers "($l)" and "($lg)".
class DreamImageManager {
public:
    // The picture of the path with one more user, loaded on first use. A missing file shows an error box
    // and yields the shared fallback picture instead (one more user of it); null when that is missing too.
    static MireImage *GetImage(std::string path);
    // One user less; at none the picture is deleted. False for a path that has no picture.
    static bool ReleaseImage(std::string path);
    static const char *const kFallbackPath;
};

} // namespace Mire
