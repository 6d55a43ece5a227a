/*
 * Keeps the fixed part of a task in the record and its progress in a game variable, so rebuilding
 * the records loses no progress. The hint search asks for done state, items and points separately
 * and combines the answers itself.
 */
#include "hints/HintTask.h"

#include "framework/MireProfile.h"
#include "scenes/InventoryPanelBase.h"

namespace Mire {

std::wstring HintTaskStateKey(int number) {
    return L"HINT_OBJ_" + std::to_wstring(number);
}

HintTask::HintTask(int number, const std::wstring &name, const std::wstring &sceneId,
                   const std::wstring &requiredItem, float x, float y)
    : name(name), number(number), position{x, y}, sceneId(sceneId) {
    if (!requiredItem.empty()) requiredItems.push_back(requiredItem);
}

void HintTask::AddCloseUpPosition(const std::string &closeUpId, float x, float y) {
    closeUpPositions[closeUpId] = Vec2{x, y};
}

bool HintTask::IsDone() const {
    // The default counts only until MarkDone or MarkOpen has written the variable. After MarkOpen
    // stores 0, a task that is done by default stays open.
    return GetGameVarInt(HintTaskStateKey(number), doneByDefault) != 0;
}

void HintTask::MarkDone() {
    SetGameVarInt(HintTaskStateKey(number), 1);
}

void HintTask::MarkOpen() {
    SetGameVarInt(HintTaskStateKey(number), 0);
}

bool HintTask::HasRequiredItems(InventoryPanelBase *panel) const {
    for (const std::wstring &item : requiredItems)
        if (!panel || !panel->IsItemComplete(item)) return false;
    return true;
}

bool HintTask::GetCloseUpPosition(const std::string &closeUpId, Vec2 &out) const {
    auto it = closeUpPositions.find(closeUpId);
    if (it == closeUpPositions.end()) return false;
    out = it->second;
    return true;
}

} // namespace Mire
