// The value list: one line per channel that delivered values in the last poll.
#pragma once

#include "core/RealText.h"
#include "measure/RangeState.h"

#include <cstdint>
#include <string>

namespace diag {

// Seam for FlatEdit1 of frmMeasure; the text is ANSI, lines end in CR LF.
class ValueListView {
public:
    virtual ~ValueListView() = default;
    virtual void SetText(const std::string& text) = 0;
};

void Main_SetValueListView(ValueListView* view);
void Main_SetValueListText(const std::string& text);
// Empties the value list: its lines are of a bus set-up that is gone.
void Main_ClearValueList();

// The value with exactly four decimals, rounded half away from zero on its
// shortest decimal form ("0.0000").
std::string FourDecimalsText(float value, const std::string& separator = UserDecimalSeparator());

// "Module: m Channel: c Value Count: k Last Value: v"
std::string ValueLine(std::int32_t module, std::int32_t channel, std::int32_t count, float lastValue,
                      const std::string& separator = UserDecimalSeparator());
// The same with the last value's range: a value out of it is named, not shown ("Last Value: overrange").
std::string ValueLine(std::int32_t module, std::int32_t channel, std::int32_t count, float lastValue, RangeState range,
                      const std::string& separator = UserDecimalSeparator());

}  // namespace diag
