#include "engine/base/Ref.h"

#include <atomic>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/BlockPool.h"
#include "engine/base/Log.h"

namespace engine {

namespace {
// Atomic: the image loader thread may make and drop objects too.
std::atomic<long> g_liveObjects{0};
} // namespace

Ref::Ref() { g_liveObjects.fetch_add(1, std::memory_order_relaxed); }

Ref::~Ref() { g_liveObjects.fetch_sub(1, std::memory_order_relaxed); }

void Ref::retain()
{
    ++refCount_;
}

void Ref::release()
{
    if (refCount_ == 0) {
        logAssert("refCount_ > 0", "release of a dead object", __func__, __LINE__);
        return;
    }
    if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease()
{
    AutoreleasePool::instance().add(this);
    return this;
}

long Ref::liveObjectCount() { return g_liveObjects.load(std::memory_order_relaxed); }

void* Ref::operator new(std::size_t size) { return BlockPool::shared().allocate(size); }

void Ref::operator delete(void* object, std::size_t size) { BlockPool::shared().deallocate(object, size); }

void* Ref::operator new(std::size_t size, std::align_val_t alignment) { return ::operator new(size, alignment); }

// The global form without the size: Clang offers sized deallocation only when asked to.
void Ref::operator delete(void* object, std::size_t, std::align_val_t alignment) { ::operator delete(object, alignment); }

} // namespace engine
