/*
 * Cuts a byte source into lines without loading the whole file, and splits one such line into its
 * CSV fields. Next hands out views into a buffer and calls Fill for another block when no complete
 * line is left in it. Fill may move or reallocate that buffer, so a line must be used or copied
 * before Next is called again. Next returns nothing at the end, on a refusal and on cancelling
 * alike, so the caller has to ask which it was.
 */
#include "measure/RecordingLines.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace diag {

namespace {

// Relies on the caller setting errno to 0 before its call, so that an older error is not reported
// as the cause.
std::string SystemFault() {
    const int error = errno;
    return error != 0 ? std::strerror(error) : "the file cannot be read";
}

}  // namespace

bool FileBytes::Open(const std::filesystem::path& path, std::string& fault) {
    errno = 0;
#if defined(_WIN32)
    file_.reset(_wfopen(path.c_str(), L"rb"));
#else
    file_.reset(std::fopen(path.c_str(), "rb"));
#endif
    if (!file_) {
        fault = SystemFault();
        return false;
    }
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    // An unknown size does not fail the opening; Fill raises the total it reports to at least the
    // bytes read.
    size_ = error ? 0 : size;
    return true;
}

bool FileBytes::Read(char* into, std::size_t size, std::size_t& got, std::string& fault) {
    errno = 0;
    got = std::fread(into, 1, size, file_.get());
    // A short read alone is the normal end of the file, so only the stream's error flag makes it a
    // failure.
    if (got < size && std::ferror(file_.get()) != 0) {
        fault = SystemFault();
        return false;
    }
    return true;
}

bool MemoryBytes::Read(char* into, std::size_t size, std::size_t& got, std::string&) {
    got = std::min(size, bytes_.size() - at_);
    std::copy_n(bytes_.data() + at_, got, into);
    at_ += got;
    return true;
}

// A block of 0 bytes would make each read return nothing, which Fill takes for the end of the
// file; hence at least 1.
RecordingLines::RecordingLines(ByteSource& source, ReadProgress progress, std::size_t blockBytes)
    : source_(source), progress_(std::move(progress)), blockBytes_(std::max<std::size_t>(blockBytes, 1)) {}

void RecordingLines::Refuse(std::string reason) {
    // The first refusal stays. It takes the current line number, so callers advance line_ before
    // they refuse.
    if (!refusal_) {
        refusal_ = ReadRefusal{line_, std::move(reason)};
    }
}

bool RecordingLines::Fill() {
    // What is left of the block moves to the front; a block more follows it.
    std::copy(buffer_.begin() + static_cast<std::ptrdiff_t>(begin_),
              buffer_.begin() + static_cast<std::ptrdiff_t>(end_), buffer_.begin());
    end_ -= begin_;
    begin_ = 0;
    // With 4 bytes left over and a block of 64, the buffer becomes 68 bytes and the new data
    // starts at 4. A line longer than a block grows the buffer this way, block by block.
    buffer_.resize(end_ + blockBytes_);
    std::size_t got = 0;
    std::string fault;
    if (!source_.Read(buffer_.data() + end_, blockBytes_, got, fault)) {
        Refuse("it cannot be read: " + fault);
        return false;
    }
    if (const auto* nul = static_cast<const char*>(std::memchr(buffer_.data() + end_, '\0', got))) {
        // The line of the NUL byte, counted from those before it.
        line_ +=
            1 + static_cast<std::uint64_t>(std::count(static_cast<const char*>(buffer_.data() + begin_), nul, '\n'));
        Refuse("it holds a NUL byte, which no text file of ours does");
        return false;
    }
    end_ += got;
    done_ += got;
    // Only an empty read marks the end; a block that is merely short does not.
    atEnd_ = got == 0;
    if (progress_ && !progress_(done_, std::max(source_.Size(), done_))) {
        cancelled_ = true;
        return false;
    }
    return true;
}

std::optional<std::string_view> RecordingLines::Next() {
    while (!refusal_ && !cancelled_) {
        const char* from = buffer_.data() + begin_;
        // Nothing is searched while the range is empty, since the buffer may not have any memory
        // yet.
        const auto* lineEnd =
            begin_ < end_ ? static_cast<const char*>(std::memchr(from, '\n', end_ - begin_)) : nullptr;
        const std::size_t length = lineEnd != nullptr ? static_cast<std::size_t>(lineEnd - from) : end_ - begin_;
        // Tested on an unfinished line too, so a file without line ends cannot keep growing the
        // buffer.
        if (length > kLongestRecordingLine) {
            ++line_;
            Refuse("the line is longer than " + std::to_string(kLongestRecordingLine >> 20) +
                   " MB, which no line of ours is");
            return std::nullopt;
        }
        // At the end, a rest without a line end is given out as a cut line: "a\nb" gives "a" and
        // then "b" marked cut, while "a\n" gives only "a".
        if (lineEnd != nullptr || (atEnd_ && length > 0)) {
            ++line_;
            cut_ = lineEnd == nullptr;
            begin_ += length + (lineEnd != nullptr ? 1 : 0);
            std::string_view text(from, length);
            if (!text.empty() && text.back() == '\r') {
                text.remove_suffix(1);
            }
            return text;
        }
        // After the empty read that sets atEnd_, the loop runs once more to give out such a rest.
        if (atEnd_ || !Fill()) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// Takes one record without its line end; a quoted field may hold commas and doubled quotes. The
// record a,"b ""c"", d", gives three fields: a, then b "c", d, and an empty one. An empty record
// gives one empty field, not none.
std::optional<std::vector<std::string>> CsvRecordFields(std::string_view record) {
    std::vector<std::string> fields(1);
    std::size_t at = 0;
    // Equality is let in so that a comma at the very end still yields its empty last field.
    while (at <= record.size()) {
        std::string& field = fields.back();
        if (at < record.size() && record[at] == '"') {
            for (++at;; ++at) {
                if (at >= record.size()) {
                    return std::nullopt;  // no closing quote
                }
                if (record[at] == '"') {
                    if (at + 1 < record.size() && record[at + 1] == '"') {
                        field += '"';
                        ++at;
                    } else {
                        ++at;
                        break;
                    }
                } else {
                    field += record[at];
                }
            }
            if (at < record.size() && record[at] != ',') {
                return std::nullopt;  // text after the closing quote
            }
        } else {
            const std::size_t comma = std::min(record.find(',', at), record.size());
            field.assign(record.substr(at, comma - at));
            // A quote inside a field that does not start with one makes the whole record
            // malformed.
            if (field.find('"') != std::string::npos) {
                return std::nullopt;
            }
            at = comma;
        }
        if (at >= record.size()) {
            break;
        }
        ++at;  // the comma
        fields.emplace_back();
    }
    return fields;
}

}  // namespace diag
