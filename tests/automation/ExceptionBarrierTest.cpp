// What stops a C++ exception at the edge of TarvexAuto: a thrown exception becomes an HRESULT.
#include "ExceptionBarrier.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

// The unused float gives the barrier a second parameter type to forward.
HRESULT STDMETHODCALLTYPE Throwing(int what, float) {
    if (what == 1)
        throw std::bad_alloc();
    if (what == 2)
        throw std::length_error("vector");
    // An int is not derived from std::exception, so catching that base alone would let it through.
    if (what == 3)
        throw 42;
    return S_FALSE;
}

TEST(ExceptionBarrier, EveryExceptionBecomesAnHResult) {
    // The explicit pointer type makes the compiler check that the guarded function keeps
    // Throwing's signature and calling convention.
    HRESULT(STDMETHODCALLTYPE* const guarded)(int, float) = Barrier<Throwing>::call;
    EXPECT_EQ(guarded(0, 1.0f), S_FALSE) << "a result passes unchanged";
    EXPECT_EQ(guarded(1, 1.0f), E_OUTOFMEMORY);
    EXPECT_EQ(guarded(2, 1.0f), E_UNEXPECTED);
    EXPECT_EQ(guarded(3, 1.0f), E_UNEXPECTED);
    EXPECT_EQ(WithoutExceptions([] { return static_cast<HRESULT>(std::vector<char>(0x7FFFFFF0).size()); }),
              E_OUTOFMEMORY)
        << "an allocation that cannot be had";
}

}  // namespace
