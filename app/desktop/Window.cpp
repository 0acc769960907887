/*
 * Wraps SDL's window calls; a failed icon or fullscreen change is logged and does not stop the
 * run.
 */
#include "Window.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/base/Log.h"

bool setWindowIcon(SDL_Window* window, const std::string& imageFile)
{
    SDL_Surface* icon = IMG_Load(imageFile.c_str());
    if (!icon) {
        engine::log("window: no icon (%s)", IMG_GetError());
        return false;
    }
    SDL_SetWindowIcon(window, icon);
    // SDL keeps its own copy of the pixels.
    SDL_FreeSurface(icon);
    return true;
}

void setFullscreen(SDL_Window* window, bool on)
{
    if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        engine::log("window: cannot %s fullscreen (%s)", on ? "go" : "leave", SDL_GetError());
}

// The desktop variant's flag contains the SDL_WINDOW_FULLSCREEN bit, so this test covers the mode
// setFullscreen() uses.
bool isFullscreen(SDL_Window* window) { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0; }
