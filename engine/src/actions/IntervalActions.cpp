/*
 * Turns a fraction of a duration into changes on a node. The property actions read the node's
 * state in startWithTarget() and compute each update() from that start, so errors do not add up
 * over frames and a restart picks up the current state. Sequence, Spawn and Repeat convert their
 * own fraction into a local one for the children they retain, start and stop, while RepeatForever
 * drives its child through step(). An action must be started before it is updated. The clones are
 * built from the creation parameters and carry no progress.
 */
#include "engine/actions/IntervalActions.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

namespace {
template <class T>
T* finish(T* action, float duration)
{
    // The action goes to the autorelease pool here, so whoever keeps it, such as a parent action,
    // has to retain it.
    action->initWithDuration(duration);
    action->autorelease();
    return action;
}

// A zero length counts as finished, which avoids a division by zero: 0.5 of 2 gives 0.25, while 3
// of 2 and anything of 0 give 1.
float clampedFraction(float part, float whole) { return whole > FLT_EPSILON ? std::min(1.0f, part / whole) : 1.0f; }
} // namespace

// --- move --------------------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& delta)
{
    auto* a = new MoveBy();
    a->delta_ = delta;
    return finish(a, duration);
}

void MoveBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveBy::update(float t)
{
    // Sets the position outright from start_, so other moves made to the node meanwhile are
    // overwritten, and two such actions on one node do not add up.
    if (target_) target_->setPosition(start_ + delta_ * t);
}

MoveBy* MoveBy::clone() const { return create(duration_, delta_); }

MoveTo* MoveTo::create(float duration, const Vec2& position)
{
    auto* a = new MoveTo();
    a->end_ = position;
    return finish(a, duration);
}

// The base call has to come first because it fills start_. The distance is worked out again at
// each start: from x = 10 to x = 30 it is 20, and after a restart from x = 25 it is 5.
void MoveTo::startWithTarget(Node* target)
{
    MoveBy::startWithTarget(target);
    delta_ = end_ - start_;
}

// Passes end_ and not delta_, which depends on where the last start happened.
MoveTo* MoveTo::clone() const { return create(duration_, end_); }

// --- rotate ------------------------------------------------------------------

RotateTo* RotateTo::create(float duration, float degrees)
{
    auto* a = new RotateTo();
    a->end_ = degrees;
    return finish(a, duration);
}

void RotateTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // fmod keeps the sign, so start_ lies between -360 and 360, and turns the node has already
    // piled up do not count.
    start_ = std::fmod(target->getRotation(), 360.0f);
    diff_ = end_ - start_;
    // Takes the short way round: from 350 to 10 the difference of -340 becomes 20, and the node
    // ends at 370, the same heading as 10. One turn at most is corrected, so the short way is sure
    // only while the raw difference stays within 540 degrees.
    if (diff_ > 180) diff_ -= 360;
    if (diff_ < -180) diff_ += 360;
}

void RotateTo::update(float t)
{
    if (target_) target_->setRotation(start_ + diff_ * t);
}

RotateTo* RotateTo::clone() const { return create(duration_, end_); }

RotateBy* RotateBy::create(float duration, float degrees)
{
    auto* a = new RotateBy();
    a->delta_ = degrees;
    return finish(a, duration);
}

// The angle is neither reduced nor shortened here, so a delta of 720 makes two full turns.
void RotateBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t)
{
    if (target_) target_->setRotation(start_ + delta_ * t);
}

RotateBy* RotateBy::clone() const { return create(duration_, delta_); }

// --- scale -------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float sx, float sy)
{
    auto* a = new ScaleTo();
    a->endX_ = sx;
    a->endY_ = sy;
    return finish(a, duration);
}

void ScaleTo::startWithTarget(Node* target)
{
    // The deltas depend on the scale at this moment, so they are set at each start and not in
    // create().
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    deltaX_ = endX_ - startX_;
    deltaY_ = endY_ - startY_;
}

void ScaleTo::update(float t)
{
    if (!target_) return;
    target_->setScaleX(startX_ + deltaX_ * t);
    target_->setScaleY(startY_ + deltaY_ * t);
}

ScaleTo* ScaleTo::clone() const { return create(duration_, endX_, endY_); }

ScaleBy* ScaleBy::create(float duration, float sx, float sy)
{
    auto* a = new ScaleBy();
    a->endX_ = sx;
    a->endY_ = sy;
    return finish(a, duration);
}

void ScaleBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    // Here endX_ and endY_ hold factors, not final scales. A node at scale 2 with factor 3 gets a
    // delta of 2 * 3 - 2 = 4 and ends at 6.
    deltaX_ = startX_ * endX_ - startX_;
    deltaY_ = startY_ * endY_ - startY_;
}

ScaleBy* ScaleBy::clone() const { return create(duration_, endX_, endY_); }

