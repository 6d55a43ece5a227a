// The map window: roads only between two open locations, the museum and cave groups closed and
// restored (twice in a row the second close overwrites the memory), and travel to a location through the
// scene manager after 0.35 s.
#include "gameui/MapWindow.h"

#include "framework/MireProfile.h"
#include "objects/QuibScene.h"
#include "scenes/SceneManager.h"
#include "tests/gameui/GameUiFixture.h"

#include <gtest/gtest.h>

using namespace UiTest;
using Mire::Map;
using SceneTest::WriteSceneFile;

namespace {

class MapTest : public UiSceneTest {
protected:
    ~MapTest() override {
        managerOwner.reset();
        for (auto *scene : made)
            delete scene;
    }
    Mire::SceneFactory Factory() {
        return [this](Mire::QuibApp *a) {
            auto *scene = new Location(a, "SCENE_NONE");
            made.push_back(scene);
            return scene;
        };
    }
    Location *Start() {
        WriteSceneFile("Loc", {});
        WriteSceneFile("Next", {});
        managerOwner = std::make_unique<Mire::SceneManager>(); // scans the folders written above
        manager().RegisterScene("Loc", Factory(), Mire::kSceneLocation);
        manager().RegisterScene("Next", Factory(), Mire::kSceneLocation);
        manager().ChangeScene("Loc", 0);
        manager().Update();
        auto *scene = static_cast<Location *>(manager().GetCurrentScene());
        scene->Resize(0, 0, 1280, 768);
        Run(scene);
        scene->SetInputLayer(1); // the journal's layer, in which the map opens
        return scene;
    }
    static int Roads(Mire::QuibScene *scene, const std::string &picture) {
        int count = 0;
        for (Mire::BaseGameObj *obj : scene->GetGuiLayerList(1))
            if (obj->GetName() == picture && !obj->IsDead()) ++count;
        return count;
    }
    std::unique_ptr<Mire::SceneManager> managerOwner;
    Mire::SceneManager &manager() { return *managerOwner; }
    std::vector<Mire::HoGameScene *> made;
};

TEST_F(MapTest, ARoadIsDrawnOnlyWhenBothEndsAreOpen) {
    Location *scene = Start();
    const struct {
        bool square, station;
        int roads;
    } rows[] = {{false, false, 0}, {true, false, 0}, {false, true, 0}, {true, true, 1}};
    for (const auto &row : rows) {
        row.square ? Map::OpenLocation(L"Ch1-square") : Map::CloseLocation(L"Ch1-square");
        row.station ? Map::OpenLocation(L"CH1-InsideTrainStation")
                    : Map::CloseLocation(L"CH1-InsideTrainStation");
        auto *map = new Map(scene, 1, 0);
        Run(scene);
        EXPECT_EQ(Roads(scene, "IMAGE_map_way-to-square_f"), row.roads) << row.square << row.station;
        map->OnTimer(0);
        Run(scene, 40);
    }
    // The museum's two roads to the street take turns with the blocking flag.
    for (const wchar_t *id : {L"CE-Museum", L"CE-MuseumRoof", L"CE-Museum-street-scene"})
        Map::OpenLocation(id);
    for (bool blocked : {false, true}) {
        Mire::SetGameVarBool(L"IsMusemLocationsBlockState", blocked);
        auto *map = new Map(scene, 1, 0);
        Run(scene);
        EXPECT_EQ(Roads(scene, "IMAGE_way-to-CE-Museum_f"), blocked ? 0 : 1);
        EXPECT_EQ(Roads(scene, "IMAGE_CE-WayMuseumRoofToStreet_f"), blocked ? 1 : 0);
        map->OnTimer(0);
        Run(scene, 40);
    }
}

TEST_F(MapTest, BlockingRemembersOpenLocationsAndASecondBlockOverwritesThem) {
    Map::OpenLocation(L"CE-Museum");
    Map::OpenLocation(L"CE-Square");
    Map::SetMuseumLocationsBlocked(false);
    EXPECT_FALSE(Map::GetLocationState(L"CE-Museum"));
    EXPECT_FALSE(Map::GetLocationState(L"CE-Square"));
    EXPECT_EQ(Mire::GetGameVarInt(L"CE-Museum_MAP_STATE", -1), 0);
    // Opened and closed again while blocked: stays closed after the restore.
    Map::OpenLocation(L"CE-Pharmacy");
    Map::CloseLocation(L"CE-Pharmacy");
    Map::SetMuseumLocationsAvailable(true);
    EXPECT_TRUE(Map::GetLocationState(L"CE-Museum"));
    EXPECT_TRUE(Map::GetLocationState(L"CE-Square"));
    EXPECT_FALSE(Map::GetLocationState(L"CE-Pharmacy"));
    EXPECT_TRUE(Mire::GetGameVarBool(L"CE-MuseumMuseum_Locations_Bloker"));

    // Twice in a row: the second close remembers the closed states, so the restore opens nothing.
    Map::SetMuseumLocationsBlocked(false);
    Map::SetMuseumLocationsBlocked(false);
    Map::SetMuseumLocationsBlocked(true);
    EXPECT_FALSE(Map::GetLocationState(L"CE-Museum"));
    EXPECT_FALSE(Map::GetLocationState(L"CE-Square"));

    // The cave group has its own memory.
    Map::OpenLocation(L"CE-InsideCave-scene");
    Map::SetInsideCaveLocationsBlocked(false);
    EXPECT_FALSE(Map::GetLocationState(L"CE-InsideCave-scene"));
    Map::SetInsideCaveLocationsAvailable(true);
    EXPECT_TRUE(Map::GetLocationState(L"CE-InsideCave-scene"));
    EXPECT_TRUE(Mire::GetGameVarBool(L"CE-InsideCave-sceneInsideCave_Locations_Bloker"));
}

TEST_F(MapTest, ChoosingALocationChangesTheSceneAfterThirtyFiveSteps) {
    Location *scene = Start();
    auto *map = new Map(scene, 1, 0);
    Run(scene);
    map->GoToLocation(L"Next");
    EXPECT_EQ(manager().GetRequestedId(), "Next");
    EXPECT_EQ(scene->GetInputLayer(), 3);
    int steps = 0;
    while (!scene->mClosing && steps < 100) {
        manager().Update();
        ++steps;
    }
    EXPECT_EQ(steps, 35);
}

} // namespace
