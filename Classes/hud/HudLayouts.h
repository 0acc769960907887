#pragma once
#include <string>

namespace engine::ui {
class DigitLabel;
}

// The layout files the HUD builds its screens from, and the keys their
// animations are played by (the file name without its folder). The keys are
// strings made once: banners and warnings play all battle long.
namespace hudlayout {
constexpr const char* kHud = "gameIng/gameIng_1.ExportJson";
inline const std::string kHudKey = "gameIng_1.ExportJson";
constexpr const char* kPause = "gameIng/gameIng_2.ExportJson";
inline const std::string kPauseKey = "gameIng_2.ExportJson";
constexpr const char* kAnnounce = "gameIng/gameIng_3.ExportJson";
inline const std::string kAnnounceKey = "gameIng_3.ExportJson";
// The super-attack offer; built a second time as the not-enough-coins notice.
constexpr const char* kBs = "gameIng/gameIng_7.ExportJson";
inline const std::string kBsKey = "gameIng_7.ExportJson";
} // namespace hudlayout

/// Shows a number on a digit label; nothing for a missing label.
void hudShowNumber(engine::ui::DigitLabel* label, int value);
