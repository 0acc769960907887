#pragma once
// Recycled memory for the objects a battle makes and drops every frame.
//
// Every frame of a battle makes and drops bullets, hit effects, emitters and
// their actions. Asking the C allocator each time costs a lock-free but long
// path and, worse, makes "no allocation per frame" impossible to keep. A
// BlockPool hands out blocks from size classes, each with a free list of the
// blocks given back: once a battle has run a few seconds, every block it asks
// for is one it gave back earlier, and the pool never returns memory to the
// system (its peak is the battle's peak).
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <new>
#include <vector>

namespace engine {

class BlockPool {
public:
    /// Every block is aligned at least this much.
    static constexpr std::size_t kAlignment = alignof(std::max_align_t);
    /// Larger requests go straight to the global allocator.
    static constexpr std::size_t kLargestBlock = 64 * 1024;
    /// Number of size classes: 16-byte steps up to 256, then four steps per doubling.
    static constexpr int kClassCount = 48;

    /// An empty pool. With `passThrough` every request goes to the global allocator.
    explicit BlockPool(bool passThrough = false);
    /// Gives every chunk back to the system; blocks still handed out die with it.
    ~BlockPool();
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    /// The process's pool behind engine objects and pooled containers. It is
    /// never destroyed, so objects dying during static destruction may still
    /// give their blocks back. Under AddressSanitizer it passes everything to
    /// the global allocator, so the sanitizer keeps seeing every object.
    static BlockPool& shared();

    /// A block of at least `size` bytes, aligned to kAlignment. Safe from any thread.
    void* allocate(std::size_t size);
    /// Gives back a block; `size` must be the size it was asked for. Null is ignored.
    void deallocate(void* block, std::size_t size);

    /// The bytes a request of `size` really takes (its class's block size).
    static std::size_t blockSize(std::size_t size);
    /// True when requests go to the global allocator.
    bool passesThrough() const { return passThrough_; }
    /// Blocks handed out and not given back.
    std::size_t blocksInUse() const { return inUse_.load(std::memory_order_relaxed); }
    /// Chunks taken from the system so far: it stops growing once a battle is warm.
    std::size_t chunksAllocated() const { return chunks_.load(std::memory_order_relaxed); }
    /// Makes blocks for requests of `size` until `blocks` of them are free, so
    /// that many more can be held at once without asking the system.
    void reserve(std::size_t size, std::size_t blocks);
    /// Starts the count behind peakBlocks() afresh from what is held now.
    void startPeaks();
    /// The most blocks for requests of `size` held at once beyond those held
    /// at the last startPeaks() (since the start, if it was never called).
    std::size_t peakBlocks(std::size_t size) const;

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    struct Chunk {
        Chunk* next;
        std::size_t bytes;
        Chunk* nextFresh;      // the next chunk of its class with blocks never handed out
        unsigned char* carved; // where those blocks begin
    };

    static int classOf(std::size_t size);
    static std::size_t classBlockSize(int sizeClass);
    /// Takes a new chunk for `sizeClass` from the system; called and returns with the lock held.
    void grow(int sizeClass);
    /// A block never handed out before, from the class's fresh chunks, or null (lock held).
    void* carve(int sizeClass);
    void lock();
    void unlock() { locked_.store(false, std::memory_order_release); }

    FreeBlock* free_[kClassCount] = {};
    // Blocks are cut from a chunk only when first handed out, so a chunk made
    // ahead (reserve) costs address space, and its pages are touched as play needs them.
    Chunk* fresh_[kClassCount] = {};
    // By class, under the lock: blocks made, blocks handed out now, the most
    // handed out at once and how many were out when that count began.
    std::size_t made_[kClassCount] = {};
    std::size_t used_[kClassCount] = {};
    std::size_t peak_[kClassCount] = {};
    std::size_t peakBase_[kClassCount] = {};
    Chunk* chunkList_ = nullptr;
    std::atomic<bool> locked_{false};
    std::atomic<std::size_t> inUse_{0};
    std::atomic<std::size_t> chunks_{0};
    const bool passThrough_;
};

// A standard allocator drawing on the shared pool: containers that grow and
// shrink every frame (a node's children, an element's actions, particle
// arrays) keep reusing the same blocks.
template <class T>
class PoolAllocator {
public:
    using value_type = T;

    PoolAllocator() noexcept = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t n)
    {
#ifdef __EMSCRIPTEN__
        // WebAssembly reads and writes any value at any address (a vector's
        // alignment is only a hint there), so the pool's 8 bytes serve all.
        static_assert(alignof(T) <= 16, "over-aligned types need the global allocator");
#else
        static_assert(alignof(T) <= BlockPool::kAlignment, "over-aligned types need the global allocator");
#endif
        return static_cast<T*>(BlockPool::shared().allocate(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { BlockPool::shared().deallocate(p, n * sizeof(T)); }

    template <class U>
    bool operator==(const PoolAllocator<U>&) const noexcept
    {
        return true;
    }
    template <class U>
    bool operator!=(const PoolAllocator<U>&) const noexcept
    {
        return false;
    }
};

/// A vector whose storage is recycled through the shared pool.
template <class T>
using PooledVector = std::vector<T, PoolAllocator<T>>;

/// A pooled vector equals a plain one with the same elements.
template <class T>
bool operator==(const PooledVector<T>& a, const std::vector<T>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}
template <class T>
bool operator==(const std::vector<T>& a, const PooledVector<T>& b)
{
    return b == a;
}
template <class T>
bool operator!=(const PooledVector<T>& a, const std::vector<T>& b)
{
    return !(a == b);
}
template <class T>
bool operator!=(const std::vector<T>& a, const PooledVector<T>& b)
{
    return !(b == a);
}

} // namespace engine
