// The probe DLL: runs on a thread of the program under test.
#include "MenuProbe.h"

#include <algorithm>
#include <iterator>

extern "C" __declspec(dllexport) DWORD WINAPI ReadPopupMenu(void* parameter) {
    auto* block = static_cast<e2e::MenuProbeBlock*>(parameter);
    block->count = GetMenuItemCount(block->menu);
    // A menu of 10 items leaves count at 10 while 8 are copied, so the caller can tell that the
    // list is cut. A count of -1 from an unreadable menu skips the loop and goes back as it is.
    const int read = std::min(block->count, static_cast<int>(std::size(block->items)));
    for (int position = 0; position < read; ++position) {
        e2e::MenuProbeItem& item = block->items[position];
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_ID | MIIM_STATE | MIIM_STRING;
        info.dwTypeData = item.text;
        // The call replaces cch with the length of the text, so the buffer's size is set afresh
        // for the next item.
        info.cch = static_cast<UINT>(std::size(item.text));
        if (!GetMenuItemInfoW(block->menu, static_cast<UINT>(position), TRUE, &info)) {
            block->count = -1;
            return 1;
        }
        item.id = info.wID;
        item.state = info.fState;
    }
    return 0;
}
