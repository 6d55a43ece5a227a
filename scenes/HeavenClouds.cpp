/*
 * Keeps clouds drifting across the sky. SpawnClouds scatters the first ones, and each cloud sets
 * timer 0 for the seconds of its own crossing; when that fires, OnTimer makes one cloud at the
 * right and sets the next timer. Pictures, speeds, band and layer are read as a cloud is made, so
 * set them before SpawnClouds.
 */
#include "scenes/HeavenClouds.h"

#include "objects/Easing.h"
#include "objects/QuibScene.h"
#include "objects/Sprite.h"
#include "platform/MireRandom.h"
#include "platform/MireString.h"

namespace Mire {

namespace {

constexpr float kPathEndX = -300;   // left of the view
constexpr float kEnterX = 1324;     // right of the area the first clouds are spread over
constexpr float kSpreadWidth = 1024;
constexpr float kPathLength = kEnterX - kPathEndX;

float UnitRandom() { return static_cast<float>(NextRandom()) / 2147483647.0f; }
float UnitCRand() { return static_cast<float>(CRand()) / static_cast<float>(kCRandMax); }

} // namespace

cHeavenClouds::cHeavenClouds(QuibScene *scene) : BaseGameObj(scene) { scene->AddToRender(0, this); }

void cHeavenClouds::AddCloudImage(const std::string &imageId, float width, float height) {
    mKinds.push_back({imageId, width, height});
}

void cHeavenClouds::SetSpeedRange(float shortestSeconds, float longestSeconds) {
    mShortest = shortestSeconds;
    mLongest = longestSeconds;
}

void cHeavenClouds::SetBand(float top, float height) {
    mBandTop = top;
    mBandHeight = height;
}

void cHeavenClouds::SetupDefault(int layer) {
    AddCloudImage("IMAGE_OUTDOOR_CLOUDS_1", 424.9f, 247.8f);
    AddCloudImage("IMAGE_OUTDOOR_CLOUDS_2", 499.8f, 326.2f);
    mCount = 6;
    SetSpeedRange(230, 300);
    mCloudLayer = layer;
    SpawnClouds();
}

void cHeavenClouds::SpawnClouds() {
    for (int i = 0; i < mCount; ++i) {
        const float seconds = SpawnCloud(false);
        // No picture was added, so the remaining rounds would make nothing either.
        if (seconds <= 0) return;
        SetTimer(seconds, 0);
    }
}

void cHeavenClouds::OnTimer(int timerId) {
    if (timerId != 0) return;
    const float seconds = SpawnCloud(true);
    if (seconds > 0) SetTimer(seconds, 0);
}

float cHeavenClouds::SpawnCloud(bool entering) {
    // Without a picture to choose from there is no cloud to make (the choice would divide by zero).
    if (mKinds.empty()) return 0;
    const CloudKind &kind = mKinds[static_cast<size_t>(NextRandom()) % mKinds.size()];
    const float travel = mShortest + (mLongest - mShortest) * UnitCRand();
    float startX = kEnterX, seconds = travel;
    if (!entering) {
        startX = UnitRandom() * kSpreadWidth;
        // A cloud starting inside the view gets only its share of the full time, so all drift at
        // speeds from one range: startX 512 gives (512 + 300) / 1624 = 0.5, so a travel of 240
        // becomes 120 seconds.
        seconds = (startX - kPathEndX) / kPathLength * travel;
    }
    const float y = mBandTop + UnitRandom() * mBandHeight;

    SpriteDesc desc;
    desc.id = WidenString(kind.imageId);
    desc.x = startX;
    desc.y = y;
    desc.width = kind.width;
    desc.height = kind.height;
    desc.layer = mCloudLayer;
    Sprite *cloud = mScene->CreateSprite(desc);
    // The end height lies between 50 above and 50 below the start height.
    cloud->SlideTo(kEaseLinear, seconds, kPathEndX, y + 100 * UnitCRand() - 50);
    cloud->DestroyAfter(seconds);
    cloud->SetAlpha(200);
    if (CRand() % 2 == 1) cloud->SetMirror(true, cloud->mMirrorY);
    return seconds;
}

} // namespace Mire
