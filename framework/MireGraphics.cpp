#include "framework/MireGraphics.h"

#include "framework/MireTransform.h"
#include "platform/KBatch.h"
#include "platform/KFactory.h"
#include "platform/KGraphic.h"
#include "platform/KWindow.h"

#include <algorithm>
#include <cmath>

namespace Mire {

namespace {

// The picture that all contexts render into; null while the back buffer is the target.
KGraphic *gRenderTarget = nullptr;

constexpr int kMaxSpans = 8192;

// The game window every context draws through (the application's window).
KWindow *GameWindow() {
    return KWindow::currentWindow;
}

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
    if (right < left || bottom < top) return false;
    const float dx = x2 - x1, dy = y2 - y1;
    float t0 = 0.0f, t1 = 1.0f;
    const float p[4] = {-dx, dx, -dy, dy};
    const float q[4] = {x1 - left, right - x1, y1 - top, bottom - y1};
    for (int i = 0; i < 4; ++i) {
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
    const float sx = x1, sy = y1;
    x1 = sx + t0 * dx;
    y1 = sy + t0 * dy;
    x2 = sx + t1 * dx;
    y2 = sy + t1 * dy;
    return true;
}

} // namespace

Rect IntersectRects(const Rect &a, const Rect &b) {
    const int x = std::max(a.mX, b.mX), y = std::max(a.mY, b.mY);
    const int w = std::min(a.mX + a.mWidth, b.mX + b.mWidth) - x;
    const int h = std::min(a.mY + a.mHeight, b.mY + b.mHeight) - y;
    if (w < 0 || h < 0) return Rect();
    return Rect(x, y, w, h);
}

Graphics::Graphics(MireImage *destination) {
    (void)destination; // pictures as targets arrive with the picture class
    if (KWindow *window = GameWindow()) {
        mGameWidth = window->getWidth();
        mGameHeight = window->getHeight();
    }
    mPen = KFactory::createKGraphic();
    mPenOwned = mPen != nullptr;
    mBatch = KFactory::createKBatch();
    if (mBatch) mBatch->reserveVertices(500, 0);
    mClipRect = Rect(0, 0, mGameWidth, mGameHeight);
}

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

void Graphics::PushState() {
    mStateStack.push_back(static_cast<const GraphicsState &>(*this));
}

void Graphics::PopState() {
    if (mStateStack.empty()) return;
    static_cast<GraphicsState &>(*this) = std::move(mStateStack.back());
    mStateStack.pop_back();
}

void Graphics::SetTransform(Transform &transform, const Matrix4 &matrix) {
    transform.UpdateMatrix();
    ClearTransforms();
    mTransformStack.push_back(matrix);
}

void Graphics::ClearTransforms() {
    mTransformStack.clear();
    if (KWindow *window = GameWindow()) window->setTransform2D(Identity().m);
}

void Graphics::PushTransform(Transform &transform, const Matrix4 &matrix) {
    transform.UpdateMatrix();
    Matrix4 combined;
    MatrixMultiply(combined, matrix, mTransformStack.empty() ? Identity() : mTransformStack.back());
    mTransformStack.push_back(combined);
}

void Graphics::PopTransform() {
    if (!mTransformStack.empty()) mTransformStack.pop_back();
}

void Graphics::Translate(int dx, int dy) {
    mTransX += float(dx);
    mTransY += float(dy);
}

void Graphics::TranslateF(float dx, float dy) {
    mTransX += dx;
    mTransY += dy;
}

Rect Graphics::TargetRect() const {
    return Rect(0, 0, mGameWidth, mGameHeight);
}

void Graphics::ClearClipRect() {
    mClipRect = TargetRect();
}

void Graphics::SetClipRect(const Rect &rect) {
    SetClipRect(rect.mX, rect.mY, rect.mWidth, rect.mHeight);
}

void Graphics::SetClipRect(int x, int y, int width, int height) {
    mClipRect = IntersectRects(TargetRect(), Rect(x + int(mTransX), y + int(mTransY), width, height));
}

void Graphics::ClipRect(const Rect &rect) {
    ClipRect(rect.mX, rect.mY, rect.mWidth, rect.mHeight);
}

void Graphics::ClipRect(int x, int y, int width, int height) {
    mClipRect = IntersectRects(mClipRect, Rect(x + int(mTransX), y + int(mTransY), width, height));
}

void Graphics::PrepareDraw() {
    if (gRenderTarget) {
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
    const Rect r = IntersectRects(Rect(x + int(mTransX), y + int(mTransY), width, height), mClipRect);
    if (r.mWidth <= 0 || r.mHeight <= 0) return;
    mPen->drawRect(float(r.mX), float(r.mY), float(r.mX + r.mWidth), float(r.mY + r.mHeight),
                   float(mColor.mRed) / 255.0f, float(mColor.mGreen) / 255.0f, float(mColor.mBlue) / 255.0f,
                   float(mColor.mAlpha) / 255.0f);
}

void Graphics::ClearRect(const Rect &rect) {
    ClearRect(rect.mX, rect.mY, rect.mWidth, rect.mHeight);
}

void Graphics::ClearRect(int x, int y, int width, int height) {
    const Color previous = mColor;
    mColor = Color(0, 0, 0, 255);
    FillRect(x, y, width, height);
    mColor = previous;
}

void Graphics::PolyFill(const Point *points, int count) {
    if (!mPen) return;
    PrepareDraw();
    if (!points || count < 1) return;

    struct Edge {
        float x, dx;
        int index; // the edge from corner index to the next one
    };
    const float tx = mTransX, ty = mTransY;
    auto cornerY = [&](int i) { return float(points[i].mY) + ty; };
    std::vector<int> order(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        order[size_t(i)] = i;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return points[a].mY < points[b].mY; });

    std::vector<Edge> active;
    auto removeEdge = [&](int index) {
        for (size_t k = 0; k < active.size(); ++k)
            if (active[k].index == index) {
                active.erase(active.begin() + std::ptrdiff_t(k));
                return;
            }
    };
    auto insertEdge = [&](int index, int row) {
        const int next = index < count - 1 ? index + 1 : 0;
        const Point &a = points[index], &b = points[next];
        const Point &upper = a.mY < b.mY ? a : b, &lower = a.mY < b.mY ? b : a;
        const float dx = float(lower.mX - upper.mX) / float(lower.mY - upper.mY);
        const float x = float(upper.mX) + tx + (float(row) + 0.5f - float(upper.mY) - ty) * dx;
        active.push_back({x, dx, index});
    };

    const int firstRow = std::max(int(std::ceil(cornerY(order.front()) - 0.5f)), mClipRect.mY);
    const int lastRow =
        std::min(int(std::floor(cornerY(order.back()) - 0.5f)), mClipRect.mY + mClipRect.mHeight - 1);
    const int clipLeft = mClipRect.mX, clipRight = mClipRect.mX + mClipRect.mWidth - 1;
    mSpans.clear();
    size_t taken = 0;
    for (int row = firstRow; row <= lastRow; ++row) {
        const float centre = float(row) + 0.5f;
        for (; taken < order.size() && cornerY(order[taken]) <= centre; ++taken) {
            const int i = order[taken];
            const int previous = i > 0 ? i - 1 : count - 1;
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
        std::sort(active.begin(), active.end(), [](const Edge &a, const Edge &b) { return a.x < b.x; });
        for (size_t k = 0; k + 1 < active.size(); k += 2) {
            const int left = std::max(int(std::ceil(active[k].x - 0.5f)), clipLeft);
            const int right = std::min(int(std::floor(active[k + 1].x - 0.5f)), clipRight);
            if (left <= right && int(mSpans.size()) < kMaxSpans * 3) {
                mSpans.push_back(row);
                mSpans.push_back(left);
                mSpans.push_back(right - left + 1);
            }
        }
        for (Edge &edge : active)
            edge.x += edge.dx;
    }

    if (mColorizeImages)
        mPen->setDrawColor(float(mColor.mRed) / 255.0f, float(mColor.mGreen) / 255.0f,
                           float(mColor.mBlue) / 255.0f, float(mColor.mAlpha) / 255.0f);
    else
        mPen->setDrawColor(1, 1, 1, 1);
    mPen->setBlendMode(BlendMode());
    mPen->setTextureFiltering(mLinearFilter);
    for (size_t k = 0; k < mSpans.size(); k += 3) {
        const float row = float(mSpans[k]), first = float(mSpans[k + 1]), length = float(mSpans[k + 2]);
        mPen->drawLine(first, row, first + length, row, float(mColor.mRed) / 255.0f,
                       float(mColor.mGreen) / 255.0f, float(mColor.mBlue) / 255.0f,
                       float(mColor.mAlpha) / 255.0f);
    }
}

} // namespace Mire
