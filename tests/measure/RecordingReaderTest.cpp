/*
 * Checks the reader of recorded values mostly by a round trip: the program's recorder writes a
 * file from a plan, Read parses it from memory, and ExpectFedValues compares every cell with what
 * the recorder was fed. Further tests vary one condition of that trip, such as block size, columns
 * kept, locale, a cut end, a file on disk or a cancelled read. The information file that goes with
 * a recording is read for its gaps. Handwritten hostile files then run through one parameterized
 * test, which expects a refusal with the right line and reason and no contents left behind.
 */
#include "CommaLocale.h"
#include "RecordedFiles.h"
#include "measure/RecordingInformation.h"
#include "measure/RecordingReader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

using diag::ReadOutcome;

// Column indexes count the channels only, not the time column: AllColumns(3) is 0, 1, 2, the three
// channels of a file with four cells per row.
std::vector<std::size_t> AllColumns(std::size_t count) {
    std::vector<std::size_t> all(count);
    std::iota(all.begin(), all.end(), 0);
    return all;
}

// Checks every cell and passes no progress callback. By default only the first channel is kept, so
// a test that compares all of them must ask for AllColumns.
diag::RecordingRead Read(const std::string& text, std::vector<std::size_t> keep = {0},
                         std::size_t blockBytes = diag::kRecordingBlockBytes) {
    diag::MemoryBytes bytes(text);
    return diag::ReadRecording(bytes, keep, {}, diag::CellCheck::Every, blockBytes);
}

// Four polls of 150 values make 600 rows. Each gap is a channel's index with the poll and the
// number of values dropped: channel 1 loses 37 at the start of poll 2, channel 2 loses 5 at the
// start of poll 1, polls counted from 0.
const fake::RecordedPlan kThreeChannels{
    {{0, 0, " mV/V"}, {0, 1, " mV/V"}, {3, 9, " V"}}, 4, 150, {{1, {2, 37}}, {2, {1, 5}}}, 7};

// Every cell as the recorder was fed: the same 32 bits, a NaN for a NaN (the file
// has one text for all of them), an empty cell where the library dropped the value.
void ExpectFedValues(const fake::RecordedFile& file, const diag::RecordingContents& read) {
    // kept and values run in parallel: values[k] belongs to the file's column kept[k]. The loop
    // indexes both by k, so their sizes must agree before it starts.
    ASSERT_EQ(read.kept.size(), read.values.size());
    for (std::size_t k = 0; k < read.kept.size(); ++k) {
        // What was fed is stored by the column's place in the file, what was read by its place
        // among the kept ones. With kept {2, 0}, values[0] is compared with fed[2].
        const auto& fed = file.fed[read.kept[k]];
        const auto& values = read.values[k];
        ASSERT_EQ(values.size(), read.times.size());
        // Fewer rows than were fed are allowed, because a file with a cut last row gives back one
        // less; ACutLastRowIsLeftOutAndNamed relies on this. The tests that expect every row check
        // the count themselves.
        ASSERT_LE(values.size(), fed.size());
        for (std::size_t row = 0; row < values.size(); ++row) {
            SCOPED_TRACE("column " + std::to_string(read.kept[k]) + ", row " + std::to_string(row));
            if (!fed[row]) {
                EXPECT_TRUE(diag::IsEmptyCell(values[row]));
            } else if (std::isnan(*fed[row])) {
                // Being a NaN is not enough here: a NaN the recorder was fed must stay distinct
                // from the marker of an empty cell.
                EXPECT_TRUE(std::isnan(values[row]) && !diag::IsEmptyCell(values[row]));
            } else {
                // Compared as bits, since == would take -0 for 0 and hide a lost sign.
                EXPECT_EQ(std::bit_cast<std::uint32_t>(values[row]), std::bit_cast<std::uint32_t>(*fed[row]));
            }
        }
    }
}

TEST(RecordingReader, ReadsWhatTheRecorderWroteBitForBit) {
    const fake::RecordedFile file = fake::RecordWithTheRecorder(kThreeChannels);
    // Blocks of every size, one byte to the whole file: a row cut at any place by a block's end.
    for (const std::size_t block : {std::size_t{1}, std::size_t{7}, std::size_t{4096}, diag::kRecordingBlockBytes}) {
        SCOPED_TRACE("blocks of " + std::to_string(block));
        const diag::RecordingRead read = Read(file.values, AllColumns(3), block);
        ASSERT_EQ(read.outcome, ReadOutcome::Read) << diag::RefusalText("run.csv", read.refusal);
        const diag::RecordingContents& contents = read.contents;
        EXPECT_TRUE(contents.timeInSeconds);
        ASSERT_EQ(contents.columns.size(), 3u);
        EXPECT_EQ(contents.columns[2].module, 3);
        EXPECT_EQ(contents.columns[2].channel, 9);
        // The recorder was given the unit as " V"; the leading space belongs to the column's name
        // and is not part of the unit read back.
        EXPECT_EQ(contents.columns[2].unit, "V");
        EXPECT_EQ(contents.columns[2].name, "Module 3 Channel 9 (V)");
        ASSERT_EQ(contents.times.size(), 600u);
        for (std::size_t row = 0; row < contents.times.size(); ++row) {
            // Exact on purpose: the text of a time must read back as the very double that row /
            // 300 gives, not one close to it.
            EXPECT_EQ(contents.times[row], static_cast<double>(row) / 300) << row;
        }
        EXPECT_FALSE(contents.cutLine);
        ExpectFedValues(file, contents);
    }
}

