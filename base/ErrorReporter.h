// Utils_ReportError: the one way the program tells the user about a failure.
#pragma once

#include "base/MessageBoxView.h"
#include "base/RuntimeFailure.h"

#include <string>

namespace diag {

// Where reports go; without a view the message is built and dropped.
void Utils_SetMessageBoxView(MessageBoxView* view);

// The message text: heading with the module, "Function: " line, failure line.
std::string Utils_ErrorMessage(const std::string& module, const std::string& procedure, const RuntimeFailure& failure);

// Decides whether a report about to be shown is shown; one kept back is built and dropped.
class ReportFilter {
public:
    virtual ~ReportFilter() = default;
    virtual bool Shows(const std::string& message) = 0;
};

// While it lives, reports pass its filter first. Reports of events that run
// inside an open message box pass no filter.
class ScopedReportFilter {
public:
    explicit ScopedReportFilter(ReportFilter& filter);
    ~ScopedReportFilter();
    ScopedReportFilter(const ScopedReportFilter&) = delete;
    ScopedReportFilter& operator=(const ScopedReportFilter&) = delete;

private:
    ReportFilter* outer_;
};

// failure: the failure being handled; empty description and number 0 outside a handler.
// The box counts as a modal window of the program while it is open.
void Utils_ReportError(const std::string& module, const std::string& procedure, bool silent,
                       const RuntimeFailure& failure = {});

// Shows a message built before (one that a filter held back till its meaning was
// known), through the filter in place as a report is.
void Utils_ShowMessage(const std::string& message);

// Inside a catch handler: reports the exception being handled, whatever it is (a failure
// of the program's own, memory running out, anything else), so that none goes on into the
// window system, which would end the program without a word.
void Utils_ReportCurrentException(const std::string& module, const std::string& procedure);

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
