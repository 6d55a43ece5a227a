// Class-wide intrusive list of live objects of one kind (pictures, sounds, resource containers...),
// walked oldest to newest in registration order. The one list of a class is KList<T>::instance().
// No lock: callers serialise.
#pragma once

#include "platform/KObjectListable.h"

#include <new>

template <class T> class KList : public KObjectListable {
public:
    constexpr KList() = default;

    // The process-wide list of T. Made on first use and never destroyed, so that objects may
    // register during static initialisation and unregister during static destruction.
    static KList &instance() {
        alignas(KList) static unsigned char storage[sizeof(KList)];
        static KList *list = new (storage) KList();
        return *list;
    }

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
