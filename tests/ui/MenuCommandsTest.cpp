// The menu bar's commands over the real simulated library: the recording with
// its pane, its stops and its faults, the set-up report, the copy of a branch,
// the chart's pause, and their enabled state.
#include "MeasureFixture.h"
#include "SimulatedLibraryBinder.h"
#include "base/ModalWindowGuard.h"
#include "core/Globals.h"
#include "core/NodeLookup.h"
#include "core/SetUpReport.h"
#include "measure/Measurement.h"
#include "measure/Recording.h"
#include "ui/CommandDispatch.h"
#include "ui/ControlState.h"
#include "ui/MenuCommands.h"
#include "ui/StartUp.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Strings = std::vector<std::string>;

// Stands in for the window: it answers the dialogs from preset values and keeps what it was asked
// and shown, for the tests to compare.
struct MenuWindow : diag::MenuCommandView {
    std::optional<fs::path> chosen;  // what the save dialog answers
    std::vector<diag::SavedFile> asked;
    Strings notices;
    // Holds the last setting of each command. It stays empty until a state rule has run with this
    // view, which the tests use to tell whether one ran.
    std::map<diag::CommandId, bool> enabled;
    Strings paneTexts;  // every recording pane text, in order
    Strings copied;
    int pictures = 0;
    int guides = 0;
    int abouts = 0;
    // Taken while the save dialog is being asked, since the modal state may be over once the
    // command returns.
    bool modalWhileAsked = false;

    std::optional<fs::path> AskSavePath(diag::SavedFile kind) override {
        asked.push_back(kind);
        modalWhileAsked = diag::Main_ModalWindowOpen();
        return chosen;
    }
    void ShowNotice(const std::string& text) override { notices.push_back(text); }
    void SetMenuCommandEnabled(diag::CommandId id, bool on) override { enabled[id] = on; }
    void SetRecordingPaneText(const diag::ElidableText& text) override {
        // A text equal to the one before is dropped, so repeated updates with an unchanged row
        // count leave one entry.
        if (paneTexts.empty() || paneTexts.back() != text.Whole()) {
            paneTexts.push_back(text.Whole());
        }
    }
    bool CopyText(const std::string& text, std::string&) override {
        copied.push_back(text);
        return true;
    }
    bool CopyChartPicture(std::string&) override { return ++pictures, true; }
    // Fails on every call, so that the fault text can be followed into the notice.
    bool SaveChartPicture(const fs::path&, std::string& fault) override {
        fault = "the disk is full";
        return false;
    }
    void OpenUserGuide() override { ++guides; }
    void ShowAbout() override { ++abouts; }
    std::string ProgramVersion() override { return "1.0.0.1"; }
};

