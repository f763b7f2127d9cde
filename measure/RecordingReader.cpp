/*
 * Turns the bytes of a values file into columns, row times and the cells of the channels asked
 * for, in a single pass. Reader first joins and checks the header, which fixes the columns and the
 * slot each kept one writes to; the rows after it rely on both. The first refusal, from the lines,
 * the header or a row, stops the reading. Read then settles the outcome and empties the contents
 * on a refusal or a cancel, so that a caller never gets half of a reading.
 */
#include "measure/RecordingReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <set>
#include <utility>

namespace diag {

namespace {

constexpr std::string_view kTimeHeader = "Time (s)";
constexpr std::string_view kSampleHeader = "Sample";

// A text of the file as a message may show it: printable, and not too long.
std::string Shown(std::string_view text) {
    constexpr std::size_t kLongest = 24;
    std::string shown;
    for (const char c : text.substr(0, kLongest)) {
        shown += c >= 0x20 && c < 0x7f ? c : '?';  // no raw bytes in a message
    }
    return "\"" + shown + (text.size() > kLongest ? "...\"" : "\"");
}

// True only when the number takes up all of the text: "12" passes, while "12x", " 12", "+12" and
// an empty text do not, nor does a value out of Number's range.
template <typename Number>
bool WholeNumber(std::string_view text, Number& number) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc{} && end == text.data() + text.size();
}

// Accepts 0 to 32767. The test for '-' also keeps out "-0", which would otherwise parse as 0.
bool ChannelNumber(std::string_view text, std::int16_t& number) {
    return !text.empty() && text.front() != '-' && WholeNumber(text, number);
}

// "Module m Channel c", then " (unit)" or nothing.
std::optional<RecordingColumn> ColumnOf(const std::string& name) {
    constexpr std::string_view kModule = "Module ";
    constexpr std::string_view kChannel = " Channel ";
    // The view shrinks from the front: "Module 0 Channel 1 (mV/V)" becomes "0 Channel 1 (mV/V)",
    // then "1 (mV/V)", and the unit is what stands between " (" and the closing ')'.
    std::string_view text = name;
    if (!text.starts_with(kModule)) {
        return std::nullopt;
    }
    text.remove_prefix(kModule.size());
    const std::size_t channelAt = text.find(kChannel);
    RecordingColumn column;
    column.name = name;
    if (channelAt == std::string_view::npos || !ChannelNumber(text.substr(0, channelAt), column.module)) {
        return std::nullopt;
    }
    text.remove_prefix(channelAt + kChannel.size());
    const std::size_t unitAt = text.find(" (");
    if (!ChannelNumber(text.substr(0, unitAt), column.channel)) {
        return std::nullopt;
    }
    if (unitAt != std::string_view::npos) {
        const std::string_view unit = text.substr(unitAt + 2);
        // A unit needs one character and its ')'; "()" leaves just ")" here and is refused.
        if (unit.size() < 2 || unit.back() != ')') {
            return std::nullopt;
        }
        column.unit = unit.substr(0, unit.size() - 1);
    }
    return column;
}

// Serves for one reading: Read moves the result out, and lines_ has no way back to the start.
class Reader {
public:
    Reader(ByteSource& bytes, std::span<const std::size_t> keep, const ReadProgress& progress, CellCheck check,
           std::size_t blockBytes)
        : lines_(bytes, progress, blockBytes),
          keep_(keep.begin(), keep.end()),
          checkEvery_(check == CellCheck::Every) {}

    RecordingRead Read() {
        if (ReadHeader()) {
            while (!refusal_) {
                const auto line = lines_.Next();
                if (!line) {
                    break;
                }
                // A row without its line end is not parsed, as a number cut short can still look
                // like one: "1.25" may have become "1.2".
                if (lines_.LastLineCut()) {
                    read_.contents.cutLine = lines_.LineNumber();
                    break;
                }
                ReadRow(*line);
            }
        }
        // Next gives no line at the end, on a fault and on a cancel alike, so the three are told
        // apart here.
        if (!refusal_ && lines_.Refusal()) {
            refusal_ = lines_.Refusal();
        }
        if (refusal_) {
            read_.outcome = ReadOutcome::Refused;
            read_.refusal = *refusal_;
            read_.contents = {};
        } else if (lines_.Cancelled()) {
            read_.outcome = ReadOutcome::Cancelled;
            read_.contents = {};
        } else {
            read_.outcome = ReadOutcome::Read;
        }
        return std::move(read_);
    }

private:
    void Refuse(std::string reason) { Refuse(lines_.LineNumber(), std::move(reason)); }
    void Refuse(std::uint64_t line, std::string reason) {
        if (!refusal_) {
            refusal_ = ReadRefusal{line, std::move(reason)};
        }
    }

    // The header record; a field in quotes may hold a line break.
    std::optional<std::string> HeaderRecord() {
        std::string record;
        for (bool first = true;; first = false) {
            const auto line = lines_.Next();
            if (!line) {
                // A refusal or cancel of the lines is left for Read to pick up; otherwise the file
                // simply ended here.
                if (!lines_.Refusal() && !lines_.Cancelled()) {
                    Refuse(first ? 0 : 1, first ? "the file is empty" : "its header has a quote that does not end");
                }
                return std::nullopt;
            }
            record += first ? "" : "\n";
            record += *line;
            // An even number of quotes means that no field is still open: a doubled quote inside a
            // field adds two and leaves the parity as it was.
            if (std::count(record.begin(), record.end(), '"') % 2 == 0) {
                return record;
            }
            // Next limits a single line, not their sum, so a quote that never closes could
            // otherwise gather the whole file in record.
            if (record.size() > kLongestRecordingLine || lines_.LastLineCut()) {
                Refuse(1, "its header has a quote that does not end");
                return std::nullopt;
            }
        }
    }

