// A 64-bit client of the installed TarvexAuto: one object for the whole run, which lives in the
// DLL surrogate (under Wine every object starts a surrogate of its own, about a second each),
// and the call trace that the simulated library writes in the surrogate (TARVEX_SIM_TRACE).
#pragma once

// CallTrace and Text of the in-process client tests serve here unchanged.
#include "ClientFixture.h"
#include "TarvexAuto.h"

#include <gtest/gtest.h>

#include <vector>

// A VARIANT that frees what it holds.
struct Var : VARIANT {
    Var() { VariantInit(this); }
    ~Var() { VariantClear(this); }
    Var(const Var&) = delete;
    Var& operator=(const Var&) = delete;
};

// Every test ends by checking that the object is still a proxy and that neither TarvexAuto.dll
// nor Tarvex.dll came into this process.
class CrossingTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Init, wait for the end of the bring-up, buffer size and the rate of 300 Hz.
    void bringUpBus0();
    // Measurement on, the given time, measurement off; the values stay buffered.
    void measureOnBus0(DWORD milliseconds);
    eBusState waitWhileBus0Is(eBusState state);

    ITarvex* tarvex = nullptr;
    CallTrace trace;
};

// The elements of a one-dimensional array of VARIANT (lower bound 0), each of the type given.
template <typename T>
std::vector<T> Elements(const VARIANT& array, VARTYPE type, T VARIANT::*member)
{
    std::vector<T> result;
    EXPECT_EQ(array.vt, VT_ARRAY | VT_VARIANT);
    if (array.vt != (VT_ARRAY | VT_VARIANT) || !array.parray)
        return result;
    LONG lower = -1, upper = -1;
    SafeArrayGetLBound(array.parray, 1, &lower);
    SafeArrayGetUBound(array.parray, 1, &upper);
    EXPECT_EQ(lower, 0);
    VARIANT* items = nullptr;
    if (SafeArrayAccessData(array.parray, reinterpret_cast<void**>(&items)) != S_OK)
        return result;
    for (LONG i = 0; i <= upper - lower; ++i) {
        EXPECT_EQ(items[i].vt, type) << i;
        result.push_back(items[i].*member);
    }
    SafeArrayUnaccessData(array.parray);
    return result;
}
