// The framework's drawing context: a drawing state (target, translation, clip, colour, font, modes, 2D
// transforms) with a stack of saved states, turned into calls on the picture interface, the vertex batch
// and the game window. The application owns the back-buffer context and lends it down the widget tree;
// a context on a picture draws into it as a render target. Main thread only.
#pragma once

#include "platform/MireMatrix.h"

#include <cstdint>
#include <deque>
#include <list>
#include <string>
#include <vector>

class KBatch;
class KGraphic;
class KTextFace;
class KWindow;

namespace Mire {

class MireImage;
class MireFont;
class Transform;

struct Rect {
    int mX = 0, mY = 0, mWidth = 0, mHeight = 0;
    Rect() = default;
    Rect(int x, int y, int width, int height) : mX(x), mY(y), mWidth(width), mHeight(height) {}
    bool operator==(const Rect &) const = default;
};

struct FRect {
    float mX = 0, mY = 0, mWidth = 0, mHeight = 0;
    FRect() = default;
    FRect(float x, float y, float width, float height) : mX(x), mY(y), mWidth(width), mHeight(height) {}
};

// Components 0..255.
struct Color {
    int mRed = 0, mGreen = 0, mBlue = 0, mAlpha = 255;
    Color() = default;
    Color(int red, int green, int blue, int alpha = 255)
        : mRed(red), mGreen(green), mBlue(blue), mAlpha(alpha) {}
    bool operator==(const Color &) const = default;
};

// u and v run 0..1 across the picture; colour is 0xAARRGGBB.
struct TriVertex {
    float x = 0, y = 0, u = 0, v = 0;
    uint32_t color = 0xFFFFFFFFu;
};

struct Point {
    int mX = 0, mY = 0;
};

// Cuts one rectangle to another; an empty overlap is (0, 0, 0, 0).
Rect IntersectRects(const Rect &a, const Rect &b);

// The copyable part of the context, saved and restored by PushState and PopState.
class GraphicsState {
public:
    MireImage *mDestImage = nullptr;
    // Draws the untextured primitives: the destination's picture, or the context's own empty picture.
    KGraphic *mPen = nullptr;
    float mTransX = 0, mTransY = 0;
    Rect mClipRect;
    Color mColor{0, 0, 0, 255};
    MireFont *mFont = nullptr;
    int mDrawMode = 0; // 1 additive, anything else normal
    bool mColorizeImages = false;
    bool mColorCodes = false;
    bool mLinearFilter = true;
    std::deque<Matrix4> mTransformStack;
};

class Graphics : public GraphicsState {
public:
    explicit Graphics(MireImage *destination = nullptr);
    virtual ~Graphics();
    Graphics(const Graphics &) = delete;
    Graphics &operator=(const Graphics &) = delete;

    virtual void PushState();
    virtual void PopState();
    virtual void SetFont(MireFont *font) { mFont = font; }
    virtual MireFont *GetFont() { return mFont; }
    virtual void SetColor(const Color &color) { mColor = color; }
    virtual const Color &GetColor() { return mColor; }
    virtual void SetDrawMode(int mode) { mDrawMode = mode; }
    virtual int GetDrawMode() { return mDrawMode; }
    virtual void SetColorizeImages(bool on) { mColorizeImages = on; }
    virtual bool GetColorizeImages() { return mColorizeImages; }
    virtual void SetColorCodes(bool on) { mColorCodes = on; }
    virtual bool GetColorCodes() { return mColorCodes; }
    virtual void SetLinearFilter(bool on) { mLinearFilter = on; }
    virtual bool GetLinearFilter() { return mLinearFilter; }
    // The 4x4 matrix is the caller's current form of the transform; the transform is brought up to date.
    virtual void SetTransform(Transform &transform, const Matrix4 &matrix);
    virtual void ClearTransforms();
    virtual void PushTransform(Transform &transform, const Matrix4 &matrix);
    virtual void PopTransform();
    virtual void Translate(int dx, int dy);
    virtual void TranslateF(float dx, float dy);
    virtual void ClearClipRect();
    virtual void SetClipRect(const Rect &rect);
    virtual void SetClipRect(int x, int y, int width, int height);
    virtual void ClipRect(const Rect &rect);
    virtual void ClipRect(int x, int y, int width, int height);
    virtual void DrawLine(int x1, int y1, int x2, int y2);
    virtual void DrawRect(const Rect &rect);
    virtual void DrawRect(int x, int y, int width, int height);
    virtual void FillRect(const Rect &rect);
    virtual void FillRect(int x, int y, int width, int height);
    virtual void ClearRect(const Rect &rect);
    virtual void ClearRect(int x, int y, int width, int height);
    virtual void PolyFill(const Point *points, int count);

    // Text in the font, colour, draw mode and translation of the state. Justification −1 left, 0 centred,
    // 1 right; a line spacing of −1 takes the font's own. A packed colour is 0xAARRGGBB, −1 the current
    // colour. Colour codes (with the colour-code flag): "^RRGGBB" or "^oldclr" and one closing character;
    // "^^" is one "^".
    virtual void DrawString(const std::wstring &text, int x, int y);
    virtual int DrawColorCodedString(const std::wstring &text, int x, int y, int32_t color = -1);
    virtual void DrawStringBoxed(const std::wstring &text, int x, int y);
    // Returns the width of the text.
    virtual int WriteString(const std::wstring &text, int x, int y, int width = -1, int justification = -1,
                            bool draw = true, int start = 0, int length = -1, int32_t color = -1);
    // Return the height used.
    virtual int WriteWordWrappedBlock(const std::wstring &text, int x, int y, int width, int lineSpacing,
                                      int justification, bool draw = true);
    virtual int WriteWordWrapped(const Rect &rect, const std::wstring &text, int lineSpacing = -1,
                                 int justification = -1, bool draw = true);
    virtual int GetWordWrappedBlockHeight(const std::wstring &text, int width, int lineSpacing,
                                          int justification);
    virtual int GetWordWrappedBlockHeightInRect(const std::wstring &text, const Rect &rect, int lineSpacing,
                                                int justification);

