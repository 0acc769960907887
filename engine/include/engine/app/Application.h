#pragma once

namespace engine {

// The game's application object: the host calls its three handlers.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// The one instance (the most recently constructed), or null.
    static Application* sharedApplication();

    /// Sets up the director and runs the first scene; false stops the start.
    virtual bool applicationDidFinishLaunching() = 0;
    /// The application went to the background.
    virtual void applicationDidEnterBackground() = 0;
    /// The application came back to the foreground.
    virtual void applicationWillEnterForeground() = 0;

    /// Starts the application: calls the launch handler once.
    bool run();
};

} // namespace engine
