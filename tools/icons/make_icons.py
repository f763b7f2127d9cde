#!/usr/bin/env python3
"""Draws the program's thirteen icons and writes them as .ico files (16, 20, 24, 32, 40 and 48 pixels).

usage: make_icons.py OUTPUT_FOLDER
Plain geometry, anti-aliased by supersampling; standard library only.
"""
import math
import struct
import sys
from pathlib import Path

SIZES = (16, 20, 24, 32, 40, 48)
SUPERSAMPLE = 4


def rgb(text):
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


# Shapes in unit coordinates (0..1, y downwards): functions (x, y) -> inside.
def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) <= width / 2


def rect(left, top, right, bottom, radius=0.0):
    def inside(x, y):
        if not (left <= x <= right and top <= y <= bottom):
            return False
        dx = max(left + radius - x, 0, x - (right - radius))
        dy = max(top + radius - y, 0, y - (bottom - radius))
        return dx * dx + dy * dy <= radius * radius
    return inside


def segment(x1, y1, x2, y2, width):
    def inside(x, y):
        vx, vy = x2 - x1, y2 - y1
        t = max(0.0, min(1.0, ((x - x1) * vx + (y - y1) * vy) / (vx * vx + vy * vy)))
        return math.hypot(x - (x1 + t * vx), y - (y1 + t * vy)) <= width / 2
    return inside


def polygon(points):
    def inside(x, y):
        result = False
        for (xa, ya), (xb, yb) in zip(points, points[1:] + points[:1]):
            if (ya > y) != (yb > y) and x < (xb - xa) * (y - ya) / (yb - ya) + xa:
                result = not result
        return result
    return inside


def wave(left, right, mid, amplitude, width, periods=1.0):
    def inside(x, y):
        if not left <= x <= right:
            return False
        phase = (x - left) / (right - left) * 2 * math.pi * periods
        curve = mid - amplitude * math.sin(phase)
        slope = amplitude * 2 * math.pi * periods / (right - left) * math.cos(phase)
        return abs(y - curve) <= width / 2 * math.sqrt(1 + slope * slope)
    return inside


def union(*shapes):
    return lambda x, y: any(shape(x, y) for shape in shapes)


def minus(shape, hole):
    return lambda x, y: shape(x, y) and not hole(x, y)


WHITE = rgb("ffffff")
OUTLINE = rgb("1f2d3d")

