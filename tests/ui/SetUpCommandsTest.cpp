// "Save Set-up..." and "Apply Set-up..." on a rig of the simulated library, with the
// tree of a scanned bus: the tree after an apply as a fresh scan shows the bus, a
// cancelled plan and a refused file write nothing, and the commands are enabled as
// the set-up dialogs are and never during the run.
#include "DiagFixture.h"
#include "SimulatedRig.h"
#include "base/WaitGuard.h"
#include "core/Globals.h"
#include "ui/CommandDispatch.h"
#include "ui/ControlState.h"
#include "ui/MenuCommands.h"
#include "ui/SetUpFileView.h"
#include "ui/StartUp.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// Keeps the notices and the last enabled state told for each command. The other calls do no work:
// the save dialog answers as if cancelled, and copying and saving report success.
struct MenuWindow : diag::MenuCommandView {
    Strings notices;
    std::map<diag::CommandId, bool> enabled;
    std::optional<fs::path> AskSavePath(diag::SavedFile) override { return std::nullopt; }
    void ShowNotice(const std::string& text) override { notices.push_back(text); }
    void SetMenuCommandEnabled(diag::CommandId id, bool on) override { enabled[id] = on; }
    void SetRecordingPaneText(const diag::ElidableText&) override {}
    bool CopyText(const std::string&, std::string&) override { return true; }
    bool CopyChartPicture(std::string&) override { return true; }
    bool SaveChartPicture(const fs::path&, std::string&) override { return true; }
    void OpenUserGuide() override {}
    void ShowAbout() override {}
    std::string ProgramVersion() override { return "1.0.0.1"; }
};

// Plays the user's part in the dialogs.
struct SetUpWindows : diag::SetUpFileView {
    // The answer of both file dialogs; empty means that the user cancels. The counter asked goes
    // up for either dialog, so a test can tell that none was opened.
    std::optional<fs::path> path;
    bool confirm = true;
    // Stays empty until the plan is shown, and result likewise, so the tests read an empty list as
    // a step that was not reached.
    Strings plan;
    Strings result;
    int asked = 0;
    std::optional<fs::path> AskSaveSetUpPath() override { return ++asked, path; }
    std::optional<fs::path> AskOpenSetUpPath() override { return ++asked, path; }
    bool ConfirmSetUpPlan(const Strings& lines) override {
        plan = lines;
        return confirm;
    }
    void ShowSetUpResult(const Strings& lines) override { result = lines; }
};

