// Texts in and out of TarvexAuto under the ANSI code page of the process, which Wine takes
// from the locale (LC_ALL): run once each under 1252, 932 and 65001 on scenarios/texts.txt.
// A name that the code page cannot carry exactly never reaches the library.
#include "DispatchArguments.h"
#include "DispatchFixture.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <string>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The enumerators index the columns of the tables below, so their order is the order of the
// expected texts. kCodePages is the number of columns and not a page.
enum CodePage { k1252, k932, k65001, kCodePages };

// An unset variable, text that is no number, or a page not listed here selects the column of 1252.
// The first test then compares that choice with the real code page.
CodePage ThisCodePage() {
    const char* expected = std::getenv("TARVEX_CODE_PAGE");
    const UINT codePage = expected ? std::strtoul(expected, nullptr, 10) : 0;
    return codePage == 932 ? k932 : codePage == 65001 ? k65001 : k1252;
}

UINT Number(CodePage page) {
    // Same order as CodePage; kCodePages itself would index past the end.
    const UINT numbers[] = {1252, 932, 65001};
    return numbers[page];
}

class TextConversionTest : public DispatchTest {
protected:
    CodePage page = ThisCodePage();
};

// If this fails, mismatches in the other tests may simply come from reading the wrong column.
TEST_F(TextConversionTest, TheProcessRunsUnderTheCodePageOfItsLocale) {
    EXPECT_EQ(GetACP(), Number(page)) << "LC_ALL=" << (std::getenv("LC_ALL") ? std::getenv("LC_ALL") : "");
}

// The nets of scenarios/texts.txt as each code page reads their bytes.
const wchar_t* const kNetNames[][kCodePages] = {
    {L"CAN1", L"CAN1", L"CAN1"},
    {L"Pr\u00fc"
     L"fstand",
     L"Pr\u30fb"
     L"stand",
     L"Pr\ufffd"
     L"fstand"},
    {L"Pr\u00c3\u00bc"
     L"fstand",
     L"Pr\uff83\uff7c"
     L"fstand",
     L"Pr\u00fc"
     L"fstand"},
    {L"\u0152v\u2018\u00aa", L"\u8a08\u6e2c", L"\ufffdv\ufffd\ufffd"},
    {L"\u20ac"
     L"1",
     L"\u0080"
     L"1",
     L"\ufffd"
     L"1"},
    {L"\u00e2\u201a\u00ac"
     L"1",
     L"\u7ac4\uff6c"
     L"1",
     L"\u20ac"
     L"1"},
    {L"\u00e8\u00a8\u02c6\u00e6\u00b8\u00ac", L"\u96aa\u57df\uff78\uff6c", L"\u8a08\u6e2c"},
};

TEST_F(TextConversionTest, NetNamesComeOutThroughTheCodePage) {
    // The row number is the net index. Row 1 shows how one byte string splits: 0xFC is a letter in
    // 1252; in 932 it leads a two-byte character and swallows the following f; in UTF-8 it is
    // invalid and becomes U+FFFD, while the f survives.
    for (ULONG net = 0; net < std::size(kNetNames); ++net) {
        Text name;
        // Starting from ER_Can shows that the ER_Ok below was really written.
        eErrors code = ER_Can;
        ASSERT_EQ(tarvex->GetNetName(0, net, name.out(), &code), S_OK);
        EXPECT_EQ(code, ER_Ok);
        EXPECT_EQ(name.str(), kNetNames[net][page]) << "net " << net << ": " << Utf8(name.str());
    }
}

TEST_F(TextConversionTest, RecordTextsComeOutThroughTheCodePage) {
    bringUpBus0();
    const wchar_t* const serials[] = {L"SN-\u00fc", L"SN-\u30fb", L"SN-\ufffd"};
    const wchar_t* const revisions[] = {
        L"\u00e2\u201a\u00ac"
        L"1",
        L"\u7ac4\uff6c"
        L"1",
        L"\u20ac"
        L"1"};
    // The two bytes 0x81 0x8B before the C are two characters in 1252, the degree sign in 932 and
    // two invalid bytes in UTF-8.
    const wchar_t* const units[] = {
        L"\u0081\u2039"
        L"C",
        L"\u00b0"
        L"C",
        L"\ufffd\ufffd"
        L"C"};
    tagModuleInf_atl module{};
    tagChannelInf_atl channel{};
    eErrors code = ER_Can;
    ASSERT_EQ(tarvex->GetModuleInformation(0, 0, &module, &code), S_OK);
    ASSERT_EQ(code, ER_Ok);
    EXPECT_EQ(std::wstring(module.strSerNo), serials[page]) << Utf8(module.strSerNo);
    EXPECT_EQ(std::wstring(module.strRevNo), revisions[page]) << Utf8(module.strRevNo);
    ASSERT_EQ(tarvex->GetChannelInformation(0, 0, 0, &channel, &code), S_OK);
    EXPECT_EQ(std::wstring(channel.strMeasureUnit), units[page]) << Utf8(channel.strMeasureUnit);
    // The strings in a returned record belong to the caller, who frees them one by one.
    SysFreeString(module.strSerNo);
    SysFreeString(module.strRevNo);
    SysFreeString(channel.strMeasureUnit);
}

