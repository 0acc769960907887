/*
 * Turns key events into steering state and one-shot commands. handle() stores the steering keys as
 * held or not held and answers other fresh presses with a Command, while direction() works out the
 * heading from the stored state whenever it is asked.
 */
#include "Keyboard.h"

using namespace engine;

Command Keyboard::handle(const SDL_KeyboardEvent& key)
{
    bool down = key.type == SDL_KEYDOWN;
    switch (key.keysym.scancode) {
    case SDL_SCANCODE_LEFT: arrows_[Left] = down; return Command::None;
    case SDL_SCANCODE_RIGHT: arrows_[Right] = down; return Command::None;
    case SDL_SCANCODE_UP: arrows_[Up] = down; return Command::None;
    case SDL_SCANCODE_DOWN: arrows_[Down] = down; return Command::None;
    case SDL_SCANCODE_A: letters_[Left] = down; return Command::None;
    case SDL_SCANCODE_D: letters_[Right] = down; return Command::None;
    case SDL_SCANCODE_W: letters_[Up] = down; return Command::None;
    case SDL_SCANCODE_S: letters_[Down] = down; return Command::None;
    default: break;
    }
    // Steering keys have already returned above, so their releases still get stored. A held P
    // repeats its key-down event, and without this test the pause would be asked for again and
    // again.
    if (!down || key.repeat) return Command::None;
    switch (key.keysym.scancode) {
    case SDL_SCANCODE_SPACE: return Command::Slay;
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
    auto held = [this](Way w) { return arrows_[w] || letters_[w] ? 1.0f : 0.0f; };
    // Opposite keys cancel: Left with D gives x = 1 - 1 = 0. Right with W gives (1, 1), a diagonal
    // that is longer than 1.
    return Vec2(held(Right) - held(Left), held(Up) - held(Down));
}

void Keyboard::releaseAll()
{
    for (int w = 0; w < kWays; ++w) arrows_[w] = letters_[w] = false;
}
