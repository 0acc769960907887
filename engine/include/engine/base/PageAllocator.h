#pragma once
#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace engine {

// Large pixel stores sit on huge pages where the system allows it: a sprite's
// rows lie a whole atlas row apart, so every row it reads is on another page,
// and with ordinary pages the lookups of those pages cost more than the pixels.
// Only the whole huge pages inside a store are asked for: its tail stays on
// ordinary pages, so a store holds no more memory than its pixels need (a
// 2.1 MB atlas rounded up to huge pages would hold 4 MB). Such stores are
// mapped from the system one by one and given back whole when freed: taken
// from the C heap, their alignment would leave gaps there that a long session
// of loading and dropping pictures never fills again.
template <class T>
struct PageAllocator {
    using value_type = T;
    static constexpr std::size_t kHugePage = 2u << 20;
    static constexpr std::size_t kPage = 4096;
    /// A mapped store's length: its bytes in whole pages.
    static std::size_t mappedLength(std::size_t bytes) { return (bytes + kPage - 1) / kPage * kPage; }
    PageAllocator() = default;
    template <class U>
    PageAllocator(const PageAllocator<U>&) {}
    T* allocate(std::size_t n)
    {
        const std::size_t bytes = n * sizeof(T);
        if (bytes < kHugePage) return static_cast<T*>(::operator new(bytes));
#ifdef __EMSCRIPTEN__
        // WebAssembly's memory has no pages to map or give back.
        void* p = nullptr;
        if (posix_memalign(&p, kHugePage, bytes) != 0) throw std::bad_alloc();
        return static_cast<T*>(p);
#else
        // Mapped with a huge page to spare, then trimmed to start on one.
        const std::size_t length = mappedLength(bytes);
        void* raw = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (raw == MAP_FAILED) throw std::bad_alloc();
        auto* start = static_cast<char*>(raw);
        auto* aligned = start + (kHugePage - reinterpret_cast<std::uintptr_t>(start) % kHugePage) % kHugePage;
        if (aligned > start) munmap(start, static_cast<std::size_t>(aligned - start));
        if (start + length + kHugePage > aligned + length)
            munmap(aligned + length, static_cast<std::size_t>(start + length + kHugePage - (aligned + length)));
        madvise(aligned, bytes / kHugePage * kHugePage, MADV_HUGEPAGE);
        return reinterpret_cast<T*>(aligned);
#endif
    }
    void deallocate(T* p, std::size_t n)
    {
        const std::size_t bytes = n * sizeof(T);
        if (bytes < kHugePage) ::operator delete(p);
#ifdef __EMSCRIPTEN__
        else std::free(p);
#else
        else munmap(p, mappedLength(bytes));
#endif
    }
    template <class U>
    bool operator==(const PageAllocator<U>&) const { return true; }

    template <class U>
    bool operator!=(const PageAllocator<U>&) const { return false; }
};

} // namespace engine
