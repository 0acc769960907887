#pragma once
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {

class Renderer;

// Immediate-mode lines for a node's own draw step: drawn at that moment in
// the scene's order, with the current colour and width. Points are in the
// node's space; pass the node's worldTransform().
namespace DrawPrimitives {
/// Colour of the lines that follow.
void setDrawColor4B(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
void setDrawColor4F(float r, float g, float b, float a);
/// Width in design points of the lines that follow.
void setLineWidth(float width);
Color4B currentColor();
float currentLineWidth();
/// One straight line.
void drawLine(Renderer& renderer, const AffineTransform& toWorld, const Vec2& from, const Vec2& to);
/// Connected lines; `closed` joins the last point to the first.
void drawPoly(Renderer& renderer, const AffineTransform& toWorld, const Vec2* points, int count, bool closed);
/// Drawing state back to white lines one point wide.
void reset();
} // namespace DrawPrimitives

} // namespace engine
