/*
 * Keeps an object's place, look, hierarchy, timers and hit shape consistent. Children store an
 * offset in the parent's local coordinates, so setters that move or reshape a parent place its
 * children again, and inherited values are copied down the tree. Update runs the timed end, the
 * timers and the alpha pulse, while DrawObject computes the screen bounds that HitTestWindow later
 * reads. Destroy marks the object dead, releases its children, leaves its parent and hands the
 * object to the scene.
 */
#include "objects/BaseGameObj.h"

#include "framework/MireGraphics.h"
#include "objects/Easing.h"
#include "objects/ObjMouseListener.h"
#include "objects/QuibScene.h"
#include "platform/KMiscTools.h"
#include "platform/MireString.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Mire {

namespace {
constexpr float kPi = 3.1415927f;

float Radians(float degrees) {
    return degrees * kPi / 180.0f;
}
} // namespace

// Counts the edges crossed to the left of the point; an odd count means inside. An empty polygon
// gives false, because the loop never runs even though count - 1 wraps.
bool PointInPolygon(const std::vector<Vec2> &polygon, float x, float y) {
    bool inside = false;
    const size_t count = polygon.size();
    for (size_t i = 0, j = count - 1; i < count; j = i++) {
        const Vec2 &a = polygon[i], &b = polygon[j];
        // The half-open ranges count a vertex shared by two edges once, and they skip horizontal
        // edges, which would divide by zero below. On the -1..1 square this puts y = -1 inside and
        // y = 1 outside.
        if ((a.y <= y && y < b.y) || (b.y <= y && y < a.y)) {
            if (a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y) < x) inside = !inside;
        }
    }
    return inside;
}

BaseGameObj::BaseGameObj(QuibScene *scene)
    : mScene(scene), mDefaultPolygon{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}},
      mLifeToken(std::make_shared<const bool>(true)) {}

BaseGameObj::~BaseGameObj() {
    // Nobody may be left pointing at a deleted object: the scene deletes its objects in any order.
    for (BaseGameObj *child : mChildren)
        if (child->mParent == this) child->mParent = nullptr;
    mChildren.clear();
    DetachFromParent();
}

void BaseGameObj::SetPos(float x, float y) {
    // Placing the object directly ends its path movement, so code that calls SetPos while
    // following a path must hold mPathLock.
    if (!mPathLock) mMovingAlongPath = false;
    mX = x;
    mY = y;
    for (BaseGameObj *child : mChildren)
        UpdateChildPosition(child);
}

void BaseGameObj::SetSize(float width, float height) {
    mWidth = width;
    mHeight = height;
    mHalfWidth = width * 0.5f;
    mHalfHeight = height * 0.5f;
    // Child offsets are fractions of the half size: widening an unrotated parent from 50 to 100
    // moves a child at u = 1 from 25 to 50 units off the centre.
    for (BaseGameObj *child : mChildren)
        UpdateChildPosition(child);
}

void BaseGameObj::Setup(int layer, float x, float y, float width, float height) {
    SetPos(x, y);
    SetSize(width, height);
    SetLayer(layer);
}

void BaseGameObj::SetLayer(int layer) {
    if (!mInScene || !mScene) {
        mLayer = layer;
        return;
    }
    // mLayer still holds the old layer during this call and changes only if the scene accepts the
    // move, so the field and the scene's own order stay in step.
    if (mScene->SetObjectLayer(this, layer)) {
        mLayer = layer;
        mScene->OnObjectLayerChanged(this, layer);
    } else {
        KMiscTools::showMessageBox("Err", "Error BaseGameObj::SetLayer");
    }
}

void BaseGameObj::SetRotation(float degrees) {
    mRotation = degrees;
    mSin = std::sin(Radians(degrees));
    mCos = std::cos(Radians(degrees));
    for (BaseGameObj *child : mChildren) {
        // An inheriting child takes the parent's angle itself, not a sum with its own. The others
        // keep their angle but are still placed again, since their offset turns with the parent.
        if (child->mInheritRotation) child->SetRotation(degrees);
        UpdateChildPosition(child);
    }
}

