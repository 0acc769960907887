/*
 * Registers the application constructed last as the shared one until it is destroyed, and starts
 * it through its launch hook.
 */
#include "engine/app/Application.h"

namespace engine {

namespace {
Application* g_app = nullptr;
}

Application::Application() { g_app = this; }

Application::~Application()
{
    if (g_app == this) g_app = nullptr;
}

Application* Application::sharedApplication() { return g_app; }

bool Application::run() { return applicationDidFinishLaunching(); }

} // namespace engine
