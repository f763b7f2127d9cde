// A test of the device call layer and everything above it: the recording fake library
// bound, the message box and the progress bar recorded, no pauses, and the program's
// state at its start before and after.
#pragma once

#include "FakeBaseViews.h"
#include "FakeTarvexLibrary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class DeviceTest : public ::testing::Test {
protected:
    DeviceTest();
    ~DeviceTest() override;

    fake::Library library;
    fake::MessageBox messages;
    fake::ProgressBar progress;
    int pauses = 0;
};

// The "Function: " line of every message shown.
std::vector<std::string> FunctionLines(const std::vector<std::string>& messages);
