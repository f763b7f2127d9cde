// The words for the system's causes that a test cannot bring about for real
// here; the real ones are in RecordingFileTest.cpp.
#include "measure/FileFault.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

namespace {

struct FaultCase {
    int error;
    diag::FileStep step;
    const char* text;
};

TEST(FileFault, NamesTheCauseInTheUsersWords) {
    const std::filesystem::path inAFolderThatIs = std::filesystem::temp_directory_path() / "run.csv";
    const std::filesystem::path inAFolderThatIsNot = std::filesystem::temp_directory_path() / "not there" / "run.csv";
    const FaultCase cases[] = {
        {EDQUOT, diag::FileStep::Write, "The disk is full"},
        {ENOENT, diag::FileStep::Write, "The file no longer exists"},
        {ENOTDIR, diag::FileStep::Create, "The folder does not exist"},
        {EACCES, diag::FileStep::Create,
         "Access is denied (the file is read-only, or writing to the folder is not allowed)"},
        {ESTALE, diag::FileStep::Write, "The drive cannot be reached"},
        // Without words of its own: the system's, and its code.
        {EIO, diag::FileStep::Write, "Input/output error (error 5)"},
    };
    for (const FaultCase& test : cases) {
        EXPECT_EQ(diag::FileFaultText(test.error, inAFolderThatIs, test.step), test.text) << test.error;
    }
    EXPECT_EQ(diag::FileFaultText(ENOENT, inAFolderThatIsNot, diag::FileStep::Write), "The folder no longer exists");
}

}  // namespace
