// Mire::HintTask: one step of the game the hint button can point at, tied to one scene. Its done state
// lives in the current player's game variables ("HINT_OBJ_<number>"), so a task record holds only what
// the task table builds into it; the hint system owns the records. Main thread only.
#pragma once

#include "platform/MireMatrix.h" // Vec2

#include <map>
#include <set>
#include <string>
#include <vector>

namespace Mire {

class InventoryPanelBase;

class HintTask {
public:
    // An empty required item adds none.
    HintTask(int number, const std::wstring &name, const std::wstring &sceneId,
             const std::wstring &requiredItem, float x, float y);

    void SetDoneByDefault() { doneByDefault = 1; }
    // Records or replaces the point for that close-up (ids compared byte for byte).
    void AddCloseUpPosition(const std::string &closeUpId, float x, float y);
    void AddPrerequisite(int number) { prerequisites.insert(number); }

    bool IsDone() const;
    void MarkDone();
    void MarkOpen();
    // Every required item complete in the inventory; true when none is required. A missing panel holds
    // nothing.
    bool HasRequiredItems(InventoryPanelBase *panel) const;

    int GetNumber() const { return number; }
    bool IsDoneByDefault() const { return doneByDefault != 0; }
    const std::wstring &GetName() const { return name; }
    Vec2 GetPosition() const { return position; }
    const std::set<int> &GetPrerequisites() const { return prerequisites; }
    const std::vector<std::wstring> &GetRequiredItems() const { return requiredItems; }
    std::wstring GetSceneId() const { return sceneId; }
    const std::map<std::string, Vec2> &GetCloseUpPositions() const { return closeUpPositions; }
    // False when the task has no point for that close-up.
    bool GetCloseUpPosition(const std::string &closeUpId, Vec2 &out) const;

private:
    std::wstring name;
    int doneByDefault = 0;
    int number;
    std::vector<std::wstring> requiredItems;
    Vec2 position;
    std::map<std::string, Vec2> closeUpPositions;
    std::set<int> prerequisites;
    std::wstring sceneId;
};

// The game variable that holds a task's done state.
std::wstring HintTaskStateKey(int number);

} // namespace Mire
