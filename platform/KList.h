// Class-wide intrusive list of live objects of one kind (pictures, sounds, resource containers...),
// walked oldest to newest in registration order. One instance per listed class, constant-initialised
// so that objects built during static initialisation may register. No lock: callers serialise.
#pragma once

#include "platform/KObjectListable.h"

template <class T> class KList : public KObjectListable {
public:
    constexpr KList() = default;

    int count = 0;
    T *oldest = nullptr;
    T *newest = nullptr;

    // The object becomes the newest.
    void add(T *object) {
        KObjectListable *node = object;
        node->newer = nullptr;
        node->older = newest;
        if (newest) static_cast<KObjectListable *>(newest)->newer = node;
        newest = object;
        if (!oldest) oldest = object;
        ++count;
    }

    // Unlinks a registered object and clears its links.
    void remove(T *object) {
        KObjectListable *node = object;
        if (node->older) node->older->newer = node->newer;
        if (node->newer) node->newer->older = node->older;
        if (oldest == object) oldest = static_cast<T *>(node->newer);
        if (newest == object) newest = static_cast<T *>(node->older);
        node->newer = node->older = nullptr;
        --count;
    }

    static T *next(T *object) { return static_cast<T *>(static_cast<KObjectListable *>(object)->newer); }
};
