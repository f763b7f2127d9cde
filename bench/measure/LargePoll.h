// A poll of a large bus for the benchmarks: 64 modules (or a bus's most, 127) x 10
// active channels at 300 Hz (150 values each per half second), the chart on module 0,
// channel 0.
// The library answers from memory at next to no cost, so that a poll's time is
// the program's own.
#pragma once

namespace bench {

inline constexpr int kModules = 64;
inline constexpr int kMostModules = 127;
inline constexpr int kChannels = 10;
inline constexpr float kRateHz = 300;
inline constexpr int kValuesPerPoll = 150;

// Builds the tree, binds the library and sets the chart up.
void SetUpLargePoll(int modules = kModules);

// The value the library answers for a channel's sample, as of the calls made so far.
float LargePollValue(int module, int channel, int sample, unsigned calls);

}  // namespace bench
