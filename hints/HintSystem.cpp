/*
 * Answers where the hint button points by combining the task records held in the object, the scene
 * graph held in game variables and the inventory panel passed with each request. FindHint first
 * tries the tasks of the current scene, then uses FindPath to point at the exit towards an active
 * task elsewhere. The task table has to be filled before a request can find anything, and the
 * paths and exit points have to be written before it can lead to another scene. Changes are stored
 * before the listeners are told, so a listener that reads back sees the new state.
 */
#include "hints/HintSystem.h"

#include "framework/MireProfile.h"
#include "hints/HintTask.h"
#include "platform/KMiscTools.h"
#include "platform/MireString.h"
#include "scenes/SceneRegistry.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace Mire {

namespace {

// Created at the first call, so it can be used whatever the order in which static objects are set
// up. Being a set, it holds a listener once however often it is added.
std::set<HintGraphListener *> &GraphListeners() {
    static std::set<HintGraphListener *> listeners;
    return listeners;
}

// The scenes a path can lead to, in ascending byte order of their ids: the search's tie-break.
const std::vector<std::wstring> &GraphNodes() {
    // Filled once, at the first search. A scene registered after that does not become a node.
    static const std::vector<std::wstring> nodes = [] {
        std::set<std::string> ids;
        for (const RegisteredScene &scene : RegisteredScenes())
            ids.insert(scene.id);
        std::vector<std::wstring> wide;
        for (const std::string &id : ids)
            wide.push_back(WidenString(id));
        return wide;
    }();
    return nodes;
}

// Exit point for the return direction of a both-ways pair.
const Vec2 kBackPoint{640.0f, 670.0f};

} // namespace

std::wstring HintPathKey(const std::wstring &from, const std::wstring &to) {
    return L"HINT_GRAPH|" + from + L"|" + to;
}

std::wstring HintTransitionXKey(const std::wstring &from, const std::wstring &to) {
    return L"HINT_GRAPH_TRANSITION_X|" + from + L"|" + to;
}

std::wstring HintTransitionYKey(const std::wstring &from, const std::wstring &to) {
    return L"HINT_GRAPH_TRANSITION_Y|" + from + L"|" + to;
}

// Defined here rather than in the header because destroying the unique_ptr records needs the full
// HintTask type, which the header only declares.
HintSystem::HintSystem() = default;
HintSystem::~HintSystem() = default;

// A task with a number already in use replaces the old record and destroys it, so pointers from
// FindTask must not be kept across a rebuild.
void HintSystem::AddTask(std::unique_ptr<HintTask> task) {
    if (!task) return;
    // Read before the move, which leaves task empty.
    const int number = task->GetNumber();
    tasks[number] = std::move(task);
}

// Drops the records only. The done states stay in the game variables, and the listeners stay
// registered.
void HintSystem::Clear() {
    tasks.clear();
}

HintTask *HintSystem::FindTask(int number) const {
    auto it = tasks.find(number);
    return it == tasks.end() ? nullptr : it->second.get();
}

void HintSystem::CompleteTask(int number) {
    if (HintTask *task = FindTask(number)) task->MarkDone();
    // Walks over a copy, so that a listener may add or remove itself during the call without
    // upsetting the loop.
    for (HintTaskListener *listener :
         std::vector<HintTaskListener *>(taskListeners.begin(), taskListeners.end()))
        listener->OnHintTaskChanged();
}

void HintSystem::ReopenTask(int number) {
    if (HintTask *task = FindTask(number)) task->MarkOpen();
    for (HintTaskListener *listener :
         std::vector<HintTaskListener *>(taskListeners.begin(), taskListeners.end()))
        listener->OnHintTaskChanged();
}

// Active means still to do and possible now: not done itself, items held, prerequisites done. Only
// direct prerequisites are checked, and a prerequisite number without a record keeps the task
// inactive.
bool HintSystem::IsTaskActive(const HintTask &task, InventoryPanelBase *panel) const {
    if (task.IsDone()) return false;
    if (!task.HasRequiredItems(panel)) return false;
    for (int number : task.GetPrerequisites()) {
        const HintTask *before = FindTask(number);
        if (!before || !before->IsDone()) return false;
    }
    return true;
}

