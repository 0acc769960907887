// Our rasteriser against two references on one table of sprites: the pixels
// a GPU draws, worked out pixel by pixel in exact arithmetic, and the pixels
// SDL's software renderer draws for the same quads.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/BackendChoice.h"
#include "engine/render/RasterBackend.h"
#include "engine/render/SdlRenderBackend.h"
#include "support/LogCapture.h"
#include "support/Printers.h"
#include "support/TestImages.h"

using namespace engine;
using testing_support::Frame;
using testing_support::describe;

namespace {

// A small frame: every case fits, and both renderers fill it in no time.
constexpr int kSide = 64;
// The test art: 16 x 16 texels of distinct colours, in four alpha bands from
// opaque down to clear, framed by one texel of pure red that a quad drawing
// only the inside must never show.
constexpr int kArt = 16;
constexpr double kPi = 3.14159265358979323846;
// Rounding of a blend may differ by this much per channel between the two renderers.
constexpr int kBlendRounding = 2;

const Color4B kFrameRed(255, 0, 0, 255);

Color4B artTexel(int x, int y)
{
    if (x == 0 || y == 0 || x == kArt - 1 || y == kArt - 1) return kFrameRed;
    static const uint8_t kAlpha[4] = {255, 190, 96, 0};
    return Color4B(static_cast<uint8_t>(x * 16), static_cast<uint8_t>(255 - y * 12), static_cast<uint8_t>(40 + (x ^ y) * 12),
                   kAlpha[(y - 1) * 4 / (kArt - 2)]);
}

// What lies under the quads: an opaque gradient, so blends show against every colour.
Color4B backgroundPixel(int x, int y)
{
    return Color4B(static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 4), static_cast<uint8_t>(128 + (x - y)), 255);
}

