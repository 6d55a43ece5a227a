/*
 * Runs the hint button as a small state machine over a saved charge. Each update advances the
 * charge or the current state first, then derives the particles, the red eyes, the word, the glow
 * and the liquid level from the result. A press counts only in the ready state and goes to the
 * listener, whose answer decides whether the charge is spent and whether a particle flight starts.
 * The flight reports its arrival back to its holder, which then plays the circle at the target.
 */
#include "gameui/HintPanelBtn.h"

#include "framework/MireProfile.h"
#include "gameui/GameUi.h"
#include "gameui/HardMode.h"
#include "media/MireSfxTable.h"
#include "objects/QuibScene.h"
#include "scenes/HintPanelBtnListener.h"
#include "scenes/KeySceneBase.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace Mire {

namespace {

constexpr float kHomeX = 1127, kHomeY = 687;
constexpr float kFull = 360;

// The liquid surface: x, width and height at the charge fraction row / 150, following the sphere's
// outline through its widest rows.
struct SurfaceRow {
    float x, width, height;
};
SurfaceRow SurfaceAt(int row) {
    struct Knot {
        int row;
        float width, height;
    };
    static constexpr Knot kKnots[] = {
        {0, 65.5f, 23}, {37, 117.5f, 44.5f}, {75, 114.5f, 42}, {150, 40.5f, 13}};
    // Row 56, for instance, lies between knots 37 and 75: f = 19 / 38 = 0.5, so the width is 116
    // and the height 43.25.
    row = std::clamp(row, 0, 150);
    for (size_t i = 1; i < std::size(kKnots); ++i) {
        const Knot &a = kKnots[i - 1], &b = kKnots[i];
        if (row > b.row) continue;
        const float f = float(row - a.row) / float(b.row - a.row);
        return {1074, a.width + (b.width - a.width) * f, a.height + (b.height - a.height) * f};
    }
    return {1074, 40.5f, 13};
}

} // namespace

HintParticleEffect::MyPartEffect::MyPartEffect(QuibScene *scene, const std::wstring &name,
                                               HintParticleEffect *holder)
    : MagicParticleEffect(scene, name), mHolder(holder) {
    SetSize(200, 200);
}

// The circle is of this class too, so the holder is told only when the part that finished moving
// is its fly effect.
void HintParticleEffect::MyPartEffect::OnMoveDone() {
    if (HintParticleEffect *holder = mHolder.GetLive(); holder && holder->GetFlyEffect() == this)
        holder->OnArrived();
}

HintParticleEffect::HintParticleEffect(QuibScene *scene) : BaseGameObj(scene) {
    scene->AddToRender(4, this);
    auto *fly = new MyPartEffect(scene, L"hint_fly", this);
    scene->AddToRender(4, fly);
    fly->SetLoopMode(1);
    fly->SetEmitterModes();
    fly->Stop(true);
    mFly = fly;
    auto *circle = new MyPartEffect(scene, L"hint_circle", this);
    scene->AddToRender(4, circle);
    circle->SetLoopMode(0);
    circle->Stop(true);
    mCircle = circle;
}

void HintParticleEffect::UpdateTweens(float ticks) {
    BaseGameObj::UpdateTweens(ticks);
    if (MyPartEffect *fly = mFly.GetLive()) mScene->BringToFront(fly);
    if (MyPartEffect *circle = mCircle.GetLive()) mScene->BringToFront(circle);
}

// The target is kept because the circle is placed there only on arrival. A circle still playing
// from an earlier flight is stopped, so the same effect can be launched again.
void HintParticleEffect::Fly(bool destroyWhenDone, float x, float y) {
    mTarget = {x, y};
    mDestroyWhenDone = destroyWhenDone;
    if (MyPartEffect *fly = mFly.GetLive()) {
        fly->SetPos(1124, 768);
        fly->Stop(true);
        fly->Play();
        fly->MoveTo(5, true, x, y);
    }
    if (MyPartEffect *circle = mCircle.GetLive()) circle->Stop(true);
}

