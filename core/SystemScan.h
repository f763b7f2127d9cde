// The system scan: lists the bus systems of the PC in the system tree.
#pragma once

namespace diag {

void Main_ScanSystem();

}  // namespace diag