std::vector<uint8_t> rgbaOf(int w, int h, Color4B (*pixel)(int, int))
{
    std::vector<uint8_t> out(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color4B c = pixel(x, y);
            uint8_t* p = &out[(static_cast<std::size_t>(y) * w + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    return out;
}

// A sprite as the renderer sends it: a centre, a size in pixels, a turn, the
// texels it shows (in texels of the art) and its colour.
struct Sprite {
    double cx, cy, w, h, degrees;
    double u0, v0, u1, v1; // u1 < u0 mirrors
    Color4B colour;
};

// The renderer's quad: a bottom-left, b bottom-right, c top-left, d top-right; triangles (a, b, c) (c, b, d).
void quadOf(const Sprite& s, int texW, int texH, RenderVertex out[4])
{
    const double r = s.degrees * kPi / 180, cs = std::cos(r), sn = std::sin(r);
    const double hx[4] = {-s.w / 2, s.w / 2, -s.w / 2, s.w / 2}, hy[4] = {s.h / 2, s.h / 2, -s.h / 2, -s.h / 2};
    const double us[4] = {s.u0, s.u1, s.u0, s.u1}, vs[4] = {s.v1, s.v1, s.v0, s.v0};
    for (int k = 0; k < 4; ++k) {
        out[k].x = static_cast<float>(s.cx + hx[k] * cs - hy[k] * sn);
        out[k].y = static_cast<float>(s.cy + hx[k] * sn + hy[k] * cs);
        out[k].color = s.colour;
        out[k].u = static_cast<float>(us[k] / texW);
        out[k].v = static_cast<float>(vs[k] / texH);
    }
}

const int kQuadIndices[6] = {0, 1, 2, 2, 1, 3};

struct Clip {
    bool on;
    int x, y, w, h;
};

// How SDL's software renderer's pixels compare with ours (measured with SDL 2.26).
enum class SdlAgrees {
    Exactly,
    // Nearly: its triangle rasteriser draws a turned quad about a pixel up
    // and left of where a GPU does, with its texel boundaries moved alike.
    // Every pixel's colour is the other's there or beside it, except that a
    // blended texel moved onto another background pixel takes its colour:
    // at most kTurnedShare of the quad's pixels.
    Nearly,
    // Not at all, SDL's own fault: it shifts the texels of a stretched copy
    // it clips (by up to a texel), and blends a solid additive quad (a copy
    // of one texel) as an alpha blend. Only the GPU's pixels count.
    No,
};
constexpr double kTurnedShare = 1.0 / 8;

// One drawing case for both renderers.
struct Case {
    const char* name;
    BlendMode mode;
    bool textured; // else a fill, sampling the middle of a white texture as the renderer's solid quads do
    Sprite sprite;
    Clip clip;
    SdlAgrees sdl;
};

const Color4B kPlain(255, 255, 255, 255);
const Color4B kHalf(255, 255, 255, 128);
const Color4B kTint(255, 160, 60, 255);
const Color4B kTintFaded(90, 200, 255, 170);
const Clip kNoClip{false, 0, 0, 0, 0};
const Clip kCentreClip{true, 20, 18, 25, 22};

// The inside of the art (its red frame left out), its rows without clear
// texels (an opaque copy of a clear texel shows its colour on a GPU, black
// here: premultiplied, it has none), and the whole of it.
#define INSIDE 1, 1, 15, 15
#define SEEN 1, 1, 15, 12
#define WHOLE 0, 0, 16, 16

const Case kCases[] = {
    {"copy at its own size", BlendMode::None, true, {32, 32, 14, 11, 0, SEEN, kPlain}, kNoClip, SdlAgrees::Exactly},
    {"alpha at its own size", BlendMode::Alpha, true, {32, 32, 14, 14, 0, INSIDE, kPlain}, kNoClip, SdlAgrees::Exactly},
    {"additive at its own size", BlendMode::Additive, true, {32, 32, 14, 14, 0, INSIDE, kPlain}, kNoClip,
     SdlAgrees::Exactly},
    {"alpha, whole art at a pixel edge", BlendMode::Alpha, true, {8, 8, 16, 16, 0, WHOLE, kPlain}, kNoClip,
     SdlAgrees::Exactly},
    {"alpha, between pixels", BlendMode::Alpha, true, {32.5, 31.5, 14, 14, 0, INSIDE, kPlain}, kNoClip,
     SdlAgrees::Exactly},
    {"alpha, twice the size", BlendMode::Alpha, true, {32, 32, 28, 28, 0, INSIDE, kPlain}, kNoClip, SdlAgrees::Exactly},
    {"alpha, three times the size", BlendMode::Alpha, true, {30, 33, 42, 42, 0, INSIDE, kPlain}, kNoClip,
     SdlAgrees::Exactly},
    {"alpha, half the size", BlendMode::Alpha, true, {32, 32, 8, 8, 0, WHOLE, kPlain}, kNoClip, SdlAgrees::Exactly},
    {"alpha, stretched wide", BlendMode::Alpha, true, {32, 32, 56, 14, 0, INSIDE, kPlain}, kNoClip, SdlAgrees::Exactly},
    {"alpha, mirrored", BlendMode::Alpha, true, {32, 32, 28, 28, 0, 15, 1, 1, 15, kPlain}, kNoClip, SdlAgrees::Exactly},
    {"alpha, turned a quarter", BlendMode::Alpha, true, {32, 32, 28, 28, 90, INSIDE, kPlain}, kNoClip,
     SdlAgrees::Exactly},
    {"alpha, turned 30 degrees", BlendMode::Alpha, true, {32, 32, 28, 28, 30, INSIDE, kPlain}, kNoClip,
     SdlAgrees::Nearly},
    {"additive, turned 45 degrees", BlendMode::Additive, true, {31, 33, 30, 30, 45, INSIDE, kPlain}, kNoClip,
     SdlAgrees::Nearly},
    {"copy, turned 200 degrees and stretched", BlendMode::None, true, {32, 32, 40, 24, 200, SEEN, kPlain}, kNoClip,
     SdlAgrees::Nearly},
    {"alpha, half opacity", BlendMode::Alpha, true, {32, 32, 28, 28, 0, INSIDE, kHalf}, kNoClip, SdlAgrees::Exactly},
    {"alpha, tinted", BlendMode::Alpha, true, {32, 32, 28, 28, 0, INSIDE, kTint}, kNoClip, SdlAgrees::Exactly},
    {"additive, tinted and faded", BlendMode::Additive, true, {32, 32, 28, 28, 0, INSIDE, kTintFaded}, kNoClip,
     SdlAgrees::Exactly},
    {"copy, tinted", BlendMode::None, true, {32, 32, 28, 22, 0, SEEN, kTint}, kNoClip, SdlAgrees::Exactly},
    {"alpha, clipped", BlendMode::Alpha, true, {32, 32, 14, 14, 0, INSIDE, kPlain}, kCentreClip, SdlAgrees::Exactly},
    {"alpha, stretched and clipped", BlendMode::Alpha, true, {32, 32, 42, 42, 0, INSIDE, kPlain}, kCentreClip,
     SdlAgrees::No},
    {"alpha, turned and clipped", BlendMode::Alpha, true, {32, 32, 42, 42, 30, INSIDE, kPlain}, kCentreClip,
     SdlAgrees::Nearly},
    {"alpha, partly off the frame", BlendMode::Alpha, true, {4, 60, 14, 14, 0, INSIDE, kPlain}, kNoClip,
     SdlAgrees::Exactly},
    {"fill, faded", BlendMode::Alpha, false, {32, 32, 30, 20, 0, WHOLE, kTintFaded}, kNoClip, SdlAgrees::Exactly},
    {"fill, additive", BlendMode::Additive, false, {32, 32, 30, 20, 0, WHOLE, kTintFaded}, kNoClip, SdlAgrees::No},
    {"fill, turned", BlendMode::Alpha, false, {32, 32, 30, 20, 33, WHOLE, kTintFaded}, kNoClip,
     SdlAgrees::Nearly},
};

#undef INSIDE
#undef SEEN
#undef WHOLE

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::string caseName(const testing::TestParamInfo<Case>& param)
{
    std::string name;
    for (const char* p = param.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

/// The cases SDL's software renderer draws as it should.
std::vector<Case> casesSdlDrawsRight()
{
    std::vector<Case> out;
    for (const Case& c : kCases)
        if (c.sdl != SdlAgrees::No) out.push_back(c);
    return out;
}

// The art with every texel opaque: a picture without alpha, as the backgrounds and glow sheets are.
Color4B opaqueArtTexel(int x, int y)
{
    Color4B c = artTexel(x, y);
    c.a = 255;
    return c;
}

// Which art a case draws and how it is handed to the backend.
enum class Art { WithAlpha, OpaqueAsAnyPicture, OpaqueAsOpaque };

// Draws the case on `backend`: the background as one opaque copy, then the sprite.
Frame drawCase(RenderBackend& backend, const Case& c, Art kind = Art::WithAlpha)
{
    const std::vector<uint8_t> art = rgbaOf(kArt, kArt, kind == Art::WithAlpha ? artTexel : opaqueArtTexel),
                               bg = rgbaOf(kSide, kSide, backgroundPixel);
    BackendTexture artTex = kind == Art::OpaqueAsOpaque ? backend.createOpaqueTexture(kArt, kArt, art.data())
                                                        : backend.createTexture(kArt, kArt, art.data());
    BackendTexture bgTex = backend.createOpaqueTexture(kSide, kSide, bg.data());
    const uint8_t white[16] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    BackendTexture whiteTex = backend.createTexture(2, 2, white);
    RenderVertex bgQuad[4], quad[4];
    quadOf({kSide / 2.0, kSide / 2.0, kSide, kSide, 0, 0, 0, kSide, kSide, kPlain}, kSide, kSide, bgQuad);
    quadOf(c.sprite, kArt, kArt, quad);
    if (!c.textured)
        for (RenderVertex& v : quad) v.u = v.v = 0.5f;
    backend.beginFrame(Color4B(0, 0, 0, 255));
    backend.drawGeometry(bgTex, BlendMode::None, bgQuad, 4, kQuadIndices, 6);
    if (c.clip.on) backend.setClipRect(true, c.clip.x, c.clip.y, c.clip.w, c.clip.h);
    backend.drawGeometry(c.textured ? artTex : whiteTex, c.mode, quad, 4, kQuadIndices, 6);
    backend.setClipRect(false, 0, 0, 0, 0);
    backend.endFrame();
    Frame f;
    EXPECT_TRUE(backend.readPixels(f.rgba, f.width, f.height));
    backend.destroyTexture(artTex);
    backend.destroyTexture(bgTex);
    backend.destroyTexture(whiteTex);
    return f;
}

bool sameColour(Color4B a, Color4B b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

class RasterDrawing : public testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        ours_.reset(RasterBackend::createOffscreen(kSide, kSide));
        sdl_.reset(SdlRenderBackend::createOffscreen(kSide, kSide));
        ASSERT_NE(ours_, nullptr);
        ASSERT_NE(sdl_, nullptr);
    }
    std::unique_ptr<RenderBackend> ours_, sdl_;
};
using RasterBesideSdl = RasterDrawing;
using RasterLikeAGpu = RasterDrawing;

/// True when `want` is at (x, y) of `f` or, with `nearby`, at one of its eight neighbours.
bool shownAt(const Frame& f, int x, int y, Color4B want, bool nearby)
{
    const int reach = nearby ? 1 : 0;
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            if (x + dx >= 0 && y + dy >= 0 && x + dx < f.width && y + dy < f.height &&
                sameColour(f.at(x + dx, y + dy), want, kBlendRounding))
                return true;
    return false;
}

TEST_P(RasterBesideSdl, DrawsThePixelsSdlsSoftwareRendererDraws)
{
    const Case& c = GetParam();
    const Frame ours = drawCase(*ours_, c), sdl = drawCase(*sdl_, c);
    ASSERT_EQ(ours.width, sdl.width);
    ASSERT_EQ(ours.height, sdl.height);
    int differing = 0;
    std::string first;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // Within a pixel: the colour either shows is the other's at that place or beside it.
            const bool nearby = c.sdl == SdlAgrees::Nearly;
            if (shownAt(sdl, x, y, ours.at(x, y), nearby) || (nearby && shownAt(ours, x, y, sdl.at(x, y), true)))
                continue;
            if (differing++ == 0)
                first = "(" + std::to_string(x) + ", " + std::to_string(y) + "): ours " + describe(ours.at(x, y)) +
                        ", SDL's " + describe(sdl.at(x, y));
        }
    const int allowed = c.sdl == SdlAgrees::Nearly ? static_cast<int>(kTurnedShare * c.sprite.w * c.sprite.h) : 0;
    EXPECT_LE(differing, allowed) << "first differing pixel " << first;
}

INSTANTIATE_TEST_SUITE_P(Cases, RasterBesideSdl, testing::ValuesIn(casesSdlDrawsRight()), caseName);

// The pixel a GPU draws for the case at (x, y), worked out on its own from
// the quad's corners: the centre mapped back into the sprite, the texel under
// it, the colour and the blend in exact arithmetic. `ambiguous` when the
// centre lies within rounding of an edge or of a texel boundary, where either
// neighbour is right.
struct Expected {
    Color4B colour;
    bool ambiguous = false;
};

Expected expectedPixel(const Case& c, int x, int y)
{
    constexpr double kNear = 1e-3;
    const Sprite& s = c.sprite;
    const Color4B under = backgroundPixel(x, y);
    Expected e{under};
    if (c.clip.on && (x < c.clip.x || y < c.clip.y || x >= c.clip.x + c.clip.w || y >= c.clip.y + c.clip.h))
        return e;
    const double r = s.degrees * kPi / 180, cs = std::cos(r), sn = std::sin(r);
    const double px = x + 0.5 - s.cx, py = y + 0.5 - s.cy;
    const double lx = px * cs + py * sn + s.w / 2, ly = -px * sn + py * cs + s.h / 2; // 0..w, 0..h inside
    const double edge = std::min({std::fabs(lx), std::fabs(lx - s.w), std::fabs(ly), std::fabs(ly - s.h)});
    e.ambiguous = edge < kNear;
    if (lx < 0 || ly < 0 || lx >= s.w || ly >= s.h) return e;
    Color4B t = kPlain;
    if (c.textured) {
        const double u = s.u0 + lx / s.w * (s.u1 - s.u0), v = s.v0 + ly / s.h * (s.v1 - s.v0);
        e.ambiguous = e.ambiguous || std::fabs(u - std::round(u)) < kNear || std::fabs(v - std::round(v)) < kNear;
        t = artTexel(static_cast<int>(std::floor(u)), static_cast<int>(std::floor(v)));
    }
    const double k[4] = {s.colour.r / 255.0, s.colour.g / 255.0, s.colour.b / 255.0, s.colour.a / 255.0};
    const double src[3] = {t.r * k[0], t.g * k[1], t.b * k[2]}, dst[3] = {double(under.r), double(under.g), double(under.b)};
    const double a = c.mode == BlendMode::None ? 1.0 : t.a / 255.0 * k[3];
    double out[3];
    for (int ch = 0; ch < 3; ++ch) {
        if (c.mode == BlendMode::Additive) out[ch] = std::min(255.0, dst[ch] + src[ch] * a);
        else out[ch] = src[ch] * a + dst[ch] * (1 - a);
    }
    const auto byte = [](double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 255.0))); };
    e.colour = Color4B(byte(out[0]), byte(out[1]), byte(out[2]), 255);
    return e;
}

