#pragma once

/// A weapon's fire timer: adds the frame time and, once it is strictly past
/// `interval`, starts again from 0 and says a volley is due. At most one
/// volley a call, so an interval shorter than a frame fires once a frame.
inline bool volleyDue(float& timer, float dt, float interval)
{
    timer += dt;
    if (timer <= interval) return false;
    timer = 0;
    return true;
}
