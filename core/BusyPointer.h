// The main window's busy (hourglass) pointer while a bus comes up.
#pragma once

namespace diag {

class BusyPointerView {
public:
    virtual ~BusyPointerView() = default;
    virtual void SetBusyPointer(bool busy) = 0;
};

void Main_SetBusyPointerView(BusyPointerView* view);

// Shows the busy pointer for its lifetime; the normal pointer is back on every way out.
class BusyPointer {
public:
    BusyPointer();
    ~BusyPointer();
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

}  // namespace diag
