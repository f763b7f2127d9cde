// The resources of TarvexAuto.dll: type library 1, string 100 and the version block.
#include "ITarvexMethods.h"
#include "ServerModule.h"
#include "TarvexAuto.h"

#include <gtest/gtest.h>
#include <wrl/client.h>

#include <deque>
#include <string>
#include <vector>

using Microsoft::WRL::ComPtr;

namespace {

// Takes over the BSTR: copies it by its stored length, so embedded NULs survive, and frees it. The
// argument must not be used afterwards. Null gives an empty string, and SysFreeString accepts
// null.
std::wstring Take(BSTR text) {
    std::wstring result = text ? std::wstring(text, SysStringLen(text)) : std::wstring();
    SysFreeString(text);
    return result;
}

// Cuts each character to one byte, which keeps ASCII intact; names and help texts in the expected
// tables are ASCII.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

struct Documentation {
    std::string name;
    std::string help;
};

// MEMBERID_NIL asks for the type itself, another id for one of its members. If the call fails, the
// pointers stay null and both texts come out empty, with the failure already recorded.
Documentation DocumentationOf(ITypeInfo* info, MEMBERID member) {
    BSTR name = nullptr, help = nullptr;
    EXPECT_EQ(info->GetDocumentation(member, &name, &help, nullptr, nullptr), S_OK);
    return {Narrow(Take(name)), Narrow(Take(help))};
}

// Spells a type as the expected tables do, following pointers and references until a basic or
// named type is reached. A pointer to the enumeration eErrors runs through VT_PTR and then
// VT_USERDEFINED and gives "eErrors*".
std::string TypeText(ITypeInfo* info, const TYPEDESC& type) {
    switch (type.vt) {
    case VT_PTR:
        return TypeText(info, *type.lptdesc) + "*";
    case VT_UI4:
        return "ULONG";
    case VT_I4:
        return "long";
    case VT_UI1:
        return "unsigned char";
    case VT_R4:
        return "float";
    case VT_BSTR:
        return "BSTR";
    case VT_VARIANT:
        return "VARIANT";
    case VT_HRESULT:
        return "HRESULT";
    case VT_USERDEFINED: {
        ComPtr<ITypeInfo> referenced;
        // A reference handle has meaning only for the type info that it came from, which is why
        // info is passed down through the recursion.
        EXPECT_EQ(info->GetRefTypeInfo(type.hreftype, &referenced), S_OK);
        return DocumentationOf(referenced.Get(), MEMBERID_NIL).name;
    }
    default:
        // An unlisted type still gives distinct text, so the comparison fails and shows its
        // number; VT_I2, for example, would give "vt2".
        return "vt" + std::to_string(type.vt);
    }
}

// "Name(type name, [out] type name, ...)" of one function, the return value left out.
std::string SignatureText(ITypeInfo* info, const FUNCDESC& function) {
    std::vector<BSTR> names(function.cParams + 1);
    UINT count = 0;
    EXPECT_EQ(info->GetNames(function.memid, names.data(), names.size(), &count), S_OK);
    std::string text = Narrow(Take(names[0])) + "(";
    std::string separator;
    for (SHORT p = 0; p < function.cParams; ++p) {
        const ELEMDESC& param = function.lprgelemdescParam[p];
        const std::string name = p + 1 < static_cast<SHORT>(count) ? Narrow(Take(names[p + 1])) : "";
        const USHORT flags = param.paramdesc.wParamFlags;
        if (flags & PARAMFLAG_FRETVAL) {
            EXPECT_EQ(name, "ulErrCode");
            EXPECT_EQ(TypeText(info, param.tdesc), "eErrors*");
            EXPECT_EQ(p, function.cParams - 1) << "the return value comes last";
            continue;
        }
        text.append(separator).append(flags & PARAMFLAG_FOUT ? "[out] " : "").append(TypeText(info, param.tdesc));
        text.append(" ").append(name);
        separator = ", ";
    }
    return text + ")";
}

class TypeLibraryTest : public ::testing::Test {
protected:
    // REGKIND_NONE reads the library straight from the DLL's resources without registering it.
    // These tests thus neither depend on the registry nor change it.
    void SetUp() override { ASSERT_EQ(LoadTypeLibEx(server.path().c_str(), REGKIND_NONE, &library), S_OK); }

