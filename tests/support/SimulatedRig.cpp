/*
 * Connects the program's library calls to a simulator built from a scenario text. The binder gives
 * the program a static forwarding function per entry point, which finds the rig through a shared
 * pointer, records the call and passes it to the simulator method of the same name. The
 * constructor installs the binder and a pause that moves the manual clock; the destructor takes
 * both out, so the rig must outlive the program's calls.
 */
#include "SimulatedRig.h"

#include "base/Progress.h"
#include "device/EntryPoints.h"
#include "device/modTarvex.h"
#include "sim/ScenarioReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <type_traits>

namespace {

SimulatedRig* current = nullptr;

template <typename Argument>
void AddNumber(ReceivedCall& call, Argument argument) {
    if constexpr (std::is_same_v<Argument, tarvex::u32>) {
        call.numbers.push_back(argument);
    }
}

// An entry point of the library forwarded to the current rig's simulator.
template <const char* Name, auto Method>
struct Forward;

// Takes the parameter list from the method's own type, so Call has the same arguments without
// their being written out for each entry point.
template <const char* Name, typename... Args, tarvex::u32 (tarvex::sim::Simulator::*Method)(Args...)>
struct Forward<Name, Method> {
    static tarvex::u32 TARVEX_CALL Call(Args... args) {
        SimulatedRig& rig = SimulatedRig::Current();
        ReceivedCall call{Name + 1, {}};  // without the leading underscore
        // Cuts the rest of the decoration: a name of the form _Init@8 is kept as Init, which is
        // what Ignores and Named compare with.
        call.name = call.name.substr(0, call.name.find('@'));
        (AddNumber(call, args), ...);
        // Asked before the call is moved into the record, as its name is not usable after that.
        const bool ignored = rig.Ignores(call.name);
        rig.Received(std::move(call));
        return ignored ? tarvex::ER_Ok : (rig.Library().*Method)(args...);
    }
};

}  // namespace

class SimulatedRig::Binder : public diag::LibraryBinder {
public:
    diag::Binding Bind(const char* exportName) override {
#define BIND_FORWARD(name, bytes, params)                                                                              \
    if (std::strcmp(exportName, tarvex::ExportName::name) == 0) {                                                      \
        return {reinterpret_cast<void*>(&Forward<tarvex::ExportName::name, &tarvex::sim::Simulator::name>::Call), {}}; \
    }
        TARVEX_ENTRY_POINTS(BIND_FORWARD)
#undef BIND_FORWARD
        return {nullptr, diag::EntryPointNotFound(exportName)};
    }
};

SimulatedRig::SimulatedRig(const std::string& scenarioText) : binder_(std::make_unique<Binder>()) {
    tarvex::sim::ScenarioResult read = tarvex::sim::parseScenario(scenarioText, "rig scenario");
    if (const auto* error = std::get_if<tarvex::sim::ScenarioError>(&read)) {
        throw std::invalid_argument(error->message());
    }
    scenario_ = std::get<tarvex::sim::Scenario>(read);
    simulator_ = std::make_unique<tarvex::sim::Simulator>(scenario_, clock_);
    // Set once the scenario has been read, so a faulty one throws before anything is installed.
    current = this;
    diag::Tarvex_SetLibraryBinder(binder_.get());
    diag::Main_SetPause([this](std::uint32_t ms) { clock_.advance(tarvex::sim::millis(ms)); });
}

SimulatedRig::~SimulatedRig() {
    // The pause function holds this rig and the binder belongs to it, so both are taken out before
    // the members are destroyed.
    diag::Main_SetPause(nullptr);
    diag::Tarvex_SetLibraryBinder(nullptr);
    current = nullptr;
}

SimulatedRig& SimulatedRig::Current() {
    if (current == nullptr) {
        throw std::logic_error("a library call without a rig");
    }
    return *current;
}

diag::LibraryBinder& SimulatedRig::Binding() { return *binder_; }

// A failed ASSERT leaves this function only: the test goes on unless it checks for the failure.
// The calls are cleared last, so a test starts with an empty record.
void SimulatedRig::BringUp() {
    ASSERT_FALSE(diag::Tarvex_Init(0, ""));
    ASSERT_EQ(diag::Tarvex_SetMaxValsInBuffer(0, 1000), 0);
    ASSERT_EQ(diag::Tarvex_SetMeasureRate(0, 5), 0);
    calls_.clear();
}

bool SimulatedRig::Ignores(const std::string& name) const {
    return std::find(ignored_.begin(), ignored_.end(), name) != ignored_.end();
}

// Compares the start of the name, so "SetZero" also gives SetZeroValue and SetZeroSetLocked. The
// list passed in stays unchanged.
std::vector<ReceivedCall> SimulatedRig::Named(const std::vector<ReceivedCall>& calls, const std::string& prefix) {
    std::vector<ReceivedCall> named;
    for (const ReceivedCall& call : calls) {
        if (call.name.rfind(prefix, 0) == 0) {
            named.push_back(call);
        }
    }
    return named;
}
