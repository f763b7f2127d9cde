/*
 * Answers the two library calls of a poll from memory and prepares the program's globals for it.
 * SetUpLargePoll installs the binder, which hands out GetValueCount and GetValues by export name,
 * then builds the tree and picks the bus, rate and chart channel before Main_SetupChart runs.
 * GetValues takes its figures from LargePollValue, with a call counter and per-channel sample
 * counts that run on through the whole process: a second set-up does not reset them.
 */
#include "LargePoll.h"

#include "core/Globals.h"
#include "core/NodeTexts.h"
#include "device/ActiveBus.h"
#include "device/EntryPoints.h"
#include "measure/Chart.h"

#include <cstring>
#include <string>

namespace bench {

namespace {

tarvex::u32 TARVEX_CALL GetValueCount(tarvex::u32, tarvex::u32, tarvex::u32, tarvex::u32* count) {
    *count = kValuesPerPoll;
    return tarvex::ER_Ok;
}

// The samples each channel delivered so far: the status bytes count them on, as a bus's do.
tarvex::u32 delivered[kMostModules][kChannels] = {};
unsigned calls = 0;

// Every call answers new values, as a running bus does: each poll then changes every line.
tarvex::u32 TARVEX_CALL GetValues(tarvex::u32, tarvex::u32 module, tarvex::u32 channel, float* values,
                                  tarvex::u8* statuses, tarvex::u32 count) {
    ++calls;
    // The remainders keep the index inside the table whatever numbers the caller passes.
    tarvex::u32& sample = delivered[module % kMostModules][channel % kChannels];
    for (tarvex::u32 i = 0; i < count; ++i) {
        values[i] = LargePollValue(static_cast<int>(module), static_cast<int>(channel), static_cast<int>(i), calls);
        // Stays within 0 to 127 and continues from call to call: the first 150 samples end at 149
        // % 128 = 21, and the next call starts at 22.
        statuses[i] = static_cast<tarvex::u8>((sample + i) % 128);
    }
    sample += count;
    return tarvex::ER_Ok;
}

class MemoryLibrary : public diag::LibraryBinder {
public:
    diag::Binding Bind(const char* exportName) override {
        if (std::strcmp(exportName, tarvex::ExportName::GetValueCount) == 0) {
            // The cast drops the signature, so the compiler will not notice if these functions
            // stop matching the type the caller uses.
            return {reinterpret_cast<void*>(&GetValueCount), {}};
        }
        if (std::strcmp(exportName, tarvex::ExportName::GetValues) == 0) {
            return {reinterpret_cast<void*>(&GetValues), {}};
        }
        return {nullptr, diag::EntryPointNotFound(exportName)};
    }
};

// Static because the binder is installed by address and must outlive the set-up.
MemoryLibrary library;

// Built with append, not operator+: GCC 12 warns falsely about the copies of the latter (-Wrestrict).
std::string NumberedText(const char* name, int number, const char* tail = "") {
    std::string text(name);
    text.append(std::to_string(number)).append(tail);
    return text;
}

// Each module adds 2 + 9 + 10 * 7 = 81 nodes, so 64 modules and the 4 nodes of the bus make 5,188.
// Clearing first lets a set-up be repeated.
void BuildTree(int modules) {
    diag::SystemTree& tree = diag::TheSystemTree;
    tree.Clear();
    const int bus = tree.AddTopLevel("Bus: 0", diag::ICON_BUS);
    const int information = tree.AddChild(bus, "Information", diag::ICON_INFO);
    tree.AddChild(information, "Measure Rate: 300 Hz");
    tree.AddChild(information, "Max Values in Buffer: 1000");
    for (int module = 0; module < modules; ++module) {
        const int moduleNode = tree.AddChild(bus, NumberedText("Module: ", module), diag::ICON_MODULE);
        const int moduleInformation = tree.AddChild(moduleNode, "Information", diag::ICON_INFO);
        for (int property = 0; property < 9; ++property) {
            tree.AddChild(moduleInformation, NumberedText("Property ", property, ": 0"));
        }
        for (int channel = 0; channel < kChannels; ++channel) {
            const int channelNode = tree.AddChild(moduleNode, NumberedText("Channel: ", channel), diag::ICON_ACTIVE);
            for (const char* property : {"Measure Unit: mV/V", "Sensor Type: S/G Fullbridge", "Bridge Factor: 4",
                                         "K-Factor: 2", "Zero Value: 0", "End Scale: 2.5"}) {
                tree.AddChild(channelNode, property);
            }
        }
    }
}

}  // namespace

// Module 3, channel 2, sample 5 at call 1234 gives 3 + 0.2 + 0.005 + 0.0234 = 3.2284. The drift
// repeats after 1,000 calls.
float LargePollValue(int module, int channel, int sample, unsigned calls) {
    const float drift = static_cast<float>(calls % 1000) / 10000;
    return static_cast<float>(module) + static_cast<float>(channel) / 10 + static_cast<float>(sample) / 1000 + drift;
}

void SetUpLargePoll(int modules) {
    diag::Tarvex_SetLibraryBinder(&library);
    BuildTree(modules);
    diag::ActiveBus = 0;
    diag::MeasureRateHz = kRateHz;
    // Module 0 and channel 0 are the first that BuildTree adds, so they exist for any bus of at
    // least one module.
    diag::ChartModuleIdx = 0;
    diag::ChartChannelIdx = 0;
    diag::ChartUnit = " mV/V";
    diag::Main_SetupChart();  // "10" s: 3,000 points
}

}  // namespace bench
