/*
 * Guards for codecs to run before they allocate or encode; a refusal is logged under the codec's
 * name and returned as false or null.
 */
#include "platform/KImageHandler.h"

#include "platform/KImage.h"
#include "platform/KLog.h"

bool KImageHandler::checkSize(const char *codec, int64_t w, int64_t h) {
    // Sides arrive as 64-bit values, so negative or oversized header numbers are compared before
    // anything narrows them.
    if (w >= 1 && h >= 1 && w <= KImage::maxSide && h <= KImage::maxSide) return true;
    KLog::write("%s: invalid picture size %lldx%lld", codec, (long long)w, (long long)h);
    return false;
}

bool KImageHandler::checkBacked(const char *codec, int64_t w, int64_t h, uint64_t least, size_t size) {
    if (least <= size) return true;
    KLog::write("%s: %lldx%lld pixels can't come from %zu bytes", codec, (long long)w, (long long)h, size);
    return false;
}

uint32_t *KImageHandler::allocChecked(const char *codec, int64_t w, int64_t h) {
    if (!checkSize(codec, w, h)) return nullptr;
    // The check must come first, since these casts would silently cut a larger side.
    uint32_t *pixels = KImage::allocPixels(int32_t(w), int32_t(h));
    if (!pixels) KLog::write("%s: not enough memory for %lldx%lld pixels", codec, (long long)w, (long long)h);
    return pixels;
}

bool KImageHandler::checkEncodable(const char *codec, const KImage *in) {
    if (in && in->pixels && in->width > 0 && in->height > 0) return true;
    KLog::write("%s: nothing to encode", codec);
    return false;
}