// --- fade --------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, unsigned char opacity)
{
    auto* a = new FadeTo();
    a->to_ = opacity;
    return finish(a, duration);
}

void FadeTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t)
{
    if (!target_) return;
    // Eases such as EaseBackOut hand in fractions beyond 1, which can push the value past 255 or
    // below 0. The clamp comes before the cast because converting a float that does not fit an
    // unsigned char is undefined.
    float v = from_ + (static_cast<float>(to_) - from_) * t;
    // Rounded: truncating dropped a step the moment a fade began.
    target_->setOpacity(static_cast<unsigned char>(std::clamp(v + 0.5f, 0.0f, 255.0f)));
}

FadeTo* FadeTo::clone() const { return create(duration_, to_); }

FadeIn* FadeIn::create(float duration)
{
    auto* a = new FadeIn();
    // Fixes just the end value: the node is not first set to 0, so a fade-in on an opaque node
    // shows no change.
    a->to_ = 255;
    return finish(a, duration);
}

FadeIn* FadeIn::clone() const { return create(duration_); }

FadeOut* FadeOut::create(float duration)
{
    auto* a = new FadeOut();
    a->to_ = 0;
    return finish(a, duration);
}

FadeOut* FadeOut::clone() const { return create(duration_); }

// --- bezier ------------------------------------------------------------------

namespace {
// The four weights add up to 1 for any t, so the curve starts exactly at a and ends at d. For 0,
// 0, 100, 100 at t = 0.5 it gives 37.5 + 12.5 = 50.
float cubicBezier(float a, float b, float c, float d, float t)
{
    float u = 1 - t;
    return u * u * u * a + 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * d;
}
} // namespace

BezierBy* BezierBy::create(float duration, const BezierConfig& config)
{
    auto* a = new BezierBy();
    a->config_ = config;
    return finish(a, duration);
}

void BezierBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void BezierBy::update(float t)
{
    if (!target_) return;
    // The first point is 0 because the curve is relative to start_, which is added at the end.
    float x = cubicBezier(0, config_.controlPoint1.x, config_.controlPoint2.x, config_.endPosition.x, t);
    float y = cubicBezier(0, config_.controlPoint1.y, config_.controlPoint2.y, config_.endPosition.y, t);
    target_->setPosition(start_ + Vec2(x, y));
}

BezierBy* BezierBy::clone() const { return create(duration_, config_); }

BezierTo* BezierTo::create(float duration, const BezierConfig& config)
{
    auto* a = new BezierTo();
    a->absolute_ = config;
    return finish(a, duration);
}

// Needs start_ from the base call, then rewrites the curve as offsets from it so that the relative
// update() can be used. absolute_ stays untouched, which lets a restart from another place and
// clone() work from the original points.
void BezierTo::startWithTarget(Node* target)
{
    BezierBy::startWithTarget(target);
    config_.controlPoint1 = absolute_.controlPoint1 - start_;
    config_.controlPoint2 = absolute_.controlPoint2 - start_;
    config_.endPosition = absolute_.endPosition - start_;
}

BezierTo* BezierTo::clone() const { return create(duration_, absolute_); }

// --- delay and blink ---------------------------------------------------------

DelayTime* DelayTime::create(float duration) { return finish(new DelayTime(), duration); }

DelayTime* DelayTime::clone() const { return create(duration_); }

Blink* Blink::create(float duration, int times)
{
    auto* a = new Blink();
    // At least one blink, since update() divides by this count.
    a->times_ = std::max(1, times);
    return finish(a, duration);
}

void Blink::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    originalVisible_ = target->isVisible();
}

void Blink::update(float t)
{
    // A finished blink leaves the node alone, as its visibility is then up to stop().
    if (!target_ || isDone()) return;
    // The node is hidden in the first half of each slice and shown in the second. With two blinks
    // a slice is 0.5, so t = 0.1 hides it and t = 0.3 shows it.
    float slice = 1.0f / static_cast<float>(times_);
    float m = std::fmod(t, slice);
    target_->setVisible(m > slice / 2);
}

void Blink::stop()
{
    // Without this, a blink stopped in the hidden half of a slice would leave the node invisible.
    if (target_) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}

Blink* Blink::clone() const { return create(duration_, times_); }

// --- sequence ----------------------------------------------------------------

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second)
{
    // Both actions must be non-null, which chain() ensures by skipping nulls. The total duration
    // is fixed here, from the durations the children have now.
    auto* a = new Sequence();
    first->retain();
    second->retain();
    a->actions_[0] = first;
    a->actions_[1] = second;
    return finish(a, first->getDuration() + second->getDuration());
}

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions)
{
    return chain(actions.begin(), actions.end());
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions)
{
    return chain(actions.data(), actions.data() + actions.size());
}

Sequence* Sequence::create(FiniteTimeAction* const* actions, std::size_t count)
{
    return chain(actions, actions + count);
}

