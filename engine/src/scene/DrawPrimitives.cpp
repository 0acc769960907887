/*
 * Draws lines as solid quads in world space, using one colour and one width shared by all callers.
 * The setters change that state for every later drawLine() and drawPoly() until it is set again or
 * reset() restores opaque white and width 1.
 */
#include "engine/scene/DrawPrimitives.h"

#include "engine/render/Renderer.h"

namespace engine {
namespace DrawPrimitives {

namespace {
Color4B g_color(255, 255, 255, 255);
float g_width = 1;
} // namespace

void setDrawColor4B(uint8_t r, uint8_t g, uint8_t b, uint8_t a) { g_color = Color4B(r, g, b, a); }

void setDrawColor4F(float r, float g, float b, float a) { g_color = Color4F(r, g, b, a).toColor4B(); }

void setLineWidth(float width) { g_width = width; }

Color4B currentColor() { return g_color; }

float currentLineWidth() { return g_width; }

// The width is applied after the transform, so a scaled node does not thicken its lines.
void drawLine(Renderer& renderer, const AffineTransform& toWorld, const Vec2& from, const Vec2& to)
{
    Vec2 a = toWorld.apply(from), b = toWorld.apply(to);
    Vec2 dir = (b - a).normalized();
    if (dir == Vec2()) return;
    // Half the width to either side: from (0,0) to (10,0) with width 2, n is (0,1) and the quad
    // spans y -1 to 1.
    Vec2 n = Vec2(-dir.y, dir.x) * (g_width * 0.5f);
    Quad q{};
    q.bl = {a - n, g_color, 0, 0};
    q.br = {b - n, g_color, 0, 0};
    q.tl = {a + n, g_color, 0, 0};
    q.tr = {b + n, g_color, 0, 0};
    renderer.addSolidQuad(BlendFunc::alphaNonPremultiplied(), q);
}

void drawPoly(Renderer& renderer, const AffineTransform& toWorld, const Vec2* points, int count, bool closed)
{
    for (int i = 0; i + 1 < count; ++i) drawLine(renderer, toWorld, points[i], points[i + 1]);
    // With two points the closing line would cover the first one again, so at least three are
    // needed.
    if (closed && count > 2) drawLine(renderer, toWorld, points[count - 1], points[0]);
}

void reset()
{
    g_color = Color4B(255, 255, 255, 255);
    g_width = 1;
}

} // namespace DrawPrimitives
} // namespace engine
