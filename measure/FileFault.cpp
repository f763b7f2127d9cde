/*
 * Turns a system error code into a sentence for the user in two steps: CauseOf, built in one form
 * for Windows and another elsewhere, reduces the code to a Cause, and FileFaultText words that
 * cause, using the step to tell something that was not there from something that has gone. Codes
 * without a cause of their own end in OtherText, which takes the system's message, trims its end
 * and adds the number. Nothing is kept between calls.
 */
#include "measure/FileFault.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <system_error>
#endif

namespace diag {

namespace {

enum class Cause {
    DiskFull,
    Held,
    FolderMissing,
    FileMissing,
    AccessDenied,
    WriteProtected,
    TooLarge,
    Unreachable,
    Other
};

#ifdef _WIN32

// The path is not needed here, because Windows reports a missing folder and a missing file by
// different codes.
Cause CauseOf(SystemError error, const std::filesystem::path&) {
    switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return Cause::DiskFull;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
        return Cause::Held;
    case ERROR_PATH_NOT_FOUND:
        return Cause::FolderMissing;
    case ERROR_FILE_NOT_FOUND:
        return Cause::FileMissing;
    case ERROR_ACCESS_DENIED:
        return Cause::AccessDenied;
    case ERROR_WRITE_PROTECT:
        return Cause::WriteProtected;
    case ERROR_FILE_TOO_LARGE:
        return Cause::TooLarge;
    case ERROR_NOT_READY:
    case ERROR_INVALID_DRIVE:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_BAD_NETPATH:
    case ERROR_NETNAME_DELETED:
    case ERROR_BAD_NET_NAME:
    case ERROR_UNEXP_NET_ERR:
        return Cause::Unreachable;
    default:
        return Cause::Other;
    }
}

std::string SystemText(SystemError error) {
    char* text = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the function allocates the text itself and stores its
    // address in the pointer, hence the cast; LocalFree must release it. On failure the length is
    // 0 and the pointer stays null, which gives an empty message.
    const DWORD length =
        FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string message(text != nullptr ? text : "", length);
    LocalFree(text);
    return message;
}

#else

Cause CauseOf(SystemError error, const std::filesystem::path& path) {
    switch (error) {
    case ENOSPC:
    // A used-up quota is told to the user as a full disk.
    case EDQUOT:
        return Cause::DiskFull;
    case ENOENT: {
        // POSIX tells no folder from file here.
        std::error_code ignored;
        // A bare name such as "a.csv" has an empty parent path, so the current folder is tested
        // instead. If the test itself fails, the overload with an error code answers false and the
        // folder counts as missing.
        return std::filesystem::is_directory(path.parent_path().empty() ? "." : path.parent_path(), ignored)
                   ? Cause::FileMissing
                   : Cause::FolderMissing;
    }
    case ENOTDIR:
        return Cause::FolderMissing;
    case EACCES:
    case EPERM:
        return Cause::AccessDenied;
    case EROFS:
        return Cause::WriteProtected;
    case EFBIG:
        return Cause::TooLarge;
    case ENODEV:
    case ENXIO:
    case ESTALE:
    case ENOTCONN:
        return Cause::Unreachable;
    default:
        return Cause::Other;
    }
}

std::string SystemText(SystemError error) { return std::generic_category().message(error); }

#endif

// The system's words without a closing stop or line break, and its code.
std::string OtherText(SystemError error) {
    std::string text = SystemText(error);
    // Strips one character per turn, so "Bad device.\r\n" loses the line feed, the return and the
    // stop, and with code 5 ends as "Bad device (error 5)".
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == '.' || text.back() == ' ')) {
        text.pop_back();
    }
    // Text made up of nothing but stops, blanks and line breaks is empty by now and gets the stock
    // words.
    return (text.empty() ? "The system refused it" : text) + " (error " + std::to_string(error) + ")";
}

}  // namespace

std::string FileFaultText(SystemError error, const std::filesystem::path& path, FileStep step) {
    const bool creating = step == FileStep::Create;
    switch (CauseOf(error, path)) {
    case Cause::DiskFull:
        return "The disk is full";
    case Cause::Held:
        return "Another program has the file open";
    case Cause::FolderMissing:
        return creating ? "The folder does not exist" : "The folder no longer exists";
    case Cause::FileMissing:
        return creating ? "The file cannot be found" : "The file no longer exists";
    case Cause::AccessDenied:
        return "Access is denied (the file is read-only, or writing to the folder is not allowed)";
    case Cause::WriteProtected:
        return "The disk is write-protected";
    case Cause::TooLarge:
        return "The file has grown too large for the disk's file system";
    case Cause::Unreachable:
        return "The drive cannot be reached";
    case Cause::Other:
        break;
    }
    return OtherText(error);
}

}  // namespace diag
