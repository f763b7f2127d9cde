// Set-up files on the simulated library: a random set-up saved, the bus set otherwise,
// the file applied and saved again gives the same file; refusals, another rig's file
// and a module at another position; files that must be refused whole.
#include "CommaLocale.h"
#include "FuzzRun.h"
#include "SimulatedRig.h"
#include "config/BusSetUp.h"
#include "config/SetUpFileReader.h"
#include "config/SetUpFileWriter.h"
#include "config/SetUpPlan.h"
#include "config/SetUpRun.h"
#include "config/SettingLists.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <tuple>

namespace {

using diag::Setting;

// RandomValues::Modules picks from this list with Below(4), so the number there must follow the
// length of the list.
constexpr const char* kTypes[] = {"RM-210", "RM-220", "RM-230", "RM-240"};

// One module of a scenario. Its place in the vector becomes its position on the simulated bus, and
// channels is a count, not an index.
struct RigModule {
    std::string type;
    std::string serial;
    int channels;
};

// Builds the scenario text the simulator is started from. Each [module] section is followed at
// once by its own [channel] sections, so a module with 3 channels gives one [module] and three
// [channel] entries. Noise and start-up time are set to 0. The faults text comes last and must
// bring its own section headings.
std::string ScenarioOf(const std::vector<RigModule>& modules, const std::string& faults = "") {
    std::string text = "[bus]\ninit-time-ms = 0\n";
    for (const RigModule& module : modules) {
        text += "[module]\ntype = " + module.type + "\nserial = " + module.serial + "\n";
        for (int c = 0; c < module.channels; ++c) {
            text += "[channel]\nnoise = 0\n";
        }
    }
    return text + faults;
}

// A file that does not parse fails the test with the reader's message and gives an empty set-up.
// The early return matters because std::get would throw on a result that holds the error.
diag::BusSetUp Parsed(const std::string& text) {
    diag::SetUpFileResult read = diag::ParseSetUpFile(text, "set-up.txt");
    if (const auto* error = std::get_if<diag::SetUpFileError>(&read)) {
        ADD_FAILURE() << error->Message();
        return {};
    }
    return std::get<diag::BusSetUp>(read);
}

// The bus's own two settings are handed to ReadBusSetUp by the caller, so each test must say what
// they are. These are the values the tests start from after BringUp; applying a set-up saved with
// them plans no write at all.
const diag::Settings kBroughtUp{{Setting::BufferSize, 1000}, {Setting::MeasureRate, 5}};

// Program and date are fixed so that two saves of the same settings give the same text. With a
// real date the text comparisons in RoundTrip could differ for a reason that has nothing to do
// with the settings.
diag::BusSetUp Saved(const diag::Settings& busSettings) {
    diag::BusSetUp setUp = diag::ReadBusSetUp(0, busSettings);
    setUp.program = "1.0.0 (test)";
    setUp.date = "2027-01-04 06:00:00";
    return setUp;
}

// Reads the bus, plans the file onto it and runs the plan, as the program applies a file.
struct Applied {
    diag::SetUpPlan plan;
    diag::SetUpResult result;
    // The bus's own settings after the run. A later Saved needs these, not the ones Apply was
    // given, to describe the bus as it is now.
    diag::Settings busSettings;
};

// The bus settings passed in must be those in force at the time of the call: the plan weighs the
// file against them to decide what is equal and what has to be written. The bus is read before the
// run, since afterwards the old values are gone.
Applied Apply(const diag::BusSetUp& file, const diag::Settings& busSettings) {
    Applied applied;
    applied.plan = diag::PlanSetUp(file, diag::ReadBusSetUp(0, busSettings));
    applied.result = diag::RunSetUpPlan(0, applied.plan);
    applied.busSettings = diag::BusSettingsAfter(busSettings, applied.result);
    return applied;
}

// Random values the library accepts, the ends of each range among them.
class RandomValues {
public:
    // The seed fixes the whole sequence of draws, so a failing case can be run again from its seed
    // alone.
    explicit RandomValues(std::uint64_t seed) : random_(seed) {}

