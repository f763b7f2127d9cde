// The shortest text of a float against std::to_chars, on values as bridge
// channels give them (a slow sine with noise, nine or so digits each) and on
// values of few digits.
#include "core/ShortestFloatText.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <vector>

namespace {

constexpr int kValues = 4096;

// A quarter wave takes about 300 values (300 / 300.0 * 1.57 is close to pi / 2), so the 4,096
// values cover a little over three waves. The sum is made in double and rounded to float once, at
// the end.
std::vector<float> BridgeValues() {
    std::vector<float> values;
    values.reserve(kValues);
    for (int n = 0; n < kValues; ++n) {
        values.push_back(static_cast<float>(std::sin(n / 300.0 * 1.57) + 0.0025 * std::sin(n * 12.9898)));
    }
    return values;
}

// For example, n = 65 gives 1 + 0.065 and n = 1000 gives 40 + 1 = 41.
std::vector<float> ShortValues() {
    std::vector<float> values;
    values.reserve(kValues);
    for (int n = 0; n < kValues; ++n) {
        values.push_back(static_cast<float>(n % 64) + static_cast<float>(n) / 1000);
    }
    return values;
}

template <typename Write>
void WriteAll(benchmark::State& state, const std::vector<float>& values, Write write) {
    // ToChars tells std::to_chars that 64 characters are free here, so the two sizes must change
    // together.
    char text[64];
    for (auto _ : state) {
        for (const float value : values) {
            benchmark::DoNotOptimize(write(text, value));
        }
        // Makes the written characters count as read, so that the compiler cannot drop the stores
        // and keep just the end pointer.
        benchmark::ClobberMemory();
    }
    // Counts kValues items per pass, so a list of another length would falsify the rate.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kValues);
}

char* ToChars(char* out, float value) { return std::to_chars(out, out + 64, value).ptr; }

void ShortestFloatOfBridgeValues(benchmark::State& state) { WriteAll(state, BridgeValues(), diag::WriteShortestFloat); }
BENCHMARK(ShortestFloatOfBridgeValues);

void ToCharsOfBridgeValues(benchmark::State& state) { WriteAll(state, BridgeValues(), ToChars); }
BENCHMARK(ToCharsOfBridgeValues);

void ShortestFloatOfShortValues(benchmark::State& state) { WriteAll(state, ShortValues(), diag::WriteShortestFloat); }
BENCHMARK(ShortestFloatOfShortValues);

void ToCharsOfShortValues(benchmark::State& state) { WriteAll(state, ShortValues(), ToChars); }
BENCHMARK(ToCharsOfShortValues);

}  // namespace