/// Pixels of `f` off the expected ones, ambiguous pixels left out; the first named in `first`.
int offExpected(const Case& c, const Frame& f, std::string& first)
{
    int off = 0;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const Expected e = expectedPixel(c, x, y);
            if (e.ambiguous || sameColour(f.at(x, y), e.colour, kBlendRounding)) continue;
            if (off++ == 0)
                first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " + describe(f.at(x, y)) +
                        ", expected " + describe(e.colour);
        }
    return off;
}

TEST_P(RasterLikeAGpu, DrawsTheExpectedPixels)
{
    const Case& c = GetParam();
    std::string first;
    EXPECT_EQ(offExpected(c, drawCase(*ours_, c), first), 0) << "first wrong pixel " << first;
}

INSTANTIATE_TEST_SUITE_P(Cases, RasterLikeAGpu, testing::ValuesIn(kCases), caseName);

// A picture without alpha is kept in three bytes a texel; every way of
// reading it (straight, stepped, turned, as a fill) must show the very
// pixels the four-byte texels show.
using RasterOpaquePictures = RasterDrawing;

TEST_P(RasterOpaquePictures, DrawInThreeBytesATexelAsInFour)
{
    const Case& c = GetParam();
    const Frame four = drawCase(*ours_, c, Art::OpaqueAsAnyPicture), three = drawCase(*ours_, c, Art::OpaqueAsOpaque);
    ASSERT_EQ(four.width, three.width);
    ASSERT_EQ(four.height, three.height);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            ASSERT_EQ(three.at(x, y), four.at(x, y)) << "first differing pixel (" << x << ", " << y << ")";
}

