#include "device/TarvexLibrary.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(LibraryInterface, ExportNamesAreDecoratedStdcallNames) {
    EXPECT_STREQ(tarvex::ExportName::FindBusSystems, "_FindBusSystems@4");
    EXPECT_STREQ(tarvex::ExportName::Init, "_Init@8");
    EXPECT_STREQ(tarvex::ExportName::GetChannelInformation, "_GetChannelInformation@16");
    EXPECT_STREQ(tarvex::ExportName::GetValues, "_GetValues@24");
}

TEST(LibraryInterface, EveryEntryPointHasItsOwnName) {
    std::set<std::string> names(std::begin(tarvex::kExportNames), std::end(tarvex::kExportNames));
    EXPECT_EQ(names.size(), tarvex::kEntryPointCount);
}

TEST(LibraryInterface, CodesKeepTheLibraryValues) {
    EXPECT_EQ(tarvex::ER_Can, 10u);
    EXPECT_EQ(tarvex::BS_Error, 5u);
    EXPECT_EQ(tarvex::MR_HERTZ_1, 14u);
    EXPECT_EQ(tarvex::MR_HERTZ_COUNT_ENTRIES, 15u);
}

}  // namespace