void BaseGameObj::SetMirror(bool mirrorX, bool mirrorY) {
    mMirrorX = mirrorX;
    mMirrorY = mirrorY;
    for (BaseGameObj *child : mChildren) {
        if (child->mInheritMirrorVisible) child->SetMirror(mirrorX, mirrorY);
        UpdateChildPosition(child);
    }
}

void BaseGameObj::SetColor(int red, int green, int blue, int alpha) {
    mRed = red;
    mGreen = green;
    mBlue = blue;
    mAlpha = alpha;
    for (BaseGameObj *child : mChildren) {
        if (!child->mInheritColor) continue;
        // The alpha-only flag keeps the child's red, green and blue. In both cases the parent's
        // alpha replaces the child's instead of scaling it.
        if (child->mInheritAlphaOnly)
            child->SetColor(child->mRed, child->mGreen, child->mBlue, alpha);
        else
            child->SetColor(red, green, blue, alpha);
    }
}

// The flag is copied down, so showing a parent also shows an inheriting child that had been hidden
// by itself.
void BaseGameObj::SetVisible(bool visible) {
    mVisible = visible;
    for (BaseGameObj *child : mChildren)
        if (child->mInheritMirrorVisible) child->SetVisible(visible);
}

void BaseGameObj::SetAdditive(bool on) {
    mGlow = on;
    for (BaseGameObj *child : mChildren)
        if (child->mInheritMirrorVisible) child->SetAdditive(on);
}

namespace {
// A rectangle given by its centre, stored by its top-left corner.
void StoreCentred(float centreX, float centreY, float width, float height, float &left, float &top,
                  float &storedWidth, float &storedHeight) {
    // A centre of 100 with a width of 40 stores a left edge of 80.
    left = centreX - width * 0.5f;
    top = centreY - height * 0.5f;
    storedWidth = width;
    storedHeight = height;
}
} // namespace

void BaseGameObj::SetClipRect(float centreX, float centreY, float width, float height) {
    StoreCentred(centreX, centreY, width, height, mClipLeft, mClipTop, mClipWidth, mClipHeight);
    mClipEnabled = true;
}

void BaseGameObj::SetHitRect(float centreX, float centreY, float width, float height) {
    StoreCentred(centreX, centreY, width, height, mHitRectLeft, mHitRectTop, mHitRectWidth, mHitRectHeight);
    mHitRectEnabled = true;
}

void BaseGameObj::SetName(const std::string &name) {
    mName = WidenString(name);
}

std::string BaseGameObj::GetName() const {
    return NarrowString(mName);
}

// Reads pairs, so "-1,-1,1,-1,0,1" gives three corners. With fewer than three corners HitTest
// falls back to the default square.
void BaseGameObj::SetHitPolygon(const std::string &numbers) {
    mHitPolygon.clear();
    std::vector<float> values;
    size_t pos = 0;
    // The <= lets an empty last token through; pos then becomes size + 1 and ends the loop.
    while (pos <= numbers.size()) {
        size_t comma = numbers.find(',', pos);
        if (comma == std::string::npos) comma = numbers.size();
        const std::wstring token = Trim(WidenString(numbers.substr(pos, comma - pos)));
        double value = 0;
        // Skipped tokens leave no gap, so an empty or unreadable number shifts the pairing of all
        // that follow.
        if (!token.empty() && ParseDouble(token, value)) values.push_back(float(value));
        pos = comma + 1;
    }
    for (size_t i = 0; i + 1 < values.size(); i += 2)
        mHitPolygon.push_back(Vec2{values[i], values[i + 1]});
    if (values.size() % 2 != 0) KMiscTools::showMessageBox("Err", "Dizainer Poc!!! Prover Colisii");
}