    bool ReadHeader() {
        const auto record = HeaderRecord();
        if (!record) {
            return false;
        }
        const auto fields = CsvRecordFields(*record);
        if (!fields || fields->size() < 2 || ((*fields)[0] != kTimeHeader && (*fields)[0] != kSampleHeader)) {
            Refuse(1,
                   "it is not a values file of tarvexdiag: the first line must name \"Time (s)\" or \"Sample\" and "
                   "the channels, not " +
                       Shown(*record));
            return false;
        }
        RecordingContents& contents = read_.contents;
        contents.timeInSeconds = (*fields)[0] == kTimeHeader;
        // Module and channel are compared without the unit, so "Module 0 Channel 1 (V)" after
        // "Module 0 Channel 1 (mV/V)" is refused too.
        std::set<std::pair<std::int16_t, std::int16_t>> seen;
        for (std::size_t i = 1; i < fields->size(); ++i) {
            auto column = ColumnOf((*fields)[i]);
            if (!column) {
                Refuse(1, "column " + std::to_string(i + 1) + " of the header, " + Shown((*fields)[i]) +
                              ", names no channel (\"Module 0 Channel 1 (mV/V)\")");
                return false;
            }
            if (!seen.insert({column->module, column->channel}).second) {
                Refuse(1, "the header names " + Shown((*fields)[i]) + " twice");
                return false;
            }
            contents.columns.push_back(std::move(*column));
        }
        // keep_ counts channels from 0, the time column left out. With four channels, {3, 1, 3, 9}
        // gives kept {3, 1}, slotOf_[3] = 0 and slotOf_[1] = 1; the repeat and the column beyond
        // the header fall away.
        slotOf_.assign(contents.columns.size(), kNoSlot);
        for (const std::size_t column : keep_) {
            if (column < contents.columns.size() && slotOf_[column] == kNoSlot) {
                slotOf_[column] = contents.kept.size();
                contents.kept.push_back(column);
            }
        }
        contents.values.resize(contents.kept.size());
        return true;
    }

    void ReadRow(std::string_view line) {
        RecordingContents& contents = read_.contents;
        const char* at = line.data();
        const char* const end = line.data() + line.size();
        const char* comma = static_cast<const char*>(std::memchr(at, ',', line.size()));
        double time = 0;
        // std::from_chars takes "inf" and "nan" for numbers, hence isfinite; a NaN would also slip
        // through the order check below, as it is never less than another value.
        if (comma == nullptr || !WholeNumber(std::string_view(at, static_cast<std::size_t>(comma - at)), time) ||
            !std::isfinite(time)) {
            Refuse("its time, " + Shown(std::string_view(at, comma != nullptr ? comma - at : end - at)) +
                   ", is no number of seconds or samples");
            return;
        }
        // Equal times are let through: the times never fall, but may stand still.
        if (!contents.times.empty() && time < contents.times.back()) {
            Refuse("its time, " + Shown(std::string_view(at, static_cast<std::size_t>(comma - at))) +
                   ", is before the time of the row above");
            return;
        }
        contents.times.push_back(time);
        const std::size_t count = contents.columns.size();
        // At the start of each turn comma is the one before this column's cell. For "0.5,1.25"
        // under a header of three columns the second turn finds none and reports 2 cells against
        // 3.
        for (std::size_t column = 0; column < count; ++column) {
            if (comma == nullptr) {
                Refuse("the row has " + std::to_string(column + 1) + " cells, the header " + std::to_string(count + 1));
                return;
            }
            at = comma + 1;
            // After a trailing comma at equals end, so nothing is searched and the last cell is
            // empty, not absent.
            comma = static_cast<const char*>(std::memchr(at, ',', static_cast<std::size_t>(end - at)));
            const char* const cellEnd = comma != nullptr ? comma : end;
            const bool kept = slotOf_[column] != kNoSlot;
            float value = EmptyCell();
            // A cell neither kept nor checked is passed over unparsed, but its comma still counts
            // towards the row's length.
            if (at != cellEnd && (kept || checkEvery_)) {
                // Parsed straight to float, with no rounding through double. "1e39" is out of
                // range and refused; "nan" and "inf" pass.
                const auto [parsed, error] = std::from_chars(at, cellEnd, value);
                if (error != std::errc{} || parsed != cellEnd) {
                    Refuse("the cell of " + Shown(contents.columns[column].name) + " holds " +
                           Shown(std::string_view(at, static_cast<std::size_t>(cellEnd - at))) +
                           ", which is no 32-bit number");
                    return;
                }
            }
            if (kept) {
                contents.values[slotOf_[column]].push_back(value);
            }
        }
        if (comma != nullptr) {
            Refuse("the row has more cells than the header's " + std::to_string(count + 1));
        }
    }

    static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);
    RecordingLines lines_;
    std::vector<std::size_t> keep_;
    bool checkEvery_;
    std::vector<std::size_t> slotOf_;
    RecordingRead read_;
    std::optional<ReadRefusal> refusal_;
};

}  // namespace

// Reads from where bytes stands, so a second reading needs a source that is at its start again.
RecordingRead ReadRecording(ByteSource& bytes, std::span<const std::size_t> keep, const ReadProgress& progress,
                            CellCheck check, std::size_t blockBytes) {
    return Reader(bytes, keep, progress, check, blockBytes).Read();
}

std::string RefusalText(const std::string& fileName, const ReadRefusal& refusal) {
    return fileName + (refusal.line > 0 ? ", line " + std::to_string(refusal.line) : std::string()) + ": " +
           refusal.reason + ".";
}

}  // namespace diag
