/*
 * Turns pictures into device textures and draw requests into textured rectangles and triangles.
 * Encoded images pass through decodeInto and uploadDecoded, raw pixel arrays through pixelCopy_
 * and uploadPixelCopy; both paths meet in upload, which picks the texture sizes and has
 * fillTexture write each one through device hooks such as openTexture and storeTexture. Upload
 * also leaves the piece plan, texture count and sizes that the draw calls and savePicture read
 * later, so these have to change together. A load can be split in two, but the decode has to come
 * before the upload.
 */
#include "platform/KGraphic.h"

#include "host/HostFiles.h"
#include "platform/KImage.h"
#include "platform/KLog.h"
#include "platform/KPictureStore.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Sizes start at 1 rather than 0, so dividing a texel coordinate by the size of a texture that
// doesn't exist yet stays defined.
KGraphic::KGraphic() {
    std::fill(std::begin(texWidth_), std::end(texWidth_), 1.0f);
    std::fill(std::begin(texHeight_), std::end(texHeight_), 1.0f);
}

KGraphic::~KGraphic() = default;

// The key is packed with the first value on top: (255, 0, 128) gives 0xFF0080. It reaches the
// texels through the source record built in upload, so a change here shows at the next upload and
// not in textures already filled.
void KGraphic::setColorKey(bool enable, uint8_t first, uint8_t second, uint8_t third) {
    colorKeyOn_ = enable;
    colorKey_ = enable ? uint32_t(first) << 16 | uint32_t(second) << 8 | third : 0;
}

void KGraphic::setLoadOption(bool preferOneBitAlpha) {
    preferOneBitAlpha_ = preferOneBitAlpha;
}

// This changes the flag and the sampling state; the smaller levels themselves are built in upload.
// A picture that is already on the device therefore has to be uploaded again to gain them.
void KGraphic::setMipmapping(bool enable) {
    if (mipmapping_ == enable) return;
    mipmapping_ = enable;
    samplingChanged();
}

void KGraphic::setTextureFiltering(bool linear) {
    linear_ = linear;
    samplingChanged();
}

void KGraphic::setTextureWrapMode(int mode) {
    if (mode < 0 || mode > 2) return;
    wrap_ = mode;
    samplingChanged();
}

// Each row is a source and a destination factor; mode 1, for example, is ordinary alpha blending.
// A mode outside 0 to 5 leaves the current factors alone, unlike setBlendFactors, which falls back
// to a default pair.
void KGraphic::setBlendMode(int mode) {
    static const int factors[6][2] = {{K_SRC_ALPHA, K_ONE},           {K_SRC_ALPHA, K_ONE_MINUS_SRC_ALPHA},
                                      {K_ONE, K_ONE_MINUS_SRC_ALPHA}, {K_ZERO, K_ONE_MINUS_SRC_ALPHA},
                                      {K_SRC_ALPHA, K_ONE},           {K_ZERO, K_SRC_COLOR}};
    if (mode < 0 || mode > 5) return;
    blendSource_ = factors[mode][0];
    blendDest_ = factors[mode][1];
}

// The two codes stand or fall together: a good source with a destination out of range still gives
// K_SRC_ALPHA and K_ONE.
void KGraphic::setBlendFactors(int sourceCode, int destCode) {
    const bool valid = sourceCode >= K_ZERO && sourceCode <= K_ONE_MINUS_SRC_COLOR && destCode >= K_ZERO &&
                       destCode <= K_ONE_MINUS_SRC_COLOR;
    blendSource_ = valid ? sourceCode : K_SRC_ALPHA;
    blendDest_ = valid ? destCode : K_ONE;
}

void KGraphic::setDrawColor(float red, float green, float blue, float alpha) {
    // fmin/fmax also turn NaN into a bound.
    auto clamp01 = [](float v) { return std::fmax(0.0f, std::fmin(1.0f, v)); };
    // For NaN, fmin returns its other argument, 1, and fmax keeps it, so a NaN channel ends at
    // full strength. 1.5 becomes 1 and -0.2 becomes 0.
    color_[0] = clamp01(red);
    color_[1] = clamp01(green);
    color_[2] = clamp01(blue);
    color_[3] = clamp01(alpha);
}

// An estimate of four bytes a texel, whatever format the device stores, without the smaller mip
// levels. Two textures of 512 by 256 count as 1048576 bytes. The sum is kept in 64 bits and
// capped, so the int result can't turn negative.
int KGraphic::getTextureMemorySize() {
    int64_t bytes = 0;
    for (int i = 0; i < textureCount_; ++i)
        bytes += int64_t(texWidth_[i]) * int64_t(texHeight_[i]) * 4;
    return int(std::min<int64_t>(bytes, INT32_MAX));
}

bool KGraphic::hasDecodedPicture() const {
    return decoded_ && decoded_->pixels;
}

// ---- Loads

