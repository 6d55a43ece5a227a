// The cave's end of the bonus walkthrough on its own: the player's file made as the first two rows leave
// it (the paw lying in the toy store, the assistant and the medicine held), then the cave's steps.
#include "framework/MireProfile.h"
#include "hints/HintSystem.h"
#include "hints/HintTask.h"
#include "platform/MireString.h"
#include "tests/content/ContentKit.h"
#include "tests/content/LocationKit.h"
#include "tests/content/walkthroughs/BonusWalk.h"
#include "tests/kit/Walkthrough.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

void Flags(const std::string &scope, const std::vector<std::string> &names) {
    for (const std::string &name : names)
        Mire::SetGameVarBool(Mire::WidenString(scope + "_" + name), true);
}

// What the rows before the cave's end leave in the player's file.
void AsTheTownRowLeavesIt(ContentKit::Kit &kit) {
    Flags("CE-MorganaRoom", {"IS_ALREADY_AWAKENING", "IS_TERRARIUM_BROKEN", "IS_MOTHER_LEAVE", "IS_STONE_TAKEN",
                             "IS_MAT_TAKEN", "IS_BOOK_READED", "IS_CUBE_TAKEN", "IS_CUBE_ADDED", "IS_SLAB_OPENED",
                             "IS_SPRING_OPENED", "IS_DOOR_OPEN", "IS_GLASS_ADDED", "IS_HANDLE_TAKEN"});
    kit.SetGameVarInt("CE-MorganaRoom-HO_complete_no_object_name", 1);
    // The cave entrance: the heroes seen, the mat laid, the hammer taken, the seal in the door.
    Flags("CE-CaveEntrance", {"IsHeroesClick", "isBrushUnlock", "isHammerTake", "isDoorUnlock"});
    // The cave: the intro seen, the assistant and the paper given, the box's search done, the hatch open.
    Flags("CE-InsideCave-scene", {"IsPlayIntroMovie", "IsHOActivated"});
    kit.SetGameVarInt("CE-InsideCave-scene_hatchLogic", 3);
    kit.SetGameVarInt("CE-InsideCave-scene_spiderState", 2);
    kit.SetGameVarInt("CE-InsideCave-HO_complete_no_object_name", 1);
    Mire::SetGameVarBool(L"CE_InsideCaveHO_Enabled_Light", true);
    Mire::SetGameVarBool(L"CE_InsideCaveHO_Deactivale_Map", true);
    kit.SetGameVarInt("HINT_GRAPH|CE-InsideCave-scene|CE-CaveEntrance", 0);
    // The hint's ways the first row's doors opened: out of the parents' house into the town, into the cave.
    kit.SetGameVarInt("HINT_GRAPH|CE-ParentsHouse|CE-QuatskirtCity-Scene", 1);
    kit.SetGameVarInt("HINT_GRAPH|CE-CaveEntrance|CE-InsideCave-scene", 1);
    // The map: the first entry into the cave closed the places seen before it, remembering them open; the
    // places of the square's side, seen since, are open (the museum street gave back what the museum's
    // collapse closed), and so are the town's, which the town's row walked.
    for (const char *place :
         {"CE-MorganaRoom", "CE-ParentsHouse", "CE-MotherRoom", "CE-QuatskirtCity-Scene", "CE-CaveEntrance"}) {
        Mire::SetGameVarBool(Mire::WidenString(std::string(place) + "Museum_Locations_Bloker"), true);
        kit.SetGameVarInt(std::string(place) + "_MAP_STATE", 0);
    }
    for (const char *place : {"CE-InsideCave-scene", "CE-Square", "CE-Pharmacy", "CE-Museum-street-scene",
                              "CE-Museum", "CE-MuseumRoof", "CE-QuatskirtCity-Scene",
                              "CE-Watchmasters-workshop-scene", "CE-ToyStore"})
        kit.SetGameVarInt(std::string(place) + "_MAP_STATE", 1);
    // The toy store: the paw spider won and its movie seen, the paw lying there.
    kit.SetGameVarInt("CE-ToyStore-PawSpiderMG_GAME_STATE", 1);
    Flags("CE-ToyStore", {"pawShow"});
}

TEST(Walkthrough, BonusCaveScaffold) {
    ContentKit::RegisterScenes();
    ContentKit::Kit kit;
    ASSERT_TRUE(kit.FreshStart());
    AsTheTownRowLeavesIt(kit);
    ASSERT_TRUE(kit.EnterScene("CE-ToyStore"));
    kit.Step(50);
    // Every task of the chapter done but those of the cave's end (the task table is built with the game's
    // first scene).
    const std::vector<int> caveEnd = {341, 354, 355, 387, 388, 389, 390, 395, 396, 397};
    for (const auto &[number, task] : kit.Hints()->GetTasks())
        if (Mire::NarrowString(task->GetSceneId()).rfind("CE-", 0) == 0 && number != 308 &&
            std::find(caveEnd.begin(), caveEnd.end(), number) == caveEnd.end())
            task->MarkDone();
    for (const char *item : {"CE-HELP", "CE-DRUG"})
        ContentKit::GiveItem(kit, item);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    EXPECT_TRUE(SceneKit::Walk(kit, BonusWalk::CaveSteps()));
    EXPECT_EQ(LocationKit::UnexpectedBoxes(kit), std::vector<std::string>());
}

} // namespace
