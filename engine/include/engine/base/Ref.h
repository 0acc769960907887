#pragma once
// Intrusive reference counting shared by every engine object.
//
// An object starts with one reference, owned by its creator. `autorelease`
// hands that reference to the frame's pool, which gives it up after drawing,
// so an object made in `create()` lives exactly as long as somebody retains it.
//
// Engine objects live in the shared BlockPool: the bullets, effects and
// actions a battle makes and drops every frame reuse the blocks of the ones
// before them instead of asking the system.
#include <cstddef>
#include <new>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    /// Takes one more counted reference.
    void retain();
    /// Gives up one counted reference; the last one deletes the object.
    void release();
    /// Gives the creator's reference to the frame's pool; returns this.
    Ref* autorelease();
    /// Number of counted references currently held.
    unsigned getReferenceCount() const { return refCount_; }

    /// Number of engine objects alive in the process (leak checks in tests).
    static long liveObjectCount();

    /// Engine objects come from the shared block pool.
    static void* operator new(std::size_t size);
    /// Gives the block back; the virtual destructor passes the whole object's size.
    static void operator delete(void* object, std::size_t size);
    /// Over-aligned objects use the global allocator.
    static void* operator new(std::size_t size, std::align_val_t alignment);
    static void operator delete(void* object, std::size_t size, std::align_val_t alignment);

protected:
    Ref();
    virtual ~Ref();

private:
    unsigned refCount_ = 1;
};

/// Retains a pointer that may be null.
inline void safeRetain(Ref* r) { if (r) r->retain(); }
/// Releases a pointer that may be null.
inline void safeRelease(Ref* r) { if (r) r->release(); }

/// Replaces a counted member: retains the new value first, so self-assignment is safe.
template <class T, class U>
void assignRetained(T*& member, U* value)
{
    if (value) value->retain();
    if (member) member->release();
    member = value;
}

} // namespace engine
