/*
 * Starts a recording from the menu and shows its course in the window. Main_RecordValues asks for
 * the file and starts the recorder, which reports back through the RecordingView that
 * CXRecordingView hands out. That object turns changes into the status bar's pane text and faults
 * into a notice. The recordingStarting flag in TheUiState links the two halves: it tells the fault
 * text whether the start or a running recording failed.
 */
#include "ui/RecordingCommands.h"

#include "measure/Recording.h"
#include "measure/RecordingFile.h"
#include "ui/KeptFiles.h"
#include "ui/MenuCommands.h"
#include "ui/UiState.h"

namespace diag {

namespace {

std::string FaultText(const RecordingFault& fault) {
    const std::string where = Main_PathText(fault.file) + ": " + fault.reason + ".";
    if (TheUiState.recordingStarting) {
        return "The recording cannot start. " + where;
    }
    // Read after the start case has returned, since only a recording that ran has rows to account
    // for. With one row kept in run.csv the text says "The 1 row written before stays in run.csv".
    const std::string values = Main_PathText(Main_Recording().ValuesPath().filename());
    const std::string rows = fault.rowsKept == 1
                                 ? "The 1 row written before stays in "
                                 : "The " + std::to_string(fault.rowsKept) + " rows written before stay in ";
    const std::string kept = fault.valuesFileKept ? rows + values : values + " and the rows written before are gone";
    return "The recording has stopped. " + where + "\r\n" + kept + "; measuring goes on.";
}

class RecordingShown final : public RecordingView {
public:
    void RecordingChanged(const ValueRecorder& recording) override {
        MenuCommandView* view = CXMenuCommandView();
        if (view == nullptr) {
            return;
        }
        const bool recordingNow = recording.Recording();
        // Empty text takes the pane away once the recording has ended.
        view->SetRecordingPaneText(
            recordingNow ? RecordingPaneText(Main_PathText(recording.ValuesPath().filename()), recording.RowsWritten())
                         : ElidableText());
        // Row counts change far more often than the recording starts or stops, so the menu is
        // updated just on a start or stop. Without a view the flag stays as it was, and the
        // difference is noticed at a later call.
        if (recordingNow != shownRecording_) {
            shownRecording_ = recordingNow;
            CXUpdateMenuState();
        }
    }
    void RecordingFailed(const RecordingFault& fault) override {
        if (CXMenuCommandView() != nullptr) {
            Main_ShowNotice(FaultText(fault));
        }
    }

private:
    bool shownRecording_ = false;
};

}  // namespace

void Main_RecordValues() {
    const auto path = Main_AskSavePath(SavedFile::Values);
    if (!path) {
        return;
    }
    // Static because the recording goes on using it after this function has returned.
    static RecordingFiles files;
    // Set around the start alone, so a fault reported from within it reads "cannot start" and a
    // later one "has stopped".
    TheUiState.recordingStarting = true;
    Main_StartRecording(files, *path, Main_DateAndTimeNow(), CXMenuCommandView()->ProgramVersion());
    TheUiState.recordingStarting = false;
}

ElidableText RecordingPaneText(const std::string& fileName, std::uint64_t rows) {
    return {"Recording ", fileName, ": " + std::to_string(rows) + (rows == 1 ? " row" : " rows")};
}

RecordingView& CXRecordingView() {
    // One object for the program's life: its address is handed to the recorder, and it remembers
    // what the menu last showed.
    static RecordingShown shown;
    return shown;
}

}  // namespace diag
