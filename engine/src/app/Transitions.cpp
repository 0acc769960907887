/*
 * Plays an animated change of scene: the transition is itself the running scene, draws the old and
 * the new one, and asks the Director to replace it with the new one when its time is up. It holds
 * references to both and makes the enter, exit and cleanup calls that the Director leaves to it.
 * Touches are off from its onEnter to its onExit.
 */
#include "engine/app/Transitions.h"

#include <algorithm>

#include "engine/app/Director.h"
#include "engine/render/Renderer.h"

namespace engine {

bool TransitionScene::initWithDuration(float duration, Scene* scene)
{
    if (!scene || !Scene::init()) return false;
    duration_ = duration;
    scene->retain();
    in_ = scene;
    // The scene to leave is the one running now, at creation, not the one running when the
    // transition starts.
    out_ = Director::getInstance().getRunningScene();
    // With the same scene on both sides it would be entered and exited at once, so it counts only
    // as the incoming one.
    if (out_ == in_) out_ = nullptr;
    if (out_) out_->retain();
    return true;
}

TransitionScene::~TransitionScene()
{
    safeRelease(in_);
    safeRelease(out_);
}

float TransitionScene::progress() const { return duration_ > 0 ? std::min(1.0f, elapsed_ / duration_) : 1.0f; }

void TransitionScene::onEnter()
{
    Scene::onEnter();
    Director::getInstance().getTouchDispatcher().setDispatchEvents(false);
    if (out_) out_->onExitTransitionDidStart();
    in_->onEnter();
    scheduleUpdate();
}

void TransitionScene::onExit()
{
    Scene::onExit();
    Director::getInstance().getTouchDispatcher().setDispatchEvents(true);
    if (out_) out_->onExit();
    // The new scene was entered in onEnter, so only this last notice is still due.
    in_->onEnterTransitionDidFinish();
}

void TransitionScene::cleanup()
{
    Scene::cleanup();
    if (out_ && Director::getInstance().isSendCleanupToScene()) out_->cleanup();
}

void TransitionScene::update(float dt)
{
    // The first tick's time isn't counted, as it can include the work of entering the new scene
    // and would skip the start of the animation.
    if (firstTick_) firstTick_ = false;
    else elapsed_ += dt;
    if (!finished_ && elapsed_ >= duration_) finish();
}

void TransitionScene::finish()
{
    finished_ = true;
    unscheduleUpdate();
    // The switch itself happens after this tick, so the transition is still alive when the call
    // returns.
    Director::getInstance().replaceScene(in_);
}

TransitionCrossFade* TransitionCrossFade::create(float duration, Scene* scene)
{
    auto* t = new TransitionCrossFade();
    if (t->initWithDuration(duration, scene)) {
        t->autorelease();
        return t;
    }
    t->release();
    return nullptr;
}

void TransitionCrossFade::visit(Renderer& renderer, const AffineTransform& parentTransform, uint8_t parentOpacity,
                                Color3B parentColor)
{
    float p = progress();
    in_->visit(renderer, parentTransform, parentOpacity, parentColor);
    if (out_ && p < 1) {
        float before = renderer.globalAlpha();
        renderer.setGlobalAlpha(before * (1 - p));
        out_->visit(renderer, parentTransform, parentOpacity, parentColor);
        // The old scene's queued drawing must go out while its faded alpha is still set.
        renderer.flush();
        renderer.setGlobalAlpha(before);
    }
}

TransitionFade* TransitionFade::create(float duration, Scene* scene, Color3B color)
{
    auto* t = new TransitionFade();
    t->color_ = color;
    if (t->initWithDuration(duration, scene)) {
        t->autorelease();
        return t;
    }
    t->release();
    return nullptr;
}

void TransitionFade::visit(Renderer& renderer, const AffineTransform& parentTransform, uint8_t parentOpacity,
                           Color3B parentColor)
{
    // The cover rises to full at the middle, where the scenes are swapped unseen: p = 0.25 gives
    // 0.5 over the old scene, p = 0.5 gives 1, and p = 0.75 gives 0.5 over the new one.
    float p = progress();
    Scene* shown = p < 0.5f ? out_ : in_;
    if (shown) shown->visit(renderer, parentTransform, parentOpacity, parentColor);
    float cover = p < 0.5f ? p * 2 : (1 - p) * 2;
    Size s = Director::getInstance().getWinSize();
    Color4B c(color_, static_cast<uint8_t>(std::clamp(cover, 0.0f, 1.0f) * 255));
    Quad q{};
    q.bl = {Vec2(0, 0), c, 0, 0};
    q.br = {Vec2(s.width, 0), c, 0, 0};
    q.tl = {Vec2(0, s.height), c, 0, 0};
    q.tr = {Vec2(s.width, s.height), c, 0, 0};
    renderer.addSolidQuad(BlendFunc::alphaNonPremultiplied(), q);
}

} // namespace engine
