// The recording files on the real file system: what they keep, and what a
// fault at their creation or in the middle of a write leaves.
#include "CsvRows.h"
#include "RecordingUntilAFault.h"
#include "measure/RecordingFile.h"
#include "measure/ValueRecorder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class RecordingFile : public ::testing::Test {
protected:
    RecordingFile() : folder(fs::temp_directory_path() / ("recording-" + std::to_string(::getpid()))) {
        fs::create_directories(folder);
    }
    ~RecordingFile() override { fs::remove_all(folder); }

    fs::path folder;
    diag::RecordingFiles files;
    std::string fault;
};

TEST_F(RecordingFile, KeepsEveryWriteAndReplacesAnOldFile) {
    const fs::path path = folder / "run.csv";
    std::ofstream(path) << "an older and much longer recording";
    auto sink = files.Create(path, fault);
    ASSERT_NE(sink, nullptr) << fault;
    EXPECT_TRUE(sink->Write("Time (s)\r\n", fault));
    EXPECT_EQ(FileContents(path), "Time (s)\r\n");  // on the disk at once
    EXPECT_TRUE(sink->Write("0\r\n", fault));
    sink->Close();
    EXPECT_EQ(FileContents(path), "Time (s)\r\n0\r\n");
    EXPECT_FALSE(sink->Write("1\r\n", fault));
}

TEST_F(RecordingFile, AMissingFolderCannotTakeAFile) {
    EXPECT_EQ(files.Create(folder / "gone" / "run.csv", fault), nullptr);
    EXPECT_EQ(fault, "The folder does not exist");
}

// Rows written after the folder went away would go nowhere: the write fails instead.
TEST_F(RecordingFile, AFolderRemovedWhileRecordingFailsTheNextWrite) {
    const fs::path inner = folder / "inner";
    fs::create_directories(inner);
    auto sink = files.Create(inner / "run.csv", fault);
    ASSERT_NE(sink, nullptr) << fault;
    EXPECT_TRUE(sink->Write("Time (s)\r\n", fault));
    fs::remove_all(inner);
    EXPECT_FALSE(sink->Write("0\r\n", fault));
    EXPECT_EQ(fault, "The folder no longer exists");
    EXPECT_FALSE(sink->Write("1\r\n", fault));  // a failed sink takes nothing more
    EXPECT_FALSE(fs::exists(inner));
    EXPECT_FALSE(sink->Exists());
}

// A file deleted between two writes is not made anew: the rows before went with it.
TEST_F(RecordingFile, AFileDeletedWhileRecordingFailsTheNextWrite) {
    const fs::path path = folder / "run.csv";
    auto sink = files.Create(path, fault);
    ASSERT_NE(sink, nullptr) << fault;
    EXPECT_TRUE(sink->Write("Time (s)\r\n", fault));
    EXPECT_TRUE(sink->Exists());
    fs::remove(path);
    EXPECT_FALSE(sink->Write("0\r\n", fault));
    EXPECT_EQ(fault, "The file no longer exists");
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(sink->Exists());
}

