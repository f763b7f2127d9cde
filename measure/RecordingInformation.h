// The information file beside a values file ("run.info.csv" beside "run.csv"), read
// back: its "Item,Value" records to show, and the "Gap" records, each a break in its
// channel's curve before the time it names.
#pragma once

#include "measure/RecordingLines.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace diag {

struct RecordedGap {
    std::int16_t module = 0;
    std::int16_t channel = 0;
    double before = 0;  // the time (or sample) of the first value after the gap
};

struct RecordingInformation {
    std::vector<std::pair<std::string, std::string>> items;  // in the file's order, "Item,Value" left out
    std::vector<RecordedGap> gaps;
};

// None, with the refusal set, for a file that is not an information file of ours.
std::optional<RecordingInformation> ReadRecordingInformation(ByteSource& bytes, ReadRefusal& refusal);

// The records as a notice shows them: "Item: Value", one a line.
std::string RecordingInformationText(const RecordingInformation& information);

}  // namespace diag
