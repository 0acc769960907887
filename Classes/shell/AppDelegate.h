#pragma once
#include "engine/app/Application.h"
#include "shell/DesignSize.h"

// The application object: sets up the screen and the frame rate at launch
// and reacts to the application going to the background and coming back.
class AppDelegate : public engine::Application {
public:
    /// Seconds per frame the game asks for (and the frame time of runs without a clock).
    static constexpr double kFrameSeconds = 1.0 / 60;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    /// The process is about to end cleanly.
    void applicationWillTerminate();
};
