// The system view's right click and double click on every kind of node.
#include "DiagFixture.h"

#include "core/Globals.h"
#include "core/NodeLookup.h"
#include "ui/SystemView.h"

namespace {

// Takes the place of the program's popup menu and counts the requests, so a test can tell one
// popup from none or two.
struct CountingPopup : diag::PopupView {
    int shown = 0;
    void ShowChannelPopup() override { ++shown; }
};

// Builds the tree by hand instead of starting the program, so each test knows every node. The tree
// and the chart's choice are globals of the program, which is why the constructor gives the chart
// known values before each test.
class SystemViewTest : public DiagTest {
protected:
    SystemViewTest() {
        AddBuses(1);
        diag::CXSetPopupView(&popup);
        diag::ChartModuleIdx = 0;
        diag::ChartChannelIdx = 0;
        diag::ChartUnit = "before";
        diag::SystemTree& tree = diag::TheSystemTree;
        const int bus = tree.AddTopLevel("Bus: 0", 203);
        const int busInfo = tree.AddChild(bus, "Information", 205);
        tree.AddChild(busInfo, "Measure Rate: 50 Hz");
        tree.AddChild(busInfo, "Buffer Size: 1000");
        const int module = tree.AddChild(bus, "Module: 3", 204);
        const int moduleInfo = tree.AddChild(module, "Information", 205);
        tree.AddChild(moduleInfo, "Serial No: RM210-00042");
        tree.AddChild(moduleInfo, "Shunt Channel: 0");
        const int first = tree.AddChild(module, "Channel: 7", 206);
        tree.AddChild(first, "Measure Unit: mV/V");
        tree.AddChild(first, "Sensor Type: S/G Full Bridge");
        tree.AddChild(module, "Channel: 8", 207);  // no properties
        const int third = tree.AddChild(module, "Channel: 9", 206);
        // The order of the properties matters to the double click, which walks them in turn: here
        // the unit stands between two others and has colons of its own.
        tree.AddChild(third, "Sensor Type: DC 10 V");
        tree.AddChild(third, "Measure Unit: m:s:x");
        tree.AddChild(third, "End Scale: 10");
        const int fourth = tree.AddChild(module, "Channel: 5", 206);
        // "End Scale: 10" stands both before and after the unit, and the double click is expected
        // to stop before it gets to the unit.
        tree.AddChild(fourth, "Sensor Type: DC 10 V");
        tree.AddChild(fourth, "End Scale: 10");
        tree.AddChild(fourth, "Measure Unit: V");  // after the sibling whose text ends the walk
        tree.AddChild(fourth, "End Scale: 10");
    }
    // The body runs before the popup member is destroyed, so the program does not keep a pointer
    // to a popup that is gone.
    ~SystemViewTest() override { diag::CXSetPopupView(nullptr); }

    void SelectText(const std::string& text) { Select(diag::Main_FindNodeIndex(text)); }
    // The dispatcher ran a command: its state rule asked for the bus state.
    bool CommandRan() { return !library.TakeCalls().empty(); }

