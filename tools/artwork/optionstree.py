#!/usr/bin/env python3
"""Draws the pictures of the options page (rc/img/embedded/optionstree).

Row icons 20 x 20, one per settings page in the options map's image order: a cogwheel
(general), a magnifier over a list (search), a globe with a letter (localization), a
telephone receiver (call and notifications) and a person (user profile). Caption pictures:
the same five in white (24 x 19) for the central pane's dark caption. Navigator icons
24 x 24: two cogwheels in mesh, dark for the closed page and light for the open one.

    tools/artwork/optionstree.py [rc folder]     (default: the repository's rc/)
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from dialogs import svg, write  # noqa: E402


def cog_path(cx, cy, outer, inner, teeth):
    """A closed cogwheel outline with square-ish teeth."""
    points = []
    step = 2 * math.pi / teeth
    for k in range(teeth):
        a = k * step
        for da, r in ((-0.30, inner), (-0.18, outer), (0.18, outer), (0.30, inner)):
            points.append((cx + r * math.cos(a + da * step * 1.6), cy + r * math.sin(a + da * step * 1.6)))
    return "M" + " L".join("%.2f %.2f" % p for p in points) + " Z"


# Each page picture drawn in a 20 x 20 box with one ink colour and one fill colour.
def general(ink, fill):
    return ('<path d="%s" fill="%s" stroke="%s" stroke-width="1.2" stroke-linejoin="round"/>'
            '<circle cx="10" cy="10" r="2.8" fill="%s" stroke="%s" stroke-width="1.2"/>'
            % (cog_path(10, 10, 8.6, 6.4, 8), fill, ink, "none" if fill == "none" else "#FFFFFF", ink))


def search(ink, fill):
    return ('<rect x="1.5" y="2" width="11" height="14" rx="1" fill="%s" stroke="%s" stroke-width="1.2"/>'
            '<path d="M4 6 L10 6 M4 9 L9 9 M4 12 L8 12" stroke="%s" stroke-width="1.2"/>'
            '<circle cx="13" cy="12" r="3.8" fill="%s" stroke="%s" stroke-width="1.8"/>'
            '<path d="M15.8 14.8 L18.8 17.8" stroke="%s" stroke-width="2.6" stroke-linecap="round"/>'
            % (fill, ink, ink, fill, ink, ink))


def language(ink, fill):
    return ('<circle cx="10" cy="10" r="8.2" fill="%s" stroke="%s" stroke-width="1.3"/>'
            '<ellipse cx="10" cy="10" rx="3.6" ry="8.2" fill="none" stroke="%s" stroke-width="1.1"/>'
            '<path d="M2 10 L18 10 M3.4 5.6 L16.6 5.6 M3.4 14.4 L16.6 14.4" stroke="%s" stroke-width="1.1"/>'
            % (fill, ink, ink, ink))


def call(ink, fill):
    return ('<path d="M4.5 2.5 L7.5 2.5 L9 6.8 L7 8.3 Q8.6 11.6 11.7 13 L13.2 11 L17.5 12.5 L17.5 15.5'
            ' Q17 17.8 14.5 17.6 Q4 16.5 2.4 5.5 Q2.3 2.9 4.5 2.5 Z" fill="%s" stroke="%s" stroke-width="1.3"'
            ' stroke-linejoin="round"/>' % (fill, ink))


def account(ink, fill):
    return ('<circle cx="10" cy="6" r="4" fill="%s" stroke="%s" stroke-width="1.3"/>'
            '<path d="M2.5 18.5 Q2.5 11 10 11 Q17.5 11 17.5 18.5 Z" fill="%s" stroke="%s" stroke-width="1.3"'
            ' stroke-linejoin="round"/>' % (fill, ink, fill, ink))


PAGES = [("options_general", general, "#8A8F96"), ("options_search", search, "#EAF2FB"),
         ("options_language", language, "#BFE0F5"), ("options_call", call, "#9ED28F"),
         ("options_account", account, "#F3C98B")]


def row_icon(draw, fill):
    return svg(20, 20, draw("#34506F", fill) + "\n")


def caption_icon(draw):
    body = '<g transform="translate(3 0) scale(0.95)">%s</g>\n' % draw("#FFFFFF", "none")
    return svg(24, 19, body)


def navigator_icon(ink, fill, hole):
    """A large and a small cogwheel in mesh."""
    body = ('<path d="%s" fill="%s" stroke="%s" stroke-width="1.1" stroke-linejoin="round"/>'
            '<circle cx="9.5" cy="9.5" r="2.6" fill="%s" stroke="%s" stroke-width="1"/>\n'
            '<path d="%s" fill="%s" stroke="%s" stroke-width="1" stroke-linejoin="round"/>'
            '<circle cx="18" cy="18" r="1.6" fill="%s" stroke="%s" stroke-width="0.8"/>\n'
            % (cog_path(9.5, 9.5, 8.6, 6.4, 9), fill, ink, hole, ink,
               cog_path(18, 18, 5.4, 3.8, 7), fill, ink, hole, ink))
    return svg(24, 24, body)


def main():
    rc = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "rc")
    out = os.path.join(rc, "img", "embedded", "optionstree")
    for name, draw, fill in PAGES:
        write(os.path.join(out, "%s.svg" % name), row_icon(draw, fill))
        write(os.path.join(out, "%s_white.svg" % name), caption_icon(draw))
    write(os.path.join(out, "options.svg"), navigator_icon("#34506F", "#8A8F96", "#FFFFFF"))
    write(os.path.join(out, "options_active.svg"), navigator_icon("#FFFFFF", "#C9D6E4", "#44597A"))


if __name__ == "__main__":
    main()
