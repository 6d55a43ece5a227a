// Mire::PartEmmiter: one emitter of a Mire::PartEffect. It spawns particles at the rate of its value
// graphs, moves, sizes, turns and colours them over their life in 10 ms steps and draws them as quads
// of one picture through the application's particle batch. Owned by its effect; its particles come
// from blocks of 16 that it keeps until it is deleted. Main thread only.
#pragma once

#include "framework/MireTransform.h"
#include "objects/PartGraphField.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Mire {

class Graphics;
class PartEffect;
class Sprite;

struct PartParticle {
    PartParticle *prev = nullptr, *next = nullptr;
    float life = 0, age = 0;
    float x = 0, y = 0; // scene units
    float vx = 0, vy = 0;
    float angle = 0;            // degrees
    float sizeX = 0, sizeY = 0; // window pixels
    float speed = 0, spin = 0, fixedForce = 0, randomMotion = 0;
    float birthSizeX = 0, birthSizeY = 0, birthSpeed = 0, birthSpin = 0, birthFixedForce = 0,
          birthRandomMotion = 0;
    int red = 255, green = 255, blue = 255, alpha = 255;
};

class PartEmmiter {
public:
    static constexpr int kBlockSize = 16;
    // Quads the particle batch takes in one pass; more are drawn in further passes.
    static constexpr int kBatchQuads = 500;

    PartEmmiter();
    virtual ~PartEmmiter();
    PartEmmiter(const PartEmmiter &) = delete;
    PartEmmiter &operator=(const PartEmmiter &) = delete;

    // Every setting and every graph into the other emitter.
    virtual void CopyTo(PartEmmiter &other) const;

    // Registers and sets up the 32 graphs, applies the initial settings and makes the picture's sprite
    // in the owner's scene.
    void Init(PartEffect *owner);
    void SetImage(const std::wstring &id);
    // The registered graph of exactly that name, or nothing selected.
    void SelectGraph(const std::string &name);
    PartGraphField *GetSelectedGraph() const { return mSelected; }
    PartGraphField *FindGraph(const std::string &name) const;
    void SetForceAngle(float degrees);

    PartParticle *Spawn();
    void ClearParticles();
    void Update();
    void Draw(Graphics *g);
    void UpdateParticle(PartParticle &p, float f, float dt);

    int GetLiveCount() const { return mLiveCount; }
    // Newest first.
    PartParticle *GetNewest() const { return mLiveHead; }
    PartParticle *GetOldest() const { return mLiveTail; }
    int GetBlockCount() const { return int(mBlocks.size()); }
    Sprite *GetSprite() const { return mSprite; }
    PartEffect *GetOwner() const { return mOwner; }

    // Settings.
    float mForceAngle = 0;
    float mForceX = 0, mForceY = -1;
    int mRotationMode = 1; // 1 fixed angle, 2 random angle
    float mFixedAngle = 0;
    float mRandomAngleCentre = 0, mRandomAngleWidth = 360;
    int mShape = 0; // 0 the effect's position, 3 its rectangle
    bool mUseEffectEmission = false;
    bool mAdditive = false;
    float mAccumulator = 0;
    bool mStopEmitting = false;
    Transform mTransform;

    // Graphs: base and variation over effect seconds, life over the particle's normalised age.
    PartGraphField particlelife_base, particlelife_var;
    PartGraphField quantity_base, quantity_var;
    PartGraphField sizex_base, sizex_var, sizex_life;
    PartGraphField sizey_base, sizey_var, sizey_life;
    PartGraphField speed_base, speed_var, speed_life;
    PartGraphField spin_base, spin_var, spin_life;
    PartGraphField fixedforce_base, fixedforce_var, fixedforce_life;
    PartGraphField randommotion_base, randommotion_var, randommotion_life;
    PartGraphField emissionforce_base, emissionforce_var;
    PartGraphField emissionangle_base, emissionangle_var;
    PartGraphField emissionarc_base, emissionarc_var;
    PartGraphField red_life, green_life, blue_life, visibility_life;

private:
    void RegisterGraph(const std::string &name, PartGraphField &graph, float maxTime, float a, float b,
                       float defaultValue);
    void Release(PartParticle *p);

    PartEffect *mOwner = nullptr;
    Sprite *mSprite = nullptr; // owned; never added to the scene
    std::map<std::string, PartGraphField *> mGraphs;
    PartGraphField *mSelected = nullptr;
    std::vector<std::unique_ptr<PartParticle[]>> mBlocks;
    PartParticle *mFree = nullptr;
    PartParticle *mLiveHead = nullptr, *mLiveTail = nullptr;
    int mLiveCount = 0;
};

} // namespace Mire
