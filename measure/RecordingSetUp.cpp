#include "measure/RecordingSetUp.h"

#include "core/CsvText.h"
#include "device/TarvexLibrary.h"

namespace diag {

namespace {

std::string ModuleName(std::int16_t module) { return "Module " + std::to_string(module); }

std::string FileName(const std::filesystem::path& path) {
    const std::u8string name = path.filename().u8string();
    return {name.begin(), name.end()};
}

}  // namespace

std::filesystem::path RecordingInfoPath(const std::filesystem::path& valuesPath) {
    std::filesystem::path info = valuesPath;
    info.replace_extension();
    info += ".info.csv";
    return info;
}

std::string RecordingInfoText(const RecordingSetUp& setUp, const std::filesystem::path& valuesPath) {
    std::string text;
    AppendCsvRecord(text, {"Item", "Value"});
    AppendCsvRecord(text, {"Values file", FileName(valuesPath)});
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
    const std::string count = countKnown ? std::to_string(dropped)
                                         : std::to_string(dropped) + " (or that plus a multiple of " +
                                               std::to_string(tarvex::kStatusSampleIndexSpan) + ")";
    std::string text;
    AppendCsvRecord(text, {"Gap", ModuleName(module) + " Channel " + std::to_string(channel) + ": " + count +
                                      " values dropped before " + timeText + " s"});
    return text;
}

}  // namespace diag
