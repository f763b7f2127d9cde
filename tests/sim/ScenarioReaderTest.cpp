// Scenario files: what a good file describes, and where a bad one is faulty.
#include "sim/DefaultScenario.h"
#include "sim/ScenarioReader.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvex::sim {
namespace {

// Gives the reader literal texts and fixture files and compares what it returns, field by field or
// as a whole message. Texts that must be accepted mostly go through parsed(); most faulty ones are
// rows of BadCase, run by one parameterized test. Messages are compared in full, so rewording one
// in the reader means changing it here too, and several expectations depend on the content and
// line numbers of the fixtures. The tests share only this constant path and may run in any order.
// The last test looks at the built-in scenario instead of the reader.
const std::string kFixtures = TARVEX_SIM_FIXTURES;

// Uses ADD_FAILURE because the ASSERT macros return without a value and so cannot stand in a
// function that returns one. After a failure the caller goes on with an empty Scenario, so it has
// to assert sizes, or use at(), before it indexes.
Scenario parsed(const std::string& text) {
    ScenarioResult result = parseScenario(text, "test.txt");
    if (auto* error = std::get_if<ScenarioError>(&result))
        ADD_FAILURE() << error->message();
    return std::holds_alternative<Scenario>(result) ? std::get<Scenario>(result) : Scenario{};
}

TEST(ScenarioReader, DocumentedExampleDescribesWhatItsCommentsSay) {
    ScenarioResult result = readScenarioFile(kFixtures + "/documented-example.txt");
    // The streamed part is evaluated only when the assertion fails; on success
    // std::get<ScenarioError> would throw, as the result holds the other alternative.
    ASSERT_TRUE(std::holds_alternative<Scenario>(result)) << std::get<ScenarioError>(result).message();
    const Scenario& s = std::get<Scenario>(result);
    ASSERT_EQ(s.buses.size(), 2u);
    const BusSetup& bench = s.buses[0];
    // The parentheses around the vector keep the preprocessor from taking the comma between the
    // names as a separator of macro arguments.
    EXPECT_EQ(bench.nets, (std::vector<std::string>{"CAN1 Test Bench", "CAN1 Backup"}));
    EXPECT_TRUE(bench.powered);
    EXPECT_EQ(bench.initTime, millis(300));
    EXPECT_EQ(bench.measureSwitchTime, millis(100));
    ASSERT_EQ(bench.modules.size(), 2u);
    const ModuleSetup& first = bench.modules[0];
    EXPECT_STREQ(first.info.SerNo, "RM210-00042");
    EXPECT_EQ(first.info.IDSSupplyVoltage, 13);
    EXPECT_EQ(first.info.IDSFilterFrequency, 935);
    // FLOAT_EQ accepts a few units in the last place, as decimal values such as the 2.05 below
    // have no exact float.
    EXPECT_FLOAT_EQ(first.info.FilterFrequency, 5.0f);
    ASSERT_EQ(first.channels.size(), 2u);
    EXPECT_FLOAT_EQ(first.channels[0].info.KFactor, 2.05f);
    EXPECT_EQ(first.channels[1].info.IDSSensorType, 426);
    EXPECT_STREQ(first.channels[1].info.MeasureUnit, "V");
    EXPECT_EQ(first.channels[1].signal.shape, SignalShape::Constant);
    EXPECT_DOUBLE_EQ(first.channels[1].signal.offset, 3.3);
    EXPECT_EQ(first.channels[1].signal.noise, 0.0);
    EXPECT_EQ(bench.modules[1].info.APType, 5104);
    EXPECT_EQ(bench.modules[1].channels.size(), 6u);
    EXPECT_EQ(bench.modules[1].channels[0].info.IDSSensorType, 372);

    const BusSetup& chamber = s.buses[1];
    EXPECT_FALSE(chamber.powered);
    EXPECT_EQ(chamber.init, InitOutcome::Hang);
    ASSERT_EQ(chamber.modules.size(), 1u);
    EXPECT_EQ(chamber.modules[0].channels.size(), 2u);
    EXPECT_EQ(chamber.modules[0].info.APType, 5105);

    ASSERT_EQ(s.faults.size(), 1u);
    EXPECT_EQ(s.faults[0].call, "GetModuleInformation");
    EXPECT_EQ(s.faults[0].result, ER_Can);
    EXPECT_EQ(s.faults[0].bus, 0u);
    EXPECT_EQ(s.faults[0].module, 1u);
    // module and channel are optional in a fault: this one names module 1 and leaves the channel
    // open.
    EXPECT_FALSE(s.faults[0].channel);
    EXPECT_EQ(s.faults[0].times, 1u);
}

TEST(ScenarioReader, KeysNotGivenTakeTheirDefaults) {
    // The first module gives no key at all and the second only its type, so what is expected below
    // comes from defaults. Neither has a [channel] section; the number of channels then follows
    // from the type, 4 for 5102 and 8 for 5103.
    const Scenario s = parsed("[bus]\n[module]\n[module]\ntype = 5103\n");
    ASSERT_EQ(s.buses.size(), 1u);
    EXPECT_EQ(s.buses[0].nets, std::vector<std::string>{"CAN1"});
    EXPECT_TRUE(s.buses[0].powered);
    EXPECT_EQ(s.buses[0].initTime, millis(600));
    EXPECT_EQ(s.buses[0].modules[0].info.APType, 5102);
    EXPECT_EQ(s.buses[0].modules[0].channels.size(), 4u);
    // No node id is given; the second module on the bus gets 2.
    EXPECT_EQ(s.buses[0].modules[1].info.NodeId, 2);
    EXPECT_EQ(s.buses[0].modules[1].channels.size(), 8u);
    EXPECT_EQ(s.buses[0].modules[1].channels[0].info.ActiveForMeasurement, 1);
    // Default serial numbers must differ between modules, or two modules without a serial could
    // not be told apart.
    EXPECT_STRNE(s.buses[0].modules[0].info.SerNo, s.buses[0].modules[1].info.SerNo);
}

TEST(ScenarioReader, CommentsBlanksAndFlagSpellings) {
    // Shows when # starts a comment: at the start of a line or after a blank, but not inside a
    // word, so the net is named "Line#1". Blanks and tabs around sections, keys and values are
    // dropped. "no" and "1" are two spellings of a flag.
    const Scenario s = parsed(
        "# heading\n\n  [bus]   # first\n\tpower =  no  # off\nnet = Line#1 # not part of the name\n"
        "[module]\nchannels = 0\n[bus]\npower = 1\n");
    ASSERT_EQ(s.buses.size(), 2u);
    EXPECT_FALSE(s.buses[0].powered);
    EXPECT_EQ(s.buses[0].nets[0], "Line#1");
    // A given 0 means no channels; it must not be taken for a missing key, which would bring the
    // default number of the type.
    EXPECT_TRUE(s.buses[0].modules[0].channels.empty());
    EXPECT_TRUE(s.buses[1].powered);
}

// A file without sections is valid and gives a scenario without buses, not an error.
TEST(ScenarioReader, AnEmptyFileOffersNoBus) { EXPECT_TRUE(parsed("# nothing\n").buses.empty()); }

// One faulty text with the line, counted from 1, and the fault expected for it. The text is a C
// string and ends at its first NUL, so the case of an embedded NUL has a test of its own. The
// fault also serves to name the test.
struct BadCase {
    const char* text;
    int line;
    const char* fault;
};

class BadScenarioTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadScenarioTest, MessageNamesFileLineAndFault) {
    const BadCase& c = GetParam();
    ScenarioResult result = parseScenario(c.text, "/tmp/s.txt");
    ASSERT_TRUE(std::holds_alternative<ScenarioError>(result));
    const ScenarioError& error = std::get<ScenarioError>(result);
    EXPECT_EQ(error.line, c.line);
    EXPECT_EQ(error.message(), "tarvex-sim: /tmp/s.txt:" + std::to_string(c.line) + ": " + c.fault);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BadScenarioTest,
    ::testing::Values(
        BadCase{"[bus]\n[module]\n[channel]\ncolour = blue\n", 4, "unknown key \"colour\" in [channel]"},
        BadCase{"[bus]\n[modul]\n", 2, "unknown section [modul]"},
        BadCase{"[bus]\npower\n", 2, "\"power\" is neither [section] nor key = value"},
        BadCase{"power = on\n", 1, "key \"power\" before any section"},
        BadCase{"[module]\n", 1, "[module] before any [bus]"},
        BadCase{"[bus]\n[channel]\n", 2, "[channel] before any [module]"},
        BadCase{"[bus]\npower = on\npower = off\n", 3, "key \"power\" given twice in [bus] (first at line 2)"},
        BadCase{"[bus]\ninit = fast\n", 2, "bad value \"fast\" for \"init\" (one of ok, error, hang)"},
        BadCase{"[bus]\ninit-time-ms = -5\n", 2, "bad value \"-5\" for \"init-time-ms\" (an integer from 0 to 600000)"},
        BadCase{"[bus]\n[module]\ntype = RM-250\n", 3,
                "bad value \"RM-250\" for \"type\" (RM-210, RM-220, RM-230, RM-240 or 5102 to 5105)"},
        BadCase{"[bus]\n[module]\nsupply-voltage = 12\n", 3,
                "bad value \"12\" for \"supply-voltage\" (10, 11, 13, 14 or 18)"},
        BadCase{"[bus]\n[module]\n[channel]\nk-factor = 0\n", 4,
                "bad value \"0\" for \"k-factor\" (a number above 0 up to 100)"},
        BadCase{"[bus]\n[module]\n[channel]\nk-factor = 2,0\n", 4,
                "bad value \"2,0\" for \"k-factor\" (a number above 0 up to 100)"},
        BadCase{"[bus]\n[module]\nserial = RM210-000000000000000\n", 3,
                "bad value \"RM210-000000000000000\" for \"serial\" (a text of 1 to 19 characters)"},
        BadCase{"[bus]\n[module]\nchannels = 11\n", 3, "bad value \"11\" for \"channels\" (an integer from 0 to 10)"},
        BadCase{"[bus]\n[module]\nchannels = 2\n[channel]\n", 3,
                "\"channels\" cannot be combined with [channel] sections"},
        BadCase{"[bus]\n[module]\nshunt-channel = 5\n[channel]\n[bus]\n", 3,
                "shunt-channel 5 is no channel of the module (it has 1)"},
        BadCase{"[bus]\n[fault]\ncall = Init\n", 2, "[fault] needs both \"call\" and \"result\""},
        BadCase{"[fault]\ncall = Start\nresult = 7\n", 2,
                "bad value \"Start\" for \"call\" (an entry point name such as Init or GetModuleInformation)"},
        BadCase{"[fault]\ncall = Init\nresult = ER_Ok\n", 3,
                "bad value \"ER_Ok\" for \"result\" (a nonzero 32-bit result code or its name, such as ER_Can)"},
        BadCase{"[fault]\ncall = Init\nresult = 0\n", 3,
                "bad value \"0\" for \"result\" (a nonzero 32-bit result code or its name, such as ER_Can)"},
        BadCase{"[fault]\ncall = Init\nresult = 1\noutput = 0\n", 4,
                "\"output\" needs a call with one number output (FindBusSystems, GetNoNets, GetNoModules, "
                "GetBusState, GetCanBusPower, GetValueCount)"},
        BadCase{"[fault]\ncall = GetCanBusPower\nresult = 1\noutput = 256\n", 4,
                "bad value \"256\" for \"output\" (an integer from 0 to 255)"},
        BadCase{"[fault]\ncall = GetNoNets\nresult = 1\noutput = -1\n", 4,
                "bad value \"-1\" for \"output\" (an integer from 0 to 4294967295)"},
        BadCase{"[fault]\ncall = Init\nresult = 4294967296\n", 3,
                "bad value \"4294967296\" for \"result\" (a nonzero 32-bit result code or its name, such as ER_Can)"},
        BadCase{"[bus]\n[module]\n[channel]\nk-factor = 0x2\n", 4,
                "bad value \"0x2\" for \"k-factor\" (a number above 0 up to 100)"},
        BadCase{"[bus]\n[module]\nshunt-value = 0x1p3\n", 3,
                "bad value \"0x1p3\" for \"shunt-value\" (a number from -1000 to 1000)"},
        BadCase{"[bus]\n[module]\n[channel]\nzero-value = inf\n", 4,
                "bad value \"inf\" for \"zero-value\" (a number from -1e+06 to 1e+06)"},
        BadCase{"[bus]\n[module]\n[channel]\noffset = nan\n", 4,
                "bad value \"nan\" for \"offset\" (a number from -1e+06 to 1e+06)"},
        BadCase{"[bus]\n[module]\n[channel]\noffset = 1e400\n", 4,
                "bad value \"1e400\" for \"offset\" (a number from -1e+06 to 1e+06)"},
        BadCase{"[bus]\n[module]\n[channel]\noffset = 1.5.2\n", 4,
                "bad value \"1.5.2\" for \"offset\" (a number from -1e+06 to 1e+06)"},
        BadCase{"[bus]\nnet = 0x10\ninit-time-ms = 0x10\n", 3,
                "bad value \"0x10\" for \"init-time-ms\" (an integer from 0 to 600000)"},
        BadCase{"[bus]\nnet = CAN\x01"
                "1\n",
                2, "bad value \"CAN\\x011\" for \"net\" (a net name without control characters)"},
        BadCase{"[bus]\n[module]\nserial = SN\x7f"
                "1\n",
                3, "bad value \"SN\\x7F1\" for \"serial\" (a text without control characters)"},
        BadCase{"[bus]\n\x89PNG\x1a\xff\n", 2, "\"\\x89PNG\\x1A\\xFF\" is neither [section] nor key = value"},
        BadCase{"[bus]\nnet = 0123456789012345678901234567890123456789012345678901234567890123\n", 2,
                "bad value \"0123456789012345678901234567890123456789012345678901234567890123\" for \"net\" "
                "(a net name of 1 to 63 characters)"}),
    test_names::NamedBy([](const BadCase& c) { return c.fault; }));

