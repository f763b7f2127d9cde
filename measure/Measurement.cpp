#include "measure/Measurement.h"

namespace diag {

void Main_MeasureOn() {}

void Main_MeasureOff() {}

}  // namespace diag
