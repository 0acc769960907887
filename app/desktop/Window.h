#pragma once
#include <string>

struct SDL_Window;

// The game's window dressing: its icon, and fullscreen on the whole desktop.

/// Shows the image file as the window's icon; false (with a log line) when it cannot be read.
bool setWindowIcon(SDL_Window* window, const std::string& imageFile);
/// Fills the screen (at the desktop's resolution, no mode change) or goes back to a window.
void setFullscreen(SDL_Window* window, bool on);
bool isFullscreen(SDL_Window* window);
