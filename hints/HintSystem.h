// Mire::HintSystem: where the hint button of a location points. It holds the table of hint tasks
// (rebuilt from code at every construction of a playable scene), the graph of scenes whose open paths
// and exit points live in the player's game variables, and the breadth-first search over it. The
// application object owns the one instance and hands it to the scenes as their HintSystemHooks.
// Main thread only.
#pragma once

#include "framework/MireHintSystemHooks.h"

#include <map>
#include <memory>
#include <set>
#include <string>

namespace Mire {

class HintTask;

// Told after every change of a task's state. Not owned.
class HintTaskListener {
public:
    virtual ~HintTaskListener() = default;
    virtual void OnHintTaskChanged() = 0;
};

// Told after every opening or closing of a path of the scene graph. Not owned.
class HintGraphListener {
public:
    virtual ~HintGraphListener() = default;
    virtual void OnPathOpened(const std::wstring &from, const std::wstring &to) = 0;
    virtual void OnPathClosed(const std::wstring &from, const std::wstring &to) = 0;
};

class HintSystem : public HintSystemHooks {
public:
    HintSystem();
    ~HintSystem() override;
    HintSystem(const HintSystem &) = delete;
    HintSystem &operator=(const HintSystem &) = delete;

    // ---- tasks
    void AddTask(std::unique_ptr<HintTask> task);
    void Clear() override;
    HintTask *FindTask(int number) const;
    const std::map<int, std::unique_ptr<HintTask>> &GetTasks() const { return tasks; }
    // A number without a task stores nothing; the listeners are told either way.
    void CompleteTask(int number);
    void ReopenTask(int number);
    // Done, all items complete, every prerequisite done (one without a task counts as open).
    bool IsTaskActive(const HintTask &task, InventoryPanelBase *panel) const;
    void BuildTaskTable() override;

    // The point a hint shows: an active task of this scene (or of its open close-up, whose id is empty
    // when none), else, with no close-up open, the exit of this scene towards the first active task
    // elsewhere that open paths reach (elsewhere = true).
    bool FindHint(Vec2 &out, const std::wstring &sceneId, const std::wstring &closeUpId, bool &elsewhere,
                  InventoryPanelBase *panel) override;
    // The task the last answer came from; -1 when the last request found nothing.
    int GetLastHintNumber() const { return lastHintNumber; }

    void AddTaskListener(HintTaskListener *listener) { taskListeners.insert(listener); }
    void RemoveTaskListener(HintTaskListener *listener) { taskListeners.erase(listener); }

    // ---- scene graph
    void OpenPath(const std::wstring &from, const std::wstring &to) override;
    void ClosePath(const std::wstring &from, const std::wstring &to) override;
    void OpenPathBothWays(const std::wstring &a, const std::wstring &b);
    bool IsPathOpen(const std::wstring &from, const std::wstring &to) const;
    void SetTransitionPoint(const std::wstring &from, const std::wstring &to, float x, float y);
    // The way back from b to a starts at the back point (640, 670).
    void SetTransitionPointBothWays(const std::wstring &a, const std::wstring &b, float x, float y);
    // (0, 0) when the path has none.
    Vec2 GetTransitionPoint(const std::wstring &from, const std::wstring &to) const;
    // Shortest way over open paths; out is this scene's exit on it. False when there is none.
    bool FindPath(const std::wstring &from, const std::wstring &to, Vec2 &out) const;
    void BuildTransitionPoints() override;
    void OpenInitialPaths() override;

    // Shared by the whole program, like the graph state itself.
    static void AddGraphListener(HintGraphListener *listener);
    static void RemoveGraphListener(HintGraphListener *listener);

private:
    std::map<int, std::unique_ptr<HintTask>> tasks;
    int lastHintNumber = -1;
    std::set<HintTaskListener *> taskListeners;
};

// Game variables of the graph.
std::wstring HintPathKey(const std::wstring &from, const std::wstring &to);
std::wstring HintTransitionXKey(const std::wstring &from, const std::wstring &to);
std::wstring HintTransitionYKey(const std::wstring &from, const std::wstring &to);

} // namespace Mire
