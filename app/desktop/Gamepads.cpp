/*
 * Turns SDL controller events into two outputs: a Command returned at once for a press or focus
 * step, and held stick and d-pad state that direction() sums when asked. Both rest on the map of
 * pads, keyed by joystick instance id, which handle() updates with each event. The map owns the
 * opened controllers, so unplugging and destruction close them by hand.
 */
#include "Gamepads.h"

#include <cmath>

#include "engine/base/Log.h"

using namespace engine;

namespace {
constexpr float kAxisFull = 32767.0f;
}

Gamepads::~Gamepads()
{
    for (auto& entry : pads_)
        if (entry.second.controller) SDL_GameControllerClose(entry.second.controller);
}

Vec2 Gamepads::stickDirection(float x, float y)
{
    // Past this test length is above zero, so the divisions below are defined. A stick at (0.625,
    // 0) gives tilt (0.625 - 0.25) / 0.75 = 0.5; a corner push longer than 1 is capped at 1.
    float length = std::sqrt(x * x + y * y);
    if (length <= kDeadZone) return Vec2();
    float tilt = std::fmin(1.0f, (length - kDeadZone) / (1.0f - kDeadZone));
    return Vec2(x / length * tilt, -y / length * tilt);
}

Command Gamepads::handle(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
        // For an added device SDL puts a device index in which; the other events carry the
        // instance id that keys the map.
        plugged(e.cdevice.which);
        return Command::None;
    case SDL_CONTROLLERDEVICEREMOVED:
        unplugged(e.cdevice.which);
        return Command::None;
    case SDL_CONTROLLERAXISMOTION: {
        Pad& pad = pads_[e.caxis.which];
        float v = static_cast<float>(e.caxis.value) / kAxisFull;
        // SDL's lowest value, -32768, divides to just below -1, hence the clamp.
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) pad.stickX = std::fmax(-1.0f, v);
        else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) pad.stickY = std::fmax(-1.0f, v);
        else return Command::None;
        return stickFocus(pad);
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        return button(pads_[e.cbutton.which], e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
    default:
        return Command::None;
    }
}

void Gamepads::plugged(int deviceIndex)
{
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        log("gamepad %d: cannot open it (%s)", deviceIndex, SDL_GetError());
        return;
    }
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    Pad& pad = pads_[id];
    // An entry made earlier by an axis or button event has no controller yet, so it is filled in
    // and keeps its stick and button state.
    if (pad.controller) {
        SDL_GameControllerClose(controller); // announced twice: already open
        return;
    }
    pad.controller = controller;
    const char* name = SDL_GameControllerName(controller);
    log("gamepad connected: %s", name ? name : "(unnamed)");
}

void Gamepads::unplugged(SDL_JoystickID id)
{
    auto it = pads_.find(id);
    if (it == pads_.end()) return;
    if (it->second.controller) SDL_GameControllerClose(it->second.controller);
    // Erasing also drops held directions, so a pad pulled out mid-push stops steering.
    pads_.erase(it);
    log("gamepad disconnected");
}

Command Gamepads::stickFocus(Pad& pad)
{
    const float x = std::fabs(pad.stickX), y = std::fabs(pad.stickY);
    const float tilt = std::fmax(x, y);
    // Two thresholds keep a wavering stick from repeating: 0.7 steps, 0.5 does nothing, 0.3
    // rearms, and 0.6 steps again.
    if (tilt < kFocusRest) pad.stickStepped = false;
    if (pad.stickStepped || tilt < kFocusPush) return Command::None;
    pad.stickStepped = true;
    // The way it leans most; SDL's y grows downwards.
    if (x >= y) return pad.stickX < 0 ? Command::FocusLeft : Command::FocusRight;
    return pad.stickY < 0 ? Command::FocusUp : Command::FocusDown;
}

Command Gamepads::button(Pad& pad, Uint8 button, bool pressed)
{
    const auto dpad = [pressed](bool& held, Command move) {
        // Releases must be stored too, or direction() would go on counting the key as held.
        held = pressed;
        return pressed ? move : Command::None;
    };
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return dpad(pad.up, Command::FocusUp);
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return dpad(pad.down, Command::FocusDown);
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return dpad(pad.left, Command::FocusLeft);
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return dpad(pad.right, Command::FocusRight);
    default: break;
    }
    if (!pressed) return Command::None;
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return Command::SlayOrConfirm;
    case SDL_CONTROLLER_BUTTON_B: return Command::PauseOrBack;
    case SDL_CONTROLLER_BUTTON_X:
    case SDL_CONTROLLER_BUTTON_Y: return Command::SuperAttack;
    case SDL_CONTROLLER_BUTTON_START: return Command::PauseOrConfirm;
    default: return Command::None;
    }
}

Vec2 Gamepads::direction() const
{
    Vec2 sum;
    for (const auto& entry : pads_) {
        const Pad& pad = entry.second;
        Vec2 stick = stickDirection(pad.stickX, pad.stickY);
        // Opposite d-pad keys cancel out, while stick and d-pad together can reach 2 on an axis.
        sum.x += stick.x + (pad.right ? 1.0f : 0.0f) - (pad.left ? 1.0f : 0.0f);
        sum.y += stick.y + (pad.up ? 1.0f : 0.0f) - (pad.down ? 1.0f : 0.0f);
    }
    return sum;
}

int Gamepads::connected() const
{
    int n = 0;
    for (const auto& entry : pads_)
        if (entry.second.controller) ++n;
    return n;
}
