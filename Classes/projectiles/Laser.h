#pragma once
#include "engine/scene/Node.h"

// One of plane 2's beams. Plane 2 and each of its wing planes own one; they
// are shown only during the slay attack.
class Laser : public engine::Node {
public:
    /// A new, idle beam, autoreleased.
    static Laser* create();
    bool init() override;

protected:
    Laser() = default;
};
