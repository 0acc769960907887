#pragma once

// Widget tags of the panels the battle layer shows itself, the revive offer
// and the result board: named once for the battle and for the host, whose
// autoplay pilot presses them.
constexpr int kReviveButtonTag = 60, kGiveUpButtonTag = 59, kRevivesLeftImageTag = 58;
constexpr int kPlayAgainButtonTag = 114;
