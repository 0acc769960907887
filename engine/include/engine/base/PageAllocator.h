#pragma once
#include <sys/mman.h>

#include <cstddef>
#include <cstdlib>
#include <new>

namespace engine {

// Large pixel stores sit on huge pages where the system allows it: a sprite's
// rows lie a whole atlas row apart, so every row it reads is on another page,
// and with ordinary pages the lookups of those pages cost more than the pixels.
// Only the whole huge pages inside a store are asked for: its tail stays on
// ordinary pages, so a store holds no more memory than its pixels need (a
// 2.1 MB atlas rounded up to huge pages would hold 4 MB).
template <class T>
struct PageAllocator {
    using value_type = T;
    static constexpr std::size_t kHugePage = 2u << 20;
    PageAllocator() = default;
    template <class U>
    PageAllocator(const PageAllocator<U>&) {}
    T* allocate(std::size_t n)
    {
        const std::size_t bytes = n * sizeof(T);
        if (bytes < kHugePage) return static_cast<T*>(::operator new(bytes));
        void* p = nullptr;
        if (posix_memalign(&p, kHugePage, bytes) != 0) throw std::bad_alloc();
        madvise(p, bytes / kHugePage * kHugePage, MADV_HUGEPAGE);
        return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t n)
    {
        if (n * sizeof(T) < kHugePage) ::operator delete(p);
        else std::free(p);
    }
    template <class U>
    bool operator==(const PageAllocator<U>&) const { return true; }
    template <class U>
    bool operator!=(const PageAllocator<U>&) const { return false; }
};

} // namespace engine
