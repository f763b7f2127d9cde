// The probe DLL's reading of a popup menu: runs on the menu's thread in the program under test.
#include "MenuProbe.h"

#include <algorithm>
#include <iterator>

namespace e2e {

void ReadPopupMenuHere(MenuProbeBlock& block) {
    block.count = GetMenuItemCount(block.menu);
    const int read = std::min(block.count, static_cast<int>(std::size(block.items)));
    for (int position = 0; position < read; ++position) {
        MenuProbeItem& item = block.items[position];
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_ID | MIIM_STATE | MIIM_STRING;
        info.dwTypeData = item.text;
        info.cch = static_cast<UINT>(std::size(item.text));
        if (!GetMenuItemInfoW(block.menu, static_cast<UINT>(position), TRUE, &info)) {
            block.count = -1;
            return;
        }
        item.id = info.wID;
        item.state = info.fState;
    }
}

}  // namespace e2e
