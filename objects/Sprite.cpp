/*
 * Binds a picture resource to a scene object and draws the chosen part of it through a transform.
 * SetImage resolves an id, first as an atlas cell and then as a plain image, and sets the source
 * rectangle, cell size and collision mask that later calls rely on. Draw passes that source
 * through the colour and glow passes to DrawPicture, which applies crop, mirroring, rotation and
 * placement from the object's screen fields. The picture and mask pointers are borrowed from the
 * resource manager, so its records must outlive their use here.
 */
#include "objects/Sprite.h"

#include "framework/MireAppBase.h"
#include "framework/MireResourceManager.h"
#include "framework/QuibApp.h"
#include "media/MireImage.h"
#include "objects/QuibScene.h"
#include "platform/KMiscTools.h"
#include "platform/MireString.h"

#include <algorithm>
#include <cmath>

namespace Mire {

namespace {
float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}
} // namespace

Sprite::Sprite(QuibScene *scene) : BaseGameObj(scene), mResources(ResourcesOf(scene)) {
    mTypeTag = L"Sprite";
    mClipOption = false;
}

Sprite::~Sprite() = default;

void Sprite::SetImageNarrow(const std::string &id, int cell) {
    SetImage(WidenString(id), cell);
}

// Setting the id already shown only changes the cell, without a new lookup. A picture that cannot
// be found leaves the former one in place after the message. The crop is not touched, so it
// carries over to the new picture.
void Sprite::SetImage(const std::wstring &id, int cell) {
    mPlaying = false;
    if (id == mImageId && !id.empty()) {
        SetCell(cell);
        return;
    }
    if (SetImageFromAtlas(id)) return;
    SharedItemRef<MireImage> picture = mResources ? mResources->GetImage(id) : SharedItemRef<MireImage>();
    if (!picture.Get()) {
        const std::wstring text = L"Image - [" + id + L"] - not found!!!";
        KMiscTools::showMessageBoxW(L"Error!!!", text.c_str());
        return;
    }
    // The resource manager keeps the picture loaded while its group is; the sprite keeps a plain pointer.
    mImage = picture.Get();
    mAtlasCell = false;
    const int columns = std::max(1, int(mImage->GetNumCols())), rows = std::max(1, int(mImage->GetNumRows()));
    mCellWidth = float(mImage->GetWidth()) / float(columns);
    mCellHeight = float(mImage->GetHeight()) / float(rows);
    auto *record = dynamic_cast<ResourceManager::ImageRes *>(mResources->FindRes(ResourceManager::ResType_Image, id));
    if (record)
        TakeMask(record->collisionMask, record->maskCols, record->maskRows);
    else
        TakeMask({}, 0, 0);
    mImageId = id;
    // Starting from cell 0 matters because SetCell keeps the current cell when the index is out of
    // range; otherwise the former picture's cell could carry over.
    mCell = 0;
    SetCell(cell);
}

// The result tells whether the id names an atlas cell, not whether the picture loaded. A missing
// atlas picture therefore also returns true, which stops SetImage from looking up the same id as a
// plain image and reporting a second error.
bool Sprite::SetImageFromAtlas(const std::wstring &id) {
    if (!mResources) return false;
    auto *cell = dynamic_cast<ResourceManager::AtlasCellRes *>(mResources->FindRes(ResourceManager::ResType_AtlasCell, id));
    if (!cell) return false;
    SharedItemRef<MireImage> picture = mResources->GetImage(cell->imageId);
    if (!picture.Get()) {
        const std::wstring text = L"!!!ATLAS!!! Image - [" + cell->imageId + L"] - not found!!!";
        KMiscTools::showMessageBoxW(L"Error!!!", text.c_str());
        return true;
    }
    mImage = picture.Get();
    mAtlasCell = true;
    const float width = float(mImage->GetWidth()), height = float(mImage->GetHeight());
    // The atlas record holds fractions of the picture, turned into pixels here: a width of 0.25 on
    // a picture 1024 wide gives 256.
    mSource = FRect(cell->left * (width - 1), cell->top * (height - 1), cell->width * width, cell->height * height);
    mCellWidth = mSource.mWidth;
    mCellHeight = mSource.mHeight;
    if (!cell->polygon.empty()) SetHitPolygon(NarrowString(cell->polygon));
    TakeMask(cell->collisionMask, cell->maskCols, cell->maskRows);
    mImageId = id;
    return true;
}

