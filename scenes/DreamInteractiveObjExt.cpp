/*
 * Ties a carried object to its location's inventory panel; when mScene is null or no KeySceneBase,
 * the casts give null, so picking is not blocked and the panel stays untouched.
 */
#include "scenes/DreamInteractiveObjExt.h"

#include "scenes/KeySceneBase.h"

namespace Mire {

bool DreamInteractiveObjExt::IsPickBlocked() {
    auto *location = dynamic_cast<KeySceneBase *>(mScene);
    return location && !KeySceneBase::IsHandEmpty(location);
}

void DreamInteractiveObjExt::SetInventoryActive(bool active) {
    auto *location = dynamic_cast<KeySceneBase *>(mScene);
    InventoryPanelBase *panel = location ? location->GetInventoryPanel() : nullptr;
    if (!panel) return;
    if (active)
        panel->Activate();
    else
        panel->Deactivate();
}

} // namespace Mire
