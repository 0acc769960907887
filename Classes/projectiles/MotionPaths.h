#pragma once
#include "engine/scene/Action.h"
#include "engine/base/Geometry.h"

// Flight paths for formations and enemy shots. Each is a timed action that
// places its node (and some turn it) every frame from the path's formula;
// none reads the node's position again after starting, so a path never
// drifts with frame timing.

// A vertical run with a sideways sine wave (one period per 360 points climbed
// or dropped). The end point's x is not used: the wave decides it.
class SinMoveTo : public engine::ActionInterval {
public:
    /// Runs to the end point's height over `duration`; a negative amplitude swings on the cosine.
    static SinMoveTo* create(float duration, float amplitude, const engine::Vec2& endPoint);

    ~SinMoveTo() override;
    /// Places the node on the wave at progress `t`.
    void update(float t) override;
    /// Remembers where the node starts.
    void startWithTarget(engine::Node* target) override;
    /// An unstarted copy with the same settings.
    SinMoveTo* clone() const override;

protected:
    SinMoveTo() = default;
    bool initWithDuration(float duration, float amplitude, const engine::Vec2& endPoint);
    /// The sideways offset after `distance` points of travel.
    float wave(float distance) const;

    engine::Vec2 endPosition;
    float amplitude = 0;
    engine::Vec2 startPosition;
    engine::Vec2 delta;
};

// The same wave along a horizontal run; the end point's y is not used.
class SinMoveTo1 : public SinMoveTo {
public:
    /// Runs to the end point's x over `duration`, waving up and down.
    static SinMoveTo1* create(float duration, float amplitude, const engine::Vec2& endPoint);

    ~SinMoveTo1() override;
    /// Places the node on the wave at progress `t`.
    void update(float t) override;
    /// Remembers where the node starts.
    void startWithTarget(engine::Node* target) override;
    /// An unstarted copy with the same settings.
    SinMoveTo1* clone() const override;

protected:
    SinMoveTo1() = default;
};

// One full circle round `centre`, starting at its bottom, while the radius
// runs from the start radius to the end radius. A node turned clockwise
// (rotation above 0) circles clockwise, any other counter-clockwise; the node
// is turned to face along its path.
class CircleMoveTo : public engine::ActionInterval {
public:
    /// One turn over `duration`, the radius going from `startRadius` to `endRadius`.
    static CircleMoveTo* create(float duration, float startRadius, float endRadius, const engine::Vec2& centre);

    ~CircleMoveTo() override;
    /// Places and turns the node at progress `t`.
    void update(float t) override;
    /// Fixes the radius change.
    void startWithTarget(engine::Node* target) override;
    /// An unstarted copy with the same settings.
    CircleMoveTo* clone() const override;

protected:
    CircleMoveTo() = default;
    bool initWithDuration(float duration, float startRadius, float endRadius, const engine::Vec2& centre);

    float radius = 0;
    float startRadius = 0;
    float endRadius = 0;
    float radiusChange = 0;
    engine::Vec2 centre;
};

// An arc of `turns` full turns round `centre` that carries on the node's
// heading: the caller puts the centre so that the node already lies on the
// circle where its heading touches it.
class CircleMoveTo1 : public engine::ActionInterval {
public:
    /// Sweeps `turns` turns of radius `radius` over `duration`, clockwise or not.
    static CircleMoveTo1* create(float duration, float radius, bool clockwise, const engine::Vec2& centre,
                                 float turns);

    ~CircleMoveTo1() override;
    /// Places and turns the node at progress `t`.
    void update(float t) override;
    /// Takes the starting angle from the node's heading.
    void startWithTarget(engine::Node* target) override;
    /// An unstarted copy with the same settings.
    CircleMoveTo1* clone() const override;

protected:
    CircleMoveTo1() = default;
    bool initWithDuration(float duration, float radius, bool clockwise, const engine::Vec2& centre, float turns);

    float radius = 0;
    float sweep = 0;
    bool clockwise = false;
    float startAngle = 0;
    engine::Vec2 centre;
    float turns = 0; // kept so a copy can be made
};

// A heart-shaped curve stepped once per frame, whatever the frame time: it
// ends after its steps run out, not when its nominal 5 s are over.
class HeartMove : public engine::ActionInterval {
public:
    /// A heart of `size` round `centre`, lasting about 1.8 x `length` frames.
    static HeartMove* actionWithDuration(float size, const engine::Vec2& centre, float length);

    ~HeartMove() override;
    /// Places the node at the current step and moves on one step (`t` is not used).
    void update(float t) override;
    /// True once the steps have run out.
    bool isDone() const override;
    /// An unstarted copy with the same settings.
    HeartMove* clone() const override;

protected:
    HeartMove() = default;
    bool initWithDuration(float size, const engine::Vec2& centre, float length);

    int lastStep = 0;
    int size = 0;
    int stepCount = 0;
    engine::Vec2 centre;
};

// An oval loop stepped once per frame, ended by its steps (nominally 4 s).
class RoundMove : public engine::ActionInterval {
public:
    /// An oval of radius `size` round `centre`, lasting 2 x `length` + 1 frames.
    static RoundMove* actionWithDuration(float size, const engine::Vec2& centre, float length);

    ~RoundMove() override;
    /// Places the node at the current step and moves on one step (`t` is not used).
    void update(float t) override;
    /// True once the steps have run out.
    bool isDone() const override;
    /// An unstarted copy with the same settings.
    RoundMove* clone() const override;

protected:
    RoundMove() = default;
    bool initWithDuration(float size, const engine::Vec2& centre, float length);

    int lastStep = 0;
    int radius = 0;
    int stepCount = 0;
    engine::Vec2 centre;
};
