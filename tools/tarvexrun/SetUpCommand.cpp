/*
 * Saves the set-up of a bus into a file or applies such a file to a bus. RunSetUpCommand parses
 * the arguments and, for apply, reads the whole file before it installs the library binder and the
 * message view. BringUp then starts the bus, and the settings it wrote go on to Save or Apply,
 * which pass them to ReadBusSetUp. Apply plans the way from the bus's present state to the file's,
 * prints the plan and runs it unless only the plan was asked for. Binder and view are local
 * objects, so they are taken out again before the function returns.
 */
#include "SetUpCommand.h"

#include "base/ErrorReporter.h"
#include "config/BusSetUp.h"
#include "config/SetUpFileFormat.h"
#include "config/SetUpFileReader.h"
#include "config/SetUpFileWriter.h"
#include "config/SetUpPlan.h"
#include "config/SetUpRun.h"
#include "core/BusInitialisation.h"
#include "device/EntryPoints.h"
#include "device/LinkedLibraryBinder.h"
#include "device/modTarvex.h"

#include <charconv>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>

namespace tarvexrun {

namespace {

using namespace diag;

constexpr char kVersion[] = "tarvexrun " TARVEX_VERSION;

struct Options {
    std::string action;
    std::string file;
    std::int32_t bus = 0;
    bool planOnly = false;
};

// What the call layer would show in a message box goes to standard error.
class ConsoleReports : public MessageBoxView {
public:
    void ShowError(const std::string& text) override {
        std::string line = text;
        // A text of several lines becomes one: "a\r\nb" is printed as "a; b". The search goes on
        // from the replaced place, and since the replacement holds no line break the loop ends.
        for (auto at = line.find("\r\n"); at != std::string::npos; at = line.find("\r\n", at)) {
            line.replace(at, 2, "; ");
        }
        // Standard output may be buffered. Flushing it first keeps the error behind the lines
        // printed before it when both streams go to the same place.
        std::fflush(stdout);
        std::fprintf(stderr, "tarvexrun: %s\n", line.c_str());
    }
};

std::optional<Options> ParseOptions(const std::vector<std::string>& arguments) {
    if (arguments.size() < 2 || (arguments[0] != "save" && arguments[0] != "apply")) {
        return std::nullopt;
    }
    Options options{arguments[0], arguments[1]};
    for (std::size_t i = 2; i < arguments.size(); ++i) {
        // With save, --plan matches neither branch and ends in the refusal below, as does a --bus
        // without a number after it.
        if (arguments[i] == "--plan" && options.action == "apply") {
            options.planOnly = true;
        } else if (arguments[i] == "--bus" && i + 1 < arguments.size()) {
            // Moving i on keeps the number from being read as an option in the next round.
            const std::string& number = arguments[++i];
            const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), options.bus);
            // The whole argument has to be a number that fits: "2x" stops before the x, an empty
            // text and 99999999999 give an error, and -1 is read but refused as negative.
            if (error != std::errc() || end != number.data() + number.size() || options.bus < 0) {
                return std::nullopt;
            }
        } else {
            return std::nullopt;
        }
    }
    return options;
}

// The buffer starts zeroed, so the result is an empty text when the local time cannot be had.
std::string DateAndTimeNow() {
    const std::time_t now = std::time(nullptr);
    char text[32] = {};
    if (const std::tm* local = std::localtime(&now)) {
        std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S", local);
    }
    return text;
}

// The bus up as tarvexdiag's Scan brings it up; the bus's own settings it wrote, or
// nothing when the bus is not usable.
std::optional<Settings> BringUp(std::int32_t bus) {
    // Buses count from 0: with 2 buses found, 0 and 1 are accepted and 2 is refused.
    if (bus >= Tarvex_FindBusSystems()) {
        std::fprintf(stderr, "tarvexrun: there is no bus %d\n", bus);
        return std::nullopt;
    }
    if (!Tarvex_GetCanBusPower(bus)) {
        Tarvex_SetCanBusPower(bus);
    }
    // The chain stops at the first step that fails, so buffer size and rate are set only after a
    // successful Init.
    if (Tarvex_Init(bus, "") || Tarvex_SetMaxValsInBuffer(bus, kBufferSizeAtInit) != 0 ||
        Tarvex_SetMeasureRate(bus, kMeasureRateAtInit) != 0) {
        std::fprintf(stderr, "tarvexrun: bus %d did not come up\n", bus);
        return std::nullopt;
    }
    return Settings{{Setting::BufferSize, kBufferSizeAtInit}, {Setting::MeasureRate, kMeasureRateAtInit}};
}

