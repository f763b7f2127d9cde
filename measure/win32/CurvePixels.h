// The chart's curve written straight into 32-bit pixels: the pixels GDI's
// Polyline sets with a one-pixel solid pen, without GDI's cost per segment
// (a full chart has thousands of segments).
#pragma once

#include "measure/ChartPolyline.h"

#include <cstdint>
#include <vector>

namespace diag {

// Top-down rows of width pixels; 0x00RRGGBB as a 32-bit DIB holds them.
struct PixelImage {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
};

inline constexpr std::uint32_t PixelOf(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return static_cast<std::uint32_t>(red) << 16 | static_cast<std::uint32_t>(green) << 8 | blue;
}

// As Polyline: every segment without its end point, so the last point is left
// out; a single point sets that pixel, as SetPixel. Pixels outside the image are skipped.
void DrawPolyline(const PixelImage& image, const std::vector<PixelPoint>& points, std::uint32_t colour);

}  // namespace diag
