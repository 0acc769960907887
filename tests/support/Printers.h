/*
 * Gives GoogleTest a PrintTo() for each engine value type; they sit in namespace engine because
 * argument-dependent lookup finds them there.
 */
#pragma once
// Readable failure messages for the engine's value types.
#include <ostream>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {

inline void PrintTo(const Vec2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(const Size& s, std::ostream* os) { *os << s.width << " x " << s.height; }
inline void PrintTo(const Rect& r, std::ostream* os)
{
    *os << "{" << r.origin.x << ", " << r.origin.y << ", " << r.size.width << " x " << r.size.height << "}";
}
// The casts make byte-sized channels print as numbers; a stream would write them as characters.
inline void PrintTo(const Color3B& c, std::ostream* os)
{
    *os << "rgb(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << ")";
}
inline void PrintTo(const Color4B& c, std::ostream* os)
{
    *os << "rgba(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}

} // namespace engine
