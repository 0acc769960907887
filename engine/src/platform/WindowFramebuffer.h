#pragma once
#include <string>

namespace engine {

/// Lets SDL send a window's framebuffer straight to the display rather than
/// through an OpenGL texture, which with a software OpenGL costs a second
/// copy of every frame. SDL_FRAMEBUFFER_ACCELERATION in the environment still wins.
void presentFramebufferDirectly();
/// How a window's framebuffer reaches the display: "straight to the display",
/// or "through <what>" when the environment puts SDL's render API in between.
std::string framebufferPath();

} // namespace engine
