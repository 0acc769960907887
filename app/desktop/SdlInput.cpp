#include "SdlInput.h"

#include <SDL.h>

#include <algorithm>

#include "Window.h"
#include "engine/app/Director.h"
#include "engine/platform/Audio.h"
#include "engine/platform/InputDevice.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "persistence/GameSettings.h"
#include "shell/AppDelegate.h"

using namespace engine;

Vec2 SdlInput::toFrame(int x, int y) const
{
    // Mouse positions come in window points; on a high-DPI display the frame
    // has more pixels than that.
    int ww = 0, wh = 0;
    if (window_) SDL_GetWindowSize(window_, &ww, &wh);
    Size frame = Director::getInstance().getFrameSize();
    float px = ww > 0 ? static_cast<float>(x) * frame.width / static_cast<float>(ww) : static_cast<float>(x);
    float py = wh > 0 ? static_cast<float>(y) * frame.height / static_cast<float>(wh) : static_cast<float>(y);
    return Vec2(px, py);
}

Vec2 SdlInput::toDesign(int x, int y) const
{
    // The director maps frame pixels to design points through the design screen's fit.
    Vec2 p = Director::getInstance().convertToGL(toFrame(x, y));
    // A drag that runs onto a bar stays at the screen's edge, as a finger does.
    Size design = Director::getInstance().getWinSize();
    return Vec2(std::clamp(p.x, 0.0f, design.width), std::clamp(p.y, 0.0f, design.height));
}

bool SdlInput::onBar(int x, int y) const { return !Director::getInstance().showsDesignAt(toFrame(x, y)); }
Vec2 SdlInput::fingerToDesign(float x, float y) const
{
    // Fingers come in fractions of the window, which shows the whole frame.
    Size frame = Director::getInstance().getFrameSize();
    return Director::getInstance().convertToGL(Vec2(x * frame.width, y * frame.height));
}

void SdlInput::fingerEvent(const SDL_TouchFingerEvent& e)
{
    using Kind = InputEvent::Kind;
    // The first finger down is the one finger the game knows; others that
    // land while it is held do nothing, as on the phone the game was made for.
    const long long id = static_cast<long long>(e.fingerId);
    if (e.type == SDL_FINGERDOWN) {
        if (fingerDown_) return;
        fingerDown_ = true;
        fingerId_ = id;
        feed(InputEvent::touch(Kind::Down, fingerToDesign(e.x, e.y)));
        return;
    }
    if (!fingerDown_ || id != fingerId_) return;
    if (e.type == SDL_FINGERMOTION) {
        feed(InputEvent::touch(Kind::Move, fingerToDesign(e.x, e.y)));
    } else if (e.type == SDL_FINGERUP) {
        fingerDown_ = false;
        feed(InputEvent::touch(Kind::Up, fingerToDesign(e.x, e.y)));
    }
}

void SdlInput::resized()
{
    Renderer* renderer = Director::getInstance().getRenderer();
    if (!renderer) return;
    int w = 0, h = 0;
    renderer->backend()->outputSize(w, h);
    // A zero size leaves the last frame size in place.
    if (w > 0 && h > 0) Director::getInstance().setFrameSize(static_cast<float>(w), static_cast<float>(h));
}

bool SdlInput::pollEvents()
{
    // The window may have changed size without telling (fullscreen without a
    // window manager): the pointer maps through the fit the next frame is drawn with.
    resized();
    bool quit = false;
    SDL_Event e;
    while (SDL_PollEvent(&e))
        if (handle(e)) quit = true;
    return quit;
}


bool SdlInput::handle(const SDL_Event& e)
{
    using Kind = InputEvent::Kind;
    if (e.type == SDL_QUIT) return true;
    if (ignoreWindowPlay_) {
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) resized();
        if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F11 && !e.key.repeat)
            run(Command::ToggleFullscreen);
        return false;
    }
    switch (e.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        if (takeFingers_) fingerEvent(e.tfinger);
        break;
    case SDL_MOUSEBUTTONDOWN:
        // The bars show nothing to touch: a press there is no touch (nor is its drag).
        if (e.button.button == SDL_BUTTON_LEFT && !onBar(e.button.x, e.button.y))
            feed(InputEvent::touch(Kind::Down, toDesign(e.button.x, e.button.y)));
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.state & SDL_BUTTON_LMASK) feed(InputEvent::touch(Kind::Move, toDesign(e.motion.x, e.motion.y)));
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) feed(InputEvent::touch(Kind::Up, toDesign(e.button.x, e.button.y)));
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // A key pressed for the options screen's rebinding is the screen's
        // alone; any other goes in (and into a recording) as the game's own
        // key it is bound to, so a replay needs no bindings of its own.
        GameSettings& settings = GameSettings::shared();
        bool fresh = e.type == SDL_KEYDOWN && !e.key.repeat;
        if (fresh && settings.offerKey(e.key.keysym.scancode)) break;
        int code = settings.bindings().keyFor(e.key.keysym.scancode);
        if (code == ControlBindings::kNoKey) break;
        feed(InputEvent::key(code, e.type == SDL_KEYUP ? InputEvent::KeyPhase::Up
                                   : e.key.repeat      ? InputEvent::KeyPhase::Repeat
                                                       : InputEvent::KeyPhase::Down));
        break;
    }
    case SDL_CONTROLLERDEVICEADDED:
        // Plugging in opens the device; what it then sends is what plays.
        run(pads_.handle(e));
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        feed(InputEvent::padRemoved(e.cdevice.which));
        break;
    case SDL_CONTROLLERAXISMOTION:
        feed(InputEvent::padAxis(e.caxis.which, e.caxis.axis, e.caxis.value));
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        GameSettings& settings = GameSettings::shared();
        bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
        if (down && settings.offerPadButton(e.cbutton.button)) break;
        int button = settings.bindings().padButtonFor(e.cbutton.button);
        if (button != ControlBindings::kNoButton) feed(InputEvent::padButton(e.cbutton.which, button, down));
        break;
    }
    case SDL_WINDOWEVENT:
        windowEvent(e.window.event);
        break;
    default:
        break;
    }
    return false;
}

