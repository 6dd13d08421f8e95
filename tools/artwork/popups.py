#!/usr/bin/env python3
"""Draws the small pictures of the balloon popups, compiled into the program from
rc/img/embedded/popups: the closed and open folder of the favourite tree, the plus sign of
"Add new folder" and the telephone of the call buttons.

    tools/artwork/popups.py [rc folder]     (default: the repository's rc/)
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from dialogs import gradient, svg, write  # noqa: E402


def folder_closed():
    body = gradient("g", "#F7D77A", "#D9A426")
    body += ('<path d="M1.5 4 L1.5 15.5 L16.5 15.5 L16.5 5.5 L8.5 5.5 L7 3 L2.5 3 Z" fill="url(#g)"'
             ' stroke="#9C7212" stroke-width="1" stroke-linejoin="round"/>\n'
             '<path d="M2 7 L16 7" stroke="#FBE7AE" stroke-width="1"/>\n')
    return svg(18, 18, body)


def folder_open():
    body = gradient("g", "#FBE29A", "#E0AE34")
    body += ('<path d="M1.5 4 L1.5 15.5 L14 15.5 L14 5.5 L8.5 5.5 L7 3 L2.5 3 Z" fill="#D9A426"'
             ' stroke="#9C7212" stroke-width="1" stroke-linejoin="round"/>\n'
             '<path d="M1.5 15.5 L4.5 8.5 L17 8.5 L14 15.5 Z" fill="url(#g)" stroke="#9C7212" stroke-width="1"'
             ' stroke-linejoin="round"/>\n')
    return svg(18, 18, body)


def plus():
    body = ('<rect x="4" y="0.5" width="3" height="9" rx="0.8" fill="#3C8A2E"/>\n'
            '<rect x="1" y="3.5" width="9" height="3" rx="0.8" fill="#3C8A2E"/>\n')
    return svg(11, 10, body)


def small_phone():
    body = gradient("g", "#6F8BAA", "#3A5371")
    # A handset standing upright: the receiver's two cups and the grip between them.
    body += ('<path d="M3 1 L5.5 1 L6.5 4.5 L5 5.5 Q5 8 6.5 10.5 L8 10 L10.5 12.5 L9 15 Q6 15.5 3.5 11.5'
             ' Q1 7 2 3 Z" fill="url(#g)" stroke="#2B3F57" stroke-width="0.8" stroke-linejoin="round"/>\n')
    return svg(12, 16, body)


def main():
    rc = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "rc")
    popups = os.path.join(rc, "img", "embedded", "popups")
    write(os.path.join(popups, "folder_closed.svg"), folder_closed())
    write(os.path.join(popups, "folder_open.svg"), folder_open())
    write(os.path.join(popups, "plus.svg"), plus())
    write(os.path.join(popups, "small_phone.svg"), small_phone())


if __name__ == "__main__":
    main()
