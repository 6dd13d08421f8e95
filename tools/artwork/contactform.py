#!/usr/bin/env python3
"""Draws the pictures of the add/edit contact form.

rc/img/embedded/contactform: the entries of the contact-type box (a car dealer's showroom,
a private person) and the plus sign of the "Add" buttons, compiled into the program.
rc/img: the small pictures at the left of the messenger fields (skype.png, aol.png,
msn.png, icq.png), read from the resources folder when the form is built.

    tools/artwork/contactform.py [rc folder]     (default: the repository's rc/)
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from dialogs import svg, write  # noqa: E402
from offerpages import Canvas, rgb, write_png  # noqa: E402

BLUE = "#445A72"


def dealer():
    """A showroom: a pitched roof over a wide front with a door."""
    body = ('<path d="M1 7 L8 1.5 L15 7 Z" fill="%s"/>\n'
            '<rect x="2.5" y="7" width="11" height="8" fill="%s"/>\n'
            '<rect x="4" y="9" width="3.5" height="3" fill="#FFFFFF"/>\n'
            '<rect x="9" y="9.5" width="3" height="5.5" fill="#FFFFFF"/>\n' % (BLUE, BLUE))
    return svg(16, 16, body)


def private():
    """A person: a head over rounded shoulders."""
    body = ('<circle cx="8" cy="4.8" r="3.3" fill="%s"/>\n'
            '<path d="M1.5 15.5 C1.5 10.5 4.5 9 8 9 C11.5 9 14.5 10.5 14.5 15.5 Z" fill="%s"/>\n' % (BLUE, BLUE))
    return svg(16, 16, body)


def add():
    """A white plus on a green disc."""
    body = ('<circle cx="8" cy="8" r="7" fill="#5A9A4F" stroke="#3E7436" stroke-width="1"/>\n'
            '<rect x="7" y="3.5" width="2" height="9" fill="#FFFFFF"/>\n'
            '<rect x="3.5" y="7" width="9" height="2" fill="#FFFFFF"/>\n')
    return svg(16, 16, body)


def disc(colour):
    picture = Canvas(16, 16)
    picture.shape(lambda x, y: math.hypot(x - 8, y - 8) <= 7.5, colour)
    return picture


def speech():
    """A light-blue disc with a white speech bubble."""
    picture = disc(rgb("3a9ad9"))
    picture.shape(lambda x, y: math.hypot((x - 8) / 4.6, (y - 7) / 3.3) <= 1, rgb("ffffff"))
    picture.shape(lambda x, y: 5 <= x <= 8 and 9 <= y <= 12.5 and x - 5 >= (y - 9) * 0.3, rgb("ffffff"))
    return picture


def ring():
    """A dark disc with a white ring and a centre dot."""
    picture = disc(rgb("2e3f59"))
    picture.shape(lambda x, y: 3.2 <= math.hypot(x - 8, y - 8) <= 4.6, rgb("ffffff"))
    picture.shape(lambda x, y: math.hypot(x - 8, y - 8) <= 1.5, rgb("ffffff"))
    return picture


def pair():
    """Two people side by side, one orange, one blue."""
    picture = Canvas(16, 16)
    for cx, colour in ((5.5, rgb("e8912c")), (10.5, rgb("3f7fc4"))):
        picture.shape(lambda x, y, cx=cx: math.hypot(x - cx, y - 5) <= 2.4, colour)
        picture.shape(lambda x, y, cx=cx: y >= 8.5 and math.hypot((x - cx) / 3.6, (y - 15) / 6.2) <= 1, colour)
    return picture


def flower():
    """A green flower of five petals round a yellow heart."""
    picture = Canvas(16, 16)
    for k in range(5):
        angle = 2 * math.pi * k / 5 - math.pi / 2
        px, py = 8 + 4.3 * math.cos(angle), 8 + 4.3 * math.sin(angle)
        picture.shape(lambda x, y, px=px, py=py: math.hypot(x - px, y - py) <= 3, rgb("4aa642"))
    picture.shape(lambda x, y: math.hypot(x - 8, y - 8) <= 2.4, rgb("f4d03f"))
    return picture


def main():
    rc = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "rc")
    embedded = os.path.join(rc, "img", "embedded", "contactform")
    write(os.path.join(embedded, "dealer.svg"), dealer())
    write(os.path.join(embedded, "private.svg"), private())
    write(os.path.join(embedded, "add.svg"), add())
    img = os.path.join(rc, "img")
    write_png(os.path.join(img, "skype.png"), speech())
    write_png(os.path.join(img, "aol.png"), ring())
    write_png(os.path.join(img, "msn.png"), pair())
    write_png(os.path.join(img, "icq.png"), flower())


if __name__ == "__main__":
    main()
