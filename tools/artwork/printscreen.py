#!/usr/bin/env python3
"""Draws the pictures of the print screen and of the printed offer page.

Compiled into the program (rc/img/embedded/printscreen): the six buttons of the page bar
(first, previous, next and last page, zoom out, zoom in), each in five looks (focused,
normal, hover, pressed, disabled), and the settings button in three (normal, hover,
pressed). Files under rc/img: the logo in the printed page's title row and the white
one-pixel spacer of its rows.

    tools/artwork/printscreen.py [rc folder]     (default: the repository's rc/)
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import offerpages  # noqa: E402
from dialogs import GLYPHS, LOOKS, gradient, nav_button, svg, write  # noqa: E402
from offerpages import Canvas, rgb, write_gif, write_png  # noqa: E402

# The zoom glyphs: a magnifier with a minus or a plus.
ZOOM = ('<circle cx="9.5" cy="9.5" r="5" fill="none" stroke-width="2" stroke="currentColor"/>'
        '<path d="M13 13 L17 17" stroke-width="2.6" stroke-linecap="round" stroke="currentColor"/>')
BAR_GLYPHS = {
    "first": GLYPHS["tofirst"],
    "previous": GLYPHS["back"],
    "next": GLYPHS["forward"],
    "last": GLYPHS["tolast"],
    "zoomout": ZOOM + '<rect x="7" y="8.6" width="5" height="1.8"/>',
    "zoomin": ZOOM + '<rect x="7" y="8.6" width="5" height="1.8"/><rect x="8.6" y="7" width="1.8" height="5"/>',
}


def bar_button(glyph, look):
    """The photo viewer's button shape with a bar glyph; strokes take the glyph colour."""
    GLYPHS[glyph] = BAR_GLYPHS[glyph]
    picture = nav_button(glyph, look)
    ink = LOOKS[look][4]
    return picture.replace("currentColor", ink)


def printer(look):
    """A 32 x 32 rounded square with a printer and a small gear: the print settings."""
    top, bottom, rim, ink = {
        "normal": ("#F4F6F9", "#D5DCE5", "#8A9AAD", "#4F6580"),
        "hover": ("#DCEBFA", "#A9C6E6", "#3F74AD", "#1E3A5C"),
        "pressed": ("#B7C6D6", "#DCE4ED", "#53708F", "#1E2E40"),
    }[look]
    shift = 1 if look == "pressed" else 0
    body = gradient("g", top, bottom)
    body += ('<rect x="1" y="1" width="30" height="30" rx="6" fill="url(#g)" stroke="%s" stroke-width="1.2"/>\n'
             % rim)
    body += '<g transform="translate(0 %d)">' % shift
    body += '<rect x="10" y="6" width="12" height="6" fill="#FFFFFF" stroke="%s" stroke-width="1.2"/>' % ink
    body += '<rect x="6" y="12" width="20" height="9" rx="2" fill="%s"/>' % ink
    body += '<rect x="10" y="18" width="12" height="8" fill="#FFFFFF" stroke="%s" stroke-width="1.2"/>' % ink
    body += '<rect x="12" y="21" width="8" height="1.2" fill="%s"/>' % ink
    body += '<circle cx="23" cy="15" r="1.2" fill="#9BE07A"/>'
    body += '</g>\n'
    return svg(32, 32, body)


# Letters of the program's name that the pixel font lacks.
NAME_LETTERS = {
    "N": ["10001", "11001", "10101", "10101", "10011", "10001", "10001"],
}


def logo():
    """The program's name beside a small car, for the printed page's title row."""
    offerpages.FONT.update(NAME_LETTERS)
    picture = Canvas(150, 40, rgb("ffffff"))
    offerpages.car(picture, 2, 6, 0.42, rgb("445a72"))
    offerpages.text(picture, "DRAVNEL", 96, 20, 2, rgb("445a72"))
    picture.rect(50, 31, 142, 32, rgb("8aa5c4"))
    return picture


def main():
    rc = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "rc")
    img = os.path.join(rc, "img")
    out = os.path.join(img, "embedded", "printscreen")
    for glyph in BAR_GLYPHS:
        for look in LOOKS:
            write(os.path.join(out, "btn_%s_%s.svg" % (glyph, look)), bar_button(glyph, look))
    for look in ("normal", "hover", "pressed"):
        write(os.path.join(out, "btn_settings_%s.svg" % look), printer(look))
    os.makedirs(os.path.join(img, "print"), exist_ok=True)
    write_png(os.path.join(img, "print", "dravnellogo.png"), logo())
    write_gif(os.path.join(img, "point_white.gif"), Canvas(1, 1, rgb("ffffff")))


if __name__ == "__main__":
    main()
