// A configuration dialog from its template, modal and owned by the main window,
// in the dialogs' common dress: light grey, Verdana 8.25 pt, pictured buttons,
// centred on the screen. Enter is "OK"; Escape and the close box are "Cancel".
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace diag {

struct DialogHandlers {
    std::function<void(HWND dialog)> fill;     // the controls from the form
    std::function<bool(HWND dialog)> confirm;  // "OK": the form from the controls; false keeps it open
};

void RunModalDialog(int templateId, const std::string& caption, const DialogHandlers& handlers);

// The program's main window, which owns the dialogs.
HWND MainWindow();

}  // namespace diag
