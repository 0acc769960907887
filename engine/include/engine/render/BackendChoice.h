#pragma once
#include "engine/render/RenderBackend.h"

struct SDL_Window;

namespace engine {

// Which backend draws, chosen in one place for the game, its tests and its benchmarks.
//
// A window, with SDL_RENDER_DRIVER unset: on a machine whose only OpenGL is a
// software rasteriser (or that has none) our own rasteriser draws into the
// window's framebuffer, which SDL sends straight to the display; with a real
// GPU, SDL's accelerated renderer. SDL_RENDER_DRIVER=software asks for SDL's
// own software renderer instead, and any other value for that SDL render
// driver ("opengl", "opengles2", ...), as SDL understands the variable.
//
// Headless: our rasteriser on a framebuffer of its own, or, with
// SDL_RENDER_DRIVER=software, SDL's software renderer on an offscreen surface.

/// The backend for `window`, as above; null (with a log line) when none can draw there.
RenderBackend* createWindowBackend(SDL_Window* window);
/// The backend for headless frames of `width` x `height` pixels; null (with a log line) on failure.
RenderBackend* createOffscreenBackend(int width, int height);

} // namespace engine
