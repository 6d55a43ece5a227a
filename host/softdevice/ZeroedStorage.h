// A vector allocator whose storage comes zeroed from the system, for large buffers that start at zero.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>
#include <utility>

namespace Host {

// Storage that comes zeroed from the system (calloc): the pages of a large buffer cost nothing until they
// are written, so a buffer that starts at zero is not written twice, first with zeros and then with what
// it holds, and pages nothing writes are never mapped. Elements the vector value-initialises are left as
// calloc gave them, so a buffer that uses this must only be sized once (from empty) or assigned whole,
// never shrunk and grown again.
template <class T> struct ZeroedStorage {
    using value_type = T;
    ZeroedStorage() = default;
    template <class U> ZeroedStorage(const ZeroedStorage<U> &) {}
    T *allocate(size_t n) {
        if (void *p = std::calloc(n, sizeof(T))) return static_cast<T *>(p);
        throw std::bad_alloc();
    }
    void deallocate(T *p, size_t) { std::free(p); }
    template <class U, class... Args> void construct(U *p, Args &&...args) {
        if constexpr (sizeof...(Args) > 0) ::new (static_cast<void *>(p)) U(std::forward<Args>(args)...);
    }
    template <class U> bool operator==(const ZeroedStorage<U> &) const { return true; }
};

} // namespace Host
