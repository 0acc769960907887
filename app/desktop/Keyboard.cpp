/*
 * Turns raw key events into commands while remembering which steering keys are held, so a key
 * press can both move the focus once and steer for as long as it stays down.
 */
#include "Keyboard.h"

using namespace engine;

Command Keyboard::handle(const SDL_KeyboardEvent& key)
{
    bool down = key.type == SDL_KEYDOWN;
    Way way = kWays;
    bool arrow = true;
    switch (key.keysym.scancode) {
    case SDL_SCANCODE_LEFT: way = Left; break;
    case SDL_SCANCODE_RIGHT: way = Right; break;
    case SDL_SCANCODE_UP: way = Up; break;
    case SDL_SCANCODE_DOWN: way = Down; break;
    case SDL_SCANCODE_A: way = Left; arrow = false; break;
    case SDL_SCANCODE_D: way = Right; arrow = false; break;
    case SDL_SCANCODE_W: way = Up; arrow = false; break;
    case SDL_SCANCODE_S: way = Down; arrow = false; break;
    default: break;
    }
    // Releases get this far too: the held state must be cleared even though a release asks for no
    // command.
    if (way != kWays) {
        (arrow ? arrows_ : letters_)[way] = down;
        if (!down) return Command::None;
        // Indexed by Way, so the order must match that enum.
        static constexpr Command kMoves[kWays] = {Command::FocusLeft, Command::FocusRight, Command::FocusUp,
                                                  Command::FocusDown};
        return kMoves[way];
    }
    // Auto-repeat is dropped from here on, so holding Space confirms once.
    if (!down || key.repeat) return Command::None;
    switch (key.keysym.scancode) {
    case SDL_SCANCODE_SPACE: return Command::SlayOrConfirm;
    case SDL_SCANCODE_X: return Command::SuperAttack;
    case SDL_SCANCODE_P:
    case SDL_SCANCODE_ESCAPE: return Command::PauseOrBack;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return Command::Confirm;
    case SDL_SCANCODE_F1:
    case SDL_SCANCODE_MENU: return Command::Menu;
    case SDL_SCANCODE_F11: return Command::ToggleFullscreen;
    default: return Command::None;
    }
}

Vec2 Keyboard::direction() const
{
    // Opposite keys cancel to 0, while Left and A together still count as one.
    auto held = [this](Way w) { return arrows_[w] || letters_[w] ? 1.0f : 0.0f; };
    return Vec2(held(Right) - held(Left), held(Up) - held(Down));
}

void Keyboard::releaseAll()
{
    for (int w = 0; w < kWays; ++w) arrows_[w] = letters_[w] = false;
}