bool KGraphic::loadImageFile(const char *path, bool trueColor, bool alpha, bool tiled, int mode,
                             const KTileRecord *plan) {
    if (mode < K_LOAD_NOW || mode > K_LOAD_UPLOAD || !path) return false;
    std::vector<uint8_t> bytes;
    // An upload needs no file, because the decoded picture is already waiting; the path then
    // serves as a name. A file that can't be read returns here, before anything is released, so
    // the previous picture survives, whereas a failed decode comes after the release.
    if (mode != K_LOAD_UPLOAD && !Host::ReadWholeFile(path, bytes)) return false;
    return loadImageFromMemory(path, bytes.data(), bytes.size(), trueColor, alpha, tiled, mode, plan);
}

bool KGraphic::loadImageAndMask(const char *path, const char *maskPath, bool trueColor, bool tiled, int mode,
                                const KTileRecord *plan) {
    if (mode < K_LOAD_NOW || mode > K_LOAD_UPLOAD || !path || !maskPath) return false;
    std::vector<uint8_t> bytes, maskBytes;
    if (mode != K_LOAD_UPLOAD &&
        (!Host::ReadWholeFile(path, bytes) || !Host::ReadWholeFile(maskPath, maskBytes)))
        return false;
    // Set here because the memory variant sets it in its decode step, which an upload call skips.
    // It has to be true before uploadDecoded passes it on to the texels.
    alpha_ = true;
    return loadImageAndMaskFromMemory(path, bytes.data(), bytes.size(), maskPath, maskBytes.data(),
                                      maskBytes.size(), trueColor, tiled, mode, plan);
}

// Leaves out untouched on failure. The result is shared and const because the store may hand the
// same image to several pictures, so code that wants to alter the pixels has to work on a copy, as
// the mip levels do in upload.
bool KGraphic::decodeInto(const char *name, const unsigned char *data, size_t size,
                          std::shared_ptr<const KImage> &out) {
    if (!data) return false;
    KPictureStore *store = KPictureStore::installed();
    if (store) {
        if (std::shared_ptr<const KImage> kept = store->find(name, data, size)) {
            out = std::move(kept);
            return true;
        }
    }
    auto image = std::make_shared<KImage>();
    if (!KImage::decodeFromMemory(KImage::getFormatFromName(name ? name : ""), data, size, image.get()))
        return false;
    // The store gets its reference before image is moved into out; after the move there would be
    // nothing left to keep.
    if (store) store->keep(name, data, size, image);
    out = std::move(image);
    return true;
}

// K_LOAD_DECODE stops once the picture is decoded, K_LOAD_UPLOAD sends what an earlier decode
// left, and K_LOAD_NOW does both. In an upload call trueColor and alpha are ignored, since the
// values stored at the decode apply.
bool KGraphic::loadImageFromMemory(const char *name, const unsigned char *data, size_t size, bool trueColor,
                                   bool alpha, bool tiled, int mode, const KTileRecord *plan) {
    if (mode < K_LOAD_NOW || mode > K_LOAD_UPLOAD) return false;
    if (mode != K_LOAD_UPLOAD) {
        releaseImage();
        // The old pixel copy has to go as well, or a later restoreTextures would upload the
        // previous array's pixels over the picture loaded here.
        keepPixelCopy(nullptr, 0, 0);
        if (!decodeInto(name, data, size, decoded_)) return false;
        trueColor_ = trueColor;
        alpha_ = alpha;
        width_ = float(decoded_->width);
        height_ = float(decoded_->height);
        if (mode == K_LOAD_DECODE) return true;
    }
    return uploadDecoded(tiled, plan);
}

bool KGraphic::loadImageAndMaskFromMemory(const char *name, const unsigned char *data, size_t size,
                                          const char *maskName, const unsigned char *maskData,
                                          size_t maskSize, bool trueColor, bool tiled, int mode,
                                          const KTileRecord *plan) {
    if (mode < K_LOAD_NOW || mode > K_LOAD_UPLOAD) return false;
    if (mode != K_LOAD_UPLOAD) {
        releaseImage();
        keepPixelCopy(nullptr, 0, 0);
        if (!decodeInto(name, data, size, decoded_)) return false;
        // The mask must match the picture texel for texel, since both are read with the same width
        // and height. Any failure here drops both images, so a later K_LOAD_UPLOAD finds nothing
        // waiting and fails too.
        if (!decodeInto(maskName, maskData, maskSize, decodedMask_) ||
            decodedMask_->width != decoded_->width || decodedMask_->height != decoded_->height) {
            // A mask of another size would be read out of bounds: refuse it like one that doesn't decode.
            decoded_.reset();
            decodedMask_.reset();
            return false;
        }
        trueColor_ = trueColor;
        alpha_ = true;
        width_ = float(decoded_->width);
        height_ = float(decoded_->height);
        if (mode == K_LOAD_DECODE) return true;
    }
    return uploadDecoded(tiled, plan);
}

