#include "CaseName.h"
#include "CsvRows.h"
#include "MemorySinks.h"
#include "StatusBytes.h"
#include "core/CsvText.h"
#include "measure/ValueRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// One channel's fetch in a poll: count values from sample firstSample on, their
// status bytes as the library gives them.
struct Fetch {
    int module;
    int channel;
    int firstSample;
    int count;
    bool gap = false;                // values were dropped just before the first
    std::vector<float> values = {};  // instead of the usual ones
    double wallSeconds = 0;          // when it was fetched
    // Values lost inside the fetch: the value at gapAt (above 0) is lost samples later, with the gap mark.
    int gapAt = 0;
    int lost = 0;
};
using Poll = std::vector<Fetch>;
using ChannelKey = std::pair<int, int>;

// Steps of 0.25 are exact in a float at the sizes used here, so the written text can be compared
// letter by letter. Module 1, channel 2, sample 3 gives 10 + 2 + 0.75 = 12.75.
float UsualValue(int module, int channel, int sample) {
    return static_cast<float>(module * 10 + channel) + static_cast<float>(sample) * 0.25f;
}

diag::RecordingSetUp BusSetUp(double rateHz, std::int32_t bufferSize = 1000) {
    diag::RecordingSetUp setUp;
    setUp.bus = 0;
    setUp.rateHz = rateHz;
    // Stays the same whatever rateHz is, so a test with 300 can tell the row that copies this text
    // from the row that prints the number.
    setUp.rateText = "4 Hz";
    setUp.bufferSize = bufferSize;
    setUp.startTime = "2026-12-18 21:05:30";
    setUp.programVersion = "1.0.0.1";
    setUp.modules = {{0, "RM210-10301", "RM-210"}, {1, "RM220-10302", "RM-220"}};
    return setUp;
}

class Recording : public ::testing::Test {
protected:
    void Feed(const Poll& poll) {
        for (const Fetch& fetch : poll) {
            std::vector<float> values = fetch.values;
            std::vector<std::uint8_t> statuses;
            for (int i = 0; i < fetch.count; ++i) {
                const int sample = fetch.firstSample + i + (fetch.gapAt > 0 && i >= fetch.gapAt ? fetch.lost : 0);
                if (fetch.values.empty()) {
                    values.push_back(UsualValue(fetch.module, fetch.channel, sample));
                }
                statuses.push_back(
                    fake::StatusOfSample(sample, (i == 0 && fetch.gap) || (fetch.gapAt > 0 && i == fetch.gapAt)));
            }
            const ChannelKey key{fetch.module, fetch.channel};
            const diag::RecordedChannel channel{static_cast<std::int16_t>(fetch.module),
                                                static_cast<std::int16_t>(fetch.channel),
                                                units.count(key) != 0 ? units.at(key) : " mV/V"};
            recorder.Add(channel, values.data(), statuses.data(), static_cast<std::size_t>(fetch.count),
                         fetch.wallSeconds);
        }
        recorder.EndPoll();
    }

    std::string Values() const { return sinks.File("run.csv"); }
    std::string Info() const { return sinks.File("run.info.csv"); }
    // What the information file holds after the set-up of BusSetUp.
    std::string InfoAfterSetUp() const {
        const std::string info = Info();
        const std::string lastOfSetUp = "Module 1 type,RM-220\r\n";
        const auto end = info.find(lastOfSetUp);
        return end == std::string::npos ? "(no set-up) " + info : info.substr(end + lastOfSetUp.size());
    }

    fake::MemorySinks sinks;
    diag::ValueRecorder recorder;
    std::map<ChannelKey, std::string> units;
};

const std::string kHeader01 = "Time (s),Module 0 Channel 0 (mV/V),Module 0 Channel 1 (mV/V)\r\n";

// The records a "Stop Recording" ends the information file with.
std::string Stopped(int rows, const std::string& lastRow) {
    return "Rows," + std::to_string(rows) + "\r\n" + (lastRow.empty() ? "" : "Last row," + lastRow + "\r\n") +
           "End,Stop Recording\r\n";
}