INSTANTIATE_TEST_SUITE_P(Cases, RasterOpaquePictures, testing::ValuesIn(kCases), caseName);

} // namespace

namespace {

// A solid quad of `colour` over pixels [x0, x1) x [y0, y1).
void solidQuad(float x0, float y0, float x1, float y1, Color4B colour, RenderVertex out[4])
{
    out[0] = {x0, y1, colour, 0.5f, 0.5f};
    out[1] = {x1, y1, colour, 0.5f, 0.5f};
    out[2] = {x0, y0, colour, 0.5f, 0.5f};
    out[3] = {x1, y0, colour, 0.5f, 0.5f};
}

Frame readBack(RenderBackend& backend)
{
    Frame f;
    EXPECT_TRUE(backend.readPixels(f.rgba, f.width, f.height));
    return f;
}

const Color4B kGreen(0, 255, 0, 255);
const Color4B kBlack(0, 0, 0, 255);

TEST(RasterBackend, SkipsBadGeometryWithALogLineAndDrawsTheRest)
{
    testing_support::LogCapture logged;
    std::unique_ptr<RasterBackend> backend(RasterBackend::createOffscreen(16, 16));
    ASSERT_NE(backend, nullptr);
    RenderVertex v[12];
    solidQuad(0, 0, 4, 4, kGreen, v);
    solidQuad(4, 4, 8, 8, kGreen, v + 4);
    v[5].x = std::nanf("");
    solidQuad(8, 8, 12, 12, kGreen, v + 8);
    // The second quad has a corner that is not a number, the third an index past the vertices.
    const int indices[18] = {0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7, 8, 9, 10, 10, 9, 40};
    backend->beginFrame(kBlack);
    backend->drawGeometry(nullptr, BlendMode::Alpha, v, 12, indices, 18);
    backend->endFrame();
    const Frame f = readBack(*backend);
    EXPECT_EQ(f.at(1, 1), kGreen) << "the good quad is drawn";
    EXPECT_EQ(f.at(5, 5), kBlack);
    EXPECT_EQ(f.at(9, 9), kBlack);
    EXPECT_TRUE(logged.contains("renderer: skipped triangles")) << logged.text();
}

TEST(RasterBackend, RefusesSizesBeyondItsTexelCoordinatesWithALogLine)
{
    testing_support::LogCapture logged;
    EXPECT_EQ(RasterBackend::createOffscreen(0, 10), nullptr);
    EXPECT_EQ(RasterBackend::createOffscreen(100000, 10), nullptr);
    std::unique_ptr<RasterBackend> backend(RasterBackend::createOffscreen(8, 8));
    ASSERT_NE(backend, nullptr);
    EXPECT_EQ(backend->createTexture(100000, 1, nullptr), nullptr);
    EXPECT_EQ(logged.count("renderer: "), 3) << logged.text();
}

TEST(BackendChoice, HeadlessFramesDrawWithOurRasteriserUnlessSdlsSoftwareRendererIsAskedFor)
{
    std::unique_ptr<RenderBackend> ours(createOffscreenBackend(8, 8));
    ASSERT_NE(ours, nullptr);
    EXPECT_EQ(ours->description(), "raster, offscreen");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    std::unique_ptr<RenderBackend> sdl(createOffscreenBackend(8, 8));
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, nullptr);
    ASSERT_NE(sdl, nullptr);
    EXPECT_EQ(sdl->description().rfind("software", 0), 0u) << sdl->description();
}

