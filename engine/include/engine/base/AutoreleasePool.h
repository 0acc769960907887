#pragma once
#include <cstddef>

#include "engine/base/BlockPool.h"

namespace engine {

class Ref;

// The deferred-release pool: objects handed to it lose one reference when the
// frame ends, after drawing. Draining is reentrant-safe: releases that
// autorelease further objects go into the next drain.
class AutoreleasePool {
public:
    /// The process's pool.
    static AutoreleasePool& instance();

    /// Queues one release of `object` for the next drain.
    void add(Ref* object);
    /// Releases everything queued so far.
    void drain();
    /// Number of releases waiting.
    std::size_t pendingCount() const { return objects_.size(); }
    /// True while `object` has a release queued.
    bool contains(const Ref* object) const;

private:
    // Pooled, and kept at the largest size a frame needed.
    PooledVector<Ref*> objects_;
    PooledVector<Ref*> draining_;
};

} // namespace engine
