/*
 * Classifies a value by its status mark, its sign and the channel's end scale, which
 * ChannelEndScale reads back from the text of a child node in the tree.
 */
#include "measure/RangeState.h"

#include "core/LeadingNumber.h"
#include "core/NodeTexts.h"
#include "core/RealText.h"
#include "device/TarvexLibrary.h"

#include <cmath>
#include <string>

namespace diag {

namespace {

// The node shows at most 7 significant digits: a value at the end scale may read a little above it.
constexpr double kTextRounding = 1e-6;

}  // namespace

RangeState RangeStateOf(float value, std::uint8_t status, std::optional<float> endScale) {
    if ((status & tarvex::kStatusRangeMark) == 0) {
        return RangeState::InRange;
    }
    // For an end scale of 10 the limit is 10.00001, so a marked 10 is over range and a marked 10.5
    // a sensor break. An end scale of 0 is ignored, as any nonzero value would exceed it.
    if (endScale && *endScale != 0 && std::fabs(value) > std::fabs(*endScale) * (1 + kTextRounding)) {
        return RangeState::SensorBreak;
    }
    return value < 0 ? RangeState::UnderRange : RangeState::OverRange;
}

const char* RangeStateText(RangeState state) {
    switch (state) {
    case RangeState::OverRange:
        return "overrange";
    case RangeState::UnderRange:
        return "underrange";
    case RangeState::SensorBreak:
        return "sensor break";
    case RangeState::InRange:
        break;
    }
    return "";
}

std::optional<float> ChannelEndScale(const SystemTree& tree, NodeId channelNode) {
    for (const NodeId child : tree.Children(channelNode)) {
        const std::string& text = tree.Text(child);
        if (text.rfind(kEndScalePrefix, 0) != 0) {
            continue;
        }
        // The minus 1 leaves out the closing zero that sizeof counts.
        const std::string number = text.substr(sizeof kEndScalePrefix - 1);
        return static_cast<float>(LeadingNumber(WithDecimalPoint(number, UserDecimalSeparator())));
    }
    return std::nullopt;
}

}  // namespace diag
