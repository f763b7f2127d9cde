#include "base/ErrorReporter.h"

#include "base/BaseState.h"
#include "base/ModalWindowGuard.h"

#include <exception>
#include <new>
#include <utility>

namespace diag {

ScopedReportFilter::ScopedReportFilter(ReportFilter& filter)
    : outer_(std::exchange(TheBaseState.reportFilter, &filter)) {}

ScopedReportFilter::~ScopedReportFilter() { TheBaseState.reportFilter = outer_; }

void Utils_SetMessageBoxView(MessageBoxView* view) { TheBaseState.messageBoxView = view; }

std::string Utils_ErrorMessage(const std::string& module, const std::string& procedure, const RuntimeFailure& failure) {
    return "Unvorhergesehener Fehler im Modul <" + module + ">: \r\n" + "Function: " + procedure + "\r\n" +
           failure.description + " (" + std::to_string(failure.number) + ")";
}

void Utils_ReportError(const std::string& module, const std::string& procedure, bool silent,
                       const RuntimeFailure& failure) {
    if (!silent) {
        Utils_ShowMessage(Utils_ErrorMessage(module, procedure, failure));
    }
}

void Utils_ShowMessage(const std::string& message) {
    MessageBoxView* const messageBoxView = TheBaseState.messageBoxView;
    ReportFilter*& reportFilter = TheBaseState.reportFilter;
    // The filter sees every report, also where no box shows them, so that a caller
    // that collects the reports (the set-up run) gets them in a console program too.
    if ((reportFilter != nullptr && !reportFilter->Shows(message)) || messageBoxView == nullptr) {
        return;
    }
    ModalWindowGuard open;
    ReportFilter* const filter = std::exchange(reportFilter, nullptr);
    messageBoxView->ShowError(message);
    reportFilter = filter;
}

void Utils_ReportCurrentException(const std::string& module, const std::string& procedure) {
    try {
        throw;
    } catch (const RuntimeFailure& failure) {
        Utils_ReportError(module, procedure, false, failure);
    } catch (const std::bad_alloc&) {
        Utils_ReportError(module, procedure, false, OutOfMemory());
    } catch (...) {
        Utils_ReportError(module, procedure, false, InternalError());
    }
}

}  // namespace diag
