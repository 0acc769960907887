#pragma once
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/base/BlockPool.h"
#include "engine/base/PointerTable.h"

namespace engine {

class Ref;

/// The timer rule used everywhere in the game: time accumulates, and the
/// timer fires once it strictly exceeds its interval, then starts again from 0.
/// At most one firing per frame.
struct IntervalTimer {
    float elapsed = 0;
    /// Adds dt; true (and elapsed reset to 0) when elapsed > interval.
    bool step(float dt, float interval)
    {
        elapsed += dt;
        if (elapsed > interval) {
            elapsed = 0;
            return true;
        }
        return false;
    }
};

// Runs per-frame updates and timed call-backs in a deterministic order.
//
// Per-frame updates run first, ordered by priority (lower first) and then by
// the order they were scheduled in; custom call-backs follow in scheduling
// order. Targets are retained while one of their call-backs runs, so a node
// may remove itself (or its parent) from inside its own update. Scheduling and
// unscheduling from inside a call-back is safe: removals take effect at once,
// additions start on the next frame.
//
// A frame allocates nothing: call-backs run in place, entries live in pooled
// arrays that keep their room, and what each target has scheduled (and
// whether it is paused) sits in a flat table, so a node that dies finds its
// entries without a walk over everyone's.
class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned kRepeatForever = std::numeric_limits<unsigned>::max();

    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Calls `update(dt)` every frame for `target`. Rescheduling only changes nothing.
    void scheduleUpdate(Ref* target, Callback update, int priority, bool paused);
    /// Stops the per-frame update of `target`.
    void unscheduleUpdate(Ref* target);

    /// Calls `callback(elapsed)` every time more than `interval` seconds have
    /// passed (every frame for 0), `repeat` + 1 times in all, after `delay`.
    /// A key already scheduled for the target gets the new interval only.
    void schedule(Callback callback, Ref* target, const std::string& key, float interval,
                  unsigned repeat, float delay, bool paused);
    /// Stops one keyed call-back of `target`.
    void unschedule(const std::string& key, Ref* target);
    /// True if `target` has a call-back under `key`.
    bool isScheduled(const std::string& key, Ref* target) const;
    /// Stops every call-back and the update of `target`.
    void unscheduleAllForTarget(Ref* target);
    /// Stops everything.
    void unscheduleAll();

    /// Paused targets keep their call-backs but do not run them.
    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    bool isTargetPaused(Ref* target) const;

    /// Runs one frame of `dt` seconds.
    void update(float dt);

private:
    struct UpdateEntry {
        Ref* target;
        Callback callback;
        int priority;
        long order;
        bool dead;
        bool paused; // the target's pause, kept here too: the walk reads it for every entry
    };
    struct TimerEntry {
        Ref* target;
        std::string key;
        Callback callback;
        float interval, delay, elapsed;
        unsigned repeat, timesRun;
        bool useDelay;
        bool dead;
    };

    // What one target has: its live per-frame update (found again by its
    // priority and order, the keys the update list is sorted by), its live
    // keyed call-backs and its pause.
    struct TargetState {
        bool paused = false;
        bool hasUpdate = false;
        int priority = 0;
        long order = 0;
        unsigned timers = 0;
    };

    void insertUpdate(const UpdateEntry& e);
    UpdateEntry* findUpdate(int priority, long order);
    void dropTimer(TimerEntry& t);
    void forgetIfIdle(const Ref* target);
    void setPaused(Ref* target, bool paused);
    void runUpdates(float dt);
    void runTimers(float dt);
    void fireTimer(TimerEntry& t, float dt);
    void compact();

    PooledVector<UpdateEntry> updates_;
    PooledVector<UpdateEntry> pendingUpdates_;
    PooledVector<TimerEntry> timers_;
    PooledVector<TimerEntry> pendingTimers_;
    PointerTable<TargetState> targets_;
    long nextOrder_ = 0;
    bool updating_ = false;
    bool needsCompact_ = false;
};

} // namespace engine
