#include "base/ModalWindowGuard.h"

#include "base/BaseState.h"

namespace diag {

bool Main_ModalWindowOpen() { return TheBaseState.openModalWindows > 0; }

void Main_SetModalWindowsClosedHandler(void (*handler)()) { TheBaseState.modalWindowsClosed = handler; }

ModalWindowGuard::ModalWindowGuard() { ++TheBaseState.openModalWindows; }

ModalWindowGuard::~ModalWindowGuard() {
    if (--TheBaseState.openModalWindows == 0 && TheBaseState.modalWindowsClosed != nullptr) {
        TheBaseState.modalWindowsClosed();
    }
}

}  // namespace diag
