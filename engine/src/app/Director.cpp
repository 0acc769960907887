/*
 * Runs the game loop: mainLoop serves texture loads, ticks the scheduler, switches scenes if one
 * is waiting, draws, and finally drains the autorelease pool. replaceScene only records the new
 * scene in next_, so a callback inside the tick doesn't lose the running scene under its feet.
 * running_, next_ and overlay_ each hold one reference to their node. Transition scenes take over
 * part of the enter and exit calls that setNextScene otherwise makes.
 */
#include "engine/app/Director.h"

#include <chrono>
#include <climits>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/scene/ActionManager.h"
#include "engine/scene/Scheduler.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/render/DesignFit.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/app/Transitions.h"

namespace engine {

namespace {
// The scheduler keys updates by object; the action manager's update needs one.
struct ActionTicker : Ref {};

double secondsSince(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// A screen's pictures and nodes freed at a switch leave holes all through the
// heap that the C library keeps for itself; handing the free pages back lets
// the next screen's pictures take their place instead of adding to them.
void returnFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
} // namespace

Director& Director::getInstance()
{
    static Director* director = new Director;
    return *director;
}

Director::Director() { actionTicker_ = new ActionTicker(); }

Scheduler& Director::getScheduler() { return sharedScheduler(); }

ActionManager& Director::getActionManager() { return sharedActionManager(); }

// Called on every loop as well as at the start: the scheduler ignores a target that already has a
// live update, and after an unscheduleAll the next call puts the ticker back.
void Director::ensureActionsScheduled()
{
    // Actions run before every other update, as a system-priority update.
    sharedScheduler().scheduleUpdate(actionTicker_, [](float dt) { sharedActionManager().update(dt); }, INT_MIN,
                                     false);
}

void Director::setRenderer(Renderer* renderer)
{
    renderer_ = renderer;
    // The design size may have been set before there was a renderer, so it is passed on here too.
    if (renderer_) {
        Renderer::setCurrent(renderer_);
        renderer_->setDesignSize(stage_.designSize);
    }
}

void Director::setFrameSize(float width, float height) { frameSize_ = Size(width, height); }

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy)
{
    stage_.designSize = Size(width, height);
    if (renderer_) renderer_->setDesignSize(stage_.designSize);
}

Vec2 Director::convertToGL(const Vec2& p) const { return DesignFit::of(stage_.designSize, frameSize_).toDesign(p); }

bool Director::showsDesignAt(const Vec2& p) const
{
    DesignFit fit = DesignFit::of(stage_.designSize, frameSize_);
    return fit.shows(fit.toDesign(p));
}

void Director::runWithScene(Scene* scene)
{
    if (running_) {
        log("Director: runWithScene with a scene already running; replacing it");
        replaceScene(scene);
        return;
    }
    if (!scene) return;
    ensureActionsScheduled();
    // This reference goes to next_ and then to running_; setNextScene or reset gives it back.
    scene->retain();
    next_ = scene;
    setNextScene();
}

void Director::replaceScene(Scene* scene)
{
    if (!scene) return;
    // Retained before the waiting scene is released, so asking twice for the same scene can't
    // destroy it in between.
    scene->retain();
    if (next_) next_->release();
    next_ = scene;
    sendCleanup_ = true;
}

void Director::setNextScene()
{
    bool leavingTransition = dynamic_cast<TransitionScene*>(running_) != nullptr;
    bool enteringTransition = dynamic_cast<TransitionScene*>(next_) != nullptr;
    Scene* old = running_;
    // A transition takes over the old scene's exit; otherwise end it here.
    if (old && !enteringTransition) {
        old->onExitTransitionDidStart();
        old->onExit();
        if (sendCleanup_) old->cleanup();
    }
    running_ = next_;
    next_ = nullptr;
    // Released last, since this may destroy the old scene and, with a transition, drop its hold on
    // both scenes it showed.
    if (old) old->release();
    if (running_ && !leavingTransition) {
        running_->onEnter();
        running_->onEnterTransitionDidFinish();
    }
}

void Director::mainLoop(float dt)
{
    if (animating_) {
        dt_ = dt;
        auto t0 = std::chrono::steady_clock::now();
        TextureCache::getInstance().processAsyncLoads(fixedStep_);
        ensureActionsScheduled();
        sharedScheduler().update(dt);
        // Switched after the tick and before drawing, so this frame already shows the new scene.
        if (next_) setNextScene();
        updateSeconds_ = secondsSince(t0);
        auto t1 = std::chrono::steady_clock::now();
        drawFrame();
        drawSeconds_ = secondsSince(t1);
        ++frames_;
    }
    // Drained even when animation is stopped, or autoreleased objects would pile up meanwhile.
    AutoreleasePool::instance().drain();
}

void Director::drawFrame()
{
    if (!renderer_) return;
    renderer_->beginFrame(Color4B(0, 0, 0, 255));
    if (running_) running_->visit(*renderer_, AffineTransform::identity(), 255, Color3B::white());
    if (overlay_) overlay_->visit(*renderer_, AffineTransform::identity(), 255, Color3B::white());
    renderer_->endFrame(capture_, captureW_, captureH_);
    // A capture request serves one frame; clearing the pointers keeps later frames from writing
    // into the caller's variables. Without a renderer drawFrame returns earlier and the request
    // stays waiting.
    capture_ = nullptr;
    captureW_ = captureH_ = nullptr;
}

void Director::setOverlay(Node* overlay)
{
    // Retaining first lets the current overlay be set again without being destroyed.
    if (overlay) overlay->retain();
    if (overlay_) overlay_->release();
    overlay_ = overlay;
}

void Director::captureNextFrame(std::vector<uint8_t>* rgba, int* width, int* height)
{
    capture_ = rgba;
    captureW_ = width;
    captureH_ = height;
}

void Director::purgeCachedData()
{
    SpriteFrameCache::getInstance().removeUnusedSpriteFrames();
    TextureCache::getInstance().removeUnusedTextures();
    returnFreedMemory();
}

void Director::reset()
{
    setOverlay(nullptr);
    if (next_) {
        next_->release();
        next_ = nullptr;
    }
    if (running_) {
        Scene* old = running_;
        // Cleared before the exit calls, so code run by them no longer finds this scene as the
        // running one.
        running_ = nullptr;
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
        old->release();
    }
    TextureCache::getInstance().processAsyncLoads(true);
    sharedActionManager().removeAllActions();
    sharedScheduler().unscheduleAll();
    // Comes before the caches are emptied, so that objects kept alive only by the pool are gone by
    // then.
    AutoreleasePool::instance().drain();
    stage_.touch.removeAllDelegates();
    // A transition switches dispatching off while it runs; the next start must not inherit that.
    stage_.touch.setDispatchEvents(true);
    SpriteFrameCache::getInstance().removeAll();
    TextureCache::getInstance().removeAllTextures();
    animating_ = true;
    frames_ = 0;
}

} // namespace engine
