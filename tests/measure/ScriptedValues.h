// Puts scripted values of chosen channels into the recording fake library: its
// GetValueCount and GetValues still record and refuse as usual, then answer the
// next scripted batch of the channel. Channels without a script keep the fake's answers.
#pragma once

#include "FakeTarvexLibrary.h"

#include <deque>
#include <map>
#include <utility>
#include <vector>

class ScriptedValues : public diag::LibraryBinder {
public:
    explicit ScriptedValues(fake::Library& library);
    ~ScriptedValues() override;
    ScriptedValues(const ScriptedValues&) = delete;
    ScriptedValues& operator=(const ScriptedValues&) = delete;

    diag::Binding Bind(const char* exportName) override;

    // The batches the channel hands out, one per fetch, in turn.
    void Script(int module, int channel, std::vector<std::vector<float>> batches);
    // The status bytes of those batches, in turn; without them, the fake's.
    void ScriptStatuses(int module, int channel, std::vector<std::vector<tarvex::u8>> batches);
    // The channel reports count values, and GetValues writes count values 0, 1, 2, ...
    void ReportCount(int module, int channel, tarvex::u32 count);

    // Every value call for the module answers code (after the fake has recorded it), as
    // for a module that stopped answering; erase it to let the module answer again.
    std::map<tarvex::u32, tarvex::u32> refusedModules;

    using Channel = std::pair<tarvex::u32, tarvex::u32>;
    std::map<Channel, std::deque<std::vector<float>>> batches;
    std::map<Channel, std::deque<std::vector<tarvex::u8>>> statusBatches;
    std::map<Channel, tarvex::u32> reportedCounts;
    fake::Library& library;
};
