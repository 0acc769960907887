#include "render/RasterGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>

#include "engine/base/Log.h"
#include "render/RasterSpans.h"

namespace engine::raster {

namespace {

// Far beyond any frame: where a row's span starts out before its edges bound it.
constexpr double kFar = 1e7;
// Values are held inside this range before they become 32-bit integers.
constexpr double kIntRange = 2e9;
// Texel coordinates this close to a whole texel are taken to be on it: atlas
// frames lie on texel edges, and u = 7 / 23 in single precision, times 23,
// falls just short of 7.
constexpr double kSnap = 1.0 / 1024;
// Edges and areas smaller than this are flat.
constexpr double kFlat = 1e-9;
// How far (pixels, texels) a quad's fourth corner may be off the parallelogram of the other three.
constexpr double kParallelogramSlack = 1e-3;
// 16.16 fixed point.
constexpr double kFixedOne = 65536.0;
constexpr int32_t kOneTexel = 65536;

// Rounding without the C library's calls (no SSE4.1 rounding in the baseline
// instruction set), values held inside the 32-bit range first.
int ceilToInt(double v)
{
    v = std::clamp(v, -kIntRange, kIntRange);
    int i = static_cast<int>(v);
    return i + (v > i ? 1 : 0);
}

int floorToInt(double v)
{
    v = std::clamp(v, -kIntRange, kIntRange);
    int i = static_cast<int>(v);
    return i - (v < i ? 1 : 0);
}

int32_t nearestFixed(double texels) { return floorToInt(texels * kFixedOne + 0.5); }

double snapped(double texel)
{
    double whole = floorToInt(texel + 0.5);
    return std::fabs(texel - whole) < kSnap ? whole : texel;
}

// A corner in pixels and texels.
struct Point {
    double x, y, u, v;
};

Point pointOf(const RenderVertex& rv, const Texture& tex)
{
    return {rv.x, rv.y, snapped(static_cast<double>(rv.u) * tex.width), snapped(static_cast<double>(rv.v) * tex.height)};
}

bool finite(const RenderVertex& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.u) && std::isfinite(v.v);
}

// A line bounding a row's span: x at row centre y.
struct Edge {
    double x0, y0, dxdy;
    double at(double y) const { return x0 + (y - y0) * dxdy; }
};

// A convex polygon as the half-planes of its sloped edges (its flat ones are
// the first and last rows). Each row's span is the pixels whose centres are
// right of every lower edge (or on it) and left of every upper one.
struct Shape {
    static constexpr int kMaxEdges = 4;
    Edge lower[kMaxEdges], upper[kMaxEdges];
    int lowerCount = 0, upperCount = 0;
    int row0 = 0, row1 = 0; // rows whose centres lie inside, half-open
    double xMin = 0, xMax = 0;

