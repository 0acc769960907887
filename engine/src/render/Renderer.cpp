#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {
Renderer* g_current = nullptr;
constexpr int kMaxQuadsPerRun = 8192;
} // namespace

Renderer::Renderer(RenderBackend* backend) : backend_(backend)
{
    vertices_.resize(4 * 1024);
    // Indices never change: quad i uses vertices 4i..4i+3 as two triangles.
    indices_.resize(6 * kMaxQuadsPerRun);
    for (int i = 0; i < kMaxQuadsPerRun; ++i) {
        int* q = &indices_[6 * i];
        int v = 4 * i;
        q[0] = v; q[1] = v + 1; q[2] = v + 2;
        q[3] = v + 2; q[4] = v + 1; q[5] = v + 3;
    }
    setDesignSize(design_);
}

Renderer::~Renderer()
{
    if (white_) white_->release();
    if (g_current == this) g_current = nullptr;
}

Renderer* Renderer::current()
{
    if (!g_current) {
        // Logic tests that never set up a director still get textures.
        static NullRenderBackend nullBackend;
        static Renderer* fallback = new Renderer(&nullBackend);
        g_current = fallback;
    }
    return g_current;
}

void Renderer::setCurrent(Renderer* renderer) { g_current = renderer; }

void Renderer::setDesignSize(Size size)
{
    design_ = size;
    int w = 0, h = 0;
    backend_->outputSize(w, h);
    const Size output(static_cast<float>(w), static_cast<float>(h));
    fit_ = DesignFit::of(size, output);
    toPixel_ = fit_.scale;
    outWidth_ = w;
    outHeight_ = h;
    letterboxed_ = !fit_.fillsOutput(output);
    // At the design size every texel lands on one pixel: filtering would only blur.
    backend_->setSmoothScaling(toPixel_ != 1);
}

BlendMode Renderer::modeFor(BlendFunc blend)
{
    if (blend == BlendFunc::alphaNonPremultiplied()) return BlendMode::Alpha;
    if (blend == BlendFunc::additive()) return BlendMode::Additive;
    if (blend == BlendFunc::disable()) return BlendMode::None;
    // (one, one) and (one, one minus source alpha) show up in particle files.
    BlendMode nearest = blend.dst == blend::kOne ? BlendMode::Additive : BlendMode::Alpha;
    static std::vector<BlendFunc> reported;
    if (std::find(reported.begin(), reported.end(), blend) == reported.end()) {
        reported.push_back(blend);
        log("renderer: blend pair (0x%x, 0x%x) drawn as %s", blend.src, blend.dst,
            nearest == BlendMode::Additive ? "additive" : "alpha");
    }
    return nearest;
}

void Renderer::beginFrame(Color4B clear)
{
    int w = 0, h = 0;
    backend_->outputSize(w, h);
    if (w != outWidth_ || h != outHeight_) setDesignSize(design_);
    current_ = RenderStats();
    vertexCount_ = 0;
    runTexture_ = nullptr;
    runQuads_ = 0;
    // The clear reaches the whole output, bars included; then drawing is kept off the bars.
    if (!clips_.empty() || letterboxed_) {
        clips_.clear();
        backend_->setClipRect(false, 0, 0, 0, 0);
    }
    backend_->beginFrame(clear);
    if (letterboxed_) applyClip();
}

void Renderer::pushClip(const Rect& designRect)
{
    Rect r = designRect;
    if (!clips_.empty()) {
        const Rect& outer = clips_.back();
        float x0 = std::max(r.getMinX(), outer.getMinX()), y0 = std::max(r.getMinY(), outer.getMinY());
        float x1 = std::min(r.getMaxX(), outer.getMaxX()), y1 = std::min(r.getMaxY(), outer.getMaxY());
        r = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
    }
    flush(); // what came before is not limited
    clips_.push_back(r);
    applyClip();
}

void Renderer::popClip()
{
    if (clips_.empty()) return;
    flush();
    clips_.pop_back();
    applyClip();
}

void Renderer::applyClip()
{
    if (clips_.empty() && !letterboxed_) {
        backend_->setClipRect(false, 0, 0, 0, 0);
        return;
    }
    Rect r = clips_.empty() ? Rect(Vec2(), design_) : clips_.back();
    if (letterboxed_) {
        // Whatever lies past the design screen's edges would show on the bars.
        float x0 = std::max(r.getMinX(), 0.0f), y0 = std::max(r.getMinY(), 0.0f);
        float x1 = std::min(r.getMaxX(), design_.width), y1 = std::min(r.getMaxY(), design_.height);
        r = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
    }
    // Design y runs up, pixel rows run down; round outwards to whole pixels.
    int x0 = static_cast<int>(std::floor(fit_.left + r.getMinX() * toPixel_));
    int x1 = static_cast<int>(std::ceil(fit_.left + r.getMaxX() * toPixel_));
    int top = static_cast<int>(std::floor(fit_.top + (design_.height - r.getMaxY()) * toPixel_));
    int bottom = static_cast<int>(std::ceil(fit_.top + (design_.height - r.getMinY()) * toPixel_));
    // The bars are whole pixels: the screen's own edges need no rounding outwards.
    if (letterboxed_) {
        x0 = std::max(x0, static_cast<int>(fit_.left));
        top = std::max(top, static_cast<int>(fit_.top));
        x1 = std::min(x1, static_cast<int>(std::floor(fit_.left + fit_.width)));
        bottom = std::min(bottom, static_cast<int>(std::floor(fit_.top + fit_.height)));
    }
    backend_->setClipRect(true, x0, top, std::max(0, x1 - x0), std::max(0, bottom - top));
}

