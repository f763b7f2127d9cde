/*
 * Parses the information file into its records and the gaps named among them, and turns the
 * records into text. RecordingLines delivers the lines, CsvRecordFields splits each one, and GapOf
 * reads the wording of a "Gap" value. A malformed header or complete record refuses the whole
 * file, while a gap text that does not parse costs only its break.
 */
#include "measure/RecordingInformation.h"

#include <charconv>
#include <string_view>

namespace diag {

namespace {

// The whole text must be the number: "12x", an empty text, a minus sign and a value too large for
// the type (40000 for a 16-bit one) all fail.
bool Number(std::string_view text, auto& number) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc{} && end == text.data() + text.size() && !text.empty() && text.front() != '-';
}

// "Module m Channel c: n values dropped before t s"; none for another text.
std::optional<RecordedGap> GapOf(std::string_view text) {
    constexpr std::string_view kModule = "Module ";
    constexpr std::string_view kChannel = " Channel ";
    constexpr std::string_view kBefore = " before ";
    constexpr std::string_view kSeconds = " s";
    const std::size_t channelAt = text.find(kChannel);
    const std::size_t colonAt = text.find(':');
    const std::size_t beforeAt = text.rfind(kBefore);
    RecordedGap gap;
    // The parts must come in this order, or the lengths computed for substr would wrap around.
    // "Module 1 Channel 2: 5 values dropped before 12.5 s" gives module 1, channel 2 and 12.5; the
    // count of values is not read.
    if (!text.starts_with(kModule) || channelAt == std::string_view::npos || colonAt == std::string_view::npos ||
        colonAt < channelAt || beforeAt == std::string_view::npos || beforeAt < colonAt ||
        !Number(text.substr(kModule.size(), channelAt - kModule.size()), gap.module) ||
        !Number(text.substr(channelAt + kChannel.size(), colonAt - channelAt - kChannel.size()), gap.channel)) {
        return std::nullopt;
    }
    std::string_view time = text.substr(beforeAt + kBefore.size());
    // The unit is optional, so a bare sample number is accepted as well.
    if (time.ends_with(kSeconds)) {
        time.remove_suffix(kSeconds.size());
    }
    if (!Number(time, gap.before)) {
        return std::nullopt;
    }
    return gap;
}

}  // namespace

std::optional<RecordingInformation> ReadRecordingInformation(ByteSource& bytes, ReadRefusal& refusal) {
    RecordingLines lines(bytes, {});
    RecordingInformation information;
    bool header = true;
    while (const auto line = lines.Next()) {
        const auto fields = CsvRecordFields(*line);
        if (header) {
            if (!fields || *fields != std::vector<std::string>{"Item", "Value"}) {
                refusal = {lines.LineNumber(), "it is not an information file of tarvexdiag (\"Item,Value\")"};
                return std::nullopt;
            }
            header = false;
        } else if (fields && fields->size() == 2) {
            // The record also goes into the items below, so a gap that cannot be parsed is still
            // shown as text.
            if ((*fields)[0] == "Gap") {
                if (const auto gap = GapOf((*fields)[1])) {
                    information.gaps.push_back(*gap);
                }
            }
            information.items.emplace_back((*fields)[0], (*fields)[1]);
        } else if (!lines.LastLineCut()) {
            // Only a complete line is refused here; a last line without its line end may be half a
            // record and is passed over.
            refusal = {lines.LineNumber(), "the record is not \"Item,Value\""};
            return std::nullopt;
        }
    }
    // The loop also ends when reading fails, so this comes before the test for an empty file: a
    // failure in the first block leaves header set too.
    if (lines.Refusal()) {
        refusal = *lines.Refusal();
        return std::nullopt;
    }
    if (header) {
        refusal = {0, "the file is empty"};
        return std::nullopt;
    }
    return information;
}

std::string RecordingInformationText(const RecordingInformation& information) {
    std::string text;
    for (const auto& [item, value] : information.items) {
        text.append(text.empty() ? "" : "\n").append(item).append(": ").append(value);
    }
    return text;
}

}  // namespace diag
