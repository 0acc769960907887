/*
 * Turns a held direction into a sliding finger; step() goes on from where the finger already is,
 * so the grip counts just for the frame it goes down.
 */
#include "StickDrag.h"

#include <algorithm>
#include <cmath>

#include "shell/AppDelegate.h"

using namespace engine;

void StickDrag::setDirection(Vec2 d)
{
    float length = std::sqrt(d.x * d.x + d.y * d.y);
    // (3, 4) has length 5 and becomes (0.6, 0.8); a half tilt of (0.5, 0) stays, giving 210 points
    // a second.
    direction_ = length > 1 ? Vec2(d.x / length, d.y / length) : d;
}

void StickDrag::step(float dt, Vec2 grip)
{
    if (!isSteering()) {
        finger_.lift();
        return;
    }
    if (!finger_.isDown()) finger_.down(grip);
    Vec2 at = finger_.position();
    Vec2 next(std::clamp(at.x + direction_.x * kSpeed * dt, 0.0f, kDesignWidth),
              std::clamp(at.y + direction_.y * kSpeed * dt, 0.0f, kDesignHeight));
    if (next.x != at.x || next.y != at.y) finger_.move(next);
}
