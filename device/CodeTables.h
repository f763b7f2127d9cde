// The texts of the device library's codes. Keys wider than a table's codes simply
// find no row and give that table's text for an unknown code.
#pragma once

#include <cstdint>
#include <string>

namespace diag {

// Also shows the text through the error reporter (module "Tarvex").
std::string Tarvex_ErrorText(std::int32_t code);
// The same text, not shown.
std::string Tarvex_ErrorName(std::int32_t code);

std::string Tarvex_BusStateText(std::int32_t state);
std::string Tarvex_MeasureRateText(std::int32_t rate);
std::string Tarvex_SupplyVoltageText(std::int32_t code);
std::string Tarvex_FilterFrequencyText(std::int32_t code);
std::string Tarvex_SensorTypeText(std::int32_t code);
std::string Tarvex_APTypeText(std::int32_t code);

}  // namespace diag
