#pragma once
#include "engine/base/Geometry.h"
#include "engine/platform/KeypadDispatcher.h"
#include "engine/platform/TouchDispatcher.h"

namespace engine {

// The screen the scene graph is shown on, as far as scenes and layers need
// it: the design size they fill, and the dispatchers their touches and keys
// are registered with. The director drives it (sets the size, feeds the
// input); it sits here so that layers reach it without reaching up to the
// director.
struct Stage {
    Size designSize{480, 800};
    TouchDispatcher touch;
    KeypadDispatcher keypad;
};

/// The process's one stage.
Stage& sharedStage();

} // namespace engine
