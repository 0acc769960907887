#pragma once

#include "hud/ScoreBoard.h"

// Widget tags of the panels the battle layer shows itself, the revive offer
// and the result board: named once for the battle and for the host, whose
// autoplay pilot presses them.
constexpr int kReviveButtonTag = 60, kGiveUpButtonTag = 59, kRevivesLeftImageTag = 58;

// The battle's names for the parts of its result board, the score board layout.
constexpr const char* kResultLayout = score_board::kFile;
constexpr const char* kResultKey = score_board::kKey;
constexpr int kFirstBestScoreTag = score_board::kFirstBestTag, kShownBestScores = score_board::kBestShown;
constexpr int kThisScoreTag = score_board::kThisScoreTag;
constexpr int kPlayAgainButtonTag = score_board::kGoTag;
