/*
 * Connects the polls to the program's one ValueRecorder: it starts the recorder with a set-up read
 * from the system tree, passes on fetched values, module changes and run starts with the time from
 * MeasureWallSeconds where one is needed, and stops it. ShowRecording brings the view up to date
 * after a start, after the stop of a running recording and at the end of a poll that is being
 * recorded.
 */
#include "measure/Recording.h"

#include "base/ProgramState.h"
#include "core/Globals.h"
#include "core/LeadingNumber.h"
#include "core/NodeLookup.h"
#include "core/NodeTexts.h"
#include "device/ActiveBus.h"
#include "device/ValueBuffer.h"
#include "measure/MeasureClock.h"
#include "measure/MeasureState.h"
#include "measure/RecordingView.h"

namespace diag {

namespace {

// Made on first use, so that it is there for as long as anything may record; the
// program's reset ends its recording as the program's end does.
ValueRecorder& TheRecorder() {
    static ValueRecorder recorder;
    return recorder;
}
const StateReset endRecording{[] { TheRecorder().Stop(RecordingEnd::Exit); }};

// Shows the fault that stopped the recording, if one did, then what it is now.
void ShowRecording() {
    RecordingView* const recordingView = TheMeasureState.recordingView;
    // Leaving before TakeFault keeps a fault in the recorder, where Main_TakeRecordingFault can
    // still fetch it.
    if (recordingView == nullptr) {
        return;
    }
    if (const auto fault = TheRecorder().TakeFault()) {
        recordingView->RecordingFailed(*fault);
    }
    recordingView->RecordingChanged(TheRecorder());
}

// The text after the prefix of the first child whose text begins with it; empty when none.
std::string ChildValue(const SystemTree& tree, NodeId node, const std::string& prefix) {
    for (const NodeId child : tree.Children(node)) {
        const std::string& text = tree.Text(child);
        // Searching backwards from position 0 can match only at the start of the text.
        if (text.rfind(prefix, 0) == 0) {
            return text.substr(prefix.size());
        }
    }
    return {};
}

// Adds the modules in tree order. One without an information node is still added, with its index
// alone.
void AddModules(const SystemTree& tree, NodeId bus, RecordingSetUp& setUp) {
    for (const NodeId child : tree.Children(bus)) {
        if (IsModuleNode(tree.Text(child))) {
            RecordedModule module;
            module.index = Main_NumberFromText(tree.Text(child));
            for (const NodeId part : tree.Children(child)) {
                if (IsInformationNode(tree.Text(part))) {
                    module.serialNumber = ChildValue(tree, part, kSerialNoPrefix);
                    module.type = ChildValue(tree, part, kApTypePrefix);
                }
            }
            setUp.modules.push_back(module);
        }
    }
}

}  // namespace

RecordingSetUp RecordingSetUpOf(const SystemTree& tree, const std::string& startTime,
                                const std::string& programVersion) {
    RecordingSetUp setUp;
    setUp.bus = ActiveBus;
    setUp.rateHz = MeasureRateHz;
    setUp.startTime = startTime;
    setUp.programVersion = programVersion;
    const NodeId bus = tree.NodeAt(Main_FindNodeIndex(kBusPrefix + std::to_string(ActiveBus)));
    // Without the bus node the set-up still carries the bus number, rate, start time and program
    // version, but no modules.
    if (bus == kNoNode) {
        return setUp;
    }
    for (const NodeId child : tree.Children(bus)) {
        if (IsInformationNode(tree.Text(child))) {
            setUp.rateText = ChildValue(tree, child, kMeasureRatePrefix);
            setUp.bufferSize = static_cast<std::int32_t>(LeadingNumber(ChildValue(tree, child, kBufferSizePrefix)));
        }
    }
    AddModules(tree, bus, setUp);
    return setUp;
}

void Main_SetRecordingView(RecordingView* view) { TheMeasureState.recordingView = view; }

bool Main_StartRecording(RecordingSinks& sinks, const std::filesystem::path& path, const std::string& startTime,
                         const std::string& programVersion) {
    const bool started = TheRecorder().Start(sinks, path, RecordingSetUpOf(TheSystemTree, startTime, programVersion));
    // Runs whether or not the start succeeded, so that a fault it left is shown at once.
    ShowRecording();
    return started;
}

void Main_StopRecording(RecordingEnd end) {
    // Read before Stop, which ends the state it asks about. Main_MeasureOff calls this without
    // checking for a recording, and the view is then left alone.
    const bool wasRecording = TheRecorder().Recording();
    TheRecorder().Stop(end);
    if (wasRecording) {
        ShowRecording();
    }
}

const ValueRecorder& Main_Recording() { return TheRecorder(); }

std::optional<RecordingFault> Main_TakeRecordingFault() { return TheRecorder().TakeFault(); }

// A fetched count of 0 is passed on too: the polls use it for a channel that delivered nothing.
// The values are read from the shared buffers, so the call must come before the next channel's
// fetch refills them.
void Main_RecordFetch(const SystemTree& tree, NodeId channelNode, std::int16_t module, std::int16_t channel,
                      std::size_t fetched) {
    ValueRecorder& recorder = TheRecorder();
    // Checked first so that without a recording neither the tree is searched for the unit nor the
    // clock read.
    if (recorder.Recording()) {
        recorder.Add({module, channel, ChildValue(tree, channelNode, kMeasureUnitPrefix)}, ValueBuffer.data(),
                     ValueStatusBuffer.data(), fetched, MeasureWallSeconds());
    }
}

// PollModule calls this after handling the module's channels, so the change reaches the recorder
// behind that poll's fetches.
void Main_RecordModuleAnswering(std::int16_t module, bool answering) {
    if (answering) {
        TheRecorder().ModuleAnswering(module, MeasureWallSeconds());
    } else {
        TheRecorder().ModuleNotAnswering(module);
    }
}

void Main_RecordingRunStarted() { TheRecorder().RunStarted(MeasureWallSeconds()); }

// Main_UpdateValues calls this after its catch block, so a poll cut short by a RuntimeFailure is
// closed as well.
void Main_RecordPollEnd() {
    if (TheRecorder().Recording()) {
        // Ends the poll before the view is told, so that a fault arising here shows now and not a
        // poll later.
        TheRecorder().EndPoll();
        ShowRecording();
    }
}

}  // namespace diag