void Renderer::writeVertex(RenderVertex& out, const QuadVertex& v) const
{
    Color4B c = v.color;
    if (globalAlpha_ < 1) c.a = static_cast<uint8_t>(static_cast<float>(c.a) * globalAlpha_);
    out = {fit_.left + v.pos.x * toPixel_, fit_.top + (design_.height - v.pos.y) * toPixel_, c, v.u, v.v};
}

RenderVertex* Renderer::appendQuad(const Texture2D* texture, BlendFunc blend, bool opaqueColour)
{
    if (blend != lastBlend_) {
        lastBlend_ = blend;
        lastMode_ = modeFor(blend);
    }
    BlendMode mode = lastMode_;
    if (runQuads_ > 0 && (texture != runTexture_ || mode != runMode_ || runQuads_ >= kMaxQuadsPerRun)) flush();
    if (runQuads_ == 0) runOpaque_ = texture && texture->isOpaque();
    runOpaque_ = runOpaque_ && opaqueColour;
    runTexture_ = texture;
    runMode_ = mode;
    // Written in place: the storage only grows, so a steady frame allocates nothing.
    if (vertexCount_ + 4 > vertices_.size()) vertices_.resize(std::max(vertices_.size() * 2, vertexCount_ + 4));
    RenderVertex* out = vertices_.data() + vertexCount_;
    vertexCount_ += 4;
    ++runQuads_;
    ++current_.quads;
    return out;
}

void Renderer::addQuad(const Texture2D* texture, BlendFunc blend, const Quad& quad)
{
    bool opaque = globalAlpha_ >= 1 && quad.bl.color.a == 255 && quad.br.color.a == 255 &&
                  quad.tl.color.a == 255 && quad.tr.color.a == 255;
    RenderVertex* out = appendQuad(texture, blend, opaque);
    writeVertex(out[0], quad.bl);
    writeVertex(out[1], quad.br);
    writeVertex(out[2], quad.tl);
    writeVertex(out[3], quad.tr);
}

void Renderer::addQuad(const Texture2D* texture, BlendFunc blend, const Quad& local, const AffineTransform& m,
                       Color4B color)
{
    if (globalAlpha_ < 1) color.a = static_cast<uint8_t>(static_cast<float>(color.a) * globalAlpha_);
    RenderVertex* out = appendQuad(texture, blend, color.a == 255);
    // Node space straight to output pixels in one affine step (y flipped).
    // The corners form an upright rectangle in node space, so the other three
    // are the first one plus the transformed bottom and left edges.
    const float a = m.a * toPixel_, c = m.c * toPixel_, b = -m.b * toPixel_, d = -m.d * toPixel_;
    const float x0 = local.bl.pos.x, y0 = local.bl.pos.y;
    const float w = local.br.pos.x - x0, h = local.tl.pos.y - y0;
    const float left = a * x0 + c * y0 + fit_.left + m.tx * toPixel_;
    const float bottom = b * x0 + d * y0 + fit_.top + (design_.height - m.ty) * toPixel_;
    const float acrossX = a * w, acrossY = b * w, upX = c * h, upY = d * h;
    out[0] = {left, bottom, color, local.bl.u, local.bl.v};
    out[1] = {left + acrossX, bottom + acrossY, color, local.br.u, local.br.v};
    out[2] = {left + upX, bottom + upY, color, local.tl.u, local.tl.v};
    out[3] = {left + acrossX + upX, bottom + acrossY + upY, color, local.tr.u, local.tr.v};
}

const Texture2D* Renderer::whiteTexture()
{
    if (!white_) {
        const uint8_t pixels[4 * 4] = {255, 255, 255, 255, 255, 255, 255, 255,
                                       255, 255, 255, 255, 255, 255, 255, 255};
        white_ = Texture2D::createWithPixels(2, 2, pixels, this);
        if (white_) white_->retain();
    }
    return white_;
}

void Renderer::addSolidQuad(BlendFunc blend, const Quad& quad)
{
    Quad q = quad;
    // Sample the middle of the 2x2 white texture.
    for (QuadVertex* v : {&q.bl, &q.br, &q.tl, &q.tr}) v->u = v->v = 0.5f;
    addQuad(whiteTexture(), blend, q);
}

void Renderer::flush()
{
    if (runQuads_ == 0) return;
    // A run of an opaque picture at full opacity looks the same copied as
    // blended, and a copy costs the software renderer a fraction of a blend.
    BlendMode mode = runMode_ == BlendMode::Alpha && runOpaque_ ? BlendMode::None : runMode_;
    backend_->drawGeometry(runTexture_ ? runTexture_->backendHandle() : nullptr, mode, vertices_.data(),
                           static_cast<int>(vertexCount_), indices_.data(), runQuads_ * 6);
    ++current_.drawCalls;
    vertexCount_ = 0;
    runQuads_ = 0;
}

void Renderer::endFrame(std::vector<uint8_t>* capture, int* width, int* height)
{
    flush();
    if (capture) {
        int w = 0, h = 0;
        if (!backend_->readPixels(*capture, w, h)) capture->clear();
        if (width) *width = w;
        if (height) *height = h;
    }
    backend_->endFrame();
    last_ = current_;
}

} // namespace engine
