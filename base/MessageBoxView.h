// Seam for the error reporter's modal message box: error icon, one OK button,
// the program's title; returns when the user has closed it.
#pragma once

#include <string>

namespace diag {

class MessageBoxView {
public:
    virtual ~MessageBoxView() = default;
    // text: ANSI code-page text, lines separated by CR LF.
    virtual void ShowError(const std::string& text) = 0;
};

}  // namespace diag
