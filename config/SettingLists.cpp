/*
 * Fills the dialogs' pick lists in the order of the code tables, so that a list position can stand
 * for a table row.
 */
#include "config/SettingLists.h"

#include "device/CodeTables.h"

namespace diag {

namespace {

// Entry i comes from row i: in the supply voltage list position 1 is the 0.5 row, code 18.
template <std::size_t N>
void FillFromRows(PickList& list, const std::array<NumberedCode, N>& rows, std::string (*text)(std::int32_t)) {
    list.Clear();
    for (const NumberedCode& row : rows) {
        list.Add(text(row.code));
    }
}

}  // namespace

void FillMeasureRates(PickList& list) {
    list.Clear();
    // Position equals code here, and frmBusConfig::cmdOK_Click writes the position as the rate.
    for (std::int32_t code = 0; code < kMeasureRateCount; ++code) {
        list.Add(Tarvex_MeasureRateText(code));
    }
}

void FillSupplyVoltages(PickList& list) { FillFromRows(list, kSupplyVoltageRows, Tarvex_SupplyVoltageText); }

void FillFilterFrequencies(PickList& list) { FillFromRows(list, kFilterFrequencyRows, Tarvex_FilterFrequencyText); }

void FillSensorTypes(PickList& list) {
    list.Clear();
    // frmChannelConfig turns positions into codes through this same array, so the order must
    // match.
    for (const std::int32_t code : kSensorTypeCodes) {
        list.Add(Tarvex_SensorTypeText(code));
    }
}

}  // namespace diag
