#!/usr/bin/env python3
"""Draws the navigator icons of the favourites page (rc/img/embedded/favoritetree).

Two X pixmaps, 24 x 24, of a five-pointed star: `star_xpm` (the page closed: a pale
slate star with a darker rim) and `star_active_xpm` (the page open: a golden star with an
amber rim). The star is rasterised here with 4 x 4 samples per pixel; pixels that the star
barely touches stay transparent, the others take the rim or the fill colour by coverage.

    tools/artwork/favoritetree.py [rc folder]     (default: the repository's rc/)
"""
import math
import os
import sys

SIZE = 24
SAMPLES = 4


def star(cx, cy, outer, inner):
    """Corners of a five-pointed star with one point straight up."""
    points = []
    for k in range(10):
        radius = outer if k % 2 == 0 else inner
        angle = -math.pi / 2 + k * math.pi / 5
        points.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
    return points


def inside(points, x, y):
    """Even-odd point containment."""
    result = False
    j = len(points) - 1
    for i, (xi, yi) in enumerate(points):
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            result = not result
        j = i
    return result


def coverage(points, px, py):
    hits = 0
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            if inside(points, px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES):
                hits += 1
    return hits / (SAMPLES * SAMPLES)


def rows():
    """'.' transparent, 'o' rim, 'x' fill: the rim is the outer star minus a shrunken one."""
    outer = star(12, 12.8, 11.2, 4.6)
    core = star(12, 12.8, 8.4, 3.3)
    result = []
    for y in range(SIZE):
        row = ""
        for x in range(SIZE):
            if coverage(outer, x, y) < 0.3:
                row += "."
            elif coverage(core, x, y) >= 0.5:
                row += "x"
            else:
                row += "o"
        result.append(row)
    return result


def xpm(name, colours):
    lines = rows()
    head = f'/* XPM */\nstatic const char* const {name}[] = {{\n"{SIZE} {SIZE} {len(colours)} 1",\n'
    head += "".join(f'"{key} c {value}",\n' for key, value in colours.items())
    return head + ",\n".join(f'"{row}"' for row in lines) + "};\n"


def main():
    rc = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "rc")
    folder = os.path.join(rc, "img", "embedded", "favoritetree")
    os.makedirs(folder, exist_ok=True)
    pictures = {
        "star": {".": "None", "o": "#5D7590", "x": "#C9D4E0"},
        "star_active": {".": "None", "o": "#C77C0E", "x": "#FFC83A"},
    }
    for name, colours in pictures.items():
        with open(os.path.join(folder, f"{name}.xpm"), "w") as out:
            out.write(xpm(f"{name}_xpm", colours))


if __name__ == "__main__":
    main()
