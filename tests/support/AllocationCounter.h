#pragma once
// A count of every heap allocation the process makes, whoever makes it: the C
// allocator's entry points are replaced (glibc lets a program do so) and
// forward to glibc's own, so operator new, SDL and the C library's callers
// are all seen. "Allocates nothing per frame" then means nothing at all.
//
// Under AddressSanitizer the sanitizer owns the allocator: nothing is
// replaced and allocationsCounted() says so.
#include <cstddef>

namespace testing_support {

/// Heap allocations so far in this process (malloc, calloc, realloc, the aligned forms, operator new).
std::size_t allocationCount();
/// False when this build cannot count (sanitizer builds).
bool allocationsCounted();

} // namespace testing_support
