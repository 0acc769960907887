/*
 * Hands out memory blocks by size class, cut from larger chunks taken from the system. allocate
 * reuses a freed block of the class or carves a new one, with grow adding a chunk when none is
 * left; deallocate puts the block on its class's free list. Chunks return to the system only when
 * the pool is destroyed. Sizes above kLargestBlock, and all sizes in pass-through mode, go
 * straight to operator new and delete. One spin lock guards the lists and counts.
 */
#include "engine/base/BlockPool.h"

#include <algorithm>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#define WS_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WS_ADDRESS_SANITIZER 1
#endif
#endif

#ifdef WS_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
// A block on a free list is poisoned: touching it is a use after free, and
// the sanitizer says so even though the memory stays with the pool.
#define WS_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define WS_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
constexpr bool kSanitized = true;
#else
#define WS_POISON(p, n) ((void)(p), (void)(n))
#define WS_UNPOISON(p, n) ((void)(p), (void)(n))
constexpr bool kSanitized = false;
#endif

namespace engine {

namespace {

// Up to 256 bytes there is a class every 16 bytes, 16 in all. From there to 65536 each of the 8
// doublings is split into 4, which adds 32 more.
constexpr std::size_t kSmallStep = 16;
constexpr std::size_t kSmallLimit = 256;
constexpr int kSmallClasses = static_cast<int>(kSmallLimit / kSmallStep);
constexpr int kStepsPerDoubling = 4;
constexpr unsigned kSmallLimitLog2 = 8;
constexpr unsigned kLargestLog2 = 16;
// A chunk holds about this many blocks, within the byte bounds below.
constexpr std::size_t kBlocksPerChunk = 64;
constexpr std::size_t kMinChunkBytes = 16 * 1024;
constexpr std::size_t kMaxChunkBytes = 64 * 1024;
// The chunk header keeps the blocks after it aligned.
constexpr std::size_t kChunkHeader = 2 * BlockPool::kAlignment;

static_assert((std::size_t{1} << kSmallLimitLog2) == kSmallLimit, "class table");
static_assert((std::size_t{1} << kLargestLog2) == BlockPool::kLargestBlock, "class table");
static_assert(kSmallClasses + static_cast<int>(kLargestLog2 - kSmallLimitLog2) * kStepsPerDoubling ==
                  BlockPool::kClassCount,
              "the classes end at the largest block");
static_assert(sizeof(void*) * 4 <= kChunkHeader, "a chunk header holds its links, size and carving point");

// Blocks of 16 bytes hit the lower bound and come 1024 to a chunk, blocks of 1024 come 64 to a
// chunk, and a block of 65536 has a chunk to itself.
std::size_t chunkBlocks(std::size_t blockSize)
{
    std::size_t bytes = std::clamp(blockSize * kBlocksPerChunk, kMinChunkBytes, kMaxChunkBytes);
    return std::max<std::size_t>(1, bytes / blockSize);
}

} // namespace

BlockPool::BlockPool(bool passThrough) : passThrough_(passThrough) {}

BlockPool::~BlockPool()
{
    while (chunkList_) {
        Chunk* next = chunkList_->next;
        // Free and uncarved blocks are still poisoned, so the whole chunk is unpoisoned before it
        // goes back to the system.
        WS_UNPOISON(chunkList_, chunkList_->bytes);
        ::operator delete(chunkList_);
        chunkList_ = next;
    }
}

BlockPool& BlockPool::shared()
{
    // Built in place and never destroyed: see the header.
    alignas(BlockPool) static unsigned char storage[sizeof(BlockPool)];
    // Under the sanitizer the shared pool passes everything through, so each block is a real
    // allocation that the sanitizer can track by itself.
    static BlockPool* pool = new (storage) BlockPool(kSanitized);
    return *pool;
}

// Size 400 gives k = 8 and step (399 - 256) >> 6 = 2, so class 16 + 0 + 2 = 18, whose blocks are
// 256 + 3 * 64 = 448 bytes. Working from size - 1 keeps an exact block size such as 320 in its own
// class. The size must not exceed kLargestBlock.
int BlockPool::classOf(std::size_t size)
{
    if (size <= kSmallLimit) return size == 0 ? 0 : static_cast<int>((size - 1) / kSmallStep);
    // 2^k < size <= 2^(k+1), split into four equal steps.
    const unsigned k = 63u - static_cast<unsigned>(__builtin_clzll(size - 1));
    const std::size_t step = (size - 1 - (std::size_t{1} << k)) >> (k - 2);
    return kSmallClasses + static_cast<int>(k - kSmallLimitLog2) * kStepsPerDoubling + static_cast<int>(step);
}

// The inverse of classOf: the largest size that falls into the class.
std::size_t BlockPool::classBlockSize(int sizeClass)
{
    if (sizeClass < kSmallClasses) return static_cast<std::size_t>(sizeClass + 1) * kSmallStep;
    const int above = sizeClass - kSmallClasses;
    const unsigned k = kSmallLimitLog2 + static_cast<unsigned>(above / kStepsPerDoubling);
    const std::size_t step = static_cast<std::size_t>(above % kStepsPerDoubling + 1);
    return (std::size_t{1} << k) + (step << (k - 2));
}

std::size_t BlockPool::blockSize(std::size_t size)
{
    return size > kLargestBlock ? size : classBlockSize(classOf(size));
}

void BlockPool::lock()
{
    // Held for a few instructions; the loader thread is the only other taker.
    while (locked_.exchange(true, std::memory_order_acquire))
        while (locked_.load(std::memory_order_relaxed)) std::this_thread::yield();
}

// Must be called with the lock held and returns with it held, but lets go of it in between.
// Another thread may take the new blocks or add its own meanwhile, so callers check again in a
// loop. If operator new throws, the lock is already free.
void BlockPool::grow(int c)
{
    const std::size_t bytes = classBlockSize(c);
    // The system's memory is asked for outside the lock.
    unlock();
    const std::size_t count = chunkBlocks(bytes);
    auto* chunk = static_cast<Chunk*>(::operator new(kChunkHeader + count * bytes));
    chunk->bytes = kChunkHeader + count * bytes;
    chunk->carved = reinterpret_cast<unsigned char*>(chunk) + kChunkHeader;
    WS_POISON(chunk->carved, count * bytes);
    lock();
    chunk->nextFresh = fresh_[c];
    fresh_[c] = chunk;
    chunk->next = chunkList_;
    chunkList_ = chunk;
    made_[c] += count;
    chunks_.store(chunks_.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

void* BlockPool::carve(int c)
{
    Chunk* chunk = fresh_[c];
    if (!chunk) return nullptr;
    void* block = chunk->carved;
    chunk->carved += classBlockSize(c);
    // When no further block fits, the chunk leaves the fresh list; it stays on chunkList_, through
    // which the destructor finds it.
    if (chunk->carved + classBlockSize(c) > reinterpret_cast<unsigned char*>(chunk) + chunk->bytes)
        fresh_[c] = chunk->nextFresh;
    return block;
}

void* BlockPool::allocate(std::size_t size)
{
    if (passThrough_ || size > kLargestBlock) return ::operator new(size);
    const int c = classOf(size);
    lock();
    void* block = free_[c];
    if (block) {
        // The link to the next free block lies inside the block itself, so it can be read only
        // after unpoisoning.
        WS_UNPOISON(block, classBlockSize(c));
        free_[c] = free_[c]->next;
    } else {
        while (!(block = carve(c))) grow(c);
        WS_UNPOISON(block, classBlockSize(c));
    }
    peak_[c] = std::max(peak_[c], ++used_[c]);
    // Writers hold the lock, so a separate load and store lose no count; the atomic lets the value
    // be read without the lock.
    inUse_.store(inUse_.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    unlock();
    return block;
}

// Blocks made but not in use are the freed and the uncarved ones together. Whole chunks are added
// until enough are ready, so asking for 10 blocks of 16 bytes may make 1024.
void BlockPool::reserve(std::size_t size, std::size_t blocks)
{
    if (passThrough_ || size == 0 || size > kLargestBlock) return;
    const int c = classOf(size);
    lock();
    while (made_[c] - used_[c] < blocks) grow(c);
    unlock();
}

void BlockPool::startPeaks()
{
    lock();
    // Peaks are measured from here: with 100 blocks in use now and 130 at the highest point later,
    // peakBlocks gives 30.
    for (int c = 0; c < kClassCount; ++c) peak_[c] = peakBase_[c] = used_[c];
    unlock();
}

std::size_t BlockPool::peakBlocks(std::size_t size) const
{
    if (size == 0 || size > kLargestBlock) return 0;
    auto* self = const_cast<BlockPool*>(this); // the lock is not part of the pool's value
    self->lock();
    const int c = classOf(size);
    const std::size_t peak = peak_[c] - peakBase_[c];
    self->unlock();
    return peak;
}

// The size must be the one given to allocate, as it alone picks the free list and tells pool
// blocks from system ones.
void BlockPool::deallocate(void* block, std::size_t size)
{
    if (!block) return;
    if (passThrough_ || size > kLargestBlock) {
        ::operator delete(block);
        return;
    }
    const int c = classOf(size);
    auto* freed = static_cast<FreeBlock*>(block);
    lock();
    // Written before poisoning, or the sanitizer would report this very write.
    freed->next = free_[c];
    WS_POISON(freed, classBlockSize(c));
    free_[c] = freed;
    --used_[c];
    inUse_.store(inUse_.load(std::memory_order_relaxed) - 1, std::memory_order_relaxed);
    unlock();
}

} // namespace engine