    // Gives 0 to n - 1, so Below(4) gives 0, 1, 2 or 3. n must be at least 1, as the distribution
    // needs a range that is not empty.
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    // Any float of the range, by its bits: every digit of it counts.
    float Real(float low, float high, bool lowExclusive) {
        // One draw in four gives the upper end, one in four the lower end, and the remaining half
        // go on to the random bits below.
        switch (Below(4)) {
        case 0:
            return high;
        case 1:
            // An excluded lower end is replaced by the next float above it, the smallest value
            // still allowed. For a range above 0 that is the smallest subnormal float, about
            // 1.4e-45.
            return lowExclusive ? std::nextafter(low, high) : low;
        default:
            break;
        }
        // Draws 32-bit patterns until one is a finite float inside the range. Uniform bits spread
        // the exponents evenly, so tiny values turn up as often as large ones. With a lower end of
        // 0 about half the patterns fall out for their sign alone, so the loop usually runs more
        // than once.
        for (;;) {
            const auto bits = std::uniform_int_distribution<std::uint32_t>()(random_);
            float value = 0;
            std::memcpy(&value, &bits, sizeof value);
            if (std::isfinite(value) && (lowExclusive ? value > low : value >= low) && value <= high) {
                return value;
            }
        }
    }

    // Codes, counts and floats all travel as double. A double holds each float exactly, so the
    // cast back to float in WriteStraight gives the same value that was drawn.
    double Of(Setting setting) {
        switch (setting) {
        case Setting::BufferSize:
            // Takes 1, the largest size, or any size from 1 up to and including the largest, each
            // choice equally likely.
            return std::vector<int>{1, diag::kLargestBufferSize, 1 + Below(diag::kLargestBufferSize)}[Below(3)];
        case Setting::MeasureRate:
            return Below(diag::kMeasureRateCount);
        case Setting::SupplyVoltage:
            // The set-up holds the code of a row, not its index in the table, so the drawn index
            // is turned into the code here.
            return diag::kSupplyVoltageRows[Below(diag::kSupplyVoltageRows.size())].code;
        case Setting::IdsFilterFrequency:
            return diag::kFilterFrequencyRows[Below(diag::kFilterFrequencyRows.size())].code;
        case Setting::FilterFrequency:
            return Real(0, 10000, true);
        case Setting::ShuntValue:
            return Real(-1000, 1000, false);
        case Setting::SensorType:
            return diag::kSensorTypeCodes[Below(diag::kSensorTypeCodes.size())];
        case Setting::KFactor:
            return Real(0, 100, true);
        case Setting::ActiveForMeasurement:
            return Below(2);
        }
        return 0;
    }

    // A value other than the one given.
    double OtherThan(Setting setting, double value) {
        // Ends only because each setting has at least two values to draw. ActiveForMeasurement has
        // exactly two, so given 1 it draws until 0 comes.
        for (;;) {
            const double other = Of(setting);
            if (other != value) {
                return other;
            }
        }
    }

