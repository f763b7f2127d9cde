// Channel configuration and switching a channel on or off for measurement.
#pragma once

namespace diag {

void Main_SetChannelConfig();
void Main_SetChannelState(bool active);

}  // namespace diag