TEST(RecordingReader, KeepsOnlyTheColumnsAskedFor) {
    const fake::RecordedFile file = fake::RecordWithTheRecorder(kThreeChannels);
    const diag::RecordingRead read = Read(file.values, {2, 7, 2, 0});
    ASSERT_EQ(read.outcome, ReadOutcome::Read);
    // Column 7 does not exist and is passed over, the second 2 adds nothing, and the order asked
    // for stays, so 2 comes before 0.
    EXPECT_EQ(read.contents.kept, (std::vector<std::size_t>{2, 0}));
    ExpectFedValues(file, read.contents);
}

// Read again for more channels, a file checks only their cells; a row's cells are counted all the same.
TEST(RecordingReader, ReadAgainOnlyTheCellsKeptAreChecked) {
    // The x under channel 0 is no number. It does not matter while only channel 1 is kept and
    // checked, but the last expectation reads the same text with every cell checked and is
    // refused, though it keeps the same column.
    const std::string text = "Time (s),Module 0 Channel 0,Module 0 Channel 1\r\n0,x,1\r\n";
    diag::MemoryBytes bytes(text);
    const std::vector<std::size_t> keep{1};
    const diag::RecordingRead read = diag::ReadRecording(bytes, keep, {}, diag::CellCheck::KeptOnly);
    ASSERT_EQ(read.outcome, ReadOutcome::Read);
    EXPECT_EQ(read.contents.values[0], std::vector<float>{1.0f});
    // Here the x is the row's last cell: two cells under a header of three. Even KeptOnly refuses
    // that, because the cells are counted whether or not they are checked.
    const std::string cutRow = "Time (s),Module 0 Channel 0,Module 0 Channel 1\r\n0,x\r\n";
    diag::MemoryBytes cut(cutRow);
    EXPECT_EQ(diag::ReadRecording(cut, keep, {}, diag::CellCheck::KeptOnly).outcome, ReadOutcome::Refused);
    EXPECT_EQ(Read(text, {1}).outcome, ReadOutcome::Refused);
}

TEST(RecordingReader, ReadsTheSameUnderADecimalComma) {
    const fake::RecordedFile file = fake::RecordWithTheRecorder(kThreeChannels);
    // Made after the recording, so the file was written under the usual locale and only the
    // reading happens under the comma.
    const CommaLocale comma;
    if (!comma.Available()) {
        GTEST_SKIP() << CommaLocale::kMissing;
    }
    const diag::RecordingRead read = Read(file.values, AllColumns(3));
    ASSERT_EQ(read.outcome, ReadOutcome::Read) << diag::RefusalText("run.csv", read.refusal);
    // A parser that followed the locale would stop at the point and read 0 here, so the second
    // row's time shows the difference at once.
    EXPECT_EQ(read.contents.times[1], 1.0 / 300);
    ExpectFedValues(file, read.contents);
}

TEST(RecordingReader, AUnitInQuotesAndAChannelWithoutUnit) {
    fake::RecordedPlan plan{{{0, 0, " N,m"}, {1, 2, ""}, {2, 0, " \"x\""}}, 2, 10, {}, 1};
    const fake::RecordedFile file = fake::RecordWithTheRecorder(plan);
    // Makes sure first that the recorder really quotes the units with a comma or a quote, doubling
    // the inner quotes. Otherwise the reader's part of the test could pass without meeting a
    // quoted field.
    ASSERT_EQ(file.values.substr(0, file.values.find('\r')),
              "Time (s),\"Module 0 Channel 0 (N,m)\",Module 1 Channel 2,\"Module 2 Channel 0 (\"\"x\"\")\"");
    const diag::RecordingRead read = Read(file.values, AllColumns(3));
    ASSERT_EQ(read.outcome, ReadOutcome::Read) << diag::RefusalText("run.csv", read.refusal);
    EXPECT_EQ(read.contents.columns[0].unit, "N,m");
    EXPECT_EQ(read.contents.columns[1].unit, "");
    EXPECT_EQ(read.contents.columns[2].unit, "\"x\"");
    ExpectFedValues(file, read.contents);
}

