/*
 * Reads a menu by copying a block into the program, running the probe on it and copying it back,
 * then turns the raw items into MenuItem values. The count starts at a value the probe cannot
 * produce, so a block that comes back untouched is noticed.
 */
#include "PopupMenuReader.h"

#include "MenuProbe.h"
#include "ProbeInProcess.h"
#include "RemoteBuffer.h"

#include <iterator>
#include <stdexcept>

namespace e2e {

namespace {

constexpr int kNotRead = -2;  // GetMenuItemCount gives -1 at worst

}  // namespace

std::vector<MenuItem> ReadPopupMenu(HWND menuWindow) {
    MenuProbeBlock block{};
    block.count = kNotRead;
    block.menu = reinterpret_cast<HMENU>(SendMessageW(menuWindow, MN_GETHMENU, 0, 0));
    ProbeInProcess probe(menuWindow);
    RemoteBuffer remote(menuWindow, sizeof(block));
    remote.Write(&block, sizeof(block));
    probe.Run(ProbeFunction::ReadPopupMenu, remote.Address());
    remote.Read(&block, sizeof(block));
    if (block.count == kNotRead) {
        throw std::runtime_error("the probe did not run in the program");
    }
    // A menu with more items than the block holds is refused, not cut short: the probe reports the
    // full count but fills only the first 12.
    if (block.count < 0 || block.count > static_cast<int>(std::size(block.items))) {
        throw std::runtime_error("the popup menu cannot be read");
    }
    std::vector<MenuItem> items;
    for (int position = 0; position < block.count; ++position) {
        const MenuProbeItem& item = block.items[position];
        items.push_back({static_cast<int>(item.id), item.text, (item.state & MFS_DISABLED) == 0});
    }
    return items;
}

}  // namespace e2e