    /// The pixels [xs, xe) of row y inside the polygon.
    void span(int y, int& xs, int& xe) const
    {
        const double yc = y + 0.5;
        double lo = -kFar, hi = kFar;
        for (int i = 0; i < lowerCount; ++i) lo = std::max(lo, lower[i].at(yc));
        for (int i = 0; i < upperCount; ++i) hi = std::min(hi, upper[i].at(yc));
        xs = ceilToInt(lo - 0.5);
        xe = ceilToInt(hi - 0.5);
    }
};

/// The polygon through `n` corners in order (either winding); false when it covers nothing.
bool makeShape(const Point* p, int n, Shape& s)
{
    double area2 = 0, yMin = p[0].y, yMax = p[0].y;
    s.xMin = s.xMax = p[0].x;
    for (int i = 0; i < n; ++i) {
        const Point &a = p[i], &b = p[(i + 1) % n];
        area2 += a.x * b.y - b.x * a.y;
        yMin = std::min(yMin, a.y);
        yMax = std::max(yMax, a.y);
        s.xMin = std::min(s.xMin, a.x);
        s.xMax = std::max(s.xMax, a.x);
    }
    if (std::fabs(area2) < kFlat) return false;
    for (int i = 0; i < n; ++i) {
        const Point &a = p[i], &b = p[(i + 1) % n];
        const double dy = b.y - a.y;
        if (std::fabs(dy) < kFlat) continue;
        // Walked from its upper end, so the two triangles sharing an edge compute the very same x.
        const Point &top = dy > 0 ? a : b, &bottom = dy > 0 ? b : a;
        Edge e{top.x, top.y, (bottom.x - top.x) / (bottom.y - top.y)};
        // Going down the screen with a positive area, the inside lies at smaller x.
        bool insideLeft = (dy > 0) == (area2 > 0);
        if (insideLeft && s.upperCount < Shape::kMaxEdges) s.upper[s.upperCount++] = e;
        else if (!insideLeft && s.lowerCount < Shape::kMaxEdges) s.lower[s.lowerCount++] = e;
    }
    s.row0 = ceilToInt(yMin - 0.5);
    s.row1 = ceilToInt(yMax - 0.5);
    return s.row0 < s.row1;
}

// Where one row starts in the texture, and its steps, 16.16.
struct RowStart {
    int32_t u, v, du, dv;
};

/// Keeps a walk of n steps from `start` inside [lo, hi]: a rounding slip
/// moves the start, a walk longer than the texels allow gets a shorter step.
void keepInside(int32_t& start, int32_t& step, int n, int32_t lo, int32_t hi)
{
    const int64_t end = start + static_cast<int64_t>(step) * (n - 1);
    if (end > hi) start = static_cast<int32_t>(start - (end - hi));
    else if (end < lo) start = static_cast<int32_t>(start + (lo - end));
    if (start < lo) {
        start = lo;
        step = (hi - lo) / (n - 1);
    } else if (start > hi) {
        start = hi;
        step = (lo - hi) / (n - 1);
    }
}

// The affine map from pixels to texels over a shape, with the bounds of the
// texels its corners span: pixel centres inside the shape map inside them.
struct Mapping {
    double x0 = 0, y0 = 0, u0 = 0, v0 = 0, dudx = 0, dudy = 0, dvdx = 0, dvdy = 0;
    int32_t uLo = 0, uHi = 0, vLo = 0, vHi = 0;
    int32_t du = 0, dv = 0;

    /// Texel coordinates at the centre of pixel (x, y), and the steps of an n-pixel row from there.
    RowStart start(int x, int y, int n) const
    {
        const double px = x + 0.5 - x0, py = y + 0.5 - y0;
        RowStart r{fixed(u0 + dudx * px + dudy * py, uLo, uHi), fixed(v0 + dvdx * px + dvdy * py, vLo, vHi), du, dv};
        if (n > 1) {
            keepInside(r.u, r.du, n, uLo, uHi);
            keepInside(r.v, r.dv, n, vLo, vHi);
        }
        return r;
    }

