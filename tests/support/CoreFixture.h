// A test of the core and the layers on it: the device layer's stand-ins, and the busy
// pointer, the tree control and the state rule recorded.
#pragma once

#include "DeviceFixture.h"
#include "FakeCoreViews.h"

#include <string>
#include <vector>

class CoreTest : public DeviceTest {
protected:
    CoreTest();

    // Bench helpers.
    void AddBuses(int count);
    // Selects the node at position, as a click in the tree does.
    void Select(int position);

    // The whole tree as "position:indent text [icon] +expanded" lines.
    std::vector<std::string> TreeLines() const;
    std::string TextAt(int position) const;

    fake::BusyPointer busyPointer;
    fake::TreeControl treeControl;
    fake::ControlState controlState;
};
