/*
 * Builds the menu bar from the rows of kMenuBar and puts it on a window. Ownership moves upwards,
 * from popup to bar to window, and a failure destroys whatever has not yet been handed on. bar_ is
 * set only once the window has the bar, so SetEnabled does nothing before Attach succeeds.
 */
#include "ui/win32/MainMenu.h"

#include "base/win32/AnsiText.h"
#include "ui/MenuTable.h"

namespace diag {

namespace {

std::wstring ItemText(const MenuItemRow& item) {
    std::wstring text = WideFromAnsi(item.caption);
    if (item.shortcut != nullptr) {
        // The tab puts the shortcut in the menu's own right-hand column.
        text += L"\t" + WideFromAnsi(item.shortcut);
    }
    return text;
}

HMENU NewMenu(const MenuRow& row) {
    HMENU menu = CreatePopupMenu();
    if (menu == nullptr) {
        return nullptr;
    }
    for (int position = 0; position < row.count; ++position) {
        const MenuItemRow& item = row.items[static_cast<std::size_t>(position)];
        // An id of 0 marks a separator.
        const bool added = item.id == 0
                               ? AppendMenuW(menu, MF_SEPARATOR, 0, nullptr)
                               : AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(item.id), ItemText(item).c_str());
        if (!added) {
            DestroyMenu(menu);
            return nullptr;
        }
    }
    return menu;
}

}  // namespace

bool MainMenu::Attach(HWND window) {
    HMENU bar = CreateMenu();
    if (bar == nullptr) {
        return false;
    }
    for (const MenuRow& row : kMenuBar) {
        HMENU menu = NewMenu(row);
        if (menu == nullptr ||
            !AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(menu), WideFromAnsi(row.caption).c_str())) {
            // A popup that was not appended does not belong to the bar, so destroying the bar
            // would leave it behind.
            if (menu != nullptr) {
                DestroyMenu(menu);
            }
            DestroyMenu(bar);
            return false;
        }
    }
    if (!SetMenu(window, bar)) {
        DestroyMenu(bar);
        return false;
    }
    bar_ = bar;
    return true;
}

void MainMenu::SetEnabled(CommandId id, bool enabled) {
    if (bar_ != nullptr) {
        EnableMenuItem(bar_, static_cast<UINT>(id), MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
    }
}

}  // namespace diag
