#pragma once
#include <vector>

namespace engine {

// Receives the phone's back and menu keys (Escape and F1 on the desktop).
class KeypadHandler {
public:
    virtual ~KeypadHandler() = default;
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
};

// Hands back and menu key presses to every registered handler in order of
// registration. Safe to change from inside a handler.
class KeypadDispatcher {
public:
    enum class Key { Back, Menu };

    void addDelegate(KeypadHandler* handler);
    void removeDelegate(KeypadHandler* handler);
    bool hasDelegate(const KeypadHandler* handler) const;
    std::size_t delegateCount() const { return handlers_.size(); }
    /// Delivers one key press.
    void dispatch(Key key);

private:
    std::vector<KeypadHandler*> handlers_;
};

} // namespace engine