    static int32_t fixed(double texel, int32_t lo, int32_t hi)
    {
        double f = std::clamp(texel * kFixedOne, static_cast<double>(lo), static_cast<double>(hi));
        return static_cast<int32_t>(f);
    }
};

/// The first fixed-point value at or above `texel`.
int32_t fixedCeil(double texel) { return ceilToInt(texel * kFixedOne); }

/// Sets the bounds [lo, hi] of the texels strictly before the far edge, inside the texture.
void texelBounds(double minTexel, double maxTexel, int size, int32_t& lo, int32_t& hi)
{
    const int32_t last = size * kOneTexel - 1;
    lo = std::clamp(fixedCeil(std::max(0.0, minTexel)), 0, last);
    hi = std::clamp(fixedCeil(std::min(static_cast<double>(size), maxTexel)) - 1, 0, last);
    if (hi < lo) hi = lo;
}

/// The map through corners a, b, c (any three of the shape's), bounded by all `n` corners.
bool makeMapping(const Point& a, const Point& b, const Point& c, const Point* corners, int n, const Texture& tex,
                 Mapping& m)
{
    const double bx = b.x - a.x, by = b.y - a.y, cx = c.x - a.x, cy = c.y - a.y;
    const double det = bx * cy - cx * by;
    if (std::fabs(det) < kFlat) return false;
    m.x0 = a.x;
    m.y0 = a.y;
    m.u0 = a.u;
    m.v0 = a.v;
    m.dudx = ((b.u - a.u) * cy - (c.u - a.u) * by) / det;
    m.dudy = ((c.u - a.u) * bx - (b.u - a.u) * cx) / det;
    m.dvdx = ((b.v - a.v) * cy - (c.v - a.v) * by) / det;
    m.dvdy = ((c.v - a.v) * bx - (b.v - a.v) * cx) / det;
    double uMin = corners[0].u, uMax = uMin, vMin = corners[0].v, vMax = vMin;
    for (int i = 1; i < n; ++i) {
        uMin = std::min(uMin, corners[i].u);
        uMax = std::max(uMax, corners[i].u);
        vMin = std::min(vMin, corners[i].v);
        vMax = std::max(vMax, corners[i].v);
    }
    texelBounds(uMin, uMax, tex.width, m.uLo, m.uHi);
    texelBounds(vMin, vMax, tex.height, m.vLo, m.vHi);
    m.du = nearestFixed(m.dudx);
    m.dv = nearestFixed(m.dvdx);
    return true;
}

/// Calls fn(dst, x, n, y) for each row span of the shape inside the clip.
template <class Fn>
void forEachSpan(const Target& t, const Shape& s, Fn&& fn)
{
    const int y0 = std::max(s.row0, t.clipY0), y1 = std::min(s.row1, t.clipY1);
    for (int y = y0; y < y1; ++y) {
        int xs = 0, xe = 0;
        s.span(y, xs, xe);
        xs = std::max(xs, t.clipX0);
        xe = std::min(xe, t.clipX1);
        if (xs < xe) fn(t.pixels + static_cast<std::ptrdiff_t>(y) * t.pitch + xs, xs, xe - xs, y);
    }
}

// How a quad reads its texture, decided once per quad.
enum class Reading { Fill, Direct, Row, Affine };

Reading readingFor(const Texture& tex, const Mapping& m)
{
    if (tex.uniform) return Reading::Fill;
    if (m.dv != 0) return Reading::Affine;
    return m.du == kOneTexel ? Reading::Direct : Reading::Row;
}

/// A rectangle with upright edges and its texture along them (no turn), as most sprites are.
bool isUpright(const Shape& s, const Mapping& m)
{
    return s.lowerCount == 1 && s.upperCount == 1 && s.lower[0].dxdy == 0 && s.upper[0].dxdy == 0 && m.dudy == 0 &&
           m.dvdx == 0;
}

/// An upright rectangle: every row the same span and steps, only the texture row moves on.
template <class Layout, class Blend, class Mod>
void drawUpright(const Target& t, const Shape& s, const Mapping& m, const Texture& tex, Reading reading, Mod mod)
{
    const int y0 = std::max(s.row0, t.clipY0), y1 = std::min(s.row1, t.clipY1);
    int xs = 0, xe = 0;
    s.span(y0, xs, xe);
    xs = std::max(xs, t.clipX0);
    xe = std::min(xe, t.clipX1);
    if (y0 >= y1 || xs >= xe) return;
    const int n = xe - xs, rows = y1 - y0;
    uint32_t* d = t.pixels + static_cast<std::ptrdiff_t>(y0) * t.pitch + xs;
    if (reading == Reading::Fill) {
        const Constant c{mod(tex.at(0))};
        for (int y = y0; y < y1; ++y, d += t.pitch) span<Blend>(d, n, c, White{});
        return;
    }
    const RowStart r = m.start(xs, y0, n);
    int32_t v = r.v, dv = nearestFixed(m.dvdy);
    if (rows > 1) keepInside(v, dv, rows, m.vLo, m.vHi);
    const typename Layout::Ptr texels = tex.first<Layout>();
    const std::ptrdiff_t pitch = static_cast<std::ptrdiff_t>(tex.width) * Layout::kStep;
    const int32_t firstTexel = r.du >= 0 ? r.u >> 16 : (r.u + r.du * (n - 1)) >> 16;
    const int texelsRead = std::abs(static_cast<int>((static_cast<int64_t>(r.du) * (n - 1)) >> 16)) + 1;
    for (int y = y0; y < y1; ++y, d += t.pitch, v += dv) {
        const typename Layout::Ptr row = texels + (v >> 16) * pitch;
        if (y + 1 < y1) {
            // The next row lies a whole atlas row away: ask for it while this one is drawn.
            prefetchRun(texels + ((v + dv) >> 16) * pitch + firstTexel * Layout::kStep, texelsRead * Layout::kStep);
            if (!std::is_same<Blend, Copy>::value) prefetchRun(d + t.pitch, n);
        }
        if (r.du == kOneTexel) span<Blend>(d, n, Straight<Layout>{row + (r.u >> 16) * Layout::kStep}, mod);
        else span<Blend>(d, n, Stepped<Layout>{row, r.u, r.du}, mod);
    }
}

template <class Layout, class Blend, class Mod>
void drawShapeIn(const Target& t, const Shape& s, const Mapping& m, const Texture& tex, Reading reading, Mod mod)
{
    if (reading != Reading::Affine && isUpright(s, m)) {
        drawUpright<Layout, Blend>(t, s, m, tex, reading, mod);
        return;
    }
    const typename Layout::Ptr texels = tex.first<Layout>();
    const std::ptrdiff_t pitch = static_cast<std::ptrdiff_t>(tex.width) * Layout::kStep;
    switch (reading) {
    case Reading::Fill: {
        const Constant c{mod(tex.at(0))};
        forEachSpan(t, s, [&](uint32_t* d, int, int n, int) { span<Blend>(d, n, c, White{}); });
        break;
    }
    case Reading::Direct:
        forEachSpan(t, s, [&](uint32_t* d, int x, int n, int y) {
            RowStart r = m.start(x, y, n);
            const typename Layout::Ptr row = texels + (r.v >> 16) * pitch;
            if (r.du == kOneTexel) span<Blend>(d, n, Straight<Layout>{row + (r.u >> 16) * Layout::kStep}, mod);
            else span<Blend>(d, n, Stepped<Layout>{row, r.u, r.du}, mod);
        });
        break;
    case Reading::Row:
        forEachSpan(t, s, [&](uint32_t* d, int x, int n, int y) {
            RowStart r = m.start(x, y, n);
            span<Blend>(d, n, Stepped<Layout>{texels + (r.v >> 16) * pitch, r.u, r.du}, mod);
        });
        break;
    case Reading::Affine:
        forEachSpan(t, s, [&](uint32_t* d, int x, int n, int y) {
            RowStart r = m.start(x, y, n);
            span<Blend>(d, n, Walked<Layout>{texels, pitch, r.u, r.v, r.du, r.dv}, mod);
        });
        break;
    }
}

template <class Blend, class Mod>
void drawShape(const Target& t, const Shape& s, const Mapping& m, const Texture& tex, Reading reading, Mod mod)
{
    if (tex.packed) drawShapeIn<Rgb24, Blend>(t, s, m, tex, reading, mod);
    else drawShapeIn<Argb32, Blend>(t, s, m, tex, reading, mod);
}

/// The colour as a tint, each factor times opacity `a`.
Tint tintOf(Color4B c, uint32_t a)
{
    auto factor = [a](uint32_t channel) { return (channel * a + 127) / 255 + 1; };
    return Tint{factor(c.r), factor(c.g), factor(c.b), a + 1};
}

/// The colour as a modulation: plain, a fade or a tint (times opacity unless the mode ignores alpha).
template <class Blend>
void drawColoured(const Target& t, const Shape& s, const Mapping& m, const Texture& tex, Color4B c, bool useAlpha)
{
    const Reading reading = readingFor(tex, m);
    const uint32_t a = useAlpha ? c.a : 255;
    if (c.r == 255 && c.g == 255 && c.b == 255) {
        if (a == 255) drawShape<Blend>(t, s, m, tex, reading, White{});
        else drawShape<Blend>(t, s, m, tex, reading, Fade{a + 1});
        return;
    }
    drawShape<Blend>(t, s, m, tex, reading, tintOf(c, a));
}

/// A copy writes the picture's own colours, whatever their alpha, as a GPU with blending off does.
void drawCopy(const Target& t, const Shape& s, const Mapping& m, const Texture& tex, Color4B c)
{
    if (tex.opaque) {
        drawColoured<Copy>(t, s, m, tex, c, false);
        return;
    }
    drawShape<Copy>(t, s, m, tex, readingFor(tex, m), Straightened<Tint>{tintOf(c, 255)});
}

void drawInMode(const Target& t, const Shape& s, const Mapping& m, const Texture& tex, BlendMode mode, Color4B c)
{
    switch (mode) {
    case BlendMode::None: drawCopy(t, s, m, tex, c); break;
    case BlendMode::Alpha: drawColoured<Over>(t, s, m, tex, c, true); break;
    case BlendMode::Additive: drawColoured<Add>(t, s, m, tex, c, true); break;
    }
}

/// True when the shape can leave a mark: inside the clip, and not fully transparent where alpha counts.
bool worthDrawing(const Target& t, const Shape& s, BlendMode mode, uint8_t alpha)
{
    if (mode != BlendMode::None && alpha == 0) return false;
    return s.row1 > t.clipY0 && s.row0 < t.clipY1 && s.xMax > t.clipX0 && s.xMin < t.clipX1;
}

// A triangle whose corners differ in colour: the colour is interpolated
// across it and modulates each texel on its own (rare: the game draws
// quads of one colour).
struct Shading {
    double c0[4], dx[4], dy[4]; // r, g, b, a at the first corner and per pixel
};

Shading shadingOf(const RenderVertex& a, const RenderVertex& b, const RenderVertex& c)
{
    const double bx = b.x - a.x, by = b.y - a.y, cx = c.x - a.x, cy = c.y - a.y;
    const double det = bx * cy - cx * by;
    const uint8_t ca[4] = {a.color.r, a.color.g, a.color.b, a.color.a};
    const uint8_t cb[4] = {b.color.r, b.color.g, b.color.b, b.color.a};
    const uint8_t cc[4] = {c.color.r, c.color.g, c.color.b, c.color.a};
    Shading s{};
    for (int k = 0; k < 4; ++k) {
        const double db = cb[k] - ca[k], dc = cc[k] - ca[k];
        s.c0[k] = ca[k];
        s.dx[k] = (db * cy - dc * by) / det;
        s.dy[k] = (dc * bx - db * cx) / det;
    }
    return s;
}

template <class Blend>
void drawShaded(const Target& t, const Shape& s, const Mapping& m, const Shading& sh, const Texture& tex,
                bool useAlpha)
{
    forEachSpan(t, s, [&](uint32_t* d, int x, int n, int y) {
        RowStart r = m.start(x, y, n);
        const double px = x + 0.5 - m.x0, py = y + 0.5 - m.y0;
        for (int i = 0; i < n; ++i, r.u += r.du, r.v += r.dv) {
            uint32_t ch[4];
            for (int k = 0; k < 4; ++k)
                ch[k] = static_cast<uint32_t>(std::clamp(sh.c0[k] + sh.dx[k] * (px + i) + sh.dy[k] * py, 0.0, 255.0));
            const uint32_t a = useAlpha ? ch[3] : 255;
            auto factor = [a](uint32_t channel) { return (channel * a + 127) / 255 + 1; };
            const Tint tint{factor(ch[0]), factor(ch[1]), factor(ch[2]), a + 1};
            const uint32_t texel =
                tex.at(tex.uniform ? 0 : static_cast<std::ptrdiff_t>(r.v >> 16) * tex.width + (r.u >> 16));
            const bool straight = std::is_same<Blend, Copy>::value && !tex.opaque;
            Blend::put(d[i], tint(straight ? straightened(texel) : texel));
        }
    });
}

void drawTriangle(const Target& t, const Texture& tex, BlendMode mode, const RenderVertex& a, const RenderVertex& b,
                  const RenderVertex& c)
{
    const Point p[3] = {pointOf(a, tex), pointOf(b, tex), pointOf(c, tex)};
    Shape s;
    Mapping m;
    const uint8_t alpha = std::max({a.color.a, b.color.a, c.color.a});
    if (!makeShape(p, 3, s) || !worthDrawing(t, s, mode, alpha) || !makeMapping(p[0], p[1], p[2], p, 3, tex, m))
        return;
    if (a.color == b.color && a.color == c.color) {
        drawInMode(t, s, m, tex, mode, a.color);
        return;
    }
    const Shading sh = shadingOf(a, b, c);
    switch (mode) {
    case BlendMode::None: drawShaded<Copy>(t, s, m, sh, tex, false); break;
    case BlendMode::Alpha: drawShaded<Over>(t, s, m, sh, tex, true); break;
    case BlendMode::Additive: drawShaded<Add>(t, s, m, sh, tex, true); break;
    }
}

bool isParallelogram(const Point& a, const Point& b, const Point& c, const Point& d)
{
    auto off = [&](double Point::*k) { return std::fabs(a.*k + d.*k - b.*k - c.*k) > kParallelogramSlack; };
    return !off(&Point::x) && !off(&Point::y) && !off(&Point::u) && !off(&Point::v);
}

/// Corners bottom-left a, bottom-right b, top-left c, top-right d, as the renderer writes them.
void drawQuad(const Target& t, const Texture& tex, BlendMode mode, const RenderVertex& a, const RenderVertex& b,
              const RenderVertex& c, const RenderVertex& d)
{
    const Point pa = pointOf(a, tex), pb = pointOf(b, tex), pc = pointOf(c, tex), pd = pointOf(d, tex);
    const bool oneColour = a.color == b.color && a.color == c.color && a.color == d.color;
    if (!oneColour || !isParallelogram(pa, pb, pc, pd)) {
        drawTriangle(t, tex, mode, a, b, c);
        drawTriangle(t, tex, mode, c, b, d);
        return;
    }
    const Point around[4] = {pa, pb, pd, pc};
    Shape s;
    Mapping m;
    if (!makeShape(around, 4, s) || !worthDrawing(t, s, mode, a.color.a)) return;
    if (!makeMapping(pa, pb, pc, around, 4, tex, m)) return;
    drawInMode(t, s, m, tex, mode, a.color);
}

bool validIndices(const int* q, int count, const RenderVertex* v, int vertexCount)
{
    for (int k = 0; k < count; ++k)
        if (q[k] < 0 || q[k] >= vertexCount || !finite(v[q[k]])) return false;
    return true;
}

void reportBadGeometry()
{
    static bool reported = false;
    if (reported) return;
    reported = true;
    log("renderer: skipped triangles with indices outside their vertices or coordinates that are not numbers");
}

// How many rectangles coversTarget looks at: full-screen backgrounds come in one or two.
constexpr int kMaxCoveringRectangles = 8;

} // namespace