    // The loop index is part of each serial number, as in SN-2-417, so no two modules of a rig
    // share one even when the random part repeats. The plan matches modules by serial number and
    // could not tell twins apart.
    std::vector<RigModule> Modules() {
        std::vector<RigModule> modules(1 + Below(5));
        for (std::size_t m = 0; m < modules.size(); ++m) {
            // The braces evaluate their parts from left to right, so type, serial number and
            // channel count are drawn in a fixed order and a seed gives the same rig again.
            modules[m] = {kTypes[Below(4)], "SN-" + std::to_string(m) + "-" + std::to_string(Below(1000)),
                          1 + Below(diag::kChannelsPerModule)};
        }
        return modules;
    }

private:
    // Shared by all draws, so one more or one fewer draw anywhere changes every later value of the
    // same seed.
    std::mt19937_64 random_;
};

// Writes a set-up straight into the simulated library, as another program might have.
void WriteStraight(tarvex::sim::Simulator& library, const diag::BusSetUp& setUp) {
    for (const auto& [setting, value] : setUp.settings) {
        // ASSERT leaves only this function, not the test. Callers therefore wrap the call in
        // ASSERT_NO_FATAL_FAILURE, or they would go on with a half-written bus.
        ASSERT_EQ(setting == Setting::BufferSize ? library.SetMaxValsInBuffer(0, static_cast<tarvex::u32>(value))
                                                 : library.SetMeasureRate(0, static_cast<tarvex::u32>(value)),
                  tarvex::ER_Ok);
    }
    for (const diag::ModuleSetUp& module : setUp.modules) {
        const auto m = static_cast<tarvex::u32>(module.position);
        for (const auto& [setting, value] : module.settings) {
            const auto code = static_cast<tarvex::u32>(value);
            const auto real = static_cast<float>(value);
            // The last branch takes whatever the others do not name, so a further module setting
            // needs its own branch or it would be written as a shunt value. The channel settings
            // below end in the same way, with participation.
            const tarvex::u32 rc = setting == Setting::SupplyVoltage        ? library.SetSupplyVoltage(0, m, code)
                                   : setting == Setting::IdsFilterFrequency ? library.SetIDSFilterFrequency(0, m, code)
                                   : setting == Setting::FilterFrequency    ? library.SetFilterFrequency(0, m, real)
                                                                            : library.SetShuntValue(0, m, real);
            ASSERT_EQ(rc, tarvex::ER_Ok) << diag::SettingKey(setting);
        }
        for (const diag::ChannelSetUp& channel : module.channels) {
            const auto c = static_cast<tarvex::u32>(channel.channel);
            for (const auto& [setting, value] : channel.settings) {
                const tarvex::u32 rc =
                    setting == Setting::SensorType ? library.SetSensorType(0, m, c, static_cast<tarvex::u32>(value))
                    : setting == Setting::KFactor  ? library.SetKFactorResistor(0, m, c, static_cast<float>(value))
                                                   : library.SetActiveForMeasurement(0, m, c, value != 0 ? 1 : 0);
                ASSERT_EQ(rc, tarvex::ER_Ok) << diag::SettingKey(setting);
            }
        }
    }
}

// The set-up with every value drawn anew: from values, or other than each one before.
diag::BusSetUp Redrawn(diag::BusSetUp setUp, RandomValues& values, bool other) {
    // Changes values only. Which settings there are and their order stay as saved, so the result
    // still fits the rig it was read from. The caller's set-up is untouched because the function
    // works on its own copy.
    auto redraw = [&](diag::Settings& settings) {
        for (diag::SettingValue& entry : settings) {
            entry.value = other ? values.OtherThan(entry.setting, entry.value) : values.Of(entry.setting);
        }
    };
    redraw(setUp.settings);
    for (diag::ModuleSetUp& module : setUp.modules) {
        redraw(module.settings);
        for (diag::ChannelSetUp& channel : module.channels) {
            redraw(channel.settings);
        }
    }
    return setUp;
}

// Every write call of the run names one setting: (call, module, channel or code).
using WriteKey = std::tuple<std::string, tarvex::u32, tarvex::u32>;

// Each setting written once, and its module or channel read back after its last write.
void ExpectEachWrittenOnceAndReadBack(const std::vector<ReceivedCall>& calls, std::size_t settings) {
    std::map<WriteKey, int> writes;
    std::map<std::pair<tarvex::u32, tarvex::u32>, std::size_t> lastWrite;  // module, channel (or ~0)
    std::map<std::pair<tarvex::u32, tarvex::u32>, std::size_t> lastRead;
    // Stands in the channel's place for the module itself. No channel index reaches this value, so
    // module entries and channel entries never share a key.
    constexpr tarvex::u32 kModuleItself = ~0u;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const ReceivedCall& call = calls[i];
        const auto& n = call.numbers;
        if (call.name == "GetModuleInformation") {
            // Overwritten by each later read, so the map ends up with the index of the last one.
            lastRead[{n[1], kModuleItself}] = i;
        } else if (call.name == "GetChannelInformation") {
            lastRead[{n[1], n[2]}] = i;
        } else if (call.name == "SetMaxValsInBuffer" || call.name == "SetMeasureRate") {
            // Bus settings are counted but get no entry in lastWrite, so no read-back is asked of
            // them.
            ++writes[{call.name, 0, 0}];
        } else if (call.name.rfind("Set", 0) == 0) {
            // The third number is a channel only in the channel calls. In a module call that place
            // belongs to the value, so a module call left off this list would have its value taken
            // for a channel.
            const bool ofModule = call.name == "SetSupplyVoltage" || call.name == "SetIDSFilterFrequency" ||
                                  call.name == "SetFilterFrequency" || call.name == "SetShuntValue";
            const tarvex::u32 channel = ofModule ? kModuleItself : n[2];
            ++writes[{call.name, n[1], channel}];
            lastWrite[{n[1], channel}] = i;
        }
    }
    // The number of different writes equals the number of planned settings, and the loop below
    // finds each of them made once. Together they rule out both a setting left out and one written
    // twice.
    EXPECT_EQ(writes.size(), settings);
    for (const auto& [key, count] : writes) {
        EXPECT_EQ(count, 1) << std::get<0>(key) << " module " << std::get<1>(key) << " written " << count << " times";
    }
    for (const auto& [place, at] : lastWrite) {
        // A place that was never read gets a new entry of 0 from the subscript. No index is below
        // 0, so the comparison fails in that case too, even for a write that was the first call.
        EXPECT_GT(lastRead[place], at) << "module " << place.first << " channel " << place.second << " not read back";
    }
}

