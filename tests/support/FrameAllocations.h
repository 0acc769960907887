#pragma once
// Heap allocations frame by frame, with the frames that loaded something
// told apart: a battle reads a particle definition the first time an effect
// shows and loads, swaps and drops pictures while the scenery changes, and
// those frames allocate by nature, as do frames that read any other file
// (a layout shown for the first time). Every other frame is a steady one; the
// only allocations it may make are the block pool taking a new chunk when the
// battle reaches a new high of objects in flight.
#include <cstddef>

#include "effects/Particles.h"
#include "engine/base/BlockPool.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "support/AllocationCounter.h"

namespace testing_support {

class FrameAllocations {
public:
    /// Runs `frame` once and files its allocations under steady or loading;
    /// `busy()` tells whether the caller is loading something of its own
    /// (asked before and after the frame).
    template <class Frame, class Busy>
    void count(Frame frame, Busy busy)
    {
        const bool busyBefore = busy();
        const Snapshot before = snapshot();
        const std::size_t chunks = engine::BlockPool::shared().chunksAllocated();
        const std::size_t start = allocationCount();
        frame();
        const std::size_t made = allocationCount() - start;
        const Snapshot after = snapshot();
        ++frames_;
        if (busyBefore || busy() || before.loads(after)) {
            ++loadingFrames_;
            loadingAllocations_ += made;
            return;
        }
        const std::size_t grown = engine::BlockPool::shared().chunksAllocated() - chunks;
        poolChunks_ += grown;
        steadyAllocations_ += made;
        if (made > 0 && firstAllocating_ < 0) firstAllocating_ = frames_ - 1;
        if (made > grown && firstUnexplained_ < 0) firstUnexplained_ = frames_ - 1;
    }

    /// Frames counted.
    long frames() const { return frames_; }
    /// Frames that read a particle definition or loaded, dropped or waited for a texture.
    long loadingFrames() const { return loadingFrames_; }
    /// The other frames.
    long steadyFrames() const { return frames_ - loadingFrames_; }
    std::size_t loadingAllocations() const { return loadingAllocations_; }
    /// Allocations in the other frames, the pool's new chunks included.
    std::size_t steadyAllocations() const { return steadyAllocations_; }
    /// Chunks the pool took in steady frames (one allocation each).
    std::size_t poolChunks() const { return poolChunks_; }
    /// Steady-frame allocations the pool's growth does not account for: the goal is none.
    std::size_t unexplainedAllocations() const { return steadyAllocations_ - poolChunks_; }
    /// Index of the first steady frame with such an allocation, or -1.
    long firstUnexplainedFrame() const { return firstUnexplained_; }
    /// Index of the first steady frame with any allocation, or -1.
    long firstAllocatingFrame() const { return firstAllocating_; }

private:
    struct Snapshot {
        std::size_t particleFiles, textures, pendingLoads, filesRead;
        bool loads(const Snapshot& after) const
        {
            return particleFiles != after.particleFiles || textures != after.textures || pendingLoads != 0 ||
                   after.pendingLoads != 0 || filesRead != after.filesRead;
        }
    };
    static Snapshot snapshot()
    {
        engine::TextureCache& textures = engine::TextureCache::getInstance();
        return {ParticleManger::shareManger()->size(), textures.textureCount(), textures.pendingAsyncLoads(),
                engine::FileUtils::getInstance().readsAsked()};
    }

    long frames_ = 0, loadingFrames_ = 0, firstUnexplained_ = -1, firstAllocating_ = -1;
    std::size_t loadingAllocations_ = 0, steadyAllocations_ = 0, poolChunks_ = 0;
};

} // namespace testing_support
