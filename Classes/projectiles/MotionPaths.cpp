/*
 * Moves nodes along waves, circles, hearts and ovals, in two families. The sine and circle paths
 * work out the position from the progress t, using values fixed in startWithTarget, so that call
 * must come before update. The heart and the oval ignore t: they count their own steps and
 * override isDone, so their speed follows the number of updates. The creators return autoreleased
 * actions, and clone copies the settings without any progress made.
 */
#include "projectiles/MotionPaths.h"

#include <cmath>

#include "engine/base/Maths.h"
#include "engine/scene/Node.h"

namespace maths = engine::maths;

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kDegreesPerRadian = 57.29578f;
// One step of the frame-stepped curves: a full turn in 90 steps, with the
// 6.28 the curves were tuned with.
constexpr double kStepAngle = 0.06977777777777779;
// Both frame-stepped curves start a little before a quarter turn, near the bottom.
constexpr int kFirstStep = 20;
constexpr float kHeartSeconds = 5.0f;
constexpr float kRoundSeconds = 4.0f;

float degreesToRadians(float degrees) { return degrees * kPi / 180.0f; }

// A fresh action has no other owner yet, so a failed init can delete it outright; a good one goes
// to the autorelease pool and must be retained by whoever keeps it.
template <class T>
T* autoreleased(T* action, bool ok)
{
    if (!ok) {
        delete action;
        return nullptr;
    }
    action->autorelease();
    return action;
}

} // namespace

// --- SinMoveTo -------------------------------------------------------------

SinMoveTo* SinMoveTo::create(float duration, float amp, const engine::Vec2& endPoint)
{
    auto* action = new SinMoveTo();
    return autoreleased(action, action->initWithDuration(duration, amp, endPoint));
}

SinMoveTo::~SinMoveTo() = default;

bool SinMoveTo::initWithDuration(float duration, float amp, const engine::Vec2& endPoint)
{
    ActionInterval::initWithDuration(duration);
    endPosition = endPoint;
    amplitude = amp;
    return true;
}

// The start is read here and not in create, so the path begins wherever the node stands when the
// action starts.
void SinMoveTo::startWithTarget(engine::Node* target)
{
    ActionInterval::startWithTarget(target);
    startPosition = target->getPosition();
    delta = endPosition - startPosition;
}

float SinMoveTo::wave(float distance) const
{
    // The travelled distance is read as degrees, so one period spans 360
    // points; a negative amplitude starts the swing at its widest.
    float angle = degreesToRadians(distance);
    // With amplitude 40, a climb of 90 points shifts the node by +40 and a drop of 90 by -40,
    // because the distance keeps its sign. With -40 the offset is already 40 at distance 0, so the
    // node jumps sideways on the first update. Zero takes the cosine branch and gives a straight
    // run.
    return amplitude > 0 ? amplitude * maths::sin(angle) : -amplitude * maths::cos(angle);
}

void SinMoveTo::update(float t)
{
    if (!target_) return;
    float d = t * delta.y;
    target_->setPosition(startPosition.x + wave(d), startPosition.y + d);
}

SinMoveTo* SinMoveTo::clone() const { return create(duration_, amplitude, endPosition); }

// --- SinMoveTo1 ------------------------------------------------------------

SinMoveTo1* SinMoveTo1::create(float duration, float amp, const engine::Vec2& endPoint)
{
    auto* action = new SinMoveTo1();
    return autoreleased(action, action->initWithDuration(duration, amp, endPoint));
}

SinMoveTo1::~SinMoveTo1() = default;

void SinMoveTo1::startWithTarget(engine::Node* target) { SinMoveTo::startWithTarget(target); }

void SinMoveTo1::update(float t)
{
    if (!target_) return;
    // Only the axes differ from the base class: the distance now runs along x and the wave is
    // added to y.
    float d = t * delta.x;
    target_->setPosition(startPosition.x + d, startPosition.y + wave(d));
}

