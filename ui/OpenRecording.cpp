/*
 * Opens a recorded values file in the chart and lets the user choose which of its columns are
 * plotted. Both ways ask first, then read under a ReadingWindow, whose progress callback carries
 * the user's cancel back to the reader, and end in Tell with the outcome. Dialogs, progress window
 * and notices follow one another and do not overlap, which the inner blocks ensure by ending each
 * guard early. Without a recording open view the asking and reading functions return at once.
 */
#include "ui/OpenRecording.h"

#include "base/ModalWindowGuard.h"
#include "measure/ChartPointStore.h"
#include "measure/PollTimer.h"
#include "measure/RecordingChart.h"
#include "measure/RecordingSetUp.h"
#include "ui/KeptFiles.h"
#include "ui/MenuCommands.h"
#include "ui/UiState.h"

namespace diag {

namespace {

// The progress window for as long as it lives.
class ReadingWindow {
public:
    explicit ReadingWindow(const std::filesystem::path& path) {
        TheUiState.recordingOpenView->BeginReading(RecordingFileName(path));
    }
    // Runs on an exception too, so the progress window does not stay behind when a read fails.
    // Copying is deleted because a copy would end the reading a second time.
    ~ReadingWindow() { TheUiState.recordingOpenView->EndReading(); }
    ReadingWindow(const ReadingWindow&) = delete;
    ReadingWindow& operator=(const ReadingWindow&) = delete;

    ReadProgress Progress() const {
        // Captures nothing and goes through TheUiState, so the callback holds no pointer to this
        // object. A false answer means that the user has cancelled.
        return [](std::uint64_t done, std::uint64_t total) {
            return TheUiState.recordingOpenView->ReadingStep(done, total);
        };
    }

private:
    // As a member it is made before BeginReading and destroyed after EndReading, so it covers the
    // window's whole life.
    const ModalWindowGuard open_;
};

void Tell(const RecordingOpened& opened) {
    if (!opened.message.empty()) {
        Main_ShowNotice(opened.message);
    }
    // Runs with or without a message, since the menu has to match the chart after a refused or
    // cancelled read as well.
    CXUpdateMenuState();
}

}  // namespace

void Main_SetRecordingOpenView(RecordingOpenView* view) { TheUiState.recordingOpenView = view; }

void Main_AskOpenRecording() {
    if (TheUiState.recordingOpenView == nullptr) {
        return;
    }
    std::optional<std::filesystem::path> path;
    {
        const ModalWindowGuard open;
        path = TheUiState.recordingOpenView->AskRecordingPath();
    }
    // The dialog's guard has ended here; the opening makes a guard of its own.
    if (path) {
        Main_OpenRecordingFile(*path);
    }
}

void Main_OpenRecordingFile(const std::filesystem::path& path) {
    if (TheUiState.recordingOpenView == nullptr) {
        return;
    }
    // Tested before the progress window appears, so a refusal leaves the chart as it is.
    if (Timer1_Enabled()) {
        Main_ShowNotice(RecordingFileName(path) +
                        " is not opened: a recording is shown while no measurement runs (\"Measure Off\" first).");
        return;
    }
    RecordingOpened opened;
    {
        const ReadingWindow reading(path);
        opened = Main_OpenRecording(path, reading.Progress());
    }
    Tell(opened);
}

void Main_ChooseRecordedChannels() {
    if (TheUiState.recordingOpenView == nullptr || !Main_ShowingRecording()) {
        return;
    }
    // Keeps the order of the columns, because the view answers with places in this list and they
    // are used as column numbers below.
    std::vector<std::string> names;
    for (const RecordingColumn& column : Main_RecordingColumns()) {
        names.push_back(column.name);
    }
    std::optional<std::vector<std::size_t>> chosen;
    {
        const ModalWindowGuard open;
        chosen = TheUiState.recordingOpenView->ChooseRecordedChannels(names, Main_PlottedRecordingColumns(),
                                                                      kMaxChartTraces);
    }
    // Choosing no channel counts as cancelling: the present plot stays.
    if (!chosen || chosen->empty()) {
        return;
    }
    RecordingOpened opened;
    {
        const ReadingWindow reading(Main_ShownRecordingPath());
        opened = Main_PlotRecordingColumns(*chosen, reading.Progress());
    }
    Tell(opened);
}

void Main_ShowRecordingInformation() { Main_ShowNotice(Main_RecordingInformationText()); }

}  // namespace diag
