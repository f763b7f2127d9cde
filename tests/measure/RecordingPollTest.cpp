// A recording through the program's own polls of the simulated library's bus 0
// at 300 Hz, real clock and real pauses: the file holds every value the polls
// fetched, once, in order, on the row of its sample, until "Measure Off", with
// "." for the decimal point also under a decimal comma.
#include "CaseName.h"
#include "CommaLocale.h"
#include "CsvRows.h"
#include "DiagFixture.h"
#include "MeasureFixture.h"
#include "MemorySinks.h"
#include "SimulatedLibraryBinder.h"
#include "StatusBytes.h"
#include "core/CsvText.h"
#include "core/Globals.h"
#include "core/NodeTexts.h"
#include "measure/Measurement.h"
#include "measure/Recording.h"
#include "ui/CommandDispatch.h"

#include <charconv>
#include <chrono>
#include <map>
#include <optional>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;

using ChannelKey = std::pair<tarvex::u32, tarvex::u32>;
std::map<ChannelKey, std::vector<float>> handedOut;  // every value the library gave, per channel

tarvex::u32 TARVEX_CALL NotedGetValues(tarvex::u32 bus, tarvex::u32 module, tarvex::u32 channel, float* values,
                                       tarvex::u8* statuses, tarvex::u32 count) {
    const tarvex::u32 code = tarvex::GetValues(bus, module, channel, values, statuses, count);
    if (code == tarvex::ER_Ok) {
        handedOut[{module, channel}].insert(handedOut[{module, channel}].end(), values, values + count);
    }
    return code;
}

class RecordingPoll : public MeasureTest {
protected:
    RecordingPoll() { handedOut.clear(); }
    WatchedValuesBinder simulated{&NotedGetValues};
    fake::MemorySinks sinks;
};

// The cell's number with "." as the decimal point, whatever the locale; nullopt
// unless the whole cell is one.
std::optional<float> NumberIn(const std::string& cell) {
    float value = 0;
    const auto [end, error] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
    return error == std::errc() && end == cell.data() + cell.size() && !cell.empty() ? std::optional(value)
                                                                                     : std::nullopt;
}

// The count of an "After the end" record of the channel, 0 without one.
std::size_t AfterTheEnd(const std::string& info, const std::string& channel) {
    const std::string record = "After the end," + channel + ": ";
    const auto found = info.find(record);
    return found == std::string::npos ? 0 : std::stoul(info.substr(found + record.size()));
}

class RecordingPollUnder : public RecordingPoll, public ::testing::WithParamInterface<const char*> {};

INSTANTIATE_TEST_SUITE_P(DecimalSeparators, RecordingPollUnder, ::testing::Values(".", ","),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param) == "," ? "Comma" : "Point";
                         });

TEST_P(RecordingPollUnder, RecordsEveryFetchedValueUntilMeasureOff) {
    std::optional<CommaLocale> comma;
    if (std::string(GetParam()) == ",") {
        comma.emplace();
        ASSERT_TRUE(comma->Available()) << CommaLocale::kMissing;
    }
    ASSERT_NO_FATAL_FAILURE(BringUpBus0At300Hz(simulated, GetParam()));
    ASSERT_TRUE(diag::Main_StartRecording(sinks, "run.csv", "2026-12-18 21:05:30", "1.0.0.1"));
    diag::CXCommandBars_Execute(diag::CMD_MEASURE_ON);
    ASSERT_TRUE(diag::Timer1_Enabled());
    for (int poll = 0; poll < 6; ++poll) {
        std::this_thread::sleep_for(500ms);
        diag::Timer1_Timer();
        EXPECT_TRUE(diag::Main_Recording().Recording());
    }
    const std::string list = ValueListText();
    EXPECT_NE(list.find(GetParam(), list.find("Last Value: ")), std::string::npos) << list;  // the separator is on
    diag::CXCommandBars_Execute(diag::CMD_MEASURE_OFF);
    EXPECT_FALSE(diag::Main_Recording().Recording());
    EXPECT_FALSE(diag::Main_TakeRecordingFault());

    const auto rows = CsvRows(sinks.File("run.csv"));
    ASSERT_GT(rows.size(), 1u);
    const std::vector<std::string>& header = rows.front();
    ASSERT_EQ(header.size(), 1u + 4 + 8 + 6 + 10);
    EXPECT_EQ(header[0], "Time (s)");
    EXPECT_EQ(header[1], "Module 0 Channel 0 (mV/V)");
    EXPECT_EQ(header.back(), "Module 3 Channel 9 (V)");
    ASSERT_EQ(handedOut.size(), header.size() - 1);
    const std::string info = sinks.File("run.info.csv");
    std::size_t column = 1;
    std::size_t fractional = 0;
    for (const auto& [channel, values] : handedOut) {
        SCOPED_TRACE(header[column]);
        ASSERT_GE(values.size(), 2u * 300);
        // Measurement started after the recording: sample n of every channel is on row n, every
        // row whole. A channel fetched later in the last poll has a few samples more: after the end.
        const std::string name = header[column].substr(0, header[column].find(" ("));
        ASSERT_EQ(rows.size() - 1 + AfterTheEnd(info, name), values.size()) << info;
        ASSERT_LE(values.size() - (rows.size() - 1), 3u);
        for (std::size_t row = 1; row < rows.size(); ++row) {
            const std::string& cell = rows[row][column];
            ASSERT_EQ(rows[row].size(), header.size()) << "row " << row;
            ASSERT_EQ(NumberIn(cell), values[row - 1]) << "sample " << row - 1 << ": " << cell;
            fractional += cell.find('.') != std::string::npos ? 1 : 0;
        }
        ++column;
    }
    EXPECT_GT(fractional, rows.size());  // the values are no whole numbers
    EXPECT_EQ(rows[301][0], "1");
    EXPECT_EQ(rows[2][0], "0.0033333333333333335");
    EXPECT_EQ(diag::Main_Recording().RowsWritten(), rows.size() - 1);
    EXPECT_NE(info.find("\r\nRows," + std::to_string(rows.size() - 1) + "\r\nLast row," + rows.back()[0] +
                        " s\r\nEnd,Measure Off\r\n"),
              std::string::npos)
        << info;

    EXPECT_NE(info.find("Bus,0\r\nMeasure rate,300 Hz\r\nMeasure rate (Hz),300\r\nMax values in buffer,1000\r\n"),
              std::string::npos)
        << info;
    EXPECT_NE(info.find("Module 3 type,RM-240\r\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Module 0 serial number,RM210-"), std::string::npos) << info;
}