bool KGraphic::uploadDecoded(bool tiled, const KTileRecord *plan) {
    // An upload without a decode waiting for it has nothing to send: the textures stay as they are.
    if (!hasDecodedPicture()) {
        KLog::write("%supload without a decoded picture, ERROR", logPrefix());
        return false;
    }
    const bool maskHasAlpha = decodedMask_ && decodedMask_->pixels && decodedMask_->hasAlpha;
    // Alpha asked for by the caller is given up when nothing can supply it: no alpha channel, no
    // mask and no colour key. This must precede upload, which copies alpha_ into its source
    // record.
    if (!decoded_->hasAlpha && !maskHasAlpha && !decodedMask_ && !colorKeyOn_) alpha_ = false;
    const uint32_t *mask = decodedMask_ ? decodedMask_->pixels : nullptr;
    upload(decoded_->pixels, mask, decoded_->width, decoded_->height, tiled, plan);
    // The decoded images are dropped once they are on the device. Since the decode step also
    // emptied pixelCopy_, restoreTextures does nothing for a picture loaded this way.
    decoded_.reset();
    decodedMask_.reset();
    return true;
}

bool KGraphic::createFromPixelArray(const uint32_t *pixels, int width, int height, bool trueColor, bool alpha,
                                    bool tiled, const KTileRecord *plan) {
    if (!pixels || width <= 0 || height <= 0) return false;
    releaseForPixels(width, height, trueColor, alpha, tiled);
    // Our own copy: callers free their arrays after the upload, and restoreTextures needs the pixels again.
    // A picture filled again at its size (a video's frames) copies into the same memory.
    keepPixelCopy(pixels, width, height);
    return uploadPixelCopy(width, height, trueColor, alpha, tiled, plan);
}

// Takes the vector over without copying it. The size has to be exactly width times height;
// otherwise the call returns before the move and the caller's vector is intact.
bool KGraphic::createFromPixels(std::vector<uint32_t> &&pixels, int width, int height, bool trueColor,
                                bool alpha, bool tiled, const KTileRecord *plan) {
    if (width <= 0 || height <= 0 || pixels.size() != size_t(width) * size_t(height)) return false;
    releaseForPixels(width, height, trueColor, alpha, tiled);
    pixelCopy_ = std::move(pixels);
    return uploadPixelCopy(width, height, trueColor, alpha, tiled, plan);
}

// Has to run before uploadPixelCopy, because it compares the request with the width, height and
// flags of the previous picture. A 640 by 360 frame following one of the same kind keeps its
// texture; a 640 by 480 one releases it.
void KGraphic::releaseForPixels(int width, int height, bool trueColor, bool alpha, bool tiled) {
    willCreateFromPixels();
    // A picture filled again at its own size and kind (a video's frames, one after the other) keeps its
    // texture and has it rewritten, instead of making a new one each time.
    const bool refill = !renderTarget_ && !decoded_ && !tiled && !mipmapping_ && pieceCount_ == 0 &&
                        textureCount_ == 1 && width_ == float(width) && height_ == float(height) &&
                        trueColor_ == trueColor && alpha_ == alpha && texturesCurrent();
    if (!refill) releaseImage();
}

bool KGraphic::uploadPixelCopy(int width, int height, bool trueColor, bool alpha, bool tiled,
                               const KTileRecord *plan) {
    // These fields are set before the upload because upload reads alpha_, and restoreTextures
    // later takes the size of pixelCopy_ from width_ and height_.
    width_ = float(width);
    height_ = float(height);
    trueColor_ = trueColor;
    alpha_ = alpha;
    return upload(pixelCopy_.data(), nullptr, width, height, tiled, plan);
}

void KGraphic::restoreTextures() {
    if (pixelCopy_.empty()) return;
    // A separate copy of the plan, because upload writes plan_ while it reads the plan it is
    // given. The extra zeroed place leaves an empty record after the last piece even when all
    // kMaxTiles are in use.
    KTileRecord plan[kMaxTiles + 1] = {};
    std::copy(plan_, plan_ + pieceCount_, plan);
    // A piece count other than zero stands for the tiled flag, so a tiled picture is cut again
    // exactly as before instead of being given a newly computed plan.
    upload(pixelCopy_.data(), nullptr, int(width_), int(height_), pieceCount_ != 0, plan);
}

void KGraphic::keepPixelCopy(const uint32_t *pixels, int width, int height) {
    if (!pixels) {
        pixelCopy_.clear();
        // clear alone would keep the allocation; this asks for the memory back. The assign below,
        // by contrast, reuses the capacity when the next frame fits in it.
        pixelCopy_.shrink_to_fit();
        return;
    }
    pixelCopy_.assign(pixels, pixels + size_t(width) * size_t(height));
}

// Leaves pixelCopy_ and the picture's size in place. Callers that change to another source empty
// the copy themselves through keepPixelCopy.
void KGraphic::releaseImage() {
    for (int i = 0; i < kMaxTiles; ++i)
        releaseTexture(i);
    clearTextureState();
    decoded_.reset();
    decodedMask_.reset();
}

