/*
 * Drives the channel dialog against a fake device library and checks together what the dialog
 * shows, which library calls it makes and what becomes of the tree. A test alters the fake device,
 * then selects a tree node and runs "Setup Channel"; the handler put into dialogs.onChannel plays
 * the user while the dialog is up. Recorded calls, messages and tree lines are compared
 * afterwards. Two tests call Main_SetChannelConfig and Main_UpdateChannelConfig directly, because
 * their cases cannot be reached through a selected channel node.
 */
#include "ConfigFixture.h"
#include "config/ChannelConfig.h"
#include "config/frmChannelConfig.h"
#include "core/Globals.h"
#include "core/NodeTexts.h"
#include "core/RealText.h"
#include "device/ActiveBus.h"
#include "ui/CommandDispatch.h"

namespace {

using Strings = std::vector<std::string>;

class ChannelConfig : public ConfigTest {
protected:
    ChannelConfig() {
        // Amplifier type 5104 gets an enabled sensor list and code 371 is one of its entries, so
        // all three settings can be written from the start. Tests of other behaviour overwrite
        // these values.
        DeviceModule(0).info->APType = 5104;
        DeviceChannel(0, 0).IDSSensorType = 371;
    }
    // The dialog as "Setup Channel" on the node at position opens it.
    diag::frmChannelConfig Opened(int position) {
        // The handler copies the form and does not press OK, so the copy keeps what the user would
        // see. If no dialog opens, the form comes back as constructed.
        diag::frmChannelConfig shown;
        dialogs.onChannel = [&](diag::frmChannelConfig& form) { shown = form; };
        Run(position, diag::CMD_SETUP_CHANNEL);
        return shown;
    }
    // "Setup Channel" on channel 0 of module 0; the user's part, then "OK".
    void Confirm(const std::function<void(diag::frmChannelConfig&)>& edit) {
        // The edit runs before the click, so OK works on the changed fields; an empty edit
        // confirms the values as they were read.
        dialogs.onChannel = [&](diag::frmChannelConfig& form) {
            edit(form);
            form.cmdOK_Click();
        };
        Run(kChannel0, diag::CMD_SETUP_CHANNEL);
    }
    diag::IconId IconAt(int position) const { return diag::TheSystemTree.Icon(diag::TheSystemTree.NodeAt(position)); }
};

TEST_F(ChannelConfig, ShowsTheChannelAsTheDeviceReportsIt) {
    const diag::frmChannelConfig form = Opened(kChannel0);
    EXPECT_EQ(form.caption, "Module: 0 - Channel: 0");
    EXPECT_EQ(form.CBSensorType.entries,
              (Strings{"DC 10 V", "S/G Fullbridge", "S/G Halfbridge", "S/G Quarterbridge 3-Wire 120 Ohms",
                       "S/G Quarterbridge 3-Wire 350 Ohms"}));
    EXPECT_EQ(form.CBSensorType.Text(), "S/G Quarterbridge 3-Wire 120 Ohms");
    EXPECT_TRUE(form.CBSensorType.enabled);
    EXPECT_TRUE(form.CBActiveForMeasurement);
    EXPECT_EQ(form.txtKFactor, "2.05");
    // The exact list also shows that a dialog left without OK writes nothing.
    EXPECT_EQ(library.TakeCalls(),
              (Strings{"GetModuleInformation(0,0)", "GetChannelInformation(0,0,0)", "GetBusState(0)"}));
}

TEST_F(ChannelConfig, TheCaptionNamesModuleAndChannel) {
    // The fixture has modules 0 and 1 only, so the bus grows to hold number 2. SetParams is called
    // without the command here, so the active bus is set by hand.
    library.buses[0].modules.resize(3);
    diag::ActiveBus = 0;
    diag::frmChannelConfig form;
    form.SetParams(2, 5);
    EXPECT_EQ(form.caption, "Module: 2 - Channel: 5");
}

TEST_F(ChannelConfig, AnotherAmplifierTypeOrAnUnknownSensorType) {
    DeviceModule(0).info->APType = 5102;
    // Two separate effects: type 5102 disables the list, while code 999 matches no entry and
    // leaves nothing chosen (-1).
    DeviceChannel(0, 3).IDSSensorType = 999;
    const diag::frmChannelConfig form = Opened(kChannel3);
    EXPECT_FALSE(form.CBSensorType.enabled);
    EXPECT_EQ(form.CBSensorType.chosen, -1);
    EXPECT_FALSE(form.CBActiveForMeasurement);
}

TEST_F(ChannelConfig, AChannelTheDeviceCannotDescribeOpensEmpty) {
    DeviceModule(0).channels[0].reset();
    const diag::frmChannelConfig form = Opened(kChannel0);
    EXPECT_EQ(form.CBSensorType.chosen, -1);
    EXPECT_TRUE(form.CBSensorType.enabled);
    EXPECT_FALSE(form.CBActiveForMeasurement);
    EXPECT_EQ(form.txtKFactor, "");
    EXPECT_EQ(messages.shown.size(), 1u);
    // Drops the calls of the first opening. Without a channel record OK falls back to zeros: no
    // chosen entry writes sensor code 0, and the empty text writes the K-factor kept from opening,
    // which is still 0.
    library.TakeCalls();
    Confirm([](diag::frmChannelConfig&) {});
    EXPECT_EQ(library.CallsOf("SetSensorType"), (Strings{"SetSensorType(0,0,0,0)"}));
    EXPECT_EQ(library.CallsOf("SetKFactorResistor"), (Strings{"SetKFactorResistor(0,0,0,0)"}));
}

// A node below a channel leads to that channel: position 17 lies under channel 0 at 16, and 31 + 6
// = 37 lies under channel 2 of module 1.
TEST_F(ChannelConfig, FindsTheChannelOfTheSelectedNode) {
    EXPECT_EQ(Opened(kChannel0MeasureUnit).caption, "Module: 0 - Channel: 0");
    EXPECT_EQ(Opened(kChannel3).caption, "Module: 0 - Channel: 3");
    EXPECT_TRUE(messages.shown.empty());
    // Module 1's record is refused: the wrapper says so and the dialog still opens.
    EXPECT_EQ(Opened(kChannel2 + 6).caption, "Module: 1 - Channel: 2");
    EXPECT_EQ(messages.shown.size(), 1u);
}

// No single channel follows from a bus or module node, so the command ends silently, with neither
// dialog nor message.
TEST_F(ChannelConfig, NodesThatNameNoChannelOpenNothing) {
    for (const int position :
         {1, 2, kMeasureRateNode, kModule0, kModule0Information, kSupplyVoltageNode, kShuntChannelNode, kModule1}) {
        SCOPED_TRACE(position);
        Run(position, diag::CMD_SETUP_CHANNEL);
    }
    EXPECT_TRUE(dialogs.captions.empty());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ChannelConfig, NoSelectedNodeIsReported) {
    // Run would select a node, so the selection is cleared and the function called directly.
    // Unlike a node of the wrong kind, a missing selection is reported.
    diag::TheSystemTree.SelectFromView(diag::kNoNode);
    diag::Main_SetChannelConfig();
    EXPECT_EQ(FunctionLines(messages.shown), (Strings{"Function: Main_SetChannelConfig"}));
    EXPECT_TRUE(dialogs.captions.empty());
}

TEST_F(ChannelConfig, OkWritesTheThreeSettingsInOrderAndRewritesTheNodes) {
    Confirm([](diag::frmChannelConfig& form) {
        // Entry 0 is "DC 10 V" and goes to the library as code 426: the position in the list is
        // not the code.
        form.CBSensorType.chosen = 0;
        form.txtKFactor = "2.5";
        form.CBActiveForMeasurement = false;
    });
    const Strings calls = library.TakeCalls();
    // Skips the module and channel reads made on opening, so the comparison starts at the first
    // write.
    EXPECT_EQ(Strings(calls.begin() + 2, calls.end()),
              (Strings{"SetSensorType(0,0,0,426)", "SetKFactorResistor(0,0,0,2.5)", "SetActiveForMeasurement(0,0,0,0)",
                       "GetBusState(0)"}));
    EXPECT_EQ(IconAt(kChannel0), diag::ICON_INACTIVE);
    EXPECT_EQ(TextAt(kChannel0SensorType), "Sensor Type: DC 10 V");
    EXPECT_EQ(TextAt(kChannel0KFactor), "K-Factor: 2.5");
    EXPECT_TRUE(diag::TheSystemTree.Expanded(diag::TheSystemTree.NodeAt(kChannel0)));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ChannelConfig, OtherAmplifierTypesGetNoSensorType) {
    DeviceModule(0).info->APType = 5102;
    Confirm([](diag::frmChannelConfig&) {});
    EXPECT_TRUE(library.CallsOf("SetSensorType").empty());
    EXPECT_EQ(library.CallsOf("SetKFactorResistor"), (Strings{"SetKFactorResistor(0,0,0,2.05)"}));
    EXPECT_EQ(library.CallsOf("SetActiveForMeasurement"), (Strings{"SetActiveForMeasurement(0,0,0,1)"}));
    EXPECT_EQ(IconAt(kChannel0), diag::ICON_ACTIVE);
    EXPECT_EQ(TextAt(kChannel0SensorType), "Sensor Type: S/G Quarterbridge 3-Wire 120 Ohms");
}

// The refused call is the last one listed in each case, because it was attempted and nothing
// follows it. The tree stays as it was even when earlier writes were accepted.
TEST_F(ChannelConfig, ARefusalStopsTheWritesAfterItAndKeepsTheTree) {
    const struct {
        const char* refused;
        Strings writes;
    } cases[] = {
        {"SetSensorType", {"SetSensorType(0,0,0,354)"}},
        {"SetKFactorResistor", {"SetSensorType(0,0,0,354)", "SetKFactorResistor(0,0,0,3)"}},
        {"SetActiveForMeasurement",
         {"SetSensorType(0,0,0,354)", "SetKFactorResistor(0,0,0,3)", "SetActiveForMeasurement(0,0,0,0)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refused);
        library.refusals = {{c.refused, tarvex::ER_ValueOutOfRange}};
        messages.shown.clear();
        const Strings before = TreeLines();
        Confirm([](diag::frmChannelConfig& form) {
            form.CBSensorType.chosen = 2;
            form.txtKFactor = std::string("3");  // not from the literal: GCC 12 warns falsely there (-Wrestrict)
            form.CBActiveForMeasurement = false;
        });
        Strings writes;
        for (const std::string& call : library.TakeCalls()) {
            // Searching back from position 0 matches only at the start, so the "Get" reads drop
            // out.
            if (call.rfind("Set", 0) == 0) {
                writes.push_back(call);
            }
        }
        EXPECT_EQ(writes, c.writes);
        EXPECT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(TreeLines(), before);
    }
}

TEST_F(ChannelConfig, AnEmptiedKFactorWritesTheOneReadOnOpening) {
    Confirm([](diag::frmChannelConfig& form) { form.txtKFactor.clear(); });
    EXPECT_EQ(library.CallsOf("SetKFactorResistor"), (Strings{"SetKFactorResistor(0,0,0,2.05)"}));
    EXPECT_EQ(TextAt(kChannel0KFactor), "K-Factor: 2.05");
}

TEST_F(ChannelConfig, AKFactorThatIsNoNumberIsNotWrittenAndKeepsTheDialogOpen) {
    for (const char* text : {"abc", "2.05x", "1..5", "+"}) {
        SCOPED_TRACE(text);
        // Starts as true, so the expectation below also fails if the dialog never opened.
        bool closes = true;
        dialogs.onChannel = [&](diag::frmChannelConfig& form) {
            form.txtKFactor = text;
            closes = form.cmdOK_Click();
        };
        Run(kChannel0, diag::CMD_SETUP_CHANNEL);
        EXPECT_FALSE(closes);
        for (const char* write : {"SetSensorType", "SetKFactorResistor", "SetActiveForMeasurement"}) {
            // The sensor type is normally written first, so its absence shows that the text is
            // checked before any write.
            EXPECT_TRUE(library.CallsOf(write).empty()) << write;
        }
    }
    EXPECT_EQ(TextAt(kChannel0KFactor), "K-Factor: 2.05");
}

TEST_F(ChannelConfig, InACommaLocaleTheFieldShowsAndReadsBackTheSameNumber) {
    // Set before opening, because the field gets its text then.
    diag::SetDecimalSeparator(",");
    const diag::frmChannelConfig form = Opened(kChannel0);
    EXPECT_EQ(form.txtKFactor, "2,05");
    library.TakeCalls();
    Confirm([](diag::frmChannelConfig&) {});
    EXPECT_EQ(library.CallsOf("SetKFactorResistor"), (Strings{"SetKFactorResistor(0,0,0,2.05)"}));
    EXPECT_EQ(TextAt(kChannel0KFactor), "K-Factor: 2,05");
}

TEST_F(ChannelConfig, TheWriteBackFindsNoChannelNodeAndChangesNothing) {
    const Strings before = TreeLines();
    diag::ActiveBus = 0;
    // Channel 7 has no node: the device is still written, but there is nothing in the tree to
    // change.
    diag::Main_UpdateChannelConfig(0, 5102, 7, 353, 1, false);
    EXPECT_EQ(library.CallsOf("SetActiveForMeasurement"), (Strings{"SetActiveForMeasurement(0,0,7,0)"}));
    EXPECT_EQ(TreeLines(), before);
    // The bus has no module 4, and this is reported. The single entry expected also shows that the
    // call for channel 7 gave no message.
    diag::Main_UpdateChannelConfig(4, 5102, 0, 353, 1, false);
    EXPECT_EQ(FunctionLines(messages.shown), (Strings{"Function: Main_UpdateChannelConfig"}));
    EXPECT_EQ(TreeLines(), before);
}

}  // namespace
