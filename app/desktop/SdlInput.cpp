#include "SdlInput.h"

#include <SDL.h>

#include "engine/app/Director.h"
#include "engine/base/Ref.h"
#include "engine/platform/Touch.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "shell/AppDelegate.h"

using namespace engine;

Finger::~Finger() { safeRelease(touch_); }

void Finger::down(Vec2 p)
{
    if (touch_) up(p);
    touch_ = Touch::create(0, p);
    touch_->retain();
    Director::getInstance().getTouchDispatcher().dispatch(TouchDispatcher::Phase::Began, touch_);
}

void Finger::move(Vec2 p)
{
    if (!touch_) return;
    touch_->moveTo(p);
    Director::getInstance().getTouchDispatcher().dispatch(TouchDispatcher::Phase::Moved, touch_);
}

void Finger::up(Vec2 p)
{
    if (!touch_) return;
    touch_->moveTo(p);
    Touch* t = touch_;
    touch_ = nullptr;
    Director::getInstance().getTouchDispatcher().dispatch(TouchDispatcher::Phase::Ended, t);
    t->release();
}

Vec2 SdlInput::toDesign(int x, int y) const
{
    // Mouse positions come in window points; on a high-DPI display the frame
    // has more pixels than that. The director maps frame pixels to design points.
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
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
    Director::getInstance().setFrameSize(static_cast<float>(w), static_cast<float>(h));
}

bool SdlInput::handle(const SDL_Event& e)
{
    Director& director = Director::getInstance();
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
        if (e.key.keysym.sym == SDLK_ESCAPE) director.getKeypadDispatcher().dispatch(KeypadDispatcher::Key::Back);
        else if (e.key.keysym.sym == SDLK_F1 || e.key.keysym.sym == SDLK_MENU)
            director.getKeypadDispatcher().dispatch(KeypadDispatcher::Key::Menu);
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && app_) app_->applicationDidEnterBackground();
        else if (e.window.event == SDL_WINDOWEVENT_RESTORED && app_) app_->applicationWillEnterForeground();
        else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) resized();
        break;
    default:
        break;
    }
    return false;
}
