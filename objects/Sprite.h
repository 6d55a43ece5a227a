// Mire::Sprite: a scene object that draws a picture resource, or one grid cell or atlas cell of it,
// stretched over its rectangle, with cropping, rotation, mirroring, colouring, additive blending and
// glow. The picture stays with the resource manager; the sprite keeps a plain pointer. Main thread only.
#pragma once

#include "framework/MireGraphics.h"
#include "objects/BaseGameObj.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Mire {

class MireImage;
class ResourceManager;

class Sprite : public BaseGameObj {
public:
    explicit Sprite(QuibScene *scene);
    ~Sprite() override;

    void Draw(Graphics *g) override;
    // Draws the picture into the window rectangle, bypassing the view mapping.
    virtual void DrawAt(Graphics *g, float x, float y, float width, float height);

    // The object's size is not changed: the picture is stretched to it.
    void SetImage(const std::wstring &id, int cell = 0);
    void SetImageNarrow(const std::string &id, int cell = 0);
    bool SetImageFromAtlas(const std::wstring &id);
    void SetCell(int index);
    void SetCrop(float left, float top, float right, float bottom);
    void ShowLeftPart(float fraction);
    void ShowRightPart(float fraction);
    void ShowTopPart(float fraction);
    void ShowBottomPart(float fraction);
    const std::wstring &GetImageId() const { return mImageId; }
    MireImage *GetImage() const { return mImage; }
    int GetCell() const { return mCell; }

    MireImage *mImage = nullptr;
    std::wstring mImageId;
    bool mAtlasCell = false;
    bool mCropped = false;
    bool mPlaying = false; // an animation runs (AnimSprite)
    FRect mSource;         // the part of the picture drawn, pixels
    float mCellWidth = 0, mCellHeight = 0;
    int mCell = 0;
    float mCropLeft = 0, mCropTop = 0, mCropRight = 1, mCropBottom = 1;
    ResourceManager *mResources = nullptr;

protected:
    // The picture through the object's transform, source rectangle as given.
    void DrawPicture(Graphics *g, const FRect &source);
    void DrawWithEffects(Graphics *g);
    // The resource's collision mask (column by column) becomes the pixel mask; the record keeps it.
    void TakeMask(const std::vector<uint8_t> &mask, int columns, int rows);
};

} // namespace Mire
