/*
 * Sets and describes the SDL hint that decides how a window's framebuffer reaches the display.
 */
#include "platform/WindowFramebuffer.h"

#include <SDL.h>

#include <cstring>

namespace engine {

void presentFramebufferDirectly() { SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT); }

std::string framebufferPath()
{
    const char* hint = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    // An unset hint counts as direct; other values are named as they stand.
    bool direct = !hint || std::strcmp(hint, "0") == 0 || SDL_strcasecmp(hint, "false") == 0 ||
                  SDL_strcasecmp(hint, "software") == 0;
    return direct ? "straight to the display" : std::string("through ") + hint;
}

} // namespace engine
