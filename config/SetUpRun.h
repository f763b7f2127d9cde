// Applying a set-up, then as a run: each setting of the plan that differs is written
// through the call layer as the set-up dialogs write it and in their order, and read
// back; a refusal does not stop the others. The run is a wait of the program: the
// progress bar moves, windows repaint, commands are refused until it ends.
#pragma once

#include "config/SetUpPlan.h"
#include "device/TarvexLibrary.h"

#include <string>
#include <vector>

namespace diag {

enum class SettingOutcome {
    Applied,
    Unchanged,     // equal already: not written
    Refused,       // the library answered a code: why says its text
    NotConfirmed,  // written, but the read-back shows another value (why says which) or failed
};

struct SettingResult {
    PlannedSetting planned;
    SettingOutcome outcome = SettingOutcome::Unchanged;
    std::string why;
};

struct SetUpResult {
    std::vector<SettingResult> settings;  // every setting of the plan, in its order
    // The records read back after the writes, for the tree.
    std::vector<tarvex::ModuleInf> modulesRead;
    std::vector<tarvex::ChannelInf> channelsRead;

    std::size_t Count(SettingOutcome outcome) const;
    // Every setting applied or unchanged.
    bool AllApplied() const;
};

SetUpResult RunSetUpPlan(std::int32_t bus, const SetUpPlan& plan);

// The bus's own settings after the run: the applied ones new, the others as before.
Settings BusSettingsAfter(const Settings& before, const SetUpResult& result);

// The counts, then every setting with its outcome, one line each:
// "applied: Module 3 channel 2: k-factor: 2 -> 2.05".
std::vector<std::string> SetUpResultLines(const SetUpResult& result);

}  // namespace diag
