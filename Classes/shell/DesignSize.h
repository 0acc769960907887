#pragma once

/// The design screen every position in the game is given on, in points
/// (origin bottom-left, y up); it is stretched over the device's screen on
/// both axes.
constexpr float kDesignWidth = 480;
constexpr float kDesignHeight = 800;
