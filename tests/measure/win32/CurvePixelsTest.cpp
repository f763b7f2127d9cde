// The chart's own line drawing against GDI's Polyline under Wine: both draw
// into 32-bit DIB sections, which must then hold the same pixels.
#include "measure/win32/CurvePixels.h"
#include "measure/win32/PixelBitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using diag::PixelPoint;

constexpr SIZE kSize{96, 80};
constexpr COLORREF kColour = RGB(0, 70, 200);
constexpr std::uint32_t kPixel = diag::PixelOf(0, 70, 200);

class CurvePixels : public ::testing::Test {
protected:
    CurvePixels() {
        HDC screen = GetDC(nullptr);
        const bool made = gdi.Keep(screen, kSize) && own.Keep(screen, kSize);
        ReleaseDC(nullptr, screen);
        EXPECT_TRUE(made);
    }

    // "" when both draw the same pixels, else the first pixel that differs.
    std::string Difference(const std::vector<PixelPoint>& points) {
        Clear(gdi);
        Clear(own);
        std::vector<POINT> gdiPoints;
        gdiPoints.reserve(points.size());
        for (const PixelPoint& point : points) {
            gdiPoints.push_back({point.x, point.y});
        }
        HPEN pen = CreatePen(PS_SOLID, 1, kColour);
        HGDIOBJ old = SelectObject(gdi.Dc(), pen);
        if (points.size() == 1) {
            SetPixel(gdi.Dc(), points[0].x, points[0].y, kColour);
        } else {
            Polyline(gdi.Dc(), gdiPoints.data(), static_cast<int>(gdiPoints.size()));
        }
        SelectObject(gdi.Dc(), old);
        DeleteObject(pen);
        GdiFlush();
        diag::DrawPolyline(own.Image(), points, kPixel);
        for (int y = 0; y < kSize.cy; ++y) {
            for (int x = 0; x < kSize.cx; ++x) {
                const std::size_t at = static_cast<std::size_t>(y * kSize.cx + x);
                if (gdi.Image().pixels[at] != own.Image().pixels[at]) {
                    return "pixel " + std::to_string(x) + "," + std::to_string(y) + ": GDI " +
                           std::to_string(gdi.Image().pixels[at]) + ", own " + std::to_string(own.Image().pixels[at]);
                }
            }
        }
        return "";
    }

    static void Clear(const diag::PixelBitmap& bitmap) {
        const diag::PixelImage image = bitmap.Image();
        std::fill_n(image.pixels, static_cast<std::size_t>(image.width * image.height), 0xFFFFFFu);
    }

    diag::PixelBitmap gdi;
    diag::PixelBitmap own;
};

TEST_F(CurvePixels, SegmentsOfEveryDirectionSetGdisPixels) {
    // From the middle to the points of a square ring: every octant, its edges
    // and the ties of Bresenham's rule (even and odd slopes).
    const PixelPoint centre{48, 40};
    for (int offset = -30; offset <= 30; ++offset) {
        for (const PixelPoint end :
             {PixelPoint{centre.x + offset, centre.y - 30}, PixelPoint{centre.x + offset, centre.y + 30},
              PixelPoint{centre.x - 30, centre.y + offset}, PixelPoint{centre.x + 30, centre.y + offset},
              PixelPoint{centre.x + offset / 3, centre.y + 2}, PixelPoint{centre.x + 2, centre.y + offset / 3}}) {
            EXPECT_EQ(Difference({centre, end}), "") << "to " << end.x << "," << end.y;
        }
    }
}

TEST_F(CurvePixels, PolylinesSetGdisPixels) {
    const std::vector<std::vector<PixelPoint>> cases = {
        {{10, 10}},                                     // one point: SetPixel
        {{10, 10}, {10, 10}},                           // no length: nothing
        {{10, 10}, {10, 10}, {20, 15}},                 // a repeated point
        {{5, 70}, {6, 10}, {6, 60}, {7, 20}, {8, 21}},  // a chart's columns: up and down in one pixel column
        {{0, 0}, {95, 79}, {0, 79}, {95, 0}, {0, 0}},   // the image's corners
    };
    for (const std::vector<PixelPoint>& points : cases) {
        EXPECT_EQ(Difference(points), "")
            << "polyline of " << points.size() << " points from " << points[0].x << "," << points[0].y;
    }
}

TEST_F(CurvePixels, RandomPolylinesSetGdisPixels) {
    std::mt19937 random(20261218);
    std::uniform_int_distribution<int> x(0, kSize.cx - 1);
    std::uniform_int_distribution<int> y(0, kSize.cy - 1);
    std::uniform_int_distribution<int> step(-3, 3);
    for (int run = 0; run < 200; ++run) {
        std::vector<PixelPoint> points{{x(random), y(random)}};
        for (int i = 0; i < 40; ++i) {
            // Long jumps and the short steps of a dense curve.
            const PixelPoint last = points.back();
            points.push_back(run % 2 == 0 ? PixelPoint{x(random), y(random)}
                                          : PixelPoint{std::clamp(last.x + step(random), 0, int{kSize.cx - 1}),
                                                       std::clamp(last.y + 4 * step(random), 0, int{kSize.cy - 1})});
        }
        ASSERT_EQ(Difference(points), "") << "run " << run;
    }
}

TEST_F(CurvePixels, PointsOutsideTheImageAreLeftOut) {
    Clear(own);
    diag::DrawPolyline(own.Image(), {{-20, 5}, {200, 5}, {200, -50}, {5, 300}}, kPixel);
    const diag::PixelImage image = own.Image();
    EXPECT_EQ(image.pixels[5 * kSize.cx + 0], kPixel);
    EXPECT_EQ(image.pixels[5 * kSize.cx + kSize.cx - 1], kPixel);
}

}  // namespace
