#pragma once

namespace engine::ui {
class DigitLabel;
}

// The layout files the HUD builds its screens from, and the keys their
// animations are played by (the file name without its folder).
namespace hudlayout {
constexpr const char* kHud = "gameIng/gameIng_1.ExportJson";
constexpr const char* kHudKey = "gameIng_1.ExportJson";
constexpr const char* kPause = "gameIng/gameIng_2.ExportJson";
constexpr const char* kPauseKey = "gameIng_2.ExportJson";
constexpr const char* kAnnounce = "gameIng/gameIng_3.ExportJson";
constexpr const char* kAnnounceKey = "gameIng_3.ExportJson";
// The super-attack offer; built a second time as the not-enough-coins notice.
constexpr const char* kBs = "gameIng/gameIng_7.ExportJson";
constexpr const char* kBsKey = "gameIng_7.ExportJson";
} // namespace hudlayout

/// Shows a number on a digit label; nothing for a missing label.
void hudShowNumber(engine::ui::DigitLabel* label, int value);
