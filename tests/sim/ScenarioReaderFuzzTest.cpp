// The scenario reader against mutated scenario files, under AddressSanitizer and UBSan:
// seeded from the files of the repository, mutated byte and line wise with the format's own
// tokens. Every input must end in a scenario within the documented limits or in an error
// line that names a line of the input and shows no raw bytes. A few seconds in the test
// command; TARVEX_FUZZ_SECONDS, TARVEX_FUZZ_SEED and TARVEX_FUZZ_CASE (tests/support/FuzzRun.h).
#include "sim/ScenarioReader.h"
#include "tests/support/FuzzRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace tarvex::sim {
namespace {

// Feeds mutated scenario texts to parseScenario and checks whichever alternative of the result
// comes back. SeedFiles reads both folders in binary, so that line ends and stray bytes reach the
// mutator as they are on disk. Each case seed picks one of these texts and also seeds a fresh
// Mutator, so the case seed and the seed list together decide the input. An error is then checked
// for its form and line, a scenario for its limits, and the first failing case ends the run.
std::vector<std::string> SeedFiles() {
    std::vector<std::string> seeds;
    for (const char* folder : {TARVEX_SIM_FIXTURES, TARVEX_SCENARIO_FOLDER}) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            std::ifstream file(entry.path(), std::ios::binary);
            std::ostringstream text;
            text << file.rdbuf();
            seeds.push_back(text.str());
        }
    }
    return seeds;
}

// One generator drives all choices, so the number and order of the draws are part of what a case
// seed stands for: adding a draw anywhere gives old case seeds other inputs.
class Mutator {
public:
    explicit Mutator(std::uint64_t seed) : random_(seed) {}

    std::string mutate(std::string text, const std::vector<std::string>& seeds) {
        // One to eight edits, each made on the result of the one before, so a token just inserted
        // can be cut or repeated by the next.
        for (std::uint64_t n = 1 + pick(8); n > 0; --n)
            mutateOnce(text, seeds);
        return text;
    }

private:
    // The NUL is built by length because the literal "\0" would convert to an empty string.
    // Several numbers sit at an edge: 4294967296 is one more than 32 bits hold, and 1e309 is
    // beyond a double.
    static inline const std::string kTokens[] = {"[bus]",
                                                 "[module]",
                                                 "[channel]",
                                                 "[fault]",
                                                 "[",
                                                 "]",
                                                 " = ",
                                                 "=",
                                                 "#",
                                                 " #",
                                                 "\n",
                                                 "\r\n",
                                                 "\r",
                                                 "\t",
                                                 std::string(1, '\0'),
                                                 "net = ",
                                                 "type = RM-240",
                                                 "channels = 10",
                                                 "shunt-channel = 9",
                                                 "call = Init",
                                                 "kind = drop-out",
                                                 "kind = bus-off",
                                                 "kind = sensor-break",
                                                 "after = init",
                                                 "at-ms = 86400000",
                                                 "duration-ms = 1",
                                                 "module = 127",
                                                 "channel = 9",
                                                 "bus = 4294967295",
                                                 "result = -1",
                                                 "result = 4294967296",
                                                 "0x10",
                                                 "1e309",
                                                 "-",
                                                 "+",
                                                 ".",
                                                 "e",
                                                 "inf",
                                                 "nan",
                                                 "-0",
                                                 "99999999999999999999",
                                                 "ER_Can",
                                                 "yes",
                                                 "hang",
                                                 "\xff\xfe",
                                                 "\xef\xbb\xbf",
                                                 "\x80"};

    // Draws from 0 to n - 1. For n = 0 the bound n - 1 would wrap to the largest 64-bit value,
    // hence the early 0, which a caller must not take for a valid index.
    std::uint64_t pick(std::uint64_t n) {
        return n == 0 ? 0 : std::uniform_int_distribution<std::uint64_t>(0, n - 1)(random_);
    }

    const std::string& token() { return kTokens[pick(std::size(kTokens))]; }

    std::string randomBytes() {
        std::string bytes;
        for (std::uint64_t n = 1 + pick(16); n > 0; --n)
            bytes += static_cast<char>(pick(256));
        return bytes;
    }

    void mutateOnce(std::string& text, const std::vector<std::string>& seeds) {
        // The + 1 lets the position be the end of the text, where insert, erase and substr are
        // still valid; it also keeps empty text usable.
        const std::size_t at = pick(text.size() + 1);
        switch (pick(8)) {
        case 0:
            // Empty text has no byte to overwrite: pick(0) would give 0, the place of the string's
            // terminator.
            if (!text.empty())
                text[pick(text.size())] = static_cast<char>(pick(256));
            break;
        case 1:
            text.insert(at, token());
            break;
        case 2:
            text.insert(at, randomBytes());
            break;
        case 3:
            // erase stops at the end of the text by itself, so the count needs no check; a count
            // of 0 changes nothing.
            text.erase(at, pick(32));
            break;
        case 4: {  // a line of another file
            // Needs at least one seed, which the test asserts before its loop.
            const std::string& other = seeds[pick(seeds.size())];
            // Looks backwards from a random place for the newline before a line. In "ab\ncd\n"
            // with place 4 it finds 2, so the line starts at 3, and the newline at 5 gives a
            // length of 5 - 3 + 1 = 3: "cd" with its newline.
            const std::size_t start = other.rfind('\n', pick(other.size() + 1));
            const std::size_t from = start == std::string::npos ? 0 : start + 1;
            text.insert(at, other.substr(from, other.find('\n', from) - from + 1));
            break;
        }
        case 5:
            // substr returns a copy, so the stretch stays intact while the same text is shifted to
            // make room for it.
            text.insert(at, text.substr(pick(text.size() + 1), pick(200)));
            break;  // repeat a stretch
        case 6:
            // The 7 is the number of characters in the literal without its terminator and must
            // follow any change to it. Runs reach 79 characters, longer than a net name may be.
            text.insert(at, std::string(pick(80), static_cast<char>("a0[=#- "[pick(7)])));
            break;
        default:
            text = text.substr(0, at);
            break;
        }
    }

