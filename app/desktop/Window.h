#pragma once
#include <string>

struct SDL_Window;

// The game's window dressing: its icon, and fullscreen on the whole desktop.

/// Shows the image file as the window's icon; false (with a log line) when it cannot be read.
bool setWindowIcon(SDL_Window* window, const std::string& imageFile);
/// Fills the screen (at the desktop's resolution, no mode change) or goes back
/// to the window it was. Under a window manager that is the manager's
/// fullscreen; on an X display without one (where asking for fullscreen
/// changes nothing on the screen and leaves SDL believing the window has the
/// screen's size) the window itself is moved over the whole screen and back.
void setFullscreen(SDL_Window* window, bool on);
bool isFullscreen(SDL_Window* window);
/// True when the window lives on an X display that has no window manager running.
bool onBareX11(SDL_Window* window);
