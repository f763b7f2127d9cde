// The three configuration dialogs of tarvexdiag.exe under Wine, beside the
// simulated Tarvex.dll: opened from their commands and from the tree, filled in,
// confirmed or cancelled; the library's call trace shows what reached the device.
// Set-up files saved and applied through the File menu and the plan dialog.
#include "ConfigDialog.h"
#include "DiagDriver.h"
#include "RemoteBuffer.h"
#include "SaveDialog.h"
#include "config/win32/ConfigDialogIds.h"
#include "ui/CommandTable.h"
#include "ui/MenuTable.h"
#include "ui/win32/ControlIds.h"
#include "ui/win32/SetUpFileWindows.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <regex>
#include <tuple>

namespace {

using e2e::ConfigDialog;
using e2e::DiagDriver;
using e2e::Narrow;
using e2e::TreeNode;
using Strings = std::vector<std::string>;
using WStrings = std::vector<std::wstring>;
namespace control = diag::control;

// Module 0 is an RM-230, whose sensor type can be chosen; module 1 an RM-210.
constexpr char kScenario[] = R"(
[bus]
net = CAN1 Test Bench
init-time-ms = 100
[module]
type = RM-230
channels = 10
[module]
type = RM-210
channels = 10
)";

constexpr wchar_t kReadyText[] = L" State: Bus Ready For Measurement";

// The folder is made on demand. The result is ignored because the call also fails when the folder
// is already there.
std::wstring ArtifactPath(const wchar_t* name) {
    const std::wstring folder = e2e::BinaryFolder() + L"\\..\\..\\artifacts";
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder + L"\\" + name;
}

// tarvexdiag with bus 0 brought up, its library tracing every call.
class ConfigDialogs : public ::testing::Test {
protected:
    // Derived fixtures override this to describe another bus. It is called from SetUp and not from
    // a constructor, where the override would not yet be in force.
    virtual const char* Scenario() const { return kScenario; }

    // The scenario file and the trace variable have to be in place before the program starts. The
    // bus is then scanned and any setter calls made so far are discarded, so each test begins with
    // a ready bus and an empty list of writes.
    void SetUp() override {
        folder_ = e2e::MakeProgramFolder(L"config", true, true);
        const std::wstring scenario = folder_.path + L"\\scenario.txt";
        e2e::WriteTextFile(scenario, Scenario());
        tracePath_ = folder_.path + L"\\trace.txt";
        // traceLinesSeen_ starts at 0, so the trace must start empty too.
        DeleteFileW(tracePath_.c_str());
        // A child process gets its own copy of the environment when it is created, so the variable
        // is set just for the start and removed again afterwards.
        SetEnvironmentVariableW(L"TARVEX_SIM_TRACE", tracePath_.c_str());
        program_ = std::make_unique<DiagDriver>(folder_, scenario);
        SetEnvironmentVariableW(L"TARVEX_SIM_TRACE", nullptr);
        program_->WaitForWindow();
        program_->SelectNode(L"Bus: 0");
        program_->Click(diag::CMD_SCAN);
        program_->WaitForStateText(kReadyText);
        EXPECT_TRUE(program_->TakeMessages().empty());
        // The result is dropped on purpose: this moves traceLinesSeen_ past whatever was traced
        // while the bus was brought up.
        TakeWrites();
    }

    // Closes the window as the user does; the driver ends the process if it lingers.
    void TearDown() override {
        // program_ is still empty if SetUp failed before the driver was made, and the window may
        // already be gone.
        HWND main = program_ ? program_->MainWindow() : nullptr;
        if (main == nullptr || !IsWindow(main)) {
            return;
        }
        PostMessageW(main, WM_CLOSE, 0, 0);
        // 400 polls of 50 ms give the program 20 seconds to close.
        for (int poll = 0; poll < 400 && IsWindow(main); ++poll) {
            Sleep(50);
        }
        EXPECT_FALSE(IsWindow(main));
    }

