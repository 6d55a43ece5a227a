// What the bonus chapter's places share: the keys of the game variables one scene writes and another reads,
// as the player's file stores them.
#include "content/BonusShared.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A stored file keeps these keys; a renamed constant would lose the player's progress across scenes.
TEST(BonusShared, TheSharedKeysAreTheStoredOnes) {
    EXPECT_EQ(std::wstring(Mire::BonusKeys::kGameWon), L"IS_GAME_WIN_113");
    EXPECT_EQ(std::wstring(Mire::BonusKeys::kAcidAdded), L"Is_CE-HCL_added");
    EXPECT_EQ(std::wstring(Mire::BonusKeys::kSyringeAdded), L"Is_CE-SYRINGE-WITH-PEROXIDE_added");
    EXPECT_EQ(std::wstring(Mire::BonusKeys::kRecipeRead), L"IS_POTION_READED");
    EXPECT_EQ(std::wstring(Mire::BonusKeys::kPawTemplateIn), L"CE-ToyStore-PawSpiderMG_IsHandTemplate");
    EXPECT_EQ(std::wstring(Mire::BonusKeys::kClockworkIn), L"CE-ToyStore-PawSpiderMG_IsClockWorkPasted");
}

} // namespace
