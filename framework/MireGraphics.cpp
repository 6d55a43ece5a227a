/*
 * Draws lines, filled shapes, images and text in 2D, either to the game window or into an image
 * that serves as render target. Drawing goes through PrepareDraw, which switches the target shared
 * by all contexts when needed and hands the window the top transform and the clip rectangle. Most
 * image calls narrow down to DrawImageMatrixF, which places a quad built around its own middle;
 * boxes and textured triangles go through DrawTriangles instead. Text is either laid out here, run
 * by run and line by line, or given to the font's face to wrap. The translation is added to
 * coordinates here and is separate from the transform stack.
 */
#include "framework/MireGraphics.h"

#include "platform/MireString.h"

#include "framework/MireTransform.h"
#include "media/KText.h"
#include "media/MireFont.h"
#include "media/MireImage.h"
#include "platform/KBatch.h"
#include "platform/KFactory.h"
#include "platform/KGraphic.h"
#include "platform/KTextEncoding.h"
#include "platform/KWindow.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace Mire {

namespace {

// The picture that all contexts render into; null while the back buffer is the target.
KGraphic *gRenderTarget = nullptr;

// Limit on the spans PolyFill stores. A span takes three ints, so the list stops growing at 24576
// of them and further spans are dropped.
constexpr int kMaxSpans = 8192;

// The game window every context draws through (the application's window).
KWindow *GameWindow() {
    // Read afresh at each call and possibly null, so callers test it before use.
    return KWindow::currentWindow;
}

// Built once on first use and returned by reference, so its array can be passed to the window
// whenever the transform stack is empty.
const Matrix4 &Identity() {
    static const Matrix4 identity = [] {
        Matrix4 m;
        MatrixIdentity(m);
        return m;
    }();
    return identity;
}

// Cuts the segment to the inclusive box; false when nothing of it is inside.
bool ClipSegment(float &x1, float &y1, float &x2, float &y2, float left, float top, float right,
                 float bottom) {
    // An empty clip rectangle arrives here as an inverted box, since DrawLine subtracts one from
    // its far edges: width 0 at 0 gives right = -1.
    if (right < left || bottom < top) return false;
    const float dx = x2 - x1, dy = y2 - y1;
    float t0 = 0.0f, t1 = 1.0f;
    // The segment is start + t * (dx, dy), and t0 to t1 is the part still inside. A negative p
    // means the line enters across that edge and raises t0; a positive one means it leaves and
    // lowers t1. From (-10,5) to (10,5) in a box from 0 to 9 across, the left edge gives t0 = 0.5
    // and the right t1 = 0.95, so x runs from 0 to 9.
    const float p[4] = {-dx, dx, -dy, dy};
    const float q[4] = {x1 - left, right - x1, y1 - top, bottom - y1};
    for (int i = 0; i < 4; ++i) {
        // Parallel to this edge: dividing would be by zero, and the whole segment lies on one
        // side, so the sign of q alone decides.
        if (p[i] == 0.0f) {
            if (q[i] < 0.0f) return false;
            continue;
        }
        const float t = q[i] / p[i];
        if (p[i] < 0.0f)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    // Both new ends are computed from the original start, which the next two assignments
    // overwrite.
    const float sx = x1, sy = y1;
    x1 = sx + t0 * dx;
    y1 = sy + t0 * dy;
    x2 = sx + t1 * dx;
    y2 = sy + t1 * dy;
    return true;
}

} // namespace

// Rectangles that are apart give a default Rect, while ones that just touch give a zero width or
// height at the shared edge. Callers therefore test the size with <= 0. Spans 0 to 10 and 5 to 20
// give x = 5 and width 5.
Rect IntersectRects(const Rect &a, const Rect &b) {
    const int x = std::max(a.mX, b.mX), y = std::max(a.mY, b.mY);
    const int w = std::min(a.mX + a.mWidth, b.mX + b.mWidth) - x;
    const int h = std::min(a.mY + a.mHeight, b.mY + b.mHeight) - y;
    if (w < 0 || h < 0) return Rect();
    return Rect(x, y, w, h);
}

// Draws into the destination's picture when there is one, borrowing that picture as the pen.
// Without a destination, or when it has no picture, the context draws to the window with a pen of
// its own.
Graphics::Graphics(MireImage *destination) {
    if (KWindow *window = GameWindow()) {
        mGameWidth = window->getWidth();
        mGameHeight = window->getHeight();
    }
    KGraphic *target = destination ? destination->GetKGraphic() : nullptr;
    if (target) {
        mDestImage = destination;
        mPen = target;
        // A lost target is made again at the image's size and cleared, so drawing starts from
        // blank contents and not from what the image held before.
        if (target->isRenderTargetLost()) {
            target->createRenderTarget(destination->GetWidth(), destination->GetHeight(), true, false, false);
            target->clearRenderTarget();
        }
    } else {
        mPen = KFactory::createKGraphic();
        mPenOwned = mPen != nullptr;
    }
    mBatch = KFactory::createKBatch();
    if (mBatch) mBatch->reserveVertices(500, 0);
    mClipRect = Rect(0, 0, mGameWidth, mGameHeight);
}

// The pen is deleted only if the constructor made it; with an image destination it belongs to the
// image. The batch's buffer is freed before the batch itself.
Graphics::~Graphics() {
    if (mBatch) {
        mBatch->freeBuffer();
        delete mBatch;
    }
    if (mPenOwned) delete mPen;
}

KGraphic *Graphics::GetCurrentRenderTarget() {
    return gRenderTarget;
}

// Copies just the GraphicsState part of the object. Members declared in Graphics itself are not
// saved, so PopState leaves them as they are.
void Graphics::PushState() {
    mStateStack.push_back(static_cast<const GraphicsState &>(*this));
}

void Graphics::PopState() {
    // An unmatched pop changes nothing.
    if (mStateStack.empty()) return;
    static_cast<GraphicsState &>(*this) = std::move(mStateStack.back());
    mStateStack.pop_back();
}

// Replaces the whole stack with one matrix. The transform is brought up to date first, so that a
// matrix referring to the transform's own is current when it is copied.
void Graphics::SetTransform(Transform &transform, const Matrix4 &matrix) {
    transform.UpdateMatrix();
    ClearTransforms();
    mTransformStack.push_back(matrix);
}

void Graphics::ClearTransforms() {
    mTransformStack.clear();
    // Resets the window at once, whereas pushed and popped matrices reach it at the next
    // PrepareDraw.
    if (KWindow *window = GameWindow()) window->setTransform2D(Identity().m);
}

void Graphics::PushTransform(Transform &transform, const Matrix4 &matrix) {
    transform.UpdateMatrix();
    Matrix4 combined;
    // An entry already holds the product with those beneath it, so drawing needs only the top one
    // and a pop brings back the earlier product without any calculation.
    MatrixMultiply(combined, matrix, mTransformStack.empty() ? Identity() : mTransformStack.back());
    mTransformStack.push_back(combined);
}

void Graphics::PopTransform() {
    if (!mTransformStack.empty()) mTransformStack.pop_back();
}

// Offsets add up over calls. They are applied to coordinates as things are drawn, and the clip
// setters use them with the fraction cut off.
void Graphics::Translate(int dx, int dy) {
    mTransX += float(dx);
    mTransY += float(dy);
}

void Graphics::TranslateF(float dx, float dy) {
    mTransX += dx;
    mTransY += dy;
}

Rect Graphics::TargetRect() const {
    if (mDestImage) return Rect(0, 0, int(mPen->getWidth()), int(mPen->getHeight()));
    return Rect(0, 0, mGameWidth, mGameHeight);
}

void Graphics::ClearClipRect() {
    mClipRect = TargetRect();
}

void Graphics::SetClipRect(const Rect &rect) {
    SetClipRect(rect.mX, rect.mY, rect.mWidth, rect.mHeight);
}

// Replaces the clip and cuts it to the target. The result is stored in target coordinates, so a
// later Translate does not move it. With a translation of 10.7, x = 5 becomes 15.
void Graphics::SetClipRect(int x, int y, int width, int height) {
    mClipRect = IntersectRects(TargetRect(), Rect(x + int(mTransX), y + int(mTransY), width, height));
}

void Graphics::ClipRect(const Rect &rect) {
    ClipRect(rect.mX, rect.mY, rect.mWidth, rect.mHeight);
}

// Cuts the present clip further and so can only shrink it; SetClipRect or ClearClipRect is needed
// to widen it again.
void Graphics::ClipRect(int x, int y, int width, int height) {
    mClipRect = IntersectRects(mClipRect, Rect(x + int(mTransX), y + int(mTransY), width, height));
}

// Makes this context's target current and sends its transform and clip to the window. Contexts
// share the window and gRenderTarget, so another one may have changed both since the last draw;
// leaving this out would draw with that context's settings.
void Graphics::PrepareDraw() {
    if (mDestImage) {
        // Already rendering into this picture, so it is begun again only when its contents were
        // lost.
        if (gRenderTarget == mPen) {
            if (mPen->isRenderTargetLost()) mPen->beginRenderToTarget();
        } else {
            // The previous picture is ended before the new one begins, so two are not open at
            // once.
            if (gRenderTarget) gRenderTarget->endRenderToTarget();
            gRenderTarget = mPen;
            mPen->beginRenderToTarget();
        }
    } else if (gRenderTarget) {
        // This context draws to the window, so a picture left open by another context is closed
        // first.
        gRenderTarget->endRenderToTarget();
        gRenderTarget = nullptr;
    }
    KWindow *window = GameWindow();
    if (!window) return;
    window->setTransform2D(mTransformStack.empty() ? Identity().m : mTransformStack.back().m);
    // No viewport: the OpenGL window would squeeze the whole game area into a viewport of the clip
    // rectangle, while the Direct3D window sets one that keeps game coordinates in place either way.
    window->setClipRect(true, float(mClipRect.mX), float(mClipRect.mY),
                        float(mClipRect.mX + mClipRect.mWidth), float(mClipRect.mY + mClipRect.mHeight),
                        false);
}

void Graphics::DrawLine(int x1, int y1, int x2, int y2) {
    if (!mPen || mColor.mAlpha <= 0) return;
    PrepareDraw();
    float fx1 = float(x1) + mTransX, fy1 = float(y1) + mTransY;
    float fx2 = float(x2) + mTransX, fy2 = float(y2) + mTransY;
    // The segment clip is inclusive, hence the minus one: a clip at 0 with width 100 allows x from
    // 0 to 99.
    if (!ClipSegment(fx1, fy1, fx2, fy2, float(mClipRect.mX), float(mClipRect.mY),
                     float(mClipRect.mX + mClipRect.mWidth - 1), float(mClipRect.mY + mClipRect.mHeight - 1)))
        return;
    mPen->setTextureFiltering(false);
    mPen->drawLine(fx1, fy1, fx2, fy2, float(mColor.mRed) / 255.0f, float(mColor.mGreen) / 255.0f,
                   float(mColor.mBlue) / 255.0f, float(mColor.mAlpha) / 255.0f);
}

void Graphics::DrawRect(const Rect &rect) {
    DrawRect(rect.mX, rect.mY, rect.mWidth, rect.mHeight);
}

// The sides lie on x + width and y + height, so the outline reaches one pixel further than
// FillRect does for the same numbers. For 10, 10, 20, 5 the right side is at x = 30 and the bottom
// at y = 15.
void Graphics::DrawRect(int x, int y, int width, int height) {
    DrawLine(x, y, x + width, y);
    DrawLine(x + width, y, x + width, y + height + 1);
    DrawLine(x + width, y + height, x, y + height);
    DrawLine(x, y + height, x, y);
}

void Graphics::FillRect(const Rect &rect) {
    FillRect(rect.mX, rect.mY, rect.mWidth, rect.mHeight);
}

void Graphics::FillRect(int x, int y, int width, int height) {
    if (!mPen || mColor.mAlpha <= 0) return;
    PrepareDraw();
    // Only the visible part is sent to the pen. A rectangle outside the clip, or just touching it,
    // ends with no width or height and is dropped on the next line.
    const Rect r = IntersectRects(Rect(x + int(mTransX), y + int(mTransY), width, height), mClipRect);
    if (r.mWidth <= 0 || r.mHeight <= 0) return;
    mPen->drawRect(float(r.mX), float(r.mY), float(r.mX + r.mWidth), float(r.mY + r.mHeight),
                   float(mColor.mRed) / 255.0f, float(mColor.mGreen) / 255.0f, float(mColor.mBlue) / 255.0f,
                   float(mColor.mAlpha) / 255.0f);
}

void Graphics::ClearRect(const Rect &rect) {
    ClearRect(rect.mX, rect.mY, rect.mWidth, rect.mHeight);
}

// Clearing means painting opaque black, within the clip and translation like any fill. The current
// colour is swapped out for the call and put back.
void Graphics::ClearRect(int x, int y, int width, int height) {
    const Color previous = mColor;
    mColor = Color(0, 0, 0, 255);
    FillRect(x, y, width, height);
    mColor = previous;
}

// Fills a closed polygon row by row. Corners are taken from top to bottom, edges enter and leave
// the active list as rows pass them, and the spans between pairs of crossings are collected first
// and drawn at the end. The target is prepared even when there are no points.
void Graphics::PolyFill(const Point *points, int count) {
    if (!mPen) return;
    PrepareDraw();
    if (!points || count < 1) return;

    // x is where the edge crosses the centre of the current row, and dx is how far that moves for
    // one row down.
    struct Edge {
        float x, dx;
        int index; // the edge from corner index to the next one
    };
    const float tx = mTransX, ty = mTransY;
    auto cornerY = [&](int i) { return float(points[i].mY) + ty; };
    std::vector<int> order(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        order[size_t(i)] = i;
    // Corner indices are sorted rather than the points, because the neighbours of a corner are
    // found by its index in the original order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return points[a].mY < points[b].mY; });

    std::vector<Edge> active;
    auto removeEdge = [&](int index) {
        for (size_t k = 0; k < active.size(); ++k)
            if (active[k].index == index) {
                active.erase(active.begin() + std::ptrdiff_t(k));
                return;
            }
    };
    // Starts an edge at the row's centre, which may lie well below the upper corner when the clip
    // hides the top. The division is not by zero: callers insert an edge only if one end is at or
    // above the centre and the other is below it, so horizontal edges do not get here.
    auto insertEdge = [&](int index, int row) {
        const int next = index < count - 1 ? index + 1 : 0;
        const Point &a = points[index], &b = points[next];
        const Point &upper = a.mY < b.mY ? a : b, &lower = a.mY < b.mY ? b : a;
        const float dx = float(lower.mX - upper.mX) / float(lower.mY - upper.mY);
        const float x = float(upper.mX) + tx + (float(row) + 0.5f - float(upper.mY) - ty) * dx;
        active.push_back({x, dx, index});
    };

    // A row counts when its centre lies within the polygon's height. Corners from y = 0 to y = 10
    // give ceil(-0.5) = 0 and floor(9.5) = 9, ten rows, before the clip narrows them.
    const int firstRow = std::max(int(std::ceil(cornerY(order.front()) - 0.5f)), mClipRect.mY);
    const int lastRow =
        std::min(int(std::floor(cornerY(order.back()) - 0.5f)), mClipRect.mY + mClipRect.mHeight - 1);
    const int clipLeft = mClipRect.mX, clipRight = mClipRect.mX + mClipRect.mWidth - 1;
    mSpans.clear();
    size_t taken = 0;
    for (int row = firstRow; row <= lastRow; ++row) {
        const float centre = float(row) + 0.5f;
        // Takes all corners at or above this centre, on the first row including any hidden above
        // the clip. Both edges of the corner are then looked at: one ending here is removed, one
        // going on below is inserted.
        for (; taken < order.size() && cornerY(order[taken]) <= centre; ++taken) {
            const int i = order[taken];
            const int previous = i > 0 ? i - 1 : count - 1;
            // The other end lies above the previous centre, so the edge may be active and is
            // finished now. If that end falls between the two centres, the edge crossed no row
            // centre and was not inserted; neither branch applies.
            if (cornerY(previous) <= centre - 1.0f)
                removeEdge(previous);
            else if (cornerY(previous) > centre)
                insertEdge(previous, row);
            const int next = i < count - 1 ? i + 1 : 0;
            if (cornerY(next) <= centre - 1.0f)
                removeEdge(i);
            else if (cornerY(next) > centre)
                insertEdge(i, row);
        }
        // Edges may cross one another between rows, so they are put in order again before being
        // paired.
        std::sort(active.begin(), active.end(), [](const Edge &a, const Edge &b) { return a.x < b.x; });
        // Even-odd rule: the inside lies between the first and second crossing, the third and
        // fourth, and so on, which leaves holes where the outline overlaps itself.
        for (size_t k = 0; k + 1 < active.size(); k += 2) {
            // Pixels are kept when their centres lie between the crossings. From 2.0 to 5.0 gives
            // left = 2 and right = 4, a span of three.
            const int left = std::max(int(std::ceil(active[k].x - 0.5f)), clipLeft);
            const int right = std::min(int(std::floor(active[k + 1].x - 0.5f)), clipRight);
            if (left <= right && int(mSpans.size()) < kMaxSpans * 3) {
                mSpans.push_back(row);
                mSpans.push_back(left);
                mSpans.push_back(right - left + 1);
            }
        }
        // Done after the spans are taken, so that x matches the centre of the next row.
        for (Edge &edge : active)
            edge.x += edge.dx;
    }

    ApplyDrawState(mPen, false);
    for (size_t k = 0; k < mSpans.size(); k += 3) {
        const float row = float(mSpans[k]), first = float(mSpans[k + 1]), length = float(mSpans[k + 2]);
        mPen->drawLine(first, row, first + length, row, float(mColor.mRed) / 255.0f,
                       float(mColor.mGreen) / 255.0f, float(mColor.mBlue) / 255.0f,
                       float(mColor.mAlpha) / 255.0f);
    }
}

namespace {
constexpr float kPi = 3.1415927f;

// Needs an image that is not null; the callers check that first.
Rect Whole(MireImage *image) {
    return Rect(0, 0, image->GetWidth(), image->GetHeight());
}

Rect ToRect(const ImageRect &r) {
    return Rect(r.x, r.y, r.w, r.h);
}

// Shift 16 picks red, 8 green and 0 blue. For 0xFF8000, shift 8 gives 128 / 255, about 0.5.
float Channel(uint32_t color, int shift) {
    return float((color >> shift) & 0xFF) / 255.0f;
}
} // namespace

// Images are tinted with the current colour only while mColorizeImages is set; white otherwise
// leaves their own colours. An image marked as not blending is drawn without filtering, even when
// linear filtering is on.
void Graphics::ApplyDrawState(KGraphic *graphic, bool noBlend) {
    if (mColorizeImages)
        graphic->setDrawColor(float(mColor.mRed) / 255.0f, float(mColor.mGreen) / 255.0f,
                              float(mColor.mBlue) / 255.0f, float(mColor.mAlpha) / 255.0f);
    else
        graphic->setDrawColor(1, 1, 1, 1);
    graphic->setBlendMode(BlendMode());
    graphic->setTextureFiltering(mLinearFilter && !noBlend);
}

void Graphics::DrawImageStretched(MireImage *image, int x, int y, int width, int height) {
    if (!image) return;
    DrawImageStretchedRect(image, Rect(x, y, width, height), Whole(image));
}

void Graphics::DrawImageStretchedRect(MireImage *image, const Rect &dest, const Rect &src) {
    DrawImageMirror(image, dest, src, false);
}

void Graphics::DrawImageRect(MireImage *image, int x, int y, const Rect &src) {
    DrawImageRectF(image, float(x), float(y), src);
}

void Graphics::DrawImage(MireImage *image, int x, int y) {
    DrawImageF(image, float(x), float(y));
}

void Graphics::DrawImageRectF(MireImage *image, float x, float y, const Rect &src) {
    if (!image) return;
    Transform t;
    // The matrix drawing puts the quad's middle at the origin, so half the size is added to make x
    // and y the top left corner. The halves are whole numbers: a width of 5 shifts by 2.
    t.Translate(float(src.mWidth / 2), float(src.mHeight / 2));
    t.UpdateMatrix();
    DrawImageMatrixRect(image, t.GetMatrix(), src, x, y);
}

void Graphics::DrawImageF(MireImage *image, float x, float y) {
    if (!image) return;
    DrawImageRectF(image, x, y, Whole(image));
}

// Cuts the source into nine cells. The corners keep their source size, while the edge and middle
// cells stretch to fill the destination. A source 30 wide drawn 100 wide at x = 0 is cut at 0, 10,
// 20 and 30 and placed at 0, 10, 90 and 100.
void Graphics::DrawImageBox(const Rect &src, const Rect &dest, MireImage *image) {
    if (!image || src.mWidth <= 0 || src.mHeight <= 0) return;
    const float iw = float(image->GetWidth()), ih = float(image->GetHeight());
    if (iw <= 0 || ih <= 0) return;
    PrepareDraw();
    const float thirdW = float(src.mWidth) / 3.0f, thirdH = float(src.mHeight) / 3.0f;
    const float su[4] = {float(src.mX), float(src.mX) + thirdW, float(src.mX + src.mWidth) - thirdW,
                         float(src.mX + src.mWidth)};
    const float sv[4] = {float(src.mY), float(src.mY) + thirdH, float(src.mY + src.mHeight) - thirdH,
                         float(src.mY + src.mHeight)};
    const float dx[4] = {float(dest.mX), float(dest.mX) + thirdW, float(dest.mX + dest.mWidth) - thirdW,
                         float(dest.mX + dest.mWidth)};
    const float dy[4] = {float(dest.mY), float(dest.mY) + thirdH, float(dest.mY + dest.mHeight) - thirdH,
                         float(dest.mY + dest.mHeight)};
    TriVertex triangles[18][3];
    int n = 0;
    auto corner = [&](int col, int row) {
        TriVertex v;
        v.x = dx[col];
        v.y = dy[row];
        // Vertices carry texture positions as fractions of the image; DrawTriangles multiplies
        // them back to pixels.
        v.u = su[col] / iw;
        v.v = sv[row] / ih;
        // The alpha must not be zero, since DrawTrianglesTex leaves out triangles whose three
        // corners all have zero alpha.
        v.color = 0xFFFFFFFFu;
        return v;
    };
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            // The cell's two triangles share the diagonal from top left to bottom right. Nine
            // cells give the 18 triangles the array holds.
            triangles[n][0] = corner(col, row);
            triangles[n][1] = corner(col + 1, row);
            triangles[n][2] = corner(col + 1, row + 1);
            ++n;
            triangles[n][0] = corner(col, row);
            triangles[n][1] = corner(col + 1, row + 1);
            triangles[n][2] = corner(col, row + 1);
            ++n;
        }
    DrawTrianglesTex(image, triangles, n);
}

void Graphics::DrawImageBoxWhole(const Rect &dest, MireImage *image) {
    if (!image) return;
    DrawImageBox(Whole(image), dest, image);
}

void Graphics::DrawImageCel(MireImage *image, int x, int y, int cel) {
    if (!image) return;
    // At least one, so the remainder below does not divide by zero. The index wraps: cel 7 of 5
    // draws cel 2.
    const int cels = std::max(image->GetNumCels(), 1);
    DrawImageRect(image, x, y, ToRect(image->GetCelRectByIndex(cel % cels)));
}

void Graphics::DrawImageCelStretched(MireImage *image, const Rect &dest, int column, int row) {
    if (!image) return;
    DrawImageStretchedRect(image, dest, ToRect(image->GetCelRect(column, row)));
}

void Graphics::DrawImageCelAt(MireImage *image, int x, int y, int column, int row) {
    if (!image) return;
    DrawImageRectF(image, float(x), float(y), ToRect(image->GetCelRect(column, row)));
}

void Graphics::DrawImageAnim(MireImage *image, int x, int y, int time) {
    if (!image) return;
    DrawImageRectF(image, float(x), float(y), ToRect(image->GetAnimCelRect(time)));
}

// The quad is built around the origin, so flipping and scaling keep its middle in place, and half
// the destination size then brings the corner to dest. A source 20 wide drawn 50 wide is scaled by
// 2.5 to -25 to 25 and shifted by 25. The size test at the top also keeps the scale from dividing
// by zero.
void Graphics::DrawImageMirror(MireImage *image, const Rect &dest, const Rect &src, bool mirror) {
    if (!image || src.mWidth <= 0 || src.mHeight <= 0) return;
    Transform t;
    if (mirror) t.Scale(-1, 1);
    if (dest.mWidth != src.mWidth || dest.mHeight != src.mHeight)
        t.Scale(float(dest.mWidth) / float(src.mWidth), float(dest.mHeight) / float(src.mHeight));
    t.Translate(float(dest.mWidth / 2), float(dest.mHeight / 2));
    t.UpdateMatrix();
    DrawImageMatrix(image, t.GetMatrix(), src, dest, float(dest.mX), float(dest.mY));
}

void Graphics::DrawImageMirrorRect(MireImage *image, int x, int y, const Rect &src, bool mirror) {
    DrawImageMirror(image, Rect(x, y, src.mWidth, src.mHeight), src, mirror);
}

void Graphics::DrawImageMirrorAt(MireImage *image, int x, int y, bool mirror) {
    if (!image) return;
    DrawImageMirror(image, Rect(x, y, image->GetWidth(), image->GetHeight()), Whole(image), mirror);
}

void Graphics::DrawImageRotatedCentre(MireImage *image, int x, int y, float angle, float centreX,
                                      float centreY, const Rect *src) {
    DrawImageRotatedF(image, float(x), float(y), angle, centreX, centreY, src);
}

void Graphics::DrawImageRotated(MireImage *image, int x, int y, float angle, const Rect *src) {
    DrawImageRotatedAtF(image, float(x), float(y), angle, src);
}

void Graphics::DrawImageRotatedF(MireImage *image, float x, float y, float angle, float centreX,
                                 float centreY, const Rect *src) {
    (void)centreX;
    (void)centreY;
    if (!image) return;
    // A null source rectangle stands for the whole image.
    const Rect source = src ? *src : Whole(image);
    Transform t;
    // The angle is given in degrees, so 90 becomes about 1.5708. The picture turns about its own
    // middle because the quad is still centred on the origin.
    t.RotateRad(angle * kPi / 180.0f);
    t.Translate(float(source.mWidth / 2), float(source.mHeight / 2));
    t.UpdateMatrix();
    DrawImageMatrixRect(image, t.GetMatrix(), source, x, y);
}

void Graphics::DrawImageRotatedAtF(MireImage *image, float x, float y, float angle, const Rect *src) {
    if (!image) return;
    const Rect source = src ? *src : Whole(image);
    DrawImageRotatedF(image, x, y, angle, float(source.mWidth / 2), float(source.mHeight / 2), &source);
}

// No half size is added here, unlike in DrawImageRectF, so x and y are where the middle of the
// source lands unless the transform moves it. With an identity transform, a 20 by 10 source at
// 100, 100 covers 90 to 110 across and 95 to 105 down.
void Graphics::DrawImageTransformRect(MireImage *image, Transform &transform, const Rect &src, float x,
                                      float y) {
    if (!image) return;
    transform.UpdateMatrix();
    DrawImageMatrixRect(image, transform.GetMatrix(), src, x, y);
}

void Graphics::DrawImageTransform(MireImage *image, Transform &transform, float x, float y) {
    if (!image) return;
    DrawImageTransformRect(image, transform, Whole(image), x, y);
}

void Graphics::DrawImageTransformRectF(MireImage *image, Transform &transform, const FRect &src, float x,
                                       float y) {
    if (!image) return;
    transform.UpdateMatrix();
    DrawImageMatrixF(image, transform.GetMatrix(), src, Rect(), x, y);
}

// Draws the triangle even if all its corners have zero alpha, which DrawTrianglesTex would skip.
void Graphics::DrawTriangleTex(MireImage *image, const TriVertex &v1, const TriVertex &v2,
                               const TriVertex &v3) {
    const TriVertex triangle[1][3] = {{v1, v2, v3}};
    DrawTriangles(image, triangle, 1, false);
}

void Graphics::DrawTrianglesTex(MireImage *image, const TriVertex (*triangles)[3], int count) {
    DrawTriangles(image, triangles, count, true);
}

void Graphics::DrawTriangles(MireImage *image, const TriVertex (*triangles)[3], int count,
                             bool skipInvisible) {
    if (!image) return;
    KGraphic *graphic = image->GetKGraphic();
    if (!graphic) return;
    PrepareDraw();
    ApplyDrawState(graphic, image->GetNoBlend());
    // A loaded picture is drawn directly, quad by quad; otherwise the triangles are gathered in
    // the batch, and without a batch nothing can be drawn. The corner colours are passed on only
    // by the batch path.
    const bool direct = graphic->isLoaded();
    if (!direct && !mBatch) return;
    if (mBatch) mBatch->beginQuads(graphic);
    const float iw = float(image->GetWidth()), ih = float(image->GetHeight());
    for (int i = 0; i < count; ++i) {
        const TriVertex *t = triangles[i];
        // A triangle with at least one visible corner is still drawn.
        if (skipInvisible && (t[0].color >> 24) == 0 && (t[1].color >> 24) == 0 && (t[2].color >> 24) == 0)
            continue;
        float s[3], u[3], x[3], y[3];
        for (int k = 0; k < 3; ++k) {
            // Fractions become pixels of the picture: 0.25 of a 64 wide image is 16. Here s runs
            // across and u runs down.
            s[k] = t[k].u * iw;
            u[k] = t[k].v * ih;
            x[k] = t[k].x + mTransX;
            y[k] = t[k].y + mTransY;
        }
        // The call takes four corners, so the third is given twice and the quad collapses into a
        // triangle.
        if (direct)
            graphic->drawImageQuad(s[0], u[0], s[1], u[1], s[2], u[2], s[2], u[2], x[0], y[0], x[1], y[1],
                                   x[2], y[2], x[2], y[2]);
        else
            mBatch->addQuadColoredEx(s[0], u[0], s[1], u[1], s[2], u[2], x[0], y[0], 0, 1,
                                     Channel(t[0].color, 16), Channel(t[0].color, 8), Channel(t[0].color, 0),
                                     x[1], y[1], 0, 1, Channel(t[1].color, 16), Channel(t[1].color, 8),
                                     Channel(t[1].color, 0), x[2], y[2], 0, 1, Channel(t[2].color, 16),
                                     Channel(t[2].color, 8), Channel(t[2].color, 0));
    }
    // Sends what was gathered since beginQuads; after direct drawing nothing was added in between.
    if (mBatch) mBatch->flushQuads();
}

void Graphics::DrawImageMatrix(MireImage *image, const Matrix3 &matrix, const Rect &src, const Rect &dest,
                               float x, float y) {
    DrawImageMatrixF(image, matrix,
                     FRect(float(src.mX), float(src.mY), float(src.mWidth), float(src.mHeight)), dest, x, y);
}

void Graphics::DrawImageMatrixRect(MireImage *image, const Matrix3 &matrix, const Rect &src, float x,
                                   float y) {
    DrawImageMatrix(image, matrix, src, Rect(), x, y);
}

void Graphics::DrawImageMatrixAt(MireImage *image, const Matrix3 &matrix, float x, float y) {
    if (!image) return;
    DrawImageMatrix(image, matrix, Whole(image), Rect(), x, y);
}

// Transforms the four corners of the source's quad around its middle and draws the picture there.
// The position and translation are added after the matrix, so they are neither turned nor scaled.
void Graphics::DrawImageMatrixF(MireImage *image, const Matrix3 &matrix, const FRect &src, const Rect &dest,
                                float x, float y) {
    (void)dest;
    if (!image) return;
    KGraphic *graphic = image->GetKGraphic();
    if (!graphic) return;
    PrepareDraw();
    float w = src.mWidth, h = src.mHeight;
    // A source reaching past the right or bottom edge is shortened, and the quad with it, so the
    // picture is not stretched. In an image 64 wide, a source at 50 with width 20 is cut to 14.
    if (src.mX + w > float(image->GetWidth())) w = float(image->GetWidth()) - src.mX;
    if (src.mY + h > float(image->GetHeight())) h = float(image->GetHeight()) - src.mY;
    if (w <= 0 || h <= 0) return;
    x += mTransX;
    y += mTransY;
    ApplyDrawState(graphic, image->GetNoBlend());
    const float cx[4] = {-w / 2, w / 2, w / 2, -w / 2}, cy[4] = {-h / 2, -h / 2, h / 2, h / 2};
    float px[4], py[4];
    for (int i = 0; i < 4; ++i) {
        Vec3 out;
        // The third component is 1 so that the matrix's translation takes effect.
        Matrix3TransformVector(out, matrix, Vec3{cx[i], cy[i], 1.0f});
        px[i] = out.x + x;
        py[i] = out.y + y;
    }
    // Source and destination corners go in the same order: top left, top right, bottom right,
    // bottom left. Changing one without the other would twist the picture.
    graphic->drawImageQuad(src.mX, src.mY, src.mX + w, src.mY, src.mX + w, src.mY + h, src.mX, src.mY + h,
                           px[0], py[0], px[1], py[1], px[2], py[2], px[3], py[3]);
}

namespace {

// Anything that is not a hex digit counts as 0, so a malformed colour code still gives a colour.
int HexDigit(wchar_t c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return 0;
}

// Packs as alpha, red, green, blue from the top byte down. Opaque white with its alpha would be
// 0xFFFFFFFF, which is -1, the value WriteString takes as "use the current colour"; dropping the
// opaque alpha gives 0x00FFFFFF and avoids that.
int32_t Pack(const Color &c, bool dropOpaqueAlpha) {
    const uint32_t rgb =
        uint32_t(c.mRed & 0xFF) << 16 | uint32_t(c.mGreen & 0xFF) << 8 | uint32_t(c.mBlue & 0xFF);
    if (dropOpaqueAlpha && c.mAlpha == 255) return int32_t(rgb);
    return int32_t(uint32_t(c.mAlpha & 0xFF) << 24 | rgb);
}

} // namespace

void Graphics::PrepareFace(KTextFace *face) {
    face->setTextColor(float(mColor.mRed) / 255.0f, float(mColor.mGreen) / 255.0f,
                       float(mColor.mBlue) / 255.0f, float(mColor.mAlpha) / 255.0f);
    face->setBlendMode(mDrawMode == 1 ? 0 : 1);
}

// Returns null when there is no font, text or face, and callers then draw nothing. Otherwise the
// target is prepared and the face has the current colour and blending.
KTextFace *Graphics::BeginText(const std::wstring &text) {
    if (!mFont || text.empty()) return nullptr;
    KTextFace *face = mFont->GetFace();
    if (!face) return nullptr;
    PrepareDraw();
    PrepareFace(face);
    return face;
}

void Graphics::DrawString(const std::wstring &text, int x, int y) {
    KTextFace *face = BeginText(text);
    if (!face) return;
    if (mFont->StringWidth(text) < 1 || mFont->GetHeight() < 1) return;
    const std::u16string units = WideToUtf16(text);
    face->drawStringScaled(units.c_str(), float(x) + mTransX, float(y) + mTransY, 0, 1, K_TEXT_UTF16);
}

// Turns colour codes on for this call only. The text starts in the current colour; the colour
// argument is what a "^oldclr^" code goes back to. The last code's colour stays current after the
// call.
int Graphics::DrawColorCodedString(const std::wstring &text, int x, int y, int32_t color) {
    if (!mFont) return 0;
    PrepareDraw();
    const bool previous = mColorCodes;
    mColorCodes = true;
    const int width = WriteString(text, x, y, -1, -1, true, 0, -1, color);
    mColorCodes = previous;
    return width;
}

void Graphics::DrawStringBoxed(const std::wstring &text, int x, int y) {
    KTextFace *face = BeginText(text);
    if (!face) return;
    const int width = mFont->StringWidth(text), ascent = mFont->GetAscent();
    const int tx = int(mTransX), ty = int(mTransY);
    const std::u16string units = WideToUtf16(text);
    face->drawStringClippedF(units.c_str(), float(x) + mTransX, float(y) + mTransY, float(x + width + tx),
                             float(y + ascent + ty + 10), 0, 0, 0, -1, nullptr, nullptr, K_TEXT_UTF16);
}

// Writes or just measures part of a text and returns its width. Colour codes split it into runs,
// since a run is drawn in one colour. Justification 0 centres and 1 aligns right within the width;
// other values start at x.
int Graphics::WriteString(const std::wstring &text, int x, int y, int width, int justification, bool draw,
                          int start, int length, int32_t color) {
    if (!mFont) return 0;
    PrepareDraw();
    if (color == -1) color = Pack(mColor, false);
    if (draw && (justification == 0 || justification == 1)) {
        // The measuring call passes draw as false and so does not come back into this branch. With
        // a width of 100 and a text of 40, x moves by 30 when centred and by 60 when aligned
        // right.
        const int measured = WriteString(text, x, y, width, justification, false, start, length, color);
        x += justification == 0 ? (width - measured) / 2 : width - measured;
    }
    const int size = int(text.size());
    start = std::clamp(start, 0, size);
    // A negative length, or one past the end, means the rest of the text. Comparing with size -
    // start avoids adding a large length to start.
    const int end = (length < 0 || length > size - start) ? size : start + length;

    std::wstring gathered;
    int total = 0;
    // The run is drawn at the width reached so far and then added to it, so the next run continues
    // where this one ends.
    auto flush = [&] {
        if (draw) DrawString(gathered, x + total, y);
        total += gathered.empty() ? 0 : mFont->StringWidth(gathered);
        gathered.clear();
    };
    for (int i = start; i < end; ++i) {
        const wchar_t c = text[size_t(i)];
        if (!mColorCodes || c != L'^') {
            gathered += c;
            continue;
        }
        // A doubled caret stands for one caret in the text.
        if (i + 1 < end && text[size_t(i) + 1] == L'^') {
            gathered += L'^';
            ++i;
            continue;
        }
        // A code needs seven more characters, six for the colour and one to close it. With fewer
        // left, writing stops and the rest is not shown.
        if (end - i - 1 < 7) break;
        const wchar_t *code = text.c_str() + i + 1;
        int red = 0, green = 0, blue = 0;
        // "oldclr" brings back the colour passed in. Another code starting with a small o leaves
        // all three channels at 0, which is black.
        if (std::wstring_view(code, 6) == L"oldclr") {
            red = (uint32_t(color) >> 16) & 0xFF;
            green = (uint32_t(color) >> 8) & 0xFF;
            blue = uint32_t(color) & 0xFF;
        } else if (code[0] != L'o') {
            red = HexDigit(code[0]) * 16 + HexDigit(code[1]);
            green = HexDigit(code[2]) * 16 + HexDigit(code[3]);
            blue = HexDigit(code[4]) * 16 + HexDigit(code[5]);
        }
        // What was gathered belongs to the old colour, so it is written before the colour changes.
        // The alpha stays as it was.
        flush();
        if (draw) SetColor(Color(red, green, blue, mColor.mAlpha));
        // Seven here and one from the loop step past the caret, the six characters and the closing
        // one.
        i += 7;
    }
    flush();
    return total;
}

// Leaves the wrapping to the face and returns its height plus the font's ascent. Measuring without
// drawing still runs PrepareDraw and so makes this context's target current.
int Graphics::WriteWordWrappedBlock(const std::wstring &text, int x, int y, int width, int lineSpacing,
                                    int justification, bool draw) {
    if (!mFont) return 0;
    KTextFace *face = mFont->GetFace();
    if (!face) return 0;
    PrepareDraw();
    const float saved = face->getLineSpacing();
    // The spacing is a setting of the font's face, which others may use too, so the old value is
    // put back before returning.
    face->setLineSpacing(float(lineSpacing == -1 ? mFont->GetAscent() : lineSpacing));
    PrepareFace(face);
    const long alignment = justification == 0 ? 2 : justification == 1 ? 1 : 0;
    const std::u16string units = WideToUtf16(text);
    const long height = face->getMultilineHeight(units.c_str(), x, x + width, y, alignment, 0, -1);
    if (draw) {
        const int tx = int(mTransX), ty = int(mTransY);
        face->drawMultiline(units.c_str(), x + tx, x + width + tx, y + ty, alignment, 0, -1);
    }
    face->setLineSpacing(saved);
    return int(height) + mFont->GetAscent();
}

// Breaks the text into lines here, so that colour codes take no width. It remembers the last space
// while adding up character widths, and on overflow breaks there, or in the middle of the word if
// the line has no space. The returned height follows the same path with or without drawing.
int Graphics::WriteWordWrapped(const Rect &rect, const std::wstring &text, int lineSpacing, int justification,
                               bool draw) {
    if (!mFont) return 0;
    const Color original = mColor;
    // Packed before any line is written, so "^oldclr^" goes back to the starting colour even if a
    // code on an earlier line changed the current one.
    const int32_t packed = Pack(mColor, true);
    int offset = mFont->GetAscent() - mFont->GetLineSpacingOffset();
    if (lineSpacing == -1) lineSpacing = mFont->GetLineHeight();
    const int size = int(text.size());

    // A line broken at a space or a line feed is written only when it can show in the clip rectangle.
    auto writeVisible = [&](int from, int to) {
        // The clip is held in target coordinates, so the translation is added before comparing. A
        // line outside it is not written but still moves the offset on.
        const int lineY = rect.mY + offset + int(mTransY);
        if (lineY >= mClipRect.mY && lineY < mClipRect.mY + mClipRect.mHeight + lineSpacing)
            WriteString(text, rect.mX, rect.mY + offset, rect.mWidth, justification, draw, from, to - from,
                        packed);
        offset += lineSpacing;
    };

    int lineStart = 0, space = -1, lineWidth = 0;
    for (int i = 0; i < size;) {
        const wchar_t c = text[size_t(i)];
        int step = 1, charWidth = 0;
        if (c == L'\n') {
            writeVisible(lineStart, i);
            lineStart = i = i + 1;
            space = -1;
            lineWidth = 0;
            continue;
        }
        if (mColorCodes && c == L'^') {
            if (i + 1 < size && text[size_t(i) + 1] == L'^') {
                step = 2;
                charWidth = mFont->CharWidth(L'^');
            } else {
                // Skips the whole code, eight characters, without adding to the line's width.
                i += 8;
                continue;
            }
        } else {
            if (c == L' ') space = i;
            charWidth = mFont->CharWidth(c);
        }
        lineWidth += charWidth;
        if (lineWidth <= rect.mWidth) {
            i += step;
            continue;
        }
        if (space < 0) {
            // If even the line's first character is too wide, it is taken anyway, because breaking
            // before it would leave the loop at the same place forever.
            const int breakAt = i > lineStart ? i : i + step;
            const int width = WriteString(text, rect.mX, rect.mY + offset, rect.mWidth, justification, draw,
                                          lineStart, breakAt - lineStart, packed);
            if (width < 0) break; // the rest, from this line's start, becomes the last line
            offset += lineSpacing;
            lineStart = i = breakAt;
        } else {
            writeVisible(lineStart, space);
            lineStart = space + 1;
            // Spaces after the break are passed over, so the next line does not begin with them.
            // Scanning then resumes at its first character, and what followed the space is
            // measured again.
            while (lineStart < size && text[size_t(lineStart)] == L' ')
                ++lineStart;
            i = lineStart;
        }
        space = -1;
        lineWidth = 0;
    }
    // Text after the last break has not been written yet. If nothing is left but the text ended in
    // a line feed, the empty last line still counts towards the height.
    if (lineStart < size) {
        if (WriteString(text, rect.mX, rect.mY + offset, rect.mWidth, justification, draw, lineStart, -1,
                        packed) >= 0)
            offset += lineSpacing;
    } else if (size > 0 && text[size_t(size) - 1] == L'\n') {
        offset += lineSpacing;
    }
    SetColor(original);
    // The offset is already one line past the last, so one spacing comes off. With a start of 10,
    // spacing 12, two lines and descent 3, the offset reaches 34 and the height is 25.
    return mFont->GetDescent() + offset - lineSpacing;
}

// Takes the same path as drawing with draw off, so the height matches a drawn block of the same
// width, spacing and justification.
int Graphics::GetWordWrappedBlockHeight(const std::wstring &text, int width, int lineSpacing,
                                        int justification) {
    return WriteWordWrappedBlock(text, 0, 0, width, lineSpacing, justification, false);
}

// Only the rectangle's position and width matter; its height does not limit the result.
int Graphics::GetWordWrappedBlockHeightInRect(const std::wstring &text, const Rect &rect, int lineSpacing,
                                              int justification) {
    return WriteWordWrappedBlock(text, rect.mX, rect.mY, rect.mWidth, lineSpacing, justification, false);
}

} // namespace Mire