// Undoes LocalToScene in reverse order: rotation about the pivot, then scale, then mirroring. For
// an unrotated 40 x 20 object centred at (100, 50), the point (110, 45) becomes (0.5, -0.5), or
// (-0.5, -0.5) when mirrored in x.
Vec2 BaseGameObj::SceneToLocal(float x, float y) const {
    float px = x, py = y;
    if (std::fabs(mRotation) > 1e-5f) {
        const float pivotX = mX + mPivotU * mHalfWidth, pivotY = mY + mPivotV * mHalfHeight;
        const float dx = x - pivotX, dy = y - pivotY;
        px = pivotX + dx * mCos + dy * mSin;
        py = pivotY + dy * mCos - dx * mSin;
    }
    Vec2 local;
    // A zero-sized object maps every point to 0 on that axis instead of dividing by zero.
    local.x = mHalfWidth != 0 ? (px - mX) / mHalfWidth : 0.0f;
    local.y = mHalfHeight != 0 ? (py - mY) / mHalfHeight : 0.0f;
    if (mMirrorX) local.x = -local.x;
    if (mMirrorY) local.y = -local.y;
    return local;
}

Vec2 BaseGameObj::LocalToScene(float u, float v) const {
    if (mMirrorX) u = -u;
    if (mMirrorY) v = -v;
    Vec2 point{mX + mHalfWidth * u, mY + mHalfHeight * v};
    if (!FloatIsZero(mRotation)) {
        const float pivotX = mX + mPivotU * mHalfWidth, pivotY = mY + mPivotV * mHalfHeight;
        const float dx = point.x - pivotX, dy = point.y - pivotY;
        // With y growing downwards this turns clockwise: at 90 degrees, local (1, 0) of a 40-wide
        // object centred at (100, 50) lands at (100, 70) when the pivot is the centre.
        point.x = pivotX + dx * mCos - dy * mSin;
        point.y = pivotY + dx * mSin + dy * mCos;
    }
    return point;
}

// Measures whole units from the left or top edge and drops the fraction. With a width of 50, u =
// 0.33 is 33.25 units, cut to 33, which gives 0.32. An axis without a positive size passes through
// unchanged.
Vec2 BaseGameObj::SnapToPixelGrid(float u, float v) const {
    Vec2 snapped{u, v};
    if (mWidth > 0) snapped.x = std::trunc((u + 1.0f) * mWidth * 0.5f) / mWidth * 2.0f - 1.0f;
    if (mHeight > 0) snapped.y = std::trunc((v + 1.0f) * mHeight * 0.5f) / mHeight * 2.0f - 1.0f;
    return snapped;
}

bool BaseGameObj::AttachToParent(BaseGameObj *parent, bool inheritRotation, bool inheritMirrorVisible,
                                 bool inheritColor, bool ownedByParent, float u, float v) {
    // An object has one parent at a time, so moving it to another requires DetachFromParent first.
    if (!parent || mParent || parent == this) return false;
    mInheritRotation = inheritRotation;
    mInheritMirrorVisible = inheritMirrorVisible;
    mInheritColor = inheritColor;
    mOwnedByParent = ownedByParent;
    mLocalU = u;
    mLocalV = v;
    mParent = parent;
    parent->mChildren.push_back(this);
    // mFollowHorizontalOnly is read here and mInheritAlphaOnly below; neither is a parameter, so
    // set them before attaching.
    parent->UpdateChildPosition(this);
    if (inheritRotation) SetRotation(parent->mRotation);
    if (inheritMirrorVisible) {
        SetMirror(parent->mMirrorX, parent->mMirrorY);
        SetVisible(parent->mVisible);
    }
    if (inheritColor) {
        if (mInheritAlphaOnly)
            SetColor(mRed, mGreen, mBlue, parent->mAlpha);
        else
            SetColor(parent->mRed, parent->mGreen, parent->mBlue, parent->mAlpha);
    }
    return true;
}

bool BaseGameObj::AttachToParentAt(BaseGameObj *parent, float u, float v, bool inheritRotation,
                                   bool inheritMirrorVisible, bool inheritColor) {
    if (!AttachToParent(parent, inheritRotation, inheritMirrorVisible, inheritColor, true, u, v)) return false;
    // Snapping follows the attach because only a successful attach proves parent is not null. It
    // uses the parent's size at this moment; later resizing doesn't snap again.
    const Vec2 snapped = parent->SnapToPixelGrid(u, v);
    mLocalU = snapped.x;
    mLocalV = snapped.y;
    parent->UpdateChildPosition(this);
    return true;
}

