// The settings the dialogs offer, each entry with the code it writes. The entry
// texts are those of the code tables, so that the tree reads back what was chosen.
#pragma once

#include "config/PickList.h"

#include <array>
#include <cstdint>

namespace diag {

inline constexpr std::int32_t kMeasureRateCount = 15;  // codes 0..14, by list position
inline constexpr std::int32_t kSettingUnchanged = -1;
inline constexpr std::int32_t kBufferSize = 1000;
inline constexpr std::int32_t kChoosableSensorAPType = 5104;  // RM-230

struct NumberedCode {
    double number;  // the leading number of the entry's text
    std::int32_t code;
};

// Not in code order: 0.5 V is code 18.
inline constexpr std::array<NumberedCode, 5> kSupplyVoltageRows{{{0, 10}, {0.5, 18}, {1, 11}, {2.5, 13}, {5, 14}}};
inline constexpr std::array<NumberedCode, 9> kFilterFrequencyRows{
    {{0.04, 907}, {0.08, 912}, {0.15, 916}, {0.6, 922}, {1.25, 929}, {2.5, 932}, {5, 935}, {10, 941}, {25, 946}}};
inline constexpr std::array<std::int32_t, 5> kSensorTypeCodes{426, 353, 354, 371, 372};

void FillMeasureRates(PickList& list);
void FillSupplyVoltages(PickList& list);
void FillFilterFrequencies(PickList& list);
void FillSensorTypes(PickList& list);

// The code of the row whose number equals the leading number of text exactly;
// kSettingUnchanged when none does.
template <std::size_t N>
std::int32_t CodeOfNumber(const std::array<NumberedCode, N>& rows, double number) {
    for (const NumberedCode& row : rows) {
        if (row.number == number) {
            return row.code;
        }
    }
    return kSettingUnchanged;
}

}  // namespace diag
