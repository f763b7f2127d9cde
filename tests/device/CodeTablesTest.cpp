/*
 * Tests the tables that turn the Tarvex library's codes into texts, and the error messages shown
 * to the user. The tables are called directly. The error tests run under DeviceTest, whose
 * messages.shown collects the shown texts in order, so that whole messages can be compared, line
 * breaks included.
 */
#include "DeviceFixture.h"
#include "base/ErrorReporter.h"
#include "device/CodeTables.h"

namespace {

// What an unknown code gives depends on the table: a fixed text for most, the code itself as
// digits for the filter frequency, and an empty text for the sensor type.
TEST(CodeTables, TextsOfKnownAndUnknownCodes) {
    EXPECT_EQ(diag::Tarvex_BusStateText(3), "Bus Ready For Measurement");
    EXPECT_EQ(diag::Tarvex_BusStateText(-1), "Bus State Unknown");
    EXPECT_EQ(diag::Tarvex_BusStateText(6), "Bus State Unknown");
    EXPECT_EQ(diag::Tarvex_MeasureRateText(10), "18.75 Hz");
    EXPECT_EQ(diag::Tarvex_MeasureRateText(6), "37.5 Hz");
    EXPECT_EQ(diag::Tarvex_MeasureRateText(15), "Unknown");
    EXPECT_EQ(diag::Tarvex_MeasureRateText(-1), "Unknown");
    EXPECT_EQ(diag::Tarvex_SupplyVoltageText(13), "2.5 V");
    EXPECT_EQ(diag::Tarvex_SupplyVoltageText(12), "Unknown");
    EXPECT_EQ(diag::Tarvex_FilterFrequencyText(922), "0.60 Hz");
    EXPECT_EQ(diag::Tarvex_FilterFrequencyText(920), "920");
    EXPECT_EQ(diag::Tarvex_FilterFrequencyText(-3), "-3");
    EXPECT_EQ(diag::Tarvex_SensorTypeText(372), "S/G Quarterbridge 3-Wire 350 Ohms");
    EXPECT_EQ(diag::Tarvex_SensorTypeText(355), "");
    EXPECT_EQ(diag::Tarvex_APTypeText(5105), "RM-240");
    EXPECT_EQ(diag::Tarvex_APTypeText(5106), "Unknown");
    // A code beyond 16 bits whose low half is in a table is still unknown.
    EXPECT_EQ(diag::Tarvex_APTypeText(5102 + 65536), "Unknown");
}

using ErrorText = DeviceTest;

// Each call both returns the text and shows a message with it, even for 11 and -1, where the text
// is empty. There is no failure to describe, so the last line holds just the number 0.
TEST_F(ErrorText, ShowsAndAnswersTheText) {
    EXPECT_EQ(diag::Tarvex_ErrorText(10), "Unknown Tarvex Error");
    EXPECT_EQ(diag::Tarvex_ErrorText(1), "Wrong State");
    EXPECT_EQ(diag::Tarvex_ErrorText(11), "");
    EXPECT_EQ(diag::Tarvex_ErrorText(-1), "");
    EXPECT_EQ(messages.shown,
              (std::vector<std::string>{
                  "Unvorhergesehener Fehler im Modul <Tarvex>: \r\nFunction: Unknown Tarvex Error\r\n (0)",
                  "Unvorhergesehener Fehler im Modul <Tarvex>: \r\nFunction: Wrong State\r\n (0)",
                  "Unvorhergesehener Fehler im Modul <Tarvex>: \r\nFunction: \r\n (0)",
                  "Unvorhergesehener Fehler im Modul <Tarvex>: \r\nFunction: \r\n (0)",
              }));
}

using ErrorReporter = DeviceTest;

// The last line joins the failure's text and its number in brackets. Empty names and texts do not
// drop their line, so the message keeps its three-line shape.
TEST_F(ErrorReporter, MessageHasHeadingFunctionAndFailureLines) {
    diag::Utils_ReportError("modTarvex", "Tarvex_SetMaxValsInBuffer", false,
                            diag::EntryPointNotFound("_SetMaxValsInBuffer@8"));
    diag::Utils_ReportError("modMain", "", false, {"", -7});
    EXPECT_EQ(messages.shown,
              (std::vector<std::string>{
                  "Unvorhergesehener Fehler im Modul <modTarvex>: \r\nFunction: Tarvex_SetMaxValsInBuffer\r\n"
                  "Can't find DLL entry point _SetMaxValsInBuffer@8 in Tarvex.dll (453)",
                  "Unvorhergesehener Fehler im Modul <modMain>: \r\nFunction: \r\n (-7)",
              }));
}

// The third argument suppresses the message even when a function and a failure are given.
TEST_F(ErrorReporter, SilentReportShowsNothing) {
    diag::Utils_ReportError("modMain", "Main_Init", true, {"x", 1});
    EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
