/*
 * Pins constants and export names that must match the Tarvex binary at compile time, and checks
 * the name table for duplicates at run time.
 */
#include "device/TarvexLibrary.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

namespace {

using namespace std::string_view_literals;

// Fixed by the library's binary interface: checked where they are compiled.
static_assert(tarvex::ExportName::FindBusSystems == "_FindBusSystems@4"sv);
static_assert(tarvex::ExportName::Init == "_Init@8"sv);
static_assert(tarvex::ExportName::GetChannelInformation == "_GetChannelInformation@16"sv);
// Under stdcall the number after @ is the size of the arguments in bytes, so 24 means six 4-byte
// arguments.
static_assert(tarvex::ExportName::GetValues == "_GetValues@24"sv);
static_assert(tarvex::ER_Can == 10u);
static_assert(tarvex::BS_Error == 5u);
static_assert(tarvex::MR_HERTZ_1 == 14u);
static_assert(tarvex::MR_HERTZ_COUNT_ENTRIES == 15u);

TEST(LibraryInterface, EveryEntryPointHasItsOwnName) {
    // The set drops duplicates, so a repeated name makes it smaller than kEntryPointCount.
    std::set<std::string> names(std::begin(tarvex::kExportNames), std::end(tarvex::kExportNames));
    EXPECT_EQ(names.size(), tarvex::kEntryPointCount);
}

}  // namespace
