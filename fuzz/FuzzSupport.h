#pragma once
// What every fuzz target shares: a headless engine that draws nothing, the
// game's generated resources as the resource root (so names in the inputs
// resolve to real art), a quiet log, and a scratch folder for the files an
// input has to become before a loader will read it.
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz_support {

/// Sets the engine up once per process; later calls do nothing.
void startEngine();
/// Writes `size` bytes to `name` in this process's scratch folder; the full path.
std::string writeScratch(const std::string& name, const uint8_t* data, std::size_t size);
/// Ends one input: drops the running scene, drains the autorelease pool and
/// empties the frame and texture caches, so no input sees another's state.
void endInput();

} // namespace fuzz_support
