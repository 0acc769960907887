/*
 * Delivers each touch first to the targeted handlers, which may claim it and swallow it, then to
 * the standard handlers if nobody swallowed it. Both lists are kept sorted, and depth_ counts the
 * deliveries under way, nested ones included. While it is above zero the lists neither grow nor
 * shrink: additions wait in the pending lists and removals only mark entries dead. The outermost
 * delivery calls compact to apply both, so indexes into the lists hold across any handler call.
 */
#include "engine/platform/TouchDispatcher.h"

#include <algorithm>

#include "engine/base/Ref.h"
#include "engine/platform/Touch.h"

namespace engine {

namespace {
// Room made when a handler registers, so that touches never need more:
// fingers one handler holds at once, and events delivered inside another's
// delivery (a handler dispatching a touch of its own).
constexpr std::size_t kClaimsKept = 4;
constexpr std::size_t kNestedEvents = 2;

// Lower priorities come first. Equal ones go by registration number, so a handler that waited in a
// pending list still lands in the order it was added.
template <class T>
bool before(const T& a, const T& b)
{
    return a.priority != b.priority ? a.priority < b.priority : a.order < b.order;
}
} // namespace

void TouchDispatcher::insertSorted(Targeted t)
{
    auto pos = std::upper_bound(targeted_.begin(), targeted_.end(), t, before<Targeted>);
    targeted_.insert(pos, std::move(t));
    reserveOwners();
}

void TouchDispatcher::insertSorted(Standard s)
{
    auto pos = std::upper_bound(standard_.begin(), standard_.end(), s, before<Standard>);
    standard_.insert(pos, std::move(s));
    reserveOwners();
}

// Room for two nested events: with three targeted and two standard handlers, 2 * 5 = 10 owners.
void TouchDispatcher::reserveOwners()
{
    heldOwners_.reserve(kNestedEvents * (targeted_.size() + standard_.size()));
    singleSets_.resize(std::max(singleSets_.size(), kNestedEvents));
    for (auto& set : singleSets_) set.reserve(1);
}

// Adding a registered handler again changes nothing, not even its priority.
void TouchDispatcher::addTargetedDelegate(TargetedTouchHandler* handler, int priority, bool swallows, Ref* owner)
{
    if (!handler || hasDelegate(handler)) return;
    Targeted t{handler, priority, nextOrder_++, swallows, owner, {}, false};
    t.claimed.reserve(kClaimsKept);
    if (depth_ > 0) pendingTargeted_.push_back(std::move(t));
    else insertSorted(std::move(t));
}

void TouchDispatcher::addStandardDelegate(StandardTouchHandler* handler, int priority, Ref* owner)
{
    if (!handler) return;
    for (const auto& s : standard_)
        if (s.handler == handler && !s.dead) return;
    Standard s{handler, priority, nextOrder_++, owner, false};
    if (depth_ > 0) pendingStandard_.push_back(s);
    else insertSorted(s);
}

// During an event the entry stays in place, marked dead, and gets no more calls. A handler still
// pending was never in the sorted list and can be erased at once.
void TouchDispatcher::removeDelegate(TargetedTouchHandler* handler)
{
    for (auto& t : targeted_)
        if (t.handler == handler) t.dead = true;
    pendingTargeted_.erase(std::remove_if(pendingTargeted_.begin(), pendingTargeted_.end(),
                                          [&](const Targeted& t) { return t.handler == handler; }),
                           pendingTargeted_.end());
    if (depth_ == 0) compact();
}

void TouchDispatcher::removeDelegate(StandardTouchHandler* handler)
{
    for (auto& s : standard_)
        if (s.handler == handler) s.dead = true;
    pendingStandard_.erase(std::remove_if(pendingStandard_.begin(), pendingStandard_.end(),
                                          [&](const Standard& s) { return s.handler == handler; }),
                           pendingStandard_.end());
    if (depth_ == 0) compact();
}

// Claims held by the removed handlers are dropped without onTouchCancelled.
void TouchDispatcher::removeAllDelegates()
{
    for (auto& t : targeted_) t.dead = true;
    for (auto& s : standard_) s.dead = true;
    pendingTargeted_.clear();
    pendingStandard_.clear();
    if (depth_ == 0) compact();
}

// Dead entries do not count, so a handler removed during an event can be added again within it, as
// a new entry without claims.
bool TouchDispatcher::hasDelegate(const TargetedTouchHandler* handler) const
{
    for (const auto& t : targeted_)
        if (t.handler == handler && !t.dead) return true;
    for (const auto& t : pendingTargeted_)
        if (t.handler == handler) return true;
    return false;
}

// Run only at depth 0, since erasing and inserting move the entries that a running delivery
// indexes.
void TouchDispatcher::compact()
{
    targeted_.erase(std::remove_if(targeted_.begin(), targeted_.end(), [](const Targeted& t) { return t.dead; }),
                    targeted_.end());
    standard_.erase(std::remove_if(standard_.begin(), standard_.end(), [](const Standard& s) { return s.dead; }),
                    standard_.end());
    for (auto& t : pendingTargeted_) insertSorted(std::move(t));
    for (auto& s : pendingStandard_) insertSorted(s);
    pendingTargeted_.clear();
    pendingStandard_.clear();
}

// Once off, dispatch drops even the end of a touch already held, so the claims are cancelled here
// first.
void TouchDispatcher::setDispatchEvents(bool on)
{
    if (dispatching_ && !on) cancelClaims();
    dispatching_ = on;
}

void TouchDispatcher::cancelClaims()
{
    ++depth_;
    for (std::size_t i = 0; i < targeted_.size(); ++i) {
        std::vector<Touch*> claimed;
        // The claims are taken out before any call, so what a handler does to its claims cannot
        // disturb this loop.
        claimed.swap(targeted_[i].claimed);
        targeted_[i].claimed.reserve(kClaimsKept);
        Ref* owner = targeted_[i].owner;
        if (owner) owner->retain();
        // Checked before each call: a handler removed while hearing of its first touch is not told
        // of the rest.
        for (Touch* t : claimed)
            if (!targeted_[i].dead) targeted_[i].handler->onTouchCancelled(t);
        if (owner) owner->release();
    }
    --depth_;
    if (depth_ == 0) compact();
}

void TouchDispatcher::dispatch(Phase phase, Touch* touch)
{
    if (!dispatching_ || !touch) return;
    ++depth_;
    // Owners stay alive for the whole event, even if a handler destroys them.
    const std::size_t held = holdOwners();
    touch->retain();

    bool swallowed = false;
    deliverTargeted(phase, touch, swallowed);
    if (!swallowed) deliverStandard(phase, touch);

    touch->release();
    --depth_;
    if (depth_ == 0) compact();
    // Comes after depth_ has dropped: at the outermost level, an owner destroyed here has its
    // handlers erased at once rather than just marked dead.
    releaseOwners(held);
}

// The owners are kept on one stack shared by nested events (a handler may
// dispatch another touch), so a steady stream of touches reuses its room.
std::size_t TouchDispatcher::holdOwners()
{
    const std::size_t start = heldOwners_.size();
    for (const auto& t : targeted_)
        if (t.owner) heldOwners_.push_back(t.owner);
    for (const auto& s : standard_)
        if (s.owner) heldOwners_.push_back(s.owner);
    for (std::size_t i = start; i < heldOwners_.size(); ++i) heldOwners_[i]->retain();
    return start;
}

void TouchDispatcher::releaseOwners(std::size_t start)
{
    // Taken off the stack before each release: a release may destroy an
    // owner whose destructor unregisters, or even dispatches, again.
    while (heldOwners_.size() > start) {
        Ref* owner = heldOwners_.back();
        heldOwners_.pop_back();
        owner->release();
    }
}

// A beginning touch is offered in order until a handler that swallows claims it; later phases
// reach only its claimants. Say A claims without swallowing, then B claims and swallows: handlers
// after B never see the touch, and its moves go to A, then B, and to no standard handler.
void TouchDispatcher::deliverTargeted(Phase phase, Touch* touch, bool& swallowed)
{
    for (std::size_t i = 0; i < targeted_.size() && !swallowed; ++i) {
        if (targeted_[i].dead) continue;
        TargetedTouchHandler* h = targeted_[i].handler;
        auto& claimed = targeted_[i].claimed;
        bool claim = false;
        if (phase == Phase::Began) {
            claim = h->onTouchBegan(touch);
            // The handler may have removed itself inside onTouchBegan; then no claim is recorded.
            if (claim && !targeted_[i].dead) targeted_[i].claimed.push_back(touch);
        } else {
            auto it = std::find(claimed.begin(), claimed.end(), touch);
            if (it == claimed.end()) continue;
            claim = true;
            // The claim goes before the handler is called, because the call may change the list
            // and leave `it` invalid.
            if (phase != Phase::Moved) claimed.erase(it);
            if (phase == Phase::Moved) h->onTouchMoved(touch);
            else if (phase == Phase::Ended) h->onTouchEnded(touch);
            else h->onTouchCancelled(touch);
        }
        // The entry is still there even if the handler removed itself during the call, so its
        // swallowing counts for this event.
        if (claim && i < targeted_.size() && targeted_[i].swallows) swallowed = true;
    }
}

void TouchDispatcher::deliverStandard(Phase phase, Touch* touch)
{
    // One set per nesting depth, kept between events so delivering allocates nothing.
    if (singleSets_.size() < static_cast<std::size_t>(depth_)) singleSets_.resize(static_cast<std::size_t>(depth_));
    std::vector<Touch*>& set = singleSets_[static_cast<std::size_t>(depth_) - 1];
    set.assign(1, touch);
    for (std::size_t i = 0; i < standard_.size(); ++i) {
        // Skips handlers that were removed earlier in this same event.
        if (standard_[i].dead) continue;
        StandardTouchHandler* h = standard_[i].handler;
        switch (phase) {
        case Phase::Began: h->onTouchesBegan(set); break;
        case Phase::Moved: h->onTouchesMoved(set); break;
        case Phase::Ended: h->onTouchesEnded(set); break;
        case Phase::Cancelled: h->onTouchesCancelled(set); break;
        }
    }
}

} // namespace engine