// A fault that stopped the disk part way through a row: the rows before it are read.
TEST(RecordingReader, ACutLastRowIsLeftOutAndNamed) {
    const fake::RecordedFile file = fake::RecordWithTheRecorder(kThreeChannels);
    // Cutting 1 byte takes the LF and 2 bytes the whole CR LF; 9 bytes reach into the cells. All
    // three count as cut: without its line end a last number might lack digits and still look
    // whole.
    for (const std::size_t cut : {std::size_t{1}, std::size_t{2}, std::size_t{9}}) {
        const diag::RecordingRead read = Read(file.values.substr(0, file.values.size() - cut), AllColumns(3));
        ASSERT_EQ(read.outcome, ReadOutcome::Read);
        EXPECT_EQ(read.contents.cutLine, 601u) << cut;
        EXPECT_EQ(read.contents.times.size(), 599u);
        ExpectFedValues(file, read.contents);
    }
}

TEST(RecordingReader, ReadsAFileOnDiskAndTellsItsProgress) {
    const fake::RecordedFile file = fake::RecordWithTheRecorder(kThreeChannels);
    // The process id keeps test runs at the same time from sharing one file.
    const auto path = std::filesystem::temp_directory_path() / ("reader-" + std::to_string(::getpid()) + ".csv");
    // The stream is a temporary, closed at the end of this statement, so all the bytes are written
    // before Open sees the file.
    std::ofstream(path, std::ios::binary) << file.values;
    diag::FileBytes bytes;
    std::string fault;
    ASSERT_TRUE(bytes.Open(path, fault)) << fault;
    std::vector<std::uint64_t> done;
    const std::vector<std::size_t> keep{1};
    const diag::RecordingRead read = diag::ReadRecording(
        bytes, keep,
        [&](std::uint64_t part, std::uint64_t total) {
            EXPECT_EQ(total, file.values.size());
            done.push_back(part);
            return true;
        },
        diag::CellCheck::Every, 4096);
    // Removed before the checks, since a failed ASSERT returns from the test and would leave the
    // file behind.
    std::filesystem::remove(path);
    ASSERT_EQ(read.outcome, ReadOutcome::Read);
    ExpectFedValues(file, read.contents);
    ASSERT_GT(done.size(), 2u);
    EXPECT_TRUE(std::is_sorted(done.begin(), done.end()));
    // The last call reports the whole size, so a progress display ends at its full mark.
    EXPECT_EQ(done.back(), file.values.size());
}

TEST(RecordingReader, AFileThatCannotBeOpenedSaysWhy) {
    diag::FileBytes bytes;
    std::string fault;
    EXPECT_FALSE(bytes.Open("/nonexistent/folder/run.csv", fault));
    EXPECT_FALSE(fault.empty());
}

TEST(RecordingReader, ACancelledReadKeepsNothing) {
    const fake::RecordedFile file = fake::RecordWithTheRecorder(kThreeChannels);
    diag::MemoryBytes bytes(file.values);
    int calls = 0;
    const std::vector<std::size_t> keep{0};
    const diag::RecordingRead read = diag::ReadRecording(
        bytes, keep, [&](std::uint64_t, std::uint64_t) { return ++calls < 3; }, diag::CellCheck::Every, 1024);
    EXPECT_EQ(read.outcome, ReadOutcome::Cancelled);
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(read.contents.times.empty());
    EXPECT_TRUE(read.contents.columns.empty());
}

TEST(RecordingReader, TheInformationFileGivesTheGaps) {
    const fake::RecordedFile file = fake::RecordWithTheRecorder(kThreeChannels);
    diag::MemoryBytes bytes(file.info);
    diag::ReadRefusal refusal;
    const auto information = diag::ReadRecordingInformation(bytes, refusal);
    ASSERT_TRUE(information) << refusal.reason;
    // The gaps come in the order they were found, not in column order: the last channel's gap lies
    // in an earlier poll than that of Channel 1.
    ASSERT_EQ(information->gaps.size(), 2u);
    EXPECT_EQ(information->gaps[0].module, 3);  // found in the second poll
    EXPECT_EQ(information->gaps[0].channel, 9);
    // The second poll starts at row 150 and its first 5 values were dropped, so the gap ends at
    // row 155.
    EXPECT_DOUBLE_EQ(information->gaps[0].before, 155 / 300.0);
    EXPECT_EQ(information->gaps[1].module, 0);
    EXPECT_EQ(information->gaps[1].channel, 1);
    // The third poll starts at row 300; with 37 values dropped, the first one after the gap is row
    // 337.
    EXPECT_DOUBLE_EQ(information->gaps[1].before, 337 / 300.0);
    const std::string text = diag::RecordingInformationText(*information);
    EXPECT_NE(text.find("Measure rate: 300 Hz\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Gap: Module 0 Channel 1: 37 values dropped before"), std::string::npos) << text;
}