void ExpectSameValues(const diag::BusSetUp& held, const diag::BusSetUp& wanted) {
    EXPECT_EQ(held.settings, wanted.settings);
    // Stops at differing sizes, since the loop indexes both set-ups by the length of the first.
    ASSERT_EQ(held.modules.size(), wanted.modules.size());
    for (std::size_t m = 0; m < held.modules.size(); ++m) {
        EXPECT_EQ(held.modules[m].settings, wanted.modules[m].settings) << "module " << m;
        ASSERT_EQ(held.modules[m].channels.size(), wanted.modules[m].channels.size());
        for (std::size_t c = 0; c < held.modules[m].channels.size(); ++c) {
            EXPECT_EQ(held.modules[m].channels[c].settings, wanted.modules[m].channels[c].settings)
                << "module " << m << " channel " << c;
        }
    }
}

// Writes a random set-up, saves it, overwrites everything with other values, applies the saved
// file and compares. The random rig and all values come from the one seed.
void RoundTrip(std::uint64_t seed) {
    RandomValues values(seed);
    SimulatedRig rig(ScenarioOf(values.Modules()));
    ASSERT_NO_FATAL_FAILURE(rig.BringUp());

    // The saved set-up supplies the modules, channels and settings of this rig; only the values
    // are replaced.
    const diag::BusSetUp wanted = Redrawn(Saved(kBroughtUp), values, false);
    ASSERT_NO_FATAL_FAILURE(WriteStraight(rig.Library(), wanted));
    const std::string first = diag::SetUpFileText(Saved(wanted.settings));
    // Checks the starting point first. If the library had changed a value here, the comparisons
    // after the run would blame the applying for it.
    EXPECT_EQ(first, diag::SetUpFileText(wanted)) << "the library did not keep what was written";

    // Each value differs from the one wanted, so the plan has to write every setting and none can
    // look right merely because it was never disturbed.
    const diag::BusSetUp reset = Redrawn(wanted, values, true);
    ASSERT_NO_FATAL_FAILURE(WriteStraight(rig.Library(), reset));
    // Drops the calls made by WriteStraight, which would otherwise count as second writes.
    rig.TakeCalls();
    const Applied applied = Apply(Parsed(first), reset.settings);
    // Taken before the bus is saved again below, as the reads of that save could pass for the
    // read-back the run itself owes.
    const std::vector<ReceivedCall> calls = rig.TakeCalls();

    EXPECT_TRUE(applied.plan.Complete());
    EXPECT_EQ(applied.plan.Equal(), 0u) << "the reset left a setting as it was";
    EXPECT_TRUE(applied.result.AllApplied()) << ::testing::PrintToString(diag::SetUpResultLines(applied.result));
    EXPECT_EQ(applied.result.Count(diag::SettingOutcome::Applied), applied.plan.settings.size());
    EXPECT_EQ(diag::SetUpFileText(Saved(applied.busSettings)), first);
    // Not only the same text: the library holds each value as it was, to the last bit.
    ExpectSameValues(Saved(applied.busSettings), wanted);
    ExpectEachWrittenOnceAndReadBack(calls, applied.plan.settings.size());
}

