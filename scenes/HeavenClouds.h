// Mire::cHeavenClouds: a fixed number of cloud pictures drifting right to left across the sky of an
// outdoor location. Every cloud is an ordinary scene sprite that crosses once and dies; the cloud object
// replaces it with a new one entering at the right. Draws nothing itself; main thread only.
#pragma once

#include "objects/BaseGameObj.h"

#include <string>
#include <vector>

namespace Mire {

class Sprite;

struct CloudKind {
    std::string imageId;
    float width = 0, height = 0;
};

class cHeavenClouds : public BaseGameObj {
public:
    explicit cHeavenClouds(QuibScene *scene);

    void AddCloudImage(const std::string &imageId, float width, float height);
    void SetCloudCount(int count) { mCount = count; }
    void SetSpeedRange(float shortestSeconds, float longestSeconds);
    void SetBand(float top, float height);
    void SetCloudLayer(int layer) { mCloudLayer = layer; }
    void SpawnClouds();
    void SetupDefault(int layer);
    void OnTimer(int timerId) override;

    const std::vector<CloudKind> &GetKinds() const { return mKinds; }
    int GetCloudCount() const { return mCount; }

private:
    // One cloud from startX; returns the seconds it takes to reach the end of its path (0: none made).
    float SpawnCloud(bool entering);

    std::vector<CloudKind> mKinds;
    float mShortest = 230, mLongest = 300;
    int mCount = 10;
    int mCloudLayer = 0;
    float mBandTop = 0, mBandHeight = 200;
};

} // namespace Mire