// With mDestroyWhenDone the holder goes at once, while its two parts, which are not attached to
// it, get a delay of 8 so the particles already out can finish. Otherwise all three stay for the
// next flight.
void HintParticleEffect::OnArrived() {
    MyPartEffect *fly = mFly.GetLive();
    MyPartEffect *circle = mCircle.GetLive();
    if (fly) fly->Stop(false);
    if (circle) {
        circle->SetPos(mTarget.x, mTarget.y);
        circle->Play();
    }
    if (!mDestroyWhenDone) return;
    Destroy();
    if (fly) fly->DestroyAfter(8);
    if (circle) circle->DestroyAfter(8);
}

HintPanelBtn::StrategicGuide::StrategicGuide(QuibScene *scene) : AnimSprite(scene) {
    SetMouseListener(this);
}

// Opens the guide on a single click of button 0, and only in a HoGameScene while no item is in
// hand.
void HintPanelBtn::StrategicGuide::OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) {
    if (button != 0 || clickCount != 1) return;
    auto *scene = dynamic_cast<HoGameScene *>(mScene);
    if (!scene || !KeySceneBase::IsHandEmpty(scene)) return;
    if (GameUi *ui = GameUi::Get()) ui->OpenStrategicGuide(scene);
}

// Puts a part into layer 4 at scene coordinates and attaches it at the matching local offset, so
// that it follows the button's slides. The button's own Setup has to come first, since the offset
// is measured from the button. Particle effects take no image, hence the compile-time check.
template <class T>
T *HintPanelBtn::AddPart(T *part, const wchar_t *image, float x, float y, float width, float height) {
    mScene->AddToRender(4, part);
    part->Setup(0, x, y, width, height);
    if constexpr (std::is_base_of_v<AnimSprite, T>) {
        if (image) part->SetStaticImage(image);
    }
    const Vec2 local = SceneToLocal(x, y);
    part->AttachToParent(this, false, false, false, true, local.x, local.y);
    return part;
}

// From empty, the charge needs 360 / 0.1 = 3600 ticks in casual mode and 360 / 0.03 = 12000 at the
// slower rate.
HintPanelBtn::HintPanelBtn(QuibScene *scene, const std::wstring &keyPrefix, bool isHintButton,
                           HintPanelBtn_listener *listener)
    : AnimSprite(scene), mState(keyPrefix + L"HINT_PANEL_BTN_STATE", 0),
      mFill(keyPrefix + L"HINT_PANEL_BTN_FILL", 0), mGlowPhase(keyPrefix + L"HINT_HINT_ALPHA", 0),
      mSin1(keyPrefix + L"HINT_PANEL_SIN1", 0), mSin2(keyPrefix + L"HINT_PANEL_SIN2", 0),
      mSin3(keyPrefix + L"HINT_PANEL_SIN3", 0), mLight(keyPrefix + L"HINT_LIGHT_ALPHA", 0),
      mIsHintButton(isHintButton), mRate(HardMode::GetMode() == kGameModeCasual ? 0.1f : 0.03f),
      mListener(listener) {
    Setup(0, kHomeX, kHomeY, 218, 162);

    // The parts added before the button itself lie behind the skull, those added after it lie in
    // front. Moving a part across the AddToRender of the button changes what covers what.
    mBackPlate = AddPart(new AnimSprite(scene), L"IMAGE_HINT_SKULL_BACK2", 1119, 727, 204, 82);
    mLiquid = AddPart(new AnimSprite(scene), L"IMAGE_sphere_f", 1085, 703, 120, 118);
    AnimSprite *surface = AddPart(new AnimSprite(scene), nullptr, 1074, 735, 65.5f, 23);
    surface->SetAnimation(L"ANIM_hint_water", true);
    mSurface = surface;
    auto *particles = AddPart(new MagicParticleEffect(scene, L"hint_maiage"), nullptr, 1085, 700, 50, 50);
    particles->SetLoopMode(1);
    particles->Stop(true);
    mReadyParticles = particles;

    scene->AddToRender(4, this);
    SetStaticImage(L"IMAGE_HINT_SKULL");
    SetMouseListener(this);
    SetMouseEnabled(true);

    AnimSprite *eyes = AddPart(new AnimSprite(scene), L"IMAGE_GameSceneGui_hint-red_lm", 1087, 677, 86, 58);
    eyes->SetAlpha(0);
    mRedEyes = eyes;
    AnimSprite *dark =
        isHintButton
            ? AddPart(new AnimSprite(scene), L"IMAGE_GameSceneGui_hint-darkhint_f", 1079, 740, 96, 56)
            : AddPart(new AnimSprite(scene), L"IMAGE_GameSceneGui_hint-skipblack", 1094, 739, 90, 58);
    AnimSprite *bright =
        isHintButton ? AddPart(new AnimSprite(scene), L"IMAGE_GameSceneGui_hint-hint_f", 1083, 732, 130, 72)
                     : AddPart(new AnimSprite(scene), L"IMAGE_GameSceneGui_hint-skip", 1094, 737, 96, 62);
    dark->SetRotation(-8);
    bright->SetRotation(-8);
    mDarkWord = dark;
    mBrightWord = bright;
    AnimSprite *light = AddPart(new AnimSprite(scene), L"IMAGE_hint-eyeslight_lm2", 1085, 681, 48, 14);
    light->SetAlpha(0);
    mEyesLight = light;
    // HintParticleEffect enters the render layer in its own constructor, so it is attached by hand
    // here: AddPart would add it a second time.
    auto *flight = new HintParticleEffect(scene);
    flight->Setup(0, 1085, 681, 50, 50);
    const Vec2 flightAt = SceneToLocal(1085, 681);
    flight->AttachToParent(this, false, false, false, true, flightAt.x, flightAt.y);
    mFlight = flight;
    auto *guide = new StrategicGuide(scene);
    mGuide = AddPart(guide, L"IMAGE_MirethorneCe_strtegic-guide_f", 1086, 738, 204, 60);
    // Drawn over the lower part of the skull: where the guide button is drawn, the press is the guide's
    // alone and asks for no hint.
    guide->SetMouseBlocking(true);
    guide->SetMouseEnabled(true);

    if (Profile::GetInstance()->GetSaveSlot() == 3) SetPos(-5000, 0);
    // A charge restored from the saved values is dropped in hardcore mode. As Charge adds nothing
    // there and MakeReady returns early, the button then stays in the charging state.
    if (HardMode::GetMode() == kGameModeHardcore) ResetCharge();
}

