/*
 * Draws a breathing gold frame around the widget the navigator has in focus. While the ring is
 * shown and not held back by hiddenWhile_, draw() advances the breathing clock, has refresh() give
 * the running scene to the navigator, and only then reads the focused widget, so the frame never
 * goes by last frame's widgets. drawFrame() builds the picture from solid quads, later ones lying
 * over earlier ones, so the order of its calls matters.
 */
#include "engine/ui/FocusRing.h"

#include <cmath>

#include "engine/app/Director.h"
#include "engine/base/Maths.h"
#include "engine/render/Renderer.h"
#include "engine/app/Transitions.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

namespace {

constexpr float kTwoPi = 6.2831853f;
// The frame's strokes, outside in: a dark rim that parts it from any
// background, the gold band, a pale inner line; and gold corner brackets.
constexpr float kRimWidth = 5, kBandWidth = 3, kLineWidth = 1;
constexpr float kBracketLength = 14, kBracketWidth = 4;
constexpr Color4B kRim(6, 14, 38, 170);
constexpr uint8_t kBandR = 255, kBandG = 206, kBandB = 72;
constexpr Color4B kLine(255, 246, 214, 210);
constexpr Color4B kBracket(255, 234, 150, 255);
// The band's opacity breathes between these.
constexpr float kBandLow = 175, kBandHigh = 255;

void fill(Renderer& renderer, float x0, float y0, float x1, float y1, Color4B c)
{
    Quad q{};
    q.bl = {Vec2(x0, y0), c, 0, 0};
    q.br = {Vec2(x1, y0), c, 0, 0};
    q.tl = {Vec2(x0, y1), c, 0, 0};
    q.tr = {Vec2(x1, y1), c, 0, 0};
    renderer.addSolidQuad(BlendFunc::alphaNonPremultiplied(), q);
}

// A frame `width` thick whose outer edge is `r`.
void stroke(Renderer& renderer, const Rect& r, float width, Color4B c)
{
    const float x0 = r.getMinX(), y0 = r.getMinY(), x1 = r.getMaxX(), y1 = r.getMaxY();
    fill(renderer, x0, y1 - width, x1, y1, c);
    fill(renderer, x0, y0, x1, y0 + width, c);
    // The sides stop short of the top and bottom strips: where translucent quads overlapped, the
    // corners would come out stronger than the rest.
    fill(renderer, x0, y0 + width, x0 + width, y1 - width, c);
    fill(renderer, x1 - width, y0 + width, x1, y1 - width, c);
}

// A negative `by` shrinks the rectangle; the pale inner line is placed that way.
Rect grown(const Rect& r, float by) { return Rect(r.getMinX() - by, r.getMinY() - by, r.size.width + 2 * by, r.size.height + 2 * by); }

} // namespace

FocusRing* FocusRing::create()
{
    auto* ring = new FocusRing();
    if (ring->init()) {
        ring->autorelease();
        return ring;
    }
    ring->release();
    return nullptr;
}

void FocusRing::refresh()
{
    Scene* screen = Director::getInstance().getRunningScene();
    // Between screens nothing can be pressed.
    if (dynamic_cast<TransitionScene*>(screen)) screen = nullptr;
    // With no screen the navigator finds nothing reachable and drops the focus, but it can still
    // remember where the player was on the panel that went away, which clear() would wipe.
    navigator_.refresh(screen);
}

void FocusRing::draw(Renderer& renderer)
{
    if (!shown_) return;
    if (hiddenWhile_ && hiddenWhile_()) {
        navigator_.clear(); // what opens next starts on its default
        return;
    }
    // Wrapped to one breath, so the clock stays small and keeps its precision however long the
    // ring is up.
    clock_ = std::fmod(clock_ + Director::getInstance().getDeltaTime(), kBreathSeconds);
    refresh();
    Widget* target = navigator_.focused();
    if (!target) return;
    float breath = 0.5f + 0.5f * maths::sin(kTwoPi * clock_ / kBreathSeconds);
    drawFrame(renderer, grown(target->getWorldRect(), kMargin), breath);
}

void FocusRing::drawFrame(Renderer& renderer, const Rect& r, float breath) const
{
    // The rim starts 2 points outside r and runs 5 inwards, so 2 points of it stay in view and the
    // other 3 lie beneath the translucent band.
    stroke(renderer, grown(r, kRimWidth - kBandWidth), kRimWidth, kRim);
    // breath runs from 0 to 1, which keeps the opacity within a byte: at 0.5 it is 175 + 80 * 0.5
    // = 215.
    const auto band = static_cast<uint8_t>(kBandLow + (kBandHigh - kBandLow) * breath);
    stroke(renderer, r, kBandWidth, Color4B(kBandR, kBandG, kBandB, band));
    stroke(renderer, grown(r, -kBandWidth), kLineWidth, kLine);
    // Corner brackets, just outside the band.
    const Rect o = grown(r, kBracketWidth / 2);
    // o reaches 2 points beyond r, so the 4-point arms straddle its edge. Each corner is a flat
    // arm and an upright one that begins where the flat one ends.
    const float x0 = o.getMinX(), y0 = o.getMinY(), x1 = o.getMaxX(), y1 = o.getMaxY();
    const float l = kBracketLength, w = kBracketWidth;
    fill(renderer, x0, y1 - w, x0 + l, y1, kBracket);
    fill(renderer, x0, y1 - l, x0 + w, y1 - w, kBracket);
    fill(renderer, x1 - l, y1 - w, x1, y1, kBracket);
    fill(renderer, x1 - w, y1 - l, x1, y1 - w, kBracket);
    fill(renderer, x0, y0, x0 + l, y0 + w, kBracket);
    fill(renderer, x0, y0 + w, x0 + w, y0 + l, kBracket);
    fill(renderer, x1 - l, y0, x1, y0 + w, kBracket);
    fill(renderer, x1 - w, y0 + w, x1, y0 + l, kBracket);
}

} // namespace engine::ui
