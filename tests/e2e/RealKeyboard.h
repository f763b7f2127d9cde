// Keys as a user's hand presses them: through the window system's input queue
// (SendInput), to the window in front.
#pragma once

#include <windows.h>

#include <initializer_list>

namespace e2e {

// Presses the keys in order and lets them go in reverse (Ctrl+C: {VK_CONTROL, 'C'}).
void PressKeys(std::initializer_list<WORD> keys);

}  // namespace e2e