// Resets the records without releasing a texture, so releaseImage frees the textures first. A
// texture count of 0 makes the whole-picture draws return early, and a piece count of 0 means the
// picture isn't cut.
void KGraphic::clearTextureState() {
    textureCount_ = 0;
    pieceCount_ = 0;
    std::fill(std::begin(texWidth_), std::end(texWidth_), 1.0f);
    std::fill(std::begin(texHeight_), std::end(texHeight_), 1.0f);
}

bool KGraphic::upload(const uint32_t *pixels, const uint32_t *mask, int width, int height, bool tiled,
                      const KTileRecord *plan) {
    if (!pixels || width <= 0 || height <= 0) return false;
    const KTexelSource source{pixels, mask, width, height, alpha_, colorKeyOn_, colorKey_};
    // Kept between uploads while small: a video uploads a frame at every update, and a fresh buffer would
    // be fresh pages for the system to clear each time.
    constexpr size_t kKeptScratchTexels = size_t(1) << 20;
    thread_local std::vector<uint32_t> scratch;
    std::vector<uint32_t> texels;
    // Takes the thread's buffer and leaves an empty one behind; the destructor below puts it back
    // on every way out of this function. The limit is 1048576 texels, or 4 MiB: a buffer of 1280
    // by 720 is kept, one of 1920 by 1080 is freed.
    texels.swap(scratch);
    struct GiveBack {
        std::vector<uint32_t> &texels, &scratch;
        ~GiveBack() {
            if (texels.capacity() <= kKeptScratchTexels) scratch.swap(texels);
        }
    } giveBack{texels, scratch};
    if (tiled) {
        pieceCount_ =
            plan ? copyTilePlan(plan, plan_) : computeTilePlan(uint32_t(width), uint32_t(height), plan_);
        // An empty record closes the plan, so plan_ needs one place more than the largest number
        // of pieces.
        plan_[pieceCount_] = {};
        const int textures = countPlanTextures(plan_, pieceCount_);
        // A previous upload may have used more textures than this plan does; the surplus slots are
        // released so that they don't keep old texels.
        for (int i = textures; i < kMaxTiles; ++i)
            releaseTexture(i);
        textureCount_ = textures;
        for (int t = 0; t < textures; ++t) {
            int needW, needH, texW, texH;
            // The first call finds the extent that the pieces of texture t occupy, the second the
            // size the texture really gets, which is square on a device that demands it.
            neededTextureSize(plan_, pieceCount_, uint32_t(t), needW, needH);
            planTextureSize(needW, needH, needsSquareTextures(), texW, texH);
            if (texW > kMaxTextureSide || texH > kMaxTextureSide) {
                releaseTexture(t); // a size no device takes: the texture stays empty
                continue;
            }
            texWidth_[t] = float(texW);
            texHeight_[t] = float(texH);
            fillTexture(t, texW, texH, source, plan_, pieceCount_, texels);
        }
        return true;
    }

    int texW, texH;
    wholeTextureSize(width, height, needsSquareTextures(), mipmapping_, texW, texH);
    // A picture stored whole uses slot 0 alone. pieceCount_ isn't touched on this branch and has
    // to be 0 already: releaseImage clears it, a refill requires it, and restoreTextures comes
    // here just when it is 0. Otherwise the draw calls would walk an outdated plan.
    for (int i = 1; i < kMaxTiles; ++i)
        releaseTexture(i);
    textureCount_ = 1;
    if (texW > kMaxTextureSide || texH > kMaxTextureSide) {
        releaseTexture(0);
        return true;
    }
    texWidth_[0] = float(texW);
    texHeight_[0] = float(texH);
    fillTexture(0, texW, texH, source, nullptr, 0, texels);
    if (!mipmapping_) return true;

    // Each level is prepared from the picture reduced again, so colour keys and spreading hold per level.
    KImage reduced, reducedMask;
    // The levels are reduced in a private copy, because the source may be a decoded image shared
    // through the store. If the allocation fails, the texture keeps its full-size level and the
    // upload still counts as done.
    reduced.adopt(width, height, alpha_, KImage::allocPixels(width, height));
    if (!reduced.pixels) return true;
    std::memcpy(reduced.pixels, pixels, size_t(width) * size_t(height) * 4);
    if (mask) {
        reducedMask.adopt(width, height, false, KImage::allocPixels(width, height));
        if (!reducedMask.pixels) return true;
        std::memcpy(reducedMask.pixels, mask, size_t(width) * size_t(height) * 4);
    }
    const int floor = smallestMipSide();
    // Runs until both sides are down to the device's smallest level. With a floor of 1, a texture
    // of 256 by 64 gets eight more levels: 128 by 32, 64 by 16 and so on through 4 by 1 to 1 by 1.
    for (int level = 1; texW > floor || texH > floor; ++level) {
        texW = std::max(texW / 2, 1);
        texH = std::max(texH / 2, 1);
        // The picture is halved in step with the texture, so it keeps its share of it: 200 by 100
        // inside 256 by 128 becomes 100 by 50 inside 128 by 64.
        const int w = std::max(reduced.width / 2, 1), h = std::max(reduced.height / 2, 1);
        reduced.resample(w, h);
        if (mask) reducedMask.resample(w, h);
        const KTexelSource levelSource{reduced.pixels, mask ? reducedMask.pixels : nullptr,
                                       reduced.width,  reduced.height,
                                       alpha_,         colorKeyOn_,
                                       colorKey_};
        // Cleared for each level, since the buffer still holds the level before and the picture
        // may not fill the texture.
        texels.assign(size_t(texW) * size_t(texH), 0);
        prepareTexels(levelSource, 0, 0, reduced.width, reduced.height, texels.data(), texW, texH, 0, 0);
        storeMipLevel(level, texW, texH, texels.data());
    }
    return true;
}

