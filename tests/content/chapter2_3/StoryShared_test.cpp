// What the chapter 2 and 3 places share: the keys of the game variables one scene writes and another
// reads, as the player's file stores them, and the knife that is used up only at its third place.
#include "content/chapter2_3/StoryShared.h"
#include "framework/MireProfile.h"
#include "tests/content/ContentKit.h"

#include <gtest/gtest.h>

#include <string>

namespace StoryShared_test {

// A stored file keeps these keys; a renamed constant would lose the player's progress across scenes.
TEST(StoryShared, TheSharedKeysAreTheStoredOnes) {
    EXPECT_EQ(std::wstring(Mire::StoryKeys::kGameWon), L"IS_GAME_WIN_113");
    EXPECT_EQ(std::wstring(Mire::StoryKeys::kKnifeUsedOnFerry), L"isFerryWork_Knife");
    EXPECT_EQ(std::wstring(Mire::StoryKeys::kKnifeUsedInPharmacy), L"isisParmacyWork_Knife");
    EXPECT_EQ(std::wstring(Mire::StoryKeys::kKnifeUsedInPrinting), L"isisPrintWork_Knife");
    EXPECT_EQ(std::wstring(Mire::StoryKeys::kFerryPumpTaken), L"isPumpTaken_ch2_ferryinside");
    EXPECT_EQ(std::wstring(Mire::StoryKeys::kThirdChapterStarted), L"IS_THE_THIRD_CHAPTER_STARTED");
    EXPECT_EQ(std::wstring(Mire::StoryKeys::kDeviceInhibitorInserted),
              L"CH3-MorganaDevice-MG_IS_MORGANADEVICE_MINIGAME_INHIBITOR_INSERTED");
    EXPECT_EQ(std::wstring(Mire::StoryKeys::kDeviceSpidersInserted),
              L"CH3-MorganaDevice-MG_IS_MORGANADEVICE_MINIGAME_SPIDER_INSERTED");
    EXPECT_EQ(std::wstring(Mire::StoryKeys::kSantosSecondSearchOpen), L"Chapter2_SantosHouse_Is_secongIter_Active");
    EXPECT_EQ(std::wstring(Mire::StoryKeys::kMailboxCodeKnown), L"isKnowMailBoxCode");
    EXPECT_EQ(std::wstring(Mire::StoryKeys::kPharmacySearchPass), L"PharmacyHoIteration");
    EXPECT_EQ(std::wstring(Mire::StoryKeys::kSecondEntomologistSearchOpen), L"CanStartSecondEntomologistHO");
    EXPECT_EQ(std::wstring(Mire::StoryKeys::kMorseCodeKnown), L"IS_MORSECODE_HINT_TAKEN");
    EXPECT_EQ(std::wstring(Mire::StoryKeys::kWrenchOnTube), L"isWHENCHOntube");
    EXPECT_EQ(std::wstring(Mire::StoryKeys::kWrenchOnBalloon), L"isWHENCHOnbaloon");
    EXPECT_EQ(std::wstring(Mire::StoryKeys::kSketchTraced), L"IS_SCRETCH_PLACED");
    EXPECT_EQ(std::wstring(Mire::StoryKeys::kCabStage), L"CH3_Cab_MonologPart");
    EXPECT_EQ(std::wstring(Mire::StoryKeys::kFiredepotHintRead), L"isFiredepotHintReaded");
}

// In any order of the places, the knife goes back after the first two uses and is used up at the third;
// a place used twice does not count as another place.
TEST(StoryShared, TheKnifeIsUsedUpAtItsThirdPlace) {
    using namespace Mire::StoryKeys;
    const std::string dir = ContentKit::TreeOfText("story_shared", "scene SCENE_DEFAULT\n");
    const std::vector<std::vector<const wchar_t *>> orders = {
        {kKnifeUsedOnFerry, kKnifeUsedInPharmacy, kKnifeUsedInPrinting},
        {kKnifeUsedInPrinting, kKnifeUsedOnFerry, kKnifeUsedInPharmacy},
        {kKnifeUsedInPharmacy, kKnifeUsedInPharmacy, kKnifeUsedInPrinting, kKnifeUsedOnFerry},
    };
    for (const auto &order : orders) {
        ContentKit::Kit kit(dir);
        ASSERT_TRUE(kit.FreshStart());
        for (size_t i = 0; i < order.size(); ++i)
            EXPECT_EQ(Mire::RecordKnifeUse(order[i]), i + 1 == order.size()) << i;
    }
    EXPECT_TRUE(Mire::AllUsesDone({}));
    EXPECT_FALSE(Mire::AllUsesDone({true, false}));
}

} // namespace StoryShared_test
