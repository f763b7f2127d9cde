#include "measure/win32/CurvePixels.h"

#include <algorithm>
#include <cstdlib>

namespace diag {

namespace {

void Plot(const PixelImage& image, int x, int y, std::uint32_t colour) {
    if (x >= 0 && y >= 0 && x < image.width && y < image.height) {
        image
            .pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)] =
            colour;
    }
}

// GDI's octants, counted from the +x axis towards +y (down the screen): 1 to 8.
int Octant(int dx, int dy) {
    if (dy > 0) {
        return dx > 0 ? (dx > dy ? 1 : 2) : (-dx > dy ? 4 : 3);
    }
    return dx < 0 ? (-dx > -dy ? 5 : 6) : (dx > -dy ? 8 : 7);
}

// A vertical segment, as the line below draws it: from its start towards its
// end, the end left out. Long windows draw mostly these, one or more a column.
void DrawVertical(const PixelImage& image, int x, int fromY, int toY, std::uint32_t colour) {
    if (x < 0 || x >= image.width) {
        return;
    }
    const int low = std::max(fromY < toY ? fromY : toY + 1, 0);
    const int high = std::min(fromY < toY ? toY - 1 : fromY, image.height - 1);
    std::uint32_t* pixel = image.pixels + static_cast<std::size_t>(x);
    for (int y = low; y <= high; ++y) {
        pixel[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width)] = colour;
    }
}

// Bresenham's line as GDI draws it: ties go the way of the octant, so a line
// sets the same pixels as its reverse would less the ends.
void DrawSegment(const PixelImage& image, PixelPoint from, PixelPoint to, std::uint32_t colour) {
    const int dx = to.x - from.x;
    const int dy = to.y - from.y;
    if (dx == 0) {
        DrawVertical(image, from.x, from.y, to.y, colour);
        return;
    }
    const int octant = Octant(dx, dy);
    const bool xMajor = octant == 1 || octant == 4 || octant == 5 || octant == 8;
    const int xStep = octant == 1 || octant == 2 || octant == 7 || octant == 8 ? 1 : -1;
    const int yStep = octant <= 4 ? 1 : -1;
    const int bias = octant == 3 || octant == 5 || octant == 6 || octant == 8 ? 1 : 0;
    const int major = xMajor ? std::abs(dx) : std::abs(dy);
    const int minor = xMajor ? std::abs(dy) : std::abs(dx);
    int error = 2 * minor - major;
    int x = from.x;
    int y = from.y;
    for (int step = 0; step < major; ++step) {
        Plot(image, x, y, colour);
        if (error + bias > 0) {
            (xMajor ? y : x) += xMajor ? yStep : xStep;
            error += 2 * minor - 2 * major;
        } else {
            error += 2 * minor;
        }
        (xMajor ? x : y) += xMajor ? xStep : yStep;
    }
}

}  // namespace

void DrawPolyline(const PixelImage& image, const std::vector<PixelPoint>& points, std::uint32_t colour) {
    if (points.size() == 1) {
        Plot(image, points[0].x, points[0].y, colour);
    }
    for (std::size_t i = 1; i < points.size(); ++i) {
        DrawSegment(image, points[i - 1], points[i], colour);
    }
}

}  // namespace diag