// Faults in time: their keys, and targets the scenario does not have, found at read time.
INSTANTIATE_TEST_SUITE_P(
    TimedFaults, BadScenarioTest,
    ::testing::Values(
        BadCase{"[bus]\n[module]\n[fault]\nkind = drop-out\nbus = 0\nmodule = 1\n", 6,
                "module 1 is no module of bus 0 (it has 1)"},
        BadCase{"[fault]\nkind = bus-off\nbus = 1\n[bus]\n", 3, "bus 1 is no bus of the scenario (it has 1)"},
        BadCase{"[bus]\n[module]\nchannels = 2\n[fault]\nkind = over-range\nbus = 0\nmodule = 0\nchannel = 2\n", 8,
                "channel 2 is no channel of module 0 of bus 0 (it has 2)"},
        BadCase{"[bus]\n[module]\n[fault]\nkind = flood\nbus = 0\n", 4,
                "bad value \"flood\" for \"kind\" (one of drop-out, over-range, under-range, sensor-break, bus-off)"},
        BadCase{"[bus]\n[fault]\nkind = drop-out\n", 2, "a fault in time needs \"bus\""},
        BadCase{"[bus]\n[module]\n[fault]\nkind = drop-out\nbus = 0\nmodule = 0\nchannel = 1\n", 7,
                "a drop-out takes the whole module: no \"channel\""},
        BadCase{"[bus]\n[fault]\nkind = bus-off\nbus = 0\nduration-ms = 10\n", 5,
                "a bus-off lasts until Exit and Init: no \"duration-ms\""},
        BadCase{"[bus]\n[module]\n[fault]\nkind = bus-off\nbus = 0\nmodule = 0\n", 6,
                "a bus-off takes the whole bus: no \"module\""},
        BadCase{"[bus]\n[module]\n[fault]\nkind = sensor-break\nbus = 0\nchannel = 0\n", 6,
                "\"channel\" needs \"module\""},
        BadCase{"[bus]\n[fault]\nkind = bus-off\nbus = 0\ncall = Init\n", 5,
                "\"call\" belongs to a fault of a call; a fault in time (\"kind\") has none"},
        BadCase{"[bus]\n[fault]\nkind = bus-off\nbus = 0\nafter = start\n", 5,
                "bad value \"start\" for \"after\" (one of measure, init)"},
        BadCase{"[bus]\n[fault]\nkind = bus-off\nbus = 0\nat-ms = 86400001\n", 5,
                "bad value \"86400001\" for \"at-ms\" (an integer from 0 to 86400000)"},
        BadCase{"[bus]\n[module]\n[fault]\nkind = drop-out\nbus = 0\nmodule = 0\nduration-ms = 0\n", 7,
                "bad value \"0\" for \"duration-ms\" (an integer from 1 to 86400000)"}));

