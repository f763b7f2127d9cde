/*
 * Finds the full sample index behind a status byte: the candidates lie one span apart, and the one
 * nearest to the estimate is taken, then raised by whole spans where it is below lowest.
 */
#include "measure/SampleFromStatus.h"

#include "device/TarvexLibrary.h"

#include <cmath>

namespace diag {

namespace {

constexpr std::int64_t kSpan = tarvex::kStatusSampleIndexSpan;

// The % of C++ keeps the dividend's sign; this turns -1 into kSpan - 1.
std::int64_t Modulo(std::int64_t value) { return ((value % kSpan) + kSpan) % kSpan; }

}  // namespace

std::int64_t StatusSampleIndex(std::uint8_t status) { return status & tarvex::kStatusSampleIndex; }

bool LostBefore(std::uint8_t status) { return (status & tarvex::kStatusGap) != 0; }

std::int64_t SampleNamed(std::uint8_t status, double estimate, std::int64_t lowest) {
    const auto rounded = static_cast<std::int64_t>(std::floor(estimate + 0.5));
    const std::int64_t below = rounded - Modulo(rounded - StatusSampleIndex(status));
    std::int64_t sample = rounded - below <= kSpan / 2 ? below : below + kSpan;
    if (sample < lowest) {
        // Rounds up to whole spans, as part of one would change the index the status names.
        sample += (lowest - sample + kSpan - 1) / kSpan * kSpan;
    }
    return sample;
}

}  // namespace diag
