#!/usr/bin/python3
"""Draws TrendViewer's icon, a chart panel with two trend lines, as an SVG and as PNGs of the
given sizes, from one list of shapes.

usage: make_icons.py OUTPUT_FOLDER SIZE...
writes OUTPUT_FOLDER/trendviewer.svg and OUTPUT_FOLDER/trendviewer-SIZE.png
"""
import math
import os
import struct
import sys
import zlib

# On a 64 x 64 canvas, painted in this order: (kind, colour, geometry).
BACKGROUND = "#1f3a5f"
SHAPES = [
    ("roundrect", BACKGROUND, (2, 2, 62, 62, 10)),
    ("rect", "#f4f6f8", (9, 11, 55, 53)),
    ("line", "#c5ccd4", ((9, 21.5), (55, 21.5), 1.2)),
    ("line", "#c5ccd4", ((9, 32), (55, 32), 1.2)),
    ("line", "#c5ccd4", ((9, 42.5), (55, 42.5), 1.2)),
    ("polyline", "#2e8b3a", ([(12, 47), (21, 45), (29, 41), (37, 43), (45, 37), (52, 35)], 3.0)),
    ("polyline", "#e02020", ([(12, 40), (19, 33), (26, 37), (34, 20), (42, 27), (52, 15)], 3.6)),
]


def rgb(colour):
    return tuple(int(colour[i:i + 2], 16) for i in (1, 3, 5))


def segment_distance(px, py, a, b):
    (ax, ay), (bx, by) = a, b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def covers(kind, geometry, x, y):
    if kind == "rect":
        x0, y0, x1, y1 = geometry
        return x0 <= x <= x1 and y0 <= y <= y1
    if kind == "roundrect":
        x0, y0, x1, y1, r = geometry
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return x0 <= x <= x1 and y0 <= y <= y1 and math.hypot(x - cx, y - cy) <= r
    if kind == "line":
        a, b, width = geometry
        return segment_distance(x, y, a, b) <= width / 2
    points, width = geometry
    return any(segment_distance(x, y, points[i], points[i + 1]) <= width / 2
               for i in range(len(points) - 1))


def svg():
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">']
    for kind, colour, g in SHAPES:
        if kind == "roundrect":
            parts.append(f'<rect x="{g[0]}" y="{g[1]}" width="{g[2] - g[0]}" height="{g[3] - g[1]}" '
                         f'rx="{g[4]}" fill="{colour}"/>')
        elif kind == "rect":
            parts.append(f'<rect x="{g[0]}" y="{g[1]}" width="{g[2] - g[0]}" height="{g[3] - g[1]}" '
                         f'fill="{colour}"/>')
        elif kind == "line":
            (x0, y0), (x1, y1), width = g
            parts.append(f'<line x1="{x0}" y1="{y0}" x2="{x1}" y2="{y1}" stroke="{colour}" '
                         f'stroke-width="{width}" stroke-linecap="round"/>')
        else:
            points, width = g
            text = " ".join(f"{x},{y}" for x, y in points)
            parts.append(f'<polyline points="{text}" fill="none" stroke="{colour}" '
                         f'stroke-width="{width}" stroke-linecap="round" stroke-linejoin="round"/>')
    parts.append("</svg>")
    return "\n".join(parts) + "\n"


def top_shape(shapes, x, y):
    for i in range(len(shapes) - 1, -1, -1):
        if covers(shapes[i][0], shapes[i][2], x, y):
            return i
    return -1


def png(size, samples=4):
    """RGBA rows, each pixel the average of samples x samples points. From 128 pixels up a
    pixel is narrower than half the thinnest line, so one whose four corners show the same
    shape is filled with it without sampling."""
    scale = 64.0 / size
    shapes = [(kind, rgb(colour), g) for kind, colour, g in SHAPES]
    corners = None
    if size >= 128:
        corners = [[top_shape(shapes, x * scale, y * scale) for x in range(size + 1)]
                   for y in range(size + 1)]
    rows = bytearray()
    for py in range(size):
        rows.append(0)  # no filter
        for px in range(size):
            if corners is not None:
                i = corners[py][px]
                if i == corners[py][px + 1] == corners[py + 1][px] == corners[py + 1][px + 1]:
                    rows += bytes(shapes[i][1] + (255,)) if i >= 0 else bytes(4)
                    continue
            r = g_ = b = a = 0.0
            for sy in range(samples):
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples) * scale
                    y = (py + (sy + 0.5) / samples) * scale
                    for kind, colour, geometry in reversed(shapes):
                        if covers(kind, geometry, x, y):
                            r += colour[0]
                            g_ += colour[1]
                            b += colour[2]
                            a += 255
                            break
            n = samples * samples
            alpha = a / n
            if alpha > 0:  # colours not premultiplied
                k = 255 / a
                rows += bytes((round(r * k), round(g_ * k), round(b * k), round(alpha)))
            else:
                rows += bytes(4)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "trendviewer.svg"), "w") as out:
        out.write(svg())
    for size in map(int, sys.argv[2:]):
        with open(os.path.join(folder, f"trendviewer-{size}.png"), "wb") as out:
            out.write(png(size))


if __name__ == "__main__":
    main()
