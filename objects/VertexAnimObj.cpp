/*
 * Plays vertex animations as scene objects. Update moves the current frame forward or back by a
 * fixed step, handles looping or the end, and then shows, hides and moves the markers according to
 * their tracks; Draw renders the same frame through a 3D stage. Playback state is set by Play,
 * which has to find the animation before the rate and texture are known. One derived class varies
 * its alpha by timer, and the other turns mouse and timer events into forward and reverse playback
 * of a door.
 */
#include "objects/VertexAnimObj.h"

#include "framework/MireAppBase.h"
#include "framework/MireGraphics.h"
#include "framework/QuibApp.h"
#include "media/MireImage.h"
#include "media/MireSfxTable.h"
#include "objects/Easing.h"
#include "objects/MagicParticleEffect.h"
#include "objects/QuibScene.h"
#include "objects/VertexAnimModel.h"
#include "objects/VertexAnimationManager.h"
#include "platform/KGraphic.h"
#include "platform/KMiscTools.h"
#include "platform/KStage.h"
#include "platform/KWindow.h"
#include "platform/MireMatrix.h"
#include "platform/MireRandom.h"

#include <algorithm>
#include <cmath>

namespace Mire {

namespace {

// A track's depth on a frame is the identifier shown there; below this nothing is shown.
constexpr int kNoMarker = -1000;

void ShowObjectError(const char *text) {
    KMiscTools::showMessageBox("Err", text);
}

// Reads z of the frame's (x, y, z) triple, saturating where a cast would be undefined. It does not
// check the frame's range; UpdateMarkers clamps the frame and skips short tracks first.
int TrackId(const std::vector<float> &track, int frame) {
    const float z = track[static_cast<size_t>(frame) * 3 + 2];
    if (!(z > -2147483648.0f && z < 2147483648.0f)) return z < 0 ? INT32_MIN : INT32_MAX;
    return static_cast<int>(z);
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Marker

VertexAnimObj::Marker::Marker(QuibScene *scene, VertexAnimObj *owner, int markerId)
    : BaseGameObj(scene), mOwner(owner), mMarkerId(markerId) {
    SetSize(10, 10);
}

void VertexAnimObj::Marker::OnShow() {
    if (MagicParticleEffect *effect = mEffect.GetLive()) effect->Play();
}

void VertexAnimObj::Marker::OnHide() {
    if (MagicParticleEffect *effect = mEffect.GetLive()) effect->Stop(true);
}

// ---------------------------------------------------------------------------------------------------
// VertexAnimObj

VertexAnimObj::VertexAnimObj(QuibScene *scene) : BaseGameObj(scene), mMarkerScene(scene) {
    mTypeTag = L"VertexAnimObj";
}

VertexAnimObj::~VertexAnimObj() = default;

bool VertexAnimObj::HasPlayableAnimation() const {
    return mAnimation && mAnimation->loaded && mAnimation->frameCount > 0;
}

// The name is stored even when the lookup fails, so a later Play tries it again. Texture and rate
// are not taken here but in Play.
void VertexAnimObj::SetVertexAnimatiobName(const std::wstring &name) {
    mAnimationName = name;
    VertexAnimationManager *manager = TheVertexAnimationManager();
    mAnimation = manager ? manager->GetAnimation(name) : nullptr;
    if (!mAnimation) ShowObjectError("VertexAnimObj: wrong animationName !!!");
}

// Looks the animation up afresh and copies its rate, which GetDuration and Update use. Direction,
// looping and mLastMarkerFrame stay as they were. When the lookup fails, the object is left
// without an animation.
void VertexAnimObj::Play(float startFrame) {
    if (mAnimationName.empty()) {
        ShowObjectError("No animation name set, silly. Use PlayAnimation(animName) or "
                        "SetVertexAnimatiobName(name) before!");
        return;
    }
    VertexAnimationManager *manager = TheVertexAnimationManager();
    mAnimation = manager ? manager->GetAnimation(mAnimationName) : nullptr;
    if (!mAnimation) return;
    mTexture = mAnimation->texture;
    if (!mTexture) ShowObjectError("VertexAnimObj: wrong texture Name!!!");
    mFramesPerSecond = static_cast<float>(mAnimation->framesPerSecond);
    mPlaying = true;
    mFrame = startFrame;
}

// Tests the name before storing it, so an unknown one changes nothing.
void VertexAnimObj::PlayAnimation(const std::wstring &name, float startFrame) {
    VertexAnimationManager *manager = TheVertexAnimationManager();
    VertexAnimation *animation = manager ? manager->GetAnimation(name) : nullptr;
    if (!animation) return;
    mAnimationName = name;
    Play(startFrame);
}

void VertexAnimObj::Stop(bool rewind) {
    mPlaying = false;
    if (rewind) mFrame = 0;
}

void VertexAnimObj::ApplyAnimationBounds() {
    if (!mAnimation) return;
    SetSize(mAnimation->sizeX, mAnimation->sizeY);
    SetPos(mAnimation->xCenter, mAnimation->yCenter);
}

float VertexAnimObj::GetDuration() const {
    if (!mAnimation || mFramesPerSecond == 0) return 0;
    return static_cast<float>(mAnimation->frameCount) / mFramesPerSecond;
}

VertexAnimObj::Marker *VertexAnimObj::AddMarker(int markerId) {
    auto *marker = new Marker(mMarkerScene, this, markerId);
    if (mMarkerScene) mMarkerScene->AddToRender(0, marker);
    mMarkers.emplace_back(marker);
    return marker;
}

VertexAnimObj::Marker *VertexAnimObj::GetMarker(int markerId) const {
    for (const ObjHandle<Marker> &handle : mMarkers)
        if (Marker *marker = handle.Get(); marker && marker->mMarkerId == markerId) return marker;
    return nullptr;
}

void VertexAnimObj::Update(double t) {
    BaseGameObj::Update(t);
    // An animation whose file couldn't be read has no frames to advance through.
    if (!mPlaying || !HasPlayableAnimation()) return;
    const float last = static_cast<float>(mAnimation->frameCount - 1);
    bool ended = false;
    if (!mReverse) {
        // Each call advances by a hundredth of a second's frames whatever t is: at 25 frames per
        // second by 0.25.
        mFrame += mFramesPerSecond * 0.01f;
        if (mFrame >= last) {
            if (mLooped) {
                // UpdateMarkers walks on from this frame, so it must restart together with mFrame.
                mLastMarkerFrame = 0;
                mFrame = 0;
            } else {
                mFrame = last;
                ended = true;
            }
        }
    } else {
        mFrame -= mFramesPerSecond * 0.01f;
        if (mFrame < 0) {
            if (mLooped) {
                mLastMarkerFrame = mAnimation->frameCount - 1;
                mFrame = last;
            } else {
                mFrame = 0;
                ended = true;
            }
        }
    }
    if (ended) {
        // Cleared before the callbacks, so that a Play started from one of them is not undone.
        mPlaying = false;
        OnAnimationEnd();
        if (mListener) mListener->OnVertexAnimEnd(this);
    }
    UpdateMarkers(mFrame);
    if (mListener) mListener->OnVertexAnimFrame(this, mFrame);
}

// mTrack is -1 while a marker is hidden, so showing one twice does nothing and notifies nobody. It
// is set before the callbacks, which can thus see the marker as shown.
void VertexAnimObj::ShowMarkers(int markerId, int track, int frame) {
    for (const ObjHandle<Marker> &handle : mMarkers) {
        Marker *marker = handle.Get();
        if (!marker || marker->mMarkerId != markerId || marker->mTrack != -1) continue;
        marker->mTrack = track;
        marker->OnShow();
        OnMarkerShow(markerId, this, frame);
        if (mListener) mListener->OnVertexAnimMarkerShow(this, marker, markerId, frame);
    }
}

void VertexAnimObj::HideMarkers(int markerId, int frame) {
    for (const ObjHandle<Marker> &handle : mMarkers) {
        Marker *marker = handle.Get();
        if (!marker || marker->mMarkerId != markerId || marker->mTrack == -1) continue;
        marker->mTrack = -1;
        marker->OnHide();
        OnMarkerHide(markerId, this, frame);
        if (mListener) mListener->OnVertexAnimMarkerHide(this, marker, markerId, frame);
    }
}

// Compares the whole frame reached now (e) with that of the last call (l) and replays the
// identifier changes between them, so a step over several frames misses none. Then the shown
// markers move to their track's point for e.
void VertexAnimObj::UpdateMarkers(float frame) {
    if (!HasPlayableAnimation() || mAnimation->markerTracks.empty()) return;
    const int frames = mAnimation->frameCount;
    const int e = std::clamp(static_cast<int>(frame), 0, frames - 1);
    const int l = std::clamp(mLastMarkerFrame, 0, frames - 1);
    for (size_t i = 0; i < mAnimation->markerTracks.size(); ++i) {
        const std::vector<float> &track = mAnimation->markerTracks[i];
        if (track.size() < static_cast<size_t>(frames) * 3) continue;
        const int trackIndex = static_cast<int>(i);
        if (!mReverse && l == 0 && TrackId(track, 0) >= kNoMarker)
            ShowMarkers(TrackId(track, 0), trackIndex, e);
        if (mReverse && l == frames - 1 && TrackId(track, l) >= kNoMarker)
            ShowMarkers(TrackId(track, l), trackIndex, e);
        if (mReverse && l == 0 && TrackId(track, 0) >= kNoMarker) HideMarkers(TrackId(track, 0), e);
        // A run that has ended at frame 9 of 10 leaves l at 9. When it is played again from 0, the
        // loop below has nothing to walk, and this hides what the end left showing.
        if (!mReverse && l == frames - 1 && TrackId(track, l) >= kNoMarker) HideMarkers(TrackId(track, l), e);
        if (!mReverse) {
            // With identifiers 7, 7, 9 on frames 3 to 5, l = 3 and e = 5: frame 4 changes nothing,
            // frame 5 hides 7 and shows 9.
            for (int j = l + 1; j <= e; ++j) {
                const int before = TrackId(track, j - 1), now = TrackId(track, j);
                if (now == before) continue;
                if (before >= kNoMarker) HideMarkers(before, j - 1);
                if (now >= kNoMarker) ShowMarkers(now, trackIndex, j);
            }
        } else {
            for (int j = l - 1; j >= e; --j) {
                const int after = TrackId(track, j + 1), now = TrackId(track, j);
                if (now == after) continue;
                if (after >= kNoMarker) HideMarkers(after, j + 1);
                if (now >= kNoMarker) ShowMarkers(now, trackIndex, j);
            }
        }
        for (const ObjHandle<Marker> &handle : mMarkers) {
            Marker *marker = handle.Get();
            if (!marker || marker->mTrack != trackIndex) continue;
            const float *p = &track[static_cast<size_t>(e) * 3];
            // y is subtracted because it grows upward in a track and downward in the scene.
            marker->SetPos(mX + p[0], mY - p[1]);
        }
    }
    mLastMarkerFrame = e;
}

void VertexAnimObj::Draw(Graphics *g) {
    if (!HasPlayableAnimation() || !mAnimation->model || !mTexture || !mVisible || mAlpha <= 0 || !g) return;
    DrawModel(g);
}

void VertexAnimObj::DrawModel(Graphics *g) {
    // The application's window; a scene drawn without an application draws on the current window.
    MireAppBase *app = mScene && mScene->GetApp() ? static_cast<MireAppBase *>(mScene->GetApp()) : gApp;
    KWindow *window = app && app->GetWindow() ? app->GetWindow() : KWindow::currentWindow;
    KGraphic *picture = mTexture->GetKGraphic();
    if (!window || !picture) return;
    KModel_ext *model = mAnimation->model.get();

    g->PushState();
    g->SyncRenderTarget();
    KStage stage(window);

    const bool gui = mGuiLayer > 0;
    const SceneView &view = gui ? mScene->GetGuiView() : mScene->GetSceneView();
    float w = view.width, h = view.height;
    const float cx = view.centreX, cy = view.centreY;
    float px = cx, py = cy;
    float left = cx - w * 0.5f, top = cy - h * 0.5f, right = cx + w * 0.5f, bottom = cy + h * 0.5f;
    // Narrows the drawn area to the part of the view inside the clip, and moves its centre with
    // it. A view from 0 to 800 with a clip from 600 to 1000 gives left 600, right 800, w 200 and
    // px 700.
    if (mClipEnabled) {
        left = std::max(left, mClipLeft);
        top = std::max(top, mClipTop);
        right = std::min(right, mClipLeft + mClipWidth);
        bottom = std::min(bottom, mClipTop + mClipHeight);
        if (right <= left || bottom <= top) {
            // The state pushed above has to be popped on this way out too.
            g->PopState();
            return;
        }
        w = right - left;
        h = bottom - top;
        px = (left + right) * 0.5f;
        py = (top + bottom) * 0.5f;
    }
    Matrix4 projection, viewMatrix;
    MatrixOrtho(projection, w, h, -100, 100);
    // The world is centred on the view and y points up, hence px - cx against cy - py. When
    // clipped, the camera shifts to the middle of the remaining area.
    MatrixLookAt(Vec3{px - cx, cy - py, -1}, Vec3{px - cx, cy - py, 0}, Vec3{0, 1, 0}, viewMatrix);

    const float mx = mMirrorX ? -1.0f : 1.0f, my = mMirrorY ? -1.0f : 1.0f;
    Matrix4 scaling, rotation, translation, world;
    // Stretches the animation's stored size to the object's; a negative factor mirrors it. Scaling
    // z by 0 drops the corner depths.
    MatrixScaling(scaling, mWidth * mx / mAnimation->sizeX, mHeight * my / mAnimation->sizeY, 0);
    MatrixRotationZ(rotation, -mRotation * 3.14159f / 180.0f);
    MatrixTranslation(translation, mX - cx, cy - mY, 0);
    // Scale and rotation come before the move, so the mesh turns about its own origin and not
    // about the view's centre.
    MatrixMultiply(world, scaling, rotation);
    MatrixMultiply(world, world, translation);

    std::copy(projection.m, projection.m + 16, stage.projectionMatrix);
    std::copy(viewMatrix.m, viewMatrix.m + 16, stage.viewMatrix);

    model->setTexture(picture, 1);
    if (mAdditiveBlend) picture->setBlendMode(0);
    stage.ambientColor[0] = static_cast<float>(mRed) / 255.0f;
    stage.ambientColor[1] = static_cast<float>(mGreen) / 255.0f;
    stage.ambientColor[2] = static_cast<float>(mBlue) / 255.0f;
    stage.enableAmbientLight();
    model->alphaMultiplier = static_cast<float>(mAlpha) / 255.0f;
    // One mirrored axis reverses the winding of the triangles and needs the other front face; two
    // cancel out.
    model->setCullMode(mMirrorX == mMirrorY ? 2 : 1);

    // The projection spans the drawn area only, so the viewport must be that area too: the window's 3D
    // pass keeps the viewport but not the 2D clip.
    if (mClipEnabled) {
        const Vec2 a = mScene->ViewToScreen(left, top, gui), b = mScene->ViewToScreen(right, bottom, gui);
        window->setClipRect(true, a.x, a.y, b.x, b.y, true);
    }
    stage.beginScene();
    stage.drawModel(mFrame, world.m, model);
    // Draws the same frame a second time on top, in white light and with the glow strength as its
    // alpha.
    if (mGlow) {
        picture->setBlendMode(0);
        stage.ambientColor[0] = stage.ambientColor[1] = stage.ambientColor[2] = 1.0f;
        stage.enableAmbientLight();
        model->alphaMultiplier = static_cast<float>(mGlowStrength) / 255.0f;
        stage.drawModel(mFrame, world.m, model);
    }
    // The model belongs to the animation and the picture to the texture, so what was set on them
    // must not stay behind. Without a picture the model draws nothing.
    model->setTexture(nullptr, 1);
    stage.endScene();
    stage.disableAmbientLight();
    model->alphaMultiplier = 1.0f;
    picture->setBlendMode(1);
    window->resetView2D();
    g->PopState();
}

// ---------------------------------------------------------------------------------------------------
// VertexAnimObjLightMap

VertexAnimObjLightMap::VertexAnimObjLightMap(QuibScene *scene) : VertexAnimObj(scene) {
    mAdditiveBlend = true;
    SetAlpha(20);
}

// Stops a running oscillation and stores the two levels the timer alternates between. It starts no
// timer itself; OnAddedToRender does that, so call this before the object is added. Levels are
// kept in 8 bits, 0 to 255.
void VertexAnimObjLightMap::SetPulse(int levelA, int levelB, float baseSeconds, float extraSeconds) {
    mAlphaPulse.active = false;
    SetAlpha(levelA);
    mLevelA = static_cast<uint8_t>(levelA);
    mLevelB = static_cast<uint8_t>(levelB);
    mBaseSeconds = baseSeconds;
    mExtraSeconds = extraSeconds;
    mPulseMode = true;
}

void VertexAnimObjLightMap::OnAddedToRender() {
    mPaused = false;
    if (mPulseMode) {
        SetTimer(mBaseSeconds + static_cast<float>(CRand()) / kCRandMax, 0);
        return;
    }
    SetAlpha(20);
    OscillateAlpha(0, mLevelA, 0.2f + 0.1f * static_cast<float>(CRand()) / kCRandMax, 0);
    SetTimer(4.0 + 8.0 * static_cast<float>(CRand()) / kCRandMax, 0);
}

void VertexAnimObjLightMap::OnTimer(int timerId) {
    if (timerId != 0 || mPaused) return;
    if (mPulseMode) {
        // Fade and timer get the same length, so one fade follows another without a gap. With a
        // base of 2 and an extra of 1, each lasts 2 to 3 seconds.
        const float seconds = mBaseSeconds + RandomFloat(0, mExtraSeconds);
        FadeTo(mPhase ? mLevelB : mLevelA, seconds, 0);
        mPhase = !mPhase;
        SetTimer(seconds, 0);
        return;
    }
    // Alternates between a short phase of 0.2 to 0.4 seconds with mLevelB and a long one of 4 to
    // 12 seconds with mLevelA; each timer sets up the next.
    mAlphaPulse.active = false;
    if (!mPhase) {
        OscillateAlpha(0, mLevelB, 40.0f, 0);
        SetTimer(RandomFloat(0.2f, 0.4f), 0);
    } else {
        OscillateAlpha(0, mLevelA, RandomFloat(0.2f, 0.3f), 0);
        SetTimer(RandomFloat(4.0f, 12.0f), 0);
    }
    mPhase = !mPhase;
}

// ---------------------------------------------------------------------------------------------------
// VaoDoors

VaoDoors::VaoDoors(QuibScene *scene, const std::wstring &animationName, int layer,
                   const BaseGameObj &clickArea, CutSceneDoorListener *doorListener)
    : VertexAnimObj(scene), mDoorScene(scene), mDoorListener(doorListener),
      mDoorAnimationName(animationName) {
    if (scene) scene->AddToRender(0, this);
    SetLayer(layer);
    // Playing and stopping at once fetches the texture and rate and leaves the door on frame 0.
    // The bounds come after it, as they need the animation.
    PlayAnimation(animationName, 0);
    Stop(false);
    ApplyAnimationBounds();
    // A separate object takes the mouse, so the sensitive area can differ from the drawn door. It
    // stays disabled until SetClickable or Unblock.
    auto *area = new BaseGameObj(scene);
    if (scene) scene->AddToRender(0, area);
    area->SetPos(clickArea.mX, clickArea.mY);
    area->SetSize(clickArea.mWidth, clickArea.mHeight);
    area->SetLayer(clickArea.mLayer);
    area->SetMouseListener(static_cast<ObjMouseListener *>(this));
    area->SetMouseEnabled(false);
    mClickArea = area;
}

void VaoDoors::SetClickable(bool on) {
    if (BaseGameObj *area = mClickArea.Get()) area->SetMouseEnabled(on);
}

void VaoDoors::Unblock() {
    SetClickable(true);
    mHoverBlocked = false;
}

// Timer 0 calls Open(false). Hovering is blocked so that the mouse can't reverse the door; Unblock
// lifts that.
void VaoDoors::OpenAfter(float seconds) {
    mHoverBlocked = true;
    SetTimer(seconds, 0);
}

void VaoDoors::ShowOpen() {
    mHoverBlocked = true;
    PlayAnimation(mDoorAnimationName, mAnimation ? static_cast<float>(mAnimation->frameCount - 1) : 0);
    Stop(false);
}

void VaoDoors::ShowClosed() {
    mHoverBlocked = true;
    PlayAnimation(mDoorAnimationName, 0);
    Stop(false);
}

// Starts from the current frame, so a half-closed door turns round where it is. The remaining time
// is computed after PlayAnimation, which sets the rate: 30 frames, frame 10, 20 per second give 1
// second.
void VaoDoors::Open(bool fromMouse) {
    mReverse = false;
    PlayAnimation(mDoorAnimationName, mFrame);
    if (mPlaySound) PlaySfx(mSoundName);
    if (!mDoorListener) return;
    if (fromMouse) mDoorListener->OnDoorOpenStart();
    const float frames = mAnimation ? static_cast<float>(mAnimation->frameCount) : 0;
    mDoorListener->OnDoorOpenTime(mFramesPerSecond != 0 ? (frames - mFrame) / mFramesPerSecond : 0);
}

void VaoDoors::Close(bool fromMouse) {
    mReverse = true;
    PlayAnimation(mDoorAnimationName, mFrame);
    // Closing under the mouse is silent; a timed close sounds like the opening.
    if (!fromMouse && mPlaySound) PlaySfx(mSoundName);
    if (!mDoorListener) return;
    if (fromMouse) mDoorListener->OnDoorCloseStart();
    // Going back, the frames left are mFrame itself: frame 10 at 20 per second gives 0.5 seconds.
    mDoorListener->OnDoorCloseTime(mFramesPerSecond != 0 ? mFrame / mFramesPerSecond : 0);
}

void VaoDoors::OnMouseEnter(BaseGameObj *) {
    if (!mHoverBlocked) Open(true);
}

void VaoDoors::OnMouseLeave(BaseGameObj *) {
    if (!mHoverBlocked) Close(true);
}

void VaoDoors::OnTimer(int timerId) {
    if (timerId == 0) Open(false);
    if (timerId == 1) Close(false);
}

// Called by Update when a run ends; mReverse still tells which way it went.
void VaoDoors::OnAnimationEnd() {
    if (!mDoorListener) return;
    if (mReverse)
        mDoorListener->OnDoorClosed();
    else
        mDoorListener->OnDoorOpened();
}

} // namespace Mire
