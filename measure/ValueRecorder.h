// Records what the measurement polling fetches into a values file (RFC 4180):
// a header row, then one row per sample time; the first column the time in
// seconds from the recording's start, counted in samples at the bus's rate, then
// one column per channel, "Module m Channel c (unit)", the values in their
// shortest exact text. A cell stays empty where its channel delivered no value
// for that time, dropped values included: the status bytes place every value
// at its sample (the sample index modulo kStatusSampleIndexSpan and the mark of
// values lost just before it, device/TarvexLibrary.h); after a gap, the clock
// at the bus's rate (from the run's start, then from each fetch) picks the turn,
// so that a drop of any length lands on its row while the clock is less than
// half the span off. Each gap is also
// named in the information file beside it.
//
// The columns are the channels that the first poll of the recording asks (the
// channels that take part in the measurement run); a channel that joins later
// has no column and is left out. A row is written once no channel can still
// deliver a value for it: a channel that lags by more than the library's buffer
// comes back with a gap, so no row waits longer than that.
//
// The file ends with the last row that every channel reached: values fetched
// for later times are after the end, and the information file counts them
// ("After the end") beside the rows, the last row's time and why it ended.
//
// A fault of either file ends the recording at once, once: what was written
// stays a valid file.
#pragma once

#include "measure/RecordingSetUp.h"
#include "measure/RecordingSink.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace diag {

struct RecordedChannel {
    std::int16_t module = 0;
    std::int16_t channel = 0;
    std::string unit;  // as the "Measure Unit: " node reads, its leading blank included or not
};

struct RecordingFault {
    std::filesystem::path file;
    std::string reason;
    std::uint64_t rowsKept = 0;
    bool valuesFileKept = true;  // false when the values file went (with its folder, say)
};

class ValueRecorder {
public:
    ValueRecorder() = default;
    ~ValueRecorder() { Stop(RecordingEnd::Exit); }
    ValueRecorder(const ValueRecorder&) = delete;
    ValueRecorder& operator=(const ValueRecorder&) = delete;

    // Creates the values file and its information file; false, with the fault
    // to show, when either cannot be made.
    bool Start(RecordingSinks& sinks, const std::filesystem::path& valuesPath, const RecordingSetUp& setUp);
    // Measurement was switched on at a wall time in seconds: its samples count from 0
    // at the set-up's rate. Kept for the recordings of the run, started before or after.
    void RunStarted(double wallSeconds);
    // One polled channel's fetch in the order of the library: count values with
    // their status bytes, fetched at a wall time; count 0 for a channel polled without values.
    void Add(const RecordedChannel& channel, const float* values, const std::uint8_t* statuses, std::size_t count,
             double wallSeconds);
    // A module stopped answering (its channels deliver nothing, and hold no row back
    // at the end), or answers again at a wall time; the information file says so.
    void ModuleNotAnswering(std::int16_t module);
    void ModuleAnswering(std::int16_t module, double wallSeconds);
    // The end of a poll: writes the rows that no channel can add to any more.
    void EndPoll();
    // Writes the rows that every channel reached, says in the information file
    // where and why the recording ended, and closes both files.
    void Stop(RecordingEnd end);

    bool Recording() const { return values_ != nullptr; }
    const std::filesystem::path& ValuesPath() const { return valuesPath_; }
    std::uint64_t RowsWritten() const { return static_cast<std::uint64_t>(rowsWritten_); }
    // The fault that ended the recording, handed out once.
    std::optional<RecordingFault> TakeFault();

private:
    struct Column {
        RecordedChannel channel;
        bool placed = false;  // nextRow is known
        std::int64_t nextRow = 0;
        bool answering = true;  // its module answers
    };
    struct Batch {
        std::size_t column;
        std::size_t first;  // in pollValues_ and pollStatuses_
        std::size_t count;
        double wallSeconds;
        // Its newest value was measured about when fetched: false for values that a gap
        // inside the fetch parts from the newest.
        bool newestOfFetch;
    };

    void FixColumns();
    void PlaceFirstPoll();
    void PlaceLaterPoll();
    void PlaceAndWrite();
    bool Clocked() const;
    std::int64_t FirstSampleOf(const Batch& batch, double otherwise, std::int64_t lowest) const;
    void NoteFetch(const Batch& batch, std::int64_t firstSample);
    void Put(const Batch& batch, std::int64_t firstRow);
    void DropWrittenRows(Batch& batch, Column& column);
    bool WriteModuleRecord(std::int16_t module, bool answering, std::int64_t row);
    std::string RowTimeText(std::int64_t row) const;
    std::int64_t WholeRowsEnd() const;
    void WriteRowsBefore(std::int64_t end);
    void End(const std::string& why);
    std::string EndText(const std::string& why) const;
    char* PrintRow(char* out, std::int64_t row) const;
    char* PrintTime(char* out, std::int64_t row) const;
    bool WriteTo(std::unique_ptr<RecordingSink>& sink, const std::filesystem::path& path, std::string_view text);
    void Close();

    std::unique_ptr<RecordingSink> values_;
    std::unique_ptr<RecordingSink> info_;
    std::filesystem::path valuesPath_;
    std::filesystem::path infoPath_;
    RecordingSetUp setUp_;
    std::optional<RecordingFault> fault_;

    bool columnsFixed_ = false;
    std::vector<Column> columns_;
    std::map<std::pair<std::int16_t, std::int16_t>, std::size_t> columnOf_;
    bool based_ = false;  // row 0 is placed

    std::vector<Batch> batches_;
    std::vector<float> pollValues_;
    std::vector<std::uint8_t> pollStatuses_;

    // Rows from rowsWritten_ on, held until they are complete: cells by row, then column.
    std::vector<float> cells_;
    std::vector<std::uint8_t> present_;
    std::int64_t rowsWritten_ = 0;
    std::int64_t rowsHeld_ = 0;
    // The run's sample of row 0; without a clock, counted from a sample that the first
    // poll's status bytes name.
    std::int64_t sampleOfRow0_ = 0;
    std::optional<double> runStartWall_;  // when the run's sample 0 was measured
    struct Fetch {
        std::int64_t newestSample;  // of the run
        double wallSeconds;
    };
    std::optional<Fetch> lastFetch_;  // the latest one with values
    std::vector<char> rowText_;
};

}  // namespace diag
