// Which sample of a run a value's status byte names. The byte counts the sample
// index only modulo kStatusSampleIndexSpan (device/TarvexLibrary.h), so an
// estimate of the sample, from a clock or from other channels, picks the turn:
// right while it is less than half the span off.
#pragma once

#include <cstdint>

namespace diag {

// The sample index modulo the span; the range mark and the gap left out.
std::int64_t StatusSampleIndex(std::uint8_t status);
// Values were lost just before the value of this status.
bool LostBefore(std::uint8_t status);
// The sample the status names nearest to an estimate, and at lowest at least.
std::int64_t SampleNamed(std::uint8_t status, double estimate, std::int64_t lowest);

}  // namespace diag
