/*
 * Looks the host's exit method up on each call and logs only after invoking it.
 */
#include "shell/ExitGame.h"

#include "engine/base/Log.h"
#include "engine/platform/HostBridge.h"

using namespace engine;

void exitGame()
{
    StaticMethodInfo info;
    if (HostBridgeHelper::getStaticMethodInfo(info, kHostBridgeClass, "exitGame", "()V")) {
        info.method();
        log("exitGame");
    }
}
