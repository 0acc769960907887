#pragma once
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "BattleTrace.h"
#include "DebugSpawns.h"
#include "FramePacing.h"
#include "FrameStats.h"
#include "MemoryWatch.h"
#include "Options.h"
#include "Pilot.h"
#include "ReplayPlayer.h"
#include "ReplayWriter.h"
#include "ScriptedInput.h"
#include "SdlInput.h"
#include "engine/platform/HostBridge.h"

class AppDelegate;

namespace engine {
class RenderBackend;
class Renderer;
} // namespace engine

// The desktop host plays the part of the phone application: it opens the
// window (or an offscreen surface), calls the game's two entry points, feeds
// it input and runs the frame loop. main() walks through these steps.
class Host {
public:
    explicit Host(Options options);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    /// Finds the resources and reads the input script and trace file; false
    /// (with exitCode() set and a message printed) when the run cannot start.
    bool prepare();
    /// Opens the window, the offscreen surface or the null renderer, falling
    /// back from one to the next when the machine cannot offer it.
    void openDisplay();
    /// Applies the command line's battle choices and starts the game.
    void startGame();
    /// True until the game asked to quit or the frame count is reached.
    bool running() const;
    /// One frame: input, the game's frame, screenshots, statistics and trace.
    void runFrame();
    /// Saves, tears down and prints the statistics; the process's exit code.
    int shutDown();

    int exitCode() const { return exitCode_; }
    /// The game's window, or null when it draws offscreen or not at all.
    SDL_Window* window() const { return window_; }
    /// A page hidden or shown again (the browser host): going to the background and back, at once.
    void setPageVisible(bool visible);

private:
    bool hasNeededArt();
    bool refuseOutputsOverInputs();
    std::vector<std::string> screenshotNames() const;
    bool loadReplay();
    void useTemporarySaveDir();
    void installReplaySave();
    bool startRecording();
    void installClock();
    void startSound();
    void setUpWindow();
    void deliverScriptedTouches();
    void requestBattleOnceMenuShows();
    void applyStartPower();
    bool captureThisFrame() const;
    void writeScreenshot(std::vector<uint8_t>& pixels, int width, int height);
    void stopOnFailedOutput();
    void reportFailedRecording();
    float nextFrameTime();
    void removeTemporarySave();
    void paceFrame();

    Options opt_;
    std::string resources_;
    std::vector<ScriptedTouch> script_;
    std::size_t nextTouch_ = 0;
    BattleTrace trace_;
    SpawnSchedule spawns_;
    bool powerApplied_ = false;
    FrameStats stats_;
    MemoryWatch memory_;
    FramePacing pacing_;
    long seed_ = 0;

    // --autoplay, --record, --replay.
    std::unique_ptr<Pilot> pilot_;
    std::unique_ptr<ReplayPlayer> replay_;
    ReplayWriter recording_;
    float recordedDt_ = 0;     // the time step the recording's reader assumes now
    std::string temporarySave_; // a replay's own save folder when none was given
    bool replayHasSave_ = false;
    std::string replaySave_;    // the save record the replayed session started from

    bool windowed_ = false;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<engine::RenderBackend> backend_;
    std::unique_ptr<engine::Renderer> renderer_;
    std::unique_ptr<SdlInput> input_;
    double fixedDt_ = 0;

    engine::HostBridge bridge_;
    AppDelegate* app_ = nullptr;
    bool quit_ = false;
    bool battleRequested_ = false;
    long frame_ = 0;
    Uint64 lastCounter_ = 0;
    Uint64 nextBeat_ = 0; // when the next frame is due in a window
    int exitCode_ = 0;
    bool outputFailed_ = false;      // a recording or trace could not be written; the run ends
    bool recordingReported_ = false;
};

/// The screenshot file for a frame: each "%d" in the pattern becomes the
/// frame number; any other "%" is kept as it is.
std::string screenshotName(const std::string& pattern, long frame);
