// Mire::InventoryPanelBase: the inventory as scenes, mini-games, pick-ups and the hint system use it;
// the in-game interface implements it with its panel. Mire::InventoryPanelListener: what the panel
// tells the location that owns it. Coordinates are those of the scene's GUI view; item ids are upper-case
// wide strings, "NOTHING" being the empty hand. Main thread only.
#pragma once

#include "platform/MireMatrix.h" // Vec2

#include <string>

namespace Mire {

class InventoryPanelListener {
public:
    virtual ~InventoryPanelListener() = default;
    virtual void OnCongratulationClosed(std::wstring itemId) { (void)itemId; }
    virtual void OnItemAdded(std::wstring itemId) { (void)itemId; }
    virtual void OnItemRemoved(std::wstring itemId) { (void)itemId; }
};

class InventoryPanelBase {
public:
    virtual ~InventoryPanelBase() = default;

    // In slot order.
    virtual void MoveHeldItem(float x, float y) = 0;
    virtual void OnMouseDown(float x, float y, int button, int clickCount) = 0;
    virtual void UpdateCursorOverPanel(float x, float y) = 0;
    // Receives the item named by a scene object ("inv_<ID>_o") flying from that rectangle.
    virtual void AddItem(const std::wstring &objectName, float x, float y, float width, float height,
                         bool instant) = 0;
    virtual bool HasItem(const std::wstring &itemId) = 0;
    // Scene x of the item's slot; 0 when absent.
    virtual float GetItemSlotX(const std::wstring &itemId) = 0;
    virtual std::wstring GetHeldItemId() = 0;
    // (0, 0) when the hand is empty.
    virtual Vec2 GetHeldItemSize() = 0;
    virtual Vec2 GetHeldItemPos() = 0;
    // The held item was used up.
    virtual void RemoveHeldItem() = 0;
    virtual bool RemoveItem(const std::wstring &itemId) = 0;
    virtual bool IsIdle() = 0;
    // The scene used the click: the held item is not sent back.
    virtual void MarkClickHandled() = 0;
    // The held item goes back to its slot without a shake.
    virtual void ReturnHeldItem() = 0;

    // What the location base and the mini-game base switch: off while a monologue runs.
    virtual void Activate() {}
    virtual void Deactivate() {}
    // Listeners are not owned.
    // The item is in the inventory with all its parts collected: what the hint system asks of a task's
    // required item. A panel whose items have no parts answers as HasItem.
    virtual bool IsItemComplete(const std::wstring &itemId) { return HasItem(itemId); }
    virtual void AddListener(InventoryPanelListener *listener) { (void)listener; }
    virtual void RemoveListener(InventoryPanelListener *listener) { (void)listener; }
};

// The panel of the current scene, which pick-up objects hand their items to; the panel sets itself on
// construction and clears itself on destruction. Null when no scene has one.
InventoryPanelBase *GetCurrentInventoryPanel();
void SetCurrentInventoryPanel(InventoryPanelBase *panel);

} // namespace Mire
