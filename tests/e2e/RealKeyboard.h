// Keys as a user presses them: input through the window system's input queue
// (SendInput), so that it reaches the window with the keyboard focus.
#pragma once

#include <windows.h>

#include <initializer_list>

namespace e2e {

// Presses the keys in order and lets them go in the reverse order (Shift+F10 is
// {VK_SHIFT, VK_F10}); returns once the input queue has taken them.
void PressKeys(std::initializer_list<WORD> keys);

}  // namespace e2e
