/*
 * Builds the texts of a recording's information file: the set-up, the gap and module rows, and the
 * records about its end. The functions hold no state and write nothing themselves; each text
 * function that makes records returns them as finished CSV of two fields. The order in the file is
 * therefore the order in which the caller appends them.
 */
#include "measure/RecordingSetUp.h"

#include "core/CsvText.h"
#include "device/TarvexLibrary.h"

namespace diag {

namespace {

std::string ModuleName(std::int16_t module) { return "Module " + std::to_string(module); }

std::string ChannelName(std::int16_t module, std::int16_t channel) {
    return ModuleName(module) + " Channel " + std::to_string(channel);
}

}  // namespace

std::string RecordingFileName(const std::filesystem::path& path) {
    // u8string gives UTF-8 on every platform, where string() on Windows would go through the code
    // page. The bytes are copied one by one, as a std::u8string does not convert to std::string.
    const std::u8string name = path.filename().u8string();
    return {name.begin(), name.end()};
}

std::filesystem::path RecordingInfoPath(const std::filesystem::path& valuesPath) {
    std::filesystem::path info = valuesPath;
    // Takes off the last extension alone, so "run.1.csv" gives "run.1.info.csv". The += below
    // appends to the name itself; /= would begin a new path element.
    info.replace_extension();
    info += ".info.csv";
    return info;
}

std::string RecordingInfoText(const RecordingSetUp& setUp, const std::filesystem::path& valuesPath) {
    std::string text;
    AppendCsvRecord(text, {"Item", "Value"});
    AppendCsvRecord(text, {"Values file", RecordingFileName(valuesPath)});
    AppendCsvRecord(text, {"Program version", setUp.programVersion});
    AppendCsvRecord(text, {"Start", setUp.startTime});
    AppendCsvRecord(text, {"Bus", std::to_string(setUp.bus)});
    AppendCsvRecord(text, {"Measure rate", setUp.rateText});
    AppendCsvRecord(text, {"Measure rate (Hz)", ShortestText(setUp.rateHz)});
    AppendCsvRecord(text, {"Max values in buffer", std::to_string(setUp.bufferSize)});
    for (const RecordedModule& module : setUp.modules) {
        AppendCsvRecord(text, {ModuleName(module.index) + " serial number", module.serialNumber});
        AppendCsvRecord(text, {ModuleName(module.index) + " type", module.type});
    }
    return text;
}

std::string RecordingGapRecord(std::int16_t module, std::int16_t channel, std::int64_t dropped, bool countKnown,
                               const std::string& timeText) {
    // With countKnown false the true number may be dropped, or one span more, or two spans more,
    // and so on.
    const std::string count = countKnown ? std::to_string(dropped)
                                         : std::to_string(dropped) + " (or that plus a multiple of " +
                                               std::to_string(tarvex::kStatusSampleIndexSpan) + ")";
    std::string text;
    // timeText is a bare number here, "3.5", since " s" is added; RecordingModuleRecord takes it
    // with its unit.
    AppendCsvRecord(text,
                    {"Gap", ChannelName(module, channel) + ": " + count + " values dropped before " + timeText + " s"});
    return text;
}

std::string RecordingModuleRecord(std::int16_t module, bool answering, const std::string& timeText) {
    std::string text;
    AppendCsvRecord(text, {answering ? "Module answering again" : "Module not answering",
                           "Module " + std::to_string(module) + (answering ? " at " : " from ") + timeText});
    return text;
}

std::string RecordingEndRecords(std::uint64_t rows, const std::string& lastRowText, const std::string& why) {
    std::string text;
    AppendCsvRecord(text, {"Rows", std::to_string(rows)});
    // An empty lastRowText stands for a recording without rows, and the record is then left out,
    // not written with an empty value.
    if (!lastRowText.empty()) {
        AppendCsvRecord(text, {"Last row", lastRowText});
    }
    AppendCsvRecord(text, {"End", why});
    return text;
}

std::string RecordingEndText(RecordingEnd end) {
    // Without a default, a compiler that warns of enumerators lacking a case can point to a new
    // one.
    switch (end) {
    case RecordingEnd::StopRecording:
        return "Stop Recording";
    case RecordingEnd::MeasureOff:
        return "Measure Off";
    case RecordingEnd::Scan:
        return "Scan";
    case RecordingEnd::Exit:
        return "Exit";
    case RecordingEnd::NewRecording:
        return "Record Values (a new recording)";
    case RecordingEnd::BusError:
        return "Bus Error";
    }
    return {};
}

std::string RecordingAfterEndRecord(std::int16_t module, std::int16_t channel, std::int64_t count) {
    std::string text;
    AppendCsvRecord(text, {"After the end", ChannelName(module, channel) + ": " + std::to_string(count) +
                                                (count == 1 ? " value" : " values") + " fetched after the last row"});
    return text;
}

}  // namespace diag