// A name and what reaches the library under each code page: the traced call, or nothing.
struct InitCase {
    const wchar_t* name;
    UINT length;  // of the BSTR, which may hold a NUL
    // Null stands for a refused name, where the library sees no call.
    const char* traced[kCodePages];
};

// The number after "=" is the library's own result: 0 where the net is found, 2 where the name
// arrived intact but fits no net. The plain "?" must pass, so a question mark in the converted
// text is no proof of a failed conversion. The last row is a lone surrogate, which UTF-8 cannot
// express either.
const InitCase kInitCases[] = {
    {L"CAN1", 4, {"Init(0, \"CAN1\") = 0", "Init(0, \"CAN1\") = 0", "Init(0, \"CAN1\") = 0"}},
    {L"?", 1, {"Init(0, \"?\") = 2", "Init(0, \"?\") = 2", "Init(0, \"?\") = 2"}},
    {L"Pr\u00fc"
     L"fstand",
     9,
     {"Init(0, \"Pr\xfc"
      "fstand\") = 0",
      nullptr,
      "Init(0, \"Pr\xc3\xbc"
      "fstand\") = 0"}},
    {L"\u8a08\u6e2c", 2, {nullptr, "Init(0, \"\x8c\x76\x91\xaa\") = 0", "Init(0, \"\xe8\xa8\x88\xe6\xb8\xac\") = 0"}},
    {L"\u20ac"
     L"1",
     2,
     {"Init(0, \"\x80"
      "1\") = 0",
      nullptr,
      "Init(0, \"\xe2\x82\xac"
      "1\") = 0"}},
    // Best fit would make these "CAN1" under 1252: another net than the caller named.
    {L"\uff23\uff21\uff2e"
     L"1",
     4,
     {nullptr,
      "Init(0, \"\x82\x62\x82\x60\x82\x6d"
      "1\") = 2",
      "Init(0, \"\xef\xbc\xa3\xef\xbc\xa1\xef\xbc\xae"
      "1\") = 2"}},
    {L"\u0106"
     L"AN1",
     4,
     {nullptr, nullptr,
      "Init(0, \"\xc4\x86"
      "AN1\") = 2"}},
    {L"CAN1\0"
     L"Backup",
     11,
     {nullptr, nullptr, nullptr}},
    {L"\xd800"
     L"CAN1",
     5,
     {nullptr, nullptr, nullptr}},
};

TEST_F(TextConversionTest, InitPassesOnlyNamesThatConvertExactly) {
    for (const InitCase& c : kInitCases) {
        eErrors code = ER_Can;
        tarvex->Exit(0, &code);
        // Empties the trace, so that the checks below see what Init adds and not the call to Exit.
        trace.newCalls();
        // The explicit length carries an embedded NUL along: 4 + 1 + 6 = 11 for the name with
        // "Backup". Cut at the NUL it would silently name CAN1.
        BSTR name = SysAllocStringLen(c.name, c.length);
        // Exit has had the variable too, so it is set again; otherwise an untouched code could not
        // be told from a written one.
        code = ER_Can;
        const HRESULT hr = tarvex->Init(0, name, &code);
        const char* traced = c.traced[page];
        if (traced) {
            // S_OK says that the call reached the library, even when the library answered 2.
            EXPECT_EQ(hr, S_OK) << traced;
            EXPECT_THAT(trace.newCalls(), ElementsAre(traced));
        } else {
            EXPECT_EQ(hr, E_INVALIDARG) << Utf8(std::wstring(c.name, c.length));
            EXPECT_EQ(code, ER_Can) << "no code is written";
            EXPECT_THAT(trace.newCalls(), IsEmpty()) << Utf8(std::wstring(c.name, c.length));
        }
        SysFreeString(name);
    }
}

TEST_F(TextConversionTest, AScriptGetsARunTimeErrorForANameThatDoesNotConvert) {
    Var name;
    name.vt = VT_BSTR;
    name.bstrVal = SysAllocStringLen(
        L"CAN1\0"
        L"Backup",
        11);
    Var result;
    EXCEPINFO exception{};
    // Through IDispatch the failed HRESULT does not come back directly: the caller gets
    // DISP_E_EXCEPTION and finds E_INVALIDARG in the scode of the exception record.
    EXPECT_EQ(invoke(6, {ByValue(0), Variable(&name)}, &result, nullptr, &exception), DISP_E_EXCEPTION);
    EXPECT_EQ(exception.scode, E_INVALIDARG);
    EXPECT_EQ(result.vt, VT_EMPTY);
    EXPECT_THAT(trace.newCalls(), IsEmpty());
}

}  // namespace
