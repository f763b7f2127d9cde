#include "ui/win32/CommandToolbar.h"

#include "base/RuntimeFailure.h"
#include "base/win32/AnsiText.h"
#include "base/win32/UiFont.h"
#include "base/win32/WindowDpi.h"
#include "ui/win32/IconImageList.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

namespace diag {

namespace {

// The design's gaps at 96 DPI.
constexpr int kButtonPaddingX = 10;
constexpr int kButtonPaddingY = 8;
constexpr int kSeparatorWidth = 8;
constexpr int kBorders = 4;  // above and below the buttons, as the control has them

void Insert(HWND bar, const TBBUTTON& button) {
    // The control answers FALSE when it does not take the button; that becomes an exception.
    if (!SendMessageW(bar, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&button))) {
        throw ObjectNotSet();
    }
}

}  // namespace

void CommandToolbar::Create(HWND parent, int id) {
    bar_ = CreateWindowExW(0, TOOLBARCLASSNAMEW, L"CXCommandBars",
                           WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_LIST | CCS_TOP | CCS_NODIVIDER | CCS_NORESIZE,
                           0, 0, 0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleW(nullptr), nullptr);
    if (bar_ == nullptr) {
        throw ObjectNotSet();
    }
    SendMessageW(bar_, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SetDpi(WindowDpi(parent));
}

void CommandToolbar::SetDpi(unsigned dpi) {
    dpi_ = dpi;
    SendMessageW(bar_, WM_SETFONT, reinterpret_cast<WPARAM>(UiFontForDpi(dpi)), FALSE);
    // The low word is the horizontal gap, the high word the vertical one: 10 and 8 become 15 and
    // 12 at 144 DPI.
    SendMessageW(bar_, TB_SETPADDING, 0,
                 MAKELPARAM(ScaledForDpi(kButtonPaddingX, dpi), ScaledForDpi(kButtonPaddingY, dpi)));
}

void CommandToolbar::SetImages(const IconImageList& images) {
    // The control only uses the image list and does not free it, so images must outlive its use
    // here.
    SendMessageW(bar_, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images.Handle()));
}

void CommandToolbar::AddButton(const CommandRow& row, int imageIndex) {
    if (bar_ == nullptr) {
        throw ObjectNotSet();
    }
    if (row.startsGroup) {
        TBBUTTON separator{};
        separator.fsStyle = BTNS_SEP;
        // In a separator this field is the width in pixels, not a picture: 8 becomes 12 at 144
        // DPI.
        separator.iBitmap = ScaledForDpi(kSeparatorWidth, dpi_);
        Insert(bar_, separator);
    }
    const std::wstring caption = WideFromAnsi(row.caption);
    TBBUTTON button{};
    button.iBitmap = imageIndex;
    button.idCommand = row.id;
    button.fsState = TBSTATE_ENABLED;
    button.fsStyle = BTNS_BUTTON | BTNS_AUTOSIZE | BTNS_SHOWTEXT;
    button.iString = reinterpret_cast<INT_PTR>(caption.c_str());
    Insert(bar_, button);
}

void CommandToolbar::SetEnabled(CommandId id, bool enabled) {
    // The index is -1 for a command without a button; such a command is skipped.
    if (SendMessageW(bar_, TB_COMMANDTOINDEX, static_cast<WPARAM>(id), 0) >= 0) {
        SendMessageW(bar_, TB_ENABLEBUTTON, static_cast<WPARAM>(id), MAKELPARAM(enabled ? TRUE : FALSE, 0));
    }
}

void CommandToolbar::Layout() {
    // One row where the buttons fit the frame's width, else as many rows as they need; as
    // high as the rows. (The control breaks rows early and counts a separator where a row
    // breaks as a row of its own.)
    RECT frame{};
    GetClientRect(GetParent(bar_), &frame);
    LayOutRows(frame.right, false);
    if (ButtonsExtent().right > frame.right) {
        LayOutRows(frame.right, true);
    }
    SetWindowPos(bar_, nullptr, 0, 0, frame.right, ButtonsExtent().bottom + kBorders, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CommandToolbar::LayOutRows(int width, bool wrapping) {
    const LONG style = GetWindowLongW(bar_, GWL_STYLE);
    SetWindowLongW(bar_, GWL_STYLE, wrapping ? style | TBSTYLE_WRAPABLE : style & ~TBSTYLE_WRAPABLE);
    SetWindowPos(bar_, nullptr, 0, 0, width, std::max(Height(), 1), SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(bar_, TB_AUTOSIZE, 0, 0);
}

RECT CommandToolbar::ButtonsExtent() const {
    RECT extent{};
    const int count = static_cast<int>(SendMessageW(bar_, TB_BUTTONCOUNT, 0, 0));
    for (int index = 0; index < count; ++index) {
        RECT button{};
        if (SendMessageW(bar_, TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&button))) {
            UnionRect(&extent, &extent, &button);
        }
    }
    return extent;
}

int CommandToolbar::Height() const {
    RECT bounds{};
    if (bar_ == nullptr || !GetWindowRect(bar_, &bounds)) {
        return 0;
    }
    return bounds.bottom - bounds.top;
}

}  // namespace diag
