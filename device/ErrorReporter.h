// Utils_ReportError: the one way the program tells the user about a failure.
#pragma once

#include "device/MessageBoxView.h"
#include "device/RuntimeFailure.h"

#include <string>

namespace diag {

// Where reports go; without a view the message is built and dropped.
void Utils_SetMessageBoxView(MessageBoxView* view);

// The message text: heading with the module, "Function: " line, failure line.
std::string Utils_ErrorMessage(const std::string& module, const std::string& procedure,
                               const RuntimeFailure& failure);

// failure: the failure being handled; empty description and number 0 outside a handler.
void Utils_ReportError(const std::string& module, const std::string& procedure, bool silent,
                       const RuntimeFailure& failure = {});

// Runs one step of a procedure: a failure is reported under the procedure's
// module and name, and the procedure goes on with its next step.
template <typename Step>
void Utils_RunStep(const char* module, const char* procedure, Step&& step) {
    try {
        step();
    } catch (const RuntimeFailure& failure) {
        Utils_ReportError(module, procedure, false, failure);
    }
}

}  // namespace diag
