#include "base/win32/ErrorMessageBox.h"

#include "base/win32/AnsiText.h"

#include <utility>

namespace diag {

ErrorMessageBox::ErrorMessageBox(HWND owner, std::wstring title) : owner_(owner), title_(std::move(title)) {}

void ErrorMessageBox::ShowError(const std::string& text) {
    // A report after the main window is gone gets a box without an owner.
    HWND owner = IsWindow(owner_) ? owner_ : nullptr;
    MessageBoxW(owner, WideFromAnsi(text).c_str(), title_.c_str(), MB_OK | MB_ICONERROR);
}

}  // namespace diag
