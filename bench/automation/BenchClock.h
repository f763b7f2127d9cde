// The clock and the statistics of the TarvexAuto benchmarks.
#pragma once

#include <windows.h>

#include <algorithm>
#include <vector>

// Microseconds of the performance counter.
inline double Now() {
    static const double ticksPerMicrosecond = [] {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        return frequency.QuadPart / 1e6;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart / ticksPerMicrosecond;
}

inline double Median(std::vector<double> samples) {
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

// The median time of one call over blocks of calls, for calls near the clock's resolution.
template <typename Call>
double TimeBlocks(int blocks, int callsPerBlock, Call call) {
    std::vector<double> perCall;
    for (int block = 0; block < blocks; ++block) {
        const double start = Now();
        for (int i = 0; i < callsPerBlock; ++i)
            call();
        perCall.push_back((Now() - start) / callsPerBlock);
    }
    return Median(perCall);
}
