// What the bonus chapter's places share: the keys of the game variables one scene writes and another reads,
// as the player's file stores them.
#include "content/BonusShared.h"

#include <gtest/gtest.h>

#include <string>

namespace BonusShared_test {

// A stored file keeps these keys; a renamed constant would lose the player's progress across scenes.
TEST(BonusShared, TheSharedKeysAreTheStoredOnes) {
    EXPECT_EQ(std::wstring(Mire::BonusKeys::kGameWon), L"IS_GAME_WIN_113");
    EXPECT_EQ(std::wstring(Mire::BonusKeys::kAcidAdded), L"Is_CE-HCL_added");
    EXPECT_EQ(std::wstring(Mire::BonusKeys::kSyringeAdded), L"Is_CE-SYRINGE-WITH-PEROXIDE_added");
    EXPECT_EQ(std::wstring(Mire::BonusKeys::kRecipeRead), L"IS_POTION_READED");
    EXPECT_EQ(std::string(Mire::BonusKeys::kChemistryGame) + "_GAME_STATE", "CE-Chemestry-MG_GAME_STATE");
    EXPECT_EQ(std::wstring(Mire::BonusKeys::kPharmacySearchComplete), L"CE-Pharmacy-HO_complete_no_object_name");
    EXPECT_EQ(std::wstring(Mire::BonusKeys::kLightningStruck), L"IS_LIGHTING_PLAIED");
    EXPECT_EQ(std::wstring(Mire::BonusKeys::kBatteryInElevator), L"IS_BATTERY_ADDED_TO_MG");
    EXPECT_EQ(std::wstring(Mire::BonusKeys::kLiftWorks), L"Is_Lift_Activate");
    EXPECT_EQ(std::wstring(Mire::BonusKeys::kMuseumTookTheMap), L"IsMusemLocationsBlockState");
    EXPECT_EQ(std::wstring(Mire::BonusKeys::kPawSpiderHandTemplate), L"CE-ToyStore-PawSpiderMG_IsHandTemplate");
    EXPECT_EQ(std::wstring(Mire::BonusKeys::kPawSpiderClockwork), L"CE-ToyStore-PawSpiderMG_IsClockWorkPasted");
}

} // namespace BonusShared_test
