// What the two ways of brewing the pharmacy's potion share with each other and with the pharmacy: the
// items put in place, the game flags the pharmacy reads, the recipe flag it writes, the hint tasks, the
// reward, the texts, and how the place of the two items answers a hand. Saves and data use these
// spellings as they stand.
#pragma once

#include "content/BonusShared.h"
#include "content/LocationSteps.h"

#include <string>

namespace Mire::PharmacyPotion {

inline constexpr wchar_t kAcidItem[] = L"CE-HCL";
inline constexpr wchar_t kSyringeItem[] = L"CE-SYRINGE-WITH-PEROXIDE";
inline constexpr wchar_t kPotionPickUp[] = L"inv_CE-POTION_o";

// Game-wide flags, shared with the pharmacy.
using BonusKeys::kAcidAdded;
using BonusKeys::kRecipeRead;
using BonusKeys::kSyringeAdded;

inline constexpr int kTaskSyringe = 336, kTaskAcid = 337, kTaskPotion = 338;

inline constexpr wchar_t kCaption[] = L"CE_PharmacyPotion_MiniGame";
// Once both items are in place, only the recipe can be missing.
inline constexpr wchar_t kRecipeMissing[] = L"CE_PharmacyPotion_MiniGame_no_hint";

// Whether the hand brings one of the two items to their place, and which (acid true, syringe false); any
// other hand is refused with its remark, the empty one told what is missing.
inline bool BringsAnItem(HoGameScene *scene, bool bothItemsIn, bool &acid) {
    const std::wstring held = HeldItem(scene);
    acid = held == kAcidItem;
    if (acid || held == kSyringeItem) return true;
    AnswerUnusedItem(scene, bothItemsIn ? kRecipeMissing : L"bb_there_is_an_item_missing_here");
    return false;
}

// The jar's pictures in the two scenes' files.
inline constexpr char kJarLayerFormat[] = "CE-Pharmacy-PotionMG_jar-layer-%02d_f";
inline constexpr char kJarFront[] = "CE-Pharmacy-PotionMG_jar-front_f";
inline constexpr char kJarBack[] = "CE-Pharmacy-PotionMG_jar-back_f";
inline constexpr int kJarLayers = 6;

} // namespace Mire::PharmacyPotion
