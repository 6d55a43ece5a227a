// The picture half of Mire::ResourceManager: loading an image record's picture through the image
// cache, merging its alpha picture or alpha grid, the texture options and the pixel transforms, and
// the picture lookups.
#include "framework/MireResourceManager.h"

#include "media/MireImageCache.h"
#include "platform/MireString.h"

#include <array>
#include <climits>

namespace Mire {

namespace {

// Turns image records into ready pictures on first demand. GetImage finds the record by id and, if
// nothing is loaded yet, hands it to DoLoadImage, which takes the picture from the cache, merges
// alpha, sets the options, applies the pixel transforms and leaves a shared reference in the
// record. GetImageIfLoaded and GetImageThrow read that reference without loading. Load failures go
// through ReportError and come back as false, or as an empty reference from GetImage, while
// GetImageThrow throws.
const wchar_t kRM[] = L"Mire::ResourceManager::";

// Deletes an uncached picture whatever path the merge takes.
struct OwnedImage {
    // Takes ownership of the picture; copying is deleted because two owners would delete the same
    // picture twice.
    explicit OwnedImage(MireImage *p) : image(p) {}
    ~OwnedImage() { DeleteMireImage(image); }
    OwnedImage(const OwnedImage &) = delete;
    OwnedImage &operator=(const OwnedImage &) = delete;
    MireImage *image;
};

} // namespace

// Reads a scale as a percentage, a target size in pixels or a plain factor, tested in that order.
// With size 200, "50%" gives 0.5, "50px" gives 50 / 200 = 0.25 and "1.5" gives 1.5; empty text
// means 1. The scale may already be overwritten when false is returned, so use it only on true.
bool ResourceManager::ParseScale(const std::wstring &text, int size, float &scale) {
    scale = 1.0f;
    if (text.empty()) return true;
    bool overflow = false;
    size_t at = text.find(L'%');
    if (at != std::wstring::npos) {
        const int percent = ReadInt(text.substr(0, at), 0, &overflow);
        scale = float(percent) / 100.0f;
    } else if ((at = text.find(L"px")) != std::wstring::npos) {
        const int pixels = ReadInt(text.substr(0, at), 0, &overflow);
        // Guards the division below: a pixel target has no ratio to an empty picture.
        if (size <= 0) return false;
        scale = float(pixels) / float(size);
    } else {
        double value = 0;
        if (!ReadDecimal(text, 0, value)) return false;
        scale = float(value);
    }
    // A scale of nothing or below nothing can't make a picture.
    return !overflow && scale > 0.0f;
}

bool ResourceManager::DoLoadImage(ImageRes *record) {
    ImageManager *cache = imageManager;
    bool created = false;
    SharedItemRef<MireImage> ref;
    // The request is a static setting, not an argument of the load, so it is switched off right
    // after the load and before the failure return; otherwise later loads would inherit it.
    MireImage::SetSixteenBitRequest(record->use16Bit);
    // Without a cache the reference stays empty and the load ends in the error below.
    if (cache) ref = cache->GetSharedImage(record->path, record->variant, &created, record->lookForAlpha);
    MireImage::SetSixteenBitRequest(false);
    MireImage *image = ref.Get();
    if (!image) return ReportError(L"Failed to load image: " + record->path);

    // A picture that came from the cache was prepared by the record that loaded it: merging or
    // transforming it again would pile the changes up on the shared pixels.
    if (created) {
        if (!record->alphaImage.empty() && !LoadAlphaImage(image, record)) return false;
        if (!record->alphaGrid.empty() && !LoadAlphaGridImage(image, record)) return false;
    }
    image->BitsChanged();
    record->image = ref;
    image->SetPurgeBits(record->purgeBits);
    // Animation, no-blend and wrap mode are touched only when the record asks for them, so a
    // record without them leaves a shared picture's settings alone.
    if (record->anim.type != ANIM_NONE) image->SetAnimInfo(record->anim);
    image->SetNumRows(record->rows);
    image->SetNumCols(record->cols);
    image->SetNumCels(record->numCels);
    if (record->noBlend) image->SetNoBlend(true);
    if (record->wrapMode != 0) image->SetWrapMode(record->wrapMode);
    if (created) {
        // Only the first component is tested: -1 there means no colorizing, whatever the other
        // three hold.
        if (record->colorize[0] != -1)
            ImageManager::ColorizeImage(
                {record->colorize[0], record->colorize[1], record->colorize[2], record->colorize[3]}, image);
        if (record->rotation != 0) ImageManager::CreateRotatedImage(image, record->rotation);
        if (record->mirrorX) ImageManager::MirrorImageX(image);
        if (record->mirrorY) ImageManager::MirrorImageY(image);
        if (record->hue != 0) ImageManager::ShiftImageHue(image, record->hue);
        float scaleX = 1, scaleY = 1;
        // Runs after rotation and mirroring, so a "px" scale is measured against the size the
        // picture has by then. Both scales are parsed before ScaleImage, so the height is still
        // unscaled when Y is worked out.
        if (!ParseScale(record->scaleX, image->GetWidth(), scaleX))
            return ReportError(std::wstring(kRM) + L"DoLoadImage : ERROR : Scale X out of range: " +
                               record->id);
        if (!ParseScale(record->scaleY, image->GetHeight(), scaleY))
            return ReportError(std::wstring(kRM) + L"DoLoadImage : ERROR : Scale Y out of range: " +
                               record->id);
        if (scaleX != 1.0f || scaleY != 1.0f) ImageManager::ScaleImage(image, scaleX, scaleY);
    }
    OnResourceLoaded(record);
    return true;
}

bool ResourceManager::LoadAlphaImage(MireImage *image, ImageRes *record) {
    OwnedImage alpha(ImageManager::LoadImageFile(record->alphaImage, true));
    if (!alpha.image) return ReportError(L"Failed to load alpha image: " + record->alphaImage);
    uint32_t *bits = image->GetBits();
    const uint32_t *alphaBits = alpha.image->GetBits();
    if (alpha.image->GetWidth() != image->GetWidth() || alpha.image->GetHeight() != image->GetHeight() ||
        !bits || !alphaBits)
        return ReportError(std::wstring(kRM) + L"LoadAlphaImage : ERROR : AlphaImage size mismatch between " +
                           record->path + L" and " + record->alphaImage);
    // Widened before multiplying, so a large picture can't overflow int.
    const size_t count = size_t(image->GetWidth()) * size_t(image->GetHeight());
    // The lowest byte of the alpha picture's pixel becomes the top byte here and the colour stays:
    // 0xFF102030 merged with 0x00808080 gives 0x80102030.
    for (size_t i = 0; i < count; ++i)
        bits[i] = (bits[i] & 0x00FFFFFFu) | ((alphaBits[i] & 0xFFu) << 24);
    image->BitsChanged();
    return true;
}

// The grid picture is the size of one cell, and its alpha is stamped onto every cell of the image.
bool ResourceManager::LoadAlphaGridImage(MireImage *image, ImageRes *record) {
    OwnedImage grid(ImageManager::LoadImageFile(record->alphaGrid, true));
    if (!grid.image) return ReportError(L"Failed to load AlphaGridImage: " + record->alphaGrid);
    const std::wstring mismatch = std::wstring(kRM) +
                                  L"LoadAlphaGridImage : ERROR : AlphaGridImage size mismatch "
                                  L"between " +
                                  record->path + L" and " + record->alphaGrid;
    // No cells (rows or columns below 1) can't take a grid.
    if (record->rows < 1 || record->cols < 1) return ReportError(mismatch);
    const int width = image->GetWidth(), height = image->GetHeight();
    // The check above must come first, as these divide by the counts. The division rounds down:
    // 100 pixels in 3 columns gives cells of 33, and the last pixel column keeps its alpha.
    const int cellW = width / record->cols, cellH = height / record->rows;
    uint32_t *bits = image->GetBits();
    const uint32_t *gridBits = grid.image->GetBits();
    if (grid.image->GetWidth() != cellW || grid.image->GetHeight() != cellH || !bits || !gridBits)
        return ReportError(mismatch);
    for (int row = 0; row < record->rows; ++row)
        for (int col = 0; col < record->cols; ++col)
            for (int y = 0; y < cellH; ++y)
                for (int x = 0; x < cellW; ++x) {
                    // With width 128 and 32x32 cells, x 3, y 5 in row 1, column 2 is (32 + 5) *
                    // 128 + 64 + 3 = 4803.
                    uint32_t &pixel = bits[size_t(row * cellH + y) * size_t(width) + size_t(col * cellW + x)];
                    pixel = (pixel & 0x00FFFFFFu) |
                            ((gridBits[size_t(y) * size_t(cellW) + size_t(x)] & 0xFFu) << 24);
                }
    image->BitsChanged();
    return true;
}

SharedItemRef<MireImage> ResourceManager::GetImage(const std::wstring &id,
                                                   std::vector<std::pair<float, float>> *points) {
    auto *record = static_cast<ImageRes *>(FindRes(ResType_Image, id));
    if (!record) return {};
    // Set before loading, so it also points at a record whose load then fails.
    lastImageRes = record;
    if (!record->IsLoaded()) {
        // Records marked fromProgram are not loaded from a file here; until they hold a picture
        // the caller gets an empty reference.
        if (record->fromProgram || !DoLoadImage(record) || !record->IsLoaded()) return {};
        if (MireImage *image = record->image.Get()) image->GetKGraphic();
    }
    // Filled only on success, and only if the caller's list is empty; existing points are kept.
    if (points && points->empty()) *points = record->polygon;
    return record->image;
}

SharedItemRef<MireImage> ResourceManager::GetImageIfLoaded(const std::wstring &id) {
    auto *record = static_cast<ImageRes *>(FindRes(ResType_Image, id));
    return record ? record->image : SharedItemRef<MireImage>();
}

SharedItemRef<MireImage> ResourceManager::GetImageThrow(const std::wstring &id) {
    auto *record = static_cast<ImageRes *>(FindRes(ResType_Image, id));
    // Throw must not return, since the record used below may be null.
    if (!record || !record->IsLoaded())
        Throw(std::wstring(kRM) + L"GetImageThrow : ERROR : Image resource not found: " + id);
    return record->image;
}

bool ResourceManager::PrepareTextures() {
    for (auto &entry : maps[ResType_Image]) {
        auto *record = static_cast<ImageRes *>(entry.second.get());
        MireImage *image = record->image.Get();
        // Records without a loaded picture are skipped, not loaded.
        if (image && image->IsFileLoaded()) image->GetKGraphic();
    }
    return true;
}

} // namespace Mire
