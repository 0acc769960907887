#include "engine/scene/ActionManager.h"

#include <algorithm>

#include "engine/scene/Action.h"
#include "engine/scene/Scheduler.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

ActionManager::~ActionManager()
{
    removeAllActions();
    for (Element* e : spare_) delete e;
}

ActionManager::Element* ActionManager::find(const Node* target) const
{
    Element* const* e = byTarget_.find(target);
    return e ? *e : nullptr;
}

ActionManager::Element* ActionManager::takeElement(Node* target, bool paused)
{
    Element* e = nullptr;
    if (spare_.empty()) {
        e = new Element;
    } else {
        e = spare_.back();
        spare_.pop_back();
    }
    e->target = target;
    e->paused = paused;
    e->index = elements_.size();
    target->retain();
    elements_.push_back(e);
    byTarget_[target] = e;
    return e;
}

void ActionManager::recycle(Element* e)
{
    byTarget_.erase(e->target);
    e->target = nullptr;
    e->actions.clear(); // keeps its room for the next target
    spare_.push_back(e);
}

void ActionManager::addAction(Action* action, Node* target, bool paused)
{
    if (!action || !target) {
        log("ActionManager: addAction needs an action and a target");
        return;
    }
    Element* e = find(target);
    if (!e) e = takeElement(target, paused);
    if (std::find(e->actions.begin(), e->actions.end(), action) != e->actions.end()) {
        log("ActionManager: action already running on this target");
        return;
    }
    action->retain();
    e->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeSlot(Element& e, std::size_t index)
{
    Action* a = e.actions[index];
    if (!a) return;
    e.actions[index] = nullptr;
    needsCompact_ = true;
    if (updating_) graveyard_.push_back(a);
    else a->release();
}

void ActionManager::removeAction(Action* action)
{
    if (!action) return;
    Node* target = action->getOriginalTarget();
    Element* e = find(target);
    if (!e) return;
    for (std::size_t i = 0; i < e->actions.size(); ++i)
        if (e->actions[i] == action) {
            removeSlot(*e, i);
            break;
        }
    dropElementIfEmpty(target);
}

void ActionManager::removeActionByTag(int tag, Node* target)
{
    Element* e = find(target);
    if (!e) return;
    for (std::size_t i = 0; i < e->actions.size(); ++i)
        if (e->actions[i] && e->actions[i]->getTag() == tag) {
            removeSlot(*e, i);
            break;
        }
    dropElementIfEmpty(target);
}

void ActionManager::removeAllActionsFromTarget(Node* target)
{
    Element* e = find(target);
    if (!e) return;
    for (std::size_t i = 0; i < e->actions.size(); ++i) removeSlot(*e, i);
    dropElementIfEmpty(target);
}

void ActionManager::removeAllActions()
{
    // Dropped records leave holes rather than moving the rest, so the walk by
    // index stays valid while releases drop further targets.
    for (std::size_t i = 0; i < elements_.size(); ++i)
        if (Element* e = elements_[i]) removeAllActionsFromTarget(e->target);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const
{
    Element* e = find(target);
    if (!e) return nullptr;
    for (Action* a : e->actions)
        if (a && a->getTag() == tag) return a;
    return nullptr;
}

unsigned ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const
{
    Element* e = find(target);
    if (!e) return 0;
    return static_cast<unsigned>(std::count_if(e->actions.begin(), e->actions.end(), [](Action* a) { return a; }));
}

void ActionManager::pauseTarget(Node* target)
{
    if (Element* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target)
{
    if (Element* e = find(target)) e->paused = false;
}

std::size_t ActionManager::actionCount() const
{
    std::size_t n = 0;
    for (Element* e : elements_)
        if (e) n += getNumberOfRunningActionsInTarget(e->target);
    return n;
}

void ActionManager::dropElementIfEmpty(Node* target)
{
    if (updating_) return; // compact() handles it after the frame's walk
    Element* e = find(target);
    if (!e || std::any_of(e->actions.begin(), e->actions.end(), [](Action* a) { return a; })) return;
    // A hole, not an erase: the next compaction closes it.
    elements_[e->index] = nullptr;
    needsCompact_ = true;
    recycle(e);
    target->release();
}

void ActionManager::update(float dt)
{
    updating_ = true;
    // Elements added during the walk are appended and start next frame.
    std::size_t count = elements_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Element* e = elements_[i];
        if (!e || e->paused) continue;
        Node* target = e->target;
        target->retain();
        std::size_t actionCount = e->actions.size();
        for (std::size_t j = 0; j < actionCount && !e->paused; ++j) {
            Action* a = e->actions[j];
            if (!a) continue;
            a->retain();
            a->step(dt);
            // The action may have been removed inside its own step.
            if (e->actions[j] == a && a->isDone()) {
                a->stop();
                removeSlot(*e, j);
            }
            a->release();
        }
        target->release();
    }
    updating_ = false;
    compact();
}

void ActionManager::compact()
{
    // Most frames nothing ends: skip the walk over every target.
    if (!needsCompact_ && graveyard_.empty()) return;
    needsCompact_ = false;
    // Swapped out first: a release below may come back into this manager.
    PooledVector<Action*> dead;
    dead.swap(graveyard_);
    for (Action* a : dead) a->release();
    dead.clear();
    if (graveyard_.empty()) graveyard_.swap(dead);

    // Targets are released after the walk: a dying target's destructor
    // comes back here to drop its children's actions.
    PooledVector<Node*> released;
    released.swap(released_);
    std::size_t kept = 0;
    for (Element* e : elements_) {
        if (!e) continue;
        e->actions.erase(std::remove(e->actions.begin(), e->actions.end(), nullptr), e->actions.end());
        if (e->actions.empty()) {
            released.push_back(e->target);
            recycle(e);
            continue;
        }
        e->index = kept;
        elements_[kept++] = e;
    }
    elements_.resize(kept);
    for (Node* target : released) target->release();
    released.clear();
    if (released_.empty()) released_.swap(released);
}

// Both live for the whole process and are never destroyed, so nodes that
// die during static destruction can still unregister safely.
Scheduler& sharedScheduler()
{
    static Scheduler* scheduler = new Scheduler;
    return *scheduler;
}

ActionManager& sharedActionManager()
{
    static ActionManager* manager = new ActionManager;
    return *manager;
}

} // namespace engine