TEST(RecordingReader, AnotherFileIsNoInformationFile) {
    diag::MemoryBytes bytes("Time (s),Module 0 Channel 0\r\n0,1\r\n");
    diag::ReadRefusal refusal;
    EXPECT_FALSE(diag::ReadRecordingInformation(bytes, refusal));
    EXPECT_EQ(refusal.line, 1u);
}

struct HostileCase {
    const char* name;
    std::string text;
    std::uint64_t line;
    const char* reason;  // a part of it
};

// GoogleTest finds this by argument-dependent lookup when it prints the parameter. Without it a
// failure would show the bytes of the struct and not the case's name.
void PrintTo(const HostileCase& test, std::ostream* out) { *out << test.name; }

class HostileFiles : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileFiles, AreRefusedWithTheirLineAndWhy) {
    const HostileCase& test = GetParam();
    const diag::RecordingRead read = Read(test.text, {0, 1});
    ASSERT_EQ(read.outcome, ReadOutcome::Refused);
    EXPECT_EQ(read.refusal.line, test.line);
    EXPECT_NE(read.refusal.reason.find(test.reason), std::string::npos) << read.refusal.reason;
    // A refusal leaves no partial contents, even when good rows came before the bad one, as in
    // TimeFalls.
    EXPECT_TRUE(read.contents.columns.empty() && read.contents.times.empty());
    const std::string text = diag::RefusalText("run.csv", read.refusal);
    // Looser than a check for plain ASCII: the cast lets bytes from 0x80 up pass, and only control
    // characters fail.
    EXPECT_TRUE(std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x20; }))
        << text;
}

const std::string kHeader = "Time (s),Module 0 Channel 0 (mV/V),Module 0 Channel 1 (mV/V)\r\n";

// The seed is fixed, so every run gets the same 5000 bytes. 1 + random() % 255 gives 1 to 255: no
// NUL is among them, and the refusal must come from the header and not from the check for NUL
// bytes.
std::string RandomBytes() {
    std::mt19937 random(3);
    std::string bytes(5000, ' ');
    for (char& c : bytes) {
        c = static_cast<char>(1 + random() % 255);
    }
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileFiles,
    ::testing::Values(
        HostileCase{"Empty", "", 0, "empty"},
        HostileCase{"AnotherCsv", "Name,Age\r\nAnna,31\r\n", 1, "not a values file"},
        HostileCase{"WrongColumn", "Time (s),Module 0 Channel 0,Temperature\r\n0,1,2\r\n", 1, "column 3"},
        HostileCase{"NoChannel", "Time (s)\r\n0\r\n", 1, "not a values file"},
        HostileCase{"NegativeModule", "Time (s),Module -1 Channel 0\r\n", 1, "column 2"},
        HostileCase{"ColumnTwice", "Time (s),Module 0 Channel 0,Module 0 Channel 0 (V)\r\n", 1, "twice"},
        HostileCase{"QuoteNotEnding", "Time (s),\"Module 0 Channel 0\r\n0,1\r\n", 1, "quote"},
        HostileCase{"RandomBytes", RandomBytes(), 1, "not a values file"},
        HostileCase{"NulBytes", kHeader + "0,1,2\r\n0.5,1\0,2\r\n"s, 3, "NUL"},
        HostileCase{"TenMegabyteLine", kHeader + "0,1,2\r\n" + std::string(10 << 20, '1') + "\r\n", 3, "longer"},
        HostileCase{"NoNumber", kHeader + "0,1,2\r\n0.5,1.5.5,2\r\n", 3, "\"1.5.5\", which is no 32-bit number"},
        HostileCase{"BeyondAFloat", kHeader + "0,1e39,2\r\n", 2, "no 32-bit number"},
        HostileCase{"CommaDecimal", kHeader + "0,\"1,5\",2\r\n", 2, "no 32-bit number"},
        HostileCase{"TimeNoNumber", kHeader + "zero,1,2\r\n", 2, "time"},
        HostileCase{"TimeFalls", kHeader + "0,1,2\r\n1,1,2\r\n0.5,1,2\r\n", 4, "before the time of the row above"},
        HostileCase{"TooFewCells", kHeader + "0,1,2\r\n0.5,1\r\n", 3, "the row has 2 cells, the header 3"},
        HostileCase{"TooManyCells", kHeader + "0,1,2,3\r\n", 2, "more cells"}),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

}  // namespace
