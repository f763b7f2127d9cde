// The set-up file reader on random damage to a good file: it never crashes, a
// refusal names a line of the input and shows no raw byte, and whatever it accepts
// it reads back the same once written again.
#include "FuzzRun.h"
#include "config/SetUpFileReader.h"
#include "config/SetUpFileWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

// Has to be a file the reader accepts, with values at the edges of what it takes: channel 9,
// K-factors 100 and 1.4e-45 (the smallest float above zero), shunt value 1000. Module 1 has a type
// whose sensor type is fixed, so its channel has no such line.
const std::string kSeed =
    "# a rig\nformat = 1\nprogram = 1.0\ndate = 2027-01-04\n[bus]\nbuffer size = 1000\nmeasure rate = 50 Hz\n"
    "[module 0]\nserial number = SN\\x201\ntype = RM-230\nsupply voltage = 5 V\nids filter frequency = 10 Hz\n"
    "filter frequency = 10\nshunt value = -1e-3\n[module 0 channel 0]\nsensor type = DC 10 V\nk-factor = 2.05\n"
    "active for measurement = yes\n[module 0 channel 9]\nsensor type = S/G Fullbridge\nk-factor = 100\n"
    "active for measurement = no\n[module 1]\nserial number = SN2\ntype = RM-210\nsupply voltage = 0.5 V\n"
    "ids filter frequency = 0.60 Hz\nfilter frequency = 1e4\nshunt value = 1000\n[module 1 channel 2]\n"
    "k-factor = 1.4e-45\nactive for measurement = no\n";

// Pieces that make a damaged file interesting.
const char* const kPieces[] = {"\n",
                               "[",
                               "]",
                               "=",
                               " ",
                               "\\x",
                               "\\",
                               "\r",
                               "\t",
                               "\xef\xbb\xbf",
                               "\xc3",
                               "\0",
                               "#",
                               "9",
                               "-",
                               "e",
                               ".",
                               ",",
                               "yes",
                               "[module 0]",
                               "[bus]",
                               "format = 2\n",
                               "k-factor = ",
                               "\xff",
                               "[module 1 channel 0]\n"};

// Makes one to eight random edits: erase, insert a piece, overwrite a byte, or copy a stretch
// elsewhere. The generator is the only source of chance, so a seed brings back the same text with
// the same standard library.
std::string Damaged(std::mt19937_64& random) {
    std::string text = kSeed;
    const int edits = std::uniform_int_distribution<int>(1, 8)(random);
    for (int i = 0; i < edits; ++i) {
        // The end of the text is a possible position. Erase and insert accept it, but the
        // overwrite below has to check for it.
        const std::size_t at = std::uniform_int_distribution<std::size_t>(0, text.size())(random);
        switch (std::uniform_int_distribution<int>(0, 3)(random)) {
        case 0:
            text.erase(at, std::uniform_int_distribution<std::size_t>(1, 12)(random));
            break;
        case 1: {
            const std::size_t piece = std::uniform_int_distribution<std::size_t>(0, std::size(kPieces) - 1)(random);
            // Piece 11 is the NUL byte. As a C string it would end at once and insert nothing, so
            // it is built with its length. The index must follow if the order of kPieces changes.
            text.insert(at, piece == 11 ? std::string(1, '\0') : std::string(kPieces[piece]));
            break;
        }
        case 2:
            if (at < text.size()) {
                text[at] = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random));
            }
            break;
        default: {
            const std::size_t from = std::uniform_int_distribution<std::size_t>(0, text.size())(random);
            // substr makes its copy before the insertion starts, so taking the piece from the same
            // string does no harm.
            text.insert(at, text.substr(from, std::uniform_int_distribution<std::size_t>(1, 40)(random)));
            break;
        }
        }
    }
    return text;
}

TEST(SetUpFileReaderFuzz, DamagedFilesAreRefusedCleanlyOrReadConsistently) {
    // If the undamaged seed were refused, the run would mostly exercise refusals and prove little.
    ASSERT_TRUE(std::holds_alternative<diag::BusSetUp>(diag::ParseSetUpFile(kSeed, "seed")));
    tarvex::testing::FuzzRun run(3.0);
    std::uint64_t seed = 0;
    while (run.next(&seed)) {
        std::mt19937_64 random(seed);
        const std::string text = Damaged(random);
        const diag::SetUpFileResult read = diag::ParseSetUpFile(text, "fuzz.setup");
        if (const auto* error = std::get_if<diag::SetUpFileError>(&read)) {
            const auto lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
            ASSERT_LE(error->line, lines) << tarvex::testing::CaseName(seed);
            const std::string message = error->Message();
            // Without the cast, a byte such as 0xC3 would be negative where char is signed and
            // would wrongly count as a control character.
            ASSERT_TRUE(std::none_of(message.begin(), message.end(),
                                     [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
                << tarvex::testing::CaseName(seed) << ": " << message;
            continue;
        }
        // The damaged text itself is no yardstick, since comments, blanks and section order may
        // differ from what the writer produces. The first writing brings it into the writer's
        // form, and a second round must then give the same bytes.
        const std::string written = diag::SetUpFileText(std::get<diag::BusSetUp>(read));
        const diag::SetUpFileResult again = diag::ParseSetUpFile(written, "again.setup");
        // The error is fetched only when the assertion fails; on success std::get would throw.
        ASSERT_TRUE(std::holds_alternative<diag::BusSetUp>(again))
            << tarvex::testing::CaseName(seed) << ": " << std::get<diag::SetUpFileError>(again).Message() << "\n"
            << written;
        ASSERT_EQ(diag::SetUpFileText(std::get<diag::BusSetUp>(again)), written) << tarvex::testing::CaseName(seed);
    }
    std::printf("fuzz run: %llu cases\n", static_cast<unsigned long long>(run.cases()));
}

}  // namespace