void KGraphic::fillTexture(int index, int width, int height, const KTexelSource &source,
                           const KTileRecord *pieces, int count, std::vector<uint32_t> &texels) {
    // The picture's pieces are written whole; the texels around them stay clear. A texture the device
    // has just made is clear already, so only one that held texels before has them cleared, and only
    // those no piece writes.
    const KTileRecord whole = {0, 0, float(source.width), float(source.height), 0, 0, 0};
    // Writes the pieces belonging to this texture and notes the rectangle each one covered, so
    // that the clearing afterwards can spare them. With no piece list, the whole picture is
    // treated as one piece at the top left.
    const auto prepare = [&](uint32_t *to, bool argb, bool clear) {
        KTexelRect written[kMaxTiles];
        int rects = 0;
        for (int p = 0; p < (pieces ? count : 1); ++p) {
            const KTileRecord &piece = pieces ? pieces[p] : whole;
            if (pieces && piece.textureIndex != uint32_t(index)) continue;
            const int x0 = int(piece.x0), y0 = int(piece.y0), x1 = int(piece.x1), y1 = int(piece.y1);
            const int tx = int(piece.tx), ty = int(piece.ty);
            prepareTexels(source, x0, y0, x1, y1, to, width, height, tx, ty, argb);
            if (rects < kMaxTiles)
                written[rects++] = preparedTexelRect(source, x0, y0, x1, y1, width, height, tx, ty);
        }
        if (clear) clearTexelsOutside(to, width, height, written, rects);
    };
    // There are three outcomes: device memory to write in place, which must be closed afterwards;
    // a direct target without memory, where nothing is written or closed; or no direct access,
    // where the texels go through the scratch buffer and storeTexture.
    const TexelTarget target = openTexture(index, width, height);
    if (target.direct) {
        if (!target.texels) return;
        prepare(target.texels, true, !target.zeroed);
        closeTexture(index);
        return;
    }
    texels.resize(size_t(width) * size_t(height));
    // Clearing is needed here because resize keeps whatever the scratch buffer held from an
    // earlier texture.
    prepare(texels.data(), false, true);
    storeTexture(index, width, height, texels.data());
}

// ---- Drawing

void KGraphic::drawWhole(float sx0, float sy0, float sx1, float sy1, float x, float y, float angle,
                         float scale, bool flipX, bool flipY, float centreX, float centreY, bool blended,
                         float alpha) {
    if (textureCount_ < 1) return;
    const float w = sx1 - sx0, h = sy1 - sy0;
    // The pivot is the middle of the unscaled target plus the centre offset, and the corners are
    // measured from it. A 100 by 50 source at (10, 20) has its pivot at (60, 45) and its left edge
    // at -50. With centreX 5 these become 65 and -55, so an unturned picture at scale 1 stays put
    // and the offset just moves the point it turns and scales about.
    const DrawFrame frame{x + w / 2 + centreX, y + h / 2 + centreY, angle, scale};
    const float left = -w / 2 - centreX, top = -h / 2 - centreY;
    drawTexturePart(0, sx0, sy0, sx1, sy1, frame, left, top, left + w, top + h, flipX, flipY, blended, alpha);
}

