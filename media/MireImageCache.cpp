/*
 * Shares pictures by path through counted entries and rewrites the pixels of single pictures.
 * ImageManager finds or makes an entry under its lock and loads the file after releasing it. The
 * editing functions take the array from GetBits, which also keeps it from being dropped at the
 * next upload, and report the result through BitsChanged or SetBits, so the texture follows at the
 * next GetKGraphic. DreamImageManager is a separate cache that counts its users by hand and takes
 * no lock.
 */
#include "media/MireImageCache.h"

#include "media/MireImage.h"
#include "platform/KImage.h"
#include "platform/KLog.h"
#include "platform/KMiscTools.h"
#include "platform/KSysLock.h"
#include "platform/MireString.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Mire {

namespace {

int32_t Channel(uint32_t pixel, int shift) {
    return int32_t((pixel >> shift) & 255u);
}

uint32_t Byte(int32_t value, int shift) {
    return uint32_t(std::clamp(value, 0, 255)) << shift;
}

// Runs f(pixel) over every pixel of the picture; false when it has none.
template <class F> bool ForEachPixel(MireImage *image, F f) {
    if (!image) return false;
    uint32_t *bits = image->GetBits();
    if (!bits) return false;
    // The size is asked for only after GetBits, because decoding the file there can change it.
    const size_t count = size_t(std::max(image->GetWidth(), 0)) * size_t(std::max(image->GetHeight(), 0));
    for (size_t i = 0; i < count; ++i)
        bits[i] = f(bits[i]);
    image->BitsChanged();
    return true;
}

// Splits the colour into hue, lightness and saturation in whole numbers, adds the shift and builds
// the colour again; the alpha byte is kept. The shift must be 0 to 255, since a single subtraction
// brings the hue back below 256. A shift of 85 takes 0xFFFF0000 to 0xFF00FE00: l is 127, s is 256
// and hue is 256, which with 85 added wraps to 85; m2 is 254, m1 is 0, and sector 1 puts m2 into
// the middle byte.
uint32_t ShiftHue(uint32_t pixel, int32_t shift) {
    const int32_t first = Channel(pixel, 16), second = Channel(pixel, 8), third = Channel(pixel, 0);
    const int32_t hi = std::max({first, second, third}), lo = std::min({first, second, third});
    const int32_t l = (hi + lo) / 2, d = hi - lo;
    int32_t hue = 0, s = 0;
    // Grey has no hue: d is 0, so s stays 0, m1 and m2 both equal l, and the pixel keeps its
    // colour whatever the shift.
    if (d != 0) {
        s = l <= 128 ? 256 * d / (hi + lo) : 256 * d / (512 - hi - lo);
        int32_t h;
        if (first == hi)
            h = second == lo ? 1280 + 256 * (hi - third) / d : 256 - 256 * (hi - second) / d;
        else if (second == hi)
            h = third == lo ? 256 + 256 * (hi - first) / d : 768 - 256 * (hi - third) / d;
        else
            h = first == lo ? 768 + 256 * (hi - second) / d : 1280 - 256 * (hi - first) / d;
        hue = h / 6;
    }
    hue += shift;
    if (hue >= 256) hue -= 256;
    const int32_t m2 = l < 128 ? l * (255 + s) / 255 : l + s - l * s / 255;
    const int32_t m1 = 2 * l - m2;
    const int32_t sector = hue * 6 / 256;
    const int32_t f = 6 * (hue - (256 * sector) / 6);
    // Rounding of the sector's start can push f past 255: hue 85 in sector 1 gives 6 * (85 - 42),
    // or 258. The limits keep both slopes inside a byte.
    const int32_t rising = std::min(255, int32_t(m1 + (m2 - m1) * f / 255.0));
    const int32_t falling = std::max(0, int32_t(m2 - (m2 - m1) * f / 255.0));
    int32_t out[3];
    switch (sector) {
    case 1:
        out[0] = falling, out[1] = m2, out[2] = m1;
        break;
    case 2:
        out[0] = m1, out[1] = m2, out[2] = rising;
        break;
    case 3:
        out[0] = m1, out[1] = falling, out[2] = m2;
        break;
    case 4:
        out[0] = rising, out[1] = m1, out[2] = m2;
        break;
    case 5:
        out[0] = m2, out[1] = m1, out[2] = falling;
        break;
    default:
        out[0] = m2, out[1] = rising, out[2] = m1;
        break;
    }
    return (pixel & 0xFF000000u) | Byte(out[0], 16) | Byte(out[1], 8) | Byte(out[2], 0);
}

} // namespace

// ---- ImageManager ----

ImageManager::ImageManager() : lock(std::make_unique<KSysLock>()) {}

ImageManager::~ImageManager() {
    PurgeImages(true);
}

