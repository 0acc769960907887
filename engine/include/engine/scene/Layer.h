#pragma once
#include "engine/platform/KeypadDispatcher.h"
#include "engine/platform/TouchDispatcher.h"
#include "engine/scene/Node.h"

namespace engine {

// The root of a screen: fills the design screen and places its bottom-left
// corner at its position.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

protected:
    Scene() = default;
};

// A full-screen node that can take touches and the back/menu keys while it is
// on stage. One-by-one mode registers as a targeted handler with the layer's
// priority and swallowing; all-at-once mode as a standard handler.
class Layer : public Node, public TargetedTouchHandler, public StandardTouchHandler, public KeypadHandler {
public:
    enum class TouchMode { AllAtOnce, OneByOne };

    static Layer* create();
    bool init() override;

    /// Registers with the touch dispatcher while on stage.
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchMode(TouchMode mode);
    void setTouchPriority(int priority);
    int getTouchPriority() const { return touchPriority_; }
    void setSwallowsTouches(bool swallows);
    /// Registers with the keypad dispatcher while on stage.
    void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return keypadEnabled_; }

    /// How the layer signs up for touches; subclasses may choose otherwise.
    virtual void registerWithTouchDispatcher();

    bool onTouchBegan(Touch* touch) override { return false; }

    void onEnter() override;
    void onExit() override;

protected:
    Layer() = default;
    ~Layer() override;
    void unregisterTouches();
    void refreshRegistration();

    bool touchEnabled_ = false;
    TouchMode touchMode_ = TouchMode::AllAtOnce;
    int touchPriority_ = 0;
    bool swallows_ = true;
    bool keypadEnabled_ = false;
    bool registered_ = false;
};

// A layer filled with one colour.
class LayerColor : public Layer {
public:
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color, float width, float height);

    void setBlendFunc(BlendFunc blend) { blend_ = blend; }
    BlendFunc getBlendFunc() const { return blend_; }
    void draw(Renderer& renderer) override;

protected:
    LayerColor() = default;
    BlendFunc blend_ = BlendFunc::alphaNonPremultiplied();
};

} // namespace engine