Sequence* Sequence::chain(FiniteTimeAction* const* first, FiniteTimeAction* const* last)
{
    // Nulls are skipped; a single action is paired with an empty delay.
    FiniteTimeAction* head = nullptr;
    // The increment runs before the test for head, so the loop leaves first just past the action
    // it found.
    for (; first != last && !head; ++first) head = *first;
    if (!head) return nullptr;
    Sequence* chained = nullptr;
    // Builds a nested chain from the left: a, b, c becomes ((a, b), c). With no action at all
    // there is nothing to pair, and the caller has got null above.
    for (; first != last; ++first) {
        if (!*first) continue;
        chained = createWithTwoActions(chained ? chained : head, *first);
    }
    return chained ? chained : createWithTwoActions(head, DelayTime::create(0));
}

Sequence::~Sequence()
{
    safeRelease(actions_[0]);
    safeRelease(actions_[1]);
}

// No child is started here: update() starts each one when its turn comes, so the second reads the
// state that the first left behind. split_ is the first one's share of the time, 0.25 for 1 and 3
// seconds, and last_ = -1 means that neither has run yet.
void Sequence::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    float total = duration_;
    split_ = total > FLT_EPSILON ? actions_[0]->getDuration() / total : 0.0f;
    last_ = -1;
}

void Sequence::stop()
{
    // At most one child is running at a time, so just the one that ran last is stopped, and only
    // if it still has a target.
    if (last_ >= 0 && actions_[last_]->getTarget()) actions_[last_]->stop();
    ActionInterval::stop();
}

// Picks the child that t falls into, closes the other one if the boundary was crossed, then starts
// the chosen child if it is new and updates it. With children of 1 and 3 seconds, t = 0.625 is
// (0.625 - 0.25) / 0.75 = 0.5 of the second.
void Sequence::update(float t)
{
    int found;
    float local;
    // A hair before the split is rounding: the first action has ended.
    float hair = duration_ > FLT_EPSILON ? kTimeEpsilon / duration_ : 0.0f;
    if (t + hair < split_) {
        found = 0;
        local = split_ > 0 ? t / split_ : 1;
    } else {
        found = 1;
        // split_ reaches 1 when the second action has no length, and dividing by 1 - split_ would
        // then fail. The lower bound catches a t that lies a hair before the split.
        local = split_ >= 1 ? 1 : std::max(0.0f, (t - split_) / (1 - split_));
    }

    if (found == 1) {
        if (last_ == -1) {
            // The first action was skipped over within one frame: run it whole.
            actions_[0]->startWithTarget(target_);
            actions_[0]->update(1);
            actions_[0]->stop();
        } else if (last_ == 0) {
            // The last frame may have ended short of 1, so the first action is brought to its
            // exact end before the second one starts from there.
            actions_[0]->update(1);
            actions_[0]->stop();
        }
    } else if (last_ == 1) {
        // Going back (a repeat restarting us): rewind the second action.
        actions_[1]->update(0);
        actions_[1]->stop();
    }

    // A child that is done gets no further update, which matters for a CallFunc, where a second
    // update would call its function again.
    if (found == last_ && actions_[found]->isDone()) return;
    if (found != last_) actions_[found]->startWithTarget(target_);
    actions_[found]->update(local);
    last_ = found;
}

Sequence* Sequence::clone() const
{
    // Copies both children, so a nested chain is copied down to its leaves.
    return createWithTwoActions(static_cast<FiniteTimeAction*>(actions_[0]->clone()),
                                static_cast<FiniteTimeAction*>(actions_[1]->clone()));
}

// --- spawn -------------------------------------------------------------------

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions)
{
    return chain(actions.begin(), actions.end());
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions)
{
    return chain(actions.data(), actions.data() + actions.size());
}

Spawn* Spawn::create(FiniteTimeAction* const* actions, std::size_t count)
{
    return chain(actions, actions + count);
}

Spawn* Spawn::chain(FiniteTimeAction* const* first, FiniteTimeAction* const* last)
{
    FiniteTimeAction* head = nullptr;
    for (; first != last && !head; ++first) head = *first;
    Spawn* chained = nullptr;
    for (; first != last; ++first) {
        if (!*first) continue;
        chained = createWithTwoActions(chained ? chained : head, *first);
    }
    // A lone action needs no partner, as the second slot may be null. Unlike in Sequence, a list
    // without actions gives an empty Spawn of zero length, not null.
    return chained ? chained : createWithTwoActions(head, nullptr);
}

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second)
{
    auto* a = new Spawn();
    float longest = 0;
    int slot = 0;
    // Children are packed into the front slots, and the longest one sets the duration: 1 and 3
    // seconds make 3.
    for (FiniteTimeAction* child : {first, second}) {
        if (!child) continue;
        child->retain();
        a->actions_[slot++] = child;
        longest = std::max(longest, child->getDuration());
    }
    return finish(a, longest);
}