    // Dialogs and popups are looked up by process, so that windows of other programs are not
    // mistaken for them.
    DWORD ProcessId() const {
        DWORD processId = 0;
        GetWindowThreadProcessId(program_->MainWindow(), &processId);
        return processId;
    }

    ConfigDialog DialogNamed(const std::wstring& caption) const { return ConfigDialog(ProcessId(), caption); }

    // The setters called since the last look, as "Name(args) = result".
    Strings TakeWrites() {
        std::ifstream trace(tracePath_.c_str());
        Strings writes;
        std::string line;
        for (int number = 0; std::getline(trace, line); ++number) {
            if (number >= traceLinesSeen_ && line.rfind("Set", 0) == 0) {
                writes.push_back(line);
            }
            // Lines of every kind are counted here, not just the setters, because number is a
            // position in the whole file.
            traceLinesSeen_ = std::max(traceLinesSeen_, number + 1);
        }
        return writes;
    }

    // After a dialog has closed: the command's state rule has run.
    void WaitUntilIdle() {
        // The state text alone may already match while a handler is still at work. WM_NULL does
        // nothing, but its answer needs the window's thread to take messages again. The wait ends
        // after 5 seconds at most.
        program_->WaitForStateText(kReadyText);
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(program_->MainWindow(), WM_NULL, 0, 0, SMTO_BLOCK, 5000, &ignored);
    }

    // Returns the first match in tree order. A missing node is recorded as a failure and an empty
    // node returned, so the test runs on to its own checks.
    TreeNode Node(const std::wstring& text) const {
        const std::vector<TreeNode> tree = program_->ReadTree();
        const auto found = std::find_if(tree.begin(), tree.end(), [&](const TreeNode& n) { return n.text == text; });
        if (found == tree.end()) {
            ADD_FAILURE() << "no node " << Narrow(text);
            return {};
        }
        return *found;
    }

    // The texts of the nodes below the first node with text, to the next node at its depth.
    WStrings Below(const std::wstring& text) const {
        const std::vector<TreeNode> tree = program_->ReadTree();
        auto node = std::find_if(tree.begin(), tree.end(), [&](const TreeNode& n) { return n.text == text; });
        WStrings texts;
        if (node == tree.end()) {
            return texts;
        }
        // Relies on the tree being listed with each node directly before its descendants.
        // Grandchildren are included, since any greater depth passes. An unknown text gives an
        // empty list, on which the callers' at(1) throws and so fails the test.
        for (auto below = node + 1; below != tree.end() && below->depth > node->depth; ++below) {
            texts.push_back(below->text);
        }
        return texts;
    }

    // A right click with the node selected, as the tree's user makes it.
    void RightClick(const std::wstring& text) {
        // Selecting comes first because the node is then found again as the tree's caret item.
        program_->SelectNode(text);
        HWND tree = program_->Control(IDC_TREEVIEW1);
        const auto item = SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0);
        // The tree belongs to another process, which cannot use a pointer into this one, so the
        // rectangle has to lie in memory that process can reach.
        e2e::RemoteBuffer buffer(tree, sizeof(RECT));
        // TVM_GETITEMRECT expects the item's handle at the start of the rectangle it is to fill.
        // TRUE asks for the rectangle of the text alone, not of the whole row.
        buffer.Write(&item, sizeof(item));
        SendMessageW(tree, TVM_GETITEMRECT, TRUE, buffer.Address());
        const auto rect = buffer.ReadAs<RECT>();
        // The middle of the text: a rectangle from (40, 32) to (140, 48) gives the point (90, 40).
        const LPARAM where = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        // Posted rather than sent, because a sent click might not return until the popup or dialog
        // it opens is closed again.
        PostMessageW(tree, WM_RBUTTONDOWN, MK_RBUTTON, where);
        PostMessageW(tree, WM_RBUTTONUP, 0, where);
    }

    void Screenshot(const wchar_t* name) const { program_->SaveScreenshot(ArtifactPath(name)); }

    e2e::ProgramFolder folder_;
    std::wstring tracePath_;
    // Number of trace lines of any kind that TakeWrites has already gone through.
    int traceLinesSeen_ = 0;
    // Declared last and so destroyed first: the driver is gone before the folder and the paths it
    // was started with.
    std::unique_ptr<DiagDriver> program_;
};

