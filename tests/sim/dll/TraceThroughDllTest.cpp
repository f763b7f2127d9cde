// The trace of Tarvex.dll under Wine: a Unix path in TARVEX_SIM_TRACE names
// the file through drive Z:.
#include "device/TarvexLibrary.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

std::string lastLine(const std::string& path) {
    std::ifstream file(path);
    std::string line, last;
    while (std::getline(file, line))
        last = line;
    return last;
}

TEST(TraceThroughDll, EveryCallLeavesItsLine) {
    const char* unixPath = std::getenv("TARVEX_SIM_TRACE");
    ASSERT_NE(unixPath, nullptr);
    ASSERT_EQ(unixPath[0], '/');
    std::string path = std::string("Z:") + unixPath;
    tarvex::u32 state = 99;
    ASSERT_EQ(tarvex::GetBusState(1, &state), tarvex::ER_Ok);
    EXPECT_EQ(lastLine(path), "GetBusState(1, &0) = 0");
    EXPECT_EQ(tarvex::SetSensorType(1, 0, 0, 999), tarvex::ER_WrongState);
    EXPECT_EQ(lastLine(path), "SetSensorType(1, 0, 0, 999) = 1");
}

}  // namespace
