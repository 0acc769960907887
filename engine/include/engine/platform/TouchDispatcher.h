#pragma once
#include <cstddef>
#include <vector>

namespace engine {

class Ref;
class Touch;

// Receives single touches one by one. Returning true from onTouchBegan claims
// the touch: the handler then gets its moves and end.
class TargetedTouchHandler {
public:
    virtual ~TargetedTouchHandler() = default;
    virtual bool onTouchBegan(Touch* touch) = 0;
    virtual void onTouchMoved(Touch* touch) {}
    virtual void onTouchEnded(Touch* touch) {}
    virtual void onTouchCancelled(Touch* touch) {}
};

// Receives every touch of a frame as a set.
class StandardTouchHandler {
public:
    virtual ~StandardTouchHandler() = default;
    virtual void onTouchesBegan(const std::vector<Touch*>& touches) {}
    virtual void onTouchesMoved(const std::vector<Touch*>& touches) {}
    virtual void onTouchesEnded(const std::vector<Touch*>& touches) {}
    virtual void onTouchesCancelled(const std::vector<Touch*>& touches) {}
};

// Delivers touches: targeted handlers first, by priority (lower first, then
// order of registration), then standard handlers. A targeted handler that
// swallows takes a claimed touch away from everyone after it. While delivery
// is off (during scene transitions) touches are dropped.
//
// Handlers may register, unregister or destroy themselves and others during
// delivery: changes apply after the current event, and each handler's owner
// is kept alive until the event has been delivered.
class TouchDispatcher {
public:
    enum class Phase { Began, Moved, Ended, Cancelled };

    void addTargetedDelegate(TargetedTouchHandler* handler, int priority, bool swallowsTouches, Ref* owner = nullptr);
    void addStandardDelegate(StandardTouchHandler* handler, int priority, Ref* owner = nullptr);
    void removeDelegate(TargetedTouchHandler* handler);
    void removeDelegate(StandardTouchHandler* handler);
    void removeAllDelegates();
    bool hasDelegate(const TargetedTouchHandler* handler) const;

    /// Turning delivery off cancels every claimed touch first, so a drag in
    /// progress ends cleanly instead of waiting for an end that is dropped.
    void setDispatchEvents(bool on);
    bool isDispatchEvents() const { return dispatching_; }

    /// Delivers one touch event.
    void dispatch(Phase phase, Touch* touch);

private:
    struct Targeted {
        TargetedTouchHandler* handler;
        int priority;
        long order;
        bool swallows;
        Ref* owner;
        std::vector<Touch*> claimed;
        bool dead;
    };
    struct Standard {
        StandardTouchHandler* handler;
        int priority;
        long order;
        Ref* owner;
        bool dead;
    };

    void compact();
    void cancelClaims();
    void insertSorted(Targeted t);
    void insertSorted(Standard s);
    void deliverTargeted(Phase phase, Touch* touch, bool& swallowed);
    void deliverStandard(Phase phase, Touch* touch);
    /// Retains every handler's owner; returns where they start on the stack.
    std::size_t holdOwners();
    /// Makes room to hold every owner, so delivering allocates nothing.
    void reserveOwners();
    /// Releases the owners held from `start` on.
    void releaseOwners(std::size_t start);

    std::vector<Targeted> targeted_;
    std::vector<Standard> standard_;
    std::vector<Targeted> pendingTargeted_;
    std::vector<Standard> pendingStandard_;
    std::vector<Ref*> heldOwners_;
    std::vector<std::vector<Touch*>> singleSets_;
    long nextOrder_ = 0;
    int depth_ = 0;
    bool dispatching_ = true;
};

} // namespace engine
