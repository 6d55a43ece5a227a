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

// The paw spider's machine: what has gone into it, written by the paw spider game, shown by the toy store.
inline constexpr wchar_t kPawTemplateIn[] = L"CE-ToyStore-PawSpiderMG_IsHandTemplate";
inline constexpr wchar_t kClockworkIn[] = L"CE-ToyStore-PawSpiderMG_IsClockWorkPasted";
} // namespace BonusKeys

} // namespace Mire
