/*
 * Owns the popup menu, fills it from kChannelPopupCommands and shows it. Create must come first;
 * until then SetEnabled and Show do nothing.
 */
#include "ui/win32/ChannelPopup.h"

#include "base/RuntimeFailure.h"
#include "base/win32/AnsiText.h"

namespace diag {

ChannelPopup::~ChannelPopup() {
    if (menu_ != nullptr) {
        // The menu belongs to no window, so nothing else destroys it.
        DestroyMenu(menu_);
    }
}

void ChannelPopup::Create() {
    menu_ = CreatePopupMenu();
    if (menu_ == nullptr) {
        throw ObjectNotSet();
    }
    for (const CommandRow& row : kChannelPopupCommands) {
        if (!AppendMenuW(menu_, MF_STRING, static_cast<UINT_PTR>(row.id), WideFromAnsi(row.caption).c_str())) {
            throw ObjectNotSet();
        }
    }
}

void ChannelPopup::SetEnabled(CommandId id, bool enabled) {
    if (menu_ != nullptr) {
        EnableMenuItem(menu_, static_cast<UINT>(id), MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
    }
}

void ChannelPopup::Show(HWND owner, const POINT* place) {
    POINT cursor{};
    // The mouse position is asked for only when no place is given.
    if (menu_ == nullptr || (place == nullptr && !GetCursorPos(&cursor))) {
        return;
    }
    if (place != nullptr) {
        cursor = *place;
    }
    // The menu closes properly only when its owner is in front.
    SetForegroundWindow(owner);
    // Without TPM_RETURNCMD the choice is sent to owner as a message, carrying the row's id.
    TrackPopupMenu(menu_, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, owner, nullptr);
    // An empty message makes the owner's queue turn over, which a popup needs to close properly.
    PostMessageW(owner, WM_NULL, 0, 0);
}

}  // namespace diag
