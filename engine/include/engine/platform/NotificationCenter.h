#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Ref;

// Named notifications with an optional object. Observers are keyed by an
// owner pointer, so an owner can remove all its observers at once.
class NotificationCenter {
public:
    using Handler = std::function<void(Ref* object)>;

    static NotificationCenter& getInstance();

    /// Calls `handler` for every post of `name`; with `sender` set, only for posts with that object.
    void addObserver(const void* owner, const std::string& name, Handler handler, Ref* sender = nullptr);
    void removeObserver(const void* owner, const std::string& name);
    void removeAllObservers(const void* owner);
    /// Delivers to the observers present when the post starts.
    void postNotification(const std::string& name, Ref* object = nullptr);
    std::size_t observerCount() const { return observers_.size(); }

private:
    struct Observer {
        const void* owner;
        std::string name;
        Handler handler;
        Ref* sender;
        long id;
    };
    std::vector<Observer> observers_;
    long nextId_ = 0;
};

} // namespace engine
