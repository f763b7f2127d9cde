/*
 * Writes the set-up report into a file the user picks and copies the selected branch of the tree
 * to the clipboard. Both show nothing on success and pass the fault text to Main_ShowNotice on
 * failure. Dialogs, clipboard and program version come from CXMenuCommandView, so a view must be
 * set before; CXRunMenuCommand checks that for the commands it runs.
 */
#include "ui/KeptFiles.h"

#include "base/ModalWindowGuard.h"
#include "core/Globals.h"
#include "core/SetUpReport.h"
#include "measure/RecordingFile.h"
#include "ui/MenuCommands.h"

#include <ctime>

namespace diag {

namespace {

// The whole text into a new file at path; false with fault set when it cannot.
bool WriteWholeFile(const std::filesystem::path& path, const std::string& text, std::string& fault) {
    RecordingFiles files;
    const auto file = files.Create(path, fault);
    if (file == nullptr || !file->Write(text, fault)) {
        return false;
    }
    file->Close();
    return true;
}

}  // namespace

std::optional<std::filesystem::path> Main_AskSavePath(SavedFile kind) {
    // Held until the dialog has closed: meanwhile the dispatcher refuses every command but
    // "Measure Off" and puts "Exit" off.
    const ModalWindowGuard open;
    return CXMenuCommandView()->AskSavePath(kind);
}

void Main_ShowNotice(const std::string& text) {
    const ModalWindowGuard open;
    CXMenuCommandView()->ShowNotice(text);
}

std::string Main_PathText(const std::filesystem::path& path) {
    try {
        return path.string();
    } catch (const std::exception&) {
        return "the file";  // a name the code page cannot spell
    }
}

std::string Main_DateAndTimeNow() {
    const std::time_t now = std::time(nullptr);
    // Zeroed, so the result is an empty string when localtime gives null.
    char text[32] = {};
    if (const std::tm* local = std::localtime(&now)) {
        std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S", local);
    }
    return text;
}

void Main_ExportSetUpReport() {
    const auto path = Main_AskSavePath(SavedFile::Report);
    if (!path) {
        return;
    }
    // Built after the dialog has closed, so the report carries the time of saving, not of asking.
    const std::string report =
        SetUpReportText(TheSystemTree, Main_DateAndTimeNow(), CXMenuCommandView()->ProgramVersion());
    std::string fault;
    if (!WriteWholeFile(*path, report, fault)) {
        Main_ShowNotice("The set-up report cannot be written to " + Main_PathText(*path) + ": " + fault + ".");
    }
}

void Main_CopySelectedBranch() {
    const NodeId selected = TheSystemTree.SelectedItem();
    // Nothing selected: return before CopyText, without a notice.
    if (selected == kNoNode) {
        return;
    }
    std::string fault;
    if (!CXMenuCommandView()->CopyText(TreeBranchText(TheSystemTree, selected), fault)) {
        Main_ShowNotice("The branch cannot be copied: " + fault + ".");
    }
}

}  // namespace diag
