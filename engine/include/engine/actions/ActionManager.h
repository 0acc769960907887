#pragma once
#include <unordered_map>
#include <vector>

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

private:
    struct Element {
        Node* target;
        std::vector<Action*> actions; // null slots are removed actions awaiting compaction
        bool paused;
    };

    Element* find(const Node* target) const;
    void removeSlot(Element& e, std::size_t index);
    void dropElementIfEmpty(Node* target);
    void compact();

    std::vector<Element*> elements_;
    std::unordered_map<const Node*, Element*> byTarget_;
    std::vector<Action*> graveyard_; // removed while stepping; released after
    bool updating_ = false;
    bool needsCompact_ = false; // a slot was emptied during the walk
};

/// The process's scheduler (the director drives it once per frame).
class Scheduler;
Scheduler& sharedScheduler();
/// The process's action manager (updated by the scheduler each frame).
ActionManager& sharedActionManager();

} // namespace engine
