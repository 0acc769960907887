/*
 * Calls targets back over time: per-frame updates in priority order first, then keyed timers in
 * the order they were added. targets_ keeps a small state per target (paused flag, key of its
 * update, number of timers), which must stay in step with the entries in the lists. While update()
 * walks the lists, updating_ is set: removals just mark entries dead and additions wait in pending
 * lists, so no entry moves under a running callback. When the walk ends, pending entries are
 * merged and dead ones erased.
 */
#include "engine/scene/Scheduler.h"

#include <algorithm>

#include "engine/base/Ref.h"

namespace engine {

namespace {
// Keeps a target alive across one call-back, so it may remove or destroy
// itself from inside it.
struct TargetGuard {
    explicit TargetGuard(Ref* r) : ref(r) { if (ref) ref->retain(); }
    ~TargetGuard() { if (ref) ref->release(); }
    Ref* ref;
};
} // namespace

Scheduler::~Scheduler() { unscheduleAll(); }

namespace {
// Lower priority values run first and equal ones in the order scheduled: (-1, 8) comes before (0,
// 3), which comes before (0, 5).
bool before(int priorityA, long orderA, int priorityB, long orderB)
{
    return priorityA != priorityB ? priorityA < priorityB : orderA < orderB;
}
} // namespace

void Scheduler::insertUpdate(const UpdateEntry& e)
{
    auto pos = std::upper_bound(updates_.begin(), updates_.end(), e, [](const UpdateEntry& a, const UpdateEntry& b) {
        return before(a.priority, a.order, b.priority, b.order);
    });
    updates_.insert(pos, e);
}

// updates_ stays sorted by (priority, order), and dead entries keep their keys, so a binary search
// finds the slot. Entries made during the walk sit in the unsorted pending list and need a scan.
Scheduler::UpdateEntry* Scheduler::findUpdate(int priority, long order)
{
    auto it = std::lower_bound(updates_.begin(), updates_.end(), order, [priority](const UpdateEntry& u, long o) {
        return before(u.priority, u.order, priority, o);
    });
    if (it != updates_.end() && it->order == order) return &*it;
    for (UpdateEntry& u : pendingUpdates_)
        if (u.order == order) return &u;
    return nullptr;
}

// May erase the state, so a TargetState pointer held by a caller must not be used afterwards.
void Scheduler::forgetIfIdle(const Ref* target)
{
    const TargetState* s = targets_.find(target);
    if (s && !s->paused && !s->hasUpdate && s->timers == 0) targets_.erase(target);
}

// To be called once per timer, hence the dead checks in the callers; a second call would lower the
// target's count twice.
void Scheduler::dropTimer(TimerEntry& t)
{
    t.dead = true;
    needsCompact_ = true;
    if (TargetState* s = targets_.find(t.target)) {
        --s->timers;
        forgetIfIdle(t.target);
    }
}

void Scheduler::scheduleUpdate(Ref* target, Callback update, int priority, bool paused)
{
    TargetState& s = targets_[target];
    if (s.hasUpdate) return;
    if (paused) s.paused = true;
    s.hasUpdate = true;
    s.priority = priority;
    s.order = nextOrder_++;
    // The pause flag is copied into the entry so that runUpdates needs no lookup; setPaused keeps
    // the two in step.
    UpdateEntry e{target, std::move(update), priority, s.order, false, s.paused};
    if (updating_) pendingUpdates_.push_back(std::move(e));
    else insertUpdate(e);
}

void Scheduler::unscheduleUpdate(Ref* target)
{
    TargetState* s = targets_.find(target);
    if (!s || !s->hasUpdate) return;
    s->hasUpdate = false;
    if (UpdateEntry* u = findUpdate(s->priority, s->order)) {
        u->dead = true;
        needsCompact_ = true;
    }
    forgetIfIdle(target);
    if (!updating_) compact();
}

void Scheduler::schedule(Callback callback, Ref* target, const std::string& key, float interval,
                         unsigned repeat, float delay, bool paused)
{
    for (auto* list : {&timers_, &pendingTimers_})
        for (auto& t : *list)
            if (t.target == target && t.key == key && !t.dead) {
                // A key already in use changes just its interval; callback, repeat count, delay
                // and elapsed time stay as they were.
                t.interval = interval;
                return;
            }
    if (paused) setPaused(target, true);
    ++targets_[target].timers;
    TimerEntry e{target, key, std::move(callback), interval, delay, 0, repeat, 0, delay > 0, false};
    if (updating_) pendingTimers_.push_back(std::move(e));
    else timers_.push_back(std::move(e));
}

void Scheduler::unschedule(const std::string& key, Ref* target)
{
    for (auto* list : {&timers_, &pendingTimers_})
        for (auto& t : *list)
            if (t.target == target && t.key == key && !t.dead) dropTimer(t);
    if (!updating_) compact();
}

bool Scheduler::isScheduled(const std::string& key, Ref* target) const
{
    for (const auto* list : {&timers_, &pendingTimers_})
        for (const auto& t : *list)
            if (t.target == target && t.key == key && !t.dead) return true;
    return false;
}

void Scheduler::unscheduleAllForTarget(Ref* target)
{
    // Every node that dies comes through here: most have no more than an update.
    const TargetState* s = targets_.find(target);
    if (!s) return;
    // Read before unscheduleUpdate, which may erase the state s points to.
    const bool timers = s->timers > 0;
    unscheduleUpdate(target);
    if (timers) {
        for (auto* list : {&timers_, &pendingTimers_})
            for (auto& t : *list)
                if (t.target == target && !t.dead) dropTimer(t);
    }
    targets_.erase(target);
    if (!updating_) compact();
}

void Scheduler::unscheduleAll()
{
    for (auto& u : updates_) u.dead = true;
    for (auto& t : timers_) t.dead = true;
    // Pending entries are not being run, so they can go at once; the two live lists may hold the
    // running callback and are only marked.
    pendingUpdates_.clear();
    pendingTimers_.clear();
    targets_.clear();
    needsCompact_ = true;
    if (!updating_) compact();
}

void Scheduler::setPaused(Ref* target, bool paused)
{
    // Pausing an unknown target creates a state, so what it schedules later starts paused too;
    // resuming an unknown one does nothing.
    TargetState* s = paused ? &targets_[target] : targets_.find(target);
    if (!s) return;
    s->paused = paused;
    UpdateEntry* u = s->hasUpdate ? findUpdate(s->priority, s->order) : nullptr;
    if (u) u->paused = paused;
    forgetIfIdle(target);
}

void Scheduler::pauseTarget(Ref* target) { setPaused(target, true); }

void Scheduler::resumeTarget(Ref* target) { setPaused(target, false); }

bool Scheduler::isTargetPaused(Ref* target) const
{
    const TargetState* s = targets_.find(target);
    return s && s->paused;
}

void Scheduler::update(float dt)
{
    updating_ = true;
    runUpdates(dt);
    runTimers(dt);
    updating_ = false;

    for (auto& u : pendingUpdates_)
        if (!u.dead) insertUpdate(u);
    pendingUpdates_.clear();
    for (auto& t : pendingTimers_)
        if (!t.dead) timers_.push_back(std::move(t));
    pendingTimers_.clear();
    compact();
}

void Scheduler::runUpdates(float dt)
{
    // Index walk: the callback may unschedule entries (they are only marked)
    // and schedules go to the pending list, so the entry, and the call-back
    // running from it, stay where they are until the walk is over.
    for (std::size_t i = 0; i < updates_.size(); ++i) {
        UpdateEntry& u = updates_[i];
        if (u.dead || u.paused) continue;
        TargetGuard guard(u.target);
        u.callback(dt);
    }
}

void Scheduler::runTimers(float dt)
{
    for (std::size_t i = 0; i < timers_.size(); ++i) {
        if (timers_[i].dead || isTargetPaused(timers_[i].target)) continue;
        TargetGuard guard(timers_[i].target);
        fireTimer(timers_[i], dt);
    }
}

void Scheduler::fireTimer(TimerEntry& t, float dt)
{
    t.elapsed += dt;
    float wait = t.useDelay ? t.delay : t.interval;
    // Fires at most once per update and strictly after the wait: interval 0.5 with dt 0.25 reaches
    // 0.25, then 0.5, and fires at 0.75, passing 0.75 on. The excess is not carried over. A wait
    // of 0 or less fires on each update.
    if (!(t.elapsed > wait) && !(wait <= 0)) return;
    float elapsed = t.elapsed;
    t.elapsed = 0;
    t.useDelay = false;
    ++t.timesRun;
    // repeat counts the runs after the first: with repeat 2, the third run has timesRun 3 > 2 and
    // is the last.
    bool last = t.repeat != kRepeatForever && t.timesRun > t.repeat;
    // Run in place: while updating, new timers wait in the pending list, so `t` stays put.
    t.callback(elapsed);
    if (last && !t.dead) dropTimer(t);
}

void Scheduler::compact()
{
    if (!needsCompact_) return;
    updates_.erase(std::remove_if(updates_.begin(), updates_.end(), [](const UpdateEntry& u) { return u.dead; }),
                   updates_.end());
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const TimerEntry& t) { return t.dead; }),
                  timers_.end());
    needsCompact_ = false;
}

} // namespace engine