    // Searches by name because a type may lack a GUID, as the records do. A name that is not found
    // is recorded as a failure and gives null; ASSERT macros are unavailable in a function that
    // returns a value.
    ComPtr<ITypeInfo> typeNamed(const char* name) {
        const UINT count = library->GetTypeInfoCount();
        for (UINT i = 0; i < count; ++i) {
            ComPtr<ITypeInfo> info;
            EXPECT_EQ(library->GetTypeInfo(i, &info), S_OK);
            if (DocumentationOf(info.Get(), MEMBERID_NIL).name == name)
                return info;
        }
        ADD_FAILURE() << "no type " << name;
        return nullptr;
    }

    // The type library is declared last and so is released first, before the DLL it was read from
    // is given up and the apartment is left.
    Apartment apartment;
    ServerModule server;
    ComPtr<ITypeLib> library;
};

TEST_F(TypeLibraryTest, LibraryIdentityVersionAndHelp) {
    TLIBATTR* attributes = nullptr;
    ASSERT_EQ(library->GetLibAttr(&attributes), S_OK);
    EXPECT_TRUE(IsEqualGUID(attributes->guid, LIBID_TarvexAutoLib));
    EXPECT_EQ(attributes->wMajorVerNum, 1);
    EXPECT_EQ(attributes->wMinorVerNum, 0);
    // The attribute block belongs to the type library; attributes is invalid from here on.
    library->ReleaseTLibAttr(attributes);

    BSTR name = nullptr, help = nullptr;
    // The index -1 asks for the documentation of the library itself instead of one of its types.
    ASSERT_EQ(library->GetDocumentation(-1, &name, &help, nullptr, nullptr), S_OK);
    EXPECT_EQ(Take(name), L"TarvexAutoLib");
    EXPECT_EQ(Take(help), L"TarvexAuto 1.0 Type Library");
}

TEST_F(TypeLibraryTest, CoclassTarvexHasITarvexAsDefault) {
    ComPtr<ITypeInfo> coclass;
    ASSERT_EQ(library->GetTypeInfoOfGuid(CLSID_Tarvex, &coclass), S_OK);
    EXPECT_EQ(DocumentationOf(coclass.Get(), MEMBERID_NIL).name, "Tarvex");
    EXPECT_EQ(DocumentationOf(coclass.Get(), MEMBERID_NIL).help, "Tarvex Class");
    TYPEATTR* attributes = nullptr;
    ASSERT_EQ(coclass->GetTypeAttr(&attributes), S_OK);
    EXPECT_EQ(attributes->cImplTypes, 1);
    // Without this flag, tools that read the type library would take the class for one that
    // clients cannot create.
    EXPECT_TRUE(attributes->wTypeFlags & TYPEFLAG_FCANCREATE);
    coclass->ReleaseTypeAttr(attributes);

    INT flags = 0;
    EXPECT_EQ(coclass->GetImplTypeFlags(0, &flags), S_OK);
    EXPECT_TRUE(flags & IMPLTYPEFLAG_FDEFAULT);
    HREFTYPE reference = 0;
    // A type info names related types by handle: one call fetches the handle, and the next
    // resolves it to a type info. The same pair of steps leads to the vtable side and to the base
    // interface in the next test.
    ASSERT_EQ(coclass->GetRefTypeOfImplType(0, &reference), S_OK);
    ComPtr<ITypeInfo> implemented;
    ASSERT_EQ(coclass->GetRefTypeInfo(reference, &implemented), S_OK);
    EXPECT_EQ(DocumentationOf(implemented.Get(), MEMBERID_NIL).name, "ITarvex");
}

TEST_F(TypeLibraryTest, ITarvexIsADualNonExtensibleInterfaceWithThirtyMethodsInOrder) {
    ComPtr<ITypeInfo> dispatchSide;
    // Looking up a dual interface by its GUID gives its dispatch view. The index -1 below leads to
    // the vtable view, where the methods show their HRESULT and the error code is still a
    // parameter marked as return value. SignatureText relies on that form.
    ASSERT_EQ(library->GetTypeInfoOfGuid(IID_ITarvex, &dispatchSide), S_OK);
    EXPECT_EQ(DocumentationOf(dispatchSide.Get(), MEMBERID_NIL).help, "ITarvex Interface");
    HREFTYPE vtableReference = 0;
    ASSERT_EQ(dispatchSide->GetRefTypeOfImplType(-1, &vtableReference), S_OK) << "dual";
    ComPtr<ITypeInfo> info;
    ASSERT_EQ(dispatchSide->GetRefTypeInfo(vtableReference, &info), S_OK);

    TYPEATTR* attributes = nullptr;
    ASSERT_EQ(info->GetTypeAttr(&attributes), S_OK);
    EXPECT_EQ(attributes->typekind, TKIND_INTERFACE);
    EXPECT_TRUE(attributes->wTypeFlags & TYPEFLAG_FDUAL);
    EXPECT_TRUE(attributes->wTypeFlags & TYPEFLAG_FOLEAUTOMATION);
    EXPECT_TRUE(attributes->wTypeFlags & TYPEFLAG_FNONEXTENSIBLE);
    // Counts the methods that ITarvex itself adds, without those of IDispatch. It is an ASSERT
    // because the loop below takes its bound from the table and not from the type library.
    ASSERT_EQ(attributes->cFuncs, std::size(kITarvexMethods));
    info->ReleaseTypeAttr(attributes);

    // For an interface, implemented type 0 is the one it derives from.
    HREFTYPE baseReference = 0;
    ASSERT_EQ(info->GetRefTypeOfImplType(0, &baseReference), S_OK);
    ComPtr<ITypeInfo> base;
    ASSERT_EQ(info->GetRefTypeInfo(baseReference, &base), S_OK);
    EXPECT_EQ(DocumentationOf(base.Get(), MEMBERID_NIL).name, "IDispatch");

    for (UINT i = 0; i < std::size(kITarvexMethods); ++i) {
        FUNCDESC* function = nullptr;
        ASSERT_EQ(info->GetFuncDesc(i, &function), S_OK);
        // Adds the expected signature to each failure message from this round, including those
        // raised inside the helper functions.
        SCOPED_TRACE(kITarvexMethods[i]);
        // Scripts and compiled clients bind to these numbers, so inserting or moving a method
        // breaks them. The ids run from 1 in vtable order: index 0 has id 1.
        EXPECT_EQ(function->memid, static_cast<MEMBERID>(i + 1));
        // IUnknown takes three places and IDispatch four, so the first own method is in place 7.
        // With pointers of four bytes, index 0 gives offset 28 and index 2 gives 36.
        EXPECT_EQ(function->oVft, static_cast<SHORT>((7 + i) * sizeof(void*))) << "after the seven of IDispatch";
        EXPECT_EQ(TypeText(info.Get(), function->elemdescFunc.tdesc), "HRESULT");
        EXPECT_EQ(SignatureText(info.Get(), *function), kITarvexMethods[i]);
        // The name is the part before the parenthesis, with its length taken from the expected
        // signature. If the signatures differ, the check above has already failed.
        const std::string name =
            SignatureText(info.Get(), *function).substr(0, std::string(kITarvexMethods[i]).find('('));
        EXPECT_EQ(DocumentationOf(info.Get(), function->memid).help, "method " + name);
        info->ReleaseFuncDesc(function);
    }
}

// Holds bare pointers, so that the expected tables can be written as literals. For members read
// from the type library, the text must be kept alive elsewhere.
struct Member {
    const char* name;
    LONG value;  // the value of an enumerator, the offset of a field
    // Empty for an enumerator, which has no type of its own to compare.
    const char* type;
};

// Reads enumerations and records alike, in the order of declaration. The total size goes out
// through size, which is written again by each call, so a check of it must come before the next
// one.
std::vector<Member> MembersOf(ITypeInfo* info, TYPEKIND kind, ULONG* size) {
    TYPEATTR* attributes = nullptr;
    EXPECT_EQ(info->GetTypeAttr(&attributes), S_OK);
    EXPECT_EQ(attributes->typekind, kind);
    *size = attributes->cbSizeInstance;
    // Copied before the release, because the attribute block may not be read afterwards.
    const WORD count = attributes->cVars;
    info->ReleaseTypeAttr(attributes);

    // push_back on a deque leaves existing elements where they are, so the pointers from c_str()
    // stay valid. A growing vector would move its strings and break them. Being static, the texts
    // outlive this call and last through the comparison.
    static std::deque<std::string> texts;  // keeps the names alive for the Member table
    std::vector<Member> members;
    for (WORD i = 0; i < count; ++i) {
        VARDESC* variable = nullptr;
        EXPECT_EQ(info->GetVarDesc(i, &variable), S_OK);
        texts.push_back(DocumentationOf(info, variable->memid).name);
        const char* name = texts.back().c_str();
        // The kind decides which part of the description is valid: an enumerator is a constant and
        // carries a value, a field carries its offset. The two share one union, so reading the
        // wrong one gives garbage.
        if (kind == TKIND_ENUM) {
            members.push_back({name, variable->lpvarValue->lVal, ""});
        } else {
            texts.push_back(TypeText(info, variable->elemdescVar.tdesc));
            members.push_back({name, static_cast<LONG>(variable->oInst), texts.back().c_str()});
        }
        info->ReleaseVarDesc(variable);
    }
    return members;
}

// The order counts as well as the content. The size check returns early, so the loop cannot run
// past a shorter list, and the string macros compare the text and not the pointers.
void ExpectMembers(const std::vector<Member>& actual, const std::vector<Member>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_STREQ(actual[i].name, expected[i].name);
        EXPECT_EQ(actual[i].value, expected[i].value) << expected[i].name;
        EXPECT_STREQ(actual[i].type, expected[i].type) << expected[i].name;
    }
}

