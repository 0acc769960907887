#pragma once
#include <vector>

#include "engine/base/Geometry.h"

// Something on the battlefield that hurts the plane: where it is, how far it
// moved since the last frame, and how big it is, in design points.
struct PilotThreat {
    engine::Vec2 at;
    engine::Vec2 velocity; // points a frame
    float radius = 0;
};

// What the pilot sees of the battlefield in one frame.
struct PilotView {
    engine::Vec2 plane;
    std::vector<PilotThreat> bullets; // enemy bullets
    std::vector<PilotThreat> ships;   // enemy ships' bodies
    std::vector<engine::Vec2> items;  // power, combo, repair and shield items
    std::vector<engine::Vec2> coins;

    void clear();
};

// The pilot's steering: a simple score over points the plane could reach in
// the next moments. A point costs for every threat that would come near the
// plane on its way there or while it waits there (judged by where each threat
// is heading), for lying near the screen's edge and for straying from the
// lower middle; it gains for items and coins near it and for lining the guns
// up under the lowest ship. The plane heads for the cheapest point.
class PilotSteering {
public:
    /// How far the finger drags the plane in a frame, at most.
    static constexpr float kFingerSpeed = 9;
    /// Frames ahead a path is judged over.
    static constexpr int kHorizon = 18;

    /// The point the plane should head for now.
    engine::Vec2 choose(const PilotView& view);
    /// The danger of the path chosen last (0 when nothing comes near it).
    float danger() const { return danger_; }
    /// The danger of heading from `from` straight for `to` at finger speed.
    float dangerOf(const PilotView& view, engine::Vec2 from, engine::Vec2 to) const;
    /// The whole cost of heading for `to` (danger, edges, place and rewards).
    float costOf(const PilotView& view, engine::Vec2 to) const;

private:
    float rewardAt(const PilotView& view, engine::Vec2 at) const;

    engine::Vec2 lastTarget_{-1000, -1000};
    float danger_ = 0;
};