bool coversTarget(const Target& t, const RenderVertex* v, int vertexCount, const int* indices, int indexCount)
{
    if (t.clipX0 > 0 || t.clipY0 > 0 || t.clipX1 < t.width || t.clipY1 < t.height) return false;
    int rows[kMaxCoveringRectangles][2];
    int count = 0;
    for (int i = 0; i + 6 <= indexCount && count < kMaxCoveringRectangles; i += 6) {
        const int* q = indices + i;
        if (!validIndices(q, 6, v, vertexCount) || q[3] != q[2] || q[4] != q[1]) continue;
        const RenderVertex &a = v[q[0]], &b = v[q[1]], &c = v[q[2]], &d = v[q[5]];
        if (a.y != b.y || c.y != d.y || a.x != c.x || b.x != d.x) continue;
        const double left = std::min(a.x, b.x), right = std::max(a.x, b.x);
        if (ceilToInt(left - 0.5) > 0 || ceilToInt(right - 0.5) < t.width) continue;
        rows[count][0] = ceilToInt(std::min(a.y, c.y) - 0.5);
        rows[count][1] = ceilToInt(std::max(a.y, c.y) - 0.5);
        ++count;
    }
    int covered = 0; // rows [0, covered) are covered
    for (bool grew = true; grew && covered < t.height;) {
        grew = false;
        for (int k = 0; k < count; ++k)
            if (rows[k][0] <= covered && rows[k][1] > covered) {
                covered = rows[k][1];
                grew = true;
            }
    }
    return covered >= t.height;
}

void drawTriangles(const Target& target, const Texture& texture, BlendMode mode, const RenderVertex* v,
                   int vertexCount, const int* indices, int indexCount)
{
    if (!target.pixels || texture.texels.empty() || target.clipX0 >= target.clipX1 || target.clipY0 >= target.clipY1)
        return;
    int i = 0;
    for (; i + 6 <= indexCount; i += 6) {
        const int* q = indices + i;
        if (!validIndices(q, 6, v, vertexCount)) {
            reportBadGeometry();
            continue;
        }
        if (q[3] == q[2] && q[4] == q[1]) {
            drawQuad(target, texture, mode, v[q[0]], v[q[1]], v[q[2]], v[q[5]]);
        } else {
            drawTriangle(target, texture, mode, v[q[0]], v[q[1]], v[q[2]]);
            drawTriangle(target, texture, mode, v[q[3]], v[q[4]], v[q[5]]);
        }
    }
    for (; i + 3 <= indexCount; i += 3) {
        if (!validIndices(indices + i, 3, v, vertexCount)) {
            reportBadGeometry();
            continue;
        }
        drawTriangle(target, texture, mode, v[indices[i]], v[indices[i + 1]], v[indices[i + 2]]);
    }
}

} // namespace engine::raster
