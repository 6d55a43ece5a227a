// The inventory's game variables: the slot list, the bar's state and the counters of multi-part items.
#include "gameui/InventoryPanel.h"

#include "framework/MireProfile.h"
#include "objects/QuibScene.h"
#include "platform/MireString.h"

#include <algorithm>
#include <cmath>

namespace Mire {

namespace {

std::wstring PositionKey(int index) {
    return WidenString(FormatString("INVENTORY_POS_%d", index));
}

std::wstring CountKey(const std::wstring &itemId) {
    return L"INVENTORY_ITEM_COUNTQQ_" + itemId;
}

} // namespace

std::wstring InventoryPanel::ItemIdFromObjectName(const std::string &objectName) {
    if (objectName.find("inv_") != std::string::npos && objectName.find("_o") != std::string::npos &&
        objectName.size() >= 6)
        return WidenString(objectName.substr(4, objectName.size() - 6));
    return WidenString(objectName);
}

int InventoryPanel::GetRequiredCount(const std::wstring &itemId) {
    if (itemId == L"SNOWSHOE" || itemId == L"STEKLOMARK") return 2;
    if (itemId == L"CH3-FIGURE-1-SPIDER") return 9;
    return 1;
}

int InventoryPanel::GetCollectedCount(const std::wstring &itemId) const {
    const auto it = mCollected.find(itemId);
    return it == mCollected.end() ? 0 : it->second;
}

void InventoryPanel::SetCollectedCount(const std::wstring &itemId, int count) {
    if (count == 0)
        mCollected.erase(itemId);
    else
        mCollected[itemId] = count;
}

bool InventoryPanel::IsItemComplete(const std::wstring &itemId) {
    return HasItem(itemId) && GetCollectedCount(itemId) >= GetRequiredCount(itemId);
}

// The state the queue leads to is saved, so that a scene change with requests still waiting loses none.
void InventoryPanel::SaveState() {
    std::vector<std::wstring> list = mOrder;
    std::map<std::wstring, int> counts = mCollected;
    bool receiving = false;
    for (const InventoryRequest &request : mRequests) {
        const auto at = std::find(list.begin(), list.end(), request.itemId);
        if (request.kind == kInventoryRequestReceive) {
            receiving = true;
            if (at == list.end()) {
                list.push_back(request.itemId);
                counts[request.itemId] = 1;
            } else {
                counts[request.itemId] += 1;
            }
        } else if (request.kind == kInventoryRequestRemove && at != list.end()) {
            counts.erase(request.itemId);
            list.erase(at);
        }
    }
    const int count = int(list.size());
    int first = 0;
    // Each receipt scrolls the strip to show the new item in its last slot: with one still to come, the
    // strip ends at the last item.
    if (count >= 10) first = !receiving && mScrollPos + 8 < count ? mScrollPos : count - kVisibleSlots;

    SetGameVarInt(L"INVENTORY_ITEMS_COUNT", count);
    SetGameVarInt(L"INVENTORY_IS_OPEN", IsOpen() ? 1 : 0);
    SetGameVarInt(L"INVENTORY_SCROLL_POS", first);
    SetGameVarInt(L"INVENTORY_CLOSE_TIME", int(mCloseCountdown));
    for (int i = 0; i < count; ++i)
        SetGameVarString(PositionKey(i), list[size_t(i)]);
    for (const auto &[id, n] : counts)
        SetGameVarInt(CountKey(id), n);
}

// Stored values are the player's file: a count beyond what the strip carries, a scroll position beyond
// the list and a countdown outside 0..1 are brought into range instead of being trusted.
void InventoryPanel::LoadState() {
    const int count = std::clamp(GetGameVarInt(L"INVENTORY_ITEMS_COUNT", 0), 0, kMaxItems);
    const bool open = GetGameVarInt(L"INVENTORY_IS_OPEN", 0) != 0;
    const int first =
        std::clamp(GetGameVarInt(L"INVENTORY_SCROLL_POS", 0), 0, std::max(0, count - kVisibleSlots));
    mCloseCountdown = std::clamp(float(GetGameVarInt(L"INVENTORY_CLOSE_TIME", 0)), 0.0f, 1.0f);
    std::vector<std::wstring> ids;
    for (int i = 0; i < count; ++i)
        ids.push_back(GetGameVarString(PositionKey(i), L"NOTHING"));
    if (mOrder.empty()) CreateLoadedItems(ids);
    if (open) SetOpenImmediate();
    SetScrollImmediate(first);
    LoadCounts();
}

void InventoryPanel::StoreItem(const std::wstring &itemId, int parts) {
    const int count = std::clamp(GetGameVarInt(L"INVENTORY_ITEMS_COUNT", 0), 0, kMaxItems);
    int index = 0;
    while (index < count && GetGameVarString(PositionKey(index), L"NOTHING") != itemId)
        ++index;
    if (parts <= 0 || (index == count && count == kMaxItems)) return;
    if (index < count) {
        // A whole item may be stored without its count.
        SetGameVarInt(CountKey(itemId), std::max(1, GetGameVarInt(CountKey(itemId), 0)) + parts);
        return;
    }
    SetGameVarString(PositionKey(count), itemId);
    SetGameVarInt(L"INVENTORY_ITEMS_COUNT", count + 1);
    SetGameVarInt(CountKey(itemId), parts);
}

void InventoryPanel::CreateLoadedItems(const std::vector<std::wstring> &ids) {
    const Vec2 size = SmallItemSize();
    int made = 0;
    for (const std::wstring &id : ids) {
        auto *sprite = new ItemInInventory(mScene, this, id);
        sprite->Setup(0, 0, 0, size.x, size.y);
        sprite->SetImageNarrow(SlotImageFor(id, false));
        PlaceInSlot(sprite, made);
        mScene->AddToRender(4, sprite);
        sprite->SetMouseEnabled(true);
        sprite->MarkArrived();
        InsertItem(id, sprite);
        ++made;
    }
}

void InventoryPanel::LoadCounts() {
    mCollected.clear();
    for (const std::wstring &id : mOrder)
        mCollected[id] = GetGameVarInt(CountKey(id), 0);
}

} // namespace Mire
