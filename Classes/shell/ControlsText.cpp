/*
 * Writes the control hints for the last used input device into a page's "controls" label. A
 * missing label leaves the page untouched, and a missing or empty text hides the label.
 */
#include "shell/ControlsText.h"

#include "engine/platform/InputDevice.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIHelper.h"
#include "persistence/ShowTextData.h"

using namespace engine;

namespace {

const char* textKey(InputDevice device)
{
    switch (device) {
    case InputDevice::Keyboard: return "controlsKeyboard";
    case InputDevice::Gamepad: return "controlsGamepad";
    // Touch shares the final return, which also serves a value outside the three cases.
    case InputDevice::Touch: break;
    }
    return "controlsTouch";
}

} // namespace

void showControls(Node* root)
{
    auto* label = root ? dynamic_cast<ui::TextLabel*>(ui::helper::seekWidgetByName(root, "controls")) : nullptr;
    if (!label) return;
    const char* text = ShowTextData::shareTxtData()->getShowTxt(textKey(lastInputDevice()));
    label->setVisible(text && *text);
    if (text) label->setText(text);
}
