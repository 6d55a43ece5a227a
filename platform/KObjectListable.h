// Base of K objects that live in a class-wide intrusive list (KList<T>): the two links of the list.
// The links belong to the list; an object that is not registered has both null.
#pragma once

#include "platform/KObjectBase.h"

class KObjectListable : public KObjectBase {
public:
    constexpr KObjectListable() = default;
    KObjectListable(const KObjectListable &) = delete;
    KObjectListable &operator=(const KObjectListable &) = delete;

    KObjectListable *newer = nullptr; // registered right after this one; null for the newest
    KObjectListable *older = nullptr; // registered right before this one; null for the oldest
};
