#pragma once

// The score board layout, shown by the menu as its score board and by the
// battle as its result board: the file, the key its animations play by, and
// the tags of its parts.
namespace score_board {
constexpr const char* kFile = "rateLayer/rateLayer_1.ExportJson";
constexpr const char* kKey = "rateLayer_1.ExportJson";
constexpr int kFirstBestTag = 100; // the best scores' labels, best first
constexpr int kBestShown = 7;
constexpr int kThisScoreTag = 109; // the score just flown (hidden in the menu)
constexpr int kGoTag = 114;        // menu: on to the plane selection; battle: play again
} // namespace score_board
