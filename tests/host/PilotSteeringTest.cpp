// The pilot's steering on hand-made battlefields: it keeps still when nothing
// threatens, gets out of the way of what comes at the plane (judged by where
// it is heading, not only where it is), leaves alone what passes by, keeps off
// ships and screen edges, and goes for items, even far ones, and for a ship to
// shoot at.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "PilotSteering.h"

using namespace engine;

namespace {

// World coordinates have y pointing up, so this start is low on the 480 by 800 screen that the
// checks at the end allow; a case may replace it with its own start.
const Vec2 kHome(240, 170);

// Builds bullets and, with a larger radius, ships too. The velocity is how far the threat moves in
// one step: from 90 above, a velocity of (0, -6) brings it onto the plane after 15 steps.
PilotThreat bullet(Vec2 at, Vec2 velocity, float radius = 5)
{
    PilotThreat t;
    t.at = at;
    t.velocity = velocity;
    t.radius = radius;
    return t;
}

std::string show(Vec2 p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }

} // namespace

TEST(PilotSteeringTest, ChoosesByWhatThreatensAndWhatIsWorthHaving)
{
    // `scene` edits a view whose plane is already placed, so it can put things relative to
    // `v.plane` or move the plane itself. `good` gets the same steering object that chose the
    // target, so the danger is judged by the steering's own measure.
    struct Case {
        const char* name;
        std::function<void(PilotView&)> scene;
        std::function<bool(const PilotView&, Vec2 target, const PilotSteering&)> good;
    };
    // The checks that use this capture it by reference, so it has to live as long as `cases`.
    auto moved = [](const PilotView& v, Vec2 t) { return t.distance(v.plane); };
    const Case cases[] = {
        {"an empty field: the plane keeps its place", [](PilotView&) {},
         [&](const PilotView& v, Vec2 t, const PilotSteering&) { return moved(v, t) < 1; }},
        {"a bullet coming straight down at it: out of its way",
         [](PilotView& v) { v.bullets.push_back(bullet(v.plane + Vec2(0, 90), Vec2(0, -6))); },
         [](const PilotView& v, Vec2 t, const PilotSteering& s) {
             // Low danger alone is not enough: the target must also lie more than 20 points to the
             // side, so backing away straight down the bullet's line does not pass.
             return std::abs(t.x - v.plane.x) > 20 && s.dangerOf(v, v.plane, t) < 0.05f;
         }},
        {"the same bullet flying away upward: no reason to move",
         [](PilotView& v) { v.bullets.push_back(bullet(v.plane + Vec2(0, 90), Vec2(0, 6))); },
         [&](const PilotView& v, Vec2 t, const PilotSteering&) { return moved(v, t) < 1; }},
        {"a bullet passing well to the left: no reason to move",
         [](PilotView& v) { v.bullets.push_back(bullet(v.plane + Vec2(-100, 90), Vec2(0, -6))); },
         [&](const PilotView& v, Vec2 t, const PilotSteering&) { return moved(v, t) < 1; }},
        {"an aimed shot from the right: it slips away from its line",
         [](PilotView& v) { v.bullets.push_back(bullet(v.plane + Vec2(120, 60), Vec2(-6, -3))); },
         [](const PilotView& v, Vec2 t, const PilotSteering& s) {
             // The shot covers (-120, -60) in 20 steps and so meets the plane exactly. The second
             // condition proves that staying really was dangerous, otherwise the first would pass
             // without any dodge.
             return s.dangerOf(v, v.plane, t) < 0.05f && s.dangerOf(v, v.plane, v.plane) > 0.5f;
         }},
        {"a ship sinking onto it: it does not stay under",
         [](PilotView& v) { v.ships.push_back(bullet(v.plane + Vec2(0, 70), Vec2(0, -2), 40)); },
         [](const PilotView& v, Vec2 t, const PilotSteering& s) {
             // Already close, so some danger stays: less than staying, and off its track.
             return std::abs(t.x - v.ships[0].at.x) > 50 && s.dangerOf(v, v.plane, t) < s.dangerOf(v, v.plane, v.plane);
         }},
        {"against the left edge: it comes away from it", [](PilotView& v) { v.plane = Vec2(4, 170); },
         [](const PilotView& v, Vec2 t, const PilotSteering&) { return t.x > v.plane.x + 10; }},
        {"an item up and to the right: it goes for it", [](PilotView& v) { v.items.push_back(v.plane + Vec2(80, 60)); },
         [](const PilotView& v, Vec2 t, const PilotSteering&) {
             // The item is 100 points away, so the target has to be less than 80 from it; it need
             // not be the item's own place.
             return t.distance(v.items[0]) < v.plane.distance(v.items[0]) - 20;
         }},
        {"an item far up a clear screen: it sets off after it", [](PilotView& v) { v.items.push_back(v.plane + Vec2(-60, 450)); },
         [](const PilotView& v, Vec2 t, const PilotSteering&) {
             // The item starts about 454 points away and the target must come within about 414: a
             // clear step towards it is enough.
             return t.distance(v.items[0]) < v.plane.distance(v.items[0]) - 40;
         }},
        {"an item behind a bullet coming at it: the bullet wins",
         [](PilotView& v) {
             // The bullet lies between plane and item on the same line and arrives after 14 steps,
             // so heading straight for the item means meeting it. Only the danger is checked; the
             // item may be given up.
             v.items.push_back(v.plane + Vec2(0, 100));
             v.bullets.push_back(bullet(v.plane + Vec2(0, 70), Vec2(0, -5)));
         },
         [](const PilotView& v, Vec2 t, const PilotSteering& s) { return s.dangerOf(v, v.plane, t) < 0.05f; }},
        {"a ship high up to the right: it lines its guns up under it",
         [](PilotView& v) { v.ships.push_back(bullet(Vec2(360, 640), Vec2(), 40)); },
         [](const PilotView& v, Vec2 t, const PilotSteering&) { return t.x > v.plane.x + 20; }},
        {"flown up the screen: it comes back down to where it fights", [](PilotView& v) { v.plane = Vec2(240, 650); },
         [](const PilotView& v, Vec2 t, const PilotSteering&) { return t.y < v.plane.y - 20; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PilotView view;
        view.plane = kHome;
        c.scene(view);
        // A new steering for each case, so nothing remembered from one battlefield can sway the
        // next.
        PilotSteering steering;
        Vec2 target = steering.choose(view);
        EXPECT_TRUE(c.good(view, target, steering)) << "from " << show(view.plane) << " it heads for " << show(target)
                                                    << " (danger " << steering.dangerOf(view, view.plane, target) << ")";
        // Holds for every case, including the plane that starts 4 points from the left edge:
        // neither a dodge nor a chase may aim off the screen.
        EXPECT_GE(target.x, 0);
        EXPECT_LE(target.x, 480);
        EXPECT_GE(target.y, 0);
        EXPECT_LE(target.y, 800);
    }
}
