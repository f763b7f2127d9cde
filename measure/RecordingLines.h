// The lines of a file of ours read back in large blocks, never the whole text at
// once: each line handed out with its number, CR LF (or LF) taken off. A line
// longer than kLongestRecordingLine, or a NUL byte, ends the reading with a
// refusal that names the line; so does a fault of the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace diag {

inline constexpr std::size_t kLongestRecordingLine = 1 << 20;
inline constexpr std::size_t kRecordingBlockBytes = 4 << 20;

// Where the bytes come from: a file in the program, memory in tests.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to size bytes; 0 at the end. False, with fault set, when the file fails.
    virtual bool Read(char* into, std::size_t size, std::size_t& got, std::string& fault) = 0;
    virtual std::uint64_t Size() const = 0;
};

class FileBytes final : public ByteSource {
public:
    // False, with fault set, when the file cannot be opened.
    bool Open(const std::filesystem::path& path, std::string& fault);
    bool Read(char* into, std::size_t size, std::size_t& got, std::string& fault) override;
    std::uint64_t Size() const override { return size_; }

private:
    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, Closer> file_;
    std::uint64_t size_ = 0;
};

class MemoryBytes final : public ByteSource {
public:
    explicit MemoryBytes(std::string_view bytes) : bytes_(bytes) {}
    bool Read(char* into, std::size_t size, std::size_t& got, std::string& fault) override;
    std::uint64_t Size() const override { return bytes_.size(); }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

// Why a file is not read: on which line (0: the file as a whole), and the reason.
struct ReadRefusal {
    std::uint64_t line = 0;
    std::string reason;
};

// The bytes read so far of all; false cancels the reading.
using ReadProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

class RecordingLines {
public:
    RecordingLines(ByteSource& source, ReadProgress progress, std::size_t blockBytes = kRecordingBlockBytes);

    // The next line; none at the end, on a refusal or when cancelled.
    std::optional<std::string_view> Next();
    std::uint64_t LineNumber() const { return line_; }
    // The last line had no line end: the file was cut in it.
    bool LastLineCut() const { return cut_; }
    const std::optional<ReadRefusal>& Refusal() const { return refusal_; }
    bool Cancelled() const { return cancelled_; }

private:
    bool Fill();
    void Refuse(std::string reason);

    ByteSource& source_;
    ReadProgress progress_;
    std::size_t blockBytes_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;  // the unread bytes of buffer_
    std::size_t end_ = 0;
    std::uint64_t done_ = 0;
    std::uint64_t line_ = 0;
    bool atEnd_ = false;
    bool cut_ = false;
    bool cancelled_ = false;
    std::optional<ReadRefusal> refusal_;
};

// The fields of one record as RFC 4180 has them; none when a quote is out of place.
std::optional<std::vector<std::string>> CsvRecordFields(std::string_view record);

}  // namespace diag
