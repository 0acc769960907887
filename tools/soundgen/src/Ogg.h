#pragma once
#include <string>

#include "Synth.h"

namespace soundgen {

/// Encodes the sound as an Ogg Vorbis file (the game streams its music from
/// these, decoding as it plays); false when it cannot be written. The same
/// sound gives the same bytes every time.
bool writeOgg(const std::string& path, const Sound& sound);

} // namespace soundgen