void KGraphic::drawWalk(float sx0, float sy0, float sx1, float sy1, float x, float y, float angle,
                        float scale, bool flipX, bool flipY, float centreX, float centreY, bool blended,
                        float alpha) {
    // Written as a negated comparison so that a NaN scale is refused together with zero and
    // negative ones.
    if (pieceCount_ == 0 || !(scale > 0)) return;
    const DrawFrame frame{x + (sx1 - sx0) / 2 + centreX, y + (sy1 - sy0) / 2 + centreY, angle, scale};
    float cornerX = -(sx1 - sx0) / 2 - centreX, cornerY = -(sy1 - sy0) / 2 - centreY;
    // A source starting left of the picture is cut to 0 and its target corner moved right by the
    // same amount. From -10 to 90 at x 0, the pivot stays at 50 while the corner goes from -50 to
    // -40, so the picture appears at 10. The pivot therefore has to be computed before the cut.
    if (sx0 < 0) {
        cornerX -= sx0;
        sx0 = 0;
    }
    if (sy0 < 0) {
        cornerY -= sy0;
        sy0 = 0;
    }
    KTilePart parts[kMaxTiles];
    const int n = walkTiledRect(plan_, pieceCount_, sx0, sy0, sx1, sy1, flipX, flipY, parts);
    for (int i = 0; i < n; ++i) {
        const KTilePart &p = parts[i];
        // All parts share one frame and differ in their offset from the corner, so a turned or
        // scaled picture moves as one piece with its seams closed up.
        const float left = cornerX + p.offsetX, top = cornerY + p.offsetY;
        drawTexturePart(int(p.textureIndex), p.texX, p.texY, p.texX + p.width, p.texY + p.height, frame, left,
                        top, left + p.width, top + p.height, flipX, flipY, blended, alpha);
    }
}

// The public calls with int16_t positions widen them to float and leave the work to the matching
// Sub method, which also accepts fractional positions.
void KGraphic::drawImageRect(float sx0, float sy0, float sx1, float sy1, int16_t x, int16_t y, bool flipX,
                             bool flipY) {
    drawImageSub(sx0, sy0, sx1, sy1, x, y, flipX, flipY);
}

void KGraphic::drawImageEx(float sx0, float sy0, float sx1, float sy1, int16_t x, int16_t y, float angle,
                           float scale, bool flipX, bool flipY, float centreX, float centreY) {
    drawImageExSub(sx0, sy0, sx1, sy1, x, y, angle, scale, flipX, flipY, centreX, centreY);
}

void KGraphic::drawImageAlpha(float sx0, float sy0, float sx1, float sy1, int16_t x, int16_t y, bool flipX,
                              bool flipY) {
    drawImageAlphaSub(sx0, sy0, sx1, sy1, x, y, flipX, flipY);
}

void KGraphic::drawImageAlphaEx(float sx0, float sy0, float sx1, float sy1, int16_t x, int16_t y, float angle,
                                float scale, float alpha, bool flipX, bool flipY, float centreX,
                                float centreY) {
    drawImageAlphaExSub(sx0, sy0, sx1, sy1, x, y, angle, scale, alpha, flipX, flipY, centreX, centreY);
}

// The piece count decides the route: a cut picture is walked piece by piece, a whole one is a
// single rectangle of texture 0. The Ex and Alpha variants choose the same way and differ in the
// angle, scale, blending and alpha they pass.
void KGraphic::drawImageSub(float sx0, float sy0, float sx1, float sy1, float x, float y, bool flipX,
                            bool flipY) {
    if (pieceCount_ != 0)
        drawWalk(sx0, sy0, sx1, sy1, x, y, 0, 1, flipX, flipY, 0, 0, false, 1);
    else
        drawWhole(sx0, sy0, sx1, sy1, x, y, 0, 1, flipX, flipY, 0, 0, false, 1);
}

void KGraphic::drawImageExSub(float sx0, float sy0, float sx1, float sy1, float x, float y, float angle,
                              float scale, bool flipX, bool flipY, float centreX, float centreY) {
    if (!(scale > 0)) return;
    if (pieceCount_ != 0)
        drawWalk(sx0, sy0, sx1, sy1, x, y, angle, scale, flipX, flipY, centreX, centreY, false, 1);
    else
        drawWhole(sx0, sy0, sx1, sy1, x, y, angle, scale, flipX, flipY, centreX, centreY, false, 1);
}

void KGraphic::drawImageAlphaSub(float sx0, float sy0, float sx1, float sy1, float x, float y, bool flipX,
                                 bool flipY) {
    if (pieceCount_ != 0)
        drawWalk(sx0, sy0, sx1, sy1, x, y, 0, 1, flipX, flipY, 0, 0, true, 1);
    else
        drawWhole(sx0, sy0, sx1, sy1, x, y, 0, 1, flipX, flipY, 0, 0, true, 1);
}

void KGraphic::drawImageAlphaExSub(float sx0, float sy0, float sx1, float sy1, float x, float y, float angle,
                                   float scale, float alpha, bool flipX, bool flipY, float centreX,
                                   float centreY) {
    // An alpha of zero, below zero or NaN draws nothing, as does such a scale.
    if (!(scale > 0) || !(alpha > 0)) return;
    if (pieceCount_ != 0)
        drawWalk(sx0, sy0, sx1, sy1, x, y, angle, scale, flipX, flipY, centreX, centreY, true, alpha);
    else
        drawWhole(sx0, sy0, sx1, sy1, x, y, angle, scale, flipX, flipY, centreX, centreY, true, alpha);
}

