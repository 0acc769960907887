#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/BlockPool.h"

namespace engine {

// A map from object addresses to small values for bookkeeping that changes
// every frame (which node is paused, which target has actions). Open
// addressing with linear probing in one array: adding and removing never
// allocate once the array has grown to the largest count seen, and removal
// shifts the following entries back, so no tombstones pile up.
//
// Null is not a valid key. A reference returned by `find` or `operator[]`
// holds until the next insertion.
template <class V>
class PointerTable {
public:
    /// The value stored under `key`, or null.
    V* find(const void* key)
    {
        if (size_ == 0) return nullptr;
        for (std::size_t i = home(key);; i = next(i)) {
            if (slots_[i].key == key) return &slots_[i].value;
            if (!slots_[i].key) return nullptr;
        }
    }
    const V* find(const void* key) const { return const_cast<PointerTable*>(this)->find(key); }
    bool contains(const void* key) const { return find(key) != nullptr; }

    /// The value under `key`, added value-initialised when missing.
    V& operator[](const void* key)
    {
        if ((size_ + 1) * kLoadDivisor > slots_.size()) grow();
        std::size_t i = home(key);
        for (; slots_[i].key; i = next(i))
            if (slots_[i].key == key) return slots_[i].value;
        ++size_;
        slots_[i].key = key;
        slots_[i].value = V();
        return slots_[i].value;
    }

    /// Removes `key`; false when it was not there.
    bool erase(const void* key)
    {
        if (size_ == 0) return false;
        std::size_t i = home(key);
        for (; slots_[i].key != key; i = next(i))
            if (!slots_[i].key) return false;
        // Pull back every later entry of the run that may live in the hole.
        for (std::size_t j = next(i); slots_[j].key; j = next(j)) {
            std::size_t want = home(slots_[j].key);
            bool between = i <= j ? (i < want && want <= j) : (i < want || want <= j);
            if (between) continue;
            slots_[i] = slots_[j];
            i = j;
        }
        slots_[i].key = nullptr;
        --size_;
        return true;
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    /// Forgets every entry; the array keeps its size.
    void clear()
    {
        for (Slot& s : slots_) s.key = nullptr;
        size_ = 0;
    }

private:
    struct Slot {
        const void* key = nullptr;
        V value{};
    };
    // The array is kept at most half full, so runs stay short.
    static constexpr std::size_t kLoadDivisor = 2;
    static constexpr std::size_t kFirstSize = 16;

    std::size_t home(const void* key) const
    {
        // Fibonacci hashing: the multiplier spreads aligned addresses evenly.
        auto h = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(key)) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(h >> shift_);
    }
    std::size_t next(std::size_t i) const { return (i + 1) & (slots_.size() - 1); }

    void grow()
    {
        std::vector<Slot, PoolAllocator<Slot>> old(slots_.empty() ? kFirstSize : slots_.size() * 2);
        old.swap(slots_);
        shift_ = 64;
        for (std::size_t n = slots_.size(); n > 1; n >>= 1) --shift_;
        size_ = 0;
        for (const Slot& s : old)
            if (s.key) (*this)[s.key] = s.value;
    }

    std::vector<Slot, PoolAllocator<Slot>> slots_;
    std::size_t size_ = 0;
    unsigned shift_ = 64;
};

} // namespace engine
