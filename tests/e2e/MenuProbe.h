// A popup menu as read inside the program that shows it: menus cannot be read
// from another process, so the driver loads the probe DLL into the program and
// runs ReadPopupMenu there on a block in the program's memory.
#pragma once

#include <windows.h>

namespace e2e {

inline constexpr char kMenuProbeDll[] = "tarvexdiag_menuprobe.dll";
inline constexpr char kReadPopupMenu[] = "ReadPopupMenu@4";

struct MenuProbeItem {
    UINT id;
    UINT state;  // MFS_ flags
    wchar_t text[64];
};

struct MenuProbeBlock {
    HMENU menu;  // in: the menu to read
    int count;   // out: its items, -1 when it cannot be read
    MenuProbeItem items[8];
};

}  // namespace e2e