struct RecordingCase {
    const char* name;
    std::vector<Poll> polls;
    std::vector<std::uint64_t> rowsAfterPolls;
    std::string values;  // the values file once the recording stopped
    std::string ending;  // the records of the information file after the set-up: gaps, then the end
    double rateHz = 4;
    std::map<ChannelKey, std::string> units = {};
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the struct's
// bytes.
void PrintTo(const RecordingCase& test, std::ostream* out) { *out << test.name; }

class RecordingCases : public Recording, public ::testing::WithParamInterface<RecordingCase> {};

TEST_P(RecordingCases, WritesEveryValueOnceAtItsSampleTime) {
    const RecordingCase& test = GetParam();
    units = test.units;
    ASSERT_TRUE(recorder.Start(sinks, "run.csv", BusSetUp(test.rateHz)));
    std::vector<std::uint64_t> rows;
    for (const Poll& poll : test.polls) {
        Feed(poll);
        rows.push_back(recorder.RowsWritten());
    }
    EXPECT_EQ(rows, test.rowsAfterPolls);
    recorder.Stop(diag::RecordingEnd::StopRecording);
    EXPECT_FALSE(recorder.Recording());
    EXPECT_EQ(Values(), test.values);
    EXPECT_EQ(InfoAfterSetUp(), test.ending);
    EXPECT_FALSE(recorder.TakeFault());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordingCases,
    ::testing::Values(
        RecordingCase{"TwoChannelsAlike",
                      {{{0, 0, 0, 3}, {0, 1, 0, 3}}, {{0, 0, 3, 2}, {0, 1, 3, 2}}},
                      {3, 5},
                      kHeader01 + "0,0,1\r\n0.25,0.25,1.25\r\n0.5,0.5,1.5\r\n0.75,0.75,1.75\r\n1,1,2\r\n",
                      Stopped(5, "1 s")},
        // The channel fetched a moment later has one value more; its row waits for the other.
        RecordingCase{"DifferentCountsPerPoll",
                      {{{0, 0, 0, 3}, {0, 1, 0, 2}}, {{0, 0, 3, 2}, {0, 1, 2, 3}}},
                      {2, 5},
                      kHeader01 + "0,0,1\r\n0.25,0.25,1.25\r\n0.5,0.5,1.5\r\n0.75,0.75,1.75\r\n1,1,2\r\n",
                      Stopped(5, "1 s")},
        RecordingCase{"AChannelBeginningOneSampleLater",
                      {{{0, 0, 0, 2}, {0, 1, 1, 1}}, {{0, 0, 2, 1}, {0, 1, 2, 1}}},
                      {2, 3},
                      kHeader01 + "0,0,\r\n0.25,0.25,1.25\r\n0.5,0.5,1.5\r\n",
                      Stopped(3, "0.5 s")},
        RecordingCase{"AChannelBeginningOneSampleEarlier",
                      {{{0, 0, 5, 2}, {0, 1, 4, 3}}},
                      {3},
                      kHeader01 + "0,,2\r\n0.25,1.25,2.25\r\n0.5,1.5,2.5\r\n",
                      Stopped(3, "0.5 s")},
        RecordingCase{"DroppedValuesLeaveEmptyCells",
                      {{{0, 0, 0, 2}, {0, 1, 0, 2}}, {{0, 0, 5, 3, true}, {0, 1, 2, 6}}},
                      {2, 8},
                      kHeader01 + "0,0,1\r\n0.25,0.25,1.25\r\n0.5,,1.5\r\n0.75,,1.75\r\n1,,2\r\n1.25,1.25,2.25\r\n"
                                  "1.5,1.5,2.5\r\n1.75,1.75,2.75\r\n",
                      "Gap,Module 0 Channel 0: 3 values dropped before 1.25 s\r\n" + Stopped(8, "1.75 s")},
        // The stop comes while channel 1 is a row behind: the file ends where it is, and the
        // dropped stretch of channel 0 stays a gap.
        RecordingCase{"AStopEndsAtTheLastRowEveryChannelReached",
                      {{{0, 0, 0, 2}, {0, 1, 0, 2}}, {{0, 0, 5, 3, true}, {0, 1, 2, 5}}},
                      {2, 7},
                      kHeader01 + "0,0,1\r\n0.25,0.25,1.25\r\n0.5,,1.5\r\n0.75,,1.75\r\n1,,2\r\n1.25,1.25,2.25\r\n"
                                  "1.5,1.5,2.5\r\n",
                      "Gap,Module 0 Channel 0: 3 values dropped before 1.25 s\r\n" + Stopped(7, "1.5 s") +
                          "After the end,Module 0 Channel 0: 1 value fetched after the last row\r\n"},
        RecordingCase{"AStopLeavesNoHalfRow",
                      {{{0, 0, 0, 3}, {0, 1, 0, 1}, {1, 0, 0, 2}}},
                      {1},
                      "Time (s),Module 0 Channel 0 (mV/V),Module 0 Channel 1 (mV/V),Module 1 Channel 0 (mV/V)\r\n"
                      "0,0,1,10\r\n",
                      Stopped(1, "0 s") + "After the end,Module 0 Channel 0: 2 values fetched after the last row\r\n"
                                          "After the end,Module 1 Channel 0: 1 value fetched after the last row\r\n"},
        // Without a channel that went on, the status byte alone counts the gap.
        RecordingCase{"DroppedValuesOfEveryChannel",
                      {{{0, 0, 0, 1}, {0, 1, 0, 1}}, {{0, 0, 3, 1, true}, {0, 1, 2, 2, true}}},
                      {1, 4},
                      kHeader01 + "0,0,1\r\n0.25,,\r\n0.5,,1.5\r\n0.75,0.75,1.75\r\n",
                      "Gap,Module 0 Channel 0: 2 (or that plus a multiple of 64) values dropped before 0.75 s\r\n"
                      "Gap,Module 0 Channel 1: 1 (or that plus a multiple of 64) values dropped before 0.5 s\r\n" +
                          Stopped(4, "0.75 s")},
        // Its rows wait while it may still deliver, up to what the library's buffer keeps.
        RecordingCase{"AChannelPolledWithoutValues",
                      {{{0, 0, 0, 2}, {0, 1, 0, 0}}, {{0, 0, 2, 1}, {0, 1, 0, 0}}},
                      {0, 0},
                      kHeader01 + "0,0,\r\n0.25,0.25,\r\n0.5,0.5,\r\n",
                      Stopped(3, "0.5 s")},
        // Not fetched in time at first (the library refused its count): its first values come
        // after a gap and stand on their samples' rows.
        RecordingCase{"AChannelSilentAtFirstLandsOnItsSamples",
                      {{{0, 0, 0, 2}, {0, 1, 0, 0}}, {{0, 0, 2, 2}, {0, 1, 1, 3, true}}},
                      {0, 4},
                      kHeader01 + "0,0,\r\n0.25,0.25,1.25\r\n0.5,0.5,1.5\r\n0.75,0.75,1.75\r\n",
                      "Gap,Module 0 Channel 1: 1 values dropped before 0.25 s\r\n" + Stopped(4, "0.75 s")},
        RecordingCase{"AChannelJoiningLaterHasNoColumn",
                      {{{0, 0, 0, 1}}, {{0, 0, 1, 1}, {1, 0, 0, 2}}},
                      {1, 2},
                      "Time (s),Module 0 Channel 0 (mV/V)\r\n0,0\r\n0.25,0.25\r\n",
                      Stopped(2, "0.25 s")},
        RecordingCase{"ChannelsOfSeveralModules",
                      {{{0, 3, 0, 1}, {1, 0, 0, 1}, {2, 9, 0, 1}}},
                      {1},
                      "Time (s),Module 0 Channel 3 (mV/V),Module 1 Channel 0 (mV/V),Module 2 Channel 9 (mV/V)\r\n"
                      "0,3,10,29\r\n",
                      Stopped(1, "0 s")},
        RecordingCase{"UnitsAsTheNodesReadThem",
                      {{{0, 0, 0, 1}, {0, 1, 0, 1}, {0, 2, 0, 1}}},
                      {1},
                      "Time (s),Module 0 Channel 0 (V),\"Module 0 Channel 1 (N, \"\"net\"\")\",Module 0 Channel 2\r\n"
                      "0,0,1,2\r\n",
                      Stopped(1, "0 s"),
                      4,
                      {{{0, 0}, " V"}, {{0, 1}, "N, \"net\""}, {{0, 2}, ""}}},
        RecordingCase{"FullPrecision",
                      {{{0, 0, 0, 4, false, {0.1f, 1.0f / 3.0f, -1e-6f, 123456.79f}}}},
                      {4},
                      "Time (s),Module 0 Channel 0 (mV/V)\r\n0,0.1\r\n0.0033333333333333335,0.33333334\r\n"
                      "0.006666666666666667,-1e-06\r\n0.01,123456.79\r\n",
                      Stopped(4, "0.01 s"),
                      300},
        RecordingCase{"AnUnknownRateCountsSamples",
                      {{{0, 0, 0, 2}}},
                      {2},
                      "Sample,Module 0 Channel 0 (mV/V)\r\n0,0\r\n1,0.25\r\n",
                      Stopped(2, "sample 1"),
                      0},
        RecordingCase{"NoPoll", {}, {}, "Time (s)\r\n", Stopped(0, "")}),
    [](const ::testing::TestParamInfo<RecordingCase>& info) { return std::string(info.param.name); });

TEST_F(Recording, TheInformationFileHoldsTheSetUp) {
    ASSERT_TRUE(recorder.Start(sinks, "run.csv", BusSetUp(300)));
    // Read before any poll, so these rows must be out by the time Start returns.
    EXPECT_EQ(Info(),
              "Item,Value\r\nValues file,run.csv\r\nProgram version,1.0.0.1\r\nStart,2026-12-18 21:05:30\r\nBus,0\r\n"
              "Measure rate,4 Hz\r\nMeasure rate (Hz),300\r\nMax values in buffer,1000\r\n"
              "Module 0 serial number,RM210-10301\r\nModule 0 type,RM-210\r\n"
              "Module 1 serial number,RM220-10302\r\nModule 1 type,RM-220\r\n");
    // The extension .csv becomes .info.csv, and a name without an extension gets .info.csv added.
    EXPECT_EQ(diag::RecordingInfoPath("C:/Data/run 1.csv"), std::filesystem::path("C:/Data/run 1.info.csv"));
    EXPECT_EQ(diag::RecordingInfoPath("values"), std::filesystem::path("values.info.csv"));
}

// A channel that was not fetched for longer than its buffer lasts drops more
// values than the status byte's index counts; without a clock, the channels that
// went on tell how many.
TEST_F(Recording, ALongGapLandsWhereTheOtherChannelsAre) {
    ASSERT_TRUE(recorder.Start(sinks, "run.csv", BusSetUp(4, 100)));
    Feed({{0, 0, 0, 2}, {0, 1, 0, 2}});
    Feed({{0, 0, 400, 100, true}, {0, 1, 2, 499}});
    recorder.Stop(diag::RecordingEnd::StopRecording);
    std::istringstream lines(Values());
    std::string line;
    std::vector<std::string> rows;
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        rows.push_back(line);
    }
    ASSERT_EQ(rows.size(), 500u);
    EXPECT_EQ(rows[1], "0.25,0.25,1.25\r");
    EXPECT_EQ(rows[2], "0.5,,1.5\r");
    EXPECT_EQ(rows[399], "99.75,,100.75\r");
    EXPECT_EQ(rows[400], "100,100,101\r");
    EXPECT_EQ(rows[499], "124.75,124.75,125.75\r");
    EXPECT_EQ(InfoAfterSetUp(), "Gap,Module 0 Channel 0: 398 values dropped before 100 s\r\n" +
                                    Stopped(500, "124.75 s") +
                                    "After the end,Module 0 Channel 1: 1 value fetched after the last row\r\n");
}

