/*
 * Counts live BusyPointer objects in TheCoreState.busyDepth and tells the view only when the depth
 * leaves 0 or returns to it, so a nested object changes nothing on screen.
 */
#include "core/BusyPointer.h"

#include "core/CoreState.h"

namespace diag {

void Main_SetBusyPointerView(BusyPointerView* view) { TheCoreState.busyPointerView = view; }

BusyPointer::BusyPointer() {
    if (TheCoreState.busyDepth++ == 0 && TheCoreState.busyPointerView != nullptr) {
        TheCoreState.busyPointerView->SetBusyPointer(true);
    }
}

BusyPointer::~BusyPointer() {
    if (--TheCoreState.busyDepth == 0 && TheCoreState.busyPointerView != nullptr) {
        TheCoreState.busyPointerView->SetBusyPointer(false);
    }
}

}  // namespace diag
