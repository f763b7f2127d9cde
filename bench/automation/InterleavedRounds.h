// Timing of several ways to make the same call, as a client pays for each: the ways take
// turns sample by sample (the first of a turn moves on every sample and round), so that a
// busy moment of the machine falls on all of them alike; each round gives a way the median
// of its samples, and the figures are the median of the rounds with their lowest and highest.
#pragma once

#include "BenchClock.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <vector>

struct Spread {
    double median, lowest, highest;
};

inline Spread SpreadOf(std::vector<double> values) {
    if (values.empty())
        return {0, 0, 0};
    const auto [lowest, highest] = std::minmax_element(values.begin(), values.end());
    return {Median(values), *lowest, *highest};
}

// One way to make the call: a sample's time in microseconds per call.
struct Way {
    const char* name;
    std::function<double()> sample;
};

// Per way, its median of every round.
inline std::vector<std::vector<double>> TimeInRounds(const std::vector<Way>& ways, int rounds, int samplesPerRound) {
    const std::size_t n = ways.size();
    std::vector<std::vector<double>> perRound(n);
    for (int round = 0; round < rounds; ++round) {
        std::vector<std::vector<double>> samples(n);
        for (int s = 0; s < samplesPerRound; ++s) {
            for (std::size_t i = 0; i < n; ++i) {
                const std::size_t way = (i + s + round) % n;
                samples[way].push_back(ways[way].sample());
            }
        }
        for (std::size_t way = 0; way < n; ++way)
            perRound[way].push_back(Median(samples[way]));
    }
    return perRound;
}

// Round by round, a way's time over another's: both were taken in the same minutes.
inline Spread RatioOf(const std::vector<double>& rounds, const std::vector<double>& baseRounds) {
    std::vector<double> ratios;
    for (std::size_t r = 0; r < rounds.size() && r < baseRounds.size(); ++r)
        ratios.push_back(baseRounds[r] > 0 ? rounds[r] / baseRounds[r] : 0);
    return SpreadOf(ratios);
}
