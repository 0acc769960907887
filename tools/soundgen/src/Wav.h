#pragma once
#include <string>

#include "Synth.h"

namespace soundgen {

/// Writes the sound as a 16-bit mono PCM WAV file; false when it cannot be written.
bool writeWav(const std::string& path, const Sound& sound);

} // namespace soundgen
