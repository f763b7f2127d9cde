/*
 * Switches channels on and off directly by command, without a dialog, and checks the device call,
 * the icon of the channel node and the messages. The commands act on the selected node, which Run
 * sets first. The icon follows only after the device has accepted the switch.
 */
#include "ConfigFixture.h"
#include "config/ChannelConfig.h"
#include "core/Globals.h"
#include "core/NodeTexts.h"
#include "ui/CommandDispatch.h"

namespace {

using Strings = std::vector<std::string>;

class ChannelState : public ConfigTest {
protected:
    diag::IconId IconAt(int position) const { return diag::TheSystemTree.Icon(diag::TheSystemTree.NodeAt(position)); }
    Strings Switches() const { return library.CallsOf("SetActiveForMeasurement"); }
};

// The rows share one device and one tree and run in order. The last row relies on the first having
// activated channel 3, which the fixture leaves inactive.
TEST_F(ChannelState, ActivateAndDeactivateSwitchTheSelectedChannel) {
    const struct {
        int position;
        diag::CommandId command;
        const char* call;
        diag::IconId icon;
    } cases[] = {
        {kChannel3, diag::CMD_ACTIVATE, "SetActiveForMeasurement(0,0,3,1)", diag::ICON_ACTIVE},
        {kChannel0, diag::CMD_DEACTIVATE, "SetActiveForMeasurement(0,0,0,0)", diag::ICON_INACTIVE},
        {kChannel2, diag::CMD_DEACTIVATE, "SetActiveForMeasurement(0,1,2,0)", diag::ICON_INACTIVE},
        // Already active: the device is asked again.
        {kChannel3, diag::CMD_ACTIVATE, "SetActiveForMeasurement(0,0,3,1)", diag::ICON_ACTIVE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        Run(c.position, c.command);
        // One switch call and the state query are the whole traffic; the channel's current state
        // is not read first.
        EXPECT_EQ(library.TakeCalls(), (Strings{c.call, "GetBusState(0)"}));
        EXPECT_EQ(IconAt(c.position), c.icon);
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ChannelState, ARefusalKeepsTheIcon) {
    library.refusals["SetActiveForMeasurement"] = tarvex::ER_WrongState;
    Run(kChannel0, diag::CMD_DEACTIVATE);
    // Channel 0 starts active, so an unchanged icon means the refused deactivation was not shown.
    EXPECT_EQ(IconAt(kChannel0), diag::ICON_ACTIVE);
    EXPECT_EQ(messages.shown.size(), 1u);
}

// "Shunt Channel: " holds the channel marker but names no channel of a module.
TEST_F(ChannelState, NodesThatAreNoChannelNodesSwitchNothing) {
    // kChannel0SensorType lies below a channel, yet it switches nothing: these commands need the
    // channel node itself, whereas "Setup Channel" also accepts the nodes below it.
    for (const int position : {1, kMeasureRateNode, kModule0, kChannel0SensorType, kShuntChannelNode}) {
        SCOPED_TRACE(position);
        Run(position, diag::CMD_ACTIVATE);
        Run(position, diag::CMD_DEACTIVATE);
    }
    EXPECT_TRUE(Switches().empty());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ChannelState, NoSelectedNodeIsReported) {
    diag::TheSystemTree.SelectFromView(diag::kNoNode);
    diag::Main_SetChannelState(true);
    EXPECT_EQ(FunctionLines(messages.shown), (Strings{"Function: Main_SetChannelState"}));
    EXPECT_TRUE(Switches().empty());
}

}  // namespace
