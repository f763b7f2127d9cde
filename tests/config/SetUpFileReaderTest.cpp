// The reader refuses a whole file for its first fault, naming file, line and reason;
// what it accepts is what the writer wrote.
#include "config/SetUpFileReader.h"
#include "config/SetUpFileWriter.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

using diag::Setting;

const std::string kHeader = "format = 1\nprogram = 1.0\ndate = 2027-01-04 06:00:00\n";
const std::string kBus = "[bus]\nbuffer size = 1000\nmeasure rate = 50 Hz\n";
const std::string kModule =
    "[module 0]\nserial number = SN-1\ntype = RM-230\nsupply voltage = 5 V\nids filter frequency = 10 Hz\n"
    "filter frequency = 10\nshunt value = 1\n";
const std::string kChannel =
    "[module 0 channel 0]\nsensor type = DC 10 V\nk-factor = 2.05\nactive for measurement = yes\n";
const std::string kGood = kHeader + kBus + kModule + kChannel;

// kGood with one line replaced.
std::string With(const std::string& line, const std::string& replacement) {
    std::string text = kGood;
    const auto at = text.find(line);
    EXPECT_NE(at, std::string::npos) << line;
    return text.replace(at, line.size(), replacement);
}

struct HostileFile {
    const char* name;
    std::string text;
    int line;
    const char* reason;  // a part of it
};

const HostileFile kHostileFiles[] = {
    {"Empty", "", 0, "the file is empty"},
    {"OnlyComments", "# nothing\n\n", 0, "no \"format = 1\" line"},
    {"Binary",
     std::string("format = 1\n\x7f"
                 "ELF\0\0\x01",
                 16),
     2, "control character"},
    {"NulByte", kHeader + std::string("[bus]\0", 6), 4, "binary data (a NUL byte)"},
    {"NotUtf8", kHeader + "program = caf\xe9\n", 4, "not UTF-8"},
    {"OverlongUtf8", kHeader + "date = \xc0\xaf\n", 4, "not UTF-8"},
    {"TenMegabyteLine", kHeader + "date = " + std::string(10 * 1024 * 1024, 'x') + "\n", 4, "longer than 4096"},
    {"NewerVersion", "format = 2\n" + kBus, 1, "format version 2 is newer than this program reads (1)"},
    {"NoVersionFirst", kBus, 1, "a section before the \"format\" line"},
    {"OtherFirstKey", "measure rate = 50 Hz\n", 1, "the first line must be \"format = 1\""},
    {"BadVersion", "format = one\n", 1, "\"one\" is no format version"},
    {"UnknownHeaderKey", kHeader + "colour = red\n" + kBus, 4, "unknown key \"colour\" before the first section"},
    {"UnknownKey", With("buffer size = 1000\n", "buffer size = 1000\nzero value = 0\n"), 6,
     "unknown key \"zero value\" in [bus]"},
    {"DuplicateKey", With("shunt value = 1\n", "shunt value = 1\nshunt value = 2\n"), 14,
     "\"shunt value\" a second time"},
    {"DuplicateSection", kGood + kBus, 18, "a second [bus] section"},
    {"DuplicateSectionSpelledOtherwise", kGood + "[module 00]\n", 18, "a second [module 0] section"},
    {"UnknownSection", kGood + "[chart]\n", 18, "unknown section [chart]"},
    {"ModuleOutOfRange", kGood + "[module 127]\n", 18, "unknown section [module 127]"},
    {"ChannelOutOfRange", kGood + "[module 0 channel 10]\n", 18, "unknown section [module 0 channel 10]"},
    {"UnclosedSection", kHeader + "[bus\n", 4, "without its closing \"]\""},
    {"MalformedLine", With("buffer size = 1000\n", "buffer size 1000\n"), 5, "neither \"key = value\""},
    {"NoKey", With("buffer size = 1000\n", "= 1000\n"), 5, "without a key"},
    {"BufferSizeZero", With("buffer size = 1000", "buffer size = 0"), 5, "no whole number from 1 to 10000"},
    {"BufferSizeAboveTheProgramsBuffer", With("buffer size = 1000", "buffer size = 10001"), 5, "from 1 to 10000"},
    {"UnknownRate", With("measure rate = 50 Hz", "measure rate = 42 Hz"), 6, "\"42 Hz\" is none of \"300 Hz\""},
    {"RateAsCode", With("measure rate = 50 Hz", "measure rate = 5"), 6, "is none of"},
    {"SupplyOutOfTable", With("supply voltage = 5 V", "supply voltage = 12 V"), 10, "\"12 V\" is none of"},
    {"KFactorZero", With("k-factor = 2.05", "k-factor = 0"), 16, "out of the library's range: above 0"},
    {"KFactorAboveRange", With("k-factor = 2.05", "k-factor = 100.00001"), 16, "out of the library's range"},
    {"KFactorUnderflowsToZero", With("k-factor = 2.05", "k-factor = 1e-50"), 16, "out of the library's range"},
    {"KFactorComma", With("k-factor = 2.05", "k-factor = 2,05"), 16, "is no number (\".\" is the decimal point)"},
    {"KFactorNotANumber", With("k-factor = 2.05", "k-factor = nan"), 16, "is no number"},
    {"KFactorHex", With("k-factor = 2.05", "k-factor = 0x1p1"), 16, "is no number"},
    {"FilterFrequencyInfinite", With("\nfilter frequency = 10\n", "\nfilter frequency = 1e39\n"), 12,
     "out of the library's range"},
    {"ShuntBeyondRange", With("shunt value = 1", "shunt value = -1000.1"), 13, "from -1000 to 1000"},
    {"FlagWord", With("active for measurement = yes", "active for measurement = on"), 17, "neither \"yes\" nor \"no\""},
    {"MissingSetting", With("shunt value = 1\n", ""), 7, "[module 0] lacks \"shunt value\""},
    {"MissingSerial", With("serial number = SN-1\n", ""), 7, "[module 0] lacks \"serial number\""},
    {"MissingBus", kHeader + kModule, 0, "no [bus] section"},
    {"ChannelBeforeModule", kHeader + kBus + kChannel, 7, "before its module's section [module 0]"},
    {"SensorTypeOfAFixedModule", With("type = RM-230", "type = RM-210"), 15, "whose sensor type cannot be chosen"},
    {"UnknownType", With("type = RM-230", "type = RM-999"), 9, "no amplifier type"},
    {"DuplicateSerial", kGood + "[module 1]\nserial number = SN-1\n", 19, "serial number SN-1 is given to two modules"},
    {"SerialTooLong", With("serial number = SN-1", "serial number = " + std::string(21, 'S')), 8, "longer than 20"},
    {"BrokenEscape", With("serial number = SN-1", "serial number = SN\\q"), 8, "a broken escape"},
};

