#pragma once
#include "Synth.h"

namespace soundgen {

/// Track 0, the menu: a calm minor-key arpeggio over pads, bass and soft hats.
Sound menuMusic();
/// Track 1, the battle: a driving bass, square lead and full drum kit.
Sound battleMusic();

// Both tracks loop seamlessly: their length is a whole number of bars and
// every note that rings past the end carries on at the beginning.

} // namespace soundgen