Spawn::~Spawn()
{
    safeRelease(actions_[0]);
    safeRelease(actions_[1]);
}

void Spawn::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    for (int i = 0; i < 2; ++i) {
        if (!actions_[i]) continue;
        actions_[i]->startWithTarget(target);
        // Cleared at each start, or a repeated Spawn would skip the children that ended in the
        // round before.
        finished_[i] = false;
    }
}

void Spawn::stop()
{
    for (int i = 0; i < 2; ++i)
        if (actions_[i] && !finished_[i]) actions_[i]->stop();
    ActionInterval::stop();
}

void Spawn::update(float t)
{
    // Works in seconds because the children differ in length. With children of 1 and 3 seconds, t
    // = 0.5 is 1.5 seconds: the first gets 1 and is stopped, the second gets 0.5. At t >= 1 the
    // children still running are brought to their end, whatever the rounding.
    float elapsed = t * duration_;
    for (int i = 0; i < 2; ++i) {
        if (!actions_[i] || finished_[i]) continue;
        float length = actions_[i]->getDuration();
        float local = t >= 1 || elapsed + kTimeEpsilon >= length ? 1 : clampedFraction(elapsed, length);
        actions_[i]->update(local);
        if (local >= 1) {
            actions_[i]->stop();
            finished_[i] = true;
        }
    }
}

Spawn* Spawn::clone() const
{
    auto copy = [](FiniteTimeAction* a) { return a ? static_cast<FiniteTimeAction*>(a->clone()) : nullptr; };
    return createWithTwoActions(copy(actions_[0]), copy(actions_[1]));
}

// --- repeat ------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times)
{
    auto* a = new Repeat();
    action->retain();
    a->inner_ = action;
    // Zero rounds are raised to one, so completed_ < times_ holds after a start.
    a->times_ = std::max(1u, times);
    return finish(a, action->getDuration() * static_cast<float>(a->times_));
}

Repeat::~Repeat() { safeRelease(inner_); }

void Repeat::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    inner_->startWithTarget(target);
}

void Repeat::stop()
{
    // After the last round update() has already stopped the inner action.
    if (completed_ < times_ && inner_->getTarget()) inner_->stop();
    ActionInterval::stop();
}

void Repeat::update(float t)
{
    // Counts in rounds: with 3 rounds, t = 0.5 gives 1.5, so one round is closed and the next
    // stands at 0.5.
    float progress = t * static_cast<float>(times_);
    // A round that ends a rounding hair from now has ended.
    float round = inner_->getDuration();
    float hair = round > FLT_EPSILON ? kTimeEpsilon / round : 0.0f;
    // At t >= 1 the full count is taken directly, so rounding cannot lose the last round.
    unsigned reached = t >= 1 ? times_ : std::min(times_, static_cast<unsigned>(progress + hair));
    // Close every round that ended since the last frame, restarting the inner
    // action for the next one.
    while (completed_ < reached) {
        // The order matters: reaching the end and stopping before the restart lets the next round
        // begin where this one ended, so a repeated MoveBy travels on. A long frame can close
        // several rounds here.
        inner_->update(1);
        inner_->stop();
        ++completed_;
        if (completed_ < times_) inner_->startWithTarget(target_);
    }
    // The hair may have closed a round slightly early, which makes the difference a little
    // negative until the clamp.
    if (completed_ < times_) inner_->update(std::clamp(progress - static_cast<float>(completed_), 0.0f, 1.0f));
}

Repeat* Repeat::clone() const { return create(static_cast<FiniteTimeAction*>(inner_->clone()), times_); }

RepeatForever* RepeatForever::create(ActionInterval* action)
{
    auto* a = new RepeatForever();
    action->retain();
    a->inner_ = action;
    return finish(a, action->getDuration());
}

RepeatForever::~RepeatForever() { safeRelease(inner_); }

void RepeatForever::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

// Feeds raw time to the inner action and restarts it when done, without going through this
// action's own fraction.
void RepeatForever::step(float dt)
{
    inner_->step(dt);
    if (!inner_->isDone()) return;
    // Carry the time past the end into the next round.
    float over = std::max(0.0f, inner_->getElapsed() - inner_->getDuration());
    // With a 1 second round, 1.3 elapsed carries 0.3 over. An excess longer than a whole round is
    // dropped, since one step restarts the inner action at most once.
    if (over > inner_->getDuration()) over = 0;
    inner_->startWithTarget(target_);
    // The zero step comes first so that the leftover time is not the first step the restarted
    // action sees.
    inner_->step(0);
    inner_->step(over);
}

RepeatForever* RepeatForever::clone() const { return create(static_cast<ActionInterval*>(inner_->clone())); }

} // namespace engine
