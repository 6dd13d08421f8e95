#!/usr/bin/env python3
"""Draws the pictures of the search-request editor, compiled into the program from
rc/img/embedded/filterscreen: the on/off switch of the request (off and on, each plain and
under the pointer), the settings button (plain, under the pointer, pressed) and the icon of
the advanced-search bar.

    tools/artwork/filterscreen.py [rc folder]     (default: the repository's rc/)
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from dialogs import gradient, svg, write  # noqa: E402


def switch(on, hover):
    """A 48 x 22 pill with a round knob: grey with the knob left when off, green with the
    knob right when on; lighter under the pointer."""
    if on:
        top, bottom, rim = ("#8FD67A", "#4E9F3A", "#3B7A2B") if hover else ("#7BC765", "#3F8C2E", "#336F25")
    else:
        top, bottom, rim = ("#D4D8DD", "#A9AFB7", "#7F8790") if hover else ("#C6CBD1", "#979EA7", "#767E88")
    body = gradient("g", top, bottom) + gradient("k", "#FFFFFF", "#DDE1E6")
    body += '<rect x="0.75" y="0.75" width="46.5" height="20.5" rx="10.25" fill="url(#g)" stroke="%s" stroke-width="1.5"/>\n' % rim
    knob = 37 if on else 11
    body += '<circle cx="%d" cy="11" r="8" fill="url(#k)" stroke="%s" stroke-width="1"/>\n' % (knob, rim)
    # A short bar on the free side says which state it is: "I" when on, "O" when off.
    if on:
        body += '<rect x="13" y="6" width="2.5" height="10" rx="1" fill="#FFFFFF"/>\n'
    else:
        body += '<circle cx="34" cy="11" r="4" fill="none" stroke="#FFFFFF" stroke-width="2"/>\n'
    return svg(48, 22, body)


def gear_path(cx, cy, outer, inner, teeth):
    points = []
    for i in range(teeth * 2):
        angle = math.pi * i / teeth
        radius = outer if i % 2 == 0 else inner
        for shift in (-0.22, 0.22):
            a = angle + shift * math.pi / teeth
            points.append("%.2f %.2f" % (cx + radius * math.cos(a), cy + radius * math.sin(a)))
    return "M" + " L".join(points) + " Z"


def options(look):
    """A 32 x 32 rounded square with a gear: plain, lighter under the pointer, darker and
    shifted down when pressed."""
    colours = {
        "normal": ("#F4F6F9", "#D5DCE5", "#8A9AAD", "#5A6F88"),
        "down": ("#FFFFFF", "#E2E8F0", "#7E93AB", "#44617F"),
        "hover": ("#C9D3DF", "#AEBBCB", "#6A7F97", "#3B536E"),
    }[look]
    shift = 1 if look == "hover" else 0
    body = gradient("g", colours[0], colours[1])
    body += ('<rect x="1" y="1" width="30" height="30" rx="6" fill="url(#g)" stroke="%s" stroke-width="1.2"/>\n'
             % colours[2])
    body += ('<path d="%s" fill="%s"/>\n' % (gear_path(16, 16 + shift, 10, 7.5, 8), colours[3]))
    body += '<circle cx="16" cy="%d" r="3.5" fill="%s"/>\n' % (16 + shift, colours[0])
    return svg(32, 32, body)


def advanced():
    """A 20 x 19 icon of three sliders on their rails."""
    body = ""
    for row, knob in ((4, 13), (9.5, 6), (15, 11)):
        body += '<rect x="2" y="%.1f" width="16" height="2" rx="1" fill="#FFFFFF" opacity="0.85"/>\n' % (row - 1)
        body += ('<rect x="%.1f" y="%.1f" width="4" height="5" rx="1" fill="#F2C14E" stroke="#8A6A1C"'
                 ' stroke-width="0.8"/>\n' % (knob - 2, row - 2.5))
    return svg(20, 19, body)


def main():
    rc = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "rc")
    out = os.path.join(rc, "img", "embedded", "filterscreen")
    write(os.path.join(out, "chb_search_01.svg"), switch(False, False))
    write(os.path.join(out, "chb_search_02.svg"), switch(False, True))
    write(os.path.join(out, "chb_search_03.svg"), switch(True, False))
    write(os.path.join(out, "chb_search_04.svg"), switch(True, True))
    for look in ("normal", "down", "hover"):
        write(os.path.join(out, "btn_options_%s.svg" % look), options(look))
    write(os.path.join(out, "advanced.svg"), advanced())


if __name__ == "__main__":
    main()
