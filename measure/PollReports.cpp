/*
 * Holds the one PollReports, made on the first call.
 */
#include "measure/PollReports.h"

namespace diag {

PollReports& Main_PollReports() {
    static PollReports reports;
    return reports;
}

}  // namespace diag