    CountingPopup popup;
};

// What a right click on the selected node must lead to: the channel popup, a dispatched command,
// or neither when both are false.
struct RightClickCase {
    const char* node;
    bool popup;
    bool command;
};

TEST_F(SystemViewTest, RightClickActsByTheSelectedNodesKind) {
    const RightClickCase cases[] = {
        {"Channel: 7", true, false},
        {"Shunt Channel: 0", true, false},  // carries the channel marker
        {"Measure Rate: 50 Hz", false, true},
        {"Module: 3", false, true},
        {"Bus: 0", false, false},
        {"Information", false, false},
        {"Buffer Size: 1000", false, false},
        {"Serial No: RM210-00042", false, false},
        {"Measure Unit: mV/V", false, false},
    };
    for (const RightClickCase& click : cases) {
        SCOPED_TRACE(click.node);
        SelectText(click.node);
        // Selecting a node may call the library too; dropping those calls leaves only what the
        // click itself causes for CommandRan to see.
        library.TakeCalls();
        popup.shown = 0;
        diag::frmChannels_TreeView1_MouseDown(diag::kRightButton);
        EXPECT_EQ(popup.shown, click.popup ? 1 : 0);
        EXPECT_EQ(CommandRan(), click.command);
    }
}

// The recorded calls are dropped once, before the first click, so the last check covers all three
// clicks and the change to no selection.
TEST_F(SystemViewTest, OtherButtonsAndNoSelectionDoNothing) {
    SelectText("Channel: 7");
    library.TakeCalls();
    diag::frmChannels_TreeView1_MouseDown(1);
    diag::frmChannels_TreeView1_MouseDown(4);
    EXPECT_EQ(popup.shown, 0);
    diag::TheSystemTree.SelectFromView(diag::kNoNode);
    diag::frmChannels_TreeView1_MouseDown(diag::kRightButton);
    EXPECT_EQ(popup.shown, 0);
    EXPECT_FALSE(CommandRan());
}

// A right click goes past the command bar: it must run the command although the bar shows it as
// disabled while the bus is measuring.
TEST_F(SystemViewTest, RightClickDispatchesWhileTheCommandIsDisabled) {
    library.buses[0].states = {tarvex::BS_MeasurementRunning};
    diag::ActiveBus = 0;
    for (const char* node : {"Module: 3", "Measure Rate: 50 Hz"}) {
        SCOPED_TRACE(node);
        SelectText(node);
        // This first click lets the state rule see the running bus and disable the commands. The
        // asserts prove that state before the second click, the one under test.
        diag::frmChannels_TreeView1_MouseDown(diag::kRightButton);
        ASSERT_FALSE(commandBar.enabled[diag::CMD_SETUP_MODULE]);
        ASSERT_FALSE(commandBar.enabled[diag::CMD_SAMPLERATE]);
        library.TakeCalls();
        diag::frmChannels_TreeView1_MouseDown(diag::kRightButton);
        EXPECT_TRUE(CommandRan());
    }
}

// The chart's choice expected after a double click; a unit of "before" means that the program must
// not have written one.
struct DoubleClickCase {
    const char* node;
    std::int16_t module;
    std::int16_t channel;
    const char* unit;
};

// The unit is the text after the property's first colon, with its leading space, up to the next
// colon: "Measure Unit: m:s:x" gives " m". "Shunt Channel: 0" lies under an information node, not
// directly under a module, and gives module -1.
TEST_F(SystemViewTest, DoubleClickChoosesTheChartsChannel) {
    const DoubleClickCase cases[] = {
        {"Channel: 7", 3, 7, " mV/V"},
        {"Channel: 8", 3, 8, "before"},  // no properties: the unit stays
        {"Channel: 9", 3, 9, " m"},      // cut at the unit's own colon
        {"Channel: 5", 3, 5, "before"},  // the walk ended before the unit
        {"Shunt Channel: 0", -1, 0, "before"},
    };
    for (const DoubleClickCase& click : cases) {
        SCOPED_TRACE(click.node);
        // The unit is reset because some cases expect it untouched. Module and channel need no
        // reset, as each case expects a pair that differs from the one before.
        diag::ChartUnit = "before";
        SelectText(click.node);
        diag::frmChannels_TreeView1_DblClick();
        EXPECT_EQ(diag::ChartModuleIdx, click.module);
        EXPECT_EQ(diag::ChartChannelIdx, click.channel);
        EXPECT_EQ(diag::ChartUnit, click.unit);
    }
}

TEST_F(SystemViewTest, DoubleClickOnOtherNodesLeavesTheChartAlone) {
    // No node carries the numbers 11 and 12, so a write to either index would show.
    diag::ChartModuleIdx = 11;
    diag::ChartChannelIdx = 12;
    for (const char* node : {"Bus: 0", "Module: 3", "Information", "Measure Rate: 50 Hz", "Measure Unit: mV/V"}) {
        SCOPED_TRACE(node);
        SelectText(node);
        diag::frmChannels_TreeView1_DblClick();
        EXPECT_EQ(diag::ChartModuleIdx, 11);
        EXPECT_EQ(diag::ChartChannelIdx, 12);
        EXPECT_EQ(diag::ChartUnit, "before");
    }
    diag::TheSystemTree.SelectFromView(diag::kNoNode);
    diag::frmChannels_TreeView1_DblClick();
    EXPECT_EQ(diag::ChartModuleIdx, 11);
}

// Runs without the fixture, so it must set the popup view and take it away again itself, before
// the local popup goes out of scope.
TEST(SystemViewPopup, ShowsOnlyPopup300) {
    CountingPopup popup;
    diag::CXSetPopupView(&popup);
    // The neighbours on both sides of 300 show that the number is compared exactly.
    diag::CXShowPopup(299);
    diag::CXShowPopup(301);
    EXPECT_EQ(popup.shown, 0);
    diag::CXShowPopup(300);
    EXPECT_EQ(popup.shown, 1);
    diag::CXSetPopupView(nullptr);
    // There is no expectation here: the test passes if the call returns.
    diag::CXShowPopup(300);  // no view: nothing
}

}  // namespace
