/*
 * Plays a list of sprite frames on a sprite over time. An Animation holds the frames, the delay
 * and the loop count; an Animate is the action that retains it and turns the progress handed to
 * update() into a frame index. startWithTarget() must run before update(), since it resets the
 * index last shown and keeps the frame that stop() puts back.
 */
#include "engine/scene/Animation.h"

#include <algorithm>

#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

Animation* Animation::create()
{
    auto* a = new Animation();
    a->autorelease();
    return a;
}

// Null frames are skipped, so the list may end up shorter than the input. A loop count of 0
// becomes 1, as it would otherwise make the action's duration zero.
Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops)
{
    Animation* a = create();
    a->frames_.reserve(frames.size());
    for (SpriteFrame* f : frames) a->addSpriteFrame(f);
    a->delay_ = delayPerUnit;
    a->loops_ = std::max(1u, loops);
    return a;
}

void Animation::addSpriteFrame(SpriteFrame* frame)
{
    if (frame) frames_.pushBack(frame);
}

// The duration spans all loops and is fixed here, while update() reads the frames and loop count
// afresh.
Animate* Animate::create(Animation* animation)
{
    if (!animation) return nullptr;
    auto* a = new Animate();
    animation->retain();
    a->animation_ = animation;
    a->initWithDuration(animation->getDuration() * static_cast<float>(animation->getLoops()));
    a->autorelease();
    return a;
}

Animate::~Animate()
{
    safeRelease(animation_);
    safeRelease(original_);
}

void Animate::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // No index equals -1, so the first update() sets a frame even when that is frame 0.
    lastIndex_ = -1;
    auto* sprite = dynamic_cast<Sprite*>(target);
    SpriteFrame* shown = sprite ? sprite->getDisplayFrame() : nullptr;
    assignRetained(original_, animation_->getRestoreOriginalFrame() ? shown : nullptr);
}

void Animate::stop()
{
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (sprite && original_) sprite->setDisplayFrame(original_);
    ActionInterval::stop();
}

void Animate::update(float t)
{
    auto* sprite = dynamic_cast<Sprite*>(target_);
    const auto& frames = animation_->getFrames();
    if (!sprite || frames.empty()) return;
    auto count = static_cast<long>(frames.size());
    float loops = static_cast<float>(animation_->getLoops());
    float pass = t * loops;
    float within = pass - static_cast<float>(static_cast<long>(pass));
    // With 4 frames and 2 loops, t = 0.625 gives pass 1.25, within 0.25 and index 1. The small
    // addition keeps a product that rounds to just under a whole number from showing the previous
    // frame. At t = 1 the fraction wraps to 0, which would flash the first frame, so the last is
    // chosen outright.
    long index = t >= 1 ? count - 1 : std::min(count - 1, static_cast<long>(within * static_cast<float>(count) + 1e-4f));
    if (index == lastIndex_) return;
    lastIndex_ = static_cast<int>(index);
    sprite->setDisplayFrame(frames[static_cast<std::size_t>(index)]);
}

// The clone shares the same Animation, retained once more, and has its own playback state.
Animate* Animate::clone() const { return create(animation_); }

} // namespace engine
