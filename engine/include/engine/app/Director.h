#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/platform/KeypadDispatcher.h"
#include "engine/platform/TouchDispatcher.h"
#include "engine/scene/Stage.h"

namespace engine {

class ActionManager;
class Node;
class Ref;
class Renderer;
class Scene;
class Scheduler;

// Drives the frames: owns the running scene, the view geometry and the input
// dispatchers. One frame is: finish background image loads that are due, run
// the scheduler (actions first, then updates and call-backs), switch scene if
// one is waiting, draw, drain the autorelease pool. Input is delivered by the
// host before the frame.
class Director {
public:
    // ExactFit is the name the game asks for; the design screen is shown
    // whole at the largest size that fits, centred (DesignFit), which on an
    // output of the design's own shape is the same picture.
    enum class ResolutionPolicy { ExactFit };

    static Director& getInstance();

    /// The renderer frames are drawn with (not owned). Null draws nothing.
    void setRenderer(Renderer* renderer);
    Renderer* getRenderer() const { return renderer_; }
    /// Size of the device screen (or window) in pixels.
    void setFrameSize(float width, float height);
    Size getFrameSize() const { return frameSize_; }
    /// The design screen, fitted to the frame (see ResolutionPolicy).
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    /// The design size in points (480 x 800 for the game).
    Size getWinSize() const { return stage_.designSize; }
    Size getVisibleSize() const { return stage_.designSize; }
    /// Frame pixels (origin top-left) to design points (origin bottom-left),
    /// through the design screen's fit: a pixel on a bar maps outside 0..480 x 0..800.
    Vec2 convertToGL(const Vec2& framePixels) const;
    /// True when the frame pixel shows the design screen (not a bar).
    bool showsDesignAt(const Vec2& framePixels) const;

    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }
    /// A fixed frame time makes runs reproducible; background loads then
    /// finish at the first frame boundary after they were requested.
    void setFixedTimeStep(bool fixed) { fixedStep_ = fixed; }
    bool isFixedTimeStep() const { return fixedStep_; }

    /// Stopped: frames neither update nor draw.
    void startAnimation() { animating_ = true; }
    void stopAnimation() { animating_ = false; }
    bool isAnimating() const { return animating_; }

    /// Makes `scene` the first running scene.
    void runWithScene(Scene* scene);
    /// Switches to `scene` (it may be a transition) at the next frame.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return running_; }
    /// A node drawn over every screen, switches included (the keyboard focus
    /// highlight); retained until replaced, emptied with null or by reset().
    void setOverlay(Node* overlay);
    Node* getOverlay() const { return overlay_; }
    /// The scene a replaceScene asked for that takes the stage at the end of this frame, or null.
    Scene* getNextScene() const { return next_; }
    /// True while the outgoing scene of a switch is to be cleaned up.
    bool isSendCleanupToScene() const { return sendCleanup_; }

    /// Runs one frame of `dt` seconds (does nothing but drain while stopped).
    void mainLoop(float dt);
    /// Reads the pixels of the next drawn frame into `rgba`.
    void captureNextFrame(std::vector<uint8_t>* rgba, int* width, int* height);
    /// Drops cached sprite frames and textures nobody uses, and gives the freed memory back to the system.
    void purgeCachedData();
    /// Ends the running scene, stops all actions and schedules, and clears the caches.
    void reset();

    TouchDispatcher& getTouchDispatcher() { return stage_.touch; }
    KeypadDispatcher& getKeypadDispatcher() { return stage_.keypad; }
    Scheduler& getScheduler();
    ActionManager& getActionManager();

    /// Frames run since start.
    unsigned long getTotalFrames() const { return frames_; }
    float getDeltaTime() const { return dt_; }
    /// Seconds spent in the last frame's update and drawing.
    double lastUpdateSeconds() const { return updateSeconds_; }
    double lastDrawSeconds() const { return drawSeconds_; }

private:
    Director();
    void setNextScene();
    void drawFrame();
    void ensureActionsScheduled();

    Renderer* renderer_ = nullptr;
    Size frameSize_{480, 800};
    double interval_ = 1.0 / 60;
    bool displayStats_ = false;
    bool fixedStep_ = true;
    bool animating_ = true;
    Scene* running_ = nullptr;
    Scene* next_ = nullptr;
    Node* overlay_ = nullptr;
    bool sendCleanup_ = true;
    Stage& stage_ = sharedStage(); // the design size and the input dispatchers
    Ref* actionTicker_ = nullptr;
    unsigned long frames_ = 0;
    float dt_ = 0;
    double updateSeconds_ = 0, drawSeconds_ = 0;
    std::vector<uint8_t>* capture_ = nullptr;
    int* captureW_ = nullptr;
    int* captureH_ = nullptr;
};

} // namespace engine
