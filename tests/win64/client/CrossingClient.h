// A 64-bit client of the installed TarvexAuto: one object for the whole run, which lives in the
// DLL surrogate (under Wine every object starts a surrogate of its own, about a second each),
// and the call trace that the simulated library writes in the surrogate (TARVEX_SIM_TRACE).
#pragma once

// The in-process client tests' trace, texts, bus steps, setter table and array reader serve here unchanged.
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
