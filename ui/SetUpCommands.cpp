/*
 * Saves the active bus's set-up to a file and applies such a file to the bus. Applying goes in
 * strict order: read the file, compare it with the bus as it is now, let the user confirm the
 * plan, run it, then show the result. Nothing is written to the bus before the confirmation, so a
 * refused file or a cancelled dialog leaves it unchanged. Dialogs run under a ModalWindowGuard and
 * the writing under a WaitGuard, each in its own scope.
 */
#include "ui/SetUpCommands.h"

#include "base/ModalWindowGuard.h"
#include "base/WaitGuard.h"
#include "config/SetUpFileFormat.h"
#include "config/SetUpFileReader.h"
#include "config/SetUpFileWriter.h"
#include "config/SetUpPlan.h"
#include "config/SetUpRun.h"
#include "config/SetUpTree.h"
#include "device/ActiveBus.h"
#include "ui/KeptFiles.h"
#include "ui/MenuCommands.h"
#include "ui/SetUpFileView.h"
#include "ui/UiState.h"

#include <fstream>

namespace diag {

namespace {

std::string BusText() { return "bus " + std::to_string(ActiveBus); }

// The whole text into a new file; false when it cannot be written.
bool WriteSetUpFile(const std::filesystem::path& path, const std::string& text) {
    // Binary mode keeps the line ends as the text has them; a file already at the path is
    // replaced.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    // Closing writes out what is still buffered, so a disk that fills up at this point also makes
    // the result false.
    file.close();
    return static_cast<bool>(file);
}

std::vector<std::string> PlanLines(const std::filesystem::path& path, const BusSetUp& file, const SetUpPlan& plan) {
    // Program and date come from the file, so they pass through EscapedText before the user sees
    // them.
    std::vector<std::string> lines{"Set-up file: " + Main_PathText(path),
                                   "Saved by " + EscapedText(file.program) + " on " + EscapedText(file.date) + ".",
                                   "Onto " + BusText() + ":"};
    for (std::string& line : SetUpPlanLines(plan)) {
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace

void Main_SetSetUpFileView(SetUpFileView* view) { TheUiState.setUpFileView = view; }

void Main_SaveSetUp() {
    if (TheUiState.setUpFileView == nullptr) {
        return;
    }
    std::optional<std::filesystem::path> path;
    {
        const ModalWindowGuard open;
        path = TheUiState.setUpFileView->AskSaveSetUpPath();
    }
    if (!path) {
        return;
    }
    // Combines what is read from the bus with the bus settings that the tree holds; program and
    // date are filled in afterwards.
    BusSetUp setUp = ReadBusSetUp(ActiveBus, Main_BusSettingsOfTree());
    setUp.program = "tarvexdiag " + CXMenuCommandView()->ProgramVersion();
    setUp.date = Main_DateAndTimeNow();
    if (!WriteSetUpFile(*path, SetUpFileText(setUp))) {
        Main_ShowNotice("The set-up cannot be written to " + Main_PathText(*path) + ".");
    }
}

void Main_ApplySetUp() {
    if (TheUiState.setUpFileView == nullptr) {
        return;
    }
    std::optional<std::filesystem::path> path;
    {
        const ModalWindowGuard open;
        path = TheUiState.setUpFileView->AskOpenSetUpPath();
    }
    if (!path) {
        return;
    }
    SetUpFileResult read = ReadSetUpFile(*path, Main_PathText(*path));
    // An unreadable file ends here, before the bus is read or a plan exists.
    if (const auto* error = std::get_if<SetUpFileError>(&read)) {
        Main_ShowNotice("The set-up file is refused, nothing is written: " + error->Message());
        return;
    }
    const BusSetUp& file = std::get<BusSetUp>(read);
    // Kept from before the run: the plan is made against these settings, and BusSettingsAfter
    // later works out the new ones from them and the result.
    const Settings busSettings = Main_BusSettingsOfTree();
    const SetUpPlan plan = PlanSetUp(file, ReadBusSetUp(ActiveBus, busSettings));
    bool confirmed = false;
    {
        const ModalWindowGuard open;
        confirmed = TheUiState.setUpFileView->ConfirmSetUpPlan(PlanLines(*path, file, plan));
    }
    if (!confirmed) {
        return;
    }
    // Declared outside the block so that it outlives the WaitGuard.
    SetUpResult result;
    {
        // A wait of the program: no command, no second apply, until it ends.
        const WaitGuard running;
        // Called with the guard in place, so Main_WaitRunning is true and the save and apply items
        // turn grey for the run.
        CXUpdateMenuState();
        result = RunSetUpPlan(ActiveBus, plan);
    }
    // The window is brought up to date before the result dialog opens.
    Main_ShowAppliedSetUp(result, BusSettingsAfter(busSettings, result));
    const ModalWindowGuard open;
    TheUiState.setUpFileView->ShowSetUpResult(SetUpResultLines(result));
}

}  // namespace diag
