// The export table of Tarvex.dll holds exactly the 28 decorated names.
#include "device/TarvexLibrary.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// GetModuleHandleW finds a module that is already loaded and takes no reference, so the result is
// null if the DLL is absent and must not be freed.
HMODULE tarvexModule() { return GetModuleHandleW(L"Tarvex.dll"); }

// Walks the PE headers of the mapped image. An HMODULE is the image's base address, and the
// addresses in the headers are offsets from it.
std::set<std::string> exportedNames(HMODULE module) {
    const auto* base = reinterpret_cast<const unsigned char*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    const auto* exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + directory.VirtualAddress);
    // An export by ordinal alone has no entry in the name table, so the set below would miss it;
    // comparing the two counts reveals it.
    EXPECT_EQ(exports->NumberOfFunctions, exports->NumberOfNames) << "exports without a name";
    const auto* names = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
    std::set<std::string> result;
    for (DWORD i = 0; i < exports->NumberOfNames; ++i)
        result.insert(reinterpret_cast<const char*>(base + names[i]));
    return result;
}

TEST(ExportTable, HoldsExactlyTheDecoratedNames) {
    HMODULE module = tarvexModule();
    ASSERT_NE(module, nullptr) << "Tarvex.dll is not loaded";
    const std::set<std::string> expected(std::begin(tarvex::kExportNames), std::end(tarvex::kExportNames));
    // Comparing whole sets catches a missing name as well as an extra one.
    EXPECT_EQ(exportedNames(module), expected);
}

TEST(ExportTable, EveryEntryPointResolvesByName) {
    HMODULE module = tarvexModule();
    ASSERT_NE(module, nullptr);
    for (const char* name : tarvex::kExportNames)
        EXPECT_NE(GetProcAddress(module, name), nullptr) << name;
    // GetProcAddress matches the full exported string, so a plain or partly decorated name must
    // not resolve.
    EXPECT_EQ(GetProcAddress(module, "Init"), nullptr);
    EXPECT_EQ(GetProcAddress(module, "Init@8"), nullptr);
}

TEST(ExportTable, AnEntryPointBoundByNameWorks) {
    // The step through void* avoids a compiler warning about casting between unrelated function
    // types.
    auto findBusSystems = reinterpret_cast<tarvex::Fn::FindBusSystems>(
        reinterpret_cast<void*>(GetProcAddress(tarvexModule(), tarvex::ExportName::FindBusSystems)));
    ASSERT_NE(findBusSystems, nullptr);
    tarvex::u32 count = 0;
    EXPECT_EQ(findBusSystems(&count), tarvex::ER_Ok);
    EXPECT_EQ(count, 2u);
}

}  // namespace
