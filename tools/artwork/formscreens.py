#!/usr/bin/env python3
"""Draws the pictures of the vehicle-category wizard and of the bin-favourites screen.

rc/img/embedded/wizard: one blue vehicle picture per category ("big_blue_0" to
"big_blue_11", 44 x 30, left of the text of a 300 x 36 category button) and the icon of the
"Additional description" bar (20 x 19).
rc/img/embedded/binfavorite: the tick boxes of the list rows (13 x 13 XPM with a mask): an
empty white box with a grey border, and the same box ticked.

    tools/artwork/formscreens.py [rc folder]     (default: the repository's rc/)
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from dialogs import gradient, svg, write  # noqa: E402

BODY = "url(#g)"
RIM = "#1F3F6A"
GLASS = "#DCE8F5"

# Category pictures in the order of the icon types of the site definitions.
CATEGORIES = [
    "car", "offroad", "motorbike", "van", "truck", "bus",
    "trailer", "motorhome", "excavator", "tractor", "forklift", "semitrailer",
]


def wheel(cx, cy, r):
    return ('<circle cx="%g" cy="%g" r="%g" fill="%s"/><circle cx="%g" cy="%g" r="%g" fill="%s"/>\n'
            % (cx, cy, r, RIM, cx, cy, r * 0.45, GLASS))


def shape(d, fill=BODY):
    return '<path d="%s" fill="%s" stroke="%s" stroke-width="1" stroke-linejoin="round"/>\n' % (d, fill, RIM)


def glass(d):
    return '<path d="%s" fill="%s"/>\n' % (d, GLASS)


def car():
    return (shape("M2 21 L3 16 L11 14 L16 8.5 L29 8 L35 13.5 L41 15 L42 21 Z")
            + glass("M17 10 L28.5 9.8 L32.5 13.5 L14.5 13.7 Z") + wheel(11, 22, 4) + wheel(34, 22, 4))


def offroad():
    return (shape("M2 21 L2 14 L8 13 L12 6 L33 6 L37 13 L42 14 L42 21 Z")
            + glass("M13.5 8 L22 8 L22 12.5 L11 12.5 Z") + glass("M24 8 L31.5 8 L34.5 12.5 L24 12.5 Z")
            + '<rect x="38" y="9" width="4" height="4" rx="1" fill="%s"/>\n' % RIM
            + wheel(11, 22, 5) + wheel(33, 22, 5))


def motorbike():
    return (wheel(9, 21, 6) + wheel(35, 21, 6)
            + shape("M9 21 L16 13 L27 12 L30 9 L33 9 L31 13 L35 21 L31 21 L27 16 L19 17 Z")
            + shape("M17 11 L25 10 L26 12 L17 13 Z")
            + '<path d="M30 9 L28 5 L32 4" fill="none" stroke="%s" stroke-width="1.6" stroke-linecap="round"/>\n' % RIM)


def van():
    return (shape("M2 22 L2 5 L30 5 L35 11 L42 14 L42 22 Z")
            + glass("M29 7 L33.5 12 L29 12 Z") + '<path d="M20 6 L20 21" stroke="%s" stroke-width="0.8"/>\n' % RIM
            + wheel(10, 22, 4.2) + wheel(34, 22, 4.2))


def truck():
    return (shape("M2 22 L2 3 L28 3 L28 22 Z") + shape("M29 22 L29 8 L37 8 L42 14 L42 22 Z")
            + glass("M31 10 L36 10 L39.5 14 L31 14 Z")
            + wheel(9, 23, 4) + wheel(18, 23, 4) + wheel(36, 23, 4))


def bus():
    return (shape("M2 22 L2 6 Q2 3 5 3 L39 3 Q42 3 42 7 L42 22 Z")
            + "".join(glass("M%d 6 L%d 6 L%d 12 L%d 12 Z" % (x, x + 6, x + 6, x)) for x in (5, 13, 21, 29))
            + glass("M37 6 L40 6 L40 13 L37 13 Z") + wheel(10, 22, 4) + wheel(34, 22, 4))


def trailer():
    return (shape("M6 19 L6 6 L36 6 L36 19 Z")
            + '<path d="M36 17 L43 17" stroke="%s" stroke-width="2" stroke-linecap="round"/>\n' % RIM
            + '<path d="M10 9 L32 9 M10 13 L32 13" stroke="%s" stroke-width="0.8"/>\n' % GLASS
            + wheel(18, 21, 4) + wheel(26, 21, 4))


def motorhome():
    return (shape("M2 22 L2 4 L34 4 L34 9 L40 13 L42 16 L42 22 Z")
            + shape("M22 4 L22 1.5 L36 1.5 L38 4 Z")
            + glass("M6 8 L14 8 L14 13 L6 13 Z") + glass("M33 10 L38.5 13.5 L33 13.5 Z")
            + '<rect x="24" y="8" width="5" height="12" fill="%s"/>\n' % GLASS
            + wheel(10, 22, 4) + wheel(34, 22, 4))


def excavator():
    return ('<rect x="3" y="20" width="24" height="7" rx="3.5" fill="%s"/>\n' % RIM
            + '<circle cx="7" cy="23.5" r="1.6" fill="%s"/><circle cx="23" cy="23.5" r="1.6" fill="%s"/>\n'
            % (GLASS, GLASS)
            + shape("M4 19 L4 11 L14 11 L16 5 L24 5 L24 19 Z") + glass("M17 7 L22 7 L22 11 L15.8 11 Z")
            + '<path d="M24 12 L33 3 L40 11" fill="none" stroke="%s" stroke-width="3.2" stroke-linejoin="round"/>\n'
            % RIM
            + shape("M37 11 L43 11 L41 18 L36 16 Z"))


def tractor():
    return (wheel(11, 20, 8) + wheel(36, 23, 5)
            + shape("M6 14 L8 3 L20 3 L21 12 L40 12 L41 19 L19 19 L17 14 Z")
            + glass("M10 5 L18 5 L18.5 11 L9 11 Z")
            + '<path d="M32 12 L32 6" stroke="%s" stroke-width="2" stroke-linecap="round"/>\n' % RIM
            + wheel(11, 20, 8) + wheel(36, 23, 5))


def forklift():
    return (shape("M3 22 L3 13 L8 13 L10 4 L22 4 L24 13 L28 13 L28 22 Z")
            + glass("M11.5 6 L20.5 6 L22 13 L10 13 Z")
            + '<path d="M31 2 L31 23 M34 2 L34 23" stroke="%s" stroke-width="1.8"/>\n' % RIM
            + '<path d="M32.5 20 L43 20" stroke="%s" stroke-width="2.2" stroke-linecap="round"/>\n' % RIM
            + '<rect x="36" y="14" width="6" height="5" fill="%s" stroke="%s" stroke-width="0.8"/>\n' % (GLASS, RIM)
            + wheel(9, 23, 4) + wheel(23, 23, 4))


def semitrailer():
    return (shape("M14 22 L14 6 L25 6 L31 13 L31 22 Z") + glass("M24 8 L29 13 L24 13 Z")
            + '<path d="M5 17 L13 17" stroke="%s" stroke-width="2.2" stroke-linecap="round"/>\n' % RIM
            + '<path d="M4 14 L8 14" stroke="%s" stroke-width="1.4"/>\n' % RIM
            + wheel(7, 23, 4) + wheel(18, 23, 4) + wheel(27, 23, 4)
            + '<rect x="32" y="17" width="10" height="5" rx="1" fill="%s"/>\n' % RIM)


def category(name):
    body = gradient("g", "#6C9AD0", "#2A5289")
    body += globals()[name]()
    return svg(44, 30, body)


def other_bar():
    """The bar's icon: three blue cards, the front one with lines of text."""
    body = gradient("g", "#6C9AD0", "#2A5289")
    body += '<rect x="5.5" y="1.5" width="13" height="11" rx="1.5" fill="#A9C2E0" stroke="%s"/>\n' % RIM
    body += '<rect x="3.5" y="3.5" width="13" height="11" rx="1.5" fill="#C9D9EC" stroke="%s"/>\n' % RIM
    body += '<rect x="1.5" y="5.5" width="13" height="12" rx="1.5" fill="%s" stroke="%s"/>\n' % (BODY, RIM)
    body += '<path d="M4 9.5 L12 9.5 M4 12.5 L12 12.5 M4 15 L9 15" stroke="#FFFFFF" stroke-width="1.2"/>\n'
    return svg(20, 19, body)


