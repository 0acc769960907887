#pragma once
#include <cstdint>

namespace engine::maths {

/// FNV-1a over the bits of every maths function's results at a fixed set of
/// arguments (from an integer generator, so the arguments are the same bits
/// everywhere). The native tests and the browser build both compute it.
std::uint64_t digestOfResults();

/// What the digest was when the functions last changed on purpose; a replay
/// from an older build of the functions may play differently.
constexpr std::uint64_t kRecordedDigest = 0x7976ada64b462ee4u;

} // namespace engine::maths
