// A popup menu as read inside the program that shows it: menus cannot be read
// from another process, so the driver hooks the probe DLL into the program and
// has ReadPopupMenuHere run there on a block in the program's memory.
#pragma once

#include <windows.h>

namespace e2e {

struct MenuProbeItem {
    UINT id;
    UINT state;  // MFS_ flags
    wchar_t text[64];
};

struct MenuProbeBlock {
    HMENU menu;  // in: the menu to read
    int count;   // out: its items, -1 when it cannot be read
    MenuProbeItem items[12];
};

// In the probe DLL, on the menu's thread: fills the block's count and items.
void ReadPopupMenuHere(MenuProbeBlock& block);

}  // namespace e2e
