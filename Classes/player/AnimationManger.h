#pragma once
#include "engine/base/Ref.h"
#include "engine/base/RefVector.h"
#include "engine/scene/Animation.h"

// The frame animations that hit effects, firing flashes, the bomb burst and
// the boss's sparks share, built once from the loaded atlases and fetched by
// id (0..8), so no unit builds its own copy.
class AnimationManger : public engine::Ref {
public:
    /// Number of registry animations.
    static constexpr int kCount = 9;

    /// The registry; the first call builds it, so the atlases must be loaded by then.
    static AnimationManger* sharedAnimationManger();
    /// Drops the registry; the next call builds it again.
    static void purgeSharedAnimationManger();

    /// Builds the nine animations in id order.
    void initAnimation();
    /// Animation `id` (0..8), or null (with a log line) for any other id.
    engine::Animation* getAnimaion(int id) const;

private:
    AnimationManger() : animations(10) {}
    engine::RefVector<engine::Animation> animations;
};