    // Pictures. Every operation does nothing for a null picture; all end in DrawImageMatrix or the
    // triangle operations. A source rectangle reaching past the picture is cut to it.
    virtual void DrawImageStretched(MireImage *image, int x, int y, int width, int height);
    virtual void DrawImageStretchedRect(MireImage *image, const Rect &dest, const Rect &src);
    virtual void DrawImageRect(MireImage *image, int x, int y, const Rect &src);
    virtual void DrawImage(MireImage *image, int x, int y);
    virtual void DrawImageRectF(MireImage *image, float x, float y, const Rect &src);
    virtual void DrawImageF(MireImage *image, float x, float y);
    // Nine parts: the corners keep the source's third sizes, the middle parts stretch.
    virtual void DrawImageBox(const Rect &src, const Rect &dest, MireImage *image);
    virtual void DrawImageBoxWhole(const Rect &dest, MireImage *image);
    virtual void DrawImageCel(MireImage *image, int x, int y, int cel);
    virtual void DrawImageCelStretched(MireImage *image, const Rect &dest, int column, int row);
    virtual void DrawImageCelAt(MireImage *image, int x, int y, int column, int row);
    virtual void DrawImageAnim(MireImage *image, int x, int y, int time);
    virtual void DrawImageMirror(MireImage *image, const Rect &dest, const Rect &src, bool mirror);
    // Unscaled: the destination takes the source rectangle's size.
    virtual void DrawImageMirrorRect(MireImage *image, int x, int y, const Rect &src, bool mirror);
    virtual void DrawImageMirrorAt(MireImage *image, int x, int y, bool mirror);
    // The picture always turns about the middle of the source rectangle (degrees); the centre
    // arguments are accepted for callers that pass them.
    virtual void DrawImageRotatedCentre(MireImage *image, int x, int y, float angle, float centreX,
                                        float centreY, const Rect *src = nullptr);
    virtual void DrawImageRotated(MireImage *image, int x, int y, float angle, const Rect *src = nullptr);
    virtual void DrawImageRotatedF(MireImage *image, float x, float y, float angle, float centreX,
                                   float centreY, const Rect *src = nullptr);
    virtual void DrawImageRotatedAtF(MireImage *image, float x, float y, float angle,
                                     const Rect *src = nullptr);
    virtual void DrawImageTransformRect(MireImage *image, Transform &transform, const Rect &src, float x,
                                        float y);
    virtual void DrawImageTransform(MireImage *image, Transform &transform, float x, float y);
    virtual void DrawImageTransformRectF(MireImage *image, Transform &transform, const FRect &src, float x,
                                         float y);
    virtual void DrawTriangleTex(MireImage *image, const TriVertex &v1, const TriVertex &v2,
                                 const TriVertex &v3);
    virtual void DrawTrianglesTex(MireImage *image, const TriVertex (*triangles)[3], int count);
    // The source rectangle, centred on the origin, through the matrix (column vectors), then moved to
    // (x, y). The destination is accepted and not used.
    virtual void DrawImageMatrix(MireImage *image, const Matrix3 &matrix, const Rect &src,
                                 const Rect &dest = Rect(), float x = 0, float y = 0);
    virtual void DrawImageMatrixRect(MireImage *image, const Matrix3 &matrix, const Rect &src, float x = 0,
                                     float y = 0);
    virtual void DrawImageMatrixAt(MireImage *image, const Matrix3 &matrix, float x = 0, float y = 0);
    virtual void DrawImageMatrixF(MireImage *image, const Matrix3 &matrix, const FRect &src, const Rect &dest,
                                  float x, float y);

    // Selects the target and hands the transform and clip to the window; a caller that drew with the
    // window or a picture directly calls it again before the next context operation.
    virtual void PrepareDraw();
    void SyncRenderTarget() { PrepareDraw(); }

    const Rect &GetClipRect() const { return mClipRect; }
    float GetTransX() const { return mTransX; }
    float GetTransY() const { return mTransY; }
    size_t GetStateDepth() const { return mStateStack.size(); }

    // The picture every context currently renders into; null for the back buffer.
    static KGraphic *GetCurrentRenderTarget();

protected:
    // The whole target: the destination's size, or the game area.
    Rect TargetRect() const;
    int BlendMode() const { return mDrawMode == 1 ? 0 : 1; }
    // Draw colour (the colour when tinting, else white), blend mode and filtering of a picture drawn now.
    void ApplyDrawState(KGraphic *graphic, bool noBlend);
    // Colour and blend mode of text drawn now.
    void PrepareFace(KTextFace *face);
    // The face of a line of text, prepared; null (nothing to draw) without font, text or face.
    KTextFace *BeginText(const std::wstring &text);
    void DrawTriangles(MireImage *image, const TriVertex (*triangles)[3], int count, bool skipInvisible);

    std::list<GraphicsState> mStateStack;
    KBatch *mBatch = nullptr;
    bool mPenOwned = false;
    int mGameWidth = 0, mGameHeight = 0;
    // Scratch of PolyFill, kept between calls.
    std::vector<int> mSpans;
};

} // namespace Mire