void KGraphic::drawImageTransformed(float sx0, float sy0, float sx1, float sy1, int16_t x, int16_t y,
                                    float angle, float scale, bool flipX, bool flipY, float centreX,
                                    float centreY) {
    drawImageTransformedSub(sx0, sy0, sx1, sy1, x, y, angle, scale, flipX, flipY, centreX, centreY);
}

void KGraphic::drawImageAlphaTransformed(float sx0, float sy0, float sx1, float sy1, int16_t x, int16_t y,
                                         float angle, float scale, float alpha, bool flipX, bool flipY,
                                         float centreX, float centreY) {
    drawImageAlphaTransformedSub(sx0, sy0, sx1, sy1, x, y, angle, scale, alpha, flipX, flipY, centreX,
                                 centreY);
}

// Goes straight to the piece walk, so this call and its alpha counterpart draw pictures that were
// uploaded tiled; with a piece count of 0 they return without drawing.
void KGraphic::drawImageTransformedSub(float sx0, float sy0, float sx1, float sy1, float x, float y,
                                       float angle, float scale, bool flipX, bool flipY, float centreX,
                                       float centreY) {
    drawWalk(sx0, sy0, sx1, sy1, x, y, angle, scale, flipX, flipY, centreX, centreY, false, 1);
}

void KGraphic::drawImageAlphaTransformedSub(float sx0, float sy0, float sx1, float sy1, float x, float y,
                                            float angle, float scale, float alpha, bool flipX, bool flipY,
                                            float centreX, float centreY) {
    drawWalk(sx0, sy0, sx1, sy1, x, y, angle, scale, flipX, flipY, centreX, centreY, true, alpha);
}

void KGraphic::drawImageStretchRotated(float sx0, float sy0, float sx1, float sy1, float x0, float y0,
                                       float x1, float y1, float alpha, float angle, bool flipX, bool flipY,
                                       float centreX, float centreY) {
    if (textureCount_ < 1) return;
    // The size comes from the target rectangle, so the scale is fixed at 1. For x from 10 to 110
    // without an offset, the pivot is at 60 and the edges are at -50 and 50; stretching thus
    // happens before the turn.
    const DrawFrame frame{(x0 + x1) / 2 + centreX, (y0 + y1) / 2 + centreY, angle, 1};
    drawTexturePart(0, sx0, sy0, sx1, sy1, frame, x0 - frame.pivotX, y0 - frame.pivotY, x1 - frame.pivotX,
                    y1 - frame.pivotY, flipX, flipY, true, alpha);
}

void KGraphic::drawImageQuad(float u1, float v1, float u2, float v2, float u3, float v3, float u4, float v4,
                             float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4) {
    if (textureCount_ < 1) return;
    if (pieceCount_ == 0) {
        // The corners run round the quad. A whole picture is split along the diagonal from corner
        // 2 to corner 4, while the tiled path below splits from 1 to 3.
        const float xy[12] = {x1, y1, x2, y2, x4, y4, x2, y2, x4, y4, x3, y3};
        const float uv[12] = {u1, v1, u2, v2, u4, v4, u2, v2, u4, v4, u3, v3};
        drawTextureTriangles(0, xy, uv, 2);
        return;
    }
    KTileRecord cover[kMaxTiles];
    const int rects = coverPictureWithTiles(pieceCount_, plan_, width_, height_, cover);
    const float source[2][6] = {{u1, v1, u2, v2, u3, v3}, {u1, v1, u3, v3, u4, v4}};
    const float screen[2][6] = {{x1, y1, x2, y2, x3, y3}, {x1, y1, x3, y3, x4, y4}};
    // A quad that puts the picture on the screen at its own size, unturned, goes to the device with both
    // halves of a piece in one draw: a piece it covers whole then arrives as the two triangles of one
    // rectangle, which the device draws as such, the same pixels as the triangles. Other quads keep a draw
    // a half.
    const bool ownSize =
        y1 == y2 && y3 == y4 && x1 == x4 && x2 == x3 && std::fabs(x2 - x1) == std::fabs(u2 - u1) &&
        std::fabs(y4 - y1) == std::fabs(v4 - v1) && v1 == v2 && v3 == v4 && u1 == u4 && u2 == u3;
    // A triangle takes six floats, x and y for three corners. xy and uv have room for the clipped
    // triangles of both halves, while clipped is reused for each half.
    float clipped[kMaxClippedTriangles * 6], xy[2 * kMaxClippedTriangles * 6],
        uv[2 * kMaxClippedTriangles * 6];
    for (int r = 0; r < rects; ++r) {
        const KTileRecord &rect = cover[r];
        if (rect.x1 - rect.x0 <= 1 || rect.y1 - rect.y0 <= 1) continue;
        int count[2] = {0, 0};
        for (int t = 0; t < 2; ++t) {
            const float *s = source[t];
            const float area = triangleTwiceArea(s);
            // A half without area in the picture has nothing to show, and its area is what the
            // interpolation below works from. Its count stays 0, so the draws skip it.
            if (area == 0) continue;
            const int n = clipTriangleToRect(s[0], s[1], s[2], s[3], s[4], s[5], rect.x0, rect.y0, rect.x1,
                                             rect.y1, clipped);
            // The second half is stored directly behind the first: with two triangles in the
            // first, it starts at float 12. That lets one draw take both halves without moving
            // anything.
            float *pxy = xy + count[0] * 6 * t, *puv = uv + count[0] * 6 * t;
            for (int k = 0; k < n * 3; ++k) {
                const float u = clipped[k * 2], v = clipped[k * 2 + 1];
                // A corner the clip kept is placed where the caller put it, not where interpolation lands.
                int corner = -1;
                for (int j = 0; j < 3 && corner < 0; ++j)
                    if (u == s[j * 2] && v == s[j * 2 + 1]) corner = j;
                if (corner >= 0) {
                    pxy[k * 2] = screen[t][corner * 2];
                    pxy[k * 2 + 1] = screen[t][corner * 2 + 1];
                } else {
                    interpolateTriangle(area, s, u, v, screen[t], pxy[k * 2], pxy[k * 2 + 1]);
                }
                // From picture coordinates to those of the texture holding the piece: with x0 254
                // and tx 1, u 300 becomes 47.
                puv[k * 2] = u - rect.x0 + rect.tx;
                puv[k * 2 + 1] = v - rect.y0 + rect.ty;
            }
            count[t] = n;
        }
        const int texture = int(rect.textureIndex);
        // The joint draw is also held to kMaxClippedTriangles, the most a single half can yield;
        // above that, the halves go out as two draws in the same order.
        if (ownSize && count[0] + count[1] <= kMaxClippedTriangles) {
            if (count[0] + count[1] > 0) drawTextureTriangles(texture, xy, uv, count[0] + count[1]);
        } else {
            if (count[0] > 0) drawTextureTriangles(texture, xy, uv, count[0]);
            if (count[1] > 0) drawTextureTriangles(texture, xy + count[0] * 6, uv + count[0] * 6, count[1]);
        }
    }
}