bool HintSystem::FindHint(Vec2 &out, const std::wstring &sceneId, const std::wstring &closeUpId,
                          bool &elsewhere, InventoryPanelBase *panel) {
    elsewhere = false;
    // Close-up ids reach us widened byte by byte; the table keys them narrow.
    const std::string closeUp = NarrowString(closeUpId);
    // The map runs in ascending number order, so the lowest active number wins.
    for (const auto &[number, task] : tasks) {
        if (task->GetSceneId() != sceneId || !IsTaskActive(*task, panel)) continue;
        if (closeUp.empty()) {
            out = task->GetPosition();
            lastHintNumber = number;
            return true;
        }
        Vec2 point;
        if (task->GetCloseUpPosition(closeUp, point)) {
            out = point;
            lastHintNumber = number;
            return true;
        }
    }
    // With a close-up open the answer has to lie inside it, so other scenes are not tried.
    if (!closeUp.empty()) {
        lastHintNumber = -1;
        return false;
    }
    for (const auto &[number, task] : tasks) {
        // Skipping tasks of this scene also means that FindPath is not asked for a way from a
        // scene to itself.
        if (task->GetSceneId() == sceneId || !IsTaskActive(*task, panel)) continue;
        Vec2 exit;
        if (FindPath(sceneId, task->GetSceneId(), exit)) {
            elsewhere = true;
            lastHintNumber = number;
            out = exit;
            return true;
        }
    }
    lastHintNumber = -1;
    return false;
}

void HintSystem::OpenPath(const std::wstring &from, const std::wstring &to) {
    SetGameVarInt(HintPathKey(from, to), 1);
    for (HintGraphListener *listener :
         std::vector<HintGraphListener *>(GraphListeners().begin(), GraphListeners().end()))
        listener->OnPathOpened(from, to);
}

void HintSystem::ClosePath(const std::wstring &from, const std::wstring &to) {
    SetGameVarInt(HintPathKey(from, to), 0);
    for (HintGraphListener *listener :
         std::vector<HintGraphListener *>(GraphListeners().begin(), GraphListeners().end()))
        listener->OnPathClosed(from, to);
}

void HintSystem::OpenPathBothWays(const std::wstring &a, const std::wstring &b) {
    OpenPath(a, b);
    OpenPath(b, a);
}

bool HintSystem::IsPathOpen(const std::wstring &from, const std::wstring &to) const {
    // A path that was never written counts as closed.
    return GetGameVarInt(HintPathKey(from, to), 0) != 0;
}

void HintSystem::SetTransitionPoint(const std::wstring &from, const std::wstring &to, float x, float y) {
    SetGameVarFloat(HintTransitionXKey(from, to), x);
    SetGameVarFloat(HintTransitionYKey(from, to), y);
}

void HintSystem::SetTransitionPointBothWays(const std::wstring &a, const std::wstring &b, float x, float y) {
    SetTransitionPoint(a, b, x, y);
    SetTransitionPoint(b, a, kBackPoint.x, kBackPoint.y);
}

Vec2 HintSystem::GetTransitionPoint(const std::wstring &from, const std::wstring &to) const {
    return Vec2{GetGameVarFloat(HintTransitionXKey(from, to), 0.0f),
                GetGameVarFloat(HintTransitionYKey(from, to), 0.0f)};
}

// Breadth-first search, so the first arrival uses the fewest scenes. With only the initial paths
// open, CH1-Platform to CH1-Compartment reaches Platform (0), StreetBeforeStation (1, parent 0),
// Compartment (2, parent 1). Walking back from 2 stops at 1, and the answer is the exit from
// Platform to StreetBeforeStation, (640, 670).
bool HintSystem::FindPath(const std::wstring &from, const std::wstring &to, Vec2 &out) const {
    // Entries in the order they were reached: the scene and the index of the entry it was reached from.
    struct Entry {
        std::wstring scene;
        // The start has index 0 and is its own parent, so parent 0 marks a direct neighbour of the
        // start.
        size_t parent;
    };
    std::vector<Entry> reached{{from, 0}};
    std::set<std::wstring> seen{from};
    bool arrived = false;
    for (size_t i = 0; i < reached.size() && !arrived; ++i) {
        // A copy, because push_back below may move the entries.
        const std::wstring current = reached[i].scene;
        for (const std::wstring &node : GraphNodes()) {
            if (seen.count(node) || !IsPathOpen(current, node)) continue;
            reached.push_back({node, i});
            // Marked when reached, not when visited, so each scene enters the list once and cycles
            // in the graph end.
            seen.insert(node);
            if (node == to) {
                arrived = true;
                break;
            }
        }
    }
    // The loop stops right after adding the goal, so the goal is the last entry exactly when it
    // was found. If the start is also the goal, it is last only when nothing else was reached.
    if (reached.back().scene != to) return false;
    if (reached.size() == 1) {
        // A way from a scene to itself that leads nowhere: no answer rather than a walk that never ends.
        KMiscTools::showMessageBox("error", "bug in hint system graph path finder");
        return false;
    }
    size_t step = reached.size() - 1;
    while (reached[step].parent != 0)
        step = reached[step].parent;
    out = GetTransitionPoint(from, reached[step].scene);
    return true;
}

void HintSystem::AddGraphListener(HintGraphListener *listener) {
    if (listener) GraphListeners().insert(listener);
}

void HintSystem::RemoveGraphListener(HintGraphListener *listener) {
    GraphListeners().erase(listener);
}

} // namespace Mire