TEST_F(RecordingFile, AFullDiskFailsTheWrite) {
    if (!fs::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    auto sink = files.Create("/dev/full", fault);
    ASSERT_NE(sink, nullptr) << fault;
    EXPECT_FALSE(sink->Write("0,1\r\n", fault));
    EXPECT_EQ(fault, "The disk is full");
}

// A file size limit lets a write through in part, as a disk that fills up
// does: the part is cut off again, so the file ends with a whole row.
TEST_F(RecordingFile, AWriteThatFailsPartWayIsCutBack) {
    const fs::path path = folder / "run.csv";
    auto sink = files.Create(path, fault);
    ASSERT_NE(sink, nullptr) << fault;
    ASSERT_TRUE(sink->Write("Time (s),A\r\n0,1\r\n", fault));
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit limited = old;
    limited.rlim_cur = 24;
    ::setrlimit(RLIMIT_FSIZE, &limited);
    const bool written = sink->Write("0.25,1.25\r\n0.5,1.5\r\n", fault);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    EXPECT_EQ(fault, "The file has grown too large for the disk's file system");
    sink->Close();
    EXPECT_EQ(FileContents(path), "Time (s),A\r\n0,1\r\n");
}

constexpr int kNoMountHere = 77;

// A mount namespace of the process's own: root's, or else in a user namespace of its own.
bool OwnMountNamespace() {
    if (::unshare(CLONE_NEWNS) != 0) {
        const auto uid = ::getuid();
        const auto gid = ::getgid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
            return false;
        }
        const auto write = [](const char* file, const std::string& text) { std::ofstream(file) << text; };
        write("/proc/self/setgroups", "deny");
        write("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
        write("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
    }
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// Runs work in a child process that has a small file system of its own (tmpfs,
// mounted with the flags and options given) at mountPoint, and answers what work
// answered; nullopt when this system lets no process mount one.
std::optional<std::string> OnASmallDisk(const fs::path& mountPoint, unsigned long flags, const char* options,
                                        const std::function<std::string(const fs::path&)>& work) {
    fs::create_directories(mountPoint);
    int pipe[2];
    if (::pipe(pipe) != 0) {
        return std::nullopt;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        if (!OwnMountNamespace() || ::mount("tmpfs", mountPoint.c_str(), "tmpfs", flags, options) != 0) {
            ::_exit(kNoMountHere);
        }
        const std::string answer = work(mountPoint);
        const bool sent = ::write(pipe[1], answer.data(), answer.size()) == static_cast<ssize_t>(answer.size());
        ::_exit(sent ? 0 : 1);
    }
    ::close(pipe[1]);
    std::string answer;
    char buffer[4096];
    for (ssize_t got; (got = ::read(pipe[0], buffer, sizeof(buffer))) > 0;) {
        answer.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == kNoMountHere) {
        return std::nullopt;
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child ended with " << status;
    return answer;
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::istringstream stream(text);
    for (std::string part; std::getline(stream, part, separator);) {
        parts.push_back(part);
    }
    return parts;
}

// Records two channels into a 64 KB file system until it is full: the fault says so,
// the values file ends with the last whole row it took, and its rows are those the
// fault counts. The information file still had room in its block for the end.
TEST_F(RecordingFile, ARecordingOntoADiskThatFillsUp) {
    const auto answer = OnASmallDisk(folder / "disk", 0, "size=64k", [](const fs::path& disk) {
        const auto fault = RecordUntilAFault(disk / "run.csv");
        return (fault ? fault->reason + '\0' + std::to_string(fault->rowsKept) : std::string("no fault") + '\0') +
               '\0' + FileContents(disk / "run.csv") + '\0' + FileContents(disk / "run.info.csv");
    });
    if (!answer) {
        GTEST_SKIP() << "this system lets no process mount a file system of its own";
    }
    const std::vector<std::string> parts = Split(*answer, '\0');
    ASSERT_EQ(parts.size(), 4u) << *answer;
    EXPECT_EQ(parts[0], "The disk is full");
    const auto rows = CsvRows(parts[2]);
    ASSERT_GT(rows.size(), 1000u);
    EXPECT_EQ(parts[1], std::to_string(rows.size() - 1));
    EXPECT_EQ(parts[2].substr(parts[2].size() - 2), "\r\n");
    for (std::size_t row = 1; row < rows.size(); ++row) {
        ASSERT_EQ(rows[row].size(), 3u) << "row " << row;
        EXPECT_EQ(rows[row][1], rows[row][2]);
        EXPECT_EQ(std::stod(rows[row][1]), static_cast<double>(row - 1) * 0.25);
    }
    EXPECT_NE(parts[3].find("\r\nRows," + parts[1] + "\r\n"), std::string::npos) << parts[3];
    EXPECT_NE(parts[3].find("\r\nEnd,run.csv: The disk is full\r\n"), std::string::npos) << parts[3];
}

TEST_F(RecordingFile, AWriteProtectedDiskTakesNoFile) {
    const auto answer = OnASmallDisk(folder / "disk", MS_RDONLY, "size=64k", [](const fs::path& disk) {
        diag::RecordingFiles files;
        std::string fault;
        return files.Create(disk / "run.csv", fault) == nullptr ? fault : std::string("created");
    });
    if (!answer) {
        GTEST_SKIP() << "this system lets no process mount a file system of its own";
    }
    EXPECT_EQ(*answer, "The disk is write-protected");
}

TEST_F(RecordingFile, ARecordingWritesBothFilesBesideEachOther) {
    diag::RecordingSetUp setUp;
    setUp.rateHz = 2;
    setUp.rateText = "2 Hz";
    setUp.bufferSize = 1000;
    diag::ValueRecorder recorder;
    ASSERT_TRUE(recorder.Start(files, folder / "run 1.csv", setUp));
    const float values[] = {1.5f, -2.25f};
    const std::uint8_t statuses[] = {0, 1};
    recorder.Add({0, 2, " V"}, values, statuses, 2, 0);
    recorder.EndPoll();
    recorder.Stop(diag::RecordingEnd::StopRecording);
    EXPECT_EQ(FileContents(folder / "run 1.csv"), "Time (s),Module 0 Channel 2 (V)\r\n0,1.5\r\n0.5,-2.25\r\n");
    EXPECT_EQ(FileContents(folder / "run 1.info.csv").substr(0, 35), "Item,Value\r\nValues file,run 1.csv\r\n");
}

}  // namespace