struct ClockedDrop {
    std::int64_t dropped;
    double clockError;          // samples the clock is off from the library's
    std::int64_t landsOff = 0;  // samples the values after the drop land away from their own
    // Samples the program's moment of the run's start is off: it knows it only to a few
    // polls of the bus's state, and what it fetches tells the rest.
    double runStartError = 0;
};

void PrintTo(const ClockedDrop& drop, std::ostream* out) {
    *out << drop.dropped << " dropped, the clock " << drop.clockError << " samples off, the run's start "
         << drop.runStartError;
}

std::string Describe(const ClockedDrop& drop) {
    return test_names::Number(static_cast<double>(drop.dropped)) + " dropped clock off " +
           test_names::Number(drop.clockError) + " start off " + test_names::Number(drop.runStartError);
}

class RecordingClockedDrops : public Recording, public ::testing::WithParamInterface<ClockedDrop> {};

// Every channel drops the same stretch (a message box held the polls): no channel
// went on to tell how many, so the clock since the run's start picks the turn of
// the status bytes' span of 64. The recording starts with the run's sample 40; the
// clock goes on from the last fetch.
TEST_P(RecordingClockedDrops, EveryValueLandsOnTheRowOfItsSample) {
    const ClockedDrop& c = GetParam();
    constexpr double kRate = 300;
    constexpr double kRunStart = 100;
    constexpr int kChannels = 3;
    constexpr int kFirst = 40;
    recorder.RunStarted(kRunStart + c.runStartError / kRate);
    ASSERT_TRUE(recorder.Start(sinks, "run.csv", BusSetUp(kRate)));
    // Every channel fetched at the clock's time of its newest sample; after the drop, the clock is off.
    const auto feed = [&](std::int64_t first, int count, bool gap, double clockError) {
        Poll poll;
        for (int channel = 0; channel < kChannels; ++channel) {
            const double newest = static_cast<double>(first + count - 1) + clockError;
            poll.push_back({0, channel, static_cast<int>(first), count, gap, {}, kRunStart + newest / kRate});
        }
        Feed(poll);
    };
    const std::int64_t afterDrop = kFirst + 150 + c.dropped;
    feed(kFirst, 150, false, 0);
    feed(afterDrop, 100, true, c.clockError);
    feed(afterDrop + 100, 50, false, c.clockError);
    recorder.Stop(diag::RecordingEnd::StopRecording);

    const CsvRecords rows = CsvRows(Values());
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(1 + 150 + c.dropped + c.landsOff + 150));
    for (std::size_t row = 1; row < rows.size(); ++row) {
        const auto sample = static_cast<std::int64_t>(row - 1) + kFirst;
        const bool dropped = sample >= kFirst + 150 && sample < afterDrop + c.landsOff;
        const std::int64_t own = sample < kFirst + 150 ? sample : sample - c.landsOff;
        for (int channel = 0; channel < kChannels; ++channel) {
            const std::string& cell = rows[row][1 + static_cast<std::size_t>(channel)];
            ASSERT_EQ(cell, dropped ? "" : diag::ShortestText(UsualValue(0, channel, static_cast<int>(own))))
                << "row " << row - 1 << ", channel " << channel;
        }
    }
    const std::string gap = "Module 0 Channel 0: " + std::to_string(c.dropped + c.landsOff) + " values dropped";
    EXPECT_NE(Info().find(gap), std::string::npos) << Info();
    EXPECT_EQ(Info().find("or that plus"), std::string::npos) << Info();
}