TEST(ScenarioReader, TheFixtureOfFaultsInTimeIsRead) {
    ScenarioResult result = readScenarioFile(kFixtures + "/faults-in-time.txt");
    ASSERT_TRUE(std::holds_alternative<Scenario>(result)) << std::get<ScenarioError>(result).message();
    // Only the number of faults is checked, so a fault added to the fixture needs a change here;
    // the next test covers the fields.
    EXPECT_EQ(std::get<Scenario>(result).timedFaults.size(), 5u);
}

TEST(ScenarioReader, FaultsInTimeTakeTheirKindTimesAndTargets) {
    // Three faults with fewer and fewer keys: the first gives times and a module, the second has
    // neither time, and the third names only its bus.
    const Scenario s = parsed(
        "[bus]\n[module]\n[module]\n"
        "[fault]\nkind = drop-out\nbus = 0\nmodule = 1\nat-ms = 3000\nduration-ms = 4000\n"
        "[fault]   # counted from Init, for ever, every channel of module 0\n"
        "kind = under-range\nafter = init\nbus = 0\nmodule = 0\n"
        "[fault]\nkind = bus-off\nbus = 0\n");
    ASSERT_EQ(s.timedFaults.size(), 3u);
    const TimedFaultSetup& dropOut = s.timedFaults[0];
    EXPECT_EQ(dropOut.kind, TimedFaultKind::DropOut);
    // The first fault has no "after", so its time counts from the start of the measurement; the
    // second asks for Init.
    EXPECT_EQ(dropOut.origin, FaultOrigin::MeasurementStart);
    EXPECT_EQ(dropOut.at, millis(3000));
    EXPECT_EQ(dropOut.duration, millis(4000));
    EXPECT_EQ(dropOut.module, 1u);
    // The line kept is that of the [fault] heading, here the fourth line after [bus] and two
    // [module], not that of a key.
    EXPECT_EQ(dropOut.line, 4);
    const TimedFaultSetup& underRange = s.timedFaults[1];
    EXPECT_EQ(underRange.kind, TimedFaultKind::UnderRange);
    EXPECT_EQ(underRange.origin, FaultOrigin::Init);
    EXPECT_EQ(underRange.at, 0);
    // No duration means that the fault does not end by itself. The reader leaves the optional
    // empty instead of storing 0, which it rejects as a value.
    EXPECT_FALSE(underRange.duration);
    EXPECT_FALSE(underRange.channel);
    EXPECT_EQ(s.timedFaults[2].kind, TimedFaultKind::BusOff);
    EXPECT_FALSE(s.timedFaults[2].module);
    // A section with "kind" goes to timedFaults only; faults holds those that name a call.
    EXPECT_TRUE(s.faults.empty());
}

