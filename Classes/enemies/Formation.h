#pragma once
#include <string>
#include <vector>

#include "battle/GameTypes.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/BlockPool.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {
class FiniteTimeAction;
} // namespace engine

// A wave of small ships. The level script asks for one when the field is
// clear; the formation builds every ship of the wave at once, gives each a
// whole scripted flight that ends with the ship taking itself off the field,
// and hands the ships to the battle. Then it has nothing more to do: the
// ships fly on their own and the caller lets the formation go.
//
// Formation ships never fire. They hurt the hero by ramming (their contact
// damage) and are shot down like any other ship: size class 0, no turrets,
// one hit box over the whole frame.
class Formation : public engine::Ref {
public:
    /// Z order of formation ships in the enemy layer.
    static constexpr int kShipZ = 1000;
    /// Wave layouts, by kind 0..13 (the level script counts them round and round).
    static constexpr int kKinds = 14;
    /// Ship art by ship kind (the level script picks 1..7).
    static constexpr const char* kShipFrame = "e%dt0p0.png";

    /// Builds the wave of `kind` (0..13; anything else gets the falling columns) from ships of `shipKind`,
    /// each with `life` and contact `damage`; `speed` is not used. Null (logged) without a delegate or ship art.
    static Formation* createFormation(int kind, int shipKind, float life, float speed, BulletDelegate* delegate,
                                      float damage);

    /// The battle the ships were handed to.
    BulletDelegate* getDelegate() const { return delegate; }

protected:
    Formation() = default;
    ~Formation() override = default;

    /// A ship's flight steps, in order. Pooled: a wave builds one per ship.
    using Flight = engine::PooledVector<engine::FiniteTimeAction*>;

    /// Where a ship starts and how it is drawn there.
    struct Start {
        engine::Vec2 position;
        float rotation = 0;
        float scale = 1;
    };

    /// Keeps the battle and the look of the wave's ships; false (logged) when the wave cannot be built.
    bool beginWave(BulletDelegate* battle, int shipKind, float life, float damage);
    /// One ship: made, given life and damage, placed at `start`, sent on `flight` then removed, handed to the battle.
    void launch(const Start& start, Flight flight);

    /// Flight steps: a delay, a straight move, a turn to an angle, two steps at once, a Bezier to absolute points.
    static engine::FiniteTimeAction* wait(float seconds);
    static engine::FiniteTimeAction* move(float seconds, const engine::Vec2& to);
    static engine::FiniteTimeAction* turn(float seconds, float degrees);
    static engine::FiniteTimeAction* together(engine::FiniteTimeAction* a, engine::FiniteTimeAction* b);
    static engine::FiniteTimeAction* bezier(float seconds, const engine::BezierConfig& path);

    /// Hands a made formation back autoreleased when `built`, else lets it go and gives null.
    template <class T>
    static T* finish(T* made, bool built)
    {
        if (!built) {
            made->release();
            return nullptr;
        }
        made->autorelease();
        return made;
    }

    BulletDelegate* delegate = nullptr;

private:
    // The look every ship of the wave shares.
    int shipKind = 0;
    float shipLife = 0;
    float shipDamage = 0;
    std::string frameName;
};

// Every class below is built by its createFormation, which runs init with the
// same arguments; init builds the whole wave. The speed is never used.

// Kinds 0 and 1: two lines of five fly in from the screen's sides to a
// staggered double column, and all ten dive off together at 3 s.
class Formation1 : public Formation {
public:
    /// The wave, autoreleased; null when it cannot be built.
    static Formation1* createFormation(int shipKind, float life, float speed, BulletDelegate* delegate, float damage);
    /// Builds the ten ships; false without a delegate or ship art.
    bool init(int shipKind, float life, float speed, BulletDelegate* delegate, float damage);

protected:
    Formation1() = default;
};

// Kind 2: half-size ships swing in on two Bezier curves from the lower left
// and the right, line up in two rows and dive off together at 5 s.
class Formation2 : public Formation {
public:
    /// The wave, autoreleased; null when it cannot be built.
    static Formation2* createFormation(int shipKind, float life, float speed, BulletDelegate* delegate, float damage);
    /// Fills the two curves and builds the ten ships; false without a delegate or ship art.
    bool init(int shipKind, float life, float speed, BulletDelegate* delegate, float damage);

