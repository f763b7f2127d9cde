#include "config/ChannelConfig.h"

namespace diag {

void Main_SetChannelConfig() {}

void Main_SetChannelState(bool) {}

}  // namespace diag
