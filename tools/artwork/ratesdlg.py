#!/usr/bin/env python3
"""Draws the refresh button of the exchange-rate dialog in its four looks.

rc/img/embedded/ratesdlg: a circular arrow on a rounded square, 26 x 26, normal, disabled
(greyed), pressed (darker, shifted down by one pixel) and hover (lighter).

    tools/artwork/ratesdlg.py [rc folder]     (default: the repository's rc/)
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from dialogs import gradient, svg, write  # noqa: E402

LOOKS = {
    "btn_refresh_normal": ("#F4F6FA", "#D5DCE6", "#445A72", 0),
    "btn_refresh_disabled": ("#F2F2F2", "#E2E2E2", "#B4B4B8", 0),
    "btn_refresh_pressed": ("#C9D2DE", "#E6EBF2", "#2F4256", 1),
    "btn_refresh_hover": ("#FFFFFF", "#E4EAF2", "#5A7696", 0),
}


def button(top, bottom, arrow, shift):
    body = gradient("g", top, bottom)
    body += '<rect x="0.5" y="0.5" width="25" height="25" rx="5" fill="url(#g)" stroke="#8C9BAE"/>\n'
    body += '<g transform="translate(0 %d)">\n' % shift
    # Three quarters of a circle, open at the top right, with the arrow head at its end.
    body += ('<path d="M19 8.5 A7 7 0 1 0 20 13" fill="none" stroke="%s" stroke-width="2.4"'
             ' stroke-linecap="round"/>\n' % arrow)
    body += '<path d="M15.5 4.5 L21.5 4 L20.5 10 Z" fill="%s"/>\n' % arrow
    body += '</g>\n'
    return svg(26, 26, body)


def main():
    rc = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "rc")
    for name, look in LOOKS.items():
        write(os.path.join(rc, "img", "embedded", "ratesdlg", name + ".svg"), button(*look))


if __name__ == "__main__":
    main()