void RoundTrips() {
    tarvex::testing::FuzzRun run(2.0);
    std::uint64_t seed = 0;
    while (run.next(&seed)) {
        SCOPED_TRACE(tarvex::testing::CaseName(seed));
        RoundTrip(seed);
        // Stops at the first failing seed, so the report names one case through the trace and is
        // not buried under later ones.
        if (::testing::Test::HasFailure()) {
            return;
        }
    }
}

TEST(SetUpRoundTrip, RandomSetUpsComeBackSettingForSetting) { RoundTrips(); }

TEST(SetUpRoundTrip, RandomSetUpsComeBackUnderADecimalComma) {
    // A named object lives to the end of the test, so it is still there while the round trips run.
    // If the locale cannot be had the test fails; it does not pass without a comma having been
    // tried.
    const CommaLocale comma;
    ASSERT_TRUE(comma.Available()) << CommaLocale::kMissing;
    RoundTrips();
}

// Two modules of each rig; the saved set-up with every module and channel setting changed.
class SetUpApply : public ::testing::Test {
protected:
    // Type and channel count do not depend on the prefix, so two rigs made here differ in nothing
    // but their serial numbers.
    static std::vector<RigModule> Rig(const std::string& prefix) {
        return {{"RM-230", prefix + "-A", 3}, {"RM-210", prefix + "-B", 2}};
    }

    // The fixed seed gives the same changes in every run. No value stays as it was, so each
    // setting is one the plan has to write.
    static diag::BusSetUp Changed(diag::BusSetUp setUp) {
        RandomValues values(7);
        return Redrawn(std::move(setUp), values, true);
    }

    static std::vector<std::string> Lines(const diag::SetUpPlan& plan) { return diag::SetUpPlanLines(plan); }
};

TEST_F(SetUpApply, ARefusedSettingIsReportedWithItsCodeTextAndTheOthersGoOn) {
    // The fault is limited to one call on one channel, so the k-factor of every other channel
    // still goes through.
    SimulatedRig rig(ScenarioOf(Rig("SN"),
                                "[fault]\ncall = SetKFactorResistor\nresult = ER_ValueOutOfRange\n"
                                "module = 0\nchannel = 1\n"));
    ASSERT_NO_FATAL_FAILURE(rig.BringUp());
    const Applied applied = Apply(Changed(Saved(kBroughtUp)), kBroughtUp);

    std::vector<std::string> refused;
    for (const diag::SettingResult& entry : applied.result.settings) {
        // Collects every outcome but Applied, so the single expected line also shows that nothing
        // was left unchanged or unconfirmed.
        if (entry.outcome != diag::SettingOutcome::Applied) {
            refused.push_back(diag::PlaceText(entry.planned.module, entry.planned.channel) + " " +
                              diag::SettingKey(entry.planned.setting) + ": " + entry.why);
        }
    }
    EXPECT_EQ(refused, std::vector<std::string>{"Module 0 channel 1 k-factor: Value Out Of Range"});
    EXPECT_EQ(applied.result.Count(diag::SettingOutcome::Refused), 1u);
    // Every other setting, the refused one's channel's participation after it among them.
    EXPECT_EQ(applied.result.Count(diag::SettingOutcome::Applied), applied.plan.settings.size() - 1);
    EXPECT_FALSE(applied.result.AllApplied());
}

