/*
 * Feeds mouse input into the system's own queue with SendInput, so the real pointer moves and the
 * input is routed as a user's would be, not posted to a chosen window. Points are screen pixels.
 * The actions run through SendAndWait, which sends one event and then waits for the cursor to
 * reach its point. A drag is PressLeft, MoveInSteps and ReleaseLeft, in that order; a failure is
 * thrown as a runtime_error.
 */
#include "RealMouse.h"

#include <chrono>
#include <stdexcept>
#include <thread>

namespace e2e {

namespace {

using namespace std::chrono_literals;

constexpr int kDragSteps = 8;

// Absolute positions are 0..65535 over the primary screen; the rounding lands on the pixel.
LONG Normalized(LONG pixel, int extent) { return static_cast<LONG>((pixel * 65536 + extent - 1) / extent); }

void Send(DWORD flags, POINT at) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    // On a screen 1920 wide, pixel 100 becomes (6553600 + 1919) / 1920 = 3414, which scales back
    // to 100.02 and so to pixel 100.
    input.mi.dx = Normalized(at.x, GetSystemMetrics(SM_CXSCREEN));
    input.mi.dy = Normalized(at.y, GetSystemMetrics(SM_CYSCREEN));
    input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    if (SendInput(1, &input, sizeof(input)) != 1) {
        throw std::runtime_error("SendInput refused the mouse input");
    }
}

bool CursorAt(POINT point) {
    POINT cursor{};
    return GetCursorPos(&cursor) && cursor.x == point.x && cursor.y == point.y;
}

// The input queue works on its own time: wait until the cursor is where it was sent.
void WaitForCursor(POINT point) {
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (!CursorAt(point)) {
        if (std::chrono::steady_clock::now() > end) {
            throw std::runtime_error("the mouse pointer did not arrive");
        }
        std::this_thread::sleep_for(5ms);
    }
}

// The wait confirms the position only: for a button event at the place where the pointer already
// is, it returns at once.
void SendAndWait(DWORD flags, POINT at) {
    Send(flags, at);
    WaitForCursor(at);
}

}  // namespace

// Windows may turn down SetForegroundWindow, so the request is repeated every 20 ms until the
// window is in front or 5 s have passed.
void BringToFront(HWND window) {
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (GetForegroundWindow() != window) {
        if (std::chrono::steady_clock::now() > end) {
            throw std::runtime_error("the window does not come to the front");
        }
        SetForegroundWindow(window);
        std::this_thread::sleep_for(20ms);
    }
}

void MoveMouse(POINT to) { SendAndWait(0, to); }

void Click(POINT at, MouseButton button) {
    const bool left = button == MouseButton::Left;
    MoveMouse(at);
    SendAndWait(left ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_RIGHTDOWN, at);
    SendAndWait(left ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_RIGHTUP, at);
}

// Leaves the button held down, so ReleaseLeft must follow.
void PressLeft(POINT at) {
    MoveMouse(at);
    SendAndWait(MOUSEEVENTF_LEFTDOWN, at);
}

void MoveInSteps(POINT from, POINT to) {
    for (int step = 1; step <= kDragSteps; ++step) {
        // Step 0 is left out because the pointer is at the start already, and step 8 lands exactly
        // on the end. From x 10 to 30 the first step gives 10 + 20 * 1 / 8 = 12.
        const POINT between{from.x + (to.x - from.x) * step / kDragSteps, from.y + (to.y - from.y) * step / kDragSteps};
        SendAndWait(0, between);
    }
}

void ReleaseLeft(POINT at) { SendAndWait(MOUSEEVENTF_LEFTUP, at); }

}  // namespace e2e
