// What belongs with a recording's values: it goes into the information file
// beside the values file ("run.csv" gets "run.info.csv"), as "Item,Value" rows.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace diag {

struct RecordedModule {
    std::int16_t index = 0;
    std::string serialNumber;  // as the module's "Serial No: " node reads
    std::string type;          // as its "AP-Type: " node reads
};

struct RecordingSetUp {
    std::int16_t bus = 0;
    std::string rateText;         // as the "Measure Rate: " node reads, "300 Hz"
    double rateHz = 0;            // the rate the time column counts with; 0 when unknown
    std::int32_t bufferSize = 0;  // values the library keeps per channel; 0 when unknown
    std::string startTime;        // local date and time, "2026-12-18 21:05:30"
    std::string programVersion;
    std::vector<RecordedModule> modules;
};

// What ended a recording: the user's command, or a step that ends it with it.
enum class RecordingEnd { StopRecording, MeasureOff, Scan, Exit, NewRecording, BusError };

// "run.csv" gives "run.info.csv".
std::filesystem::path RecordingInfoPath(const std::filesystem::path& valuesPath);
// The file's name as the information file names it: "run.csv".
std::string RecordingFileName(const std::filesystem::path& path);

// The information file's text up to the recording's start; the gaps follow as
// the recording finds them (RecordingGapRecord).
std::string RecordingInfoText(const RecordingSetUp& setUp, const std::filesystem::path& valuesPath);

// One "Gap" row: values a channel dropped before the value at the time given.
// Where the status bytes only tell the count modulo their span, it says so.
std::string RecordingGapRecord(std::int16_t module, std::int16_t channel, std::int64_t dropped, bool countKnown,
                               const std::string& timeText);

// A "Module not answering" row: the module stopped answering, its channels' cells
// empty from the time given ("3.5 s", "sample 1050"); "Module answering again" when it
// answers again, about at that time.
std::string RecordingModuleRecord(std::int16_t module, bool answering, const std::string& timeText);

// The records that end the information file: the rows the values file holds, its
// last row's time ("7.5 s", empty when it has no row) and why it ended ("Stop
// Recording", or what a fault says).
std::string RecordingEndRecords(std::uint64_t rows, const std::string& lastRowText, const std::string& why);
std::string RecordingEndText(RecordingEnd end);

// One "After the end" row: values a channel delivered for times beyond the last
// row (the other channels had not reached them yet).
std::string RecordingAfterEndRecord(std::int16_t module, std::int16_t channel, std::int64_t count);

}  // namespace diag
