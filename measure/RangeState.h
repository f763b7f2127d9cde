// What a value's range mark (kStatusRangeMark, device/TarvexLibrary.h) says of it:
// the value at the channel's end scale is over range (+) or under range (-); one
// beyond the end scale is a broken sensor's. The value list and the chart name it.
#pragma once

#include "core/SystemTree.h"

#include <cstdint>
#include <optional>

namespace diag {

enum class RangeState : std::uint8_t { InRange, OverRange, UnderRange, SensorBreak };

// endScale: the channel's, when known; without it a marked value is over or under range by its sign.
RangeState RangeStateOf(float value, std::uint8_t status, std::optional<float> endScale);

// As the value list shows it after "Last Value: ": "overrange", "underrange", "sensor break".
const char* RangeStateText(RangeState state);

// The end scale its "End Scale: " node shows (in the user's decimal separator); none without one.
std::optional<float> ChannelEndScale(const SystemTree& tree, NodeId channelNode);

}  // namespace diag
