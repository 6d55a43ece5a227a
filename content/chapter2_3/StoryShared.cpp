/*
 * Holds story steps shared between scenes: checking whether the knife has served in all three
 * places, and settling a held item when its step ends.
 */
#include "content/chapter2_3/StoryShared.h"

#include "framework/MireProfile.h"
#include "gameui/InventoryPanel.h"
#include "scenes/KeySceneBase.h"

namespace Mire {

// The place is recorded before the check, so the last of the three uses already returns true.
bool RecordKnifeUse(const wchar_t *placeKey) {
    SetGameVarBool(placeKey, true);
    return AllUsesDone({GetGameVarBool(StoryKeys::kKnifeUsedOnFerry),
                        GetGameVarBool(StoryKeys::kKnifeUsedInPharmacy),
                        GetGameVarBool(StoryKeys::kKnifeUsedInPrinting)});
}

bool AllUsesDone(std::initializer_list<bool> uses) {
    // An empty list counts as done.
    for (bool used : uses)
        if (!used) return false;
    return true;
}

void UseUpOrGiveBack(HoGameScene *scene, bool usedUp, float fadeSeconds) {
    auto *key = dynamic_cast<KeySceneBase *>(scene);
    auto *panel = key ? dynamic_cast<InventoryPanel *>(key->GetInventoryPanel()) : nullptr;
    if (!panel) return;
    // Shown again first, as a step may have hidden it.
    panel->ShowHeldItem(fadeSeconds);
    if (usedUp)
        panel->RemoveHeldItem();
    else
        panel->ReturnHeldItem();
}

} // namespace Mire
