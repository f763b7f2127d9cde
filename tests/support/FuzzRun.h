// A seeded, time-bounded run of random cases for the fuzz tests. Every case has a seed of
// its own, derived from the run's: a failure names it, and TARVEX_FUZZ_CASE=<seed> runs that
// case alone. TARVEX_FUZZ_SEED repeats a whole run; TARVEX_FUZZ_SECONDS runs longer than the
// test command does.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <random>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#elif defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace tarvex::testing {

// "TARVEX_FUZZ_CASE=0x..." for a failure message.
inline std::string CaseName(std::uint64_t caseSeed) {
    char text[48];
    std::snprintf(text, sizeof text, "TARVEX_FUZZ_CASE=0x%llx", static_cast<unsigned long long>(caseSeed));
    return text;
}

// A crash ends the process before any assertion can name its case: this does.
inline std::uint64_t& RunningCase() {
    static std::uint64_t seed = 0;
    return seed;
}

inline void ReportRunningCase() {
    std::fprintf(stderr, "fuzz run: the process died in %s\n", CaseName(RunningCase()).c_str());
    std::fflush(stderr);
}

#if defined(_WIN32)
inline LONG WINAPI ReportAndEnd(EXCEPTION_POINTERS*) {
    ReportRunningCase();
    TerminateProcess(GetCurrentProcess(), 3);
    return EXCEPTION_EXECUTE_HANDLER;
}
#endif

inline void ReportCrashes() {
    std::set_terminate([] {
        ReportRunningCase();
        std::abort();
    });
#if defined(_WIN32)
    // Without it Wine starts its debugger, which holds the test until its time-out.
    SetUnhandledExceptionFilter(ReportAndEnd);
#elif defined(__SANITIZE_ADDRESS__)
    __sanitizer_set_death_callback(ReportRunningCase);
#endif
}

class FuzzRun {
public:
    explicit FuzzRun(double defaultSeconds) {
        const char* seed = std::getenv("TARVEX_FUZZ_SEED");
        seed_ = seed ? std::strtoull(seed, nullptr, 0) : std::random_device{}() * 0x100000001ull;
        const char* single = std::getenv("TARVEX_FUZZ_CASE");
        single_ = single != nullptr;
        if (single_)
            singleSeed_ = std::strtoull(single, nullptr, 0);
        const char* seconds = std::getenv("TARVEX_FUZZ_SECONDS");
        const double limit = seconds ? std::strtod(seconds, nullptr) : defaultSeconds;
        end_ = std::chrono::steady_clock::now() +
               std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(limit));
        std::printf("fuzz run: TARVEX_FUZZ_SEED=0x%llx, %g s\n", static_cast<unsigned long long>(seed_), limit);
        ReportCrashes();
    }

    // The seed of the next case, until the time is up; false then.
    bool next(std::uint64_t* caseSeed) {
        if (single_) {
            *caseSeed = RunningCase() = singleSeed_;
            return cases_ == 0 && ++cases_;
        }
        if (cases_ > 0 && std::chrono::steady_clock::now() >= end_)
            return false;
        *caseSeed = RunningCase() = Mix(seed_ + cases_++);
        return true;
    }

    std::uint64_t cases() const { return cases_; }

private:
    // splitmix64: neighbouring numbers give unrelated seeds.
    static std::uint64_t Mix(std::uint64_t x) {
        x += 0x9e3779b97f4a7c15ull;
        x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
        x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
        return x ^ (x >> 31);
    }

    std::uint64_t seed_ = 0;
    bool single_ = false;
    std::uint64_t singleSeed_ = 0;
    std::uint64_t cases_ = 0;
    std::chrono::steady_clock::time_point end_;
};

}  // namespace tarvex::testing