def tick_box(ticked):
    """13 x 13: a white box with a grey border whose corners are masked off; the ticked one
    has a dark blue check mark."""
    rows = []
    for y in range(13):
        row = ""
        for x in range(13):
            corner = (x in (0, 12)) and (y in (0, 12))
            if corner:
                row += " "
            elif x in (0, 12) or y in (0, 12):
                row += "#"
            else:
                row += "."
        rows.append(list(row))
    if ticked:
        # A check mark two pixels thick: down from (3,6) to (5,9), up to (9,3).
        for x, y in ((3, 6), (4, 7), (5, 8), (6, 7), (7, 6), (8, 5), (9, 4), (9, 3)):
            rows[y][x] = "x"
            rows[y + 1][x] = "x"
    name = "tick_xpm" if ticked else "untick_xpm"
    colours = ['"  c None",', '"# c #8E8E93",', '". c #FFFFFF",']
    if ticked:
        colours.append('"x c #2A5289",')
    lines = ["/* XPM */", "static const char* const %s[] = {" % name,
             '"13 13 %d 1",' % len(colours)] + colours
    lines += ['"%s"%s' % ("".join(r), "," if i < 12 else "};") for i, r in enumerate(rows)]
    return "\n".join(lines) + "\n"


def main():
    rc = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "rc")
    embedded = os.path.join(rc, "img", "embedded")
    for index, name in enumerate(CATEGORIES):
        write(os.path.join(embedded, "wizard", "big_blue_%d.svg" % index), category(name))
    write(os.path.join(embedded, "wizard", "other_bar.svg"), other_bar())
    write(os.path.join(embedded, "binfavorite", "untick.xpm"), tick_box(False))
    write(os.path.join(embedded, "binfavorite", "tick.xpm"), tick_box(True))


if __name__ == "__main__":
    main()
