// Reads a values file that "Record Values..." wrote back, in large blocks: its
// header gives the channels (module, channel, unit), each row its time and one
// cell per channel. Every value is read bit for bit as the recording wrote it (its
// shortest exact text); an empty cell is a value the library dropped, kept as
// kEmptyCell. Of the channels only those asked for keep their values, so that a
// file of any size costs the chart what it plots; the others are checked all the
// same. A file cut in its last row (a fault ended the recording) is read up to
// the row before, and says so. Anything else is refused with its line and why.
#pragma once

#include "measure/RecordingLines.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace diag {

struct RecordingColumn {
    std::int16_t module = 0;
    std::int16_t channel = 0;
    std::string unit;  // as the header names it; empty without
    std::string name;  // the header's text, "Module 0 Channel 1 (mV/V)"
};

// A cell without a value: a NaN of its own, told apart from a recorded "nan".
inline constexpr std::uint32_t kEmptyCellBits = 0x7fc0'0e0fu;
inline float EmptyCell() { return std::bit_cast<float>(kEmptyCellBits); }
inline bool IsEmptyCell(float value) { return std::bit_cast<std::uint32_t>(value) == kEmptyCellBits; }

struct RecordingContents {
    bool timeInSeconds = true;  // "Time (s)"; false: "Sample", counted in samples
    std::vector<RecordingColumn> columns;
    std::vector<double> times;  // of each row
    // For each column asked for, in the order asked: its cells, one per row.
    std::vector<std::size_t> kept;
    std::vector<std::vector<float>> values;
    // The line of a last row that the file cut; the rows before it are read.
    std::optional<std::uint64_t> cutLine;
};

enum class ReadOutcome { Read, Refused, Cancelled };

struct RecordingRead {
    ReadOutcome outcome = ReadOutcome::Refused;
    RecordingContents contents;
    ReadRefusal refusal;
};

// Every cell is checked to be a number; a file read once already (for more of its
// channels) may have only the cells kept checked, at a fraction of the cost.
enum class CellCheck { Every, KeptOnly };

// Columns asked for that the file does not have are left out.
RecordingRead ReadRecording(ByteSource& bytes, std::span<const std::size_t> keep, const ReadProgress& progress = {},
                            CellCheck check = CellCheck::Every, std::size_t blockBytes = kRecordingBlockBytes);

// "run.csv, line 3: ..." (no line for the file as a whole).
std::string RefusalText(const std::string& fileName, const ReadRefusal& refusal);

}  // namespace diag
