/*
 * Tracks one touch's start, previous and current points; create returns an autoreleased object, so
 * retain it to keep it.
 */
#include "engine/platform/Touch.h"

namespace engine {

Touch* Touch::create(int id, const Vec2& location)
{
    auto* t = new Touch();
    t->id_ = id;
    t->location_ = t->previous_ = t->start_ = location;
    t->autorelease();
    return t;
}

void Touch::moveTo(const Vec2& location)
{
    previous_ = location_;
    location_ = location;
}

} // namespace engine
