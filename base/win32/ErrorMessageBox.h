// The error reporter's modal message box: error icon, OK, the program's title.
#pragma once

#include "base/MessageBoxView.h"

#include <windows.h>

#include <string>

namespace diag {

class ErrorMessageBox final : public MessageBoxView {
public:
    ErrorMessageBox(HWND owner, std::wstring title);
    void ShowError(const std::string& text) override;

private:
    HWND owner_;
    std::wstring title_;
};

}  // namespace diag
