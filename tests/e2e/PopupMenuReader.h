// Reads the popup menu that a menu window (class #32768) of the program under
// test shows, through the probe DLL loaded into the program for the moment.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace e2e {

struct MenuItem {
    int id = 0;
    std::wstring text;
    bool enabled = false;
    bool operator==(const MenuItem&) const = default;
};

// Throws when the menu cannot be read.
std::vector<MenuItem> ReadPopupMenu(HWND menuWindow);

}  // namespace e2e
