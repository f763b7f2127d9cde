// A configuration dialog from its template, modal and owned by the given window,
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

void RunModalDialog(HWND owner, int templateId, const std::string& caption, const DialogHandlers& handlers);

}  // namespace diag
