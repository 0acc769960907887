/*
 * Passes key presses to a list of borrowed handlers in the order they were added; a handler is
 * listed at most once and must be removed before it is destroyed.
 */
#include "engine/platform/KeypadDispatcher.h"

#include <algorithm>

namespace engine {

void KeypadDispatcher::addDelegate(KeypadHandler* handler)
{
    if (handler && !hasDelegate(handler)) handlers_.push_back(handler);
}

void KeypadDispatcher::removeDelegate(KeypadHandler* handler)
{
    handlers_.erase(std::remove(handlers_.begin(), handlers_.end(), handler), handlers_.end());
}

bool KeypadDispatcher::hasDelegate(const KeypadHandler* handler) const
{
    return std::find(handlers_.begin(), handlers_.end(), handler) != handlers_.end();
}

void KeypadDispatcher::dispatch(Key key)
{
    // Walk a copy, skipping handlers removed by an earlier one.
    std::vector<KeypadHandler*> copy = handlers_;
    // A handler added during the walk is not in the copy and first hears the next key.
    for (KeypadHandler* h : copy) {
        if (!hasDelegate(h)) continue;
        if (key == Key::Back) h->keyBackClicked();
        else h->keyMenuClicked();
    }
}

} // namespace engine
