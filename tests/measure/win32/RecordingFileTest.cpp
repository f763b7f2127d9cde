// The recording files on Windows' own file calls, under Wine: what Windows says
// went wrong (a file another program holds, a folder or file gone, a full disk)
// reaches the user in the user's words, and the file keeps whole rows.
#include "../RecordingUntilAFault.h"
#include "measure/FileFault.h"
#include "measure/RecordingFile.h"
#include "measure/ValueRecorder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class RecordingFile : public ::testing::Test {
protected:
    RecordingFile() : folder(fs::temp_directory_path() / ("recording-" + std::to_string(GetCurrentProcessId()))) {
        fs::create_directories(folder);
    }
    ~RecordingFile() override {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // A sink on path that holds its header already.
    std::unique_ptr<diag::RecordingSink> Started(const fs::path& path) {
        auto sink = files.Create(path, fault);
        EXPECT_NE(sink, nullptr) << fault;
        EXPECT_TRUE(sink != nullptr && sink->Write("Time (s)\r\n", fault)) << fault;
        return sink;
    }

    fs::path folder;
    diag::RecordingFiles files;
    std::string fault;
};

TEST_F(RecordingFile, AFileHeldByAnotherProgramWithoutSharing) {
    const fs::path path = folder / "held.csv";
    auto sink = Started(path);
    ASSERT_NE(sink, nullptr);
    HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(sink->Write("0\r\n", fault));
    CloseHandle(held);
    EXPECT_EQ(fault, "Another program has the file open");
    EXPECT_TRUE(sink->Exists());
    EXPECT_EQ(FileContents(path), "Time (s)\r\n");
}

// A reader that shares the file does not stop the recording.
TEST_F(RecordingFile, AReaderThatSharesTheFileLetsItGrow) {
    const fs::path path = folder / "read.csv";
    auto sink = Started(path);
    ASSERT_NE(sink, nullptr);
    HANDLE reader = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(sink->Write("0\r\n", fault)) << fault;
    CloseHandle(reader);
    EXPECT_EQ(FileContents(path), "Time (s)\r\n0\r\n");
}

TEST_F(RecordingFile, AFolderOrFileGoneFailsTheNextWrite) {
    const fs::path inner = folder / "inner";
    fs::create_directories(inner);
    auto inFolder = Started(inner / "run.csv");
    auto alone = Started(folder / "run.csv");
    ASSERT_TRUE(inFolder != nullptr && alone != nullptr);
    fs::remove_all(inner);
    fs::remove(folder / "run.csv");
    EXPECT_FALSE(inFolder->Write("0\r\n", fault));
    EXPECT_EQ(fault, "The folder no longer exists");
    EXPECT_FALSE(inFolder->Exists());
    EXPECT_FALSE(alone->Write("0\r\n", fault));
    EXPECT_EQ(fault, "The file no longer exists");
    EXPECT_FALSE(alone->Exists());
    EXPECT_FALSE(fs::exists(folder / "run.csv"));  // not made anew

    EXPECT_EQ(files.Create(inner / "run.csv", fault), nullptr);
    EXPECT_EQ(fault, "The folder does not exist");
}

// The drive of a 64 KB disk of its own (tools/wine/small-disk.sh): a recording of two
// channels fills it; the fault says so, the values file ends with the last whole row it
// took and holds the rows the fault counts, and the information file says why it ended.
TEST_F(RecordingFile, ARecordingOntoADiskThatFillsUp) {
    const fs::path disk = L"Q:\\";
    if (GetDriveTypeW(disk.c_str()) == DRIVE_NO_ROOT_DIR) {
        GTEST_SKIP() << "no small disk Q: (tools/wine/small-disk.sh mounts one as root)";
    }
    for (const char* name : {"run.csv", "run.info.csv"}) {
        std::error_code ignored;
        fs::remove(disk / name, ignored);
    }
    const auto fault = RecordUntilAFault(disk / "run.csv");
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->reason, "The disk is full");
    EXPECT_TRUE(fault->valuesFileKept);
    const std::string text = FileContents(disk / "run.csv");
    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line);
    std::uint64_t rows = 0;
    for (; std::getline(lines, line); ++rows) {
        ASSERT_EQ(line.back(), '\r') << "row " << rows;
        const auto second = line.find(',', line.find(',') + 1);
        ASSERT_NE(second, std::string::npos) << "row " << rows << ": " << line;
        EXPECT_EQ(std::stod(line.substr(second + 1)), static_cast<double>(rows) * 0.25) << "row " << rows;
    }
    EXPECT_GT(rows, 1000u);
    EXPECT_EQ(fault->rowsKept, rows);
    const std::string info = FileContents(disk / "run.info.csv");
    EXPECT_NE(info.find("\r\nRows," + std::to_string(rows) + "\r\n"), std::string::npos) << info;
    EXPECT_NE(info.find("\r\nEnd,run.csv: The disk is full\r\n"), std::string::npos) << info;
}

struct CodeCase {
    DWORD error;
    const char* text;
};

// The causes a test cannot bring about here, by their codes.
TEST(FileFault, NamesWindowsCausesInTheUsersWords) {
    const CodeCase cases[] = {
        {ERROR_HANDLE_DISK_FULL, "The disk is full"},
        {ERROR_LOCK_VIOLATION, "Another program has the file open"},
        {ERROR_WRITE_PROTECT, "The disk is write-protected"},
        {ERROR_NOT_READY, "The drive cannot be reached"},
        {ERROR_NETNAME_DELETED, "The drive cannot be reached"},
        {ERROR_FILE_TOO_LARGE, "The file has grown too large for the disk's file system"},
        {ERROR_ACCESS_DENIED, "Access is denied (the file is read-only, or writing to the folder is not allowed)"},
        {ERROR_INVALID_FUNCTION, "Invalid function (error 1)"},
    };
    for (const CodeCase& test : cases) {
        EXPECT_EQ(diag::FileFaultText(test.error, "C:\\run.csv", diag::FileStep::Write), test.text) << test.error;
    }
}

}  // namespace