TEST_F(TypeLibraryTest, EnumerationsCarryTheLibraryCodes) {
    ULONG size = 0;
    ExpectMembers(MembersOf(typeNamed("eErrors").Get(), TKIND_ENUM, &size), {{"ER_Ok", 0, ""},
                                                                             {"ER_WrongState", 1, ""},
                                                                             {"ER_InvalidNetIndex", 2, ""},
                                                                             {"ER_InvalidBusIndex", 3, ""},
                                                                             {"ER_InvalidModuleIndex", 4, ""},
                                                                             {"ER_InvalidChannelIndex", 5, ""},
                                                                             {"ER_ValueOutOfRange", 6, ""},
                                                                             {"ER_NotPossible", 7, ""},
                                                                             {"ER_WriteNotSuccessful", 8, ""},
                                                                             {"ER_Overflow", 9, ""},
                                                                             {"ER_Can", 10, ""}});
    // An enumeration takes four bytes, the size of a long for callers that pass it by pointer.
    EXPECT_EQ(size, 4u);
    ExpectMembers(MembersOf(typeNamed("eBusState").Get(), TKIND_ENUM, &size), {{"BS_Started", 0, ""},
                                                                               {"BS_Initializing", 1, ""},
                                                                               {"BS_Initialized", 2, ""},
                                                                               {"BS_ReadyForMeasurement", 3, ""},
                                                                               {"BS_MeasurementRunning", 4, ""},
                                                                               {"BS_Error", 5, ""}});
    // The values are positions in a list and not frequencies: 300 Hz is 0 and 1 Hz is 14. The last
    // enumerator, 15, equals the number of rates before it, so a new rate would shift it.
    ExpectMembers(MembersOf(typeNamed("eMeasureRates").Get(), TKIND_ENUM, &size), {{"MR_HERTZ_300", 0, ""},
                                                                                   {"MR_HERTZ_150", 1, ""},
                                                                                   {"MR_HERTZ_100", 2, ""},
                                                                                   {"MR_HERTZ_75", 3, ""},
                                                                                   {"MR_HERTZ_60", 4, ""},
                                                                                   {"MR_HERTZ_50", 5, ""},
                                                                                   {"MR_HERTZ_37Point5", 6, ""},
                                                                                   {"MR_HERTZ_30", 7, ""},
                                                                                   {"MR_HERTZ_25", 8, ""},
                                                                                   {"MR_HERTZ_20", 9, ""},
                                                                                   {"MR_HERTZ_18Point75", 10, ""},
                                                                                   {"MR_HERTZ_10", 11, ""},
                                                                                   {"MR_HERTZ_5", 12, ""},
                                                                                   {"MR_HERTZ_2", 13, ""},
                                                                                   {"MR_HERTZ_1", 14, ""},
                                                                                   {"MR_HERTZ_COUNT_ENTRIES", 15, ""}});
}