// Only a pointer into the vector is kept, so a mask with content must belong to a lasting record.
// The empty temporary passed by SetImage is fine because it stores null.
void Sprite::TakeMask(const std::vector<uint8_t> &mask, int columns, int rows) {
    // A mask that does not hold its own grid is no mask: the hit test would read past it.
    const bool whole = columns > 0 && rows > 0 && mask.size() >= size_t(columns) * size_t(rows);
    mPixelMask = whole ? mask.data() : nullptr;
    mMaskWidth = whole ? columns : 0;
    mMaskHeight = whole ? rows : 0;
}

// Cells count row by row from 0. With 4 columns, 2 rows and 64x32 cells, index 6 is column 2, row
// 1, so the source starts at (128, 32). An index out of range keeps the current cell if that is
// valid, otherwise cell 0. Atlas cells have a fixed source and ignore the index.
void Sprite::SetCell(int index) {
    if (!mImage || mAtlasCell) return;
    const int columns = std::max(1, int(mImage->GetNumCols())), rows = std::max(1, int(mImage->GetNumRows()));
    const int last = columns * rows - 1;
    if (index >= 0 && index <= last)
        mCell = index;
    else if (mCell < 0 || mCell > last)
        mCell = 0;
    mSource = FRect(float(mCell % columns) * mCellWidth, float(mCell / columns) * mCellHeight, mCellWidth, mCellHeight);
}

// Edges are fractions of the source. A bad edge falls back to the full side instead of being
// clamped: left 1.5 becomes 0, not 1. Left and top are corrected first because right and bottom
// are checked against them. Equal edges are accepted and draw nothing.
void Sprite::SetCrop(float left, float top, float right, float bottom) {
    if (left < 0 || left > 1) left = 0;
    if (top < 0 || top > 1) top = 0;
    if (right < left || right > 1) right = 1;
    if (bottom < top || bottom > 1) bottom = 1;
    mCropLeft = left;
    mCropTop = top;
    mCropRight = right;
    mCropBottom = bottom;
    mCropped = true;
}

namespace {
// Whole pixels of the picture's side, so a reveal never shows half a pixel.
float SnapFraction(float fraction, MireImage *image, bool horizontal) {
    fraction = Clamp01(fraction);
    if (!image) return fraction;
    const float size = float(horizontal ? image->GetWidth() : image->GetHeight());
    // For a side of 64 pixels, 0.505 covers 32.32 pixels, is cut to 32 and returns 0.5.
    return size > 0 ? std::trunc(fraction * size) / size : fraction;
}
} // namespace

void Sprite::ShowLeftPart(float fraction) {
    SetCrop(0, 0, SnapFraction(fraction, mImage, true), 1);
}

void Sprite::ShowRightPart(float fraction) {
    // The visible part ends at the right edge, so a fraction of 0.25 sets the left edge to 0.75. A
    // fraction of 0 gives an empty crop and nothing is drawn.
    SetCrop(1 - SnapFraction(fraction, mImage, true), 0, 1, 1);
}

void Sprite::ShowTopPart(float fraction) {
    SetCrop(0, 0, 1, SnapFraction(fraction, mImage, false));
}

void Sprite::ShowBottomPart(float fraction) {
    SetCrop(0, 1 - SnapFraction(fraction, mImage, false), 1, 1);
}

