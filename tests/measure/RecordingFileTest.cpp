// The recording files on the real file system: what they keep, and what a
// fault at their creation or in the middle of a write leaves.
#include "measure/RecordingFile.h"
#include "measure/ValueRecorder.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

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
    EXPECT_EQ(Contents(path), "Time (s)\r\n");  // on the disk at once
    EXPECT_TRUE(sink->Write("0\r\n", fault));
    sink->Close();
    EXPECT_EQ(Contents(path), "Time (s)\r\n0\r\n");
    EXPECT_FALSE(sink->Write("1\r\n", fault));
}

TEST_F(RecordingFile, AMissingFolderCannotTakeAFile) {
    EXPECT_EQ(files.Create(folder / "gone" / "run.csv", fault), nullptr);
    EXPECT_EQ(fault, "cannot create the file (No such file or directory)");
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
    EXPECT_EQ(fault, "cannot open the file again (No such file or directory)");
    EXPECT_FALSE(sink->Write("1\r\n", fault));  // a failed sink takes nothing more
    EXPECT_FALSE(fs::exists(inner));
}

TEST_F(RecordingFile, AFullDiskFailsTheWrite) {
    if (!fs::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    auto sink = files.Create("/dev/full", fault);
    ASSERT_NE(sink, nullptr) << fault;
    EXPECT_FALSE(sink->Write("0,1\r\n", fault));
    EXPECT_EQ(fault, "cannot write (No space left on device)");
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
    EXPECT_EQ(fault, "cannot write (File too large)");
    sink->Close();
    EXPECT_EQ(Contents(path), "Time (s),A\r\n0,1\r\n");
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
    recorder.Add({0, 2, " V"}, values, statuses, 2);
    recorder.EndPoll();
    recorder.Stop();
    EXPECT_EQ(Contents(folder / "run 1.csv"), "Time (s),Module 0 Channel 2 (V)\r\n0,1.5\r\n0.5,-2.25\r\n");
    EXPECT_EQ(Contents(folder / "run 1.info.csv").substr(0, 35), "Item,Value\r\nValues file,run 1.csv\r\n");
}

}  // namespace
