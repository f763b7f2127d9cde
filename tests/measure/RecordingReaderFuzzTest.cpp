// The values file's reader against mutated files of the program's own recorder,
// under AddressSanitizer and UBSan, mutated byte and line wise with the format's
// own tokens. Every input must be read with one value per row for each column kept,
// or refused on a line of the input with a reason that shows no raw bytes. A few
// seconds in the test command; TARVEX_FUZZ_SECONDS, TARVEX_FUZZ_SEED and
// TARVEX_FUZZ_CASE (tests/support/FuzzRun.h).
#include "FuzzRun.h"
#include "RecordedFiles.h"
#include "measure/RecordingInformation.h"
#include "measure/RecordingReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

// One generator, seeded with the case's seed, makes every choice: the mutations in Mutate and,
// through Pick, the block size the test draws afterwards. The same seed on the same standard
// library therefore replays the same case, as long as the order and number of draws stay as they
// are.
class Mutator {
public:
    explicit Mutator(std::uint64_t seed) : random_(seed) {}

    std::string Mutate(std::string text) {
        // One to six mutations, as Pick(6) gives 0 to 5. They stack: each one works on the text
        // the one before it left, so a token can be inserted and then cut in half.
        for (std::uint64_t n = 1 + Pick(6); n > 0; --n) {
            MutateOnce(text);
        }
        return text;
    }

    // A number from 0 to n - 1. Zero needs its own answer, since n - 1 would wrap round to the
    // largest 64-bit number and give an index far outside the text.
    std::uint64_t Pick(std::uint64_t n) {
        return n == 0 ? 0 : std::uniform_int_distribution<std::uint64_t>(0, n - 1)(random_);
    }

private:
    // Held as std::string and not as bare literals, so that the token of one NUL keeps its length
    // of 1; read as a C string it would be empty.
    static inline const std::string kTokens[] = {",",
                                                 "\r\n",
                                                 "\n",
                                                 "\r",
                                                 "\"",
                                                 "\"\"",
                                                 "Time (s)",
                                                 "Sample",
                                                 "Module ",
                                                 " Channel ",
                                                 " (V)",
                                                 "(",
                                                 ")",
                                                 "-",
                                                 ".",
                                                 "e",
                                                 "e-45",
                                                 "1e39",
                                                 "inf",
                                                 "nan",
                                                 "-0",
                                                 "nan(1)",
                                                 "0x1p3",
                                                 "+1",
                                                 "Gap",
                                                 "Item,Value",
                                                 std::string(1, '\0'),
                                                 "\xff",
                                                 "99999999999999999999"};

    void MutateOnce(std::string& text) {
        // The end of the text counts as a place too, hence the + 1: insert, erase and substr all
        // accept a position equal to the size and throw for one beyond it.
        const std::size_t at = Pick(text.size() + 1);
        switch (Pick(6)) {
        case 0:
            if (!text.empty()) {
                text[Pick(text.size())] = static_cast<char>(Pick(256));
            }
            break;
        case 1:
            text.insert(at, kTokens[Pick(std::size(kTokens))]);
            break;
        case 2:
            text.erase(at, Pick(40));
            break;
        case 3:
            // substr makes a copy first, so the text can be inserted into itself. Up to 299
            // characters come back a second time, enough to repeat cells, rows or parts of the
            // header.
            text.insert(at, text.substr(Pick(text.size() + 1), Pick(300)));
            break;
        case 4:
            // A run of up to 59 equal characters. Pick(5) reaches the comma, the 0, the point, CR
            // and LF, but not the literal's closing NUL.
            text.insert(at, std::string(Pick(60), ",0.\r\n"[Pick(5)]));
            break;
        default:
            // Cuts the text at any place, as a recording that ended early; at 0 it leaves an empty
            // file.
            text = text.substr(0, at);
            break;
        }
    }

    std::mt19937_64 random_;
};

// Plain ASCII only. A byte from 0x80 up fails whichever way the platform's char goes: negative it
// is below 0x20, positive it is above 0x7e.
bool Printable(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
}

// One more than the line feeds, so an empty text has one line and a final line feed opens another.
// That makes it the upper bound for the line a refusal may name.
std::uint64_t Lines(const std::string& text) {
    return 1 + static_cast<std::uint64_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(RecordingReaderFuzz, EveryInputIsReadWholeOrRefusedOnALine) {
    // Recorded once and mutated afresh for each case. The unit with a comma puts a quoted field
    // into the header, and the last channel has no unit at all.
    const fake::RecordedFile seed =
        fake::RecordWithTheRecorder({{{0, 0, " mV/V"}, {0, 1, " N,m"}, {3, 9, ""}}, 2, 40, {{1, {1, 6}}}, 11});
    tarvex::testing::FuzzRun run(3);
    std::uint64_t caseSeed = 0;
    while (run.next(&caseSeed)) {
        SCOPED_TRACE(tarvex::testing::CaseName(caseSeed));
        Mutator mutator(caseSeed);
        // Seeds divisible by 4 go to the information file, the others to the values file. Seed 8
        // reads the information; seed 7 reads values, and as 7 % 3 is 1 it checks the kept cells
        // only.
        const bool info = caseSeed % 4 == 0;
        const std::string text = mutator.Mutate(info ? seed.info : seed.values);
        // Blocks of 1 to 512 bytes, so a block's end can fall inside a number, a quoted field or a
        // CR LF.
        const std::size_t block = 1 + mutator.Pick(512);
        diag::MemoryBytes bytes(text);
        if (info) {
            diag::ReadRefusal refusal;
            if (!diag::ReadRecordingInformation(bytes, refusal)) {
                EXPECT_LE(refusal.line, Lines(text));
            }
        } else {
            // The seed file has three channels, so index 5 asks for a column that is not there
            // unless a mutation adds some.
            const std::vector<std::size_t> keep{0, 2, 5};
            const auto check = caseSeed % 3 == 1 ? diag::CellCheck::KeptOnly : diag::CellCheck::Every;
            const diag::RecordingRead read = diag::ReadRecording(bytes, keep, {}, check, block);
            if (read.outcome == diag::ReadOutcome::Refused) {
                const std::string message = diag::RefusalText("fuzz.csv", read.refusal);
                EXPECT_TRUE(Printable(message)) << message;
                EXPECT_LE(read.refusal.line, Lines(text)) << message;
            } else {
                ASSERT_EQ(read.outcome, diag::ReadOutcome::Read);
                const diag::RecordingContents& contents = read.contents;
                EXPECT_FALSE(contents.columns.empty());
                for (const auto& values : contents.values) {
                    EXPECT_EQ(values.size(), contents.times.size());
                }
                EXPECT_TRUE(std::is_sorted(contents.times.begin(), contents.times.end()));
            }
        }
        // A failed EXPECT does not leave the loop by itself. Stopping here keeps the first failing
        // case, named by the trace, from being buried under later ones.
        if (::testing::Test::HasFailure()) {
            break;
        }
    }
    std::printf("fuzz run: %llu cases\n", static_cast<unsigned long long>(run.cases()));
}

}  // namespace
