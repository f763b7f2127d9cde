/*
 * Drives the mouse with absolute SendInput events and, after moves and button changes, waits until
 * the cursor stands where it was sent. Clicks and drags are built from SendAndWait, while double
 * clicks and wheel turns go out through SendAll. ClickStrayed also runs a PointerWatch, whose hook
 * thread records the mouse events during the click, and searches that record afterwards.
 */
#include "RealMouse.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace e2e {

namespace {

using namespace std::chrono_literals;

// Several moves instead of one jump, so that the program sees the pointer travel during a drag.
constexpr int kDragSteps = 8;
// On a busy machine the window system takes input seconds late (5 s were seen to pass):
// as long as the driver waits for any answer.
constexpr auto kInputTime = 15s;

// Absolute positions are 0..65535 over the primary screen; the rounding lands on the pixel.
LONG Normalized(LONG pixel, int extent) { return static_cast<LONG>((pixel * 65536 + extent - 1) / extent); }

// Each event carries its position along with its flags, so a button change or wheel turn happens
// at the given point even if the pointer was moved since the last event.
INPUT MouseInput(DWORD flags, POINT at, DWORD data = 0) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    // On a screen 1920 wide, pixel 100 becomes (6553600 + 1919) / 1920 = 3414, and 3414 * 1920 /
    // 65536 gives 100 again. Rounded down it would be 3413, which leads back to pixel 99.
    input.mi.dx = Normalized(at.x, GetSystemMetrics(SM_CXSCREEN));
    input.mi.dy = Normalized(at.y, GetSystemMetrics(SM_CYSCREEN));
    input.mi.mouseData = data;
    input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    return input;
}

// All at once, so that nothing comes in between.
void SendAll(std::vector<INPUT> inputs) {
    if (SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) != inputs.size()) {
        throw std::runtime_error("SendInput refused the input");
    }
}

void Send(DWORD flags, POINT at) { SendAll({MouseInput(flags, at)}); }

bool CursorAt(POINT point) {
    POINT cursor{};
    return GetCursorPos(&cursor) && cursor.x == point.x && cursor.y == point.y;
}

// The input queue works on its own time: wait until the cursor is where it was sent.
void WaitForCursor(POINT point) {
    const auto end = std::chrono::steady_clock::now() + kInputTime;
    while (!CursorAt(point)) {
        if (std::chrono::steady_clock::now() > end) {
            throw std::runtime_error("the mouse pointer did not arrive");
        }
        std::this_thread::sleep_for(5ms);
    }
}

void SendAndWait(DWORD flags, POINT at) {
    Send(flags, at);
    WaitForCursor(at);
}

// The mouse input the window system takes, as a low-level hook sees it, on a thread of its
// own: the hook runs in the thread that set it, which must take messages meanwhile.
class PointerWatch {
public:
    // Returns only once the thread has tried to set the hook, so that no input sent afterwards is
    // missed. The wait also keeps ready alive while the thread refers to it, and makes hook_ and
    // threadId_ readable here.
    PointerWatch() {
        std::promise<void> ready;
        thread_ = std::thread([this, &ready] {
            MSG message;
            PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue, for WM_QUIT
            hook_ = SetWindowsHookExW(WH_MOUSE_LL, &PointerWatch::Record, GetModuleHandleW(nullptr), 0);
            threadId_ = GetCurrentThreadId();
            ready.set_value();
            // Nothing is dispatched: the system calls Record while the thread waits in
            // GetMessageW. WM_QUIT makes that return 0 and ends the loop.
            while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            }
            if (hook_ != nullptr) {
                UnhookWindowsHookEx(hook_);
            }
        });
        ready.get_future().wait();
        if (hook_ == nullptr) {
            // The destructor does not run for a constructor that throws, and destroying a thread
            // that was not joined would terminate the process.
            Stop();
            throw std::runtime_error("cannot watch the mouse input");
        }
    }
    ~PointerWatch() { Stop(); }

    struct Event {
        WPARAM message;
        POINT at;
    };
    // Returns a copy made under the lock, as the hook thread may still be adding events.
    std::vector<Event> Events() const {
        std::lock_guard lock(mutex);
        return events;
    }