void SdlInput::feed(const InputEvent& e)
{
    using Kind = InputEvent::Kind;
    // Minimising a window also takes its focus: the game hears each change once.
    if ((e.kind == Kind::Background && background_) || (e.kind == Kind::Foreground && !background_)) return;
    if (listener_) listener_(e);
    switch (e.kind) {
    case Kind::Down:
        setLastInputDevice(InputDevice::Touch);
        controls_.fingerUsed();
        finger_.down(e.point);
        break;
    case Kind::Move: finger_.move(e.point); break;
    case Kind::Up: finger_.up(e.point); break;
    case Kind::Key:
        if (e.value != static_cast<int>(InputEvent::KeyPhase::Up)) setLastInputDevice(InputDevice::Keyboard);
        key(e);
        break;
    case Kind::PadButton:
        if (e.value) setLastInputDevice(InputDevice::Gamepad);
        padEvent(e);
        break;
    case Kind::PadAxis:
    case Kind::PadRemoved: padEvent(e); break;
    case Kind::Background:
        // Keys let go while another window has the keyboard never report it.
        keys_.releaseAll();
        toBackground();
        break;
    case Kind::Foreground: toForeground(); break;
    }
}

// Rebuilds the SDL event from the InputEvent, so live, scripted and replayed keys reach keys_ by
// the same path. Codes outside SDL's scancode range are dropped before the cast.
void SdlInput::key(const InputEvent& e)
{
    if (e.code < 0 || e.code >= SDL_NUM_SCANCODES) return;
    SDL_KeyboardEvent sdl{};
    bool up = e.value == static_cast<int>(InputEvent::KeyPhase::Up);
    sdl.type = up ? SDL_KEYUP : SDL_KEYDOWN;
    sdl.state = up ? SDL_RELEASED : SDL_PRESSED;
    sdl.repeat = e.value == static_cast<int>(InputEvent::KeyPhase::Repeat);
    sdl.keysym.scancode = static_cast<SDL_Scancode>(e.code);
    run(keys_.handle(sdl));
}

// Does for pads what key() does for keys. feed() sends just three kinds here, so the default case
// is a removal.
void SdlInput::padEvent(const InputEvent& e)
{
    SDL_Event sdl{};
    switch (e.kind) {
    case InputEvent::Kind::PadAxis:
        sdl.type = SDL_CONTROLLERAXISMOTION;
        sdl.caxis.which = e.pad;
        sdl.caxis.axis = static_cast<Uint8>(e.code);
        sdl.caxis.value = static_cast<Sint16>(e.value);
        break;
    case InputEvent::Kind::PadButton:
        sdl.type = e.value ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        sdl.cbutton.which = e.pad;
        sdl.cbutton.button = static_cast<Uint8>(e.code);
        sdl.cbutton.state = e.value ? SDL_PRESSED : SDL_RELEASED;
        break;
    default:
        sdl.type = SDL_CONTROLLERDEVICEREMOVED;
        sdl.cdevice.which = e.pad;
        break;
    }
    run(pads_.handle(sdl));
}

// Fullscreen concerns the window and is handled here; without a window it does nothing.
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
    // Held keys and sticks add up: (1, 0) and (-1, 0) cancel, while two to the right give (2, 0),
    // passed on unshortened.
    controls_.steer(dt, Vec2(keys.x + pads.x, keys.y + pads.y));
}

void SdlInput::windowEvent(int event)
{
    switch (event) {
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
        feed(InputEvent::background());
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        feed(InputEvent::foreground());
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        resized();
        break;
    default:
        break;
    }
}

// The flag changes first, so inBackground() is already true while the app is told, and the sound
// has been paused by then too.
void SdlInput::toBackground()
{
    background_ = true;
    Audio::getInstance().pauseAll();
    if (app_) app_->applicationDidEnterBackground();
}

void SdlInput::toForeground()
{
    background_ = false;
    Audio::getInstance().resumeAll();
    if (app_) app_->applicationWillEnterForeground();
}