SinMoveTo1* SinMoveTo1::clone() const { return create(duration_, amplitude, endPosition); }

// --- CircleMoveTo ----------------------------------------------------------

CircleMoveTo* CircleMoveTo::create(float duration, float r0, float r1, const engine::Vec2& c)
{
    auto* action = new CircleMoveTo();
    return autoreleased(action, action->initWithDuration(duration, r0, r1, c));
}

CircleMoveTo::~CircleMoveTo() = default;

bool CircleMoveTo::initWithDuration(float duration, float r0, float r1, const engine::Vec2& c)
{
    ActionInterval::initWithDuration(duration);
    startRadius = r0;
    endRadius = r1;
    radius = r0;
    centre = c;
    return true;
}

void CircleMoveTo::startWithTarget(engine::Node* target)
{
    ActionInterval::startWithTarget(target);
    // Positive when the circle shrinks: from 100 to 40 the change is 60, and halfway round the
    // radius is 70.
    radiusChange = startRadius - endRadius;
}

void CircleMoveTo::update(float t)
{
    if (!target_) return;
    radius = startRadius - t * radiusChange;
    // The first frame turns the node to +-90, so the direction it picked
    // holds for the whole circle.
    float a = 0;
    // The caller must set the rotation before the action runs, since its sign picks the direction;
    // 0 counts as counter-clockwise. Angles are measured clockwise from straight up, so both
    // branches start at pi, the bottom, and a quarter of the way on the node is at the left or at
    // the right of the centre.
    if (target_->getRotation() > 0) {
        a = kPi + 2 * kPi * t;
        target_->setRotation(360 * t + 90);
    } else {
        a = kPi - 2 * kPi * t;
        target_->setRotation(-(360 * t + 90));
    }
    target_->setPosition(centre.x + radius * maths::sin(a), centre.y + radius * maths::cos(a));
}

CircleMoveTo* CircleMoveTo::clone() const { return create(duration_, startRadius, endRadius, centre); }

// --- CircleMoveTo1 ---------------------------------------------------------

CircleMoveTo1* CircleMoveTo1::create(float duration, float r, bool cw, const engine::Vec2& c, float n)
{
    auto* action = new CircleMoveTo1();
    return autoreleased(action, action->initWithDuration(duration, r, cw, c, n));
}

CircleMoveTo1::~CircleMoveTo1() = default;

bool CircleMoveTo1::initWithDuration(float duration, float r, bool cw, const engine::Vec2& c, float n)
{
    ActionInterval::initWithDuration(duration);
    radius = r;
    clockwise = cw;
    centre = c;
    turns = n;
    sweep = n * 2 * kPi;
    return true;
}

void CircleMoveTo1::startWithTarget(engine::Node* target)
{
    ActionInterval::startWithTarget(target);
    // The angle is measured from straight up, clockwise; a node heading along
    // the circle sits a quarter turn round from the way it faces.
    float heading = target->getRotation() / kDegreesPerRadian;
    // A rotation of 0 faces down, so a clockwise node starts at 90 degrees, to the right of the
    // centre. The node's position is not checked against this: if the centre was put elsewhere,
    // the first update makes it jump onto the circle.
    startAngle = clockwise ? heading + kPi / 2 : heading - kPi / 2;
}

void CircleMoveTo1::update(float t)
{
    if (!target_) return;
    float theta = clockwise ? startAngle + t * sweep : startAngle - t * sweep;
    target_->setPosition(centre.x + radius * maths::sin(theta), centre.y + radius * maths::cos(theta));
    // Undoes the quarter turn added at the start, so the rotation is unchanged at t = 0. Half a
    // clockwise turn from rotation 0 takes theta from 90 to 270 degrees and the rotation from 0 to
    // 180.
    float facing = clockwise ? theta - kPi / 2 : theta + kPi / 2;
    target_->setRotation(facing * kDegreesPerRadian);
}

CircleMoveTo1* CircleMoveTo1::clone() const { return create(duration_, radius, clockwise, centre, turns); }

