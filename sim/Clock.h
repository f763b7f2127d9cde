// Time as the simulation sees it: microseconds on a monotonic clock. Tests drive
// a manual clock so that state changes and sample counts need no sleeping.
#pragma once

#include <atomic>
#include <cstdint>
#include <limits>

namespace tarvex::sim {

using Micros = std::int64_t;

// A moment that never comes: a transition that hangs.
inline constexpr Micros kNever = std::numeric_limits<Micros>::max();

constexpr Micros millis(std::int64_t ms) { return ms * 1000; }

class Clock {
public:
    virtual ~Clock() = default;
    virtual Micros now() const = 0;
};

class SteadyClock final : public Clock {
public:
    Micros now() const override;
};

class ManualClock final : public Clock {
public:
    Micros now() const override { return now_.load(); }
    void advance(Micros step) { now_ += step; }

private:
    std::atomic<Micros> now_{0};
};

}  // namespace tarvex::sim
