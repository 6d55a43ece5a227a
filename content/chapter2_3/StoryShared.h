// What the chapter 2 and 3 places share: the game variables one scene writes and another reads, named
// once here, and the end of a use of an item that serves in several places. Main thread only.
#pragma once

#include <initializer_list>

namespace Mire {

class HoGameScene;

// Game variables (the game's scope, kept in the player's file) that more than one scene reads or writes.
// Keep each key as the stored files have it, misspellings included.
namespace StoryKeys {
// 1 once the main story has ended; the main menu and the bonus chapter read it.
inline constexpr wchar_t kGameWon[] = L"IS_GAME_WIN_113";
// The knife's three uses, one boolean per place.
inline constexpr wchar_t kKnifeUsedOnFerry[] = L"isFerryWork_Knife";
inline constexpr wchar_t kKnifeUsedInPharmacy[] = L"isisParmacyWork_Knife";
inline constexpr wchar_t kKnifeUsedInPrinting[] = L"isisPrintWork_Knife";
// The pump the ferry interior gives.
inline constexpr wchar_t kFerryPumpTaken[] = L"isPumpTaken_ch2_ferryinside";
// Set when the third chapter begins at the pier.
inline constexpr wchar_t kThirdChapterStarted[] = L"IS_THE_THIRD_CHAPTER_STARTED";
// Each place adds the keys it shares below, in a block of its own.

// Morgana's device: what its game has put into it, kept under the game's own scope; the room shows it.
inline constexpr wchar_t kDeviceInhibitorInserted[] =
    L"CH3-MorganaDevice-MG_IS_MORGANADEVICE_MINIGAME_INHIBITOR_INSERTED";
inline constexpr wchar_t kDeviceSpidersInserted[] = L"CH3-MorganaDevice-MG_IS_MORGANADEVICE_MINIGAME_SPIDER_INSERTED";

// The ferry interior: its first visit opens the second round of the Santos house's search.
inline constexpr wchar_t kSantosSecondSearchOpen[] = L"Chapter2_SantosHouse_Is_secongIter_Active";
// The pharmacy: 1 once its revealed note has given the road fork's mailbox code; the pass of its counter's
// search (1 first, 2 second, 3 both done), which the search reads too.
inline constexpr wchar_t kMailboxCodeKnown[] = L"isKnowMailBoxCode";
inline constexpr wchar_t kPharmacySearchPass[] = L"PharmacyHoIteration";
// The entomologist's house: 1 once the fuse is in, which opens the second pass of its search (the street
// before the station reads it too); 1 once its Morse code is seen, which the radio station's game reads.
inline constexpr wchar_t kSecondEntomologistSearchOpen[] = L"CanStartSecondEntomologistHO";
inline constexpr wchar_t kMorseCodeKnown[] = L"IS_MORSECODE_HINT_TAKEN";
// True once the player has entered the entomologist's house; the seafront's fireman then keeps indoors.
inline constexpr wchar_t kEntomologistHouseEntered[] = L"IS_ENTER_ENTOMOLOGIST_HOUSE";

// The wrench "CH3-WHENCH" serves twice, on the parents' house's tube and on the platform's balloon; each
// place records its use, and the second use leaves it used up.
inline constexpr wchar_t kWrenchOnTube[] = L"isWHENCHOntube";
inline constexpr wchar_t kWrenchOnBalloon[] = L"isWHENCHOnbaloon";
// Morgana's child room: 1 once the sketch is traced there; the street before the station and the forest
// trail read it.
inline constexpr wchar_t kSketchTraced[] = L"IS_SCRETCH_PLACED";
// The cab's stage (0 the driver speaks, 1 the shovel waits, 2 taken); the street before the station reads
// 2 as the cab's visit done.
inline constexpr wchar_t kCabStage[] = L"CH3_Cab_MonologPart";
// The fire depot: 1 once its paper of hints is read; the garage then shows the same paper.
inline constexpr wchar_t kFiredepotHintRead[] = L"isFiredepotHintReaded";
} // namespace StoryKeys

// The knife "CH2-KNIFE" serves in three places. Records this place's use (one of the kKnifeUsed… keys)
// and answers whether the knife is used up now, which it is once all three uses are recorded.
bool RecordKnifeUse(const wchar_t *placeKey);

// Whether an item whose uses are all recorded in these flags is used up.
bool AllUsesDone(std::initializer_list<bool> uses);

// The end of a held item's use (its animation has ended): the item, hidden at the click, fades back in
// and is used up, or is handed back to the inventory. Nothing happens without an inventory panel.
void UseUpOrGiveBack(HoGameScene *scene, bool usedUp, float fadeSeconds = 0.25f);

} // namespace Mire
