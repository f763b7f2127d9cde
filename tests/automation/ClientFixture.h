// A compiled client of the registered server on the scenario of scenarios/client.txt,
// with the simulated library's call trace to see what reached the library.
#pragma once

#include "ServerModule.h"
#include "TarvexAuto.h"

#include <gtest/gtest.h>
#include <wrl/client.h>

#include <functional>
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

// Bus 0 through any ITarvex, in this process or across to a surrogate.
eBusState WaitWhileBus0Is(ITarvex* tarvex, eBusState state);
// Init, wait for the end of the bring-up, buffer size and the rate of 300 Hz.
void BringUpBus0(ITarvex* tarvex, ULONG bufferSize);
// Measurement on, the given time, measurement off; the values stay buffered.
void MeasureOnBus0(ITarvex* tarvex, DWORD milliseconds);

// A setter of module 1 and the call that must reach the library.
struct SetterCase {
    std::function<HRESULT(ITarvex*, eErrors*)> call;
    const char* traced;
};
// The module and channel setters with the trace line each must leave, one refused.
std::vector<SetterCase> ModuleSetterCases();

// The elements of a one-dimensional array of VARIANT (lower bound 0), each of the type given.
template <typename T>
std::vector<T> Elements(const VARIANT& array, VARTYPE type, T VARIANT::*member) {
    std::vector<T> result;
    EXPECT_EQ(array.vt, VT_ARRAY | VT_VARIANT);
    if (array.vt != (VT_ARRAY | VT_VARIANT) || !array.parray)
        return result;
    EXPECT_EQ(SafeArrayGetDim(array.parray), 1u);
    LONG lower = -1, upper = -1;
    SafeArrayGetLBound(array.parray, 1, &lower);
    SafeArrayGetUBound(array.parray, 1, &upper);
    EXPECT_EQ(lower, 0);
    for (LONG i = lower; i <= upper; ++i) {
        VARIANT element;
        VariantInit(&element);
        EXPECT_EQ(SafeArrayGetElement(array.parray, &i, &element), S_OK);
        EXPECT_EQ(element.vt, type) << i;
        result.push_back(element.*member);
        VariantClear(&element);
    }
    return result;
}
