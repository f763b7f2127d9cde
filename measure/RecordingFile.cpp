#include "measure/RecordingFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace diag {

namespace {

std::string ErrorText(int error) { return std::generic_category().message(error); }

std::FILE* OpenForWriting(const std::filesystem::path& path) {
#ifdef _WIN32
    return _wfopen(path.c_str(), L"wb");
#else
    return std::fopen(path.c_str(), "wb");
#endif
}

class RecordingFile : public RecordingSink {
public:
    RecordingFile(std::FILE* file, std::filesystem::path path) : file_(file), path_(std::move(path)) {}
    ~RecordingFile() override { Close(); }
    RecordingFile(const RecordingFile&) = delete;
    RecordingFile& operator=(const RecordingFile&) = delete;

    bool Write(std::string_view bytes, std::string& fault) override {
        if (file_ == nullptr) {
            fault = "the file is closed";
            return false;
        }
        errno = 0;
        const bool written =
            std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size() && std::fflush(file_) == 0;
        if (written) {
            kept_ += bytes.size();
            return true;
        }
        fault = "cannot write (" + ErrorText(errno != 0 ? errno : EIO) + ")";
        CutBackToKept();
        return false;
    }

    void Close() override {
        if (file_ != nullptr) {
            std::fclose(file_);
            file_ = nullptr;
        }
    }

private:
    // Drops the part of a failed write that reached the file (closing first, as
    // stdio may still hold some of it); a file gone with its folder needs nothing.
    void CutBackToKept() {
        Close();
        std::error_code ignored;
        std::filesystem::resize_file(path_, kept_, ignored);
    }

    std::FILE* file_;
    std::filesystem::path path_;
    std::uintmax_t kept_ = 0;
};

}  // namespace

std::unique_ptr<RecordingSink> RecordingFiles::Create(const std::filesystem::path& path, std::string& fault) {
    errno = 0;
    std::FILE* file = OpenForWriting(path);
    if (file == nullptr) {
        fault = "cannot create the file (" + ErrorText(errno != 0 ? errno : EIO) + ")";
        return nullptr;
    }
    return std::make_unique<RecordingFile>(file, path);
}

}  // namespace diag
