/*
 * Keeps two global pointers, the interface factory and the current inventory panel; both start
 * null, setters replace them without deleting anything, and readers must check for null.
 */
#include "scenes/GameUiFactory.h"

#include "scenes/InventoryPanelBase.h"

namespace Mire {

namespace {
GameUiFactory *gGameUiFactory = nullptr;
InventoryPanelBase *gCurrentInventoryPanel = nullptr;
} // namespace

void SetGameUiFactory(GameUiFactory *factory) {
    gGameUiFactory = factory;
}
GameUiFactory *GetGameUiFactory() {
    return gGameUiFactory;
}

InventoryPanelBase *GetCurrentInventoryPanel() {
    return gCurrentInventoryPanel;
}
void SetCurrentInventoryPanel(InventoryPanelBase *panel) {
    gCurrentInventoryPanel = panel;
}

} // namespace Mire