// Read as binary, so that line ends are compared as written. A file that cannot be opened gives an
// empty text.
std::string Contents(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The temporary stream closes at the end of the statement, so the whole text is on disk before a
// command reads it. An earlier file of this name is overwritten.
void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Replaces all occurrences and goes on behind the inserted text, so a replacement that contains
// the searched text is not replaced again. The searched text must not be empty, or the loop would
// not end. Without a match the text comes back unchanged.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// Two modules, the first with two channels and the second with one. The line numbers and the
// counts of settings expected below depend on this rig.
constexpr char kRig[] =
    "[bus]\ninit-time-ms = 0\n[module]\ntype = RM-230\nserial = RIG-A\n[channel]\n[channel]\n"
    "[module]\ntype = RM-210\nserial = RIG-B\n[channel]\n";

class SetUpCommands : public DiagTest {
protected:
    // The process number in the folder's name keeps test programs that run at the same time apart.
    SetUpCommands() : folder(fs::temp_directory_path() / ("setup-commands-" + std::to_string(::getpid()))) {
        fs::create_directories(folder);
        // The library and the menu have to be in the seams before the load, which takes them from
        // there. The rig, the menu and the windows are members, so they exist before this body
        // runs.
        diag::ProgramSeams seams = Seams();
        seams.library = &rig.Binding();
        seams.menu = &menu;
        diag::Main_FormLoad(seams);
        diag::Main_SetSetUpFileView(&windows);
        Scan();
    }
    // The view is taken away first, since the members, and windows with them, are destroyed right
    // after this body.
    ~SetUpCommands() override {
        diag::Main_SetSetUpFileView(nullptr);
        diag::Main_FormUnload();
        fs::remove_all(folder);
    }

    // Is a function of its own because ASSERT returns from a void function and cannot stand in a
    // constructor. Dropping the recorded calls at the end leaves the tests only the calls that
    // come later.
    void Scan() {
        Select(1);
        diag::CXCommandBars_Execute(diag::CMD_SCAN);
        ASSERT_EQ(commandBar.statePane, " State: Bus Ready For Measurement");
        rig.TakeCalls();
    }
    // The tree's texts and icons, whatever is expanded.
    Strings Shown() const {
        Strings lines = TreeLines();
        for (std::string& line : lines) {
            // Cuts the mark at the end of a line, so "1:Bus: 0 [203] +" becomes "1:Bus: 0 [203]".
            // Trees that differ only in what is expanded then compare equal.
            if (line.size() > 2 && line.compare(line.size() - 2, 2, " +") == 0) {
                line.resize(line.size() - 2);
            }
        }
        return lines;
    }
    std::string Saved() {
        windows.path = folder / "rig.setup";
        diag::CXMenu_Execute(diag::CMD_SAVE_SETUP);
        return Contents(*windows.path);
    }
    // The calls recorded so far, those of a preceding save among them, are dropped just before the
    // command, so that Writes reports the apply alone.
    void Apply(const std::string& text) {
        windows.path = folder / "apply.setup";
        Write(*windows.path, text);
        rig.TakeCalls();
        diag::CXMenu_Execute(diag::CMD_APPLY_SETUP);
    }
    Strings Writes() {
        Strings writes;
        for (const ReceivedCall& call : rig.TakeCalls()) {
            // Asks whether the name begins with "Set": rfind from position 0 can match only there.
            // TakeCalls empties the record, so a second call of Writes sees only newer calls.
            if (call.name.rfind("Set", 0) == 0) {
                writes.push_back(call.name);
            }
        }
        return writes;
    }

    SimulatedRig rig{kRig};
    MenuWindow menu;
    SetUpWindows windows;
    fs::path folder;
};

TEST_F(SetUpCommands, AfterAnApplyTheTreeShowsWhatAFreshScanShows) {
    std::string text = Saved();
    // The line end in the searched text keeps a longer value that also begins with 2 from
    // matching. The replacement goes to all channels that have this value.
    text = Replaced(text, "k-factor = 2\n", "k-factor = 2.0500002\n");
    text = Replaced(text, "sensor type = S/G Quarterbridge 3-Wire 350 Ohms", "sensor type = DC 10 V");
    text = Replaced(text, "supply voltage = 5 V", "supply voltage = 0.5 V");
    text = Replaced(text, "shunt value = 1\n", "shunt value = -0.25\n");
    // Has to come last, because its searched text already holds the new sensor type and k-factor.
    // The section name limits it to one channel.
    text = Replaced(text,
                    "[module 0 channel 1]\nsensor type = DC 10 V\nk-factor = 2.0500002\nactive for measurement = yes",
                    "[module 0 channel 1]\nsensor type = DC 10 V\nk-factor = 2.0500002\nactive for measurement = no");
    Apply(text);

    ASSERT_FALSE(windows.plan.empty());
    EXPECT_EQ(windows.plan[2], "Onto bus 0:");
    // The plan and the result must agree: 10 written and 8 left alone, 18 settings in all.
    EXPECT_EQ(windows.plan[3], "Settings to write: 10; equal, not written: 8.");
    ASSERT_FALSE(windows.result.empty());
    EXPECT_EQ(windows.result[0], "Applied: 10; unchanged: 8; refused: 0; not confirmed: 0.");
    EXPECT_TRUE(messages.shown.empty());
    Strings applied = Shown();
    // The index is one below the number in the line. The tree rounds 2.0500002 to 2.05, while the
    // file compared below keeps the full value.
    EXPECT_EQ(applied[26], "27:      K-Factor: 2.05");
    EXPECT_EQ(applied[13], "14:      Shunt Value: -0.25");
    EXPECT_EQ(applied[22], "23:    Channel: 1 [207]");
    const std::string savedAfter = Saved();
    // Compared from the bus section on, so the head of the file is left out. What is saved after
    // the apply must be the applied text, character for character.
    EXPECT_EQ(savedAfter.substr(savedAfter.find("\n[bus]")), text.substr(text.find("\n[bus]")));

    // The scan builds the tree anew from the bus, so the lines after the apply had to be taken
    // before it.
    Scan();
    applied[22] = "23:    Channel: 1 [206]";  // a scan switches every channel on
    EXPECT_EQ(Shown(), applied);
}

TEST_F(SetUpCommands, ACancelledPlanWritesNothing) {
    windows.confirm = false;
    // The file holds a real change, so there is something to write if the answer were ignored.
    Apply(Replaced(Saved(), "k-factor = 2\n", "k-factor = 3\n"));

    EXPECT_FALSE(windows.plan.empty());
    EXPECT_TRUE(windows.result.empty());
    EXPECT_EQ(Writes(), Strings{});
}

TEST_F(SetUpCommands, ARefusedFileIsToldAndReachesNoLibraryCall) {
    Apply(Replaced(Saved(), "format = 1", "format = 2"));

    // An empty plan shows that the file was refused before the user was asked to confirm.
    EXPECT_TRUE(windows.plan.empty());
    for (const ReceivedCall& call : rig.TakeCalls()) {
        EXPECT_EQ(call.name, "GetBusState") << "only the state rule after the command asks the library";
    }
    ASSERT_EQ(menu.notices.size(), 1u);
    EXPECT_EQ(menu.notices[0], "The set-up file is refused, nothing is written: " + (folder / "apply.setup").string() +
                                   ", line 2: format version 2 is newer than this program reads (1): a newer program "
                                   "wrote it");
}

TEST_F(SetUpCommands, AreEnabledAsTheSetUpDialogsAndNeverDuringTheRun) {
    const std::map<std::int32_t, bool> usable{{tarvex::BS_Started, false},
                                              {tarvex::BS_Initializing, false},
                                              {tarvex::BS_Initialized, true},
                                              {tarvex::BS_ReadyForMeasurement, true},
                                              {tarvex::BS_MeasurementRunning, false},
                                              {tarvex::BS_Error, false}};
    for (const auto& [state, enabled] : usable) {
        diag::CXUpdateMenuState(state);
        EXPECT_EQ(menu.enabled[diag::CMD_SAVE_SETUP], enabled) << "state " << state;
        EXPECT_EQ(menu.enabled[diag::CMD_APPLY_SETUP], enabled) << "state " << state;
    }
    // Brings the commands back to the bus's real state after the states made up in the loop, so
    // that the save and the apply below can run.
    diag::CXUpdateControlState();

    std::vector<bool> enabledDuringRun;
    // Starts at -1, so that a hook that never ran is not taken for no dialog asked.
    int askedDuringRun = -1;
    progress.onPump = [&] {
        enabledDuringRun.push_back(menu.enabled[diag::CMD_APPLY_SETUP]);
        // The outer apply has already asked for its file, so only the difference counts.
        const int before = windows.asked;
        diag::CXMenu_Execute(diag::CMD_APPLY_SETUP);  // a second apply, from inside the run
        diag::CXMenu_Execute(diag::CMD_SAVE_SETUP);
        askedDuringRun = windows.asked - before;
    };
    Apply(Replaced(Saved(), "k-factor = 2\n", "k-factor = 3\n"));
    // The hook refers to locals of this test, while progress outlives them and may still be pumped
    // when the fixture unloads.
    progress.onPump = nullptr;

    // Without a pump the comparison below would hold two empty lists and pass.
    ASSERT_FALSE(enabledDuringRun.empty());
    EXPECT_EQ(enabledDuringRun, std::vector<bool>(enabledDuringRun.size(), false));
    EXPECT_EQ(askedDuringRun, 0);
    EXPECT_TRUE(menu.enabled[diag::CMD_APPLY_SETUP]) << "enabled again after the run";
    EXPECT_EQ(progress.maximum, 0);
}

}  // namespace
