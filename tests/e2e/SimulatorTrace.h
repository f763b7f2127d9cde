// The fetches of the simulated library's call trace, per channel.
#pragma once

#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace e2e {

struct Fetch {
    int count = 0;
    int result = 0;
    std::vector<int> statuses;  // as traced: the first four and the last
    double seconds = -1;        // when the call came, in a trace with times (TARVEX_SIM_TRACE_TIMES)
};

using ChannelKey = std::tuple<int, int, int>;  // bus, module, channel

// Every GetValues call of the trace file, per channel in call order.
std::map<ChannelKey, std::vector<Fetch>> FetchesOf(const std::string& tracePath);

// What is wrong with the channel's fetches: a value lost, doubled or dropped by
// the library (by the sample index in the status bytes); empty when nothing is.
std::string SampleSequenceFault(const std::vector<Fetch>& fetches);

}  // namespace e2e