// Goes through the charging state because only that branch of Charge tests for a full sphere.
// Clearing the mute flag, which starts out set, lets the sound play once for this call; a charge
// that fills by itself stays silent.
void HintPanelBtn::MakeReady() {
    if (HardMode::GetMode() == kGameModeHardcore) return;
    mReadySoundMuted = false;
    mFill.Set(kFull);
    mState.Set(kHintCharging);
}

void HintPanelBtn::ResetCharge() {
    mState.Set(kHintCharging);
    mFill.Set(0);
}

// Steps the cycle charging, ready, spent, draining and back to charging. Only the growth of the
// charge depends on the enable flags and the mode; the other steps run on regardless.
void HintPanelBtn::Charge(float t) {
    switch (mState.value) {
    case kHintCharging:
        if (mChargingEnabled && mEnabled && HardMode::GetMode() != kGameModeHardcore)
            mFill.Set(mFill.value + t * mRate);
        // Tested outside the condition above, so a charge filled by MakeReady becomes ready even
        // while charging is switched off.
        if (mFill.value >= kFull) {
            if (!mReadySoundMuted) {
                PlaySfx("misc/hint_ready");
                mReadySoundMuted = true;
            }
            mFill.Set(kFull);
            mState.Set(kHintReady);
            // A pointer already resting on the button gets its highlight now. The state must be
            // set before this, since OnMouseMove checks it.
            if (mPointerOver) OnMouseMove(this, 0, 0);
            mSin1.Set(0);
            mSin2.Set(0);
            mSin3.Set(0);
        }
        break;
    case kHintReady: {
        mSin1.Set(mSin1.value + t * 0.01f);
        mSin2.Set(mSin2.value + t * 0.03f);
        mSin3.Set(mSin3.value + t * 0.005f);
        // The three waves add up to at most 170 and the base is 255 - 170 = 85, so the light
        // swings between 85 and 255. It starts at about 85, because the phases are zeroed on
        // becoming ready.
        const float light = std::fabs(std::sin(mSin2.value)) * 20 + std::fabs(std::sin(mSin1.value)) * 100 +
                            std::fabs(std::sin(mSin3.value)) * 50 + 255 - 170;
        mLight.Set(std::min(light, 255.0f));
        break;
    }
    // The falling light times this state: from 255 at 10 per tick it drops below zero on the 26th
    // tick, and the draining begins.
    case kHintSpent:
        mLight.Set(mLight.value - t * 10);
        if (mLight.value < 0) {
            mLight.Set(0);
            mState.Set(kHintDraining);
        }
        break;
    // A full sphere empties at 5 per tick, so 360 lasts 72 ticks, and the next one goes below zero
    // and restarts the charging.
    case kHintDraining:
        mFill.Set(mFill.value - t * 5);
        if (mFill.value < 0) {
            mFill.Set(0.1f);
            mState.Set(kHintCharging);
        }
        break;
    default:
        break;
    }
}

