// tarvexdiag started on a scenario file the simulated library cannot use: the
// user gets the library's "Not Possible" in a message box instead of a silent
// empty tree, and the trace names the file and the reason.
#include "ModalWindowProbe.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;
using e2e::DiagDriver;

// Decides what the test puts at the scenario path: a file with the row's bytes, a folder of that
// name, or nothing at all.
enum class Kind { Text, Directory, Missing };

struct BadFile {
    const wchar_t* name;
    Kind kind;
    // Written for Kind::Text only. The "empty" row is still a file, of zero bytes, which sets it
    // apart from "missing".
    std::string bytes;
};

// The binary row needs its s suffix: built from a plain literal, the string would end at the first
// embedded zero, after three bytes.
const BadFile kBadFiles[] = {
    {L"garbage", Kind::Text, "this is no scenario\r\nat all = \r\n"},
    {L"binary", Kind::Text, "MZ\x90\0\3\0\0\0\4\0\0\0\xff\xff\0\0\xb8\0\0\0\0\0\0\0@\0\x1a\n\x80\xfe"s},
    {L"empty", Kind::Text, ""},
    {L"directory", Kind::Directory, ""},
    {L"missing", Kind::Missing, ""},
};

TEST(BadScenario, EveryKindGivesNotPossibleAndTheReasonInTheTrace) {
    for (const BadFile& bad : kBadFiles) {
        SCOPED_TRACE(e2e::Narrow(bad.name));
        const auto folder = e2e::MakeProgramFolder(std::wstring(L"badscenario-") + bad.name, true, true);
        const std::wstring scenario = folder.path + L"\\scenario-" + bad.name;
        const std::wstring trace = folder.path + L"\\trace.txt";
        // A leftover may be a file or a folder, so both removals are tried and the unsuited one
        // simply fails. A leftover would spoil the "missing" row and make CreateDirectoryW fail.
        DeleteFileW(scenario.c_str());
        RemoveDirectoryW(scenario.c_str());
        if (bad.kind == Kind::Text) {
            e2e::WriteTextFile(scenario, bad.bytes);
        } else if (bad.kind == Kind::Directory) {
            ASSERT_TRUE(CreateDirectoryW(scenario.c_str(), nullptr));
        }

        const auto started = e2e::StartTraced(folder, scenario, trace);
        DiagDriver& program = *started;
        program.WaitForWindow();
        const std::vector<std::wstring> messages = program.TakeMessages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find(L"Unvorhergesehener Fehler im Modul <Tarvex>"), std::wstring::npos);
        EXPECT_NE(messages[0].find(L"Function: Not Possible"), std::wstring::npos) << e2e::Narrow(messages[0]);
        EXPECT_TRUE(program.ReadTree().empty());
        EXPECT_EQ(program.StatusPaneText(0), L" State: Bus Error");
        EXPECT_EQ(program.Close(), 0u);

        const std::vector<std::string> lines = e2e::TraceLines(trace);
        ASSERT_GE(lines.size(), 2u);
        // rfind with position 0 can match only at the start of the line, so a result of 0 means
        // the line begins with this text.
        EXPECT_EQ(lines[0].rfind("# tarvex-sim: " + e2e::Narrow(scenario), 0), 0u) << lines[0];
        EXPECT_GT(lines[0].size(), ("# tarvex-sim: " + e2e::Narrow(scenario) + ": ").size());  // and why
        EXPECT_EQ(lines[1], "FindBusSystems(&?) = 7");
    }
}

}  // namespace