// ---- Saving

bool KGraphic::savePicture(const char *path, int format) {
    const int w = int(width_), h = int(height_);
    if (!path || w <= 0 || h <= 0) {
        KLog::write("%sfailed to encode image in format %d for savePicture", logPrefix(), format);
        return false;
    }
    KImage picture;
    picture.adopt(w, h, alpha_, KImage::allocPixels(w, h));
    if (!picture.pixels) return false;
    std::vector<uint32_t> texels;
    // Pieces are cut at the picture's size; a picture stored whole is its texture 0's top-left part.
    const KTileRecord whole = {0, 0, width_, height_, 0, 0, 0};
    const KTileRecord *pieces = pieceCount_ ? plan_ : &whole;
    const int count = pieceCount_ ? pieceCount_ : (textureCount_ > 0 ? 1 : 0);
    int loaded = -1;
    for (int p = 0; p < count; ++p) {
        const KTileRecord &piece = pieces[p];
        const int t = int(piece.textureIndex);
        if (t >= textureCount_) continue;
        // Pieces following each other in the same texture share one read-back, as texels still
        // holds it.
        if (t != loaded) {
            if (!readTexture(t, texels)) continue;
            loaded = t;
        }
        const int texW = int(texWidth_[t]), texH = int(texHeight_[t]);
        // The bounds are clipped to the picture, because a piece may reach past its edge and the
        // write below has no check of its own. Each picture texel is then looked up at the place
        // where fillTexture put it.
        for (int y = std::max(int(piece.y0), 0); y < std::min(int(piece.y1), h); ++y) {
            const int ty = y - int(piece.y0) + int(piece.ty);
            if (ty < 0 || ty >= texH) continue;
            for (int x = std::max(int(piece.x0), 0); x < std::min(int(piece.x1), w); ++x) {
                const int tx = x - int(piece.x0) + int(piece.tx);
                if (tx < 0 || tx >= texW) continue;
                picture.pixels[size_t(y) * size_t(w) + size_t(x)] =
                    texels[size_t(ty) * size_t(texW) + size_t(tx)];
            }
        }
    }
    unsigned char *bytes = nullptr;
    size_t size = 0;
    // Encoded in memory first, so a failure here leaves a file already at the path untouched.
    if (!KImage::encodeToMemory(KImageFormat(format), &bytes, &size, &picture)) {
        KLog::write("%sfailed to encode image in format %d for savePicture", logPrefix(), format);
        return false;
    }
    const bool written = Host::WriteWholeFileAtomic(path, bytes, size, false);
    // Freed before the result is looked at, so the success and failure paths both give the buffer
    // back.
    delete[] bytes;
    if (!written) {
        KLog::write("%sfailed to write '%s' for savePicture, ERROR", logPrefix(), path);
        return false;
    }
    return true;
}
