/*
 * Exercises the sample rate dialog from the command down to the device and compares three results:
 * the calls recorded by the fake library, the tree texts and the global MeasureRateHz. ChooseRate
 * stores the user's part in dialogs.onBus first and then runs the command, which shows the dialog
 * and so plays that part. TakeCalls hands over the calls made since it was last called, so each
 * check sees only its own.
 */
#include "ConfigFixture.h"
#include "config/BusConfig.h"
#include "core/BusConfigNodes.h"
#include "core/Globals.h"
#include "device/ActiveBus.h"
#include "device/CodeTables.h"
#include "ui/CommandDispatch.h"

namespace {

using Strings = std::vector<std::string>;

class BusConfig : public ConfigTest {
protected:
    // Opens the dialog through "Samplerate", chooses the entry at position and presses "OK".
    void ChooseRate(int position) {
        // Captures position by value, since the function stays in dialogs after ChooseRate has
        // returned.
        dialogs.onBus = [position](diag::frmBusConfig& form) {
            form.CBMeasureRate.chosen = position;
            form.cmdOK_Click();
        };
        Run(1, diag::CMD_SAMPLERATE);
    }
};

TEST_F(BusConfig, OpensWithTheBusCaptionAndTheFifteenRatesNoneChosen) {
    // The form is loaded without a command here, so the caption can only come from this global.
    diag::ActiveBus = 2;
    diag::frmBusConfig form;
    form.Form_Load();
    EXPECT_EQ(form.caption, "Bus: 2");
    EXPECT_EQ(form.CBMeasureRate.entries,
              (Strings{"300 Hz", "150 Hz", "100 Hz", "75 Hz", "60 Hz", "50 Hz", "37.5 Hz", "30 Hz", "25 Hz", "20 Hz",
                       "18.75 Hz", "10 Hz", "5 Hz", "2 Hz", "1 Hz"}));
    EXPECT_EQ(form.CBMeasureRate.chosen, -1);
}

TEST_F(BusConfig, EachEntryWritesItsPositionAsTheRateCode) {
    const float hertz[] = {300, 150, 100, 75, 60, 50, 37.5f, 30, 25, 20, 18.75f, 10, 5, 2, 1};
    for (int position = 0; position < 15; ++position) {
        SCOPED_TRACE(position);
        ChooseRate(position);
        const Strings calls = library.TakeCalls();
        // Stops the test on an empty list, because front() needs at least one element.
        ASSERT_GE(calls.size(), 1u);
        EXPECT_EQ(calls.front(), "SetMeasureRate(0," + std::to_string(position) + ")");
        EXPECT_EQ(TextAt(kMeasureRateNode), "Measure Rate: " + diag::Tarvex_MeasureRateText(position));
        EXPECT_EQ(TextAt(kBufferSizeNode), "Max Values in Buffer: 1000");
        // Exact comparison works: every rate in the table, 37.5 and 18.75 included, has an exact
        // float value.
        EXPECT_EQ(diag::MeasureRateHz, hertz[position]);
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(BusConfig, TheStateRuleRunsWhenTheDialogHasClosed) {
    ChooseRate(10);
    EXPECT_EQ(library.TakeCalls(), (Strings{"SetMeasureRate(0,10)", "GetBusState(0)"}));
    EXPECT_EQ(dialogs.captions, (Strings{"Bus: 0"}));
    EXPECT_EQ(commandBar.statePane, " State: " + diag::Tarvex_BusStateText(tarvex::BS_Initialized));
}

// The bus keeps its rate, so the tree must not claim "Unknown" nor the chart 0 Hz.
TEST_F(BusConfig, OkWithNoRateChosenChangesNothing) {
    const Strings before = TreeLines();
    ChooseRate(-1);
    EXPECT_EQ(library.TakeCalls(), (Strings{"GetBusState(0)"}));
    EXPECT_EQ(TreeLines(), before);
    EXPECT_EQ(diag::MeasureRateHz, 50.0f);
}

TEST_F(BusConfig, ARefusedRateLeavesTreeAndRate) {
    library.refusals["SetMeasureRate"] = tarvex::ER_ValueOutOfRange;
    const Strings before = TreeLines();
    // Entry 0 would mean 300 Hz, so a remaining 50 shows the refused rate was not taken over.
    ChooseRate(0);
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(TreeLines(), before);
    EXPECT_EQ(diag::MeasureRateHz, 50.0f);
}

TEST_F(BusConfig, CancelWritesNothing) {
    const Strings before = TreeLines();
    // With onBus unset, ShowModal records the caption and returns without an OK.
    Run(1, diag::CMD_SAMPLERATE);
    EXPECT_EQ(dialogs.captions.size(), 1u);
    EXPECT_EQ(library.TakeCalls(), (Strings{"GetBusState(0)"}));
    EXPECT_EQ(TreeLines(), before);
}

TEST_F(BusConfig, AWriteBackWithoutTheBusNodeIsReported) {
    // The fixture adds bus 0 only, so bus 7 has no node in the tree.
    diag::ActiveBus = 7;
    diag::Main_UpdateBusConfig(3, 1000);
    EXPECT_EQ(FunctionLines(messages.shown), (Strings{"Function: Main_UpdateBusConfig"}));
    EXPECT_EQ(diag::MeasureRateHz, 50.0f);
}

}  // namespace
