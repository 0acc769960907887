#pragma once

namespace engine {
class Node;
}

/// Fills the text label named "controls" below `root` (the about page, the
/// help pages) with the controls of what the player last played with: touch,
/// keyboard or game pad, from the text table ("controlsTouch",
/// "controlsKeyboard", "controlsGamepad"). A layout without the label, or a
/// text table without the text, shows nothing more.
void showControls(engine::Node* root);