// Reads in binary so that the \r\n line ends stay visible to the tests. A file that cannot be
// opened gives an empty text.
std::string Contents(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Counts line ends, so a last line without one is not counted.
std::size_t Lines(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Runs the commands against the simulated library, with a folder of its own for the files they
// write. The destructor's body runs before the members are destroyed, so the menu view and the
// library binder still exist while the form unloads.
class MenuCommands : public MeasureTest {
protected:
    // The process id keeps test processes running at the same time out of each other's folder.
    MenuCommands() : folder(fs::temp_directory_path() / ("menu-commands-" + std::to_string(::getpid()))) {
        fs::create_directories(folder);
    }
    ~MenuCommands() override {
        diag::Main_FormUnload();  // the simulated bus 0 goes down for the next test
        // The chart is global: a pause left on would carry over into the next test.
        diag::TheChart.Resume();
        fs::remove_all(folder);
    }

    // Call it inside ASSERT_NO_FATAL_FAILURE: a fatal failure in a helper leaves only the helper,
    // and the test would run on without a bus.
    void StartOnSimulation() {
        BringUpBus0At300Hz(simulated);
        diag::CXSetMenuCommandView(&menu);
        // The view is set only after the bus came up, so the rule is run once more to fill its
        // enabled commands.
        diag::CXUpdateControlState();
    }
    // Records into folder / name while measuring, for polls polls.
    void RecordWhileMeasuring(const fs::path& path, int polls) {
        // The answer has to be in place first, because the command asks for the path while it
        // runs.
        menu.chosen = path;
        diag::CXMenu_Execute(diag::CMD_RECORD_VALUES);
        diag::CXCommandBars_Execute(diag::CMD_MEASURE_ON);
        Poll(polls);
    }
    // Calls the timer's handler by hand after a real wait, as the simulation needs time to pass
    // for new values. At 300 Hz a wait of 250 ms is worth about 75 samples per channel.
    void Poll(int polls) {
        for (int poll = 0; poll < polls; ++poll) {
            std::this_thread::sleep_for(250ms);
            diag::Timer1_Timer();
        }
    }

    fs::path folder;
    SimulatedLibraryBinder simulated;
    MenuWindow menu;
};

TEST_F(MenuCommands, RecordingNeedsAnInitialisedBus) {
    diag::CXSetMenuCommandView(&menu);
    const std::map<std::int32_t, bool> recordable{
        {tarvex::BS_Started, false},           {tarvex::BS_Initializing, false},
        {tarvex::BS_Initialized, true},        {tarvex::BS_ReadyForMeasurement, true},
        {tarvex::BS_MeasurementRunning, true}, {tarvex::BS_Error, false}};
    // The state is handed to the rule directly, so no bus is needed. Only recording follows it
    // here: stopping stays off as nothing records, and the chart's pause stays available in every
    // state.
    for (const auto& [state, enabled] : recordable) {
        SCOPED_TRACE(state);
        diag::CXUpdateMenuState(state);
        EXPECT_EQ(menu.enabled.at(diag::CMD_RECORD_VALUES), enabled);
        EXPECT_FALSE(menu.enabled.at(diag::CMD_STOP_RECORDING));
        EXPECT_TRUE(menu.enabled.at(diag::CMD_PAUSE_CHART));
        EXPECT_FALSE(menu.enabled.at(diag::CMD_RESUME_CHART));
    }
}

TEST_F(MenuCommands, TheMenuIdsAndTheCommandBarsReachTheDispatcher) {
    diag::CXSetMenuCommandView(&menu);
    // Ids that the menu does not take must do nothing at all, so not even the state rule runs
    // after them.
    for (const std::int32_t id : {400, 432, 251, 300, -1}) {
        SCOPED_TRACE(id);
        diag::CXMenu_Execute(id);
        EXPECT_TRUE(library.TakeCalls().empty());
        EXPECT_TRUE(menu.enabled.empty());
    }
    diag::CXCommandBars_Execute(diag::CMD_ABOUT);  // not the command bar's
    EXPECT_EQ(menu.abouts, 0);
    diag::CXMenu_Execute(diag::CMD_ABOUT);
    EXPECT_EQ(menu.abouts, 1);
    EXPECT_FALSE(menu.enabled.empty());  // then the state rule
    // Exit is a command bar id, yet it works through the menu's entry point as well.
    diag::CXMenu_Execute(diag::CMD_EXIT);
    EXPECT_EQ(shell.steps, (Strings{"CloseMainWindow"}));
}

TEST_F(MenuCommands, WhileAModalWindowIsOpenTheMenuCommandsAreRefused) {
    diag::CXSetMenuCommandView(&menu);
    const diag::ModalWindowGuard open;
    for (const diag::CommandId id : {diag::CMD_RECORD_VALUES, diag::CMD_EXPORT_REPORT, diag::CMD_ABOUT,
                                     diag::CMD_USER_GUIDE, diag::CMD_COPY_PICTURE, diag::CMD_PAUSE_CHART}) {
        diag::CXMenu_Execute(id);
    }
    EXPECT_TRUE(menu.asked.empty());
    // The counters only go up, so a sum of zero means that none of the three was reached.
    EXPECT_EQ(menu.abouts + menu.guides + menu.pictures, 0);
    EXPECT_FALSE(diag::TheChart.Paused());
}

TEST_F(MenuCommands, ARecordingShowsItsPaneUntilItStops) {
    ASSERT_NO_FATAL_FAILURE(StartOnSimulation());
    EXPECT_TRUE(menu.enabled.at(diag::CMD_RECORD_VALUES));
    EXPECT_FALSE(menu.enabled.at(diag::CMD_STOP_RECORDING));
    RecordWhileMeasuring(folder / "run.csv", 3);
    EXPECT_EQ(menu.asked, (std::vector<diag::SavedFile>{diag::SavedFile::Values}));
    EXPECT_TRUE(menu.modalWhileAsked);
    ASSERT_TRUE(diag::Main_Recording().Recording());
    EXPECT_TRUE(menu.enabled.at(diag::CMD_STOP_RECORDING));
    // The count depends on real time, so the pane is compared with the recording's own number and
    // not with a fixed one.
    const std::uint64_t rows = diag::Main_Recording().RowsWritten();
    EXPECT_GT(rows, 100u);
    ASSERT_FALSE(menu.paneTexts.empty());
    EXPECT_EQ(menu.paneTexts.back(), "Recording run.csv: " + std::to_string(rows) + " rows");

    diag::CXMenu_Execute(diag::CMD_STOP_RECORDING);
    EXPECT_FALSE(diag::Main_Recording().Recording());
    EXPECT_EQ(menu.paneTexts.back(), "");
    EXPECT_FALSE(menu.enabled.at(diag::CMD_STOP_RECORDING));
    EXPECT_TRUE(diag::Timer1_Enabled());  // measuring goes on
    const std::string file = Contents(folder / "run.csv");
    EXPECT_EQ(file.rfind("Time (s),Module 0 Channel 0", 0), 0u);
    // The heading adds one line to the rows. More lines are allowed, since the rows were counted
    // before the stop.
    EXPECT_GE(Lines(file), rows + 1);
    EXPECT_TRUE(menu.notices.empty());
}

TEST_F(MenuCommands, MeasureOffScanAndClosingStopTheRecordingAndKeepTheFile) {
    // The map runs in key order with capitals first, so "closing" comes last. Each pass brings the
    // bus up again and records into a file named after its key.
    const std::map<std::string, std::function<void()>> stops{
        {"Measure Off", [] { diag::CXCommandBars_Execute(diag::CMD_MEASURE_OFF); }},
        {"Scan",
         [this] {
             // Scan is not enabled while a measurement runs, so measuring ends first. Node 1 is
             // then selected for the scan to act on.
             diag::CXCommandBars_Execute(diag::CMD_MEASURE_OFF);
             Select(1);
             diag::CXCommandBars_Execute(diag::CMD_SCAN);
         }},
        {"closing", [] { diag::Main_FormUnload(); }},
    };
    for (const auto& [name, stop] : stops) {
        SCOPED_TRACE(name);
        ASSERT_NO_FATAL_FAILURE(StartOnSimulation());
        const fs::path path = folder / (name + ".csv");
        RecordWhileMeasuring(path, 2);
        ASSERT_TRUE(diag::Main_Recording().Recording());
        stop();
        EXPECT_FALSE(diag::Main_Recording().Recording());
        EXPECT_EQ(menu.paneTexts.back(), "");
        const std::string file = Contents(path);
        EXPECT_GT(Lines(file), 100u);
        // The file ends with a complete line, not in the middle of a row.
        EXPECT_EQ(file.substr(file.size() - 2), "\r\n");
        // A second file lies beside the values under the same stem, such as Scan.info.csv.
        EXPECT_TRUE(fs::exists(folder / (name + ".info.csv")));
    }
    EXPECT_TRUE(menu.notices.empty());
}

TEST_F(MenuCommands, AFolderGoneStopsTheRecordingWithOneMessageAndMeasuringGoesOn) {
    ASSERT_NO_FATAL_FAILURE(StartOnSimulation());
    const fs::path inner = folder / "inner";
    fs::create_directories(inner);
    RecordWhileMeasuring(inner / "run.csv", 2);
    ASSERT_TRUE(diag::Main_Recording().Recording());
    fs::remove_all(inner);
    // Several polls follow the loss of the folder, so a message repeated at each poll would show
    // up in the count below.
    Poll(3);
    EXPECT_FALSE(diag::Main_Recording().Recording());
    // An ASSERT, because the next check reads the first notice and must not do so on an empty
    // list.
    ASSERT_EQ(menu.notices.size(), 1u);
    // The file went with its folder: no word of rows that stay.
    EXPECT_EQ(menu.notices[0], "The recording has stopped. " + (inner / "run.csv").string() +
                                   ": The folder no longer exists.\r\nrun.csv and the rows written before are gone; "
                                   "measuring goes on.");
    EXPECT_EQ(menu.paneTexts.back(), "");
    EXPECT_FALSE(menu.enabled.at(diag::CMD_STOP_RECORDING));
    EXPECT_TRUE(diag::Timer1_Enabled());
    EXPECT_FALSE(valueList.texts.back().empty());  // the value list goes on
}

TEST_F(MenuCommands, AFileThatCannotBeMadeGivesOneMessageAndNoPane) {
    ASSERT_NO_FATAL_FAILURE(StartOnSimulation());
    // This folder is never created, so opening the file fails at the start and not during the
    // recording.
    menu.chosen = folder / "missing" / "run.csv";
    diag::CXMenu_Execute(diag::CMD_RECORD_VALUES);
    EXPECT_FALSE(diag::Main_Recording().Recording());
    ASSERT_EQ(menu.notices.size(), 1u);
    EXPECT_EQ(menu.notices[0], "The recording cannot start. " + (folder / "missing" / "run.csv").string() +
                                   ": The folder does not exist.");
    // Both outcomes are accepted: the pane was never written, or it was last written empty.
    EXPECT_TRUE(menu.paneTexts.empty() || menu.paneTexts.back().empty());
}

TEST_F(MenuCommands, ACancelledDialogChangesNothing) {
    ASSERT_NO_FATAL_FAILURE(StartOnSimulation());
    // The chosen path is left unset, which the view returns as a cancelled dialog.
    for (const diag::CommandId id : {diag::CMD_RECORD_VALUES, diag::CMD_EXPORT_REPORT, diag::CMD_SAVE_PICTURE}) {
        diag::CXMenu_Execute(id);
    }
    EXPECT_EQ(menu.asked, (std::vector<diag::SavedFile>{diag::SavedFile::Values, diag::SavedFile::Report,
                                                        diag::SavedFile::Picture}));
    EXPECT_FALSE(diag::Main_Recording().Recording());
    EXPECT_TRUE(menu.notices.empty());
}

TEST_F(MenuCommands, TheSetUpReportHoldsTheTreeAndAFaultIsShown) {
    ASSERT_NO_FATAL_FAILURE(StartOnSimulation());
    menu.chosen = folder / "set-up.csv";
    diag::CXMenu_Execute(diag::CMD_EXPORT_REPORT);
    const std::string report = Contents(folder / "set-up.csv");
    // The date is a placeholder; the version must match what the view's ProgramVersion returns.
    // Were "Program version" not found, substr would throw and fail the test.
    const std::string expected = diag::SetUpReportText(diag::TheSystemTree, "now", "1.0.0.1");
    // The same but for the date and time on the second line.
    const auto afterDate = [](const std::string& text) { return text.substr(text.find("Program version")); };
    EXPECT_EQ(afterDate(report), afterDate(expected));
    EXPECT_NE(report.find("0,,,Measure Rate,300 Hz\r\n"), std::string::npos);

    menu.chosen = folder / "missing" / "set-up.csv";
    diag::CXMenu_Execute(diag::CMD_EXPORT_REPORT);
    // The whole list is compared, so this also shows that the first export, which succeeded, gave
    // no notice.
    EXPECT_EQ(menu.notices, (Strings{"The set-up report cannot be written to " +
                                     (folder / "missing" / "set-up.csv").string() + ": The folder does not exist."}));
}

TEST_F(MenuCommands, CopyingABranchTakesTheSelectedNodeAndWhatIsUnderIt) {
    ASSERT_NO_FATAL_FAILURE(StartOnSimulation());
    const diag::NodeId module = diag::TheSystemTree.NodeAt(diag::Main_FindNodeIndex("Module: 0"));
    diag::TheSystemTree.SelectFromView(module);
    diag::CXMenu_Execute(diag::CMD_COPY_BRANCH);
    ASSERT_EQ(menu.copied.size(), 1u);
    EXPECT_EQ(menu.copied[0], diag::TreeBranchText(diag::TheSystemTree, module));
    // The branch starts at the selected node without an indent, and a child is set in by one tab.
    EXPECT_EQ(menu.copied[0].rfind("Module: 0\r\n\tInformation\r\n", 0), 0u);
}

TEST_F(MenuCommands, PauseAndResumeHoldTheChartAndSwitchEachOther) {
    ASSERT_NO_FATAL_FAILURE(StartOnSimulation());
    diag::CXMenu_Execute(diag::CMD_PAUSE_CHART);
    EXPECT_TRUE(diag::TheChart.Paused());
    // Exactly one of the two commands is enabled at a time, and the state rule after each command
    // swaps them.
    EXPECT_FALSE(menu.enabled.at(diag::CMD_PAUSE_CHART));
    EXPECT_TRUE(menu.enabled.at(diag::CMD_RESUME_CHART));
    diag::CXMenu_Execute(diag::CMD_RESUME_CHART);
    EXPECT_FALSE(diag::TheChart.Paused());
    EXPECT_TRUE(menu.enabled.at(diag::CMD_PAUSE_CHART));
}

TEST_F(MenuCommands, APictureThatCannotBeSavedIsShown) {
    ASSERT_NO_FATAL_FAILURE(StartOnSimulation());
    menu.chosen = folder / "chart.png";
    diag::CXMenu_Execute(diag::CMD_SAVE_PICTURE);
    diag::CXMenu_Execute(diag::CMD_COPY_PICTURE);
    // Only the copy counts here. Saving fails in the view, and its fault text ends up inside the
    // single notice.
    EXPECT_EQ(menu.pictures, 1);
    EXPECT_EQ(menu.notices, (Strings{"The chart's picture cannot be kept: the disk is full."}));
}

}  // namespace
