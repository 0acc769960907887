#pragma once
#include "engine/app/Application.h"
#include "shell/DesignSize.h"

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