// loadAlpha isn't part of the key, so the first request for a path and variant decides it. A
// failed load leaves a null item in the entry, and later requests get that same entry without a
// new try until a purge removes it.
SharedItemRef<MireImage> ImageManager::GetSharedImage(const std::wstring &path, const std::wstring &variant,
                                                      bool *created, bool loadAlpha) {
    SharedItemRef<MireImage> result;
    bool inserted = false;
    SharedItem<MireImage> *entry = nullptr;
    {
        KSysLockScope scope(*lock);
        auto found = entries.try_emplace(Key(path, variant));
        inserted = found.second;
        // Map nodes stay in place when others are added or erased, so this pointer still holds
        // after the lock is released.
        entry = &found.first->second;
        result = SharedItemRef<MireImage>(entry);
    }
    if (created) *created = inserted;
    // Loading runs outside the lock: the entry is already counted, so no purge can take it meanwhile.
    if (inserted)
        entry->item = !path.empty() && path[0] == L'!' ? new MireImage() : LoadImageFile(path, loadAlpha);
    return result;
}

// Pictures are deleted while the lock is held, so requests from other threads wait for the end of
// the purge. With all set the counts are ignored, and no reference may be used afterwards.
void ImageManager::PurgeImages(bool all) {
    KSysLockScope scope(*lock);
    for (auto it = entries.begin(); it != entries.end();) {
        if (all || it->second.refCount.load() == 0) {
            delete it->second.item;
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}

MireImage *ImageManager::LoadImageFile(const std::wstring &path, bool loadAlpha) {
    auto image = std::make_unique<MireImage>();
    if (!image->OpenFile(path, loadAlpha)) return nullptr;
    return image.release();
}

MireImage *ImageManager::LoadImageFileA(const std::string &path) {
    return LoadImageFile(WidenString(path), true);
}

void ImageManager::ColorizeImage(const std::array<int32_t, 4> &colour, MireImage *image) {
    // One component above 255 moves all four to division by 255, where 255 leaves a channel as it
    // is and 510 doubles it, up to the limit of 255. Otherwise the product is shifted by 8: 128
    // halves a channel, and 255 takes 200 to 199.
    const bool wide = std::any_of(colour.begin(), colour.end(), [](int32_t c) { return c > 255; });
    // Components in the order of the pixel's bytes from bit 16 down, then the alpha.
    static constexpr int kShift[4] = {16, 8, 0, 24};
    ForEachPixel(image, [&](uint32_t pixel) {
        uint32_t out = 0;
        for (int i = 0; i < 4; ++i) {
            const int64_t channel = Channel(pixel, kShift[i]);
            const int64_t value =
                wide ? channel * colour[size_t(i)] / 255 : (channel * colour[size_t(i)]) >> 8;
            out |= Byte(int32_t(std::clamp<int64_t>(value, 0, 255)), kShift[i]);
        }
        return out;
    });
}

void ImageManager::MirrorImageX(MireImage *image) {
    if (!image) return;
    uint32_t *bits = image->GetBits();
    if (!bits) return;
    const int32_t w = image->GetWidth(), h = image->GetHeight();
    for (int32_t y = 0; y < h; ++y)
        std::reverse(bits + size_t(y) * size_t(w), bits + size_t(y + 1) * size_t(w));
    image->BitsChanged();
}

void ImageManager::MirrorImageY(MireImage *image) {
    if (!image) return;
    uint32_t *bits = image->GetBits();
    if (!bits) return;
    const int32_t w = image->GetWidth(), h = image->GetHeight();
    // Half the rows are enough, as each swap settles two: with 5 rows, 0 trades with 4 and 1 with
    // 3, and row 2 stays.
    for (int32_t y = 0; y < h / 2; ++y)
        std::swap_ranges(bits + size_t(y) * size_t(w), bits + size_t(y + 1) * size_t(w),
                         bits + size_t(h - 1 - y) * size_t(w));
    image->BitsChanged();
}

void ImageManager::ShiftImageHue(MireImage *image, int32_t hue) {
    // Brings any hue into the range that ShiftHue needs: -10 is still -10 after the remainder and
    // becomes 246.
    int32_t shift = hue % 256;
    if (shift < 0) shift += 256;
    ForEachPixel(image, [shift](uint32_t pixel) { return ShiftHue(pixel, shift); });
}

bool ImageManager::CreateRotatedImage(MireImage *image, int32_t rotation) {
    if (!image) {
        KLog::write("Mire::ImageManager::RotateImage :ERROR: NULL Pointer Passed ");
        return false;
    }
    const uint32_t *source = image->GetBits();
    if (!source) return false;
    if (rotation != 90 && rotation != 180 && rotation != 270) {
        KLog::write(
            "Mire::ImageManager::CreateRotatedImage :Warning: Attempt to call  with invalid rotation: %d",
            rotation);
        return false;
    }
    const int32_t w = image->GetWidth(), h = image->GetHeight();
    // A second buffer is needed because source points into the picture's own array, which SetBits
    // then overwrites. The picture's row and column counts are not turned with it.
    std::vector<uint32_t> turned(size_t(w) * size_t(h));
    const int32_t outW = rotation == 180 ? w : h, outH = rotation == 180 ? h : w;
    // With rows running down, 90 is a counterclockwise turn: in a picture 3 wide and 2 high, pixel
    // (2, 0) lands at (0, 0), with 180 at (0, 1) and with 270 at (1, 2).
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            // Where source pixel (x, y) lands, as a column and row of the result.
            const int32_t toX = rotation == 90 ? y : rotation == 180 ? w - 1 - x : h - 1 - y;
            const int32_t toY = rotation == 90 ? w - 1 - x : rotation == 180 ? h - 1 - y : x;
            turned[size_t(toY) * size_t(outW) + size_t(toX)] = source[size_t(y) * size_t(w) + size_t(x)];
        }
    image->SetBits(turned.data(), outW, outH);
    return true;
}

bool ImageManager::ScaleImage(MireImage *image, float scaleX, float scaleY) {
    if (!image) {
        KLog::write("Mire::ImageManager::ScaleImage :ERROR: Attempting to pass NULL Pointer");
        return false;
    }
    const int32_t w = image->GetWidth(), h = image->GetHeight();
    const uint32_t *bits = image->GetBits();
    // A scale at or below 0 (or not a number) would ask for a size of 0 or less, and a huge one for more
    // than any picture may have: both are refused like a zero scale.
    const float targetW = scaleX * float(w), targetH = scaleY * float(h);
    // Compared as floats before the conversion to int32_t, which is undefined for values out of
    // range. The conversion cuts fractions: 10 pixels at a scale of 0.25 make 2.
    const bool fits = targetW >= 1 && targetH >= 1 && targetW <= float(KImage::maxSide) &&
                      targetH <= float(KImage::maxSide);
    if (!(scaleX > 0) || !(scaleY > 0) || w <= 0 || h <= 0 || !bits || !fits) {
        KLog::write(
            "Mire::ImageManager::ScaleImage :ERROR: ScaleX: %f ScaleY: %f ImageWidth: %d ImageHeight: %d "
            "Bits %X",
            double(scaleX), double(scaleY), w, h, unsigned(reinterpret_cast<uintptr_t>(bits)));
        return false;
    }
    KImage resized;
    uint32_t *copy = KImage::allocPixels(w, h);
    if (!copy) return false;
    std::memcpy(copy, bits, size_t(w) * size_t(h) * sizeof(uint32_t));
    resized.adopt(w, h, true, copy);
    resized.resample(int32_t(targetW), int32_t(targetH));
    image->SetBits(resized.pixels, resized.width, resized.height);
    return true;
}

// ---- DreamImageManager ----

const char *const DreamImageManager::kFallbackPath = "Res/images/Particles/default_part.png";

namespace {

struct DreamRecord {
    int32_t users = 0;
    MireImage *picture = nullptr; // owned
};

// Kept for the whole run and never torn down: records that are still held at exit stay reachable.
std::map<std::string, DreamRecord> &DreamRecords() {
    static auto *records = new std::map<std::string, DreamRecord>();
    return *records;
}

// The language folders for the path markers; nothing in the game sets them, so the markers vanish.
const std::string gLanguage;
const std::string gLanguageGroup;

std::string ReplaceMarkers(std::string path) {
    // Only the first of each marker is replaced; 5 and 4 are the lengths of the markers
    // themselves.
    if (const size_t at = path.find("($lg)"); at != std::string::npos) path.replace(at, 5, gLanguageGroup);
    if (const size_t at = path.find("($l)"); at != std::string::npos) path.replace(at, 4, gLanguage);
    return path;
}

} // namespace

// A new path starts with 1 user and a known one gains 1. A path that can't be loaded gets no
// record of its own, so each request for it tries the file and shows the message again. The result
// is null when the fallback can't be loaded either.
MireImage *DreamImageManager::GetImage(std::string path) {
    path = ReplaceMarkers(std::move(path));
    auto &records = DreamRecords();
    if (auto found = records.find(path); found != records.end()) {
        ++found->second.users;
        return found->second.picture;
    }
    if (MireImage *picture = ImageManager::LoadImageFileA(path)) {
        records[path] = {1, picture};
        return picture;
    }
    KMiscTools::showMessageBox("DreamImageManager Error", ("Image: " + path + " not found!").c_str());
    // Every missing picture shares the one fallback picture and counts as one more user of it.
    if (auto fallback = records.find(kFallbackPath); fallback != records.end()) {
        ++fallback->second.users;
        return fallback->second.picture;
    }
    MireImage *picture = ImageManager::LoadImageFileA(kFallbackPath);
    if (picture) records[kFallbackPath] = {1, picture};
    return picture;
}

bool DreamImageManager::ReleaseImage(std::string path) {
    // Released under the same name it was cached under, markers and all.
    path = ReplaceMarkers(std::move(path));
    auto &records = DreamRecords();
    const auto found = records.find(path);
    if (found == records.end()) return false;
    // The last release deletes the picture, so pointers that GetImage returned for this path must
    // no longer be used.
    if (--found->second.users <= 0) {
        delete found->second.picture;
        records.erase(found);
    }
    return true;
}

} // namespace Mire
