/*
 * Reads the GetValues calls out of a call trace and checks that a channel's samples follow each
 * other without a break. FetchesOf groups the calls by bus, module and channel in trace order;
 * SampleSequenceFault takes one such list and carries the expected sample index from fetch to
 * fetch, so the list must stay in call order.
 */
#include "SimulatorTrace.h"

#include <fstream>
#include <regex>
#include <sstream>

namespace e2e {

namespace {

constexpr int kIndexModulo = 64;  // status bits 0-5: the sample index modulo 64
constexpr int kGapFlag = 128;     // status bit 7: values were dropped before this one

// Skips the "..." of a shortened list, so front() and back() are still the first and last statuses
// traced.
std::vector<int> Statuses(const std::string& list) {
    std::vector<int> statuses;
    std::istringstream words(list);
    for (std::string word; words >> word;) {
        if (word != "...") {
            statuses.push_back(std::stoi(word));
        }
    }
    return statuses;
}

}  // namespace

std::map<ChannelKey, std::vector<Fetch>> FetchesOf(const std::string& tracePath) {
    static const std::regex call(
        R"(^(?:(\d+\.\d+) )?GetValues\((\d+), (\d+), (\d+), &(?:\[[^\]]*\]|\?), &(\[([^\]]*)\]|\?), (\d+)\) = (\d+)$)");
    std::map<ChannelKey, std::vector<Fetch>> fetches;
    std::ifstream trace(tracePath);
    for (std::string line; std::getline(trace, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        std::smatch match;
        // Lines of other calls are passed over. A list traced as "?" leaves group 6 unmatched,
        // which gives no statuses.
        if (std::regex_match(line, match, call)) {
            fetches[{std::stoi(match[2]), std::stoi(match[3]), std::stoi(match[4])}].push_back(
                {std::stoi(match[7]), std::stoi(match[8]), Statuses(match[6]),
                 match[1].matched ? std::stod(match[1]) : -1.0});
        }
    }
    return fetches;
}

std::string SampleSequenceFault(const std::vector<Fetch>& fetches) {
    int next = 0;  // sample index of the next value, modulo 64; a run starts at sample 0
    for (std::size_t i = 0; i < fetches.size(); ++i) {
        const Fetch& fetch = fetches[i];
        const std::string where = "fetch " + std::to_string(i) + ": ";
        if (fetch.result != 0) {
            return where + "refused with " + std::to_string(fetch.result);
        }
        if (fetch.count == 0) {
            continue;
        }
        if (fetch.statuses.empty()) {
            return where + "no statuses";
        }
        // Tested before the index, as a set flag would otherwise be reported as a wrong start
        // index.
        for (const int status : fetch.statuses) {
            if (status & kGapFlag) {
                return where + "the library dropped values (buffer overflow)";
            }
        }
        if (fetch.statuses.front() != next) {
            return where + "starts at index " + std::to_string(fetch.statuses.front()) + ", not " +
                   std::to_string(next);
        }
        // With next = 60 and count = 10 the last index is 69 % 64 = 5, and the following fetch
        // must start at 6.
        const int last = (next + fetch.count - 1) % kIndexModulo;
        if (fetch.statuses.back() != last) {
            return where + "ends at index " + std::to_string(fetch.statuses.back()) + ", not " + std::to_string(last);
        }
        next = (last + 1) % kIndexModulo;
    }
    return {};
}

}  // namespace e2e
