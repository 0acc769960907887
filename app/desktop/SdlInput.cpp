#include "SdlInput.h"

#include <SDL.h>

#include "Window.h"
#include "engine/app/Director.h"
#include "engine/platform/Audio.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "shell/AppDelegate.h"

using namespace engine;

Vec2 SdlInput::toDesign(int x, int y) const
{
    // Mouse positions come in window points; on a high-DPI display the frame
    // has more pixels than that. The director maps frame pixels to design points.
    int ww = 0, wh = 0;
    if (window_) SDL_GetWindowSize(window_, &ww, &wh);
    Size frame = Director::getInstance().getFrameSize();
    float px = ww > 0 ? static_cast<float>(x) * frame.width / static_cast<float>(ww) : static_cast<float>(x);
    float py = wh > 0 ? static_cast<float>(y) * frame.height / static_cast<float>(wh) : static_cast<float>(y);
    return Director::getInstance().convertToGL(Vec2(px, py));
}

void SdlInput::resized()
{
    Renderer* renderer = Director::getInstance().getRenderer();
    if (!renderer) return;
    int w = 0, h = 0;
    renderer->backend()->outputSize(w, h);
    if (w > 0 && h > 0) Director::getInstance().setFrameSize(static_cast<float>(w), static_cast<float>(h));
}

bool SdlInput::pollEvents()
{
    bool quit = false;
    SDL_Event e;
    while (SDL_PollEvent(&e))
        if (handle(e)) quit = true;
    return quit;
}

bool SdlInput::handle(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_QUIT:
        return true;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) finger_.down(toDesign(e.button.x, e.button.y));
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.state & SDL_BUTTON_LMASK) finger_.move(toDesign(e.motion.x, e.motion.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) finger_.up(toDesign(e.button.x, e.button.y));
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        run(keys_.handle(e.key));
        break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERAXISMOTION:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        run(pads_.handle(e));
        break;
    case SDL_WINDOWEVENT:
        windowEvent(e.window.event);
        break;
    default:
        break;
    }
    return false;
}

void SdlInput::run(Command command)
{
    if (command == Command::ToggleFullscreen) {
        if (window_) setFullscreen(window_, !isFullscreen(window_));
        return;
    }
    controls_.run(command);
}

void SdlInput::step(float dt)
{
    Vec2 keys = keys_.direction(), pads = pads_.direction();
    controls_.steer(dt, Vec2(keys.x + pads.x, keys.y + pads.y));
}

void SdlInput::windowEvent(int event)
{
    switch (event) {
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // Keys let go while another window has the keyboard never report it.
        keys_.releaseAll();
        toBackground();
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        toForeground();
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        resized();
        break;
    default:
        break;
    }
}

// Minimising a window also takes its focus: the game hears each change once.
void SdlInput::toBackground()
{
    if (background_) return;
    background_ = true;
    Audio::getInstance().pauseAll();
    if (app_) app_->applicationDidEnterBackground();
}

void SdlInput::toForeground()
{
    if (!background_) return;
    background_ = false;
    Audio::getInstance().resumeAll();
    if (app_) app_->applicationWillEnterForeground();
}
