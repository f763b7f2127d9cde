/*
 * Exercises the module settings dialog against a fake device library and compares library calls,
 * tree texts, status bar and messages. Form_Load fills two lists, the chosen entries become device
 * codes, and pressing OK writes them, rereads the module and puts the reported values into the
 * tree. The dialog handler has to be installed before the command runs, because the command opens
 * the dialog itself. ActiveBus and ActiveModule are globals that tell the form which module is
 * meant.
 */
#include "ConfigFixture.h"
#include "config/ModuleConfig.h"
#include "config/frmModuleConfig.h"
#include "core/Globals.h"
#include "device/ActiveBus.h"
#include "ui/CommandDispatch.h"

namespace {

using Strings = std::vector<std::string>;

// Text and code are paired by position because the codes follow no order: entry 1, "0.5 V", has 18
// between 10 and 11. Form_Load leaves both lists at -1, meaning no choice, and an empty text also
// converts to -1.
TEST(ModuleSettingCodes, EachEntryGivesItsOwnCode) {
    diag::frmModuleConfig form;
    form.Form_Load();
    EXPECT_EQ(form.CBSupplyVoltage.entries, (Strings{"0 V", "0.5 V", "1 V", "2.5 V", "5 V"}));
    EXPECT_EQ(form.CBFilterFrequency.entries,
              (Strings{"0.04 Hz", "0.08 Hz", "0.15 Hz", "0.60 Hz", "1.25 Hz", "2.50 Hz", "5 Hz", "10 Hz", "25 Hz"}));
    EXPECT_EQ(form.CBSupplyVoltage.chosen, -1);
    EXPECT_EQ(form.CBFilterFrequency.chosen, -1);
    const std::vector<std::int32_t> supply{10, 18, 11, 13, 14};
    const std::vector<std::int32_t> filter{907, 912, 916, 922, 929, 932, 935, 941, 946};
    for (std::size_t i = 0; i < supply.size(); ++i) {
        EXPECT_EQ(diag::SupplyVoltageCode(form.CBSupplyVoltage.entries[i]), supply[i]) << i;
    }
    for (std::size_t i = 0; i < filter.size(); ++i) {
        EXPECT_EQ(diag::FilterFrequencyCode(form.CBFilterFrequency.entries[i]), filter[i]) << i;
    }
    EXPECT_EQ(diag::SupplyVoltageCode(""), -1);
    EXPECT_EQ(diag::FilterFrequencyCode(""), -1);
}

class ModuleConfig : public ConfigTest {
protected:
    // "Setup Module" on the node at position; chooses the entries and presses "OK".
    void Configure(int position, int supply, int filter) {
        // The handler copies supply and filter because it stays in dialogs after Configure has
        // returned.
        dialogs.onModule = [=](diag::frmModuleConfig& form) {
            form.CBSupplyVoltage.chosen = supply;
            form.CBFilterFrequency.chosen = filter;
            form.cmdOK_Click();
        };
        Run(position, diag::CMD_SETUP_MODULE);
    }
};

// Entries 1 and 3 are "0.5 V" and "0.60 Hz", so codes 18 and 922 are written. The device record
// holds the same codes beforehand, and the tree texts come from the GetModuleInformation call that
// follows the writes.
TEST_F(ModuleConfig, WritesTheChosenCodesAndShowsWhatTheDeviceReportsAfterwards) {
    DeviceModule(0).info->IDSSupplyVoltage = 18;
    DeviceModule(0).info->IDSFilterFrequency = 922;
    Configure(kModule0, 1, 3);
    EXPECT_EQ(dialogs.captions, (Strings{"Module: 0"}));
    EXPECT_EQ(library.TakeCalls(), (Strings{"SetSupplyVoltage(0,0,18)", "SetIDSFilterFrequency(0,0,922)",
                                            "GetModuleInformation(0,0)", "GetBusState(0)"}));
    EXPECT_EQ(TextAt(kSupplyVoltageNode), "IDS Supply Voltage: 0.5 V");
    EXPECT_EQ(TextAt(kFilterFrequencyNode), "IDS Filter Frequency: 0.60 Hz");
    EXPECT_TRUE(diag::TheSystemTree.Expanded(diag::TheSystemTree.NodeAt(kModule0)));
    EXPECT_EQ(diag::ActiveModule, 0);
}

// A list left at -1 is skipped. Filter entry 6 is "5 Hz" with code 935, while the supply text
// still shows the 5 V of the device record.
TEST_F(ModuleConfig, OnlyTheChosenSettingIsWritten) {
    DeviceModule(0).info->IDSFilterFrequency = 935;
    Configure(kModule0, -1, 6);
    EXPECT_EQ(library.CallsOf("SetSupplyVoltage").size(), 0u);
    EXPECT_EQ(library.CallsOf("SetIDSFilterFrequency"), (Strings{"SetIDSFilterFrequency(0,0,935)"}));
    EXPECT_EQ(TextAt(kFilterFrequencyNode), "IDS Filter Frequency: 5 Hz");
    EXPECT_EQ(TextAt(kSupplyVoltageNode), "IDS Supply Voltage: 5 V");
}

// With no write at all, code 11 can reach the tree as "1 V" only through the reread.
TEST_F(ModuleConfig, NothingChosenRereadsTheDevice) {
    DeviceModule(0).info->IDSSupplyVoltage = 11;
    Configure(kModule0, -1, -1);
    EXPECT_EQ(library.TakeCalls(), (Strings{"GetModuleInformation(0,0)", "GetBusState(0)"}));
    EXPECT_EQ(TextAt(kSupplyVoltageNode), "IDS Supply Voltage: 1 V");
}

// The form is built here without the command, so both globals must be set by hand. The first
// refusal ends the handler: neither the filter write nor the reread follows.
TEST_F(ModuleConfig, ARefusalSaysSoInTheStatusBarAndKeepsTheTree) {
    library.refusals["SetSupplyVoltage"] = tarvex::ER_ValueOutOfRange;
    const Strings before = TreeLines();
    diag::ActiveBus = 0;
    diag::ActiveModule = 0;
    diag::frmModuleConfig form;
    form.Form_Load();
    form.CBSupplyVoltage.chosen = 4;
    form.CBFilterFrequency.chosen = 0;
    form.cmdOK_Click();
    EXPECT_EQ(library.TakeCalls(), (Strings{"SetSupplyVoltage(0,0,14)"}));  // the filter is not tried
    EXPECT_EQ(commandBar.statePane, " State: Error setting module configuration");
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(TreeLines(), before);
}

// The selected node may be the module itself or any depth below it; kChannel2 + 1 is the node
// right after a channel of module 1. Captions are cleared per round because the dialogs add to the
// list.
TEST_F(ModuleConfig, FindsTheModuleAboveTheSelectedNode) {
    const struct {
        int position;
        std::int16_t module;
    } cases[] = {{kModule0, 0},     {kModule0Information, 0}, {kSupplyVoltageNode, 0},
                 {kChannel0, 0},    {kChannel0SensorType, 0}, {kModule1, 1},
                 {kChannel2 + 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        dialogs.captions.clear();
        Run(c.position, diag::CMD_SETUP_MODULE);
        EXPECT_EQ(diag::ActiveModule, c.module);
        EXPECT_EQ(dialogs.captions, (Strings{"Module: " + std::to_string(c.module)}));
    }
    EXPECT_TRUE(messages.shown.empty());
}

// Starting from 5 shows that the search itself resets ActiveModule to -1 when no module is found.
TEST_F(ModuleConfig, NoModuleAboveTheBusNodesDoesNothingQuietly) {
    for (const int position : {1, 2, kMeasureRateNode, kBufferSizeNode}) {
        SCOPED_TRACE(position);
        diag::ActiveModule = 5;
        Run(position, diag::CMD_SETUP_MODULE);
        EXPECT_EQ(diag::ActiveModule, -1);
    }
    EXPECT_TRUE(dialogs.captions.empty());
    EXPECT_TRUE(messages.shown.empty());
}

// A missing selection counts as an error and gives a message, unlike a node that has no module
// above it.
TEST_F(ModuleConfig, NoSelectedNodeIsReportedAndOpensNothing) {
    diag::TheSystemTree.SelectFromView(diag::kNoNode);
    diag::Main_SetModuleConfig();
    EXPECT_EQ(FunctionLines(messages.shown), (Strings{"Function: Main_SetModuleConfig"}));
    EXPECT_TRUE(dialogs.captions.empty());
}

// Module 1 answers now, but its tree node has no Information child to take the values. Both
// snapshots are taken with the node collapsed, so the expansion checked in between cannot make
// them differ.
TEST_F(ModuleConfig, AModuleWithoutInformationNodeIsOnlyExpanded) {
    DeviceModule(1).info = fake::SampleModuleInfo(1);
    diag::SystemTree& tree = diag::TheSystemTree;
    tree.SetExpanded(tree.NodeAt(kModule1), false);
    const Strings before = TreeLines();
    diag::Main_UpdateModuleConfig(1);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(tree.Expanded(tree.NodeAt(kModule1)));
    tree.SetExpanded(tree.NodeAt(kModule1), false);
    EXPECT_EQ(TreeLines(), before);
}

// The cases run in order on shared state. The second gives the module its information back, or it
// would fail for the first one's reason. Messages are cleared per case, so the final check sees
// just the missing node's report.
TEST_F(ModuleConfig, AFailedWriteBackIsReported) {
    const struct {
        const char* why;
        std::function<void()> arrange;
        std::size_t messagesShown;
    } cases[] = {
        {"the device does not answer: its own message only", [&] { DeviceModule(1).info.reset(); }, 1},
        {"no module node for the index",
         [&] {
             DeviceModule(1).info = fake::SampleModuleInfo(1);
             diag::TheSystemTree.RemoveAt(kModule1);
         },
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        messages.shown.clear();
        c.arrange();
        diag::Main_UpdateModuleConfig(1);
        EXPECT_EQ(messages.shown.size(), c.messagesShown);
    }
    EXPECT_EQ(FunctionLines(messages.shown), (Strings{"Function: Main_UpdateModuleConfig"}));
}

}  // namespace
