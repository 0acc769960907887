#pragma once
#include <vector>

#include "engine/scene/Action.h"
#include "engine/base/Ref.h"
#include "engine/base/RefVector.h"

namespace engine {

class SpriteFrame;

// A list of frames shown one after another, `delayPerUnit` seconds each,
// `loops` times.
class Animation : public Ref {
public:
    static Animation* create();
    /// Null frames in the list are skipped (a missing frame was already logged).
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops = 1);

    void addSpriteFrame(SpriteFrame* frame);
    const RefVector<SpriteFrame>& getFrames() const { return frames_; }
    float getDelayPerUnit() const { return delay_; }
    void setDelayPerUnit(float d) { delay_ = d; }
    unsigned getLoops() const { return loops_; }
    void setLoops(unsigned loops) { loops_ = loops; }
    /// Whether the sprite goes back to its earlier frame when the animation ends.
    bool getRestoreOriginalFrame() const { return restore_; }
    void setRestoreOriginalFrame(bool r) { restore_ = r; }
    /// One pass over the frames, in seconds.
    float getDuration() const { return delay_ * static_cast<float>(frames_.size()); }

private:
    Animation() = default;
    RefVector<SpriteFrame> frames_;
    float delay_ = 0;
    unsigned loops_ = 1;
    bool restore_ = false;
};

// Plays an animation on a sprite: frame i shows from i*delay, every loop.
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    ~Animate() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Animate* clone() const override;
    Animation* getAnimation() const { return animation_; }

private:
    Animation* animation_ = nullptr;
    SpriteFrame* original_ = nullptr;
    int lastIndex_ = -1;
};

} // namespace engine