void BaseGameObj::DetachFromParent() {
    if (!mParent) return;
    auto &siblings = mParent->mChildren;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    mParent = nullptr;
}

void BaseGameObj::UpdateChildPosition(BaseGameObj *child) {
    const Vec2 p = LocalToScene(child->mLocalU, child->mLocalV);
    // SetPos carries the move on to the child's own children. A child that follows only
    // horizontally keeps its present y.
    child->SetPos(p.x, child->mFollowHorizontalOnly ? child->mY : p.y);
}

// Ends the owned children, deepest first, and merely unlinks the others, which live on without a
// parent.
void BaseGameObj::ReleaseChildren() {
    // The loop walks a copy so that changes to mChildren during the scene calls can't invalidate
    // it.
    const std::vector<BaseGameObj *> children = mChildren;
    for (BaseGameObj *child : children) {
        if (!child->mOwnedByParent || child->mDead) continue;
        child->ReleaseChildren();
        if (child->mScene) child->mScene->DestroyObject(child);
        // This write comes after DestroyObject, so the scene must keep the child's memory valid
        // until later. The flag also turns a later Destroy on the child into a no-op.
        child->mDead = true;
    }
    for (BaseGameObj *child : mChildren)
        child->mParent = nullptr;
    mChildren.clear();
}

void BaseGameObj::AddToRender(int guiLayer) {
    if (mScene) mScene->AddToRender(guiLayer, this);
}

void BaseGameObj::Destroy() {
    if (mDead) return;
    // Set first, so a nested or repeated call returns at once and the scene is told only once from
    // here.
    mDead = true;
    ReleaseChildren();
    DetachFromParent();
    if (mScene) mScene->DestroyObject(this);
}

void BaseGameObj::DestroyAfter(double seconds) {
    // An absolute time on the clock GetTime picks now; settle the GUI layer and clock flag
    // beforehand, or Update may compare it with another clock.
    mDestroyTime = GetTime() + seconds;
    mTimedDestroy = true;
}

double BaseGameObj::GetTime() const {
    if (!mScene) return 0;
    if (mGuiLayer == 4) return mScene->GetTopLayerClock();
    if (mGuiLayer <= 0 && !mUsesGuiClock) return mScene->GetSceneClock();
    return mScene->GetGuiClock();
}

void BaseGameObj::RegisterFocusListener() {
    if (mScene) mScene->AddFocusListener(this);
}

void BaseGameObj::SetTimer(double delay, int timerId) {
    SetNamedTimer(delay, timerId, std::string());
}

void BaseGameObj::SetNamedTimer(double delay, int timerId, const std::string &name) {
    // GetTime chooses its clock by mGuiLayer, so a deadline taken too early may be measured on a
    // different clock from the one Update receives. The timer is set even after the warning.
    if (!mAddedToRender)
        KMiscTools::showMessageBox("Warning", "BaseGameObj::SetTimer called before add to render");
    mTimers.Set(timerId, GetTime() + delay, name);
}

bool BaseGameObj::KillTimer(int timerId) {
    return mTimers.Kill(timerId);
}

void BaseGameObj::OscillateAlpha(int low, int high, float k1, float k2) {
    mAlphaPulse.low = low;
    mAlphaPulse.high = high;
    mAlphaPulse.k1 = k1;
    mAlphaPulse.k2 = k2;
    mAlphaPulse.start = GetTime();
    mAlphaPulse.active = true;
}