// --- HeartMove -------------------------------------------------------------

HeartMove* HeartMove::actionWithDuration(float heartSize, const engine::Vec2& c, float length)
{
    auto* action = new HeartMove();
    return autoreleased(action, action->initWithDuration(heartSize, c, length));
}

HeartMove::~HeartMove() = default;

bool HeartMove::initWithDuration(float heartSize, const engine::Vec2& c, float length)
{
    ActionInterval::initWithDuration(kHeartSeconds);
    stepCount = kFirstStep;
    // The last step is itself shown: a length of 50 gives steps 20 to 110, which is 91 updates and
    // one full turn of 90 steps.
    lastStep = static_cast<int>(length * 1.8 + kFirstStep);
    size = static_cast<int>(heartSize);
    centre = c;
    return true;
}

void HeartMove::update(float)
{
    if (!target_) return;
    double theta = stepCount * kStepAngle;
    // The size also sets the width, through the sine of this angle. Sizes 80 and 100 narrow the
    // heart to about 0.64 of its width (80 mirrors it too), while sizes near 45 or 90 squeeze it
    // almost to a vertical line.
    double phi = size * kStepAngle;
    // The distance from the centre is smallest at a quarter turn and largest at three quarters.
    // For size 80 it is under 2 points at step 20 and about 212 at the lowest point.
    double rho = size * kStepAngle * (1 - maths::sin(theta)) * 19;
    target_->setPosition(centre.x + static_cast<float>(rho * maths::cos(theta) * maths::sin(phi)),
                         centre.y + static_cast<float>(rho * maths::sin(theta)));
    ++stepCount;
}

bool HeartMove::isDone() const { return stepCount > lastStep; }

HeartMove* HeartMove::clone() const
{
    // The length is not stored, only the step count made from it, so the copy is filled in field
    // by field and put back to the first step.
    auto* copy = new HeartMove();
    copy->ActionInterval::initWithDuration(kHeartSeconds);
    copy->lastStep = lastStep;
    copy->size = size;
    copy->stepCount = kFirstStep;
    copy->centre = centre;
    copy->autorelease();
    return copy;
}

// --- RoundMove -------------------------------------------------------------

RoundMove* RoundMove::actionWithDuration(float loopSize, const engine::Vec2& c, float length)
{
    auto* action = new RoundMove();
    return autoreleased(action, action->initWithDuration(loopSize, c, length));
}

RoundMove::~RoundMove() = default;

bool RoundMove::initWithDuration(float loopSize, const engine::Vec2& c, float length)
{
    ActionInterval::initWithDuration(kRoundSeconds);
    stepCount = kFirstStep;
    // A length of 45 ends at step 110, exactly one turn after step 20; longer ones go on into a
    // second turn.
    lastStep = static_cast<int>(2 * (length + 10));
    radius = static_cast<int>(loopSize);
    centre = c;
    return true;
}

void RoundMove::update(float)
{
    if (!target_) return;
    double theta = stepCount * kStepAngle;
    // Radius 100 gives a half width of about 64, and radius 80 about -52, which runs the oval the
    // other way round. As with the heart, a radius near 45 or 90 leaves hardly any width.
    double halfWidth = radius * maths::sin(radius * kStepAngle);
    target_->setPosition(centre.x + static_cast<float>(halfWidth * maths::cos(theta)),
                         centre.y - static_cast<float>(radius * maths::sin(theta)));
    ++stepCount;
}

bool RoundMove::isDone() const { return stepCount > lastStep; }

RoundMove* RoundMove::clone() const
{
    auto* copy = new RoundMove();
    copy->ActionInterval::initWithDuration(kRoundSeconds);
    // Copied as it stands, because the length it was made from is not kept.
    copy->lastStep = lastStep;
    copy->radius = radius;
    copy->stepCount = kFirstStep;
    copy->centre = centre;
    copy->autorelease();
    return copy;
}