INSTANTIATE_TEST_SUITE_P(Drops, RecordingClockedDrops,
                         ::testing::Values(ClockedDrop{1, 0}, ClockedDrop{31, 0}, ClockedDrop{32, 0},
                                           ClockedDrop{63, 0}, ClockedDrop{64, 0}, ClockedDrop{65, 0},
                                           ClockedDrop{500, 0}, ClockedDrop{4000, 0}, ClockedDrop{64, 31},
                                           ClockedDrop{65, -31}, ClockedDrop{500, 31}, ClockedDrop{500, -31},
                                           ClockedDrop{4000, 31}, ClockedDrop{4000, -31},
                                           // Beyond the tolerance the turn is a span off, never before a sample it had.
                                           ClockedDrop{500, 33, 64}, ClockedDrop{500, -33, -64}, ClockedDrop{1, -40, 0},
                                           ClockedDrop{500, 0, 0, -60}, ClockedDrop{4000, 31, 0, -100},
                                           ClockedDrop{65, -31, 0, 45}),
                         test_names::NamedBy(Describe));

// Polls whose counts, lags and gaps vary: every value stands once, in its
// channel's column, in order, on the row of its sample.
TEST_F(Recording, EveryValueOnceInOrderOnItsSampleRow) {
    constexpr int kChannels = 6;
    constexpr int kPolls = 60;
    ASSERT_TRUE(recorder.Start(sinks, "run.csv", BusSetUp(300, 1000)));
    std::vector<int> next(kChannels);
    std::vector<bool> gapPending(kChannels);
    std::vector<std::vector<std::pair<int, float>>> fed(kChannels);  // sample, value
    for (int c = 0; c < kChannels; ++c) {
        next[c] = 3 + c % 3;
    }
    for (int poll = 1; poll <= kPolls; ++poll) {
        Poll fetches;
        const int newest = 3 + poll * 150 + poll % 4;
        for (int c = 0; c < kChannels; ++c) {
            if ((poll + c) % 9 == 0) {
                next[c] += 1 + (poll * 37 + c * 11) % 300;
                gapPending[c] = true;
            }
            const int end = newest + c % 2;
            const int count = std::max(0, end - next[c]);
            fetches.push_back({0, c, next[c], count, gapPending[c] && count > 0});
            gapPending[c] = gapPending[c] && count == 0;
            for (int s = next[c]; s < end; ++s) {
                fed[c].emplace_back(s, UsualValue(0, c, s));
            }
            next[c] = std::max(next[c], end);
        }
        Feed(fetches);
    }
    recorder.Stop(diag::RecordingEnd::StopRecording);

    std::istringstream lines(Values());
    std::string line;
    std::getline(lines, line);
    std::vector<std::vector<std::pair<int, float>>> read(kChannels);
    int row = 0;
    for (; std::getline(lines, line); ++row) {
        std::istringstream cells(line);
        std::string cell;
        std::getline(cells, cell, ',');
        EXPECT_EQ(std::stod(cell), row / 300.0);
        for (int c = 0; c < kChannels && std::getline(cells, cell, ','); ++c) {
            if (!cell.empty() && cell != "\r") {
                read[c].emplace_back(row, std::stof(cell));
            }
        }
    }
    ASSERT_GT(row, 0);
    for (int c = 0; c < kChannels; ++c) {
        ASSERT_FALSE(read[c].empty());
        EXPECT_EQ(read[c].back().first, row - 1) << "the last row is whole, channel " << c;
    }
    const int firstSample = 3;  // the earliest channel's first
    const std::string info = Info();
    for (int c = 0; c < kChannels; ++c) {
        // The file ends with the last row that every channel reached; what a channel has beyond is after the end.
        const auto beyond = std::count_if(fed[c].begin(), fed[c].end(),
                                          [&](const auto& value) { return value.first - firstSample >= row; });
        const std::string afterTheEnd = "After the end,Module 0 Channel " + std::to_string(c) + ": " +
                                        std::to_string(beyond) + (beyond == 1 ? " value" : " values");
        EXPECT_EQ(info.find(afterTheEnd) != std::string::npos, beyond > 0) << afterTheEnd << "\n" << info;
        ASSERT_EQ(read[c].size() + static_cast<std::size_t>(beyond), fed[c].size()) << "channel " << c;
        for (std::size_t i = 0; i < read[c].size(); ++i) {
            EXPECT_EQ(read[c][i].first, fed[c][i].first - firstSample) << "channel " << c << " value " << i;
            EXPECT_EQ(read[c][i].second, fed[c][i].second) << "channel " << c << " value " << i;
        }
    }
    EXPECT_EQ(static_cast<std::uint64_t>(row), recorder.RowsWritten());
}

