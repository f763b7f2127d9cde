// A compiled client of the registered server on the scenario of scenarios/client.txt,
// with the simulated library's call trace to see what reached the library.
#pragma once

#include "ServerModule.h"
#include "TarvexAuto.h"

#include <gtest/gtest.h>
#include <wrl/client.h>

#include <string>
#include <vector>

// The lines that the library's trace gained since the last look.
class CallTrace {
public:
    CallTrace();
    std::vector<std::string> newCalls();

private:
    std::string path_;
    std::size_t seen_ = 0;
};

// Owns a BSTR handed out by the server.
class Text {
public:
    Text() = default;
    explicit Text(const wchar_t* text) : bstr_(SysAllocString(text)) {}
    ~Text() { SysFreeString(bstr_); }
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;

    BSTR* out() { return &bstr_; }
    BSTR get() const { return bstr_; }
    std::wstring str() const { return bstr_ ? std::wstring(bstr_, SysStringLen(bstr_)) : L"<null>"; }

private:
    BSTR bstr_ = nullptr;
};

class ClientTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();

    void SetUp() override;

    // Init, wait for the end of the bring-up, buffer size and the rate of 300 Hz.
    void bringUpBus0(ULONG bufferSize = 2000);
    // Measurement on, the given time, measurement off; the values stay buffered.
    void measureOnBus0(DWORD milliseconds);
    eBusState waitWhileBus0Is(eBusState state);

    Apartment apartment;
    Microsoft::WRL::ComPtr<ITarvex> tarvex;
    CallTrace trace;
};

std::string Utf8(const std::wstring& text);