    std::mt19937_64 random_;
};

// Plain comparisons keep this independent of the locale. Bytes from 0x80 fail either way: as
// negative values where char is signed, as too large where it is not. A newline fails as well.
bool Printable(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
}

// Counts the empty piece after a final newline as a line too, so "a\n" gives 2; the result serves
// as an upper bound for the line of an error.
int Lines(const std::string& text) { return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// What a scenario that the reader accepted must keep to.
void ExpectWithinLimits(const Scenario& s) {
    // A failing ASSERT leaves only this function, not the test; the caller notices through
    // HasFailure.
    ASSERT_LE(s.buses.size(), kMaxBuses);
    for (const BusSetup& bus : s.buses) {
        EXPECT_GE(bus.nets.size(), 1u);
        EXPECT_LE(bus.nets.size(), kMaxNets);
        for (const std::string& net : bus.nets) {
            EXPECT_GE(net.size(), 1u);
            EXPECT_LE(net.size(), kMaxNetNameLength);
            // std::string counts an embedded NUL like any other character, so the length checks
            // above would let it pass, while a reader of C strings would see a shorter name.
            EXPECT_EQ(net.find('\0'), std::string::npos);
        }
        EXPECT_LE(bus.modules.size(), kMaxModules);
        for (const ModuleSetup& module : bus.modules) {
            EXPECT_LE(module.channels.size(), kMaxChannels);
            // Searches the whole array for a terminator; without one, reading the field as a C
            // string would run past its end.
            EXPECT_NE(std::memchr(module.info.SerNo, '\0', sizeof module.info.SerNo), nullptr);
            EXPECT_NE(std::memchr(module.info.RevNo, '\0', sizeof module.info.RevNo), nullptr);
        }
    }
    for (const FaultSetup& fault : s.faults)
        EXPECT_NE(fault.result, 0u);
    // A fault in time addresses what the scenario has.
    for (const TimedFaultSetup& fault : s.timedFaults) {
        // Has to be an ASSERT, since the next line indexes with this value; the same holds for the
        // module below.
        ASSERT_LT(fault.bus, s.buses.size());
        const BusSetup& bus = s.buses[fault.bus];
        if (fault.module) {
            ASSERT_LT(*fault.module, bus.modules.size());
            if (fault.channel) {
                EXPECT_LT(*fault.channel, bus.modules[*fault.module].channels.size());
            }
        }
        // Checked apart from the branches above, which look at the channel only where a module is
        // given.
        EXPECT_FALSE(fault.channel && !fault.module);
        EXPECT_GE(fault.at, 0);
        EXPECT_TRUE(!fault.duration || *fault.duration > 0);
    }
}

TEST(ScenarioReaderFuzz, EveryInputEndsInALimitedScenarioOrANamedFault) {
    const std::vector<std::string> seeds = SeedFiles();
    ASSERT_FALSE(seeds.empty());
    tarvex::testing::FuzzRun run(3);
    std::uint64_t caseSeed = 0;
    while (run.next(&caseSeed)) {
        SCOPED_TRACE(tarvex::testing::CaseName(caseSeed));
        Mutator mutator(caseSeed);
        // The modulo maps any 64-bit case seed onto a seed text.
        const std::string text = mutator.mutate(seeds[caseSeed % seeds.size()], seeds);
        ScenarioResult result;
        try {
            result = parseScenario(text, "fuzz.txt");
        } catch (const std::exception& e) {
            // Caught here so that the failure is reported with the case name from the trace;
            // result holds nothing of this input then, so the loop ends.
            ADD_FAILURE() << "exception out of the reader: " << e.what();
            break;
        }
        if (const auto* error = std::get_if<ScenarioError>(&result)) {
            const std::string message = error->message();
            // rfind with position 0 can match only at the start, which makes this a test for a
            // prefix.
            EXPECT_EQ(message.rfind("tarvex-sim: fuzz.txt", 0), 0u) << message;
            EXPECT_TRUE(Printable(message)) << message;
            EXPECT_GE(error->line, 0);
            EXPECT_LE(error->line, Lines(text)) << message;
        } else {
            ExpectWithinLimits(std::get<Scenario>(result));
        }
        // Stops at the first failing case, so that the output ends with the one to replay.
        if (::testing::Test::HasFailure())
            break;
    }
    std::printf("fuzz run: %llu cases\n", static_cast<unsigned long long>(run.cases()));
}

}  // namespace
}  // namespace tarvex::sim