void Sprite::DrawPicture(Graphics *g, const FRect &source) {
    if (!mImage || source.mWidth <= 0 || source.mHeight <= 0) return;
    // The scale is taken from the whole source, not the cropped part, so a crop hides pixels
    // without stretching the rest. A negative factor mirrors.
    const float sx = mScreenWidth / source.mWidth * (mMirrorX ? -1.0f : 1.0f);
    const float sy = mScreenHeight / source.mHeight * (mMirrorY ? -1.0f : 1.0f);
    mTransform.Reset();
    FRect drawn = source;
    float ox = 0, oy = 0;
    if (mCropped) {
        drawn = FRect(source.mX + mCropLeft * source.mWidth, source.mY + mCropTop * source.mHeight,
                      (mCropRight - mCropLeft) * source.mWidth, (mCropBottom - mCropTop) * source.mHeight);
        if (drawn.mWidth <= 0 || drawn.mHeight <= 0) return;
        // Offset of the visible part's centre from the object's centre. Showing the left quarter
        // with a half width of 100 gives (0.125 * 2 - 1) * 100 = -75, the middle of the span from
        // -100 to -50.
        ox = mScreenHalfWidth * ((mCropLeft + (mCropRight - mCropLeft) * 0.5f) * 2.0f - 1.0f);
        oy = mScreenHalfHeight * ((mCropTop + (mCropBottom - mCropTop) * 0.5f) * 2.0f - 1.0f);
        mTransform.Scale(sx, sy);
        mTransform.Translate(ox, oy);
        mTransform.RotateDeg(-mRotation);
        // This move and the offset in the next one cancel out; the part has already been turned
        // about the object's centre, which then lands on the screen position.
        mTransform.Translate(-ox, -oy);
        mTransform.Translate(mScreenX + ox, mScreenY + oy);
    } else {
        // Scaled before it turns, so a stretched picture turns as the object's rectangle does.
        mTransform.Scale(sx, sy);
        if (!mRotateAboutCentre) {
            // The pivot is measured in half sizes from the centre: -1 is the left or top edge, 1
            // the right or bottom. It is moved to the origin, the picture turns, and it is moved
            // back.
            const float px = mPivotU * mScreenHalfWidth, py = mPivotV * mScreenHalfHeight;
            mTransform.Translate(-px, -py);
            mTransform.RotateDeg(-mRotation);
            mTransform.Translate(px, py);
        } else {
            mTransform.RotateDeg(-mRotation);
        }
        mTransform.Translate(mScreenX, mScreenY);
    }
    mTransform.UpdateMatrix();
    g->DrawImageMatrixF(mImage, mTransform.GetMatrix(), drawn, Rect(), 0, 0);
}

void Sprite::DrawWithEffects(Graphics *g) {
    g->PushState();
    g->SetColorizeImages(true);
    g->SetColor(Color(mRed, mGreen, mBlue, mAlpha));
    if (mAdditiveBlend) g->SetDrawMode(1);
    DrawPicture(g, mSource);
    g->PopState();
    // The glow is a second, white pass added over the first. Its strength follows the object's
    // alpha: alpha 128 with strength 200 gives 100, so the glow fades out with the sprite.
    if (mGlow) {
        g->PushState();
        g->SetDrawMode(1);
        g->SetColorizeImages(true);
        g->SetColor(Color(255, 255, 255, int(std::trunc(mAlpha / 255.0f * mGlowStrength))));
        DrawPicture(g, mSource);
        g->PopState();
    }
}

void Sprite::Draw(Graphics *g) {
    if (!mImage || !mVisible || mAlpha == 0) return;
    DrawWithEffects(g);
}

// The screen fields hold the centre and half sizes, so x 100 with width 50 stores 125. They are
// overwritten and not restored afterwards.
void Sprite::DrawAt(Graphics *g, float x, float y, float width, float height) {
    mScreenWidth = width;
    mScreenHeight = height;
    mScreenHalfWidth = width * 0.5f;
    mScreenHalfHeight = height * 0.5f;
    mScreenX = x + mScreenHalfWidth;
    mScreenY = y + mScreenHalfHeight;
    Draw(g);
}

} // namespace Mire