// Either file refused at its creation: the start fails, once, and nothing is recorded.
TEST(RecordingStart, AFileThatCannotBeCreatedIsReportedOnce) {
    for (const std::string refused : {"run.csv", "run.info.csv"}) {
        SCOPED_TRACE(refused);
        fake::MemorySinks sinks;
        sinks.refused.insert(refused);
        diag::ValueRecorder recorder;
        EXPECT_FALSE(recorder.Start(sinks, "run.csv", BusSetUp(4)));
        EXPECT_FALSE(recorder.Recording());
        const auto fault = recorder.TakeFault();
        ASSERT_TRUE(fault);
        EXPECT_EQ(fault->file, refused);
        EXPECT_EQ(fault->reason, "Access is denied");
        EXPECT_EQ(fault->rowsKept, 0u);
        EXPECT_FALSE(recorder.TakeFault());
        const float value = 1;
        const std::uint8_t status = 0;
        recorder.Add({0, 0, ""}, &value, &status, 1, 0);
        recorder.EndPoll();
        EXPECT_EQ(sinks.writes, 0);
    }
}

// The third write to the values file fails (the header was the first): the
// recording ends, the rows before stay whole, and nothing more is tried.
TEST_F(Recording, AWriteFaultStopsTheRecordingAndKeepsTheRowsBefore) {
    sinks.failingWrite["run.csv"] = 3;
    ASSERT_TRUE(recorder.Start(sinks, "run.csv", BusSetUp(4)));
    Feed({{0, 0, 0, 2}, {0, 1, 0, 2}});
    EXPECT_TRUE(recorder.Recording());
    Feed({{0, 0, 2, 2}, {0, 1, 2, 2}});
    EXPECT_FALSE(recorder.Recording());
    const auto fault = recorder.TakeFault();
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->file, "run.csv");
    EXPECT_EQ(fault->reason, "The disk is full");
    EXPECT_EQ(fault->rowsKept, 2u);
    EXPECT_TRUE(fault->valuesFileKept);
    EXPECT_EQ(Values(), kHeader01 + "0,0,1\r\n0.25,0.25,1.25\r\n");
    // The values fetched for the rows that did not reach the file are after its end.
    EXPECT_EQ(InfoAfterSetUp(),
              "Rows,2\r\nLast row,0.25 s\r\nEnd,run.csv: The disk is full\r\n"
              "After the end,Module 0 Channel 0: 2 values fetched after the last row\r\n"
              "After the end,Module 0 Channel 1: 2 values fetched after the last row\r\n");
    const int writes = sinks.writes;
    Feed({{0, 0, 4, 2}, {0, 1, 4, 2}});
    recorder.Stop(diag::RecordingEnd::StopRecording);
    EXPECT_EQ(sinks.writes, writes);
    EXPECT_FALSE(recorder.TakeFault());
    EXPECT_EQ(recorder.RowsWritten(), 2u);
}