TEST(ScenarioReader, FaultCodesOutsideTheTableAreKeptAsThirtyTwoBits) {
    // No [bus] is needed, since these faults name a call and no target. The results are a small
    // number, a negative one and the largest that fits.
    const Scenario s = parsed(
        "[fault]\ncall = Init\nresult = 11\n"
        "[fault]\ncall = Exit\nresult = -1\n"
        "[fault]\ncall = Measure\nresult = 4294967295\n");
    ASSERT_EQ(s.faults.size(), 3u);
    EXPECT_EQ(s.faults[0].result, 11u);
    // -1 is kept as its 32-bit pattern, the same value that 4294967295 gives below; 4294967296 no
    // longer fits and is one of the bad cases above.
    EXPECT_EQ(s.faults[1].result, 0xFFFFFFFFu);
    EXPECT_EQ(s.faults[2].result, 0xFFFFFFFFu);
}

TEST(ScenarioReader, AFaultsOutputIsTheValueItLeaves) {
    // The range of the output depends on the call: GetCanBusPower takes up to 255, while
    // GetValueCount takes the full 32 bits.
    const Scenario s = parsed(
        "[fault]\ncall = GetCanBusPower\nresult = ER_Can\noutput = 4\n"
        "[fault]\ncall = GetValueCount\nresult = 1\noutput = 4294967295\n"
        "[fault]\ncall = GetNoNets\nresult = 1\n");
    ASSERT_EQ(s.faults.size(), 3u);
    EXPECT_EQ(s.faults[0].output, 4u);
    EXPECT_EQ(s.faults[1].output, 0xFFFFFFFFu);
    // A missing output has to stay distinct from an output of 0, which is a valid value.
    EXPECT_FALSE(s.faults[2].output);
}