// GoogleTest finds this through the namespace of HostileFile and prints the name; otherwise it
// would dump the bytes of the struct.
void PrintTo(const HostileFile& file, std::ostream* out) { *out << file.name; }

class HostileFiles : public ::testing::TestWithParam<HostileFile> {};

TEST_P(HostileFiles, AreRefusedWholeWithLineAndReason) {
    const HostileFile& file = GetParam();
    // The second argument is only the name that errors carry; the text comes from memory.
    const diag::SetUpFileResult read = diag::ParseSetUpFile(file.text, "rig.setup");
    const auto* error = std::get_if<diag::SetUpFileError>(&read);
    // Stops here if the text was accepted, since the checks below dereference the pointer.
    ASSERT_NE(error, nullptr) << "accepted";
    EXPECT_EQ(error->file, "rig.setup");
    EXPECT_EQ(error->line, file.line) << error->reason;
    // Only a part of the reason is compared, so the wording around it may change without touching
    // the table.
    EXPECT_NE(error->reason.find(file.reason), std::string::npos) << error->reason;
    // The whole message is checked, because reasons quote pieces of the input. The cast keeps
    // bytes from 0x80 on from counting as negative.
    for (const char byte : error->Message()) {
        EXPECT_GE(static_cast<unsigned char>(byte), 0x20) << "a raw byte of the file in the message";
    }
}

INSTANTIATE_TEST_SUITE_P(SetUpFileReader, HostileFiles, ::testing::ValuesIn(kHostileFiles),
                         test_names::NamedBy([](const HostileFile& c) { return c.name; }));

