// The reports of the polls of one measurement run, per channel: a channel that
// keeps failing the same way shows its message once per run, not at every poll
// (its missing line in the value list still shows it at every poll).
#pragma once

#include "base/ErrorReporter.h"

#include <cstdint>
#include <set>
#include <string>
#include <tuple>

namespace diag {

// The channel index under which a module's own reports are kept: one for the module.
inline constexpr std::int16_t kWholeModule = -1;

class PollReports : public ReportFilter {
public:
    // A new measurement run: every failure is news again.
    void Forget() { shown_.clear(); }
    // The channel whose poll the next reports are about (kWholeModule: the module's).
    void Polling(std::int16_t module, std::int16_t channel) {
        module_ = module;
        channel_ = channel;
    }
    bool Shows(const std::string& message) override { return shown_.emplace(module_, channel_, message).second; }

private:
    std::int16_t module_ = -1;
    std::int16_t channel_ = -1;
    std::set<std::tuple<std::int16_t, std::int16_t, std::string>> shown_;
};

// The program's one memory of what its polls reported.
PollReports& Main_PollReports();

}  // namespace diag