// The folder went: the fault says that the file went with it.
TEST_F(Recording, AFaultThatTookTheValuesFileSaysSo) {
    sinks.failingWrite["run.csv"] = 2;
    sinks.gone.insert("run.csv");
    ASSERT_TRUE(recorder.Start(sinks, "run.csv", BusSetUp(4)));
    Feed({{0, 0, 0, 2}});
    const auto fault = recorder.TakeFault();
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->reason, "The folder no longer exists");
    EXPECT_FALSE(fault->valuesFileKept);
}

// Whatever ends the recording, the information file says why.
TEST_F(Recording, TheInformationFileSaysWhatEndedTheRecording) {
    const std::pair<diag::RecordingEnd, std::string> ends[] = {
        {diag::RecordingEnd::StopRecording, "Stop Recording"},
        {diag::RecordingEnd::MeasureOff, "Measure Off"},
        {diag::RecordingEnd::Scan, "Scan"},
        {diag::RecordingEnd::Exit, "Exit"},
        {diag::RecordingEnd::NewRecording, "Record Values (a new recording)"},
        {diag::RecordingEnd::BusError, "Bus Error"}};
    for (const auto& [end, text] : ends) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(recorder.Start(sinks, "run.csv", BusSetUp(4)));
        Feed({{0, 0, 0, 2}});
        recorder.Stop(end);
        EXPECT_EQ(InfoAfterSetUp(), "Rows,2\r\nLast row,0.25 s\r\nEnd," + text + "\r\n");
    }
    // A new recording ends the one that runs: its information file says so.
    ASSERT_TRUE(recorder.Start(sinks, "first.csv", BusSetUp(4)));
    ASSERT_TRUE(recorder.Start(sinks, "run.csv", BusSetUp(4)));
    EXPECT_NE(sinks.File("first.info.csv").find("Rows,0\r\nEnd,Record Values (a new recording)\r\n"),
              std::string::npos);
    recorder.Stop(diag::RecordingEnd::Exit);
}

