#pragma once
#include <utility>

#include "engine/base/Ref.h"

namespace engine {

// An owning handle to a counted object: holds one reference while non-empty.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    /// Takes a new counted reference to `p` (may be null).
    RefPtr(T* p) : ptr_(p) { safeRetain(ptr_); }
    RefPtr(const RefPtr& o) : ptr_(o.ptr_) { safeRetain(ptr_); }
    RefPtr(RefPtr&& o) noexcept : ptr_(o.ptr_) { o.ptr_ = nullptr; }
    ~RefPtr() { safeRelease(ptr_); }

    RefPtr& operator=(const RefPtr& o) { reset(o.ptr_); return *this; }
    RefPtr& operator=(RefPtr&& o) noexcept { std::swap(ptr_, o.ptr_); return *this; }
    RefPtr& operator=(T* p) { reset(p); return *this; }

    /// Points at `p` (retained) and gives up the old target.
    void reset(T* p = nullptr) { assignRetained(ptr_, p); }

    T* get() const { return ptr_; }
    T* operator->() const { return ptr_; }
    T& operator*() const { return *ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }
    operator T*() const { return ptr_; }

private:
    T* ptr_ = nullptr;
};

} // namespace engine
