#include "PilotSteering.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Maths.h"
#include "shell/DesignSize.h"

using namespace engine;

namespace {

// The plane is hit only near its centre; threats are kept this far off it.
constexpr float kPlaneRadius = 16;
// Gap between a threat's edge and the plane's at which the danger starts.
constexpr float kMargin = 30;
// Frames between the moments of a path that are judged.
constexpr int kSampleStep = 3;
// The points tried: the plane's own place and rings of kDirections around it.
constexpr int kDirections = 16;
const float kRingFrames[] = {3, 8, 16};
constexpr float kTwoPi = 6.2831853f;

// Weights of the cost's parts.
constexpr float kDangerWeight = 12;
constexpr float kEdgeWeight = 2;
constexpr float kEdgeBand = 30;       // points from the screen's edge that cost
constexpr float kHomeY = 170;         // the plane likes to fly this high,
constexpr float kHomeSpread = 320;    // straying up or down costs slowly
constexpr float kHomeWeight = 0.6f;
constexpr float kItemWeight = 2.5f;
constexpr float kItemReach = 140;
// Items drift about the screen until taken: a player goes after one seen
// anywhere, so each also pulls gently from across the screen.
constexpr float kItemChaseWeight = 1.5f;
constexpr float kItemChaseReach = 400;
constexpr float kCoinWeight = 0.3f;
constexpr float kCoinReach = 120;
constexpr float kAimWeight = 0.8f;
constexpr float kAimReach = 50;
constexpr float kAimAbove = 80;       // a ship this far above the plane is one to shoot at
constexpr float kSteadyBonus = 0.25f; // keeping to last frame's choice, so the plane does not dither
constexpr float kSteadyReach = 20;

float bell(float distance, float reach) { return maths::exp(-(distance * distance) / (reach * reach)); }

// How near one threat comes to the plane on its way from `from` toward `to`.
float threatDanger(const PilotThreat& t, Vec2 from, Vec2 way, float wayLength)
{
    float worst = 0;
    for (int k = 0; k <= PilotSteering::kHorizon; k += kSampleStep) {
        float travelled = std::min(wayLength, PilotSteering::kFingerSpeed * static_cast<float>(k));
        Vec2 plane = wayLength > 0 ? from + way * (travelled / wayLength) : from;
        Vec2 threat = t.at + t.velocity * static_cast<float>(k);
        float gap = plane.distance(threat) - t.radius - kPlaneRadius;
        float near = std::max(0.0f, (kMargin - gap) / kMargin);
        // What comes soon matters more than what may come later.
        float soon = 1.0f - 0.5f * static_cast<float>(k) / PilotSteering::kHorizon;
        worst = std::max(worst, near * near * soon);
    }
    return worst;
}

// True when the threat cannot come near any path that starts at `from`.
bool outOfReach(const PilotThreat& t, Vec2 from)
{
    float reach = (PilotSteering::kFingerSpeed + t.velocity.length()) * PilotSteering::kHorizon;
    return from.distance(t.at) - t.radius > reach + kMargin + kPlaneRadius;
}

float edgeCost(Vec2 p)
{
    auto band = [](float inside) { return inside < kEdgeBand ? (kEdgeBand - inside) / kEdgeBand : 0.0f; };
    float x = std::max(band(p.x), band(kDesignWidth - p.x));
    float y = std::max(band(p.y), band(kDesignHeight - p.y));
    return kEdgeWeight * (x * x + y * y);
}

} // namespace

void PilotView::clear()
{
    bullets.clear();
    ships.clear();
    items.clear();
    coins.clear();
}

float PilotSteering::dangerOf(const PilotView& view, Vec2 from, Vec2 to) const
{
    Vec2 way = to - from;
    float wayLength = way.length();
    float sum = 0;
    for (const std::vector<PilotThreat>* list : {&view.bullets, &view.ships})
        for (const PilotThreat& t : *list)
            if (!outOfReach(t, from)) sum += threatDanger(t, from, way, wayLength);
    return sum;
}

float PilotSteering::rewardAt(const PilotView& view, Vec2 at) const
{
    float reward = 0;
    for (Vec2 item : view.items) {
        float d = at.distance(item);
        reward += kItemWeight * bell(d, kItemReach) + kItemChaseWeight * bell(d, kItemChaseReach);
    }
    for (Vec2 coin : view.coins) reward += kCoinWeight * bell(at.distance(coin), kCoinReach);
    // Line the guns up under the lowest ship that is well above the plane.
    const PilotThreat* target = nullptr;
    for (const PilotThreat& ship : view.ships)
        if (ship.at.y > view.plane.y + kAimAbove && (!target || ship.at.y < target->at.y)) target = &ship;
    if (target) reward += kAimWeight * bell(at.x - target->at.x, kAimReach);
    return reward;
}

float PilotSteering::costOf(const PilotView& view, Vec2 to) const
{
    float home = (to.y - kHomeY) / kHomeSpread;
    float steady = to.distance(lastTarget_) < kSteadyReach ? kSteadyBonus : 0;
    return kDangerWeight * dangerOf(view, view.plane, to) + edgeCost(to) + kHomeWeight * home * home -
           rewardAt(view, to) - steady;
}

Vec2 PilotSteering::choose(const PilotView& view)
{
    Vec2 best = view.plane;
    float bestCost = costOf(view, best);
    for (float frames : kRingFrames) {
        float r = kFingerSpeed * frames;
        for (int i = 0; i < kDirections; ++i) {
            float a = kTwoPi * static_cast<float>(i) / kDirections;
            Vec2 p(std::clamp(view.plane.x + r * maths::cos(a), 0.0f, kDesignWidth),
                   std::clamp(view.plane.y + r * maths::sin(a), 0.0f, kDesignHeight));
            float cost = costOf(view, p);
            if (cost < bestCost) {
                bestCost = cost;
                best = p;
            }
        }
    }
    lastTarget_ = best;
    danger_ = dangerOf(view, view.plane, best);
    return best;
}
