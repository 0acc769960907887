/*
 * Puts its own malloc family in front of glibc's: a request adds one to a process-wide counter and
 * then goes to the matching __libc_ function. allocationCount() reads the total, so the difference
 * of two readings is the number of requests between them. Under AddressSanitizer only two constant
 * stubs are compiled.
 */
#include "support/AllocationCounter.h"

#include <cerrno>

#if defined(__SANITIZE_ADDRESS__)
#define WS_NO_ALLOCATION_COUNT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WS_NO_ALLOCATION_COUNT 1
#endif
#endif

#ifdef WS_NO_ALLOCATION_COUNT

namespace testing_support {
std::size_t allocationCount() { return 0; }
bool allocationsCounted() { return false; }
} // namespace testing_support

#else

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void* __libc_valloc(std::size_t size);
void* __libc_pvalloc(std::size_t size);
void __libc_free(void* p);
}

namespace {
// Plain (non-atomic-object) counter with atomic built-ins, so it needs no
// constructor and counts from the very first allocation of the process.
std::size_t g_allocations = 0;
// Relaxed order is enough: increments from several threads are not lost, and the number guards no
// other memory.
inline void counted() { __atomic_fetch_add(&g_allocations, 1, __ATOMIC_RELAXED); }
} // namespace

extern "C" {
void* malloc(std::size_t size)
{
    counted();
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size)
{
    counted();
    return __libc_calloc(count, size);
}

void* realloc(void* p, std::size_t size)
{
    // Counts calls, not growth: a block resized in place adds one, and so does a request that then
    // fails.
    counted();
    return __libc_realloc(p, size);
}

// Not counted, so the total never drops when memory is given back.
void free(void* p) { __libc_free(p); }

void* memalign(std::size_t alignment, std::size_t size)
{
    counted();
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) { return memalign(alignment, size); }

// The rarer ways into the allocator, so that a library taking one of them is counted too.
void* valloc(std::size_t size)
{
    counted();
    return __libc_valloc(size);
}

void* pvalloc(std::size_t size)
{
    counted();
    return __libc_pvalloc(size);
}

void* reallocarray(void* p, std::size_t count, std::size_t size)
{
    std::size_t bytes = 0;
    // A product too big for size_t is refused before realloc: nothing is counted and p stays
    // valid.
    if (__builtin_mul_overflow(count, size, &bytes)) {
        errno = ENOMEM;
        return nullptr;
    }
    return realloc(p, bytes);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size)
{
    void* p = memalign(alignment, size);
    // The error goes back as the return value, and *out is written only on success.
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
}

namespace testing_support {
std::size_t allocationCount() { return __atomic_load_n(&g_allocations, __ATOMIC_RELAXED); }
bool allocationsCounted() { return true; }
} // namespace testing_support

#endif
