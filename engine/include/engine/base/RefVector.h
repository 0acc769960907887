#pragma once
#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/base/BlockPool.h"
#include "engine/base/Ref.h"

namespace engine {

// An ordered array of counted references: it retains what it holds and
// releases it on removal. Battle code walks these by index while removing
// with `swapRemove`, which moves the last element into the freed slot.
// The storage comes from the shared block pool and is kept when emptied, so
// a node whose children come and go every frame stops allocating.
template <class T>
class RefVector {
public:
    using Storage = PooledVector<T*>;

    RefVector() = default;
    explicit RefVector(std::size_t capacityHint) { items_.reserve(capacityHint); }
    RefVector(const RefVector& o) : items_(o.items_) { for (T* t : items_) t->retain(); }
    RefVector& operator=(const RefVector& o)
    {
        if (this != &o) {
            RefVector copy(o);
            items_.swap(copy.items_);
        }
        return *this;
    }
    ~RefVector() { clear(); }

    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    void reserve(std::size_t n) { items_.reserve(n); }
    T* at(std::size_t i) const { return items_[i]; }
    T* operator[](std::size_t i) const { return items_[i]; }
    T* back() const { return items_.empty() ? nullptr : items_.back(); }

    /// Appends and retains `item` (null is ignored).
    void pushBack(T* item)
    {
        if (!item) return;
        item->retain();
        items_.push_back(item);
    }
    /// Inserts and retains `item` at `index`.
    void insert(std::size_t index, T* item)
    {
        if (!item) return;
        item->retain();
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(std::min(index, items_.size())), item);
    }
    /// Removes the element at `index`, keeping the order of the rest.
    void erase(std::size_t index)
    {
        T* item = items_[index];
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
        item->release();
    }
    /// Removes the element at `index`; the last element takes its slot.
    void swapRemove(std::size_t index)
    {
        T* item = items_[index];
        items_[index] = items_.back();
        items_.pop_back();
        item->release();
    }
    /// Removes the first occurrence of `item`; returns whether it was there.
    bool eraseObject(const T* item)
    {
        auto it = std::find(items_.begin(), items_.end(), item);
        if (it == items_.end()) return false;
        erase(static_cast<std::size_t>(it - items_.begin()));
        return true;
    }
    /// Index of `item`, or -1.
    long indexOf(const T* item) const
    {
        auto it = std::find(items_.begin(), items_.end(), item);
        return it == items_.end() ? -1 : static_cast<long>(it - items_.begin());
    }
    bool contains(const T* item) const { return indexOf(item) >= 0; }
    /// Releases everything; release order is front to back. The capacity stays.
    void clear()
    {
        // Released from a copy: a dying item may come back to this vector.
        Storage old;
        old.swap(items_);
        for (T* t : old) t->release();
        old.clear();
        if (items_.empty()) items_.swap(old);
    }
    /// Room the storage has without growing.
    std::size_t capacity() const { return items_.capacity(); }

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    const Storage& raw() const { return items_; }

private:
    Storage items_;
};

} // namespace engine