TEST_F(TypeLibraryTest, RecordsHaveTheirFieldsAtTheirOffsets) {
    ULONG size = 0;
    // Each field takes four bytes, strings included, since a BSTR is a pointer: strRevNo at 44
    // ends the record at 48. The offsets hold for a 32-bit layout; pointers of eight bytes would
    // move the second string and enlarge the record.
    ExpectMembers(MembersOf(typeNamed("tagModuleInf_atl").Get(), TKIND_RECORD, &size),
                  {{"lModuleIdx", 0, "long"},
                   {"lNodeId", 4, "long"},
                   {"lAPType", 8, "long"},
                   {"lDeviceErrorStatus", 12, "long"},
                   {"lModuleUpToDate", 16, "long"},
                   {"lIDSSuplyVoltage", 20, "long"},
                   {"lIDSFilterFrequency", 24, "long"},
                   {"lShuntChannel", 28, "long"},
                   {"fShuntValue", 32, "float"},
                   {"fFilterFrequency", 36, "float"},
                   {"strSerNo", 40, "BSTR"},
                   {"strRevNo", 44, "BSTR"}});
    EXPECT_EQ(size, 48u);
    ExpectMembers(MembersOf(typeNamed("tagChannelInf_atl").Get(), TKIND_RECORD, &size),
                  {{"lModuleIdx", 0, "long"},
                   {"lChannelIdx", 4, "long"},
                   {"lIDSSensorType", 8, "long"},
                   {"fZeroValue", 12, "float"},
                   {"lActiveForMeasurement", 16, "long"},
                   {"fKFactor", 20, "float"},
                   {"fBridgeFactor", 24, "float"},
                   {"fEndScale", 28, "float"},
                   {"strMeasureUnit", 32, "BSTR"},
                   {"lSetZeroLocked", 36, "long"}});
    EXPECT_EQ(size, 40u);

    TYPEATTR* attributes = nullptr;
    // The record is fetched by name; without an identifier GetTypeInfoOfGuid could not find it.
    ComPtr<ITypeInfo> record = typeNamed("tagModuleInf_atl");
    ASSERT_EQ(record->GetTypeAttr(&attributes), S_OK);
    EXPECT_TRUE(IsEqualGUID(attributes->guid, GUID_NULL)) << "records carry no identifier";
    record->ReleaseTypeAttr(attributes);
}

