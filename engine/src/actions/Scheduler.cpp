/*
 * Calls registered targets back on every tick: first the per-frame updates, lowest priority value
 * first, then the keyed timers. While a tick runs, new entries wait in the pending lists and
 * removed ones are only marked dead, so the lists being walked neither shift nor reallocate. The
 * end of update() merges the pending entries and erases the dead ones. Pausing is stored per
 * target and holds back both its update and its timers.
 */
#include "engine/actions/Scheduler.h"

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

// Equal priorities fall back to the order number, so entries that waited in the pending list still
// run in the order they were scheduled.
void Scheduler::insertUpdate(const UpdateEntry& e)
{
    auto pos = std::upper_bound(updates_.begin(), updates_.end(), e, [](const UpdateEntry& a, const UpdateEntry& b) {
        return a.priority != b.priority ? a.priority < b.priority : a.order < b.order;
    });
    updates_.insert(pos, e);
}

void Scheduler::scheduleUpdate(Ref* target, Callback update, int priority, bool paused)
{
    // A target has one live update at most, and a second request is dropped along with its
    // callback and priority. Dead entries don't count, so a target can unschedule and schedule
    // again within one tick.
    auto live = [target](const UpdateEntry& u) { return u.target == target && !u.dead; };
    if (std::any_of(updates_.begin(), updates_.end(), live) ||
        std::any_of(pendingUpdates_.begin(), pendingUpdates_.end(), live))
        return;
    if (paused) paused_[target] = true;
    UpdateEntry e{target, std::move(update), priority, nextOrder_++, false};
    if (updating_) pendingUpdates_.push_back(std::move(e));
    else insertUpdate(e);
}

void Scheduler::unscheduleUpdate(Ref* target)
{
    for (auto* list : {&updates_, &pendingUpdates_})
        for (auto& u : *list)
            if (u.target == target && !u.dead) {
                u.dead = true;
                needsCompact_ = true;
            }
    // During a tick the erasing waits for the end of update(), since it would move entries under
    // the index walk.
    if (!updating_) compact();
}

void Scheduler::schedule(Callback callback, Ref* target, const std::string& key, float interval,
                         unsigned repeat, float delay, bool paused)
{
    for (auto* list : {&timers_, &pendingTimers_})
        for (auto& t : *list)
            if (t.target == target && t.key == key && !t.dead) {
                // Only the interval changes here: the running timer keeps its old callback, repeat
                // count, delay and elapsed time.
                t.interval = interval;
                return;
            }
    if (paused) paused_[target] = true;
    // A delay above 0 replaces the interval for the first wait only; fireTimer clears the flag
    // after that.
    TimerEntry e{target, key, std::move(callback), interval, delay, 0, repeat, 0, delay > 0, false};
    if (updating_) pendingTimers_.push_back(std::move(e));
    else timers_.push_back(std::move(e));
}

void Scheduler::unschedule(const std::string& key, Ref* target)
{
    for (auto* list : {&timers_, &pendingTimers_})
        for (auto& t : *list)
            if (t.target == target && t.key == key && !t.dead) {
                t.dead = true;
                needsCompact_ = true;
            }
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
    unscheduleUpdate(target);
    for (auto* list : {&timers_, &pendingTimers_})
        for (auto& t : *list)
            if (t.target == target && !t.dead) {
                t.dead = true;
                needsCompact_ = true; // only then: every node that dies comes through here
            }
    // The pause is keyed by address, so a leftover entry would hold back a new object that happens
    // to be created at the same place.
    paused_.erase(target);
    if (!updating_) compact();
}

void Scheduler::unscheduleAll()
{
    // Entries in the two walked lists are only marked, as this may be called from a callback. The
    // pending lists aren't walked while callbacks run and can be emptied at once.
    for (auto& u : updates_) u.dead = true;
    for (auto& t : timers_) t.dead = true;
    pendingUpdates_.clear();
    pendingTimers_.clear();
    paused_.clear();
    needsCompact_ = true;
    if (!updating_) compact();
}

void Scheduler::pauseTarget(Ref* target) { paused_[target] = true; }

void Scheduler::resumeTarget(Ref* target) { paused_.erase(target); }

bool Scheduler::isTargetPaused(Ref* target) const
{
    auto it = paused_.find(target);
    return it != paused_.end() && it->second;
}

void Scheduler::update(float dt)
{
    updating_ = true;
    runUpdates(dt);
    runTimers(dt);
    updating_ = false;

    // An entry may have been scheduled and unscheduled within the same tick, so the dead ones are
    // left out here.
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
    // Index walk: the callback may unschedule entries (they are only marked).
    for (std::size_t i = 0; i < updates_.size(); ++i) {
        if (updates_[i].dead || isTargetPaused(updates_[i].target)) continue;
        TargetGuard guard(updates_[i].target);
        Callback cb = updates_[i].callback; // the entry may be marked dead inside
        cb(dt);
    }
}

void Scheduler::runTimers(float dt)
{
    for (std::size_t i = 0; i < timers_.size(); ++i) {
        // Checked right before each call, so a callback can still stop or pause a timer that comes
        // later in the same tick.
        if (timers_[i].dead || isTargetPaused(timers_[i].target)) continue;
        TargetGuard guard(timers_[i].target);
        fireTimer(timers_[i], dt);
    }
}

void Scheduler::fireTimer(TimerEntry& t, float dt)
{
    t.elapsed += dt;
    float wait = t.useDelay ? t.delay : t.interval;
    // The wait must be exceeded, not just reached, while a wait of 0 or less fires on every tick.
    // The excess isn't carried over: with an interval of 0.5 and ticks of 0.3, the timer fires on
    // the second tick with 0.6 and counts from 0 again.
    if (!(t.elapsed > wait) && !(wait <= 0)) return;
    float elapsed = t.elapsed;
    t.elapsed = 0;
    t.useDelay = false;
    ++t.timesRun;
    // The repeat count is the number of runs after the first: repeat = 2 ends the timer on its
    // third run, when timesRun 3 exceeds 2.
    bool last = t.repeat != kRepeatForever && t.timesRun > t.repeat;
    Callback cb = t.callback;
    std::size_t index = static_cast<std::size_t>(&t - timers_.data());
    cb(elapsed);
    // `t` may have moved if the callback scheduled while not updating; re-find by index.
    if (last && index < timers_.size()) {
        timers_[index].dead = true;
        needsCompact_ = true;
    }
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
