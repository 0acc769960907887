/*
 * Delivers named notifications synchronously to registered handlers, in the order they were added.
 * Owners are compared by address and not kept alive, so an owner must remove its observers before
 * it dies.
 */
#include "engine/platform/NotificationCenter.h"

#include <algorithm>

namespace engine {

NotificationCenter& NotificationCenter::getInstance()
{
    // The instance is not deleted, so destructors of static objects can still use it at exit.
    static NotificationCenter* center = new NotificationCenter;
    return *center;
}

void NotificationCenter::addObserver(const void* owner, const std::string& name, Handler handler, Ref* sender)
{
    // A repeated owner, name and sender keeps the first handler and drops the new one.
    for (const auto& o : observers_)
        if (o.owner == owner && o.name == name && o.sender == sender) return;
    observers_.push_back({owner, name, std::move(handler), sender, nextId_++});
}

void NotificationCenter::removeObserver(const void* owner, const std::string& name)
{
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                    [&](const Observer& o) { return o.owner == owner && o.name == name; }),
                     observers_.end());
}

void NotificationCenter::removeAllObservers(const void* owner)
{
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                    [&](const Observer& o) { return o.owner == owner; }),
                     observers_.end());
}

void NotificationCenter::postNotification(const std::string& name, Ref* object)
{
    std::vector<Observer> copy = observers_;
    for (const auto& o : copy) {
        // A null sender in the registration matches any object; otherwise the posted object must
        // be the same pointer.
        if (o.name != name || (o.sender && o.sender != object)) continue;
        // Skip observers removed by an earlier handler of this post.
        bool present = std::any_of(observers_.begin(), observers_.end(), [&](const Observer& x) { return x.id == o.id; });
        // An observer removed and added again during the post has a new id, so its old copy is
        // skipped.
        if (present) o.handler(object);
    }
}

} // namespace engine