TEST_F(ConfigDialogs, SamplerateWritesTheChosenRate) {
    program_->Click(diag::CMD_SAMPLERATE);
    ConfigDialog dialog = DialogNamed(L"Bus: 0");
    EXPECT_EQ(dialog.Entries(control::CBMeasureRate),
              (WStrings{L"300 Hz", L"150 Hz", L"100 Hz", L"75 Hz", L"60 Hz", L"50 Hz", L"37.5 Hz", L"30 Hz", L"25 Hz",
                        L"20 Hz", L"18.75 Hz", L"10 Hz", L"5 Hz", L"2 Hz", L"1 Hz"}));
    // The dialog opens with no rate chosen, although the bus already has one. Confirming without a
    // choice is therefore a case of its own, tested below.
    EXPECT_EQ(dialog.ChosenEntry(control::CBMeasureRate), L"");
    EXPECT_EQ(dialog.Text(control::GroupBox1), L"Configuration");
    EXPECT_EQ(dialog.Text(control::Label1), L"Samplerate");
    EXPECT_EQ(dialog.Text(control::cmdOK), L"OK");
    EXPECT_EQ(dialog.Text(control::cmdCancel), L"Cancel");
    EXPECT_EQ(GetWindow(dialog.Window(), GW_OWNER), program_->MainWindow());
    dialog.Choose(control::CBMeasureRate, L"18.75 Hz");
    Screenshot(L"frmBusConfig.bmp");
    dialog.PressKey(VK_RETURN);  // Enter is "OK"
    dialog.WaitClosed();
    WaitUntilIdle();
    // The library gets a code and not the frequency. "18.75 Hz" is expected as 10, which is also
    // its place in the list above, counted from 0.
    EXPECT_EQ(TakeWrites(), (Strings{"SetMeasureRate(0, 10) = 0"}));
    // The tree must show the new rate without a new scan. at(1) is the second node below the bus,
    // and at(2) checks that its neighbour is still in place.
    EXPECT_EQ(Below(L"Bus: 0").at(1), L"Measure Rate: 18.75 Hz");
    EXPECT_EQ(Below(L"Bus: 0").at(2), L"Max Values in Buffer: 1000");
}

TEST_F(ConfigDialogs, TheMeasureRateNodesRightClickOpensItAndEscapeCancels) {
    RightClick(L"Measure Rate: 50 Hz");
    ConfigDialog dialog = DialogNamed(L"Bus: 0");
    dialog.Choose(control::CBMeasureRate, L"1 Hz");
    // A rate has been chosen by now, so this proves that Escape discards a choice and not merely
    // that an untouched dialog writes nothing.
    dialog.PressKey(VK_ESCAPE);
    dialog.WaitClosed();
    WaitUntilIdle();
    EXPECT_TRUE(TakeWrites().empty());
    EXPECT_EQ(Below(L"Bus: 0").at(1), L"Measure Rate: 50 Hz");
}

TEST_F(ConfigDialogs, OkWithoutARateChangesNothing) {
    program_->Click(diag::CMD_SAMPLERATE);
    ConfigDialog dialog = DialogNamed(L"Bus: 0");
    // OK with an empty choice still closes the dialog, but must call no setter.
    dialog.ClickButton(control::cmdOK);
    dialog.WaitClosed();
    WaitUntilIdle();
    EXPECT_TRUE(TakeWrites().empty());
    EXPECT_EQ(Below(L"Bus: 0").at(1), L"Measure Rate: 50 Hz");
}

