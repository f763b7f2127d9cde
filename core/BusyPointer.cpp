#include "core/BusyPointer.h"

namespace diag {

namespace {
BusyPointerView* busyPointerView = nullptr;
int busyDepth = 0;  // nested procedures keep the pointer busy until the outermost ends
}  // namespace

void Main_SetBusyPointerView(BusyPointerView* view) { busyPointerView = view; }

BusyPointer::BusyPointer() {
    if (busyDepth++ == 0 && busyPointerView != nullptr) {
        busyPointerView->SetBusyPointer(true);
    }
}

BusyPointer::~BusyPointer() {
    if (--busyDepth == 0 && busyPointerView != nullptr) {
        busyPointerView->SetBusyPointer(false);
    }
}

}  // namespace diag
