// The system view's right click and double click on every kind of node.
#include "DiagFixture.h"
#include "config/ConfigDialogView.h"
#include "config/frmBusConfig.h"
#include "config/frmChannelConfig.h"
#include "config/frmModuleConfig.h"
#include "core/Globals.h"
#include "core/NodeLookup.h"
#include "device/ActiveBus.h"
#include "measure/Chart.h"
#include "measure/ChartModel.h"
#include "ui/SystemView.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// Counts how often the channel popup is asked for, in place of showing a menu.
struct CountingPopup : diag::PopupView {
    int shown = 0;
    void ShowChannelPopup() override { ++shown; }
};

// Which set-up dialog a command opened: "bus", or "module" or "channel" and the caption.
struct OpenedDialogs : diag::ConfigDialogView {
    std::vector<std::string> opened;
    void ShowModal(diag::frmBusConfig&) override { opened.push_back("bus"); }
    void ShowModal(diag::frmModuleConfig& form) override { opened.push_back("module " + form.caption); }
    void ShowModal(diag::frmChannelConfig& form) override { opened.push_back("channel " + form.caption); }
    // Hands over the list and leaves it empty, so each check sees only the dialogs opened since
    // the last one.
    std::vector<std::string> Take() { return std::exchange(opened, {}); }
};

class SystemViewTest : public DiagTest {
protected:
    // Builds the tree by hand instead of scanning, so that the order and the texts of the channel
    // properties can be chosen to hit the edge cases of the walk through them.
    SystemViewTest() {
        AddBuses(1);
        // The program keeps pointers to popup and dialogs, which are members of this fixture; the
        // destructor takes them back before the members are gone.
        diag::CXSetPopupView(&popup);
        diag::Main_SetConfigDialogView(&dialogs);
        diag::ChartModuleIdx = 0;
        diag::ChartChannelIdx = 0;
        // A marker no node contains: if it is still there after a double click, the unit was not
        // touched.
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
        tree.AddChild(third, "Sensor Type: DC 10 V");
        // The unit holds colons of its own, to show where the text is cut.
        tree.AddChild(third, "Measure Unit: m:s:x");
        tree.AddChild(third, "End Scale: 10");
        // The second and the last property have the same text. The walk compares texts to see
        // whether it has reached the last one, so it already stops at the second and misses the
        // unit in between.
        const int fourth = tree.AddChild(module, "Channel: 5", 206);
        tree.AddChild(fourth, "Sensor Type: DC 10 V");
        tree.AddChild(fourth, "End Scale: 10");
        tree.AddChild(fourth, "Measure Unit: V");  // after the sibling whose text ends the walk
        tree.AddChild(fourth, "End Scale: 10");
    }
    ~SystemViewTest() override {
        diag::CXSetPopupView(nullptr);
        diag::Main_SetConfigDialogView(nullptr);
    }

    // Finds the node by its text. Information occurs twice in the tree, but both nodes must behave
    // alike, so it does not matter which one is found.
    void SelectText(const std::string& text) { Select(diag::Main_FindNodeIndex(text)); }
    // The dispatcher ran a command: its state rule asked for the bus state.
    bool CommandRan() { return !library.TakeCalls().empty(); }

    CountingPopup popup;
    OpenedDialogs dialogs;
};

struct RightClickCase {
    const char* node;
    bool popup;
    const char* dialog;  // the set-up dialog the command opened, nullptr for none
};

TEST_F(SystemViewTest, RightClickActsByTheSelectedNodesKind) {
    // Only a channel gives the popup, while the measure rate and the module open their dialogs.
    // The other nodes do nothing, even Buffer Size, which lies right beside the measure rate.
    const RightClickCase cases[] = {
        {"Channel: 7", true, nullptr},
        {"Shunt Channel: 0", true, nullptr},  // carries the channel marker
        {"Measure Rate: 50 Hz", false, "bus"},
        {"Module: 3", false, "module Module: 3"},
        {"Bus: 0", false, nullptr},
        {"Information", false, nullptr},
        {"Buffer Size: 1000", false, nullptr},
        {"Serial No: RM210-00042", false, nullptr},
        {"Measure Unit: mV/V", false, nullptr},
    };
    for (const RightClickCase& click : cases) {
        SCOPED_TRACE(click.node);
        SelectText(click.node);
        // Selecting may leave calls behind, so the logs are emptied just before the click.
        library.TakeCalls();
        dialogs.Take();
        popup.shown = 0;
        diag::frmChannels_TreeView1_MouseDown(diag::kRightButton);
        EXPECT_EQ(popup.shown, click.popup ? 1 : 0);
        EXPECT_EQ(dialogs.Take(), click.dialog ? std::vector<std::string>{click.dialog} : std::vector<std::string>{});
        // Showing the popup does not run a command by itself; only the nodes with a dialog go
        // through the dispatcher.
        EXPECT_EQ(CommandRan(), click.dialog != nullptr);
    }
}

