/*
 * Carries out a set-up plan on the device and turns the outcome into text and bus settings.
 * RunSetUpPlan walks the plan as runs of neighbouring settings for the same place; RunGroup writes
 * one run, then reads the module or channel back and downgrades applied settings whose value does
 * not match. Results gather in one SetUpResult, while one RefusalReasons object, installed as the
 * report filter for the whole run, supplies the text for refusals and failed reads. That text must
 * be taken right after the failing call, since just one message is held.
 */
#include "config/SetUpRun.h"

#include "base/ErrorReporter.h"
#include "base/Progress.h"
#include "base/WaitGuard.h"
#include "config/SettingLists.h"
#include "device/modTarvex.h"

#include <algorithm>
#include <utility>

namespace diag {

namespace {

// The reports of the call layer during the run: kept back, since the result lists
// each refusal, and the last one kept as the refusal's reason.
class RefusalReasons : public ReportFilter {
public:
    // A later report overwrites an earlier one, so after a call that reports several times the
    // last message gives the reason.
    bool Shows(const std::string& message) override {
        last_ = message;
        return false;
    }
    // The code's text ("Value Out Of Range"), or the wrapper's name and the failure.
    std::string TakeReason() {
        // Taking the message also empties it, so a later refusal without a report of its own gets
        // the general text below, not the reason of an earlier setting.
        const std::string message = std::exchange(last_, {});
        constexpr char kFunction[] = "Function: ";
        const auto start = message.find(kFunction);
        if (start == std::string::npos) {
            return "the library refused it";
        }
        // sizeof counts the terminating zero of kFunction, hence the 1 taken off.
        const auto nameStart = start + sizeof kFunction - 1;
        const auto nameEnd = message.find("\r\n", nameStart);
        // Without a line break nameEnd is npos; the length is then still larger than the rest of
        // the message, and substr stops at its end.
        std::string reason = message.substr(nameStart, nameEnd - nameStart);
        // The failure is what follows the line break, whose two characters are skipped. "Function:
        // F\r\nText (5)" becomes "F: Text (5)", while "Function: F\r\n (0)" becomes just "F".
        const std::string failure = nameEnd == std::string::npos ? "" : message.substr(nameEnd + 2);
        if (failure != " (0)" && !failure.empty()) {
            reason += ": " + failure;
        }
        return reason;
    }

private:
    std::string last_;
};

// The cast cuts off any fraction, so it suits settings that hold a code or a count and not the
// real ones, which go out as float.
std::int32_t Code(double value) { return static_cast<std::int32_t>(value); }

// Writes one setting as the dialogs do; true when the library took it.
bool WriteSetting(std::int32_t bus, const PlannedSetting& entry) {
    const double v = entry.newValue;
    const auto f = static_cast<float>(v);
    switch (entry.setting) {
    case Setting::BufferSize:
        return Tarvex_SetMaxValsInBuffer(bus, Code(v)) == 0;
    case Setting::MeasureRate:
        return Tarvex_SetMeasureRate(bus, Code(v)) == 0;
    case Setting::SupplyVoltage:
        // This call sets two settings at once, so the one not meant is passed as
        // kSettingUnchanged. Its answer is true on failure, hence the negation.
        return !Tarvex_SetModuleConfiguration(bus, entry.module, Code(v), kSettingUnchanged);
    case Setting::IdsFilterFrequency:
        return !Tarvex_SetModuleConfiguration(bus, entry.module, kSettingUnchanged, Code(v));
    case Setting::FilterFrequency:
        return Tarvex_SetFilterFrequency(bus, entry.module, f) == 0;
    case Setting::ShuntValue:
        return Tarvex_SetShuntValue(bus, entry.module, f) == 0;
    case Setting::SensorType:
        return Tarvex_SetSensorType(bus, entry.module, entry.channel, Code(v)) == 0;
    case Setting::KFactor:
        return Tarvex_SetKFactorResistor(bus, entry.module, entry.channel, f) == 0;
    case Setting::ActiveForMeasurement:
        return !Tarvex_SetActiveForMeasurement(bus, entry.module, entry.channel, v != 0);
    }
    // Reached only with a value outside the enumeration, which then counts as refused.
    return false;
}

// What the library reads back of the group's module or channel; nothing when the read
// failed, why in reason.
std::optional<Settings> ReadBack(std::int32_t bus, const PlannedSetting& first, SetUpResult& result,
                                 RefusalReasons& reasons, std::string& reason) {
    // A negative channel means the group belongs to the module itself. RunGroup turns bus groups
    // away beforehand, so the module position is valid here.
    if (first.channel < 0) {
        tarvex::ModuleInf record{};
        if (Tarvex_GetModuleInformation(bus, first.module, record)) {
            reason = "the read-back failed: " + reasons.TakeReason();
            return std::nullopt;
        }
        // The record is kept whether or not its values match the plan, so the tree can show what
        // the device reports even for a setting that ends as not confirmed.
        result.modulesRead.push_back(record);
        return ModuleSettingsOf(record);
    }
    tarvex::ChannelInf record{};
    if (Tarvex_GetChannelInformation(bus, first.module, first.channel, record)) {
        reason = "the read-back failed: " + reasons.TakeReason();
        return std::nullopt;
    }
    result.channelsRead.push_back(record);
    return ChannelSettingsOf(first.type, record);
}

// The settings of one bus, module or channel: written, then read back at once.
void RunGroup(std::int32_t bus, std::vector<PlannedSetting>::const_iterator begin,
              std::vector<PlannedSetting>::const_iterator end, SetUpResult& result, RefusalReasons& reasons) {
    // The result already holds the settings of earlier groups; this index marks where the current
    // group's begin, for the check after the read-back.
    const std::size_t first = result.settings.size();
    bool written = false;
    for (auto entry = begin; entry != end; ++entry) {
        SettingResult outcome{*entry, SettingOutcome::Unchanged, {}};
        // A setting with an unknown old value counts as different and is written.
        if (entry->Differs()) {
            const bool taken = WriteSetting(bus, *entry);
            outcome.outcome = taken ? SettingOutcome::Applied : SettingOutcome::Refused;
            outcome.why = taken ? "" : reasons.TakeReason();
            // One accepted write is enough to make the read-back necessary, whatever happens to
            // the rest of the group.
            written = written || taken;
        }
        result.settings.push_back(std::move(outcome));
    }
    // The library has no read of the bus's settings: its answer is their confirmation.
    if (!written || begin->module < 0) {
        return;
    }
    std::string reason;
    const std::optional<Settings> readBack = ReadBack(bus, *begin, result, reasons, reason);
    for (std::size_t i = first; i < result.settings.size(); ++i) {
        SettingResult& entry = result.settings[i];
        // Refused and unchanged settings keep their outcome; the read-back judges just those the
        // library accepted.
        if (entry.outcome != SettingOutcome::Applied) {
            continue;
        }
        const std::optional<double> value =
            readBack ? ValueOf(*readBack, entry.planned.setting) : std::optional<double>();
        // An empty value is unequal to any number, so a failed read also ends as not confirmed.
        // The comparison is exact: newValue must already be rounded to 32 bits, as
        // ParseSettingValue returns it, because 2.05 as a double differs from 2.05 as a float.
        if (value != entry.planned.newValue) {
            entry.outcome = SettingOutcome::NotConfirmed;
            entry.why = value ? "reads back " + SettingValueText(entry.planned.setting, *value) : reason;
        }
    }
}

bool SameGroup(const PlannedSetting& a, const PlannedSetting& b) {
    return a.module == b.module && a.channel == b.channel;
}

const char* OutcomeText(SettingOutcome outcome) {
    switch (outcome) {
    case SettingOutcome::Applied:
        return "applied";
    case SettingOutcome::Unchanged:
        return "unchanged";
    case SettingOutcome::Refused:
        return "refused";
    case SettingOutcome::NotConfirmed:
        return "not confirmed";
    }
    return "";
}

}  // namespace

std::size_t SetUpResult::Count(SettingOutcome outcome) const {
    return static_cast<std::size_t>(std::count_if(settings.begin(), settings.end(),
                                                  [outcome](const SettingResult& r) { return r.outcome == outcome; }));
}

// An empty plan gives an empty result, which counts as all applied.
bool SetUpResult::AllApplied() const {
    return Count(SettingOutcome::Refused) == 0 && Count(SettingOutcome::NotConfirmed) == 0;
}

SetUpResult RunSetUpPlan(std::int32_t bus, const SetUpPlan& plan) {
    const WaitGuard running;
    RefusalReasons reasons;
    // The filter refers to reasons, so it is declared after it and is removed before reasons is
    // destroyed.
    const ScopedReportFilter collected(reasons);
    SetUpResult result;
    const auto& settings = plan.settings;
    const auto groups = std::count_if(settings.begin(), settings.end(), [&](const PlannedSetting& entry) {
        // An entry opens a group when it is the first or its place differs from its predecessor's;
        // the first test keeps the step back inside the vector. Two bus settings, two of module 3
        // and one of its channel 2 make 3 groups, thus 3 progress steps.
        return &entry == &settings.front() || !SameGroup(entry, *(&entry - 1));
    });
    Main_ProgressReset(static_cast<std::int32_t>(groups));
    // Grouping relies on the plan keeping the settings of one place together. If they were
    // scattered, a module would be read back several times and the records repeated.
    for (auto begin = settings.begin(); begin != settings.end();) {
        const auto end =
            std::find_if(begin, settings.end(), [&](const PlannedSetting& e) { return !SameGroup(e, *begin); });
        RunGroup(bus, begin, end, result, reasons);
        Main_ProgressStep();
        begin = end;
    }
    Main_ProgressReset(0);
    return result;
}

Settings BusSettingsAfter(const Settings& before, const SetUpResult& result) {
    Settings after;
    for (const Setting setting : BusSettings()) {
        // Starts from the value before the run, so a refused or unchanged setting keeps it. With a
        // buffer size of 1000 before, an applied 500 gives 500 and a refused 500 leaves 1000.
        std::optional<double> value = ValueOf(before, setting);
        for (const SettingResult& entry : result.settings) {
            if (entry.planned.module < 0 && entry.planned.setting == setting &&
                entry.outcome == SettingOutcome::Applied) {
                value = entry.planned.newValue;
            }
        }
        // A setting known neither before nor through the run is left out, so callers must expect
        // gaps.
        if (value) {
            after.push_back({setting, *value});
        }
    }
    return after;
}

std::vector<std::string> SetUpResultLines(const SetUpResult& result) {
    std::vector<std::string> lines{"Applied: " + std::to_string(result.Count(SettingOutcome::Applied)) +
                                   "; unchanged: " + std::to_string(result.Count(SettingOutcome::Unchanged)) +
                                   "; refused: " + std::to_string(result.Count(SettingOutcome::Refused)) +
                                   "; not confirmed: " + std::to_string(result.Count(SettingOutcome::NotConfirmed)) +
                                   "."};
    for (const SettingResult& entry : result.settings) {
        const PlannedSetting& p = entry.planned;
        std::string line = std::string(OutcomeText(entry.outcome)) + ": " + PlaceText(p.module, p.channel) + ": " +
                           SettingKey(p.setting) + ": " + SettingValueText(p.setting, p.newValue);
        // Applied and unchanged settings have no reason, so their lines end without parentheses.
        if (!entry.why.empty()) {
            line += " (" + entry.why + ")";
        }
        lines.push_back(line);
    }
    return lines;
}

}  // namespace diag
