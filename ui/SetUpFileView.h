// Seam for what "Save Set-up..." and "Apply Set-up..." need of the window side: the
// standard file dialogs and the dialog that shows a plan or a result as a list a
// person can scroll and copy.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace diag {

class SetUpFileView {
public:
    virtual ~SetUpFileView() = default;
    // Nothing when the user cancels.
    virtual std::optional<std::filesystem::path> AskSaveSetUpPath() = 0;
    virtual std::optional<std::filesystem::path> AskOpenSetUpPath() = 0;
    // The plan, one line each; true when the user confirms it, false when cancelled.
    virtual bool ConfirmSetUpPlan(const std::vector<std::string>& lines) = 0;
    virtual void ShowSetUpResult(const std::vector<std::string>& lines) = 0;
};

void Main_SetSetUpFileView(SetUpFileView* view);

}  // namespace diag
