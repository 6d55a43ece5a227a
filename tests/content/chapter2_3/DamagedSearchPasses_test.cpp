// The five places whose search is played twice, started from a player's file whose pass variable (and
// the search's pass counter) holds a value no game writes: a hand-edited file keeps its check value while
// the high half of an integer changes. The place opens as before its first search, with the way into the
// search in play and the search in its first pass; a finished pass still moves it on to the second.
#include "content/hidden_object/HidenSceneBase.h"
#include "tests/content/ContentKit.h"
#include "tests/content/LocationKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

namespace {

struct Place {
    const char *id;
    const char *search;
    const char *passVariable;
    const char *wayIn;
    const char *firstReward;
};

// Typed from the places' and the searches' descriptions.
const Place kPlaces[] = {
    {"CH2-Pharmacy", "CH2-Pharmacy-HOdouble", "PharmacyHoIteration", "CATCHER_HO", "inv_CH2-CLIP_o"},
    {"CH2-SantosHouse", "CH2-SantosHouse-TableHOdouble", "Chapter2_SantosHouseHO_Iteration", "CATHCER_HO",
     "inv_CH2-NET_o"},
    {"CH3-Garage", "CH3-Garage-CarHOdouble", "Chapter3_Garage_CarHO_Iteration", "CATHCER_HO",
     "inv_CH3-FUEL-HOSE_o"},
    {"CH3-Pier", "CH3-Pier-HOdouble", "Chapter3_PierHO_Iteration", "CATCHER_PIERHO",
     "inv_CH3-FIGURE-1-BUTTERFLY_o"},
    {"CH3-Radiostation", "CH3-Radiostation-HOdouble", "Chapter3_RadiostationHO_Iteration", "CATHCER_HO",
     "inv_CH3-MAGNET_o"},
};

const int kDamaged[] = {INT_MAX, INT_MIN, -1};

class DamagedSearchPass : public ::testing::TestWithParam<Place> {
protected:
    void SetUp() override {
        ContentKit::RegisterScenes();
        ASSERT_TRUE(kit.FreshStart());
        // The place's first visit (a movie, a remark) is over.
        ASSERT_NO_FATAL_FAILURE(Enter());
    }
    // The place entered, its monologues clicked through.
    void Enter() {
        ASSERT_TRUE(kit.EnterScene(GetParam().id));
        kit.Step(50);
        ASSERT_TRUE(kit.SkipMonologues());
        kit.Step(50);
    }
    // A variable of the place's search.
    std::string SearchKey(const char *name) const { return std::string(GetParam().search) + "_" + name; }
    // The pass variable and the search's pass counter and completion written into the player's file, the
    // game started from it and the place entered.
    void StartWith(int passValue, int searchState, int complete) {
        kit.SetGameVarInt(GetParam().passVariable, passValue);
        kit.SetGameVarInt(SearchKey("state_no_object_name"), searchState);
        kit.SetGameVarInt(SearchKey("complete_no_object_name"), complete);
        kit.Stop();
        ASSERT_TRUE(kit.Start());
        Enter();
    }
    ContentKit::Kit kit;
};

TEST_P(DamagedSearchPass, ThePlaceOpensBeforeItsFirstSearchAndGoesIn) {
    const Place &place = GetParam();
    for (const int value : kDamaged) {
        SCOPED_TRACE(value);
        ASSERT_NO_FATAL_FAILURE(StartWith(value, value, 0));
        ASSERT_TRUE(LocationKit::InPlay(kit, place.wayIn));

        ASSERT_TRUE(LocationKit::EnterThrough(kit, place.wayIn, place.search));
        kit.Step(50);
        Mire::HidenSceneBase *search = ContentKit::HoScene(kit);
        ASSERT_NE(search, nullptr);
        EXPECT_EQ(search->GetPassState(), 1);
        ASSERT_FALSE(search->GetPassNames().empty());
        EXPECT_EQ(search->GetPassNames().front(), place.firstReward);
        EXPECT_FALSE(search->IsCompletionPending());
        EXPECT_EQ(kit.GameVarInt("HIDEN_COMPLETE_WINDOW"), 0);
    }
}

// A search that finished its pass while the pass variable is damaged: the place counts the damaged value
// as the first pass and moves on to the second, re-arming the search.
TEST_P(DamagedSearchPass, AFinishedPassMovesOnToTheSecond) {
    for (const int value : kDamaged) {
        SCOPED_TRACE(value);
        ASSERT_NO_FATAL_FAILURE(StartWith(value, 1, 1));
        EXPECT_EQ(kit.GameVarInt(GetParam().passVariable), 2);
        EXPECT_EQ(kit.GameVarInt(SearchKey("state_no_object_name")), 2);
        EXPECT_EQ(kit.GameVarInt(SearchKey("complete_no_object_name")), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPlace, DamagedSearchPass, ::testing::ValuesIn(kPlaces),
                         [](const auto &info) { return ContentKit::TestNameOf(info.param.id); });

} // namespace
