#pragma once
#include <vector>

#include "Synth.h"

namespace soundgen {

// One sound effect of the game: the id the game asks for it by, what it is
// heard for, and how it is made.
struct Effect {
    int id;
    const char* what;
    Sound (*make)();
};

/// Every effect, ids 0..20 in order.
const std::vector<Effect>& effects();

} // namespace soundgen