TEST(ScenarioReader, TooManyChannelsInAModule) {
    std::string text = "[bus]\n[module]\n";
    for (int c = 0; c < 11; ++c)
        text += "[channel]\n";
    ScenarioResult result = parseScenario(text, "many.txt");
    ASSERT_TRUE(std::holds_alternative<ScenarioError>(result));
    EXPECT_EQ(std::get<ScenarioError>(result).message(), "tarvex-sim: many.txt:13: more than 10 channels in a module");
}

TEST(ScenarioReader, ANulByteInANetNameIsAFaultNotAShorterName) {
    // An array and not a pointer, so that sizeof counts past the embedded NUL. The - 1 drops only
    // the terminator that the compiler adds. Built from a pointer alone, the text would end after
    // "CAN1" and be accepted.
    const char raw[] = "[bus]\nnet = CAN1\0Backup\n";
    const std::string text(raw, sizeof raw - 1);
    ScenarioResult result = parseScenario(text, "nul.txt");
    ASSERT_TRUE(std::holds_alternative<ScenarioError>(result));
    // The NUL appears as the four printable characters \x00, so the message stays whole and shows
    // the rest of the name.
    EXPECT_EQ(
        std::get<ScenarioError>(result).message(),
        "tarvex-sim: nul.txt:2: bad value \"CAN1\\x00Backup\" for \"net\" (a net name without control characters)");
}

