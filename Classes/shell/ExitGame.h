#pragma once

/// Asks the host to close the application ("exitGame" "()V" on its bridge).
/// Silent when the host has no such method; the game then keeps running.
void exitGame();

/// The host bridge class the game looks the method up on.
constexpr const char* kHostBridgeClass = "org/wingstorm/GameBridge";
