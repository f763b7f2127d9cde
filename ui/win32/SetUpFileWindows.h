// The window side of the set-up files: the standard file dialogs, and the dialog of
// the plan and of the result: a read-only list that scrolls and whose text is selected
// and copied as in any edit field (Ctrl+C, the field's own menu), "Apply" and "Cancel"
// (the result: "Close" alone). Enter applies, Escape cancels.
#pragma once

#include "ui/SetUpFileView.h"

#include <windows.h>

namespace diag {

class SetUpFileWindows final : public SetUpFileView {
public:
    explicit SetUpFileWindows(HWND owner) : owner_(owner) {}

    std::optional<std::filesystem::path> AskSaveSetUpPath() override;
    std::optional<std::filesystem::path> AskOpenSetUpPath() override;
    bool ConfirmSetUpPlan(const std::vector<std::string>& lines) override;
    void ShowSetUpResult(const std::vector<std::string>& lines) override;

private:
    HWND owner_;
};

// The list's control id, for the end-to-end tests.
inline constexpr int kSetUpListId = 100;

}  // namespace diag
