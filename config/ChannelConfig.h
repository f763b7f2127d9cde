// Channel configuration and switching a channel on or off for measurement.
#pragma once

#include <cstdint>

namespace diag {

// Shows frmChannelConfig for the channel of the selected channel or channel property node.
void Main_SetChannelConfig();

// Writes sensor type (only for the amplifier type that has a choice), k-factor and
// participation in this order, each only after the ones before succeeded; then the
// channel's icon and texts in the tree.
void Main_UpdateChannelConfig(std::int32_t module, std::int32_t apType, std::int32_t channel, std::int32_t sensorType,
                              float kFactor, bool active);

// Switches the selected channel's participation in measurement and sets its icon.
void Main_SetChannelState(bool active);

}  // namespace diag