// Module 1 stops answering after its sample 5, at 4 Hz on the clock, and answers again
// from its sample 14: it hands out the values it had buffered, then the gap.
class ModuleDropOut : public Recording {
protected:
    static constexpr double kRunStart = 100;
    static double At(int newestSample) { return kRunStart + newestSample / 4.0; }
    void StartRecording(std::int32_t bufferSize = 1000) {
        recorder.RunStarted(kRunStart);
        ASSERT_TRUE(recorder.Start(sinks, "run.csv", BusSetUp(4, bufferSize)));
        Feed({{0, 0, 0, 4, false, {}, At(3)}, {1, 0, 0, 4, false, {}, At(3)}});
    }
    // Module 0's samples up to newest, module 1 not answering.
    void FeedWithoutModuleOne(int first, int newest) {
        Feed({{0, 0, first, newest - first + 1, false, {}, At(newest)}, {1, 0, 0, 0}});
        recorder.ModuleNotAnswering(1);
    }
    // The values file: row n holds module 0's sample n, and module 1's where kept.
    static std::string Rows(int rows, const std::function<bool(int)>& moduleOneKept) {
        std::string text = "Time (s),Module 0 Channel 0 (mV/V),Module 1 Channel 0 (mV/V)\r\n";
        for (int n = 0; n < rows; ++n) {
            text += diag::ShortestText(n / 4.0) + "," + diag::ShortestText(UsualValue(0, 0, n)) + "," +
                    (moduleOneKept(n) ? diag::ShortestText(UsualValue(1, 0, n)) : "") + "\r\n";
        }
        return text;
    }
};