TEST_F(SetUpApply, AFileOfAnotherRigListsItsModulesAsMissingAndTouchesNone) {
    // The other rig lives only inside the lambda and is gone before the second one is built. Just
    // its file text is carried over.
    const std::string other = [] {
        SimulatedRig rig(ScenarioOf(Rig("OTHER")));
        rig.BringUp();
        return diag::SetUpFileText(Changed(Saved(kBroughtUp)));
    }();
    SimulatedRig rig(ScenarioOf(Rig("SN")));
    ASSERT_NO_FATAL_FAILURE(rig.BringUp());
    const Applied applied = Apply(Parsed(other), kBroughtUp);

    EXPECT_FALSE(applied.plan.Complete());
    ASSERT_EQ(applied.plan.missing.size(), 2u);
    EXPECT_EQ(applied.plan.missing[0].serial, "OTHER-A");
    ASSERT_EQ(applied.plan.extra.size(), 2u);
    EXPECT_EQ(applied.plan.extra[1].serial, "SN-B");
    const std::vector<std::string> lines = Lines(applied.plan);
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "Not on the bus, not applied: module 0 of the file (RM-230, serial number OTHER-A)."),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "Not in the file, left as it is: module 1 of the bus (RM-210, serial number SN-B)."),
              lines.end());
    // The file's buffer size and measure rate belong to the bus and may still be written. Beyond
    // those two, only reads are allowed.
    for (const ReceivedCall& call : rig.TakeCalls()) {
        EXPECT_TRUE(call.name == "SetMaxValsInBuffer" || call.name == "SetMeasureRate" ||
                    call.name.rfind("Get", 0) == 0)
            << call.name << " reached a module of another rig";
    }
}

TEST_F(SetUpApply, AModuleAtAnotherPositionIsMatchedBySerialNumber) {
    std::string file;
    {
        // The block ends this rig before the next one starts.
        SimulatedRig rig(ScenarioOf({{"RM-220", "SN-X", 2}, {"RM-220", "SN-Y", 2}}));
        rig.BringUp();
        file = diag::SetUpFileText(Changed(Saved(kBroughtUp)));
    }
    const diag::BusSetUp wanted = Parsed(file);
    // The same two modules in swapped places: SN-X was module 0 in the file and is module 1 here.
    // Both have the same type and channel count, so only the serial number can tell them apart.
    SimulatedRig rig(ScenarioOf({{"RM-220", "SN-Y", 2}, {"RM-220", "SN-X", 2}}));
    ASSERT_NO_FATAL_FAILURE(rig.BringUp());
    const Applied applied = Apply(wanted, kBroughtUp);

    EXPECT_TRUE(applied.plan.Complete());
    ASSERT_EQ(applied.plan.moved.size(), 2u);
    // The first line is the count of settings to write, so the matches begin at index 1.
    EXPECT_EQ(Lines(applied.plan)[1],
              "Matched by serial number: module 0 of the file (RM-220, serial number SN-X) is module 1 on the bus.");
    EXPECT_TRUE(applied.result.AllApplied());
    // SN-X's settings are now those of module 1.
    const diag::BusSetUp after = Saved(applied.busSettings);
    ASSERT_EQ(after.modules.size(), 2u);
    EXPECT_EQ(after.modules[1].serial, "SN-X");
    EXPECT_EQ(after.modules[1].settings, wanted.modules[0].settings);
    EXPECT_EQ(after.modules[1].channels[1].settings, wanted.modules[0].channels[1].settings);
}

