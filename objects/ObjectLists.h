// Small helpers over the scene's lists of object pointers, for the scene's own files: walks go over a
// copy, since a callback may reorder the list it was called from.
#pragma once

#include <algorithm>
#include <vector>

namespace Mire {

class BaseGameObj;

template <class List> std::vector<BaseGameObj *> Snapshot(const List &list) {
    return std::vector<BaseGameObj *>(list.begin(), list.end());
}

template <class List> bool Holds(const List &list, const BaseGameObj *obj) {
    return std::find(list.begin(), list.end(), obj) != list.end();
}

template <class List> bool EraseFirst(List &list, const BaseGameObj *obj) {
    auto it = std::find(list.begin(), list.end(), obj);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

template <class List> void EraseAll(List &list, const BaseGameObj *obj) {
    list.erase(std::remove(list.begin(), list.end(), obj), list.end());
}

} // namespace Mire
