#include "engine/base/Ref.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"

namespace engine {

namespace {
long g_liveObjects = 0;
}

Ref::Ref() { ++g_liveObjects; }

Ref::~Ref() { --g_liveObjects; }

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

long Ref::liveObjectCount() { return g_liveObjects; }

} // namespace engine
