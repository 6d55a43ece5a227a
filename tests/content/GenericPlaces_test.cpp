// The placeholder tree as a player meets it with the game's own scene classes: every place shown as the
// generic location (a scene folder without a class of its own, and the folder shown for ids without one) has its
// way back to the hall of doors on top, taking the player's click. A player who saved in such a place is
// never stuck there.
#include "scenes/SceneDefault.h"
#include "scenes/SceneRegistry.h"
#include "tests/content/ContentKit.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

TEST(GenericPlaces, EachShowsItsWayBackToTheHall) {
    ContentKit::RegisterScenes();
    ContentKit::Kit kit;
    ASSERT_TRUE(kit.Start());
    std::vector<std::string> ids;
    // The scene folders the placeholder tree is made of (a build tree may still hold folders of earlier
    // sources).
    for (const auto &entry : std::filesystem::directory_iterator(std::string(MIRE_SOURCE_DIR) + "/data/scenes")) {
        std::istringstream lines(MireTest::ReadFileBytes(entry.path().string()));
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("scene ", 0) == 0) ids.push_back(line.substr(6));
    }
    std::sort(ids.begin(), ids.end());
    int generic = 0;
    for (const std::string &id : ids) {
        // Places with a class of their own, and the halls of doors, have their own ways and tests.
        if (Mire::FindSceneClass(id) || id.rfind("PH_", 0) == 0) continue;
        ASSERT_TRUE(kit.EnterScene("PH_Hub")) << id;
        ASSERT_TRUE(kit.EnterScene(id)) << id;
        if (!dynamic_cast<Mire::SCENE_DEFAULT *>(kit.Scene())) continue;
        ++generic;
        kit.Step(20);
        // The generic location's own way, or the small corner door of a place's placeholder folder.
        const char *way = kit.Object("PH_Default_toHall") ? "PH_Default_toHall" : "PH_to_Hub";
        ASSERT_TRUE(kit.Click(way)) << id << ": " << kit.refusal;
        EXPECT_TRUE(kit.StepUntil([&] { return kit.SceneId() == "PH_Hub"; }, 300)) << id;
    }
    // Every place of the story has its class now; the folder shown for ids without one is still generic.
    EXPECT_GE(generic, 1);
}

// The halls of the places of chapters 2 and 3 and of the bonus chapter: a door from the hall of doors into each, and from each
// a door into every place of its chapter, which the click takes there without an error box, whether the
// place has a class of its own yet or is shown as the generic location.
TEST(GenericPlaces, TheChapterHallsLeadToEveryPlaceOfTheirChapter) {
    ContentKit::RegisterScenes();
    ContentKit::Kit kit;
    ASSERT_TRUE(kit.Start());
    const std::vector<std::pair<std::string, std::vector<std::string>>> halls = {
        {"PH_Chapter2",
         {"CH2-SantosHouse", "CH2-Workshop", "CH2-MorganaRoom", "CH2-EditorialOffice", "CH2-PrintingOffice",
          "CH2-Pharmacy", "CH2-PharmacySecondFloor", "CH2-Cellar", "CH2-FerryInside"}},
        {"PH_Chapter3",
         {"CH3-Pier", "CH3-Seafront", "CH3-EntomologistHouse", "CH3-Firedepot", "CH3-Garage", "CH3-ParentsHouse",
          "CH3-MorganaChildroom", "CH3-ForestTrail", "CH3-Mountains", "CH3-Radiostation", "CH3-CaveEntrance",
          "CH3-UndergroudLake", "CH3-MorganaDevice", "CH3-Cab"}},
        {"PH_Bonus",
         {"CE-MorganaRoom", "CE-ParentsHouse", "CE-MotherRoom", "CE-QuatskirtCity-Scene", "CE-CaveEntrance",
          "CE-InsideCave-scene", "CE-Square", "CE-Pharmacy", "CE-Museum-street-scene", "CE-Museum", "CE-MuseumRoof",
          "CE-ToyStore", "CE-Watchmasters-workshop-scene"}},
    };
    auto doorTo = [](const std::string &hall, std::string place) {
        std::replace(place.begin(), place.end(), '-', '_');
        return hall + "_to_" + place;
    };
    for (const auto &[hall, places] : halls) {
        for (const std::string &place : places) {
            ASSERT_TRUE(kit.EnterScene("PH_Hub")) << place;
            kit.Step(10);
            ASSERT_TRUE(kit.Click(doorTo("PH_Hub", hall))) << hall << ": " << kit.refusal;
            ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() == hall; }, 300)) << hall;
            kit.Step(10);
            ASSERT_TRUE(kit.Click(doorTo(hall, place))) << place << ": " << kit.refusal;
            EXPECT_TRUE(kit.StepUntil([&] { return kit.SceneId() == place; }, 300)) << place;
        }
        ASSERT_TRUE(kit.Click(doorTo(hall, "PH_Hub")) || kit.EnterScene(hall));
    }
    EXPECT_EQ(kit.errorBoxes, std::vector<std::string>());
}

} // namespace
