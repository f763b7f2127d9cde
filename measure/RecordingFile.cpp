#include "measure/RecordingFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace diag {

namespace {

std::string ErrorText(int error) { return std::generic_category().message(error); }

std::FILE* Open(const std::filesystem::path& path, const char* mode) {
#ifdef _WIN32
    const std::wstring wideMode(mode, mode + std::strlen(mode));
    return _wfopen(path.c_str(), wideMode.c_str());
#else
    return std::fopen(path.c_str(), mode);
#endif
}

std::string Failure(const char* what) { return std::string(what) + " (" + ErrorText(errno != 0 ? errno : EIO) + ")"; }

// Opened for each write and closed after it: a folder that went away or a file
// another program holds fails the write then, rather than the rows going into a
// file nobody can find, and other programs can read the file in between.
class RecordingFile : public RecordingSink {
public:
    explicit RecordingFile(std::filesystem::path path) : path_(std::move(path)) {}

    bool Write(std::string_view bytes, std::string& fault) override {
        if (closed_) {
            fault = "the file is closed";
            return false;
        }
        errno = 0;
        std::FILE* file = Open(path_, "r+b");
        if (file == nullptr) {
            fault = Failure("cannot open the file again");
            closed_ = true;
            return false;
        }
        bool written = std::fseek(file, 0, SEEK_END) == 0 &&
                       std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
        if (!written) {
            fault = Failure("cannot write");
        }
        if (std::fclose(file) != 0 && written) {
            written = false;
            fault = Failure("cannot write");
        }
        if (written) {
            kept_ += bytes.size();
            return true;
        }
        CutBackToKept();
        return false;
    }

    void Close() override { closed_ = true; }

private:
    // Drops the part of a failed write that reached the file; a file gone with
    // its folder needs nothing.
    void CutBackToKept() {
        closed_ = true;
        std::error_code ignored;
        std::filesystem::resize_file(path_, kept_, ignored);
    }

    std::filesystem::path path_;
    std::uintmax_t kept_ = 0;
    bool closed_ = false;
};

}  // namespace

std::unique_ptr<RecordingSink> RecordingFiles::Create(const std::filesystem::path& path, std::string& fault) {
    errno = 0;
    std::FILE* file = Open(path, "wb");
    if (file == nullptr || std::fclose(file) != 0) {
        fault = Failure("cannot create the file");
        return nullptr;
    }
    return std::make_unique<RecordingFile>(path);
}

}  // namespace diag
