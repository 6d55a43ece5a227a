// Every search started from a player's file whose pass counter (and, for a search played twice, its
// place's pass variable) holds a value no game writes: a hand-edited file keeps its check value while
// the high half of an integer changes. The search opens in its first pass, as for a new player, and
// takes a first find; it neither overflows nor completes at once and hands out its reward.
#include "content/hidden_object/HidenSceneBase.h"
#include "gameui/Tutorial.h"
#include "tests/content/ContentKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace {

struct Search {
    const char *id;
    const char *passVariable; // empty: played once
    const char *firstReward;  // the first entry of the first list
};

// Typed from the searches' lists in the design text.
const Search kSearches[] = {
    {"CH1-Compartment-ho", "IS_FIRST_ITERATION_OF_COMPARTMENT_HO_FINISHED", "inv_POINTER_o"},
    {"CH1-Museum-Laboratory-HO", "", "inv_MANTIS_o"},
    {"CH1-Museumstoreroom-ho", "", "inv_LEJDENJAREMPTY_o"},
    {"CH1-StreetBeforeStation-HO", "", "inv_CH3-ROPE_o"},
    {"CH2-PharmacySecondFloor-ChairHO", "", "inv_CH2-PART-OF-SPIDER_o"},
    {"CH2-PharmacySecondFloor-LockerHO", "", "inv_CH2-SPIDER-KEY_o"},
    {"CH2-Pharmacy-HOdouble", "PharmacyHoIteration", "inv_CH2-CLIP_o"},
    {"CH2-SantosHouse-TableHOdouble", "Chapter2_SantosHouseHO_Iteration", "inv_CH2-NET_o"},
    {"CH2-FerryInside-HO", "", "inv_CH2-LEVER-MG_o"},
    {"CH2-Workshop-HO", "", "inv_CH2-HAMMER_o"},
    {"CH3-Pier-HOdouble", "Chapter3_PierHO_Iteration", "inv_CH3-FIGURE-1-BUTTERFLY_o"},
    {"CH3-Garage-CarHOdouble", "Chapter3_Garage_CarHO_Iteration", "inv_CH3-FUEL-HOSE_o"},
    {"CH3-EntomologistHouse-HOdouble", "Chapter3_EntomologistHouseHO_Iteration", "inv_CH3-PENCIL_o"},
    {"CH3-Radiostation-HOdouble", "Chapter3_RadiostationHO_Iteration", "inv_CH3-MAGNET_o"},
    {"CE-Pharmacy-HO", "", "inv_CE-WEIGHT_o"},
    {"CE-MorganaRoom-HO", "", "inv_CE-TWEEZERS_o"},
    {"CE-WatchmakerWorkshop-HO", "", "inv_CE-INK_o"},
    {"CE-InsideCave-HO", "", "inv_CE-LEVER_o"},
    {"CE-ToyStore-HO", "", "inv_CE-DRUMSTICK_o"},
};

const int kDamaged[] = {INT_MAX, INT_MIN, -1};

class DamagedPassCounter : public ::testing::TestWithParam<Search> {
protected:
    void SetUp() override {
        ContentKit::RegisterScenes();
        ASSERT_TRUE(kit.FreshStart());
        // The tutorial declined, as a player may: the first search's would hold every click after the
        // first find for its hint step.
        Mire::Tutorial::DisableAll();
    }
    std::string StateKey() const { return std::string(GetParam().id) + "_state_no_object_name"; }
    // What is set written into the player's file, the game started from it and the search entered.
    void StartInSearch() {
        kit.Stop();
        ASSERT_TRUE(kit.Start());
        ASSERT_TRUE(kit.EnterScene(GetParam().id));
        kit.Step(50);
    }
    // The search shows its first pass, as for a new player, with nothing found or handed out; the first
    // listed object the player can reach is found and stored as found in pass 1. The ids listed.
    std::vector<std::string> ExpectFirstPassTakesAFind() {
        std::vector<std::string> listed;
        Mire::HidenSceneBase *scene = ContentKit::HoScene(kit);
        if (!scene) {
            ADD_FAILURE() << "no search on screen";
            return listed;
        }
        EXPECT_EQ(scene->GetPassState(), 1);
        EXPECT_EQ(kit.GameVarInt(StateKey()), 1);
        const std::vector<std::string> &names = scene->GetPassNames();
        EXPECT_EQ(names.empty() ? std::string() : names.front(), GetParam().firstReward);
        EXPECT_TRUE(scene->GetRemovedNames().empty());
        EXPECT_FALSE(scene->IsCompletionPending());
        EXPECT_EQ(kit.GameVarInt("HIDEN_COMPLETE_WINDOW"), 0);
        for (Mire::BaseGameObj *obj : scene->GetFindableSet())
            listed.push_back(scene->GetObjectId(obj));
        std::sort(listed.begin(), listed.end());
        EXPECT_GE(listed.size(), size_t(Mire::HidenSceneBase::kPanelLines));
        for (const std::string &id : listed)
            EXPECT_EQ(kit.GameVarInt(id), 3) << id;

        const auto found =
            std::find_if(listed.begin(), listed.end(), [&](const std::string &id) { return ContentKit::Find(kit, id); });
        if (found == listed.end()) {
            ADD_FAILURE() << "no listed object could be found";
            return listed;
        }
        EXPECT_EQ(kit.GameVarInt(*found), 2);
        EXPECT_EQ(scene->GetFindableSet().size(), listed.size() - 1);
        EXPECT_EQ(kit.GameVarInt("HIDEN_COMPLETE_WINDOW"), 0);
        return listed;
    }
    ContentKit::Kit kit;
};

TEST_P(DamagedPassCounter, TheSearchOpensInItsFirstPassAndTakesAFind) {
    const Search &search = GetParam();
    // Each value is stored over the search the one before it left begun: its first pass listed, one
    // object found.
    for (const int value : kDamaged) {
        SCOPED_TRACE(value);
        kit.SetGameVarInt(StateKey(), value);
        if (*search.passVariable) kit.SetGameVarInt(search.passVariable, value);
        ASSERT_NO_FATAL_FAILURE(StartInSearch());
        ExpectFirstPassTakesAFind();
    }
}

// The pass counter intact, the values of the running pass's objects damaged: nothing of the pass is left
// to restore, and the pass is drawn again rather than completed at once with its reward.
TEST_P(DamagedPassCounter, ARunningPassWhoseObjectsAreDamagedIsDrawnAgain) {
    ASSERT_NO_FATAL_FAILURE(StartInSearch());
    std::vector<std::string> listed = ExpectFirstPassTakesAFind();
    ASSERT_FALSE(listed.empty());
    for (const int value : kDamaged) {
        SCOPED_TRACE(value);
        for (const std::string &id : listed)
            kit.SetGameVarInt(id, value);
        ASSERT_NO_FATAL_FAILURE(StartInSearch());
        listed = ExpectFirstPassTakesAFind();
    }
}

INSTANTIATE_TEST_SUITE_P(EverySearch, DamagedPassCounter, ::testing::ValuesIn(kSearches),
                         [](const auto &info) { return ContentKit::TestNameOf(info.param.id); });

} // namespace