private:
    // Passes every event on, so watching does not hold back the input. The lock is released before
    // the next hook is called.
    static LRESULT CALLBACK Record(int code, WPARAM message, LPARAM data) {
        if (code == HC_ACTION) {
            std::lock_guard lock(mutex);
            events.push_back({message, reinterpret_cast<const MSLLHOOKSTRUCT*>(data)->pt});
        }
        return CallNextHookEx(nullptr, code, message, data);
    }
    // Joins before clearing, so that no late event lands in the emptied list and the next watch
    // starts with none. The thread removes its hook itself before it ends.
    void Stop() {
        if (thread_.joinable()) {
            PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
            thread_.join();
        }
        std::lock_guard lock(mutex);
        events.clear();
    }

    // Static because the hook procedure gets no pointer to an object; two watches at the same time
    // would therefore mix their events.
    static inline std::mutex mutex;
    static inline std::vector<Event> events;
    std::thread thread_;
    DWORD threadId_ = 0;
    HHOOK hook_ = nullptr;
};

}  // namespace

// Asks again every 20 ms, since the system may refuse or delay a SetForegroundWindow. A window
// already in front returns without a request.
void BringToFront(HWND window) {
    const auto end = std::chrono::steady_clock::now() + kInputTime;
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

// Looks from the press up to, but not including, the release. For a click at (100, 100), the
// record down (100, 100), move (97, 100), up (100, 100) gives true; without the move it gives
// false.
bool ClickStrayed(POINT at, MouseButton button) {
    const WPARAM down = button == MouseButton::Left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN;
    const WPARAM up = button == MouseButton::Left ? WM_LBUTTONUP : WM_RBUTTONUP;
    // Done before the watch starts, so that the way to the point is not recorded.
    MoveMouse(at);
    const PointerWatch watch;
    Click(at, button);
    const std::vector<PointerWatch::Event> events = watch.Events();
    const auto pressed = std::find_if(events.begin(), events.end(), [&](const auto& e) { return e.message == down; });
    // Searches on from the press. Without a press, pressed is already the end and so is released,
    // so the one check below covers both.
    const auto released = std::find_if(pressed, events.end(), [&](const auto& e) { return e.message == up; });
    if (released == events.end()) {
        throw std::runtime_error("the window system did not take the click");
    }
    return std::any_of(pressed, released,
                       [&](const PointerWatch::Event& e) { return e.at.x != at.x || e.at.y != at.y; });
}

void PressLeft(POINT at) {
    MoveMouse(at);
    SendAndWait(MOUSEEVENTF_LEFTDOWN, at);
}

void MoveInSteps(POINT from, POINT to) {
    for (int step = 1; step <= kDragSteps; ++step) {
        // Multiplies before dividing, as the whole-number share step / kDragSteps would be 0 until
        // the last step. From 10 to 50 this gives 15, 20 and so on, and step 8 lands exactly on
        // 50.
        const POINT between{from.x + (to.x - from.x) * step / kDragSteps, from.y + (to.y - from.y) * step / kDragSteps};
        SendAndWait(0, between);
    }
}

void ReleaseLeft(POINT at) { SendAndWait(MOUSEEVENTF_LEFTUP, at); }

// Does not call Click twice: its waits between the events could stretch the pair beyond the
// system's double-click time.
void DoubleClick(POINT at) {
    MoveMouse(at);
    std::vector<INPUT> clicks;
    for (int click = 0; click < 2; ++click) {
        clicks.push_back(MouseInput(MOUSEEVENTF_LEFTDOWN, at));
        clicks.push_back(MouseInput(MOUSEEVENTF_LEFTUP, at));
    }
    SendAll(clicks);
    WaitForCursor(at);
}

void TurnWheel(POINT at, int notches) {
    MoveMouse(at);
    // Turning back works through the unsigned cast: -1 notch becomes 0xFFFFFF88, which the system
    // reads as the signed -120.
    SendAll({MouseInput(MOUSEEVENTF_WHEEL, at, static_cast<DWORD>(notches) * DWORD{WHEEL_DELTA})});
}

}  // namespace e2e