void BaseGameObj::Update(double t) {
    // Checked first so that no timer or pulse runs on an object whose time is up.
    if (mTimedDestroy && SceneTimerList::Reached(t, mDestroyTime)) {
        Destroy();
        return;
    }
    // Kills are applied before a due timer is taken, so a timer killed since the last step doesn't
    // fire.
    mTimers.ApplyKills();
    TimerEvent fired(0, 0);
    // At most one timer fires per call; others that are due wait for later updates. Both handlers
    // get the same event, and one set through SetTimer carries an empty name.
    if (mTimers.TakeDue(t, fired)) {
        OnTimer(fired.timerId);
        OnNamedTimer(fired.timerId, fired.name);
    }
    if (mAlphaPulse.active) {
        const double d = t - mAlphaPulse.start;
        // k1 is the starting frequency in cycles per second and k2 changes it over time. With low
        // 0 and high 255, d = 0 gives a wave of 0 and an alpha of 127, cut from 127.5.
        const double wave = std::sin(2.0 * double(kPi) * d * (mAlphaPulse.k1 + mAlphaPulse.k2 * d));
        const int alpha = int(std::trunc((mAlphaPulse.high - mAlphaPulse.low) * (wave + 1.0) * 0.5 + mAlphaPulse.low));
        SetColor(mRed, mGreen, mBlue, alpha);
    }
}

void BaseGameObj::SetMouseListener(ObjMouseListener *listener) {
    // Null is ignored, so this call can't remove a listener.
    if (!listener) return;
    mMouseListener = listener;
    mMouseEnabled = true;
    // Only objects in GUI layer 0 join the scene's mouse list here; for the other layers the flag
    // alone is set.
    if (mGuiLayer == 0 && mScene && !mScene->AddToMouseEventList(this))
        KMiscTools::showMessageBox("Error", "BaseGameObj::SetMouseListener- Failed add obj to MouseEventSceneList");
}

void BaseGameObj::SetMouseEnabled(bool enabled) {
    if (!mMouseListener) return;
    if (mGuiLayer != 0 || !mScene) {
        mMouseEnabled = enabled;
        return;
    }
    if (enabled) {
        mScene->AddToMouseEventList(this);
        mMouseEnabled = true;
        return;
    }
    // The leave event goes out before the object drops off the list, so a listener that saw the
    // pointer enter isn't left in a hover state.
    if (mHovered) {
        mHovered = false;
        mMouseListener->OnMouseLeave(this);
    }
    mScene->RemoveFromMouseEventList(this);
    mMouseEnabled = false;
}

void BaseGameObj::SetMouseBlocking(bool blocking) {
    mMouseBlocking = blocking;
    // Blocking needs an object that takes part in mouse handling, so one without a listener gets
    // the shared null listener, whichever value is passed.
    if (!mMouseListener) SetMouseListener(ObjMouseListener::GetNullListener());
}

bool BaseGameObj::HitTest(float viewX, float viewY) const {
    const Vec2 local = SceneToLocal(viewX, viewY);
    if (mPixelMask && mMaskWidth > 0 && mMaskHeight > 0) {
        if (local.x < -1 || local.x > 1 || local.y < -1 || local.y > 1) return false;
        // The clamp matters at local 1, which would give a column one past the end. In a mask 4
        // wide and 8 high, local (0, 0) is column 2, row 4.
        const int column = std::clamp(int((local.x + 1) * 0.5f * mMaskWidth), 0, mMaskWidth - 1);
        const int row = std::clamp(int((local.y + 1) * 0.5f * mMaskHeight), 0, mMaskHeight - 1);
        // The mask is stored column by column, so that example reads index 2 * 8 + 4 = 20. Only
        // values above 10 count as a hit.
        return mPixelMask[size_t(column) * size_t(mMaskHeight) + size_t(row)] > 10;
    }
    return PointInPolygon(mHitPolygon.size() >= 3 ? mHitPolygon : mDefaultPolygon, local.x, local.y);
}

bool BaseGameObj::HitTestWindow(float windowX, float windowY, float viewX, float viewY) const {
    // The hit rectangle is in view units and replaces both the bounds and the shape test.
    if (mHitRectEnabled)
        return viewX >= mHitRectLeft && viewX < mHitRectLeft + mHitRectWidth && viewY >= mHitRectTop &&
               viewY < mHitRectTop + mHitRectHeight;
    // These bounds date from the last DrawObject call, so a move shows up here only after the next
    // draw.
    if (windowX < mBoundsX || windowX >= mBoundsX + mBoundsWidth || windowY < mBoundsY ||
        windowY >= mBoundsY + mBoundsHeight)
        return false;
    return HitTest(viewX, viewY);
}