TEST_F(ConfigDialogs, SetupModuleWritesSupplyAndFilterAndShowsWhatTheModuleReports) {
    // The command acts on the selected node, so the selection decides which module the dialog is
    // for. The caption confirms it.
    program_->SelectNode(L"Module: 0");
    program_->Click(diag::CMD_SETUP_MODULE);
    ConfigDialog dialog = DialogNamed(L"Module: 0");
    EXPECT_EQ(dialog.Entries(control::CBSupplyVoltage), (WStrings{L"0 V", L"0.5 V", L"1 V", L"2.5 V", L"5 V"}));
    EXPECT_EQ(dialog.Entries(control::CBFilterFrequency).size(), 9u);
    EXPECT_EQ(dialog.ChosenEntry(control::CBSupplyVoltage), L"");
    EXPECT_EQ(dialog.ChosenEntry(control::CBFilterFrequency), L"");
    EXPECT_EQ(dialog.Text(control::Label1), L"Supply Voltage");
    EXPECT_EQ(dialog.Text(control::Label2), L"Filter Frequency");
    dialog.Choose(control::CBSupplyVoltage, L"0.5 V");
    dialog.Choose(control::CBFilterFrequency, L"0.60 Hz");
    Screenshot(L"frmModuleConfig.bmp");
    dialog.ClickButton(control::cmdOK);
    dialog.WaitClosed();
    WaitUntilIdle();
    // Supply voltage goes first, then the filter. The first two arguments are the bus and the
    // module, the third the code for the chosen entry: 18 for 0.5 V and 922 for 0.60 Hz.
    EXPECT_EQ(TakeWrites(), (Strings{"SetSupplyVoltage(0, 0, 18) = 0", "SetIDSFilterFrequency(0, 0, 922) = 0"}));
    const WStrings module = Below(L"Module: 0");
    // Searched by text, so the test does not depend on where the module's property nodes stand.
    EXPECT_NE(std::find(module.begin(), module.end(), L"IDS Supply Voltage: 0.5 V"), module.end());
    EXPECT_NE(std::find(module.begin(), module.end(), L"IDS Filter Frequency: 0.60 Hz"), module.end());
}

TEST_F(ConfigDialogs, TheModuleNodesRightClickOpensItAndTheCloseBoxCancels) {
    RightClick(L"Module: 1");
    ConfigDialog dialog = DialogNamed(L"Module: 1");
    dialog.Choose(control::CBSupplyVoltage, L"0 V");
    // WM_CLOSE is what a click on the close box leads to. A voltage is chosen before it, so there
    // is something to discard.
    PostMessageW(dialog.Window(), WM_CLOSE, 0, 0);
    dialog.WaitClosed();
    WaitUntilIdle();
    EXPECT_TRUE(TakeWrites().empty());
}

TEST_F(ConfigDialogs, SetupChannelWritesTheThreeSettingsInOrder) {
    const WStrings properties = Below(L"Module: 0");
    program_->SelectNode(L"Channel: 3");
    program_->Click(diag::CMD_SETUP_CHANNEL);
    ConfigDialog dialog = DialogNamed(L"Module: 0 - Channel: 3");
    // Unlike the module's lists, this one opens with the channel's present sensor type chosen, and
    // the k-factor and the check box are filled in as well.
    EXPECT_EQ(dialog.ChosenEntry(control::CBSensorType), L"S/G Quarterbridge 3-Wire 350 Ohms");
    EXPECT_TRUE(dialog.IsEnabled(control::CBSensorType));
    EXPECT_EQ(dialog.Text(control::txtKFactor), L"2");
    EXPECT_TRUE(dialog.IsChecked(control::CBActiveForMeasurement));
    EXPECT_EQ(dialog.Text(control::Label1), L"Sensor Type");
    EXPECT_EQ(dialog.Text(control::Label2), L"k-Factor");
    EXPECT_EQ(dialog.Text(control::GroupBox2), L"State");
    EXPECT_EQ(dialog.Text(control::CBActiveForMeasurement), L"Active For Measurement");
    dialog.Choose(control::CBSensorType, L"DC 10 V");
    dialog.SetText(control::txtKFactor, L"2.05");
    dialog.SetChecked(control::CBActiveForMeasurement, false);
    Screenshot(L"frmChannelConfig.bmp");
    dialog.ClickButton(control::cmdOK);
    dialog.WaitClosed();
    WaitUntilIdle();
    // The order matters as much as the values, because a refused call keeps the later ones from
    // being made. "DC 10 V" is written as 426, and the cleared check box as 0.
    EXPECT_EQ(TakeWrites(), (Strings{"SetSensorType(0, 0, 3, 426) = 0", "SetKFactorResistor(0, 0, 3, 2.05) = 0",
                                     "SetActiveForMeasurement(0, 0, 3, 0) = 0"}));
    const TreeNode channel = Node(L"Channel: 3");
    // 207 is the picture of an inactive channel and 206 that of an active one, as the popup test
    // below shows.
    EXPECT_EQ(channel.imageId, 207);
    EXPECT_TRUE(channel.expanded);
    const WStrings texts = Below(L"Channel: 3");
    EXPECT_NE(std::find(texts.begin(), texts.end(), L"Sensor Type: DC 10 V"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), L"K-Factor: 2.05"), texts.end());
}

