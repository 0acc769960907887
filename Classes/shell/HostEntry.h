#pragma once
#include "engine/platform/HostBridge.h"

// The two calls the host application makes into the game.

/// Interface version returned to the host at library load (1.4).
constexpr int kHostInterfaceVersion = 0x00010004;

/// Library load: stores the host's bridge handle for later host calls.
int JNI_OnLoad(engine::HostBridge* vm, void* reserved);

/// The host's renderer surface was created (`width` x `height` pixels). The
/// first call starts the game; a later one means the drawing context was
/// recreated, and the game is told it came back to the foreground.
void nativeInit(int width, int height);

/// The application object created by the first nativeInit, or null.
class AppDelegate;
AppDelegate* hostApplication();
