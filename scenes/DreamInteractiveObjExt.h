// Mire::DreamInteractiveObjExt: the carried scene object as scenes create it. In a location it stays put
// while the player holds an inventory item, and the inventory is off while the object is carried.
#pragma once

#include "objects/DreamInteractiveObj.h"

namespace Mire {

class DreamInteractiveObjExt : public DreamInteractiveObj {
public:
    using DreamInteractiveObj::DreamInteractiveObj;

    void OnPickHook() override { SetInventoryActive(false); }
    void OnDropHook() override { SetInventoryActive(true); }
    void OnHomeHook() override { SetInventoryActive(true); }
    bool IsPickBlocked() override;

    int mExtValue = 0;

private:
    void SetInventoryActive(bool active);
};

} // namespace Mire