// Covers the freedoms of a file written by hand. The [bus] section may come last, but a channel
// still has to follow its module, and the last line needs no line end.
TEST(SetUpFileReader, ReadsWhatAPersonMayWrite) {
    // A byte order mark, CR LF, comments, blanks and tabs, sections in any order.
    const std::string text =
        "\xEF\xBB\xBF# kept for rig 2\r\nformat = 1\r\n\r\n[module 0]\r\n"
        "\tserial number =  SN-\\x20\\\\1 \r\ntype = 5104\r\nsupply voltage=0.5 V\r\n"
        "ids filter frequency = 0.60 Hz\r\nfilter frequency = 1e4\r\nshunt value = -1000\r\n"
        "; a comment too\r\n[module 0 channel 3]\r\nsensor type = S/G Quarterbridge 3-Wire 120 Ohms\r\n"
        "k-factor = 1.17549435e-38\r\nactive for measurement = no\r\n"
        "[bus]\r\nmeasure rate = 18.75 Hz\r\nbuffer size = 1";
    const diag::SetUpFileResult read = diag::ParseSetUpFile(text, "hand.setup");
    ASSERT_TRUE(std::holds_alternative<diag::BusSetUp>(read)) << std::get<diag::SetUpFileError>(read).Message();
    const diag::BusSetUp& setUp = std::get<diag::BusSetUp>(read);
    // The buffer size is kept as the number written, whereas "18.75 Hz" is kept as its code, 10.
    EXPECT_EQ(setUp.settings, (diag::Settings{{Setting::BufferSize, 1}, {Setting::MeasureRate, 10}}));
    ASSERT_EQ(setUp.modules.size(), 1u);
    // Plain blanks around the value are dropped, while the escaped one stays: \x20 gives a space
    // and the doubled backslash gives one.
    EXPECT_EQ(setUp.modules[0].serial, "SN- \\1");
    // The type may be given as a number instead of a name such as RM-230.
    EXPECT_EQ(setUp.modules[0].type, 5104);
    // Voltage and IDS filter frequency become codes, 18 for "0.5 V" and 922 for "0.60 Hz". The
    // other two stay numbers: 1e4 is 10000, and -1000 is the lowest shunt value allowed.
    EXPECT_EQ(setUp.modules[0].settings, (diag::Settings{{Setting::SupplyVoltage, 18},
                                                         {Setting::IdsFilterFrequency, 922},
                                                         {Setting::FilterFrequency, 10000},
                                                         {Setting::ShuntValue, -1000}}));
    ASSERT_EQ(setUp.modules[0].channels.size(), 1u);
    EXPECT_EQ(setUp.modules[0].channels[0].channel, 3);
    // The K-factor is read as a float and then held as a double, so the expected value takes the
    // same way. The double nearest to the decimal text would differ from it.
    EXPECT_EQ(setUp.modules[0].channels[0].settings,
              (diag::Settings{{Setting::SensorType, 371},
                              {Setting::KFactor, static_cast<double>(1.17549435e-38f)},
                              {Setting::ActiveForMeasurement, 0}}));
}

TEST(SetUpFileReader, ReadsBackWhatTheWriterWroteByteForByte) {
    const diag::SetUpFileResult read = diag::ParseSetUpFile(kGood, "good.setup");
    ASSERT_TRUE(std::holds_alternative<diag::BusSetUp>(read));
    diag::BusSetUp setUp = std::get<diag::BusSetUp>(read);
    // The length of 7 covers the whole literal: S, 0xE9, a space, 0x01, N, a backslash and a
    // space.
    setUp.modules[0].serial = std::string("S\xe9 \x01N\\ ", 7);  // the library's bytes, any of them
    const std::string written = diag::SetUpFileText(setUp);
    // The space inside stays plain, but the last one is written as \x20, because the reader would
    // drop a plain blank at the end. The backslash is doubled so that it does not start an escape.
    EXPECT_NE(written.find("serial number = S\\xE9 \\x01N\\\\\\x20\n"), std::string::npos) << written;
    const diag::SetUpFileResult again = diag::ParseSetUpFile(written, "again.setup");
    ASSERT_TRUE(std::holds_alternative<diag::BusSetUp>(again)) << std::get<diag::SetUpFileError>(again).Message();
    // Comparing the written texts covers each setting at once, including the odd serial number.
    EXPECT_EQ(diag::SetUpFileText(std::get<diag::BusSetUp>(again)), written);
}

// Uses a real file, because the limit is checked in ReadSetUpFile and not on a text in memory.
TEST(SetUpFileReader, RefusesAFileTooLargeBeforeReadingIt) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "tarvex-large.setup";
    {
        // The inner block closes the stream, so the byte is on disk before the reader opens the
        // file.
        std::ofstream file(path, std::ios::binary);
        // Seeking to the limit and putting one byte gives a file one byte larger than allowed, the
        // smallest that must be refused, without writing all the bytes before it.
        file.seekp(static_cast<std::streamoff>(diag::kLargestSetUpFile));
        file.put('\n');
    }
    const diag::SetUpFileResult read = diag::ReadSetUpFile(path, "large.setup");
    // Removed before the assertions, so a failing one leaves no large file behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(std::holds_alternative<diag::SetUpFileError>(read));
    // The message names no line, since the refusal concerns the file as a whole.
    EXPECT_EQ(std::get<diag::SetUpFileError>(read).Message(), "large.setup: larger than 16 MB: this is no set-up file");
}

TEST(SetUpFileReader, SaysWhenTheFileCannotBeRead) {
    // The first argument is the path to open, the second the name shown to the user; the message
    // has to carry the second.
    const diag::SetUpFileResult read = diag::ReadSetUpFile("/nonexistent/rig.setup", "rig.setup");
    ASSERT_TRUE(std::holds_alternative<diag::SetUpFileError>(read));
    // Only the start of the message is compared; what follows it is left open.
    EXPECT_EQ(std::get<diag::SetUpFileError>(read).Message().rfind("rig.setup: cannot be read", 0), 0u);
}

}  // namespace