    /// The curve of the upper row (ships from the lower left) and of the lower row (ships from the right).
    const engine::BezierConfig& getUpperPath() const { return upperPath; }
    const engine::BezierConfig& getLowerPath() const { return lowerPath; }

protected:
    Formation2() = default;

    engine::BezierConfig upperPath;
    engine::BezierConfig lowerPath;
};

// Kind 3 and any kind not listed: two columns of half-size ships weave down
// from above the screen.
class Formation3 : public Formation {
public:
    /// The wave, autoreleased; null when it cannot be built.
    static Formation3* createFormation(int shipKind, float life, float speed, BulletDelegate* delegate, float damage);
    /// Builds the twenty ships; false without a delegate or ship art.
    bool init(int shipKind, float life, float speed, BulletDelegate* delegate, float damage);

protected:
    Formation3() = default;
};

// Kinds 4 and 13: ships loop in from both sides on shrinking circles, spread
// into a fan across the upper screen and dive off together at 10 s.
class Formation4 : public Formation {
public:
    /// The wave, autoreleased; null when it cannot be built.
    static Formation4* createFormation(int shipKind, float life, float speed, BulletDelegate* delegate, float damage);
    /// Builds the twenty ships; false without a delegate or ship art.
    bool init(int shipKind, float life, float speed, BulletDelegate* delegate, float damage);

protected:
    Formation4() = default;
};

// Kinds 5 and 12: ten ships drop in from random points above the screen on
// random curves, settle into a 5 by 2 grid and dive off together at 4.5 s.
class Formation5 : public Formation {
public:
    /// The wave, autoreleased; null when it cannot be built.
    static Formation5* createFormation(int shipKind, float life, float speed, BulletDelegate* delegate, float damage);
    /// Builds the ten ships; false without a delegate or ship art.
    bool init(int shipKind, float life, float speed, BulletDelegate* delegate, float damage);

protected:
    Formation5() = default;
};

// Kinds 6 and 7: streams of ships cross the screen at a random height,
// weaving up and down; a second draw picks one braided stream from the right
// (3 in 10), two crossing streams (3 in 10) or a braid from each side (4 in 10).
class Formation6 : public Formation {
public:
    /// The three layouts of the crossing.
    enum Variant { kBraid = 0, kCrossing = 1, kDoubleBraid = 2 };

    /// The wave, autoreleased; null when it cannot be built.
    static Formation6* createFormation(int shipKind, float life, float speed, BulletDelegate* delegate, float damage);
    /// Draws the height and the layout and builds 12 or 24 ships; false without a delegate or ship art.
    bool init(int shipKind, float life, float speed, BulletDelegate* delegate, float damage);
    /// The layout a random fraction picks: below 0.3 the braid, below 0.6 the crossing, else the double braid.
    static Variant variantFor(float draw);

protected:
    Formation6() = default;
};

// Kinds 8 and 11: the vortex. Thirty-two ships close in from both sides onto
// four rings round one centre, circle three times and all dive out at 8 s.
class Formation8 : public Formation {
public:
    /// The wave, autoreleased; null when it cannot be built.
    static Formation8* createFormation(int shipKind, float life, float speed, BulletDelegate* delegate, float damage);
    /// Builds the thirty-two ships; false without a delegate or ship art.
    bool init(int shipKind, float life, float speed, BulletDelegate* delegate, float damage);

protected:
    Formation8() = default;
};

// Kinds 9 and 10: four waves, a second apart, of ships from both sides that
// swing a quarter circle towards the middle and leave up or down.
class Formation9 : public Formation {
public:
    /// The wave, autoreleased; null when it cannot be built.
    static Formation9* createFormation(int shipKind, float life, float speed, BulletDelegate* delegate, float damage);
    /// Builds the forty-eight ships; false without a delegate or ship art.
    bool init(int shipKind, float life, float speed, BulletDelegate* delegate, float damage);

protected:
    Formation9() = default;
};
