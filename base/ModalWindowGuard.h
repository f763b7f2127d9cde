// Marks a modal window of the program (a message box, a set-up dialog) while it
// is open. Its own message loop lets posted commands and timer ticks run; they
// look here and keep their hands off the program while one is open.
#pragma once

namespace diag {

bool Main_ModalWindowOpen();

// Runs each time the last open modal window has closed; nullptr for nothing.
void Main_SetModalWindowsClosedHandler(void (*handler)());

class ModalWindowGuard {
public:
    ModalWindowGuard();
    ~ModalWindowGuard();
    ModalWindowGuard(const ModalWindowGuard&) = delete;
    ModalWindowGuard& operator=(const ModalWindowGuard&) = delete;
};

}  // namespace diag
