#!/usr/bin/env python3
"""Writes the pictures of the main window that the build compiles into the program.

Every picture is the project's own drawing, made of plain SVG shapes (no text, filters or
CSS: the toolkit's SVG reader draws none of them) or written as X pixmaps:

    tools/artwork/mainwindow.py [rc folder]     (default: the repository's rc/)

Groups, below rc/img/embedded:
  dockart/      the caption buttons (24 x 24) and the caption separator (2 x 20)
  tabart/       the maximise/restore button of the notebook tab row (28 x 28)
  artprovider/  the option-page icons (white glyphs on slate blue)
  renderer/     the tree expanders (11 x 11, SVG) and check boxes (13 x 13, XPM)
  application/  the application icon
"""
import os
import sys

NEAR_WHITE = "#f0f3f6"
DIMMED = "#7b90a8"
DARK_SLATE = "#3d5268"
PRESSED_FRAME = "#24354a"
RED_TICK = "#e2372b"


def svg(width, height, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">\n{body}</svg>\n')


# The caption glyphs, drawn in one colour on a 24 x 24 field.
def compare(c):
    return (f'  <path d="M12 4 V19 M8 20 H16 M4 7 H20" stroke="{c}" stroke-width="2" fill="none" '
            f'stroke-linecap="round"/>\n'
            f'  <path d="M5 7 L2 14 H8 Z M19 7 L16 14 H22 Z" stroke="{c}" stroke-width="1.2" fill="none" '
            f'stroke-linejoin="round"/>\n'
            f'  <path d="M2 14 Q5 17 8 14 Z M16 14 Q19 17 22 14 Z" fill="{c}"/>\n')


def printer(c):
    return (f'  <rect x="7" y="3" width="10" height="6" fill="none" stroke="{c}" stroke-width="1.6"/>\n'
            f'  <rect x="3" y="9" width="18" height="8" rx="2" fill="{c}"/>\n'
            f'  <rect x="7" y="15" width="10" height="6" fill="none" stroke="{c}" stroke-width="1.6"/>\n')


def funnel(c):
    return f'  <path d="M3 4 H21 L14 12 V19 L10 21 V12 Z" fill="{c}"/>\n'


def magnifier(c):
    return (f'  <circle cx="10" cy="10" r="6" fill="none" stroke="{c}" stroke-width="2.6"/>\n'
            f'  <path d="M14.5 14.5 L20.5 20.5" stroke="{c}" stroke-width="3.4" stroke-linecap="round"/>\n')


def turn_back(c):
    return (f'  <path d="M6.5 8.5 A7.5 7.5 0 1 1 5 15" fill="none" stroke="{c}" stroke-width="2.4" '
            f'stroke-linecap="round"/>\n'
            f'  <path d="M2.5 4 L9.5 4.5 L5 10.5 Z" fill="{c}"/>\n')


def waste_bin(c):
    return (f'  <path d="M4 6 H20 M9 6 V3.5 H15 V6" stroke="{c}" stroke-width="2" fill="none" '
            f'stroke-linejoin="round"/>\n'
            f'  <path d="M6 8 H18 L17 21 H7 Z" fill="{c}"/>\n')


def cross(c):
    return f'  <path d="M7 7 L17 17 M17 7 L7 17" stroke="{c}" stroke-width="2.8" stroke-linecap="round"/>\n'


def tick(c):
    return (f'  <path d="M14 18 L17 21 L23 14" fill="none" stroke="{c}" stroke-width="2.6" '
            f'stroke-linecap="round" stroke-linejoin="round"/>\n')


def pressed_square(body):
    # The pressed look has no transparency: a white square with a dark frame.
    return (f'  <rect x="0" y="0" width="24" height="24" fill="{PRESSED_FRAME}"/>\n'
            f'  <rect x="1" y="1" width="22" height="22" fill="#ffffff"/>\n' + body)


def dock_art(out):
    glyphs = {"compare": compare, "print": printer, "restore": turn_back, "delete": waste_bin, "close": cross}
    for name, glyph in glyphs.items():
        out(f"dockart/active_{name}.svg", svg(24, 24, glyph(NEAR_WHITE)))
        out(f"dockart/inactive_{name}.svg", svg(24, 24, glyph(DIMMED)))
        out(f"dockart/pressed_{name}.svg", svg(24, 24, pressed_square(glyph(DARK_SLATE))))
    for name, glyph in {"filter": funnel, "search": magnifier}.items():
        out(f"dockart/active_{name}.svg", svg(24, 24, glyph(NEAR_WHITE)))
        out(f"dockart/activeset_{name}.svg", svg(24, 24, glyph(NEAR_WHITE) + tick(RED_TICK)))
        out(f"dockart/pressed_{name}.svg", svg(24, 24, pressed_square(glyph(DARK_SLATE))))
        out(f"dockart/pressedset_{name}.svg",
            svg(24, 24, pressed_square(glyph(DARK_SLATE) + tick(PRESSED_FRAME))))
    dots = "".join(f'  <rect x="0" y="{y}" width="2" height="2" fill="#1d3a5f"/>\n' for y in range(1, 20, 4))
    out("dockart/separator.svg", svg(2, 20, dots))


def arrows(inward):
    """Four arrows along the diagonals of a 28 x 28 square, heads at the corners or the centre."""
    body = ""
    for sx, sy in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
        near = (14 + sx * 3, 14 + sy * 3)
        far = (14 + sx * 9, 14 + sy * 9)
        tip, tail = (near, far) if inward else (far, near)
        # The head: a triangle whose point is the tip, its base across the diagonal.
        bx, by = tip[0] - sx * 4 * (1 if not inward else -1), tip[1] - sy * 4 * (1 if not inward else -1)
        body += (f'  <path d="M{tail[0]} {tail[1]} L{(tip[0] + bx) / 2} {(tip[1] + by) / 2}" '
                 f'stroke="#4a525c" stroke-width="1.8" stroke-linecap="round"/>\n')
        body += (f'  <path d="M{tip[0]} {tip[1]} L{bx} {tip[1]} L{tip[0]} {by} Z" fill="#4a525c"/>\n')
    return body


def tab_art(out):
    grounds = {"00": "#dfe3e8", "01": "#eff2f5", "02": "#bfc6cf"}
    for look, ground in grounds.items():
        square = f'  <rect x="2" y="2" width="24" height="24" rx="4" fill="{ground}" stroke="#a9b1bb"/>\n'
        out(f"tabart/btn_restore_{look}.svg", svg(28, 28, square + arrows(False)))
        out(f"tabart/btn_minimize_{look}.svg", svg(28, 28, square + arrows(True)))


def art_provider(out):
    ground = "#8298b0"

    def icon(width, height, body):
        return svg(width, height, f'  <rect x="0" y="0" width="{width}" height="{height}" fill="{ground}"/>\n' + body)

    out("artprovider/web_sites.svg", icon(17, 19,
        '  <circle cx="8.5" cy="9.5" r="6.5" fill="none" stroke="#ffffff" stroke-width="1.4"/>\n'
        '  <ellipse cx="8.5" cy="9.5" rx="2.8" ry="6.5" fill="none" stroke="#ffffff" stroke-width="1.2"/>\n'
        '  <path d="M2 9.5 H15 M3.5 6 H13.5 M3.5 13 H13.5" stroke="#ffffff" stroke-width="1.1"/>\n'))
    out("artprovider/advanced_sett.svg", icon(20, 19,
        '  <rect x="2" y="2.5" width="11" height="9" fill="#ffffff"/>\n'
        '  <rect x="3" y="5" width="9" height="5.5" fill="#8298b0"/>\n'
        '  <rect x="7" y="7.5" width="11" height="9" fill="#ffffff"/>\n'
        '  <rect x="8" y="10" width="9" height="5.5" fill="#8298b0"/>\n'))
    out("artprovider/database.svg", icon(20, 19,
        '  <path d="M4 5 V14 A6 2.5 0 0 0 16 14 V5 Z" fill="#ffffff"/>\n'
        '  <ellipse cx="10" cy="5" rx="6" ry="2.5" fill="#ffffff" stroke="#8298b0" stroke-width="1"/>\n'
        '  <path d="M4 8 A6 2.5 0 0 0 16 8 M4 11 A6 2.5 0 0 0 16 11" fill="none" stroke="#8298b0"/>\n'))
    out("artprovider/notifications.svg", icon(20, 19,
        '  <rect x="2" y="3" width="16" height="10" rx="3" fill="#ffffff"/>\n'
        '  <path d="M5 12 L5 17 L10 12 Z" fill="#ffffff"/>\n'))


def xpm(name, rows, colours):
    head = f'/* XPM */\nstatic const char* const {name}[] = {{\n"13 13 {len(colours)} 1",\n'
    head += "".join(f'"{key} c {value}",\n' for key, value in colours.items())
    return head + ",\n".join(f'"{row}"' for row in rows) + "};\n"


def check_box(ticked):
    rows = []
    # The tick: a short stroke down to (5, 9), then up to (10, 3), two pixels wide.
    mark = {(3, 6), (3, 7), (4, 7), (4, 8), (5, 8), (5, 9), (6, 8), (6, 7), (7, 7), (7, 6), (8, 6), (8, 5),
            (9, 5), (9, 4), (10, 4), (10, 3), (4, 6), (6, 9)}
    for y in range(13):
        row = ""
        for x in range(13):
            if x in (0, 12) or y in (0, 12):
                row += "#"
            elif ticked and (x, y) in mark:
                row += "x"
            else:
                row += "."
        rows.append(row)
    return rows


def renderer(out):
    out("renderer/expanded.svg", svg(11, 11, '  <path d="M1 3 H10 L5.5 8.5 Z" fill="#555555"/>\n'))
    out("renderer/noexpanded.svg", svg(11, 11, '  <path d="M3 1 V10 L8.5 5.5 Z" fill="#555555"/>\n'))
    normal = {"#": "#B8B8B8", ".": "#FFFFFF", "x": "#333333"}
    disabled = {"#": "#FFFFFF", ".": "#E3E3E3", "x": "#333333"}
    for name, ticked, colours in (("tick", True, normal), ("untick", False, normal),
                                  ("tick_disable", True, disabled), ("untick_disable", False, disabled)):
        used = {key: value for key, value in colours.items() if ticked or key != "x"}
        out(f"renderer/{name}.xpm", xpm(f"{name}_xpm", check_box(ticked), used))


def car(x, y, scale, colour, wheel):
    """A side view of a car, 24 units long and 10 high, with its top-left corner at (x, y)."""
    def p(px, py):
        return f"{x + px * scale:.1f} {y + py * scale:.1f}"
    body = (f'  <path d="M{p(0, 8)} L{p(1, 5)} L{p(6, 4)} L{p(9, 0.5)} L{p(17, 0.5)} L{p(21, 4)} '
            f'L{p(24, 5)} L{p(24, 8)} Z" fill="{colour}"/>\n')
    body += (f'  <path d="M{p(10, 1.5)} L{p(12.5, 1.5)} L{p(12.5, 4)} L{p(8, 4)} Z M{p(13.5, 1.5)} '
             f'L{p(16.5, 1.5)} L{p(19, 4)} L{p(13.5, 4)} Z" fill="#dbe6f1"/>\n')
    for cx in (5.5, 18.5):
        body += (f'  <circle cx="{x + cx * scale:.1f}" cy="{y + 8 * scale:.1f}" r="{2.2 * scale:.1f}" '
                 f'fill="{wheel}" stroke="#ffffff" stroke-width="{0.6 * scale:.1f}"/>\n')
    return body


def application(out):
    icon = '  <rect x="1" y="1" width="30" height="30" rx="6" fill="#3c679b"/>\n' + car(4, 10, 1.0, "#ffffff", "#23374f")
    out("application/car_icon.svg", svg(32, 32, icon))


def main():
    rc = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "rc")
    root = os.path.join(rc, "img", "embedded")

    def out(path, text):
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="ascii") as f:
            f.write(text)

    dock_art(out)
    tab_art(out)
    art_provider(out)
    renderer(out)
    application(out)


if __name__ == "__main__":
    main()
