// The waits of the call layer: poll the bus state every 100 ms, stepping the
// progress bar and letting window messages run, until the bus leaves a state.
#pragma once

#include <cstdint>
#include <optional>

namespace diag {

// Between two queries of the bus state in a wait.
inline constexpr std::uint32_t kBusStatePollIntervalMs = 100;
// About 30 seconds of polls; then the wait gives up with a message.
inline constexpr int kWaitPollLimit = 300;
inline constexpr std::int32_t kWaitTimedOutNumber = 1001;

// Answers the state the bus reached, or nothing when the wait failed or timed out
// (both reported with module "modTarvex" and reportName).
std::optional<std::uint32_t> WaitWhileBusState(std::uint32_t bus, std::uint32_t state, const char* reportName);

}  // namespace diag
