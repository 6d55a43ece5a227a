// Counted sharing of cached pictures and fonts. A cache owns its SharedItem entries and their items; every
// holder keeps a SharedItemRef. References only count: the item is deleted by the cache's purge once no
// reference is left, so a reference taken again before that purge revives the same item.
#pragma once

#include <atomic>
#include <cstdint>

namespace Mire {

template <class T> class SharedItem {
public:
    SharedItem() = default;
    explicit SharedItem(T *cached) : item(cached) {}
    // The cache deletes the item itself; an entry never does.
    virtual ~SharedItem() = default;
    SharedItem(const SharedItem &) = delete;
    SharedItem &operator=(const SharedItem &) = delete;

    T *item = nullptr; // null when loading failed
    // Atomic so that references may be dropped on any thread without the cache's lock.
    std::atomic<int32_t> refCount{0};
};

template <class T> class SharedItemRef {
public:
    SharedItemRef() = default;
    // Takes the entry and raises its count (used by the caches when they hand out an entry).
    explicit SharedItemRef(SharedItem<T> *item) : entry(item) { AddRef(); }
    SharedItemRef(const SharedItemRef &other) : entry(other.entry) { AddRef(); }
    SharedItemRef(SharedItemRef &&other) noexcept : entry(other.entry) { other.entry = nullptr; }
    virtual ~SharedItemRef() { Release(); }

    SharedItemRef &operator=(const SharedItemRef &other) {
        Assign(other);
        return *this;
    }
    SharedItemRef &operator=(SharedItemRef &&other) noexcept {
        if (this != &other) {
            Release();
            entry = other.entry;
            other.entry = nullptr;
        }
        return *this;
    }

    void Assign(const SharedItemRef &other) {
        // Raising first keeps a self-assignment (or one to the same entry) from passing through 0.
        SharedItem<T> *taken = other.entry;
        if (taken) taken->refCount.fetch_add(1);
        Release();
        entry = taken;
    }

    void Release() {
        if (entry) entry->refCount.fetch_sub(1);
        entry = nullptr;
    }

    T *Get() const { return entry ? entry->item : nullptr; }
    SharedItem<T> *GetEntry() const { return entry; }
    bool IsEmpty() const { return entry == nullptr; }

private:
    void AddRef() {
        if (entry) entry->refCount.fetch_add(1);
    }

    SharedItem<T> *entry = nullptr;
};

} // namespace Mire