void PrintLines(const char* heading, const std::vector<std::string>& lines) {
    std::printf("%s\n", heading);
    for (const std::string& line : lines) {
        std::printf("  %s\n", line.c_str());
    }
}

int Save(const Options& options, const Settings& busSettings) {
    BusSetUp setUp = ReadBusSetUp(options.bus, busSettings);
    setUp.program = kVersion;
    setUp.date = DateAndTimeNow();
    // Binary mode keeps the line ends as SetUpFileText made them, and an existing file is
    // replaced.
    std::ofstream file(std::filesystem::path(options.file), std::ios::binary | std::ios::trunc);
    file << SetUpFileText(setUp);
    // Closing writes out what is still buffered, so a full disk may show only now. The check after
    // it also catches a failed opening, because the stream keeps its error state.
    file.close();
    if (!file) {
        std::fprintf(stderr, "tarvexrun: the set-up cannot be written to %s\n", options.file.c_str());
        return kSetUpFailed;
    }
    std::size_t channels = 0;
    for (const ModuleSetUp& module : setUp.modules) {
        channels += module.channels.size();
    }
    std::printf("Saved the set-up of bus %d (%zu modules, %zu channels) to %s\n", options.bus, setUp.modules.size(),
                channels, options.file.c_str());
    return kSetUpDone;
}

int Apply(const Options& options, const BusSetUp& file, const Settings& busSettings) {
    const SetUpPlan plan = PlanSetUp(file, ReadBusSetUp(options.bus, busSettings));
    PrintLines(("Plan for bus " + std::to_string(options.bus) + ":").c_str(), SetUpPlanLines(plan));
    if (options.planOnly) {
        std::printf("Nothing written (--plan).\n");
        return plan.Complete() ? kSetUpDone : kSetUpIncomplete;
    }
    const SetUpResult result = RunSetUpPlan(options.bus, plan);
    PrintLines("Result:", SetUpResultLines(result));
    // Both have to hold: an incomplete plan gives kSetUpIncomplete even when every setting that
    // was written was applied.
    return plan.Complete() && result.AllApplied() ? kSetUpDone : kSetUpIncomplete;
}

}  // namespace

// The options and exit codes told here have to stay in step with ParseOptions and with what Save,
// Apply and RunSetUpCommand return.
const char* SetUpUsage() {
    return "  tarvexrun setup save FILE [--bus N]\n"
           "      brings bus N (0) up and writes its set-up into FILE.\n"
           "  tarvexrun setup apply FILE [--bus N] [--plan]\n"
           "      reads FILE (refused whole at its first fault, before any call to the library), brings\n"
           "      bus N (0) up, prints the plan (modules matched by serial number; each setting that\n"
           "      differs, old -> new) and writes it, reading each setting back; with --plan nothing is\n"
           "      written.\n"
           "  Exit codes of setup: 0 everything saved or applied (with --plan: everything would be),\n"
           "  1 settings refused or not confirmed, or modules of the file not on the bus,\n"
           "  2 the file refused or not writable, the bus not usable, or a wrong command line.\n";
}

int RunSetUpCommand(const std::vector<std::string>& arguments) {
    const std::optional<Options> options = ParseOptions(arguments);
    if (!options) {
        std::fprintf(stderr, "usage:\n%s", SetUpUsage());
        return kSetUpFailed;
    }
    // Stays empty for save, and its presence later decides between Apply and Save.
    std::optional<BusSetUp> file;
    if (options->action == "apply") {
        SetUpFileResult read = ReadSetUpFile(std::filesystem::path(options->file), options->file);
        if (const auto* error = std::get_if<SetUpFileError>(&read)) {
            std::fprintf(stderr, "tarvexrun: the set-up file is refused: %s\n", error->Message().c_str());
            return kSetUpFailed;
        }
        file = std::move(std::get<BusSetUp>(read));
        std::printf("Set-up file %s, saved by %s on %s\n", options->file.c_str(), EscapedText(file->program).c_str(),
                    EscapedText(file->date).c_str());
    }
    LinkedLibraryBinder linked;
    ConsoleReports reports;
    Tarvex_SetLibraryBinder(&linked);
    Utils_SetMessageBoxView(&reports);
    // This value stands when BringUp returns nothing.
    int exitCode = kSetUpFailed;
    if (const std::optional<Settings> busSettings = BringUp(options->bus)) {
        exitCode = file ? Apply(*options, *file, *busSettings) : Save(*options, *busSettings);
    }
    // Exit also runs after a failed bring-up, and it comes while the binder and the message view
    // are still in place.
    Tarvex_Exit(options->bus);
    Utils_SetMessageBoxView(nullptr);
    Tarvex_SetLibraryBinder(nullptr);
    return exitCode;
}

}  // namespace tarvexrun
