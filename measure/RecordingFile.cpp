#include "measure/RecordingFile.h"

#include "measure/FileFault.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#endif

#include <algorithm>

namespace diag {

namespace {

// One opening of the file, straight on the system's calls so that a failure
// keeps the system's own cause (the C runtime's errno loses it on Windows).
class OpenedFile {
public:
    // A new empty file (one there is replaced), or the one there.
    OpenedFile(const std::filesystem::path& path, FileStep step);
    ~OpenedFile() { Close(); }
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;

    bool IsOpen() const;
    bool Append(std::string_view bytes);
    bool CutTo(std::uintmax_t size);
    bool Close();
    // The cause of the last failure.
    SystemError Error() const { return error_; }

private:
    bool Failed();
#ifdef _WIN32
    HANDLE handle_ = INVALID_HANDLE_VALUE;
#else
    int descriptor_ = -1;
#endif
    SystemError error_ = 0;
};

#ifdef _WIN32

// Others may read the file while it is written, never write it.
OpenedFile::OpenedFile(const std::filesystem::path& path, FileStep step)
    : handle_(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                          step == FileStep::Create ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {
    if (handle_ == INVALID_HANDLE_VALUE) {
        Failed();
    }
}

bool OpenedFile::IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }

bool OpenedFile::Failed() {
    error_ = GetLastError();
    return false;
}

bool OpenedFile::Append(std::string_view bytes) {
    if (!SetFilePointerEx(handle_, LARGE_INTEGER{}, nullptr, FILE_END)) {
        return Failed();
    }
    constexpr std::size_t kLargestWrite = 1 << 30;
    while (!bytes.empty()) {
        DWORD written = 0;
        if (!WriteFile(handle_, bytes.data(), static_cast<DWORD>(std::min(bytes.size(), kLargestWrite)), &written,
                       nullptr)) {
            return Failed();
        }
        if (written == 0) {
            error_ = ERROR_DISK_FULL;
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

bool OpenedFile::CutTo(std::uintmax_t size) {
    LARGE_INTEGER position{};
    position.QuadPart = static_cast<LONGLONG>(size);
    return (SetFilePointerEx(handle_, position, nullptr, FILE_BEGIN) && SetEndOfFile(handle_)) || Failed();
}

bool OpenedFile::Close() {
    if (!IsOpen()) {
        return true;
    }
    const bool closed = CloseHandle(handle_) != 0 || Failed();
    handle_ = INVALID_HANDLE_VALUE;
    return closed;
}

#else

OpenedFile::OpenedFile(const std::filesystem::path& path, FileStep step)
    : descriptor_(::open(path.c_str(),
                         step == FileStep::Create ? O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC : O_WRONLY | O_CLOEXEC,
                         0666)) {
    if (descriptor_ < 0) {
        Failed();
    }
}

bool OpenedFile::IsOpen() const { return descriptor_ >= 0; }

bool OpenedFile::Failed() {
    error_ = errno;
    return false;
}

bool OpenedFile::Append(std::string_view bytes) {
    if (::lseek(descriptor_, 0, SEEK_END) < 0) {
        return Failed();
    }
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor_, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0) {
            return Failed();
        }
        if (written == 0) {
            error_ = ENOSPC;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool OpenedFile::CutTo(std::uintmax_t size) {
    return ::ftruncate(descriptor_, static_cast<off_t>(size)) == 0 || Failed();
}

bool OpenedFile::Close() {
    if (!IsOpen()) {
        return true;
    }
    const bool closed = ::close(descriptor_) == 0 || Failed();
    descriptor_ = -1;
    return closed;
}

#endif

// Opened for each write and closed after it: a folder that went away or a file
// another program holds fails the write then, rather than the rows going into a
// file nobody can find, and other programs can read the file in between.
class RecordingFile : public RecordingSink {
public:
    explicit RecordingFile(std::filesystem::path path) : path_(std::move(path)) {}

    bool Write(std::string_view bytes, std::string& fault) override {
        if (closed_) {
            fault = "The recording file is closed";
            return false;
        }
        OpenedFile file(path_, FileStep::Write);
        if (!file.IsOpen()) {
            return Fail(file, fault);
        }
        if (!file.Append(bytes)) {
            Fail(file, fault);
            file.CutTo(kept_);  // drops the part that reached the file: it ends with a whole row
            return false;
        }
        if (!file.Close()) {
            Fail(file, fault);
            std::error_code ignored;
            std::filesystem::resize_file(path_, kept_, ignored);
            return false;
        }
        kept_ += bytes.size();
        return true;
    }

    void Close() override { closed_ = true; }

    bool Exists() const override {
        std::error_code ignored;
        return std::filesystem::exists(path_, ignored);
    }

private:
    bool Fail(const OpenedFile& file, std::string& fault) {
        fault = FileFaultText(file.Error(), path_, FileStep::Write);
        closed_ = true;
        return false;
    }

    std::filesystem::path path_;
    std::uintmax_t kept_ = 0;
    bool closed_ = false;
};

}  // namespace

std::unique_ptr<RecordingSink> RecordingFiles::Create(const std::filesystem::path& path, std::string& fault) {
    OpenedFile file(path, FileStep::Create);
    if (!file.IsOpen() || !file.Close()) {
        fault = FileFaultText(file.Error(), path, FileStep::Create);
        return nullptr;
    }
    return std::make_unique<RecordingFile>(path);
}

}  // namespace diag