TEST_F(ConfigDialogs, AKFactorThatIsNoNumberIsNotWritten) {
    program_->SelectNode(L"Channel: 0");  // the first "Channel: 0" is module 0's
    program_->Click(diag::CMD_SETUP_CHANNEL);
    ConfigDialog dialog = DialogNamed(L"Module: 0 - Channel: 0");
    dialog.SetText(control::txtKFactor, L"two");
    dialog.ClickButton(control::cmdOK);
    DWORD_PTR ignored = 0;
    // The dialog's thread has to answer this message, for which it gets up to 5 seconds, before
    // the test looks whether the dialog is still open.
    SendMessageTimeoutW(dialog.Window(), WM_NULL, 0, 0, SMTO_BLOCK, 5000, &ignored);
    EXPECT_TRUE(dialog.IsOpen());  // stays open for the user to mend the field
    // Not even the sensor type, which is written first, may have reached the device: the k-factor
    // is checked before any setter is called.
    EXPECT_TRUE(TakeWrites().empty());
    dialog.ClickButton(control::cmdCancel);
    dialog.WaitClosed();
    WaitUntilIdle();
    EXPECT_TRUE(TakeWrites().empty());
}

TEST_F(ConfigDialogs, DeactivateAndActivateFromTheChannelPopup) {
    RightClick(L"Channel: 5");
    // The popup's entries are chosen by position, counted from 0: "Activate" is 0 and "Deactivate"
    // is 1.
    e2e::ChooseFromPopup(ProcessId(), 1);  // "Deactivate"
    // No dialog closes here and the state text may read ready throughout, so the changed picture
    // is the sign that the command is done. The trace is read only after it.
    program_->WaitUntil([&] { return Node(L"Channel: 5").imageId == 207; }, std::chrono::seconds(20),
                        "the inactive picture");
    EXPECT_EQ(TakeWrites(), (Strings{"SetActiveForMeasurement(0, 0, 5, 0) = 0"}));
    RightClick(L"Channel: 5");
    e2e::ChooseFromPopup(ProcessId(), 0);  // "Activate"
    program_->WaitUntil([&] { return Node(L"Channel: 5").imageId == 206; }, std::chrono::seconds(20),
                        "the active picture");
    EXPECT_EQ(TakeWrites(), (Strings{"SetActiveForMeasurement(0, 0, 5, 1) = 0"}));
    WaitUntilIdle();
}

