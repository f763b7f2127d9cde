#include "ui/OpenRecording.h"

#include "base/ModalWindowGuard.h"
#include "measure/ChartPointStore.h"
#include "measure/PollTimer.h"
#include "measure/RecordingChart.h"
#include "measure/RecordingSetUp.h"
#include "ui/KeptFiles.h"
#include "ui/MenuCommands.h"

namespace diag {

namespace {

RecordingOpenView* openView = nullptr;

// The progress window for as long as it lives.
class ReadingWindow {
public:
    explicit ReadingWindow(const std::filesystem::path& path) { openView->BeginReading(RecordingFileName(path)); }
    ~ReadingWindow() { openView->EndReading(); }
    ReadingWindow(const ReadingWindow&) = delete;
    ReadingWindow& operator=(const ReadingWindow&) = delete;

    ReadProgress Progress() const {
        return [](std::uint64_t done, std::uint64_t total) { return openView->ReadingStep(done, total); };
    }

private:
    const ModalWindowGuard open_;
};

void Tell(const RecordingOpened& opened) {
    if (!opened.message.empty()) {
        Main_ShowNotice(opened.message);
    }
    CXUpdateMenuState();
}

}  // namespace

void Main_SetRecordingOpenView(RecordingOpenView* view) { openView = view; }

void Main_AskOpenRecording() {
    if (openView == nullptr) {
        return;
    }
    std::optional<std::filesystem::path> path;
    {
        const ModalWindowGuard open;
        path = openView->AskRecordingPath();
    }
    if (path) {
        Main_OpenRecordingFile(*path);
    }
}

void Main_OpenRecordingFile(const std::filesystem::path& path) {
    if (openView == nullptr) {
        return;
    }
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
    if (openView == nullptr || !Main_ShowingRecording()) {
        return;
    }
    std::vector<std::string> names;
    for (const RecordingColumn& column : Main_RecordingColumns()) {
        names.push_back(column.name);
    }
    std::optional<std::vector<std::size_t>> chosen;
    {
        const ModalWindowGuard open;
        chosen = openView->ChooseRecordedChannels(names, Main_PlottedRecordingColumns(), kMaxChartTraces);
    }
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
