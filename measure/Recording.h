// The program's one recording of values: started and stopped by the user, fed
// by the measurement polling with every channel it polls, stopped by
// "Measure Off" as well.
#pragma once

#include "core/SystemTree.h"
#include "measure/ValueRecorder.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace diag {

// What the tree shows of ActiveBus: its rate and buffer size, its modules'
// serial numbers and types.
RecordingSetUp RecordingSetUpOf(const SystemTree& tree, const std::string& startTime,
                                const std::string& programVersion);

// Starts recording into path and the information file beside it (a recording
// that runs stops first); false when a file cannot be created (Main_TakeRecordingFault says why).
bool Main_StartRecording(RecordingSinks& sinks, const std::filesystem::path& path, const std::string& startTime,
                         const std::string& programVersion);
// Ends the recording that runs, if one does, for the reason given.
void Main_StopRecording(RecordingEnd end);
const ValueRecorder& Main_Recording();
// The fault that stopped the recording, once.
std::optional<RecordingFault> Main_TakeRecordingFault();

// Measurement was switched on: the clock by which the recordings of the run
// place the values after a gap counts from now.
void Main_RecordingRunStarted();

// The poll's share: one polled channel's fetch (fetched values now in
// ValueBuffer and ValueStatusBuffer, 0 for none), then the end of the poll.
void Main_RecordFetch(const SystemTree& tree, NodeId channelNode, std::int16_t module, std::int16_t channel,
                      std::size_t fetched);
void Main_RecordPollEnd();
// The poll found a module not answering, or answering again.
void Main_RecordModuleAnswering(std::int16_t module, bool answering);

}  // namespace diag
