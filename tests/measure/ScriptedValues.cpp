/*
 * Stands between the code under test and the fake library and swaps in scripted answers for two of
 * its functions. Bind hands out the local GetValueCount and GetValues in place of the fake's, and
 * passes every other export through. Both call the fake first, then let a refused module's code
 * replace its answer, and only on success apply the script. GetValueCount looks at the channel's
 * front batch and GetValues removes it, so a count followed by a fetch sees the same batch. The
 * two are plain functions without an object, so they reach the scripts through one shared pointer.
 */
#include "ScriptedValues.h"

#include <algorithm>
#include <cstring>

namespace {

// Set by the constructor and cleared by the destructor. Only one ScriptedValues may live at a
// time, and the bound functions may be called only while it does, as they use the pointer without
// a check.
ScriptedValues* current = nullptr;

// The code a refused module answers, else the fake's.
tarvex::u32 ModuleAnswer(tarvex::u32 module, tarvex::u32 code) {
    const auto refused = current->refusedModules.find(module);
    return refused == current->refusedModules.end() ? code : refused->second;
}

tarvex::u32 TARVEX_CALL GetValueCount(tarvex::u32 bus, tarvex::u32 module, tarvex::u32 channel, tarvex::u32* count) {
    const auto recorded =
        reinterpret_cast<tarvex::Fn::GetValueCount>(current->library.Bind(tarvex::ExportName::GetValueCount).address);
    // The fake is called before ModuleAnswer looks at the refusals, so a refused call is recorded
    // as well.
    const tarvex::u32 code = ModuleAnswer(module, recorded(bus, module, channel, count));
    const ScriptedValues::Channel key{module, channel};
    if (code == tarvex::ER_Ok) {
        // A reported count goes before a script. A channel whose script has run out reports 0 and
        // does not fall back to the fake's count.
        if (const auto reported = current->reportedCounts.find(key); reported != current->reportedCounts.end()) {
            *count = reported->second;
        } else if (const auto script = current->batches.find(key); script != current->batches.end()) {
            *count = script->second.empty() ? 0 : static_cast<tarvex::u32>(script->second.front().size());
        }
    }
    return code;
}

tarvex::u32 TARVEX_CALL GetValues(tarvex::u32 bus, tarvex::u32 module, tarvex::u32 channel, float* values,
                                  tarvex::u8* statuses, tarvex::u32 count) {
    const auto recorded =
        reinterpret_cast<tarvex::Fn::GetValues>(current->library.Bind(tarvex::ExportName::GetValues).address);
    const tarvex::u32 code = ModuleAnswer(module, recorded(bus, module, channel, values, statuses, count));
    const auto script = current->batches.find({module, channel});
    if (code == tarvex::ER_Ok && script != current->batches.end() && !script->second.empty()) {
        const std::vector<float>& batch = script->second.front();
        // Overwrites what the fake has just written; values beyond the batch keep the fake's. The
        // batch goes as a whole even when count is smaller: of 5 values fetched with a count of 3,
        // the last 2 are never handed out.
        std::copy_n(batch.begin(), std::min<std::size_t>(count, batch.size()), values);
        script->second.pop_front();
    }
    // The statuses have a queue of their own that moves on with each successful fetch, whether or
    // not values are scripted. To stay paired, both scripts need a batch for each fetch.
    const auto statusScript = current->statusBatches.find({module, channel});
    if (code == tarvex::ER_Ok && statusScript != current->statusBatches.end() && !statusScript->second.empty()) {
        const std::vector<tarvex::u8>& batch = statusScript->second.front();
        std::copy_n(batch.begin(), std::min<std::size_t>(count, batch.size()), statuses);
        statusScript->second.pop_front();
    }
    return code;
}

}  // namespace

ScriptedValues::ScriptedValues(fake::Library& fakeLibrary) : library(fakeLibrary) { current = this; }

ScriptedValues::~ScriptedValues() { current = nullptr; }

diag::Binding ScriptedValues::Bind(const char* exportName) {
    diag::Binding binding = library.Bind(exportName);
    // An export the fake does not offer stays unbound, scripted or not, so tests for a missing
    // function still work.
    if (binding.address == nullptr) {
        return binding;
    }
    if (std::strcmp(exportName, tarvex::ExportName::GetValueCount) == 0) {
        return {reinterpret_cast<void*>(&GetValueCount), {}};
    }
    if (std::strcmp(exportName, tarvex::ExportName::GetValues) == 0) {
        return {reinterpret_cast<void*>(&GetValues), {}};
    }
    return binding;
}

// Replaces what was left of an earlier script. An empty list still makes an entry for the channel,
// which then reports 0 values.
void ScriptedValues::Script(int module, int channel, std::vector<std::vector<float>> scripted) {
    auto& queue = batches[{static_cast<tarvex::u32>(module), static_cast<tarvex::u32>(channel)}];
    queue.assign(scripted.begin(), scripted.end());
}

void ScriptedValues::ReportCount(int module, int channel, tarvex::u32 count) {
    reportedCounts[{static_cast<tarvex::u32>(module), static_cast<tarvex::u32>(channel)}] = count;
}

void ScriptedValues::ScriptStatuses(int module, int channel, std::vector<std::vector<tarvex::u8>> scripted) {
    auto& queue = statusBatches[{static_cast<tarvex::u32>(module), static_cast<tarvex::u32>(channel)}];
    queue.assign(scripted.begin(), scripted.end());
}
