#!/usr/bin/env python3
"""Draws the pictures shared by the dialog-like screens (wizard, delete, contact form, print).

rc/img/embedded/screens: the information sign in the title of those screens, a white "i"
on a blue disc (NanoSVG draws no text, so the letter is a stroke and a dot).

    tools/artwork/screens.py [rc folder]     (default: the repository's rc/)
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from dialogs import svg, write  # noqa: E402


def info_title():
    """The 27 x 27 information sign."""
    body = ('<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#6E94C2"/>'
            '<stop offset="1" stop-color="#2F5688"/></linearGradient></defs>\n'
            '<circle cx="13.5" cy="13.5" r="12.5" fill="url(#g)" stroke="#244670" stroke-width="1"/>\n'
            '<circle cx="13.5" cy="7.5" r="2" fill="#FFFFFF"/>\n'
            '<path d="M11 11.5 L15 11.5 L15 19.5 L16.5 19.5 L16.5 21.5 L10.5 21.5 L10.5 19.5 L12 19.5 L12 13.5 L11 13.5 Z"'
            ' fill="#FFFFFF"/>\n')
    return svg(27, 27, body)


def main():
    rc = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "rc")
    write(os.path.join(rc, "img", "embedded", "screens", "info_title.svg"), info_title())


if __name__ == "__main__":
    main()