// mVisualPhase is 0 before the first update, 1 while not ready and 2 while ready. It isn't saved,
// so a new button finds its look from the restored state. The bright word is uncovered from the
// left with the charge: 180 of 360 shows half of it.
void HintPanelBtn::UpdateWordAndGlow(float t) {
    AnimSprite *bright = mBrightWord.GetLive();
    AnimSprite *dark = mDarkWord.GetLive();
    AnimSprite *light = mEyesLight.GetLive();
    const bool ready = mState.value == kHintReady;
    if (bright) bright->ShowLeftPart(mFill.value / kFull);
    if (mVisualPhase == 2) {
        if (!ready) {
            if (bright) bright->FadeTo(255, 0.3f, 0);
            mGlowPhase.Set(0);
            if (light) light->FadeTo(0, 0.3f, 0);
            mVisualPhase = 1;
            return;
        }
        mGlowPhase.Set(mGlowPhase.value + t * 0.01f);
        // The glow pulses between 0 and 155. At 0.01 per tick it takes about 157 ticks from dark
        // to brightest.
        if (light) light->SetAlpha(int(std::floor(std::fabs(std::sin(mGlowPhase.value)) * 155)));
        return;
    }
    if (ready) {
        if (bright) {
            bright->SetAlpha(255);
            bright->ShowLeftPart(1);
        }
        mVisualPhase = 2;
    } else if (mVisualPhase == 0) {
        if (dark) dark->SetAlpha(255);
        mVisualPhase = 1;
    }
}

// Places the surface by the charge and cuts the liquid off at that height. At home and half full
// the surface stands at 735 - 40.5 = 694.5; the liquid spans 644 to 762, so its lower 57 percent
// shows.
void HintPanelBtn::UpdateWaterLevel() {
    AnimSprite *surface = mSurface.GetLive();
    AnimSprite *liquid = mLiquid.GetLive();
    if (!surface || !liquid) return;
    const float f = mFill.value / kFull;
    const SurfaceRow row = SurfaceAt(int(std::floor(f * 150)));
    // The constants are for the button at home, so its present displacement is added while it
    // slides.
    const float dx = mX - kHomeX, dy = mY - kHomeY;
    surface->SetPos(row.x + 12 + dx, 735 - f * 81 + dy);
    surface->SetSize(row.width, row.height);
    // Keeps the surface's local offset where it now stands, so it follows the button's slides.
    const Vec2 local = SceneToLocal(surface->mX, surface->mY);
    surface->mLocalU = local.x;
    surface->mLocalV = local.y;
    const float top = liquid->mY - liquid->mHalfHeight, bottom = liquid->mY + liquid->mHalfHeight;
    liquid->ShowBottomPart(std::clamp(1 - (surface->mY - top) / (bottom - top), 0.0f, 1.0f));
}

// Charge runs before the visuals so that they show this tick's state. The particles are started or
// stopped only when readiness changes, not on every update.
void HintPanelBtn::UpdateTweens(float t) {
    AnimSprite::UpdateTweens(t);
    if (StrategicGuide *guide = mGuide.GetLive()) mScene->BringToFront(guide);
    Charge(t);
    const bool ready = mState.value == kHintReady;
    if (MagicParticleEffect *particles = mReadyParticles.GetLive(); particles && ready != mParticlesPlaying) {
        if (ready)
            particles->Play();
        else
            particles->Stop(false);
        mParticlesPlaying = ready;
    }
    if (AnimSprite *eyes = mRedEyes.GetLive())
        eyes->SetAlpha(int(std::trunc(std::trunc(mFill.value) / kFull * 255)));
    UpdateWordAndGlow(t);
    UpdateWaterLevel();
}

