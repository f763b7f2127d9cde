// The mouse as a user's hand moves it: input through the window system's input
// queue (SendInput), so that hit-testing, capture and the cursor work as they do
// for a user. Coordinates are screen coordinates.
#pragma once

#include <windows.h>

namespace e2e {

enum class MouseButton { Left, Right };

// Puts the window in front, where real input reaches it; throws when it stays behind.
void BringToFront(HWND window);

void MoveMouse(POINT to);
void Click(POINT at, MouseButton button);
// Clicks and tells whether the pointer stood anywhere else while the button was down: now and
// then the X server hands Wine a late pointer position between press and release, and a
// control may take the click for the start of a drag. Throws when the click itself went amiss.
bool ClickStrayed(POINT at, MouseButton button);
// A drag in its three parts, so that the caller can wait for the program between them
// (a program may look at the button's state as it is now, not as it was then).
void PressLeft(POINT at);
void MoveInSteps(POINT from, POINT to);
void ReleaseLeft(POINT at);
// A double click in one go of the input queue.
void DoubleClick(POINT at);
// The wheel turned by notches (forward: above 0) with the pointer at a place.
void TurnWheel(POINT at, int notches);

}  // namespace e2e