TEST_F(SetUpApply, AModuleOfAnotherTypeUnderTheSameSerialNumberIsNotApplied) {
    std::string file;
    {
        SimulatedRig rig(ScenarioOf({{"RM-230", "SN-X", 2}}));
        rig.BringUp();
        file = diag::SetUpFileText(Changed(Saved(kBroughtUp)));
    }
    // Serial number and channel count are those of the file; the type alone differs, which is
    // enough to leave the module out.
    SimulatedRig rig(ScenarioOf({{"RM-240", "SN-X", 2}}));
    ASSERT_NO_FATAL_FAILURE(rig.BringUp());
    const Applied applied = Apply(Parsed(file), kBroughtUp);

    ASSERT_EQ(applied.plan.typeDiffers.size(), 1u);
    EXPECT_EQ(Lines(applied.plan)[1],
              "Type differs, not applied: module 0 of the file (RM-230, serial number SN-X) "
              "is a RM-240 on the bus (module 0).");
    EXPECT_TRUE(SimulatedRig::Named(rig.TakeCalls(), "SetSupplyVoltage").empty());
    EXPECT_EQ(applied.plan.settings.size(), 2u);  // the bus's own
}

TEST_F(SetUpApply, EqualSettingsAreCountedAndNotWritten) {
    SimulatedRig rig(ScenarioOf(Rig("SN")));
    ASSERT_NO_FATAL_FAILURE(rig.BringUp());
    // The file is saved from the bus it is applied to, so each planned setting finds its own value
    // there.
    const Applied applied = Apply(Saved(kBroughtUp), kBroughtUp);

    EXPECT_EQ(applied.plan.ToWrite(), 0u);
    EXPECT_EQ(Lines(applied.plan).front(),
              "Settings to write: 0; equal, not written: " + std::to_string(applied.plan.settings.size()) + ".");
    EXPECT_EQ(applied.result.Count(diag::SettingOutcome::Unchanged), applied.plan.settings.size());
    for (const ReceivedCall& call : rig.TakeCalls()) {
        // A search backwards from position 0 can match only at the start of the name, so this asks
        // whether the name begins with Set.
        EXPECT_EQ(call.name.rfind("Set", 0), std::string::npos) << call.name;
    }
}

TEST_F(SetUpApply, AValueTheModuleDoesNotKeepIsNotConfirmed) {
    SimulatedRig rig(ScenarioOf(Rig("SN")));
    ASSERT_NO_FATAL_FAILURE(rig.BringUp());
    // The call now reports success but the module keeps its old value. Only the read-back can show
    // that, which is why the run may not trust the return code alone.
    rig.AnswerWithoutDoing("SetShuntValue");
    const diag::BusSetUp before = Saved(kBroughtUp);
    const Applied applied = Apply(Changed(before), kBroughtUp);

    std::vector<std::string> unconfirmed;
    for (const diag::SettingResult& entry : applied.result.settings) {
        if (entry.outcome == diag::SettingOutcome::NotConfirmed) {
            unconfirmed.push_back(diag::PlaceText(entry.planned.module, -1) + ": " + entry.why);
        }
    }
    // The expected text is the value from before the run, since that is what the module still
    // holds. The dereference relies on each saved module having a shunt value.
    const auto shunt = [&](int m) {
        return diag::SettingValueText(Setting::ShuntValue,
                                      *diag::ValueOf(before.modules[m].settings, Setting::ShuntValue));
    };
    EXPECT_EQ(unconfirmed,
              (std::vector<std::string>{"Module 0: reads back " + shunt(0), "Module 1: reads back " + shunt(1)}));
    // The library accepted the call, so this must be kept apart from a refusal.
    EXPECT_EQ(applied.result.Count(diag::SettingOutcome::Refused), 0u);
}

}  // namespace
