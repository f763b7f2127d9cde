// Utils_CenterForm: where a window goes to stand in the middle of the screen.
#pragma once

namespace diag {

struct Point {
    double x = 0;
    double y = 0;
};

// The window's top-left corner (negative for a window larger than the screen).
Point CenteredPosition(double screenWidth, double screenHeight, double windowWidth, double windowHeight);

}  // namespace diag
