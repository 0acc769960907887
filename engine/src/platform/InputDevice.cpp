/*
 * Remembers the input device last set, shared program-wide; Touch until one is set.
 */
#include "engine/platform/InputDevice.h"

namespace engine {

namespace {
InputDevice lastDevice = InputDevice::Touch;
}

void setLastInputDevice(InputDevice device) { lastDevice = device; }

InputDevice lastInputDevice() { return lastDevice; }

} // namespace engine
