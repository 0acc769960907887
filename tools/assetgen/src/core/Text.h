#pragma once
#include <string>

#include "core/Color.h"
#include "core/Paint.h"
#include "core/Surface.h"

namespace assetgen {

// How a line of text is drawn into an image: the game's lettering is a bold
// face with a vertical gradient, a dark outline and an optional coloured glow.
struct TextStyle {
    std::string family = "DejaVu Sans";
    bool bold = true;
    bool italic = false;
    double size = 24;         // pixel height of the em box
    Color top = Color(1, 1, 1);
    Color bottom = Color(0.8, 0.9, 1.0);
    Color outline = Color(0.02, 0.05, 0.12, 0.95);
    double outlineWidth = 3;  // 0: none
    Color glow = Color(0, 0, 0, 0);
    double glowRadius = 0;
    double letterSpacing = 0; // extra pixels between letters
    int wrapWidth = -1;       // wrap lines at this width (pixels), centred
    bool leftAligned = false; // wrapped lines start at the left edge instead
    double lineSpacing = 1.0;
};

/// Renders text into a tight surface (with room for outline and glow).
Surface renderText(const std::string& text, const TextStyle& style);
/// Renders text and paints it centred at (cx, cy) on `dst`.
void drawTextCentered(Surface& dst, const std::string& text, const TextStyle& style, double cx, double cy);
/// Renders text and paints it with its left edge at x, vertically centred at cy.
void drawTextLeft(Surface& dst, const std::string& text, const TextStyle& style, double x, double cy);
/// Width and height the rendered text would have.
void measureText(const std::string& text, const TextStyle& style, int& w, int& h);

} // namespace assetgen
