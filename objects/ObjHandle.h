// A reference to a scene object that knows when its target is gone. Scripts destroy objects while other
// objects and scenes still point at them; a handle answers null once the object has been deleted, and
// GetLive also once it has been destroyed (dead, waiting for deletion). Cheap to copy; main thread only.
#pragma once

#include <memory>

namespace Mire {

// Every scene object carries one of these; its handles watch it.
using ObjLifeToken = std::shared_ptr<const bool>;

template <class T> class ObjHandle {
public:
    ObjHandle() = default;
    ObjHandle(T *object) { Reset(object); }

    void Reset(T *object = nullptr) {
        target = object;
        life = object ? std::weak_ptr<const bool>(object->GetLifeToken()) : std::weak_ptr<const bool>();
    }
    ObjHandle &operator=(T *object) {
        Reset(object);
        return *this;
    }

    // Null once the object is deleted.
    T *Get() const { return life.expired() ? nullptr : target; }
    // Null once the object is deleted or destroyed.
    T *GetLive() const {
        T *object = Get();
        return object && !object->IsDead() ? object : nullptr;
    }
    T *operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const T *object) const { return Get() == object; }

private:
    T *target = nullptr;
    std::weak_ptr<const bool> life;
};

} // namespace Mire