TEST_F(RecordingPoll, AFaultStopsTheRecordingAndMeasuringGoesOn) {
    ASSERT_NO_FATAL_FAILURE(BringUpBus0At300Hz(simulated));
    sinks.failingWrite["run.csv"] = 3;  // the header, one poll's rows, then a fault
    ASSERT_TRUE(diag::Main_StartRecording(sinks, "run.csv", "2026-12-18 21:05:30", "1.0.0.1"));
    diag::CXCommandBars_Execute(diag::CMD_MEASURE_ON);
    for (int poll = 0; poll < 3; ++poll) {
        std::this_thread::sleep_for(500ms);
        diag::Timer1_Timer();
    }
    EXPECT_FALSE(diag::Main_Recording().Recording());
    const auto fault = diag::Main_TakeRecordingFault();
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->rowsKept, CsvRows(sinks.File("run.csv")).size() - 1);
    EXPECT_TRUE(diag::Timer1_Enabled());
    EXPECT_NE(ValueListText(), "");
    diag::CXCommandBars_Execute(diag::CMD_MEASURE_OFF);
}

// The program's own polls of scripted channels, on the program's clock: every channel
// drops the same stretch (a message box held the polls, say), so that none goes on to
// tell how many; the clock since "Measure On" puts the values after the drop on the
// rows of their samples, whatever the drop's length.
class RecordingPollDrops : public MeasureTest, public ::testing::WithParamInterface<std::int64_t> {
protected:
    static constexpr double kRateHz = 50;
    const std::vector<std::pair<int, int>> channels{{0, 0}, {0, 1}, {1, 0}};

    static float ValueOf(int module, int channel, std::int64_t sample) {
        return static_cast<float>(module * 10 + channel) + static_cast<float>(sample) * 0.5f;
    }

    // One poll: every channel hands out samples first to first + count - 1, the newest
    // measured as the program's clock reads.
    void Poll(std::int64_t first, int count, bool dropped) {
        for (const auto& [module, channel] : channels) {
            std::vector<float> batch;
            std::vector<tarvex::u8> statuses;
            for (int i = 0; i < count; ++i) {
                batch.push_back(ValueOf(module, channel, first + i));
                statuses.push_back(fake::StatusOfSample(first + i, dropped && i == 0));
            }
            values.Script(module, channel, {batch});
            values.ScriptStatuses(module, channel, {statuses});
        }
        wallSeconds = runStart + static_cast<double>(first + count - 1) / kRateHz;
        diag::Main_UpdateValues();
    }

    fake::MemorySinks sinks;
    double runStart = 0;
};

TEST_P(RecordingPollDrops, EveryValueStandsOnTheRowOfItsSample) {
    const std::int64_t dropped = GetParam();
    AddBus();
    AddModule(0, {{0, diag::ICON_ACTIVE}, {1, diag::ICON_ACTIVE}});
    AddModule(1, {{0, diag::ICON_ACTIVE}});
    diag::MeasureRateHz = static_cast<float>(kRateHz);
    ASSERT_TRUE(diag::Main_StartRecording(sinks, "run.csv", "2026-12-18 21:05:30", "1.0.0.1"));
    library.buses[0].states = {tarvex::BS_ReadyForMeasurement, tarvex::BS_ReadyForMeasurement,
                               tarvex::BS_MeasurementRunning};
    wallSeconds = 2000;
    diag::Main_MeasureOn();
    runStart = wallSeconds;
    Poll(0, 25, false);
    Poll(25 + dropped, 25, true);
    Poll(50 + dropped, 25, false);
    diag::Main_StopRecording(diag::RecordingEnd::StopRecording);
    ASSERT_FALSE(diag::Main_TakeRecordingFault());

    const CsvRecords rows = CsvRows(sinks.File("run.csv"));
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(1 + 75 + dropped));
    for (std::size_t row = 1; row < rows.size(); ++row) {
        const auto sample = static_cast<std::int64_t>(row - 1);
        const bool lost = sample >= 25 && sample < 25 + dropped;
        for (std::size_t column = 0; column < channels.size(); ++column) {
            const auto& [module, channel] = channels[column];
            ASSERT_EQ(rows[row][column + 1], lost ? "" : diag::ShortestText(ValueOf(module, channel, sample)))
                << "row " << sample << ", column " << column + 1;
        }
    }
    const std::string info = sinks.File("run.info.csv");
    EXPECT_NE(info.find("Module 1 Channel 0: " + std::to_string(dropped) + " values dropped before "),
              std::string::npos)
        << info;
}

INSTANTIATE_TEST_SUITE_P(Lengths, RecordingPollDrops, ::testing::Values(1, 31, 32, 63, 64, 65, 500, 4000),
                         test_names::NamedBy([](int length) { return test_names::Number(length) + " dropped"; }));

}  // namespace
