/*
 * Splits the spare space evenly: widths 1920 and 800 give x = 560.
 */
#include "base/CenteredPosition.h"

namespace diag {

Point CenteredPosition(double screenWidth, double screenHeight, double windowWidth, double windowHeight) {
    return {(screenWidth - windowWidth) / 2, (screenHeight - windowHeight) / 2};
}

}  // namespace diag
