// Drifting clouds: the number alive stays at the count while clouds leave and enter, every cloud keeps
// to its band and crosses at the speed its travel time gives, the default set-up, and nothing at all
// without a cloud picture or with a count of 0.
#include "scenes/HeavenClouds.h"

#include "objects/QuibScene.h"
#include "objects/Sprite.h"
#include "tests/scenes/HoGameSceneFixture.h"

#include <gtest/gtest.h>

using namespace SceneTest;

namespace {

constexpr int kCloudLayer = 3;

class CloudsTest : public SceneFolderTest {
protected:
    std::vector<Mire::Sprite *> Clouds() {
        scene.ProcessPendingLists();
        std::vector<Mire::Sprite *> clouds;
        for (Mire::BaseGameObj *obj : scene.GetObjectLayer(kCloudLayer))
            if (auto *sprite = dynamic_cast<Mire::Sprite *>(obj); sprite && !sprite->IsDead()) clouds.push_back(sprite);
        return clouds;
    }
    Mire::QuibScene scene{nullptr};
};

TEST_F(CloudsTest, CountStaysWhileCloudsCrossInTheirBand) {
    auto *sky = new Mire::cHeavenClouds(&scene);
    sky->AddCloudImage("IMAGE_CLOUD", 100, 50);
    sky->SetCloudLayer(kCloudLayer);
    sky->SetBand(100, 80);
    sky->SetSpeedRange(20, 30);
    sky->SpawnClouds();
    auto clouds = Clouds();
    ASSERT_EQ(clouds.size(), 10u);
    for (Mire::Sprite *cloud : clouds) {
        EXPECT_EQ(cloud->mAlpha, 200);
        EXPECT_FLOAT_EQ(cloud->mWidth, 100);
        EXPECT_GE(cloud->mX, 0);
        EXPECT_LE(cloud->mX, 1024);
    }
    // Two whole crossings: every cloud that leaves is replaced by one entering at the right.
    bool sawEntering = false;
    for (int second = 0; second < 70; ++second) {
        Step(&scene, 100);
        clouds = Clouds();
        ASSERT_EQ(clouds.size(), 10u) << "after " << second + 1 << " s";
        for (Mire::Sprite *cloud : clouds) {
            EXPECT_GE(cloud->mY, 100 - 50);
            EXPECT_LE(cloud->mY, 180 + 50);
            EXPECT_GE(cloud->mX, -300.5f);
            EXPECT_LE(cloud->mX, 1324);
            sawEntering = sawEntering || cloud->mX > 1024 + 1324.0f / 30 ; // entered less than 1 s ago
        }
    }
    EXPECT_TRUE(sawEntering);
}

TEST_F(CloudsTest, TravelTimeSetsTheSpeed) {
    // A fixed travel time of 162.4 s is 10 px a second over the 1624 px path, whatever the start.
    auto *sky = new Mire::cHeavenClouds(&scene);
    sky->AddCloudImage("IMAGE_CLOUD", 100, 50);
    sky->SetCloudLayer(kCloudLayer);
    sky->SetCloudCount(3);
    sky->SetSpeedRange(162.4f, 162.4f);
    sky->SpawnClouds();
    auto clouds = Clouds();
    ASSERT_EQ(clouds.size(), 3u);
    std::vector<float> startX;
    for (Mire::Sprite *cloud : clouds) startX.push_back(cloud->mX);
    Step(&scene, 1000);
    for (size_t i = 0; i < clouds.size(); ++i) EXPECT_NEAR(startX[i] - clouds[i]->mX, 100, 1.0f);
}

TEST_F(CloudsTest, DefaultSetUp) {
    auto *sky = new Mire::cHeavenClouds(&scene);
    sky->SetCloudLayer(0);
    sky->SetupDefault(kCloudLayer);
    ASSERT_EQ(sky->GetKinds().size(), 2u);
    EXPECT_EQ(sky->GetKinds()[0].imageId, "IMAGE_OUTDOOR_CLOUDS_1");
    EXPECT_FLOAT_EQ(sky->GetKinds()[0].width, 424.9f);
    EXPECT_FLOAT_EQ(sky->GetKinds()[0].height, 247.8f);
    EXPECT_EQ(sky->GetKinds()[1].imageId, "IMAGE_OUTDOOR_CLOUDS_2");
    EXPECT_FLOAT_EQ(sky->GetKinds()[1].width, 499.8f);
    EXPECT_FLOAT_EQ(sky->GetKinds()[1].height, 326.2f);
    EXPECT_EQ(Clouds().size(), 6u);
    for (Mire::Sprite *cloud : Clouds()) {
        EXPECT_GE(cloud->mY, 0); // the constructor's band: 0 .. 200
        EXPECT_LE(cloud->mY, 200);
    }
}

TEST_F(CloudsTest, NothingWithoutPicturesOrCount) {
    auto *bare = new Mire::cHeavenClouds(&scene);
    bare->SetCloudLayer(kCloudLayer);
    bare->SpawnClouds(); // no kinds: ignored instead of choosing among none
    auto *none = new Mire::cHeavenClouds(&scene);
    none->AddCloudImage("IMAGE_CLOUD", 100, 50);
    none->SetCloudLayer(kCloudLayer);
    none->SetCloudCount(0);
    none->SpawnClouds();
    scene.ProcessPendingLists();
    EXPECT_TRUE(bare->mTimers.IsEmpty());
    EXPECT_TRUE(none->mTimers.IsEmpty());
    bare->OnTimer(0);
    EXPECT_TRUE(Clouds().empty());
}

} // namespace