void BaseGameObj::DrawObject(Graphics *g, float widgetWidth, float widgetHeight) {
    if (mDead || !mScene) return;
    if (mGuiLayer <= 0 && mScene->HideSceneLayer && !mDrawWhileSceneHidden) return;
    const bool gui = mGuiLayer > 0;
    const SceneView &view = gui ? mScene->GetGuiView() : mScene->GetSceneView();
    // Screen place and bounds are refreshed before culling, so HitTestWindow has current values
    // even for an object that isn't drawn.
    const Vec2 centre = mScene->ViewToScreen(mX, mY, gui);
    mScreenX = centre.x;
    mScreenY = centre.y;
    mScreenWidth = view.scaleX * mWidth;
    mScreenHeight = view.scaleY * mHeight;
    mScreenHalfWidth = mScreenWidth * 0.5f;
    mScreenHalfHeight = mScreenHeight * 0.5f;
    if (FloatIsZero(mRotation)) {
        mBoundsX = mScreenX - mScreenHalfWidth;
        mBoundsY = mScreenY - mScreenHalfHeight;
        mBoundsWidth = mScreenWidth;
        mBoundsHeight = mScreenHeight;
    } else {
        // A rotated object gets the upright box around its four corners: a 50 x 50 square turned
        // by 45 degrees has bounds about 70.7 wide at scale 1. The first corner seeds all four
        // limits.
        float left = 0, top = 0, right = 0, bottom = 0;
        for (size_t i = 0; i < mDefaultPolygon.size(); ++i) {
            const Vec2 corner = LocalToScene(mDefaultPolygon[i].x, mDefaultPolygon[i].y);
            const Vec2 p = mScene->ViewToScreen(corner.x, corner.y, gui);
            if (i == 0 || p.x < left) left = p.x;
            if (i == 0 || p.x > right) right = p.x;
            if (i == 0 || p.y < top) top = p.y;
            if (i == 0 || p.y > bottom) bottom = p.y;
        }
        mBoundsX = left;
        mBoundsY = top;
        mBoundsWidth = right - left;
        mBoundsHeight = bottom - top;
    }
    // The widget's own clip stays in force: the object's clip is taken back with the saved state.
    if (mClipEnabled) {
        g->PushState();
        const Vec2 corner = mScene->ViewToScreen(mClipLeft, mClipTop, gui);
        g->ClipRect(int(corner.x), int(corner.y), int(mClipWidth * view.scaleX), int(mClipHeight * view.scaleY));
    }
    // An object that merely touches the widget's edge counts as off screen.
    const bool onScreen = mBoundsX < widgetWidth && mBoundsX + mBoundsWidth > 0 && mBoundsY < widgetHeight &&
                          mBoundsY + mBoundsHeight > 0;
    if (!mCullOffscreen || onScreen) {
        Draw(g);
        DrawDebug(g);
    }
    if (mClipEnabled) g->PopState();
}

Vec2 ScenePointToObjectLocal(const BaseGameObj *obj, float x, float y) {
    return obj->SceneToLocal(x, y);
}

void AttachChildAt(BaseGameObj *parent, BaseGameObj *child, bool inheritColor, float u, float v) {
    // The child is owned but keeps its own rotation, mirroring and visibility; AttachToParent
    // rejects a null parent.
    if (child) child->AttachToParent(parent, false, false, inheritColor, true, u, v);
}

void AttachKeepingPosition(BaseGameObj *parent, BaseGameObj *child) {
    if (!parent || !child) return;
    // Converting the present centre to the parent's local coordinates makes the attach put it back
    // where it was: a child at (125, 100) on an unrotated, unmirrored 50 x 50 parent at (100, 100)
    // gets the offset (1, 0).
    const Vec2 local = parent->SceneToLocal(child->mX, child->mY);
    child->AttachToParent(parent, true, true, false, true, local.x, local.y);
}

} // namespace Mire
