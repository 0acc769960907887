#pragma once
#include "engine/render/RenderBackend.h"
#include "render/RasterPixels.h"

namespace engine::raster {

// Fills the pixels a GPU would: those whose centres lie inside a triangle,
// an edge through a centre counting for the triangles left of and below it
// (left and top edges in, right and bottom out), so quads that share an edge
// neither overlap nor leave a gap. Each pixel takes the texel under its centre
// (nearest, clamped to the quad's own texels so atlas neighbours never
// bleed in), modulated by the vertex colour and blended by `mode`.
//
// The renderer's quads (triangles (a, b, c) (c, b, d)) that form a
// parallelogram with one colour are drawn as one shape with one texture
// mapping; other triangles are drawn one by one, with their colour
// interpolated across them where the corners differ.

/// Draws `indexCount` indices into `vertices` (a triangle list) with `texture` onto `target`.
/// Indices outside the vertices and coordinates that are not finite are skipped with one log line.
void drawTriangles(const Target& target, const Texture& texture, BlendMode mode, const RenderVertex* vertices,
                   int vertexCount, const int* indices, int indexCount);

/// True when the triangle list is upright rectangles that together cover every pixel of the target
/// (and no clip narrows it): drawn as an opaque copy, it leaves nothing of what was there before.
bool coversTarget(const Target& target, const RenderVertex* vertices, int vertexCount, const int* indices,
                  int indexCount);

} // namespace engine::raster