TEST_F(ConfigDialogs, TabWalksTheControlsAndTheDialogIsLightGrey) {
    program_->SelectNode(L"Channel: 1");
    program_->Click(diag::CMD_SETUP_CHANNEL);
    ConfigDialog dialog = DialogNamed(L"Module: 0 - Channel: 1");
    // A point near the corner, where no control covers the dialog's background.
    EXPECT_EQ(dialog.ColourAt(3, 3), RGB(0xE0, 0xE0, 0xE0));
    // Starts with the control that has the focus on opening. Five Tab steps through five controls
    // must end on the first again, so the expected list has six entries with CBSensorType at both
    // ends.
    std::vector<int> order{dialog.FocusedControl()};
    for (int step = 0; step < 5; ++step) {
        dialog.PressKey(VK_TAB);
        // Keys are posted: give the dialog's loop time to move the focus.
        for (int poll = 0; poll < 40 && dialog.FocusedControl() == order.back(); ++poll) {
            Sleep(50);
        }
        // If the focus has not moved after 40 polls of 50 ms, the same control is entered twice
        // and the comparison below fails.
        order.push_back(dialog.FocusedControl());
    }
    EXPECT_EQ(order, (std::vector<int>{control::CBSensorType, control::txtKFactor, control::CBActiveForMeasurement,
                                       control::cmdOK, control::cmdCancel, control::CBSensorType}));
    dialog.PressKey(VK_ESCAPE);
    dialog.WaitClosed();
    WaitUntilIdle();
    EXPECT_TRUE(TakeWrites().empty());
}

// The device refuses every k-factor.
class ConfigDialogsRefusingKFactors : public ConfigDialogs {
protected:
    const char* Scenario() const override {
        // Static, because the pointer returned from c_str() must stay valid after the function has
        // ended.
        static const std::string scenario =
            std::string(kScenario) + "[fault]\ncall = SetKFactorResistor\nresult = ER_ValueOutOfRange\n";
        return scenario.c_str();
    }
};

TEST_F(ConfigDialogsRefusingKFactors, TheRefusalIsShownAndStopsTheLaterWrites) {
    program_->SelectNode(L"Channel: 4");
    program_->Click(diag::CMD_SETUP_CHANNEL);
    ConfigDialog dialog = DialogNamed(L"Module: 0 - Channel: 4");
    // The check box is cleared so that a write of the active state, had it been made, would show
    // in the picture as well as in the trace.
    dialog.SetChecked(control::CBActiveForMeasurement, false);
    dialog.ClickButton(control::cmdOK);
    const std::wstring message = dialog.CloseMessageBox();
    EXPECT_NE(message.find(L"Function: Value Out Of Range"), std::wstring::npos) << Narrow(message);
    dialog.WaitClosed();
    WaitUntilIdle();
    // The sensor type is written although nobody changed it, and it stays written. The k-factor
    // call ends with 6 instead of 0, and no SetActiveForMeasurement follows.
    EXPECT_EQ(TakeWrites(), (Strings{"SetSensorType(0, 0, 4, 372) = 0", "SetKFactorResistor(0, 0, 4, 2) = 6"}));
    // Still the active picture: the tree must not show the state asked for in the dialog, since it
    // was never written.
    EXPECT_EQ(Node(L"Channel: 4").imageId, 206);
    // The refusal was reported in the one box closed above, and no further message may be waiting.
    EXPECT_TRUE(program_->TakeMessages().empty());
}

// A single RM-210: no sensor type can be chosen for its channels.
class ConfigDialogsWithoutSensorChoice : public ConfigDialogs {
protected:
    const char* Scenario() const override {
        return "[bus]\ninit-time-ms = 100\n[module]\ntype = RM-210\nchannels = 10\n";
    }
};

TEST_F(ConfigDialogsWithoutSensorChoice, TheListIsDisabledAndNoSensorTypeIsWritten) {
    program_->SelectNode(L"Channel: 2");
    program_->Click(diag::CMD_SETUP_CHANNEL);
    ConfigDialog dialog = DialogNamed(L"Module: 0 - Channel: 2");
    // The list still shows the channel's type while disabled, so the user can read it but not
    // change it.
    EXPECT_FALSE(dialog.IsEnabled(control::CBSensorType));
    EXPECT_EQ(dialog.ChosenEntry(control::CBSensorType), L"S/G Fullbridge");
    dialog.SetText(control::txtKFactor, L"");  // emptied: the k-factor read on opening is written again
    dialog.ClickButton(control::cmdOK);
    dialog.WaitClosed();
    WaitUntilIdle();
    // SetSensorType is missing, while the other two settings are written with the values the
    // channel already had: k-factor 2 and active 1.
    EXPECT_EQ(TakeWrites(), (Strings{"SetKFactorResistor(0, 0, 2, 2) = 0", "SetActiveForMeasurement(0, 0, 2, 1) = 0"}));
    const WStrings texts = Below(L"Channel: 2");
    EXPECT_NE(std::find(texts.begin(), texts.end(), L"Sensor Type: S/G Fullbridge"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), L"K-Factor: 2"), texts.end());
}

