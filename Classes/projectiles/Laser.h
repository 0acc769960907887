#pragma once
#include "engine/scene/SpriteBatchNode.h"

// One of plane 2's beams. Plane 2 and each of its wing planes own one; they
// are shown only during the slay attack. A beam is a column of segments from
// the bullet atlas, stacked from the beam's foot along its length, that
// scrolls forward a little every frame, so the energy seems to stream out of
// the plane. The battle layer places and turns it; the beam runs from its
// position along its rotation.
class Laser : public engine::SpriteBatchNode {
public:
    /// Number of segments in the column.
    static constexpr int kSegments = 20;
    /// Height of one segment, and the column's length, in points.
    static constexpr float kSegmentHeight = 51;
    static constexpr float kColumnLength = kSegments * kSegmentHeight;
    /// Points the segments move forward on each update.
    static constexpr float kScrollStep = 10;
    /// Tag of the segments (the children that scroll).
    static constexpr int kSegmentTag = 1;

    /// A new, idle beam, autoreleased; null when the bullet atlas is missing (a missing frame leaves it empty).
    static Laser* create();
    bool init() override;

    /// Scrolls the column one step (the same step whatever `dt`); a segment past the top re-enters at the foot.
    void update(float dt) override;

protected:
    Laser() = default;
    ~Laser() override = default;
};
