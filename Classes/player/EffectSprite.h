#pragma once
#include "engine/base/Ref.h"
#include "engine/base/RefVector.h"
#include "engine/scene/Animation.h"
#include "enemies/EnemySpriteBase.h"

namespace engine {
class SpriteFrame;
}

// An ordered list of frame animations that several sprites can share: the
// hero, its shadow and its wing planes all play from one list, so adding an
// animation once makes it available to every one of them.
class AnimationList : public engine::Ref {
public:
    /// An empty list with room for `capacity` animations, autoreleased.
    static AnimationList* create(unsigned capacity = 1);
    /// Appends (and retains) an animation.
    void pushBack(engine::Animation* animation) { items.pushBack(animation); }
    /// The animation at `index`, or null past the end.
    engine::Animation* at(std::size_t index) const { return index < items.size() ? items[index] : nullptr; }
    std::size_t size() const { return items.size(); }

private:
    AnimationList() = default;
    engine::RefVector<engine::Animation> items;
};

// A unit sprite that plays one of its animations by index and hears when it ends.
class EffectSprite : public EnemySpriteBase {
public:
    /// A sprite showing `frame` with an empty animation list, autoreleased; null on failure.
    static EffectSprite* create(engine::SpriteFrame* frame);

    /// Plays animations[i] once, then calls animationFinsh(). The caller passes a valid index.
    virtual void playByIndex(int i);
    /// End-of-animation hook; nothing happens here.
    virtual void animationFinsh() {}
    using EnemySpriteBase::init;
    /// Sets the sprite up from `frame` (a null frame leaves it empty); false only if the sprite itself cannot start.
    virtual bool init(engine::SpriteFrame* frame);

    /// Appends an animation to the (possibly shared) list.
    void addAnimation(engine::Animation* animation);
    AnimationList* getAnimations() const { return animations; }
    /// Plays from `list` from now on (retained; the old list is given up).
    void setAnimations(AnimationList* list) { engine::assignRetained(animations, list); }

    /// Animated units skip the unit base's screen box and effect following.
    void update(float) override {}

protected:
    explicit EffectSprite(BulletDelegate* delegate = nullptr) : EnemySpriteBase(delegate) {}
    ~EffectSprite() override;

    AnimationList* animations = nullptr;
};