// Ends the hiding begun by SlideAway: SlideBack sets this timer to 1 second, after its 0.4 second
// slide is over.
void HintPanelBtn::OnTimer(int timerId) {
    if (timerId != 0) return;
    if (MagicParticleEffect *particles = mReadyParticles.GetLive()) particles->SetVisible(true);
    if (HintParticleEffect *flight = mFlight.GetLive()) flight->SetVisible(true);
}

// The pointer is remembered even while the button isn't ready, so that Charge can add the
// highlight later. The coordinates are ignored, and callers here pass zeros.
void HintPanelBtn::OnMouseMove(BaseGameObj *, float, float) {
    mPointerOver = true;
    if (mState.value == kHintReady) SetAdditive(true);
}

void HintPanelBtn::OnMouseEnter(BaseGameObj *obj) {
    OnMouseMove(obj, 0, 0);
}

void HintPanelBtn::OnMouseLeave(BaseGameObj *) {
    mPointerOver = false;
    SetAdditive(false);
}

// While the tutorial runs, presses are dropped except in step 6, which is finished even if the
// button isn't ready yet.
void HintPanelBtn::OnLeftMouseDown(BaseGameObj *, float, float) {
    if (GameUi *ui = GameUi::Get(); ui && ui->IsTutorialRunning()) {
        if (!ui->IsTutorialStepActive(6)) return;
        ui->FinishTutorialStep(6);
    }
    if (mState.value != kHintReady) return;
    PlaySfx("misc/use_hint_1");
    bool showFlight = false;
    Vec2 target{0, 0};
    // The listener's return value decides about the charge and showFlight about the particles,
    // independently: a flight can be shown without the charge being spent.
    if (mListener && mListener->OnHintRequested(&showFlight, &target)) {
        mState.Set(kHintSpent);
        OnMouseLeave(this);
    }
    if (showFlight)
        if (HintParticleEffect *flight = mFlight.GetLive()) flight->Fly(false, target.x, target.y);
}

// Listed from back to front, with the button itself among its parts. The guide is left out because
// UpdateTweens raises it on every update.
void HintPanelBtn::BringToFront() {
    BaseGameObj *order[] = {
        mBackPlate.GetLive(), mLiquid.GetLive(),   mSurface.GetLive(),   mReadyParticles.GetLive(), this,
        mRedEyes.GetLive(),   mDarkWord.GetLive(), mEyesLight.GetLive(), mBrightWord.GetLive()};
    for (BaseGameObj *obj : order)
        if (obj) mScene->BringToFront(obj);
}

void HintPanelBtn::SlideAway() {
    SlideTo(0, 0.4f, kHomeX, 787);
    if (MagicParticleEffect *particles = mReadyParticles.GetLive()) particles->SetVisible(false);
    if (HintParticleEffect *flight = mFlight.GetLive()) flight->SetVisible(false);
}

void HintPanelBtn::SlideBack() {
    SlideTo(0, 0.4f, kHomeX, kHomeY);
    SetTimer(1.0, 0);
}

// Uses a separate effect that destroys itself on arrival, so mFlight, the charge and the state are
// untouched.
void HintPanelBtn::LaunchHintEffect(float x, float y) {
    auto *effect = new HintParticleEffect(mScene);
    effect->Setup(0, mX, mY, 50, 50);
    effect->AttachToParent(this, false, false, false, false, 0, 0);
    effect->Fly(true, x, y);
}

void SetGameSceneActive(HoGameScene *scene, bool active) {
    if (!scene) return;
    // The scene reports the change of its paused state itself (OnStateReset).
    scene->SetPaused(!active, !active);
    // Scenes that are no KeySceneBase are only paused or resumed. Disabling the button stops its
    // charge from growing but doesn't itself refuse presses.
    if (auto *location = dynamic_cast<KeySceneBase *>(scene))
        if (auto *button = dynamic_cast<HintPanelBtn *>(location->GetHintButton()))
            button->SetEnabled(active);
}

} // namespace Mire
