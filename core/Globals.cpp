/*
 * Defines the one system tree and measure rate the core shares.
 */
#include "core/Globals.h"

namespace diag {

SystemTree TheSystemTree;
float MeasureRateHz = 0;

}  // namespace diag
