// CXCommandBars: the toolbar with the program's commands, picture and caption.
#pragma once

#include "base/DpiScale.h"
#include "ui/CommandTable.h"

#include <windows.h>

namespace diag {

class IconImageList;

class CommandToolbar {
public:
    void Create(HWND parent, int id);
    HWND Handle() const { return bar_; }
    void SetImages(const IconImageList& images);
    // Font and gaps for the DPI.
    void SetDpi(unsigned dpi);
    // Throws RuntimeFailure when the control refuses the button.
    void AddButton(const CommandRow& row, int imageIndex);
    void SetEnabled(CommandId id, bool enabled);
    // As wide as the parent; a bar too narrow for its buttons breaks them into rows.
    void Layout();
    int Height() const;

private:
    void LayOutRows(int width, bool wrapping);
    RECT ButtonsExtent() const;  // of all buttons, in the bar

    HWND bar_ = nullptr;
    unsigned dpi_ = kDesignDpi;
};

}  // namespace diag
