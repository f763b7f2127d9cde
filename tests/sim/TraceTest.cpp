// The trace line format that people read and other tests parse.
#include "sim/ScenarioDefaults.h"
#include "sim/Trace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace tarvex::sim {
namespace {

// Each test turns a call name, a result and its arguments into one trace line and compares it with
// the exact text. The helper below adds the arguments from left to right through a fold and lets
// finish append the result; whether the result is ER_Ok is told to the line at the start, because
// it decides how output pointers are shown. The later tests check the number format and what a
// CallTrace writes to a real file.
template <typename... Args>
std::string line(const char* call, u32 result, const Args&... args) {
    TraceLine l(call, result == ER_Ok);
    (l.add(args), ...);
    return l.finish(result);
}

TEST(Trace, InputsAndResult) {
    EXPECT_EQ(line("SetSensorType", 0, u32{0}, u32{1}, u32{2}, u32{353}), "SetSensorType(0, 1, 2, 353) = 0");
    EXPECT_EQ(line("SetKFactorResistor", 6, u32{0}, u32{0}, u32{0}, 2.05f), "SetKFactorResistor(0, 0, 0, 2.05) = 6");
    EXPECT_EQ(line("Measure", 0, u32{0}, u8{1}), "Measure(0, 1) = 0");
    EXPECT_EQ(line("Init", 0, u32{0}, ""), "Init(0, \"\") = 0");
    // The cast gives the null a text pointer type; a bare nullptr would be deduced as nullptr_t.
    EXPECT_EQ(line("Init", 10, u32{1}, static_cast<const char*>(nullptr)), "Init(1, null) = 10");
}

TEST(Trace, OutputsShowWhatWasWrittenOrWhyNot) {
    u32 state = 2;
    EXPECT_EQ(line("GetBusState", 0, u32{0}, &state), "GetBusState(0, &2) = 0");
    // The variable still holds 2, but after a failed call the line must not present it as an
    // output, hence the question mark.
    EXPECT_EQ(line("GetBusState", 3, u32{4}, &state), "GetBusState(4, &?) = 3");
    EXPECT_EQ(line("GetBusState", 7, u32{0}, static_cast<u32*>(nullptr)), "GetBusState(0, null) = 7");
    char name[] = "CAN1 Test Bench";
    // A char* is an output and gets the ampersand, unlike the const char* input of Init.
    EXPECT_EQ(line("GetNetName", 0, u32{0}, u32{0}, static_cast<char*>(name), u32{256}),
              "GetNetName(0, 0, &\"CAN1 Test Bench\", 256) = 0");
}

TEST(Trace, RecordsListTheirFields) {
    ChannelInf c{};
    c.ChannelIdx = 3;
    c.IDSSensorType = 426;
    c.KFactor = 1.0f;
    c.BridgeFactor = 1.0f;
    c.EndScale = 10.0f;
    copyRecordText(c.MeasureUnit, "V");
    c.ActiveForMeasurement = 1;
    EXPECT_EQ(line("GetChannelInformation", 0, u32{0}, u32{0}, u32{3}, &c),
              "GetChannelInformation(0, 0, 3, &{ModuleIdx=0 ChannelIdx=3 IDSSensorType=426 ZeroValue=0 KFactor=1 "
              "BridgeFactor=1 EndScale=10 MeasureUnit=\"V\" ActiveForMeasurement=1 SetZeroLocked=0}) = 0");
}

TEST(Trace, ValuesListTheFirstFourAndTheLast) {
    const float values[] = {0.5f, 1.5f, 2.5f, 3.5f, 4.5f, 5.5f};
    const u8 statuses[] = {0, 1, 2, 3, 4, 133};
    EXPECT_EQ(line("GetValues", 0, u32{0}, u32{1}, u32{2}, ValuesOut{values, 6}, StatusesOut{statuses, 6}, u32{6}),
              "GetValues(0, 1, 2, &[0.5 1.5 2.5 3.5 ... 5.5], &[0 1 2 3 ... 133], 6) = 0");
    // Five is the largest count shown in full: the first four and the last leave nothing out, so
    // no dots appear. With six, 4.5 is dropped.
    EXPECT_EQ(line("GetValues", 0, u32{0}, u32{1}, u32{2}, ValuesOut{values, 5}, StatusesOut{statuses, 5}, u32{5}),
              "GetValues(0, 1, 2, &[0.5 1.5 2.5 3.5 4.5], &[0 1 2 3 4], 5) = 0");
    EXPECT_EQ(line("GetValues", 0, u32{0}, u32{1}, u32{2}, ValuesOut{values, 0}, StatusesOut{statuses, 0}, u32{0}),
              "GetValues(0, 1, 2, &[], &[], 0) = 0");
}

TEST(Trace, RealsReadBackExactly) {
    for (float v : {0.1f, 2.05f, -1e-6f, 123456.7f, 3.0f, 1.0f / 3.0f}) {
        SCOPED_TRACE(v);
        EXPECT_EQ(std::stof(formatReal(v)), v);
    }
    EXPECT_EQ(formatReal(0.5f), "0.5");
    EXPECT_EQ(formatReal(10.0f), "10");
}

// The lines a trace wrote into a file, read back.
std::vector<std::string> writtenLines(bool stamped, const std::vector<std::string>& lines) {
    std::FILE* file = std::tmpfile();
    {
        CallTrace trace(file, false, stamped);
        for (const std::string& text : lines)
            trace.write(text);
    }
    // The trace has ended by now, but the file must still be open. Repositioning is also required
    // between writing and reading the same stream.
    std::rewind(file);
    std::vector<std::string> read;
    char buffer[256];
    // fgets keeps the newline, so the expected texts end in one; a line of 256 characters or more
    // would come back in pieces.
    while (std::fgets(buffer, sizeof buffer, file))
        read.emplace_back(buffer);
    std::fclose(file);
    return read;
}

TEST(Trace, LinesAreStampedWithTheSecondsSinceTheTraceBeganOnlyWhenAsked) {
    EXPECT_EQ(writtenLines(false, {"Exit(0) = 0"}), std::vector<std::string>{"Exit(0) = 0\n"});
    const std::vector<std::string> stamped = writtenLines(true, {"Exit(0) = 0", "Exit(1) = 0"});
    ASSERT_EQ(stamped.size(), 2u);
    double previous = 0;
    for (const std::string& text : stamped) {
        std::size_t end = 0;
        const double seconds = std::stod(text, &end);
        EXPECT_EQ(text.substr(end), text.substr(text.find(' ')));
        // The point and six digits fill the seven places before the space: in "0.000012 Exit" they
        // are at 1 and 8.
        EXPECT_EQ(text.find('.'), text.find(' ') - 7) << text;  // microseconds
        EXPECT_GE(seconds, previous);
        EXPECT_LT(seconds, 60.0);
        previous = seconds;
    }
    EXPECT_EQ(stamped[1].substr(stamped[1].find(' ') + 1), "Exit(1) = 0\n");
}

}  // namespace
}  // namespace tarvex::sim