TEST_F(SystemViewTest, OtherButtonsAndNoSelectionDoNothing) {
    SelectText("Channel: 7");
    library.TakeCalls();
    diag::frmChannels_TreeView1_MouseDown(1);
    diag::frmChannels_TreeView1_MouseDown(4);
    EXPECT_EQ(popup.shown, 0);
    // With nothing selected even the right button must do nothing.
    diag::TheSystemTree.SelectFromView(diag::kNoNode);
    diag::frmChannels_TreeView1_MouseDown(diag::kRightButton);
    EXPECT_EQ(popup.shown, 0);
    EXPECT_FALSE(CommandRan());
    EXPECT_TRUE(dialogs.Take().empty());
}

TEST_F(SystemViewTest, RightClickDispatchesWhileTheCommandIsDisabled) {
    // While measuring runs, the state rule disables both set-up commands.
    library.buses[0].states = {tarvex::BS_MeasurementRunning};
    diag::ActiveBus = 0;
    const std::pair<const char*, const char*> cases[] = {{"Module: 3", "module Module: 3"},
                                                         {"Measure Rate: 50 Hz", "bus"}};
    for (const auto& [node, dialog] : cases) {
        SCOPED_TRACE(node);
        SelectText(node);
        // This first click only makes the state rule run, so that the flags below are really off.
        // The second click is the one under test, and it must still open the dialog.
        diag::frmChannels_TreeView1_MouseDown(diag::kRightButton);
        ASSERT_FALSE(commandBar.enabled[diag::CMD_SETUP_MODULE]);
        ASSERT_FALSE(commandBar.enabled[diag::CMD_SAMPLERATE]);
        library.TakeCalls();
        dialogs.Take();
        diag::frmChannels_TreeView1_MouseDown(diag::kRightButton);
        EXPECT_TRUE(CommandRan());
        EXPECT_EQ(dialogs.Take(), std::vector<std::string>{dialog});
    }
}

struct DoubleClickCase {
    const char* node;
    std::int16_t module;
    std::int16_t channel;
    const char* unit;
};

TEST_F(SystemViewTest, DoubleClickChoosesTheChartsChannel) {
    // The module comes from the node above and the channel from the text. The shunt node lies
    // under Information and not under a module, hence the -1. A unit keeps the blank after its
    // colon, and m:s:x is cut to m.
    const DoubleClickCase cases[] = {
        {"Channel: 7", 3, 7, " mV/V"},
        {"Channel: 8", 3, 8, "before"},  // no properties: the unit stays
        {"Channel: 9", 3, 9, " m"},      // cut at the unit's own colon
        {"Channel: 5", 3, 5, "before"},  // the walk ended before the unit
        {"Shunt Channel: 0", -1, 0, "before"},
    };
    for (const DoubleClickCase& click : cases) {
        SCOPED_TRACE(click.node);
        // Set again for each case, or the unit of channel 7 would still stand when channel 8,
        // which has none, is checked.
        diag::ChartUnit = "before";
        SelectText(click.node);
        diag::frmChannels_TreeView1_DblClick();
        EXPECT_EQ(diag::ChartModuleIdx, click.module);
        EXPECT_EQ(diag::ChartChannelIdx, click.channel);
        EXPECT_EQ(diag::ChartUnit, click.unit);
    }
}

TEST_F(SystemViewTest, DoubleClickOnOtherNodesLeavesTheChartAlone) {
    // No node carries these numbers, so any change to the chart's channel would show.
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

// Ctrl+double-click: the channel node's channel joins the chart, and leaves it at the next.
TEST_F(SystemViewTest, CtrlDoubleClickAddsAndRemovesTheChannel) {
    SelectText("Channel: 7");
    // The plain double click puts channel 7 on the chart as the starting point to which the others
    // are added.
    diag::frmChannels_TreeView1_DblClick();
    const auto legends = [] {
        std::vector<std::string> texts;
        for (const diag::ChartCurve& curve : diag::TheChart.Curves()) {
            // The unit brings its own leading blank, so joining the two needs no separator.
            texts.push_back(curve.legend + curve.unit);
        }
        return texts;
    };
    SelectText("Channel: 9");
    diag::frmChannels_TreeView1_CtrlDblClick();
    EXPECT_EQ(legends(), (std::vector<std::string>{"Module: 3  Channel: 7 mV/V", "Module: 3  Channel: 9 m"}));
    // Ctrl with a double click on anything but a channel neither adds nor removes a curve.
    for (const char* node : {"Module: 3", "Measure Unit: mV/V", "Bus: 0"}) {
        SelectText(node);
        diag::frmChannels_TreeView1_CtrlDblClick();
    }
    EXPECT_EQ(legends().size(), 2u);
    SelectText("Channel: 9");
    diag::frmChannels_TreeView1_CtrlDblClick();
    // The second time takes away only the channel that was clicked; the one chosen first stays.
    EXPECT_EQ(legends(), std::vector<std::string>{"Module: 3  Channel: 7 mV/V"});
}

// Runs without the fixture, so it sets the view itself and takes it back before popup goes out of
// scope. The ids on both sides of 300 show that the match is exact.
TEST(SystemViewPopup, ShowsOnlyPopup300) {
    CountingPopup popup;
    diag::CXSetPopupView(&popup);
    diag::CXShowPopup(299);
    diag::CXShowPopup(301);
    EXPECT_EQ(popup.shown, 0);
    diag::CXShowPopup(300);
    EXPECT_EQ(popup.shown, 1);
    diag::CXSetPopupView(nullptr);
    diag::CXShowPopup(300);  // no view: nothing
}

}  // namespace
