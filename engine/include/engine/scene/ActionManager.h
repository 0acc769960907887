#pragma once
#include <cstddef>

#include "engine/base/BlockPool.h"
#include "engine/base/PointerTable.h"

namespace engine {

class Action;
class Node;

// Runs the actions of every node, target by target in the order targets got
// their first action, and each target's actions in the order they started.
//
// A target is retained while it has actions, and both the target and the
// running action are kept alive while the action steps: a call-back may stop
// actions, remove nodes or destroy its own node safely. Finished actions are
// stopped and dropped in the frame they finish.
//
// The bookkeeping is recycled: a target's record, with the room its action
// list grew to, goes back to a spare list when its last action ends, so
// bullets and effects starting and ending actions every frame allocate nothing.
class ActionManager {
public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    /// Starts `action` on `target` (both retained); paused targets keep it waiting.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    unsigned getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    /// Total actions held, for statistics.
    std::size_t actionCount() const;

    /// Steps every running action by `dt`.
    void update(float dt);

    /// Target records kept for reuse (statistics and tests).
    std::size_t spareRecordCount() const { return spare_.size(); }

private:
    struct Element {
        Node* target = nullptr;
        PooledVector<Action*> actions; // null slots are removed actions awaiting compaction
        std::size_t index = 0;         // position in elements_
        bool paused = false;

        static void* operator new(std::size_t size) { return BlockPool::shared().allocate(size); }
        static void operator delete(void* p, std::size_t size) { BlockPool::shared().deallocate(p, size); }
    };

    Element* find(const Node* target) const;
    Element* takeElement(Node* target, bool paused);
    void recycle(Element* e);
    void removeSlot(Element& e, std::size_t index);
    void dropElementIfEmpty(Node* target);
    void compact();

    PooledVector<Element*> elements_; // in the order targets came; null where one was dropped
    PointerTable<Element*> byTarget_;
    PooledVector<Element*> spare_;
    PooledVector<Action*> graveyard_; // removed while stepping; released after
    PooledVector<Node*> released_;    // targets compaction lets go of
    bool updating_ = false;
    bool needsCompact_ = false; // a slot or a record was emptied
};

/// The process's scheduler (the director drives it once per frame).
class Scheduler;
Scheduler& sharedScheduler();
/// The process's action manager (updated by the scheduler each frame).
ActionManager& sharedActionManager();

} // namespace engine
