#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstring>

namespace engine {

namespace {
// Thread-safe: used from the loader thread too. SDL's surface functions and
// the PNG/JPEG decoders keep no shared state per call.
bool fromSurface(SDL_Surface* loaded, Image& out, std::string& error)
{
    if (!loaded) {
        error = IMG_GetError();
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        error = SDL_GetError();
        return false;
    }
    out.width = rgba->w;
    out.height = rgba->h;
    out.pixels.resize(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&out.pixels[static_cast<std::size_t>(y) * rgba->w * 4],
                    static_cast<uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    SDL_FreeSurface(rgba);
    return true;
}
} // namespace

bool Image::loadFile(const std::string& path, std::string& error)
{
    return fromSurface(IMG_Load(path.c_str()), *this, error);
}

bool Image::loadMemory(const void* data, std::size_t size, std::string& error)
{
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    return fromSurface(rw ? IMG_Load_RW(rw, 1) : nullptr, *this, error);
}

} // namespace engine
