#pragma once
#include "engine/scene/Layer.h"

namespace engine {

// A scene that shows the switch from the running scene to a new one over
// `duration` seconds, then hands the stage to the new scene. Touch delivery
// is off from the moment it goes on stage until it leaves it.
class TransitionScene : public Scene {
public:
    ~TransitionScene() override;
    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void update(float dt) override;
    Scene* getInScene() const { return in_; }
    float getDuration() const { return duration_; }
    /// Progress 0..1 of the switch.
    float progress() const;

protected:
    bool initWithDuration(float duration, Scene* scene);
    void finish();

    Scene* in_ = nullptr;
    Scene* out_ = nullptr;
    float duration_ = 0;
    float elapsed_ = 0;
    bool firstTick_ = true;
    bool finished_ = false;
};

/// The old scene fades out over the new one.
class TransitionCrossFade : public TransitionScene {
public:
    static TransitionCrossFade* create(float duration, Scene* scene);
    void visit(Renderer& renderer, const AffineTransform& parentTransform, uint8_t parentOpacity,
               Color3B parentColor) override;
};

/// The old scene fades to a colour (black by default), then the new one fades in from it.
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* scene, Color3B color = Color3B::black());
    void visit(Renderer& renderer, const AffineTransform& parentTransform, uint8_t parentOpacity,
               Color3B parentColor) override;

private:
    Color3B color_;
};

} // namespace engine