# Each icon: layers of (colour, shape), painted in order.
ICONS = {
    "ch_search.ico": [
        (rgb("2f6fb3"), segment(0.58, 0.58, 0.88, 0.88, 0.16)),
        (rgb("2f6fb3"), ring(0.40, 0.40, 0.28, 0.12)),
        (rgb("d6e8fa"), circle(0.40, 0.40, 0.22)),
    ],
    "ch_bus.ico": [
        (rgb("1d7f86"), rect(0.06, 0.22, 0.94, 0.34, 0.05)),
        (rgb("1d7f86"), union(segment(0.22, 0.3, 0.22, 0.66, 0.09), segment(0.50, 0.3, 0.50, 0.66, 0.09),
                              segment(0.78, 0.3, 0.78, 0.66, 0.09))),
        (rgb("36b3bd"), union(rect(0.12, 0.62, 0.32, 0.86, 0.04), rect(0.40, 0.62, 0.60, 0.86, 0.04),
                              rect(0.68, 0.62, 0.88, 0.86, 0.04))),
    ],
    "ch_module.ico": [
        (rgb("45566b"), rect(0.14, 0.08, 0.86, 0.92, 0.08)),
        (rgb("c9d3de"), rect(0.24, 0.18, 0.76, 0.42, 0.03)),
        (rgb("5fd16b"), circle(0.32, 0.58, 0.07)),
        (rgb("f2b233"), circle(0.52, 0.58, 0.07)),
        (rgb("c9d3de"), rect(0.24, 0.72, 0.76, 0.80)),
    ],
    # A module that stopped answering: the module greyed, crossed out in red.
    "ch_module_lost.ico": [
        (rgb("8a939e"), rect(0.14, 0.08, 0.86, 0.92, 0.08)),
        (rgb("dde2e8"), rect(0.24, 0.18, 0.76, 0.42, 0.03)),
        (rgb("dde2e8"), rect(0.24, 0.72, 0.76, 0.80)),
        (rgb("d12f2f"), union(segment(0.16, 0.16, 0.84, 0.84, 0.14), segment(0.84, 0.16, 0.16, 0.84, 0.14))),
    ],
    "ch_info.ico": [
        (rgb("2f7fd8"), circle(0.5, 0.5, 0.44)),
        (WHITE, union(circle(0.5, 0.27, 0.08), rect(0.42, 0.42, 0.58, 0.78, 0.02))),
    ],
    "ch_active.ico": [
        (rgb("1e7b2e"), circle(0.5, 0.5, 0.42)),
        (rgb("43c15a"), circle(0.5, 0.5, 0.34)),
        (WHITE, union(segment(0.32, 0.52, 0.45, 0.65, 0.1), segment(0.45, 0.65, 0.70, 0.36, 0.1))),
    ],
    "ch_inactive.ico": [
        (rgb("6b6f75"), circle(0.5, 0.5, 0.42)),
        (rgb("b9bec5"), circle(0.5, 0.5, 0.34)),
        (WHITE, rect(0.30, 0.44, 0.70, 0.56, 0.03)),
    ],
    "ch_exit.ico": [
        (rgb("8a2b22"), rect(0.14, 0.08, 0.62, 0.92, 0.04)),
        (rgb("e8d9c4"), rect(0.22, 0.16, 0.54, 0.84)),
        (rgb("d9412f"), union(segment(0.42, 0.5, 0.86, 0.5, 0.12),
                              polygon([(0.94, 0.5), (0.72, 0.30), (0.72, 0.70)]))),
    ],
    "ch_measure_rate.ico": [
        (rgb("c9661c"), circle(0.5, 0.5, 0.44)),
        (WHITE, circle(0.5, 0.5, 0.35)),
        (rgb("c9661c"), union(segment(0.5, 0.5, 0.5, 0.24, 0.08), segment(0.5, 0.5, 0.70, 0.62, 0.08))),
        (OUTLINE, circle(0.5, 0.5, 0.06)),
    ],
    "ch_start.ico": [
        (rgb("1e7b2e"), polygon([(0.20, 0.10), (0.88, 0.50), (0.20, 0.90)])),
        (rgb("43c15a"), polygon([(0.28, 0.24), (0.74, 0.50), (0.28, 0.76)])),
    ],
    "ch_stop.ico": [
        (rgb("9b1c1c"), rect(0.14, 0.14, 0.86, 0.86, 0.08)),
        (rgb("e04141"), rect(0.22, 0.22, 0.78, 0.78, 0.05)),
    ],
    "ch_channel.ico": [
        (rgb("3b4f7a"), rect(0.06, 0.14, 0.94, 0.86, 0.10)),
        (rgb("0f1a2e"), rect(0.14, 0.22, 0.86, 0.78, 0.05)),
        (rgb("55e0ff"), wave(0.16, 0.84, 0.50, 0.18, 0.09, 1.5)),
    ],
    "di_darare.ico": [
        (rgb("1f4e8c"), rect(0.04, 0.04, 0.96, 0.96, 0.18)),
        (rgb("3d7cc9"), rect(0.10, 0.10, 0.90, 0.90, 0.14)),
        (WHITE, wave(0.16, 0.84, 0.52, 0.22, 0.10, 1.0)),
        (rgb("ffd34d"), circle(0.78, 0.24, 0.08)),
    ],
}


def render(layers, size):
    """BGRA rows, top row first, with straight alpha."""
    pixels = []
    n = SUPERSAMPLE
    for row in range(size):
        line = []
        for column in range(size):
            r = g = b = a = 0.0
            for sy in range(n):
                for sx in range(n):
                    x = (column + (sx + 0.5) / n) / size
                    y = (row + (sy + 0.5) / n) / size
                    colour = None
                    for layer_colour, shape in layers:
                        if shape(x, y):
                            colour = layer_colour
                    if colour is not None:
                        r += colour[0]
                        g += colour[1]
                        b += colour[2]
                        a += 1
            if a:
                line.append((round(b / a), round(g / a), round(r / a), round(255 * a / (n * n))))
            else:
                line.append((0, 0, 0, 0))
        pixels.append(line)
    return pixels


def bitmap_image(pixels):
    """One icon image: BITMAPINFOHEADER, bottom-up BGRA, AND mask."""
    size = len(pixels)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = b"".join(bytes(pixel) for line in reversed(pixels) for pixel in line)
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for line in reversed(pixels):
        bits = bytearray(mask_stride)
        for column, pixel in enumerate(line):
            if pixel[3] == 0:
                bits[column // 8] |= 0x80 >> (column % 8)
        mask += bits
    return header + colour + bytes(mask)


def icon_file(layers):
    images = [bitmap_image(render(layers, size)) for size in SIZES]
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries = b""
    for size, image in zip(SIZES, images):
        entries += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    return directory + entries + b"".join(images)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_icons.py OUTPUT_FOLDER")
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    for name, layers in ICONS.items():
        (folder / name).write_bytes(icon_file(layers))


if __name__ == "__main__":
    main()
