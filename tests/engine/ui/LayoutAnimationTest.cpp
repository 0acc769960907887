/*
 * Pins down the numbers behind layout animations: easing curves looked up by name, the values a
 * track gives around its key frames, and the length of a whole animation. Everything is built in
 * memory, so no layout file or widget takes part. A sampled value depends on the surrounding key
 * frames and on the curve between them, so a change to the linear or quad-in curve also shows up
 * in the track test.
 */
#include "engine/ui/LayoutAnimation.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine::ui;

namespace {

TEST(LayoutAnimationEasing, EveryCurveStartsAtZeroEndsAtOneAndBendsItsOwnWay)
{
    struct Case {
        const char* name;
        float half; // value at t = 0.5
        float quarter;
    };
    const Case cases[] = {
        {"linear", 0.5f, 0.25f},      {"constant", 0.0f, 0.0f},      {"quadIn", 0.25f, 0.0625f},
        {"quadOut", 0.75f, 0.4375f},  {"quadInOut", 0.5f, 0.125f},   {"cubicIn", 0.125f, 0.015625f},
        {"cubicOut", 0.875f, 0.578125f}, {"cubicInOut", 0.5f, 0.0625f}, {"sineIn", 0.29289f, 0.07612f},
        {"sineOut", 0.70711f, 0.38268f}, {"sineInOut", 0.5f, 0.14645f}, {"backIn", -0.08770f, -0.06413f},
        {"backOut", 1.08770f, 0.81741f}, {"backInOut", 0.5f, -0.04385f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Easing e = Easing::Linear;
        ASSERT_TRUE(easingFromName(c.name, e));
        EXPECT_FLOAT_EQ(applyEasing(e, 0), 0);
        EXPECT_FLOAT_EQ(applyEasing(e, 1), 1);
        // The table is rounded to five decimals, hence the tolerance.
        EXPECT_NEAR(applyEasing(e, 0.5f), c.half, 1e-4);
        EXPECT_NEAR(applyEasing(e, 0.25f), c.quarter, 1e-4);
    }
    // Starting from QuadIn rather than Linear makes a silent fallback to Linear visible.
    Easing e = Easing::QuadIn;
    EXPECT_FALSE(easingFromName("wobbly", e));
    EXPECT_EQ(e, Easing::QuadIn) << "unchanged on failure";
}

TEST(LayoutAnimationTrack, HoldsTheEndsAndEasesBetweenKeyFrames)
{
    Track position;
    position.kind = TrackKind::Position;
    // A key frame's easing shapes the stretch that leaves it: time 1.0 is linear from the first
    // key, while time 2.0 uses the QuadIn of the second.
    position.keys = {{0.5f, 0, 0, Easing::Linear}, {1.5f, 100, 50, Easing::QuadIn}, {2.5f, 0, 0, Easing::Linear}};
    Track visible;
    visible.kind = TrackKind::Visible;
    visible.keys = {{0, 0, 0, Easing::Linear}, {1.2f, 1, 0, Easing::Linear}};
    struct Case {
        float time;
        float x, y;
        float shown;
    };
    const Case cases[] = {
        {0, 0, 0, 0},        // before the first key frame: its value
        {1.0f, 50, 25, 0},   // halfway, linear; visibility steps, not fades
        {1.5f, 100, 50, 1},  // on a key frame
        {2.0f, 75, 37.5f, 1}, // quad-in from 100 to 0: 100 - 100 * 0.25
        {9.0f, 0, 0, 1},     // after the last: its value
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        // No case expects -1, so a value that sample() failed to write is caught.
        float x = -1, y = -1, shown = -1, unused = 0;
        position.sample(c.time, x, y);
        visible.sample(c.time, shown, unused);
        EXPECT_FLOAT_EQ(x, c.x);
        EXPECT_FLOAT_EQ(y, c.y);
        EXPECT_FLOAT_EQ(shown, c.shown);
    }
}

TEST(LayoutAnimationTrack, LengthIsTheLastKeyFrameOfAnyTimeline)
{
    LayoutAnimation a;
    EXPECT_FLOAT_EQ(a.duration(), 0);
    Timeline t1, t2;
    t1.tracks.push_back({TrackKind::Opacity, {{0, 0, 0, Easing::Linear}, {0.4f, 255, 0, Easing::Linear}}});
    // The longest timeline wins: max(0.4, 1.25), not the sum 1.65.
    t2.tracks.push_back({TrackKind::Rotation, {{1.25f, 90, 0, Easing::Linear}}});
    a.timelines = {t1, t2};
    EXPECT_FLOAT_EQ(a.duration(), 1.25f);
}

} // namespace