// Away for 108 samples, more than the status bytes' span: the clock, not the values it
// had buffered, places what comes after the gap.
TEST_F(ModuleDropOut, TheOtherChannelsGoOnAndTheInformationFileSaysWhen) {
    ASSERT_NO_FATAL_FAILURE(StartRecording());
    for (int first = 4; first < 112; first += 4) {
        FeedWithoutModuleOne(first, first + 3);
    }
    recorder.ModuleAnswering(1, At(115));
    Feed({{0, 0, 112, 4, false, {}, At(115)}, {1, 0, 4, 4, false, {}, At(115), 2, 108}});
    recorder.Stop(diag::RecordingEnd::StopRecording);
    EXPECT_EQ(Values(), Rows(116, [](int n) { return n < 6 || n >= 114; }));
    EXPECT_EQ(InfoAfterSetUp(),
              "Module not answering,Module 1 from 1 s\r\n"
              "Module answering again,Module 1 at 28.75 s\r\n"
              "Gap,Module 1 Channel 0: 108 values dropped before 28.5 s\r\n" +
                  Stopped(116, "28.75 s"));
}

// A module that does not answer when the recording ends holds no row back: the file
// ends where the others are.
TEST_F(ModuleDropOut, AStopWhileAModuleDoesNotAnswerEndsWhereTheOthersAre) {
    ASSERT_NO_FATAL_FAILURE(StartRecording());
    FeedWithoutModuleOne(4, 7);
    recorder.Stop(diag::RecordingEnd::StopRecording);
    EXPECT_EQ(Values(), Rows(8, [](int n) { return n < 4; }));
    EXPECT_EQ(InfoAfterSetUp(), "Module not answering,Module 1 from 1 s\r\n" + Stopped(8, "1.75 s"));
}

// Away for longer than rows are held back (the buffer of 4 values, here): the values it
// had buffered come after their rows were written, and go as a gap, never on other rows.
TEST_F(ModuleDropOut, ValuesThatComeAfterTheirRowsWereWrittenGoAsAGap) {
    ASSERT_NO_FATAL_FAILURE(StartRecording(4));
    FeedWithoutModuleOne(4, 7);
    FeedWithoutModuleOne(8, 11);
    FeedWithoutModuleOne(12, 15);
    EXPECT_EQ(recorder.RowsWritten(), 10u);
    recorder.ModuleAnswering(1, At(19));
    Feed({{0, 0, 16, 4, false, {}, At(19)}, {1, 0, 4, 4, false, {}, At(19), 2, 12}});
    recorder.Stop(diag::RecordingEnd::StopRecording);
    EXPECT_EQ(Values(), Rows(20, [](int n) { return n < 4 || n >= 18; }));
    EXPECT_EQ(InfoAfterSetUp(),
              "Module not answering,Module 1 from 1 s\r\n"
              "Module answering again,Module 1 at 4.75 s\r\n"
              "Gap,Module 1 Channel 0: 2 values dropped before 2.5 s\r\n"
              "Gap,Module 1 Channel 0: 8 values dropped before 4.5 s\r\n" +
                  Stopped(20, "4.75 s"));
}

TEST_F(Recording, AFaultOfTheInformationFileAtAGapStopsTheRecording) {
    sinks.failingWrite["run.info.csv"] = 2;
    ASSERT_TRUE(recorder.Start(sinks, "run.csv", BusSetUp(4)));
    Feed({{0, 0, 0, 2}, {0, 1, 0, 2}});
    // Channel 0 misses samples 2 to 4, so a gap row is due, the second write to the information
    // file. It goes out ahead of the poll's rows, which is why the values file still ends with the
    // first poll.
    Feed({{0, 0, 5, 1, true}, {0, 1, 2, 4}});
    EXPECT_FALSE(recorder.Recording());
    const auto fault = recorder.TakeFault();
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->file, "run.info.csv");
    EXPECT_EQ(Values(), kHeader01 + "0,0,1\r\n0.25,0.25,1.25\r\n");
}

TEST_F(Recording, ANewRecordingAfterAFaultBeginsAfresh) {
    sinks.failingWrite["run.csv"] = 2;
    ASSERT_TRUE(recorder.Start(sinks, "run.csv", BusSetUp(4)));
    Feed({{0, 0, 0, 2}});
    ASSERT_TRUE(recorder.TakeFault());
    ASSERT_TRUE(recorder.Start(sinks, "again.csv", BusSetUp(4)));
    Feed({{0, 1, 7, 1}});
    recorder.Stop(diag::RecordingEnd::StopRecording);
    EXPECT_EQ(sinks.File("again.csv"), "Time (s),Module 0 Channel 1 (mV/V)\r\n0,2.75\r\n");
    EXPECT_EQ(recorder.RowsWritten(), 1u);
}

}  // namespace
