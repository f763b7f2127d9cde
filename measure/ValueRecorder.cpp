#include "measure/ValueRecorder.h"

#include "core/BusInitialisation.h"
#include "core/CsvText.h"
#include "core/ShortestFloatText.h"
#include "measure/SampleFromStatus.h"

#include <algorithm>
#include <charconv>

namespace diag {

namespace {

// The longest shortest text of a double or a 64-bit count.
constexpr std::size_t kLongestTime = 32;

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string ColumnName(const RecordedChannel& channel) {
    const std::string unit = Trimmed(channel.unit);
    return "Module " + std::to_string(channel.module) + " Channel " + std::to_string(channel.channel) +
           (unit.empty() ? "" : " (" + unit + ")");
}

}  // namespace

bool ValueRecorder::Start(RecordingSinks& sinks, const std::filesystem::path& valuesPath, const RecordingSetUp& setUp) {
    Stop(RecordingEnd::NewRecording);
    fault_.reset();
    columnsFixed_ = false;
    based_ = false;
    columns_.clear();
    columnOf_.clear();
    batches_.clear();
    pollValues_.clear();
    pollStatuses_.clear();
    cells_.clear();
    present_.clear();
    rowsWritten_ = 0;
    rowsHeld_ = 0;
    lastFetch_.reset();
    setUp_ = setUp;
    valuesPath_ = valuesPath;
    infoPath_ = RecordingInfoPath(valuesPath);

    std::string reason;
    values_ = sinks.Create(valuesPath_, reason);
    if (values_ == nullptr) {
        fault_ = RecordingFault{valuesPath_, reason, 0};
        return false;
    }
    info_ = sinks.Create(infoPath_, reason);
    if (info_ == nullptr) {
        fault_ = RecordingFault{infoPath_, reason, 0};
        Close();
        return false;
    }
    return WriteTo(info_, infoPath_, RecordingInfoText(setUp_, valuesPath_));
}

void ValueRecorder::RunStarted(double wallSeconds) { runStartWall_ = wallSeconds; }

void ValueRecorder::Add(const RecordedChannel& channel, const float* values, const std::uint8_t* statuses,
                        std::size_t count, double wallSeconds) {
    if (!Recording()) {
        return;
    }
    const auto key = std::make_pair(channel.module, channel.channel);
    auto found = columnOf_.find(key);
    if (found == columnOf_.end()) {
        if (columnsFixed_) {
            return;
        }
        found = columnOf_.emplace(key, columns_.size()).first;
        columns_.push_back(Column{channel});
    }
    // A gap inside the fetch (a module that answers again hands out what it had
    // buffered, then what came after the gap) parts it: each part is placed by its own first status.
    const std::size_t start = pollValues_.size();
    pollValues_.insert(pollValues_.end(), values, values + count);
    pollStatuses_.insert(pollStatuses_.end(), statuses, statuses + count);
    for (std::size_t first = 0; first < count;) {
        std::size_t end = first + 1;
        while (end < count && !LostBefore(statuses[end])) {
            ++end;
        }
        batches_.push_back(Batch{found->second, start + first, end - first, wallSeconds, end == count});
        first = end;
    }
}

void ValueRecorder::ModuleNotAnswering(std::int16_t module) {
    if (!Recording()) {
        return;
    }
    std::optional<std::int64_t> from;
    for (Column& column : columns_) {
        if (column.channel.module == module && column.answering) {
            column.answering = false;
            from = std::max(from.value_or(rowsWritten_), column.placed ? column.nextRow : rowsWritten_);
        }
    }
    if (from) {
        WriteModuleRecord(module, false, *from);
    }
}

void ValueRecorder::ModuleAnswering(std::int16_t module, double wallSeconds) {
    if (!Recording()) {
        return;
    }
    bool changed = false;
    for (Column& column : columns_) {
        if (column.channel.module == module && !column.answering) {
            column.answering = true;
            changed = true;
        }
    }
    if (!changed) {
        return;
    }
    // Where the clock says the run has got to; without one, where the recording has.
    std::int64_t row = rowsWritten_ + rowsHeld_;
    if (Clocked() && lastFetch_) {
        const double newest =
            static_cast<double>(lastFetch_->newestSample) + (wallSeconds - lastFetch_->wallSeconds) * setUp_.rateHz;
        row = std::max<std::int64_t>(static_cast<std::int64_t>(newest) - sampleOfRow0_, 0);
    }
    WriteModuleRecord(module, true, row);
}

bool ValueRecorder::WriteModuleRecord(std::int16_t module, bool answering, std::int64_t row) {
    return WriteTo(info_, infoPath_, RecordingModuleRecord(module, answering, RowTimeText(row)));
}

std::string ValueRecorder::RowTimeText(std::int64_t row) const {
    char time[kLongestTime];
    const std::string text(time, PrintTime(time, row));
    return setUp_.rateHz > 0 ? text + " s" : "sample " + text;
}

void ValueRecorder::EndPoll() {
    if (!Recording()) {
        return;
    }
    // The number of columns is the width of the cell grid, so it must be settled before anything
    // is placed.
    if (!columnsFixed_) {
        FixColumns();
    }
    PlaceAndWrite();
}

void ValueRecorder::Stop(RecordingEnd end) {
    if (!Recording()) {
        return;
    }
    EndPoll();
    if (Recording()) {
        WriteRowsBefore(WholeRowsEnd());
    }
    if (Recording()) {
        End(RecordingEndText(end));
    }
}

std::optional<RecordingFault> ValueRecorder::TakeFault() { return std::exchange(fault_, std::nullopt); }

void ValueRecorder::FixColumns() {
    columnsFixed_ = true;
    std::string header = setUp_.rateHz > 0 ? "Time (s)" : "Sample";
    for (const Column& column : columns_) {
        header += ',';
        AppendCsvField(header, ColumnName(column.channel));
    }
    header += "\r\n";
    WriteTo(values_, valuesPath_, header);
}

void ValueRecorder::PlaceAndWrite() {
    if (!batches_.empty()) {
        based_ ? PlaceLaterPoll() : PlaceFirstPoll();
    }
    batches_.clear();
    pollValues_.clear();
    pollStatuses_.clear();
    if (!Recording() || !based_) {
        return;
    }
    // A channel behind the others either catches up within its buffer or comes back with a gap;
    // one that has delivered nothing yet may still deliver for any row its buffer reaches back to.
    // An unknown buffer size counts as the one the bring-up writes.
    const std::int64_t holdBack = (setUp_.bufferSize > 0 ? setUp_.bufferSize : kBufferSizeAtInit) + 2;
    std::int64_t lowest = INT64_MAX;
    std::int64_t highest = rowsWritten_;
    for (const Column& column : columns_) {
        // A channel without a row yet counts as infinitely far behind, so the hold-back alone
        // decides: with a buffer of 100 and the furthest channel at row 500, the rows before 398
        // are written.
        lowest = std::min(lowest, column.placed ? column.nextRow : INT64_MIN);
        if (column.placed) {
            highest = std::max(highest, column.nextRow);
        }
    }
    WriteRowsBefore(std::max(lowest, highest - holdBack));
}

// With a clock, each channel's first values are where it says. Without one, the
// channels of one poll are fetched within moments of each other, so their first
// values lie within a few samples of the first channel's.
void ValueRecorder::PlaceFirstPoll() {
    const auto front = static_cast<double>(StatusSampleIndex(pollStatuses_[batches_.front().first]));
    const std::int64_t lowest = Clocked() ? 0 : INT64_MIN / 2;
    std::vector<std::int64_t> firsts;
    for (const Batch& batch : batches_) {
        firsts.push_back(FirstSampleOf(batch, front, lowest));
        NoteFetch(batch, firsts.back());
    }
    sampleOfRow0_ = *std::min_element(firsts.begin(), firsts.end());
    based_ = true;
    for (std::size_t i = 0; i < batches_.size(); ++i) {
        Put(batches_[i], firsts[i] - sampleOfRow0_);
    }
}

// A channel that goes on without a gap continues where it stopped. One that
// dropped values, or delivers its first ones, lands on the sample its status
// byte names, the one nearest to where the clock says the run has got to, or
// without a clock to where the channels that went on have got to.
void ValueRecorder::PlaceLaterPoll() {
    std::optional<std::int64_t> reached;
    std::vector<const Batch*> unplaced;
    for (Batch& batch : batches_) {
        Column& column = columns_[batch.column];
        if (column.placed && !LostBefore(pollStatuses_[batch.first])) {
            DropWrittenRows(batch, column);
            if (!Recording()) {
                return;
            }
            if (batch.count == 0) {
                continue;
            }
            const std::int64_t first = column.nextRow;
            Put(batch, first);
            NoteFetch(batch, first + sampleOfRow0_);
            reached = std::max(reached.value_or(first + static_cast<std::int64_t>(batch.count)),
                               first + static_cast<std::int64_t>(batch.count));
        } else {
            unplaced.push_back(&batch);
        }
    }
    for (const Batch* batch : unplaced) {
        const Column& column = columns_[batch->column];
        const std::int64_t lowest = std::max(column.placed ? column.nextRow + 1 : 0, rowsWritten_);
        const std::int64_t count = static_cast<std::int64_t>(batch->count);
        const auto otherwise = static_cast<double>((reached ? *reached - count : lowest) + sampleOfRow0_);
        const std::int64_t first = FirstSampleOf(*batch, otherwise, lowest + sampleOfRow0_) - sampleOfRow0_;
        // A channel's first values can come after a gap as well: it was not fetched in time.
        if (column.placed || LostBefore(pollStatuses_[batch->first])) {
            char time[kLongestTime];
            const std::string timeText(time, PrintTime(time, first));
            const std::int64_t dropped = first - (column.placed ? column.nextRow : 0);
            if (!WriteTo(info_, infoPath_,
                         RecordingGapRecord(column.channel.module, column.channel.channel, dropped,
                                            reached || Clocked(), timeText))) {
                return;
            }
        }
        Put(*batch, first);
        NoteFetch(*batch, first + sampleOfRow0_);
    }
}

bool ValueRecorder::Clocked() const { return runStartWall_ && setUp_.rateHz > 0; }

// The sample of a batch's first value: the one its status byte names nearest to
// where the clock puts it, without a clock nearest to the estimate given; lowest
// at least. The clock goes on from the newest sample of the last fetch, which was
// measured about when it was fetched; the first fetch goes by the run's start,
// which the program only knows to a few polls of the bus's state.
std::int64_t ValueRecorder::FirstSampleOf(const Batch& batch, double otherwise, std::int64_t lowest) const {
    double estimate = otherwise;
    if (Clocked()) {
        const double newest = lastFetch_ ? static_cast<double>(lastFetch_->newestSample) +
                                               (batch.wallSeconds - lastFetch_->wallSeconds) * setUp_.rateHz
                                         : (batch.wallSeconds - *runStartWall_) * setUp_.rateHz;
        estimate = newest - static_cast<double>(batch.count - 1);
    }
    return SampleNamed(pollStatuses_[batch.first], estimate, lowest);
}

// Values that go on without a gap but come after their rows were written (a module
// that stopped answering for longer than the rows are held back hands out what it had
// buffered when it answers again): they cannot stand on their rows any more, so they
// go as a gap, and the batch keeps the rest.
void ValueRecorder::DropWrittenRows(Batch& batch, Column& column) {
    const std::int64_t late =
        std::min<std::int64_t>(rowsWritten_ - column.nextRow, static_cast<std::int64_t>(batch.count));
    if (late <= 0) {
        return;
    }
    char time[kLongestTime];
    const std::string timeText(time, PrintTime(time, rowsWritten_));
    WriteTo(info_, infoPath_, RecordingGapRecord(column.channel.module, column.channel.channel, late, true, timeText));
    column.nextRow = rowsWritten_;
    batch.first += static_cast<std::size_t>(late);
    batch.count -= static_cast<std::size_t>(late);
}

void ValueRecorder::NoteFetch(const Batch& batch, std::int64_t firstSample) {
    // Values that a gap in their fetch parts from its newest were measured long before it.
    if (!batch.newestOfFetch && lastFetch_) {
        return;
    }
    if (!lastFetch_ || batch.wallSeconds >= lastFetch_->wallSeconds) {
        lastFetch_ = Fetch{firstSample + static_cast<std::int64_t>(batch.count) - 1, batch.wallSeconds};
    }
}

// Needs firstRow at rowsWritten_ or later. New rows are appended with present_ 0, which leaves the
// cells before them where they are. With 3 columns and 10 rows written, a batch for column 1 from
// row 12 fills cells 7, 10, 13 and so on.
void ValueRecorder::Put(const Batch& batch, std::int64_t firstRow) {
    const std::size_t width = columns_.size();
    const std::int64_t end = firstRow + static_cast<std::int64_t>(batch.count);
    if (end - rowsWritten_ > rowsHeld_) {
        rowsHeld_ = end - rowsWritten_;
        cells_.resize(static_cast<std::size_t>(rowsHeld_) * width);
        present_.resize(cells_.size());
    }
    std::size_t cell = static_cast<std::size_t>(firstRow - rowsWritten_) * width + batch.column;
    for (std::size_t i = 0; i < batch.count; ++i, cell += width) {
        cells_[cell] = pollValues_[batch.first + i];
        present_[cell] = 1;
    }
    Column& column = columns_[batch.column];
    column.nextRow = end;
    column.placed = true;
}

// Beyond the row that the channel furthest behind reached, the others' values
// only look like a gap. A channel that never delivered holds nothing back.
std::int64_t ValueRecorder::WholeRowsEnd() const {
    std::int64_t end = INT64_MAX;
    for (const Column& column : columns_) {
        if (column.placed && column.answering) {
            end = std::min(end, column.nextRow);
        }
    }
    return end == INT64_MAX ? rowsWritten_ : std::max(end, rowsWritten_);
}

void ValueRecorder::WriteRowsBefore(std::int64_t end) {
    end = std::min(end, rowsWritten_ + rowsHeld_);
    if (end <= rowsWritten_) {
        return;
    }
    const auto rows = static_cast<std::size_t>(end - rowsWritten_);
    const std::size_t width = columns_.size();
    // Formatted straight into a buffer that only ever grows: the text of a large poll is megabytes.
    rowText_.resize(std::max(rowText_.size(), rows * (kLongestTime + width * (kLongestFloatText + 1) + 2)));
    char* out = rowText_.data();
    for (std::int64_t row = rowsWritten_; row < end; ++row) {
        out = PrintRow(out, row);
    }
    if (!WriteTo(values_, valuesPath_,
                 std::string_view(rowText_.data(), static_cast<std::size_t>(out - rowText_.data())))) {
        return;
    }
    const auto written = static_cast<std::ptrdiff_t>(rows * width);
    cells_.erase(cells_.begin(), cells_.begin() + written);
    present_.erase(present_.begin(), present_.begin() + written);
    rowsHeld_ -= end - rowsWritten_;
    rowsWritten_ = end;
}

char* ValueRecorder::PrintRow(char* out, std::int64_t row) const {
    out = PrintTime(out, row);
    const std::size_t width = columns_.size();
    const std::size_t first = static_cast<std::size_t>(row - rowsWritten_) * width;
    for (std::size_t cell = first; cell < first + width; ++cell) {
        *out++ = ',';
        if (present_[cell] != 0) {
            out = WriteShortestFloat(out, cells_[cell]);
        }
    }
    *out++ = '\r';
    *out++ = '\n';
    return out;
}

char* ValueRecorder::PrintTime(char* out, std::int64_t row) const {
    if (setUp_.rateHz > 0) {
        return std::to_chars(out, out + kLongestTime, static_cast<double>(row) / setUp_.rateHz).ptr;
    }
    return std::to_chars(out, out + kLongestTime, row).ptr;
}

bool ValueRecorder::WriteTo(std::unique_ptr<RecordingSink>& sink, const std::filesystem::path& path,
                            std::string_view text) {
    if (sink == nullptr) {
        return false;
    }
    std::string reason;
    if (sink->Write(text, reason)) {
        return true;
    }
    fault_ = RecordingFault{path, reason, RowsWritten(), values_ != nullptr && values_->Exists()};
    sink->Close();
    sink.reset();
    End(RecordingFileName(path) + ": " + reason);
    return false;
}

// The information file, when it can still take them, gets the end records; a
// fault there is the recording's fault unless another one came first.
void ValueRecorder::End(const std::string& why) {
    if (info_ != nullptr) {
        std::string reason;
        if (!info_->Write(EndText(why), reason) && !fault_) {
            fault_ = RecordingFault{infoPath_, reason, RowsWritten(), values_ != nullptr && values_->Exists()};
        }
    }
    Close();
}

std::string ValueRecorder::EndText(const std::string& why) const {
    std::string lastRow;
    if (rowsWritten_ > 0) {
        char time[kLongestTime];
        lastRow.assign(time, PrintTime(time, rowsWritten_ - 1));
        lastRow = setUp_.rateHz > 0 ? lastRow + " s" : "sample " + lastRow;
    }
    std::string text = RecordingEndRecords(RowsWritten(), lastRow, why);
    const std::size_t width = columns_.size();
    for (std::size_t column = 0; column < width; ++column) {
        std::int64_t after = 0;
        for (std::size_t cell = column; cell < present_.size(); cell += width) {
            after += present_[cell];
        }
        if (after > 0) {
            text += RecordingAfterEndRecord(columns_[column].channel.module, columns_[column].channel.channel, after);
        }
    }
    return text;
}

void ValueRecorder::Close() {
    for (auto* sink : {&values_, &info_}) {
        if (*sink != nullptr) {
            (*sink)->Close();
            sink->reset();
        }
    }
}

}  // namespace diag
