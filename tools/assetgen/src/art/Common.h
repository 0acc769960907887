#pragma once
#include <string>

#include "core/Color.h"
#include "core/Paint.h"
#include "core/Surface.h"

namespace assetgen {

// The game's palette: readability first. Hot colours belong to enemy fire,
// cool colours to the player's shots, steel to the enemy fleet.
namespace palette {
constexpr Color ink = Color::hex(0x060b16);
constexpr Color steel = Color::hex(0x4a5563);
constexpr Color steelDark = Color::hex(0x252c36);
constexpr Color steelLight = Color::hex(0x8593a3);
constexpr Color cyan = Color::hex(0x3ee8ff);
constexpr Color ice = Color::hex(0xbff6ff);
constexpr Color blue = Color::hex(0x2f7dff);
constexpr Color hotPink = Color::hex(0xff2d8a);
constexpr Color hotRed = Color::hex(0xff3b2f);
constexpr Color hotOrange = Color::hex(0xff8a1f);
constexpr Color gold = Color::hex(0xffc640);
constexpr Color panel = Color::hex(0x0b1830);
} // namespace palette

/// `src` with a dark outline of `width` pixels drawn around its opaque shape.
Surface outlined(const Surface& src, const Color& colour, double width);
/// Node-space y (origin bottom-left, y up) to image y (origin top-left).
inline double flipY(double nodeY, double height) { return height - nodeY; }
/// Formats a name with one or two integers ("e%d.png").
std::string fmt(const char* pattern, int a);
std::string fmt(const char* pattern, int a, int b);
/// Smooth 0..1 ramp.
double smooth(double t);

} // namespace assetgen
