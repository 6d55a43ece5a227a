/*
 * Births, moves and draws the particles of one emitter. Update ages the living ones, frees the
 * expired and then spawns as many as the emission rate has earned. Spawn takes the birth values
 * from the graphs at effect time, and UpdateParticle scales them by the life graphs at the
 * fraction of life spent. Particles sit in pooled blocks, linked into either a free list or a
 * living list with the newest at its head. Init must be given an owner before any of this, since
 * spawning and drawing read the owner's fields and scene.
 */
#include "objects/PartEmmiter.h"

#include "framework/MireGraphics.h"
#include "framework/QuibApp.h"
#include "media/MireImage.h"
#include "objects/Easing.h"
#include "objects/PartEffect.h"
#include "objects/QuibScene.h"
#include "objects/Sprite.h"
#include "platform/KBatch.h"
#include "platform/KGraphic.h"
#include "platform/MireRandom.h"

#include <cmath>

namespace Mire {

namespace {

constexpr double kPi = 3.141592653589793;

float Draw01() {
    return float(CRand()) / float(kCRandMax);
}

// The view an object of that GUI layer is drawn in.
const SceneView &ViewOf(const PartEffect &effect) {
    return effect.mGuiLayer == 0 ? effect.mScene->GetSceneView() : effect.mScene->GetGuiView();
}

} // namespace

PartEmmiter::PartEmmiter() = default;

PartEmmiter::~PartEmmiter() {
    delete mSprite;
}

void PartEmmiter::RegisterGraph(const std::string &name, PartGraphField &graph, float maxTime, float a,
                                float b, float defaultValue) {
    graph.Setup(maxTime, a, b, defaultValue);
    // The map keeps the address of a member, so an emitter must not be moved or copied as a whole;
    // the effect holds it by unique_ptr, and CopyTo goes field by field.
    mGraphs[name] = &graph;
}

void PartEmmiter::Init(PartEffect *owner) {
    mOwner = owner;
    // Graphs named _base and _var are read at effect time and span 1000; the _life graphs are read
    // at the fraction of life, 0 to 1, hence their span of 1.
    RegisterGraph("particlelife_base", particlelife_base, 1000, 0, 1000, 2);
    RegisterGraph("particlelife_var", particlelife_var, 1000, 0, 2000, 0);
    RegisterGraph("quantity_base", quantity_base, 1000, 0, 1000, 5);
    RegisterGraph("quantity_var", quantity_var, 1000, 0, 2000, 0);
    RegisterGraph("sizex_base", sizex_base, 1000, 0, 1000, 30);
    RegisterGraph("sizex_var", sizex_var, 1000, 0, 2000, 0);
    RegisterGraph("sizex_life", sizex_life, 1, -100, 100, 1);
    RegisterGraph("sizey_base", sizey_base, 1000, 0, 1000, 30);
    RegisterGraph("sizey_var", sizey_var, 1000, 0, 2000, 0);
    RegisterGraph("sizey_life", sizey_life, 1, -100, 100, 1);
    RegisterGraph("speed_base", speed_base, 1000, 0, 1000, 10);
    RegisterGraph("speed_var", speed_var, 1000, 0, 2000, 0);
    RegisterGraph("speed_life", speed_life, 1, -100, 100, 1);
    RegisterGraph("spin_base", spin_base, 1000, -3600, 3600, 0);
    RegisterGraph("spin_var", spin_var, 1000, 0, 2000, 0);
    RegisterGraph("spin_life", spin_life, 1, -100, 100, 1);
    RegisterGraph("fixedforce_base", fixedforce_base, 1000, -1000, 1000, 0);
    RegisterGraph("fixedforce_var", fixedforce_var, 1000, 0, 2000, 0);
    RegisterGraph("fixedforce_life", fixedforce_life, 1, -100, 100, 1);
    RegisterGraph("randommotion_base", randommotion_base, 1000, 0, 1000, 0);
    RegisterGraph("randommotion_var", randommotion_var, 1000, 0, 2000, 0);
    RegisterGraph("randommotion_life", randommotion_life, 1, -100, 100, 1);
    RegisterGraph("emissionforce_base", emissionforce_base, 1000, -1000, 1000, 5);
    RegisterGraph("emissionforce_var", emissionforce_var, 1000, 0, 2000, 0);
    RegisterGraph("emissionangle_base", emissionangle_base, 1000, -3600, 3600, 0);
    RegisterGraph("emissionangle_var", emissionangle_var, 1000, 0, 720, 10);
    RegisterGraph("emissionarc_base", emissionarc_base, 1000, 0, 360, 360);
    RegisterGraph("emissionarc_var", emissionarc_var, 1000, 0, 720, 0);
    RegisterGraph("red_life", red_life, 1, 0, 1, 1);
    RegisterGraph("green_life", green_life, 1, 0, 1, 1);
    RegisterGraph("blue_life", blue_life, 1, 0, 1, 1);
    RegisterGraph("visibility_life", visibility_life, 1, 0, 1, 1);

    SetForceAngle(0);
    mRotationMode = 1;
    mFixedAngle = 0;
    mRandomAngleCentre = 0;
    mRandomAngleWidth = 360;
    mShape = 0;
    mUseEffectEmission = false;
    mAdditive = false;
    if (!mSprite && owner) mSprite = new Sprite(owner->mScene);
}

void PartEmmiter::SetImage(const std::wstring &id) {
    if (mSprite) mSprite->SetImage(id);
}

void PartEmmiter::SelectGraph(const std::string &name) {
    mSelected = FindGraph(name);
}

PartGraphField *PartEmmiter::FindGraph(const std::string &name) const {
    const auto it = mGraphs.find(name);
    return it == mGraphs.end() ? nullptr : it->second;
}

void PartEmmiter::SetForceAngle(float degrees) {
    mForceAngle = degrees;
    const double radians = double(degrees) * kPi / 180.0;
    // Angle 0 gives (0, -1) and 90 gives (1, 0): degrees turn from negative y towards positive x,
    // as for the emission direction in Spawn.
    mForceX = float(std::sin(radians));
    mForceY = float(-std::cos(radians));
}

// Copies settings and graph curves only: the target keeps its owner, living particles, accumulated
// time and selected graph.
void PartEmmiter::CopyTo(PartEmmiter &other) const {
    other.mForceAngle = mForceAngle;
    other.mForceX = mForceX;
    other.mForceY = mForceY;
    other.mRotationMode = mRotationMode;
    other.mFixedAngle = mFixedAngle;
    other.mRandomAngleCentre = mRandomAngleCentre;
    other.mRandomAngleWidth = mRandomAngleWidth;
    other.mShape = mShape;
    other.mUseEffectEmission = mUseEffectEmission;
    other.mAdditive = mAdditive;
    if (mSprite && other.mSprite && !mSprite->GetImageId().empty())
        other.mSprite->SetImage(mSprite->GetImageId());
    for (const auto &[name, graph] : mGraphs)
        if (PartGraphField *target = other.FindGraph(name)) graph->CopyTo(*target);
}

PartParticle *PartEmmiter::Spawn() {
    // The pool grows only when the free list is empty. Growth of the vector moves the unique_ptrs,
    // not the blocks, so links between particles stay valid.
    if (!mFree) {
        auto block = std::make_unique<PartParticle[]>(kBlockSize);
        for (int i = 0; i < kBlockSize; ++i) {
            block[i].next = mFree;
            mFree = &block[i];
        }
        mBlocks.push_back(std::move(block));
    }
    PartParticle *p = mFree;
    // Taken before the reset below, which wipes the link to the rest of the free list.
    mFree = p->next;
    *p = PartParticle();
    p->next = mLiveHead;
    if (mLiveHead) mLiveHead->prev = p;
    mLiveHead = p;
    if (!mLiveTail) mLiveTail = p;
    ++mLiveCount;

    const PartEffect &effect = *mOwner;
    const float t = effect.mEffectTime;
    p->age = 0;
    p->x = effect.mX;
    p->y = effect.mY;
    // Shape 3 spreads births over the effect's rectangle: a width of 200 puts x within 100 of the
    // centre on either side. With other shapes they start at the centre itself.
    if (mShape == 3) {
        p->x += RandomFloat(-effect.mWidth / 2, effect.mWidth / 2);
        p->y += RandomFloat(-effect.mHeight / 2, effect.mHeight / 2);
    }
    p->life = PartGraphField::EvaluateRandomScaled(particlelife_base, particlelife_var,
                                                   effect.particlelife_scale, t);
    p->birthSizeX = PartGraphField::EvaluateRandomScaled(sizex_base, sizex_var, effect.sizex_scale, t);
    p->birthSizeY = p->birthSizeX;
    p->birthSpeed = PartGraphField::EvaluateRandomScaled(speed_base, speed_var, effect.speed_scale, t);
    p->birthSpin = PartGraphField::EvaluateRandomScaled(spin_base, spin_var, effect.spin_scale, t);
    p->birthFixedForce =
        PartGraphField::EvaluateRandomScaled(fixedforce_base, fixedforce_var, effect.fixedforce_scale, t);
    p->birthRandomMotion = PartGraphField::EvaluateRandomScaled(randommotion_base, randommotion_var,
                                                                effect.randommotion_scale, t);

    const bool fromEffect = mUseEffectEmission;
    const float force =
        fromEffect ? PartGraphField::EvaluateRandom(effect.emissionforce_base, effect.emissionforce_var, t)
                   : PartGraphField::EvaluateRandom(emissionforce_base, emissionforce_var, t);
    const float angle =
        fromEffect ? PartGraphField::EvaluateRandom(effect.emissionangle_base, effect.emissionangle_var, t)
                   : PartGraphField::EvaluateRandom(emissionangle_base, emissionangle_var, t);
    const float arc = fromEffect
                          ? PartGraphField::EvaluateRandom(effect.emissionarc_base, effect.emissionarc_var, t)
                          : PartGraphField::EvaluateRandom(emissionarc_base, emissionarc_var, t);
    // The direction falls within the arc centred on the angle: angle 90 with arc 60 gives 60 to
    // 120, and a draw of 0.5 gives 90, so vx is the force and vy about 0.
    const float direction = std::fmod(angle - arc / 2 + Draw01() * arc, 360.0f);
    const double radians = double(direction) * kPi / 180.0;
    p->vx = float(force * std::sin(radians));
    p->vy = float(-force * std::cos(radians));

    // Mode 1 gives the particles one fixed angle; mode 2 draws from a window, so centre 0 and
    // width 360 give -180 to 180. Other modes keep the angle of a fresh PartParticle.
    if (mRotationMode == 1)
        p->angle = std::fmod(mFixedAngle, 360.0f);
    else if (mRotationMode == 2)
        p->angle = std::fmod(RandomFloat(mRandomAngleCentre - mRandomAngleWidth / 2,
                                         mRandomAngleCentre + mRandomAngleWidth / 2),
                             360.0f);
    // With dt 0 nothing moves, but size and colour are filled in, as a draw can come before the
    // particle's first Update. Passing the fraction as 0 also avoids dividing by a life of 0.
    UpdateParticle(*p, 0, 0);
    return p;
}

void PartEmmiter::Release(PartParticle *p) {
    if (p->prev)
        p->prev->next = p->next;
    else
        mLiveHead = p->next;
    if (p->next)
        p->next->prev = p->prev;
    else
        mLiveTail = p->prev;
    p->prev = nullptr;
    // The next link now belongs to the free list, so a walk must fetch its next particle before
    // releasing this one.
    p->next = mFree;
    mFree = p;
    --mLiveCount;
}

void PartEmmiter::ClearParticles() {
    while (mLiveHead)
        Release(mLiveHead);
}

void PartEmmiter::UpdateParticle(PartParticle &p, float f, float dt) {
    const SceneView &view = ViewOf(*mOwner);
    // The product is held within the range of the base graph, here 0 to 1000: birth size 600 times
    // a life factor of 2 gives 1000, and a negative factor gives 0. The view scale comes after the
    // clamp.
    const float size = sizex_base.Clamp(sizex_life.Evaluate(f) * p.birthSizeX);
    p.sizeX = size * view.scaleX;
    p.sizeY = size * view.scaleY;

    p.speed = speed_base.Clamp(speed_life.Evaluate(f) * p.birthSpeed);
    p.spin = spin_life.Evaluate(f) * p.birthSpin;
    p.fixedForce = fixedforce_base.Clamp(fixedforce_life.Evaluate(f) * p.birthFixedForce);
    p.randomMotion = randommotion_base.Clamp(randommotion_life.Evaluate(f) * p.birthRandomMotion);

    p.red = int(red_life.Clamp(red_life.Evaluate(f)) * 255);
    p.green = int(green_life.Clamp(green_life.Evaluate(f)) * 255);
    p.blue = int(blue_life.Clamp(blue_life.Evaluate(f)) * 255);
    p.alpha = int(visibility_life.Clamp(visibility_life.Evaluate(f)) * 255);

    if (!FloatIsZero(p.randomMotion)) {
        p.vx += RandomFloat(-p.randomMotion / 2, p.randomMotion / 2) * dt;
        p.vy += RandomFloat(-p.randomMotion / 2, p.randomMotion / 2) * dt;
    }
    if (!FloatIsZero(p.fixedForce)) {
        p.vx += dt * p.fixedForce * mForceX;
        p.vy += dt * p.fixedForce * mForceY;
    }
    // The velocity was changed first, so this step already uses it. Speed multiplies it: speed 10
    // and vx 5 move 0.5 units in a step of 0.01.
    p.x += dt * p.speed * p.vx;
    p.y += dt * p.speed * p.vy;
    if (!FloatIsZero(p.spin)) {
        // Within a turn the remainder is the angle itself.
        const float angle = p.angle + dt * p.spin;
        p.angle = std::fabs(angle) < 360.0f ? angle : std::fmod(angle, 360.0f);
    }
}

void PartEmmiter::Update() {
    constexpr float dt = PartEffect::kStep;
    for (PartParticle *p = mLiveHead; p;) {
        PartParticle *next = p->next;
        p->age += dt;
        // A life of 0 must be caught before the division below. At an age equal to its life the
        // particle still gets an update, at fraction 1.
        if (p->life == 0 || p->life < p->age)
            Release(p);
        else
            UpdateParticle(*p, p->age / p->life, dt);
        p = next;
    }
    // Stands after the loop, so that living particles play out after a soft stop while no emission
    // time piles up.
    if (mStopEmitting) return;

    const PartEffect &effect = *mOwner;
    const float t = effect.mEffectTime;
    mAccumulator += dt;
    const float variation = quantity_var.Evaluate(t);
    const float rate =
        quantity_base.Clamp((quantity_base.Evaluate(t) + RandomFloat(-variation / 2, variation / 2)) *
                            effect.quantity_scale.Evaluate(t));
    // Whole particles are spawned and the unused time is carried over: at rate 250 a first step
    // earns 2.5, so 2 are born and 0.01 - 2/250 = 0.002 s stays. A rate of 0 gives n 0 and returns
    // before the division.
    const int n = int(std::floor(rate * mAccumulator));
    if (n == 0) return;
    mAccumulator = std::max(mAccumulator - float(n) / rate, 0.0f);
    if (FloatIsZero(mAccumulator)) mAccumulator = 0;
    for (int i = 0; i < n; ++i)
        Spawn();
}

void PartEmmiter::Draw(Graphics *g) {
    (void)g;
    MireImage *image = mSprite ? mSprite->GetImage() : nullptr;
    KGraphic *texture = image ? image->GetKGraphic() : nullptr;
    if (!texture || !gParticleBatch || !mLiveTail) return;
    const PartEffect &effect = *mOwner;
    const bool guiView = effect.mGuiLayer != 0;
    const FRect &src = mSprite->mSource;
    const float w = src.mWidth, h = src.mHeight;
    if (w <= 0 || h <= 0) return;
    const float sx0 = src.mX, sy0 = src.mY, sx1 = src.mX + w, sy1 = src.mY + h;

    // The early returns all stand above, so the reset to mode 1 at the end is reached whenever the
    // mode was changed.
    if (mAdditive) texture->setBlendMode(0);
    gParticleBatch->beginQuads(texture);
    int quads = 0;
    // No channel can be -1, so the first particle always sets the colour; later ones set it only
    // on a change.
    int lastColour[4] = {-1, -1, -1, -1};
    // Oldest first, so newer particles lie on top.
    for (PartParticle *p = mLiveTail; p; p = p->prev) {
        if (p->red != lastColour[0] || p->green != lastColour[1] || p->blue != lastColour[2] ||
            p->alpha != lastColour[3]) {
            lastColour[0] = p->red;
            lastColour[1] = p->green;
            lastColour[2] = p->blue;
            lastColour[3] = p->alpha;
            // Effect and particle levels multiply: alpha 128 in both gives about 0.25.
            texture->setDrawColor(float(effect.mRed) / 255.0f * float(p->red) / 255.0f,
                                  float(effect.mGreen) / 255.0f * float(p->green) / 255.0f,
                                  float(effect.mBlue) / 255.0f * float(p->blue) / 255.0f,
                                  float(effect.mAlpha) / 255.0f * float(p->alpha) / 255.0f);
        }
        // The batch takes a bounded number of quads in one pass: draw those and go on with the rest.
        if (quads == kBatchQuads) {
            gParticleBatch->flushQuads();
            gParticleBatch->beginQuads(texture);
            quads = 0;
        }
        const Vec2 at = effect.mScene->ViewToScreen(p->x, p->y, guiView);
        mTransform.Reset();
        // Scale, then rotate, then move: the corners are relative to the image centre, so the quad
        // turns about its own middle. A source 64 wide with sizeX 32 scales by 0.5, which puts the
        // corners at -16 and 16 before the rotation.
        mTransform.Scale(p->sizeX / w, p->sizeY / h);
        mTransform.RotateDeg(p->angle);
        mTransform.Translate(at.x, at.y);
        mTransform.UpdateMatrix();
        const float *m = mTransform.GetMatrix().m;
        const float corners[4][2] = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
        float out[4][2];
        for (int i = 0; i < 4; ++i) {
            out[i][0] = m[0] * corners[i][0] + m[1] * corners[i][1] + m[2];
            out[i][1] = m[3] * corners[i][0] + m[4] * corners[i][1] + m[5];
        }
        gParticleBatch->drawImageQuad(sx0, sy0, sx1, sy0, sx1, sy1, sx0, sy1, out[0][0], out[0][1], out[1][0],
                                      out[1][1], out[2][0], out[2][1], out[3][0], out[3][1]);
        ++quads;
    }
    gParticleBatch->flushQuads();
    texture->setBlendMode(1);
}

} // namespace Mire
