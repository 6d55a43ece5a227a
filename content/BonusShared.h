// What the bonus chapter's places share: the game variables one scene writes and another reads, named once
// here. Main thread only.
#pragma once

namespace Mire {

// Game variables (the game's scope, kept in the player's file) that more than one scene reads or writes.
// Keep each key as the stored files have it, misspellings included.
namespace BonusKeys {
// 1 once the bonus chapter's last monologue in the cave has closed; the main menu reads it.
inline constexpr wchar_t kGameWon[] = L"IS_GAME_WIN_113";
// Each place adds the keys it shares below, in a block of its own.

// The pharmacy's potion: written by the two brewing games, read by the pharmacy.
inline constexpr wchar_t kAcidAdded[] = L"Is_CE-HCL_added";
inline constexpr wchar_t kSyringeAdded[] = L"Is_CE-SYRINGE-WITH-PEROXIDE_added";
inline constexpr wchar_t kRecipeRead[] = L"IS_POTION_READED";

// The pharmacy's two hosted scenes: the chemistry shelf, whose state it reads as "<id>_GAME_STATE", and
// the search, which writes its completion under its own scope.
inline constexpr char kChemistryGame[] = "CE-Chemestry-MG";
inline constexpr wchar_t kPharmacySearchComplete[] = L"CE-Pharmacy-HO_complete_no_object_name";
// The museum roof and its elevator game: the roof's lightning charges the battery the game holds.
inline constexpr wchar_t kLightningStruck[] = L"IS_LIGHTING_PLAIED";
inline constexpr wchar_t kBatteryInElevator[] = L"IS_BATTERY_ADDED_TO_MG";
// The museum hall's collapse: written by the hall, read by the museum street (and the roof).
inline constexpr wchar_t kLiftWorks[] = L"Is_Lift_Activate";
inline constexpr wchar_t kMuseumTookTheMap[] = L"IsMusemLocationsBlockState";
// The paw spider's machine: the items put into it, written by the mini-game, read by the toy store.
inline constexpr wchar_t kPawSpiderHandTemplate[] = L"CE-ToyStore-PawSpiderMG_IsHandTemplate";
inline constexpr wchar_t kPawSpiderClockwork[] = L"CE-ToyStore-PawSpiderMG_IsClockWorkPasted";
} // namespace BonusKeys

} // namespace Mire
