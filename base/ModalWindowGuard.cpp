/*
 * Counts open modal windows, so nested ones act as one until the last closes.
 */
#include "base/ModalWindowGuard.h"

namespace diag {

namespace {
int openModalWindows = 0;
void (*closedHandler)() = nullptr;
}  // namespace

bool Main_ModalWindowOpen() { return openModalWindows > 0; }

void Main_SetModalWindowsClosedHandler(void (*handler)()) { closedHandler = handler; }

ModalWindowGuard::ModalWindowGuard() { ++openModalWindows; }

ModalWindowGuard::~ModalWindowGuard() {
    // The count is already 0 here, so the handler sees Main_ModalWindowOpen() as false.
    if (--openModalWindows == 0 && closedHandler != nullptr) {
        closedHandler();
    }
}

}  // namespace diag