TEST(ScenarioReader, RealsInEveryDecimalForm) {
    // Covers a leading plus, a point without digits before or after it, and exponents with either
    // letter and either sign. Hex, inf and nan are refused among the bad cases.
    const Scenario s = parsed(
        "[bus]\n[module]\nshunt-value = +2\n[channel]\nk-factor = .5\nzero-value = -3.\n"
        "offset = 1E-3\nnoise = 2.5e+1\n");
    // at() throws if parsed() came back empty, and the test then fails in an orderly way; the
    // plain indexing after it relies on this check.
    const ChannelSetup& channel = s.buses.at(0).modules.at(0).channels.at(0);
    EXPECT_FLOAT_EQ(s.buses[0].modules[0].info.ShuntValue, 2.0f);
    EXPECT_FLOAT_EQ(channel.info.KFactor, 0.5f);
    EXPECT_FLOAT_EQ(channel.info.ZeroValue, -3.0f);
    // The signal fields are compared as double and those of info as float, in keeping with the
    // precision each is read for.
    EXPECT_DOUBLE_EQ(channel.signal.offset, 0.001);
    EXPECT_DOUBLE_EQ(channel.signal.noise, 25.0);
}

TEST(ScenarioReader, ADirectoryIsNoScenarioFile) {
    // The fixture folder serves as a path that exists but is no file. No line follows the path in
    // the message, since no line is at fault; the reason in parentheses is the system's own text.
    ScenarioResult result = readScenarioFile(kFixtures);
    ASSERT_TRUE(std::holds_alternative<ScenarioError>(result));
    EXPECT_EQ(std::get<ScenarioError>(result).message(),
              "tarvex-sim: " + kFixtures + ": cannot read the scenario file (Is a directory)");
}

TEST(ScenarioReader, FileThatCannotBeReadIsNamed) {
    ScenarioResult result = readScenarioFile(kFixtures + "/no-such-file.txt");
    ASSERT_TRUE(std::holds_alternative<ScenarioError>(result));
    // The full path is expected, so that the user sees which file was looked for. The reason is
    // again the system's text and thus depends on the platform.
    EXPECT_EQ(
        std::get<ScenarioError>(result).message(),
        "tarvex-sim: " + kFixtures + "/no-such-file.txt: cannot read the scenario file (No such file or directory)");
}

TEST(ScenarioReader, BadFixtureFileNamesItsLine) {
    ScenarioResult result = readScenarioFile(kFixtures + "/bad-key.txt");
    ASSERT_TRUE(std::holds_alternative<ScenarioError>(result));
    // The 7 is the place of the faulty key in the fixture; a line added above it there moves this
    // number.
    EXPECT_EQ(std::get<ScenarioError>(result).message(),
              "tarvex-sim: " + kFixtures + "/bad-key.txt:7: unknown key \"colour\" in [channel]");
}

TEST(DefaultScenario, TwoBusesForADemonstration) {
    const Scenario s = defaultScenario();
    ASSERT_EQ(s.buses.size(), 2u);
    EXPECT_TRUE(s.buses[0].powered);
    EXPECT_FALSE(s.buses[1].powered);
    ASSERT_EQ(s.buses[0].modules.size(), 4u);
    for (u32 m = 0; m < 4; ++m) {
        // The four modules carry the types 5102 to 5105 in this order, one of each. The cast
        // matches the signed field, as m is unsigned.
        EXPECT_EQ(s.buses[0].modules[m].info.APType, static_cast<int>(5102 + m));
        // Only a range is fixed here, 4 to 10 channels, so the demonstration can change without
        // this test; the upper end is the most the reader accepts for a module.
        EXPECT_GE(s.buses[0].modules[m].channels.size(), 4u);
        EXPECT_LE(s.buses[0].modules[m].channels.size(), 10u);
    }
    EXPECT_EQ(s.buses[1].modules.size(), 2u);
    EXPECT_FALSE(s.buses[0].nets.empty());
    EXPECT_FALSE(s.buses[1].nets.empty());
}

}  // namespace
}  // namespace tarvex::sim
