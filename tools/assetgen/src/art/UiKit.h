#pragma once
#include <string>

#include "core/Surface.h"
#include "core/Text.h"

namespace assetgen {

// The look shared by the HUD, the menus and the panels: dark glass panels
// with a cyan rim, bold lettering, glossy pill buttons.
namespace ui {

enum class Tone { Orange, Cyan, Red, Green, Grey, Gold, Violet };

TextStyle heading(double size);
TextStyle body(double size);
TextStyle label(double size);

/// A glass panel w x h, optionally with a title band.
Surface panel(int w, int h, const std::string& title = "", Tone accent = Tone::Cyan);
/// A pill button; `pressed` is the darker, sunk state.
Surface button(int w, int h, const std::string& text, Tone tone, bool pressed, double textSize = 0);

enum class Icon { Pause, Play, Sound, SoundOff, Music, MusicOff, Back, Close, Help, Home, Trophy, Info, Exit, Star, Check, Gear };
/// A round icon button of diameter d.
Surface iconButton(int d, Icon icon, Tone tone, bool pressed);
/// Draws just the icon glyph, white, centred at (cx, cy) with size s.
void drawIcon(Surface& dst, Icon icon, double cx, double cy, double s, const Color& colour);

/// A digit font image: ten cells of w x h for '0'..'9'.
Surface digitFont(int w, int h, const TextStyle& style);
/// A progress-bar track and its fill.
Surface barFrame(int w, int h);
Surface barFill(int w, int h, const Color& top, const Color& bottom);
/// Text rendered on its own (a label image).
Surface text(const std::string& s, const TextStyle& style);
/// A transparent image.
Surface blank(int w, int h);

Color toneColor(Tone t);

} // namespace ui
} // namespace assetgen
