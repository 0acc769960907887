#pragma once
#include "engine/app/Application.h"

/// The design screen every position in the game is given on, in points; it
/// is stretched over the device's screen on both axes.
constexpr float kDesignWidth = 480;
constexpr float kDesignHeight = 800;

// The application object: sets up the screen and the frame rate at launch
// and reacts to the application going to the background and coming back.
class AppDelegate : public engine::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    /// The process is about to end cleanly.
    void applicationWillTerminate();
};