// "Save Set-up..." and "Apply Set-up..." of the File menu, worked as the user works them.
class SetUpFiles : public ConfigDialogs {
protected:
    std::wstring SaveSetUp() {
        std::wstring path = folder_.path + L"\\bus.setup";
        // With an older file removed first, whatever is read from this path afterwards was written
        // by this save.
        DeleteFileW(path.c_str());
        program_->ChooseMenuItem(diag::CMD_SAVE_SETUP);
        e2e::AnswerSaveDialog(ProcessId(), L"Save Set-up", path);
        WaitUntilIdle();
        return path;
    }
    // Binary mode keeps the line ends as they are stored. Edited searches for values followed
    // directly by "\n", so this matters for its matches.
    static std::string FileText(const std::wstring& path) {
        std::ifstream file(path.c_str(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    // The first from after the marker, replaced.
    static std::string Replaced(std::string text, const std::string& marker, const std::string& from,
                                const std::string& to) {
        // The search for from starts at the marker, so equal lines in earlier sections are left
        // alone: "[module 0 channel 3]" skips the k-factor lines of channels before it. If the
        // marker is missing, the search starts past the end and finds nothing, so that fails the
        // test too.
        const auto at = text.find(from, text.find(marker));
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    }
    // The edited file chosen in the open dialog; the plan dialog then open.
    ConfigDialog ApplySetUp(const std::string& text) {
        const std::wstring path = folder_.path + L"\\edited.setup";
        e2e::WriteTextFile(path, text);
        program_->ChooseMenuItem(diag::CMD_APPLY_SETUP);
        // The same helper answers the open dialog, which is told apart by its caption.
        e2e::AnswerSaveDialog(ProcessId(), L"Apply Set-up", path);
        return DialogNamed(L"Set-up Plan");
    }
    // The whole list of the plan or result dialog.
    static std::wstring ListText(const ConfigDialog& dialog) {
        // Room for 1,048,576 characters including the closing null; a longer list would be cut
        // off. The system itself carries WM_GETTEXT between processes, so no remote buffer is
        // needed here.
        std::vector<wchar_t> text(1 << 20, L'\0');
        SendMessageW(GetDlgItem(dialog.Window(), diag::kSetUpListId), WM_GETTEXT, text.size(),
                     reinterpret_cast<LPARAM>(text.data()));
        return text.data();
    }
    // Texts, depths and pictures of every node; what is expanded aside.
    std::vector<std::tuple<std::wstring, int, int>> Shown() const {
        // Opening every node first puts two readings on the same footing, whatever was open
        // before.
        program_->ExpandAll();
        std::vector<std::tuple<std::wstring, int, int>> shown;
        for (const TreeNode& node : program_->ReadTree()) {
            shown.emplace_back(node.text, node.depth, node.imageId);
        }
        return shown;
    }
    // Makes exactly three changes, two to channel 3 of module 0 and one to module 1. The tests
    // count on that number. The k-factor 2.0500002 has more digits than the tree shows, so a loss
    // of precision on the way to the device would be noticed.
    std::string Edited(const std::string& saved) {
        std::string text = Replaced(saved, "[module 0 channel 3]", "sensor type = S/G Quarterbridge 3-Wire 350 Ohms\n",
                                    "sensor type = DC 10 V\n");
        text = Replaced(text, "[module 0 channel 3]", "k-factor = 2\n", "k-factor = 2.0500002\n");
        return Replaced(text, "[module 1]", "supply voltage = 5 V", "supply voltage = 2.5 V");
    }
};

TEST_F(SetUpFiles, AnAppliedFileLeavesTheTreeAsAFreshScanShowsTheBus) {
    const std::string saved = FileText(SaveSetUp());
    ASSERT_EQ(saved.rfind("# Tarvex set-up file", 0), 0u) << saved;
    // Saving may read from the device but must not set anything.
    EXPECT_EQ(TakeWrites(), Strings{});

    ConfigDialog plan = ApplySetUp(Edited(saved));
    EXPECT_EQ(plan.FocusedControl(), diag::kSetUpListId);
    const std::wstring planText = ListText(plan);
    // The three settings are those changed in Edited. Those that equal the device's are counted
    // but not written.
    EXPECT_NE(planText.find(L"Settings to write: 3; equal, not written: "), std::wstring::npos) << Narrow(planText);
    EXPECT_NE(planText.find(L"Module 0 channel 3: k-factor: 2 -> 2.0500002\r\n"), std::wstring::npos)
        << Narrow(planText);
    plan.PressKey(VK_RETURN);  // the default button: "Apply"
    plan.WaitClosed();
    ConfigDialog result = DialogNamed(L"Set-up Applied");
    EXPECT_EQ(ListText(result).rfind(L"Applied: 3; unchanged: ", 0), 0u);
    result.PressKey(VK_ESCAPE);
    result.WaitClosed();
    WaitUntilIdle();
    // The writes follow the file's order, module 0 before module 1. The k-factor arrives with its
    // full digits, while the tree shows it as 2.05.
    EXPECT_EQ(TakeWrites(), (Strings{"SetSensorType(0, 0, 3, 426) = 0", "SetKFactorResistor(0, 0, 3, 2.0500002) = 0",
                                     "SetSupplyVoltage(0, 1, 13) = 0"}));
    const WStrings texts = Below(L"Channel: 3");
    EXPECT_NE(std::find(texts.begin(), texts.end(), L"K-Factor: 2.05"), texts.end());
    // Taken before the new scan, as the state the applied settings alone have left in the tree.
    const auto applied = Shown();

    program_->SelectNode(L"Bus: 0");
    program_->Click(diag::CMD_SCAN);
    // The state text reads "Ready" all along: the scan is over when its tree is there.
    program_->WaitUntil([&] { return Shown().size() == applied.size(); }, std::chrono::seconds(10),
                        "the tree of the fresh scan");
    // The wait above compared just the number of nodes; this compares their texts, depths and
    // pictures.
    EXPECT_EQ(Shown(), applied);
    // Any message left over becomes a failure that quotes its text.
    for (const std::wstring& message : program_->TakeMessages()) {
        ADD_FAILURE() << Narrow(message);
    }
}

TEST_F(SetUpFiles, ThePlanDialogWorksByKeyboardAndCancelWritesNothing) {
    ConfigDialog plan = ApplySetUp(Edited(FileText(SaveSetUp())));
    std::vector<int> focus{plan.FocusedControl()};
    for (int tab = 0; tab < 2; ++tab) {
        plan.PressKey(VK_TAB);
        // Keys are posted: give the dialog's loop time to move the focus.
        for (int poll = 0; poll < 40 && plan.FocusedControl() == focus.back(); ++poll) {
            Sleep(50);
        }
        focus.push_back(plan.FocusedControl());
    }
    // Two Tab steps lead from the list to the default button and on to Cancel.
    EXPECT_EQ(focus, (std::vector<int>{diag::kSetUpListId, IDOK, IDCANCEL}));
    plan.PressKey(VK_ESCAPE);
    plan.WaitClosed();
    WaitUntilIdle();
    EXPECT_EQ(TakeWrites(), Strings{});
    // "#32770" is the window class of Windows dialogs. A cancelled plan must not bring up the
    // result dialog.
    EXPECT_EQ(program_->ProgramWindow(L"#32770", L"Set-up Applied"), nullptr);
    program_->ExpandAll();
    const WStrings texts = Below(L"Channel: 3");
    // The k-factor is still the old 2 and not the 2.05 that the plan would have brought.
    EXPECT_NE(std::find(texts.begin(), texts.end(), L"K-Factor: 2"), texts.end());
}

}  // namespace
