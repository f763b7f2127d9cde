/*
 * Polls the bus until its state differs from the given one, and answers the new state. A failed
 * call or too many polls ends in a report and an empty result.
 */
#include "device/BusStateWait.h"

#include "base/ErrorReporter.h"
#include "base/Progress.h"
#include "base/WaitGuard.h"
#include "device/CodeTables.h"
#include "device/EntryPoints.h"

namespace diag {

namespace {

// The seconds come from the poll limit: 300 * 100 / 1000 = 30. Time spent in the queries
// themselves is not counted.
RuntimeFailure TimedOut(std::uint32_t state) {
    return {"The bus stayed in the state \"" + Tarvex_BusStateText(static_cast<std::int32_t>(state)) + "\" for " +
                std::to_string(kWaitPollLimit * kBusStatePollIntervalMs / 1000) +
                " seconds; the program stopped waiting",
            kWaitTimedOutNumber};
}

}  // namespace

std::optional<std::uint32_t> WaitWhileBusState(std::uint32_t bus, std::uint32_t state, const char* reportName) {
    WaitGuard waiting;
    for (int poll = 0; poll < kWaitPollLimit; ++poll) {
        // Starts as the old state, so a query that leaves it untouched counts as no change.
        tarvex::u32 current = state;
        try {
            TarvexDll::GetBusState()(bus, &current);  // its code is not examined: the state decides
        } catch (const RuntimeFailure& failure) {
            Utils_ReportError("modTarvex", reportName, false, failure);
            return std::nullopt;
        }
        Main_Pause(kBusStatePollIntervalMs);
        Main_ProgressStep();
        if (current != state) {
            return current;
        }
    }
    Utils_ReportError("modTarvex", reportName, false, TimedOut(state));
    return std::nullopt;
}

}  // namespace diag