// Needs no apartment, because it reads plain resources and calls nothing in COM.
TEST(ModuleResources, NameStringAndVersionBlock) {
    ServerModule server;
    wchar_t text[64] = {};
    // LoadStringW returns the number of characters without the NUL, and "TarvexAuto" has 10. A
    // missing string would give 0.
    EXPECT_EQ(LoadStringW(server.handle(), 100, text, 64), 10);
    EXPECT_STREQ(text, L"TarvexAuto");

    const std::wstring path = server.path();
    DWORD ignored = 0;
    // A file without version information gives size 0 and thus an empty block, which the next
    // check reports before anything is read.
    std::vector<BYTE> block(GetFileVersionInfoSizeW(path.c_str(), &ignored));
    ASSERT_FALSE(block.empty());
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, block.size(), block.data()));
    // VerQueryValueW copies nothing: this pointer, like internalName below, leads into block and
    // is valid no longer than block is.
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    // Each half of the version packs two numbers of 16 bits, the higher one first: 0x00010000 is
    // 1.0 and 0x00000001 is 0.1, together 1.0.0.1.
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0x00000001u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0x00000001u);
    wchar_t* internalName = nullptr;
    // The string table is chosen by language and code page in hexadecimal: 0409 is US English and
    // 04B0 is 1200, Unicode. The path has to match the table in the resource, or the query fails.
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\StringFileInfo\\040904B0\\InternalName",
                               reinterpret_cast<void**>(&internalName), &length));
    EXPECT_STREQ(internalName, L"TarvexAuto.dll");
}

}  // namespace
