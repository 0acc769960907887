#pragma once
#include <string>

#include "Synth.h"

namespace soundgen {

/// Writes the (mono) sound as a WAV file SDL_LoadWAV reads as 16-bit samples:
/// IMA ADPCM (a quarter of the size) where that stays clean, else 16-bit PCM;
/// false when it cannot be written.
bool writeWav(const std::string& path, const Sound& sound);

} // namespace soundgen
