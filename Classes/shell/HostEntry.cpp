#include "shell/HostEntry.h"

#include "engine/base/Log.h"
#include "engine/app/Director.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/scene/DrawPrimitives.h"
#include "shell/AppDelegate.h"

using namespace engine;

namespace {
AppDelegate* g_app = nullptr;
bool g_started = false;
} // namespace

int JNI_OnLoad(HostBridge* vm, void*)
{
    HostBridgeHelper::setBridge(vm);
    return kHostInterfaceVersion;
}

void nativeInit(int width, int height)
{
    if (g_started) {
        // The drawing context was lost and recreated. Our textures live in
        // the renderer, which survives, so only the state resets remain.
        DrawPrimitives::reset();
        NotificationCenter::getInstance().postNotification("event_come_to_foreground", nullptr);
        return;
    }
    g_started = true;
    Director::getInstance().setFrameSize(static_cast<float>(width), static_cast<float>(height));
    g_app = new AppDelegate();
    if (!g_app->run()) log("nativeInit: the game did not start");
}

AppDelegate* hostApplication() { return g_app; }