// SDL's dummy display gives windows a framebuffer in memory, as X11 does.
class RasterWindow : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window_ = SDL_CreateWindow("raster test", 0, 0, 48, 32, SDL_WINDOW_RESIZABLE);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
    }
    void TearDown() override
    {
        backend_.reset();
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    /// One frame: black with a green quad over [2, 6) x [3, 5).
    Frame drawFrame()
    {
        RenderVertex v[4];
        solidQuad(2, 3, 6, 5, kGreen, v);
        backend_->beginFrame(kBlack);
        backend_->drawGeometry(nullptr, BlendMode::None, v, 4, kQuadIndices, 6);
        backend_->endFrame();
        return readBack(*backend_);
    }
    SDL_Window* window_ = nullptr;
    std::unique_ptr<RasterBackend> backend_;
};

TEST_F(RasterWindow, DrawsIntoTheWindowsFramebufferAndFollowsAResize)
{
    backend_.reset(RasterBackend::createForWindow(window_));
    ASSERT_NE(backend_, nullptr);
    EXPECT_EQ(backend_->description().rfind("raster, framebuffer", 0), 0u) << backend_->description();
    Frame f = drawFrame();
    ASSERT_EQ(f.width, 48);
    ASSERT_EQ(f.height, 32);
    EXPECT_EQ(f.at(2, 3), kGreen);
    EXPECT_EQ(f.at(6, 3), kBlack);
    SDL_Surface* shown = SDL_GetWindowSurface(window_);
    ASSERT_NE(shown, nullptr);
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(static_cast<const Uint32*>(shown->pixels)[3 * shown->pitch / 4 + 2], shown->format, &r, &g, &b);
    EXPECT_EQ(Color4B(r, g, b, 255), kGreen) << "the window shows the frame";

    SDL_SetWindowSize(window_, 64, 40);
    f = drawFrame();
    EXPECT_EQ(f.width, 64);
    EXPECT_EQ(f.height, 40);
    EXPECT_EQ(f.at(5, 4), kGreen);
    EXPECT_EQ(f.at(63, 39), kBlack);
}

} // namespace
