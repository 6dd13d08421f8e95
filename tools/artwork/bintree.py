#!/usr/bin/env python3
"""Draws the pictures of the recycle-bin page (rc/img/embedded/bintree).

The page icon is a grey-blue waste bin with ribs: empty (18 x 19) with its lid on, and full
(18 x 22), without its lid, a folded offer sheet and crumpled papers heaped over the rim.

    tools/artwork/bintree.py [rc folder]     (default: the repository's rc/)
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from dialogs import gradient, svg, write  # noqa: E402

RIM = "#3F5166"


def body(top, bottom):
    """The bin's body from the top line (its rim) down to the bottom line."""
    text = gradient("b", "#C9D5E2", "#7F94AB")
    text += ('<path d="M3 %.1f L15 %.1f L13.8 %.1f Q13.7 %.1f 12.8 %.1f L5.2 %.1f Q4.3 %.1f 4.2 %.1f Z"'
             ' fill="url(#b)" stroke="%s" stroke-width="1" stroke-linejoin="round"/>\n'
             % (top, top, bottom - 1.2, bottom - 0.5, bottom - 0.5, bottom - 0.5, bottom - 0.5, bottom - 1.2, RIM))
    for x0, x1 in ((6.5, 6.8), (9, 9), (11.5, 11.2)):
        text += ('<path d="M%.1f %.1f L%.1f %.1f" stroke="%s" stroke-opacity="0.7" stroke-width="1"'
                 ' stroke-linecap="round"/>\n' % (x0, top + 2.5, x1, bottom - 2.5, RIM))
    return text


def bin_empty():
    text = body(4, 19)
    # The lid lying flat with its handle.
    text += ('<rect x="1.5" y="2.5" width="15" height="2" rx="0.8" fill="#A9BACB" stroke="%s" stroke-width="1"/>\n'
             '<path d="M7 2.5 L7 1 L11 1 L11 2.5" fill="none" stroke="%s" stroke-width="1"/>\n' % (RIM, RIM))
    return svg(18, 19, text)


def bin_full():
    text = ""
    # What heaps over the rim, drawn first so that the body covers its lower part: a folded
    # offer sheet with red lines and two crumpled papers.
    text += ('<path d="M3.5 11 L4.5 1 L11 0.5 L11 11 Z" fill="#FFFFFF" stroke="#7D8894" stroke-width="0.8"'
             ' stroke-linejoin="round"/>\n'
             '<path d="M5.7 3 L9.7 2.7 M5.5 5 L9.7 4.7 M5.3 7 L8.7 6.8" stroke="#C8322B" stroke-width="0.8"/>\n'
             '<circle cx="13.2" cy="7.5" r="3.4" fill="#F2E2AE" stroke="#A08540" stroke-width="0.8"/>\n'
             '<path d="M11.6 6.5 L13.6 8 L14.6 6.5" fill="none" stroke="#A08540" stroke-width="0.6"/>\n'
             '<circle cx="8.3" cy="9.2" r="2.5" fill="#DDE6F0" stroke="#7D8894" stroke-width="0.8"/>\n')
    text += body(9, 22)
    # The rim without its lid, which is off.
    text += '<rect x="1.5" y="8.2" width="15" height="1.6" rx="0.8" fill="#A9BACB" stroke="%s" stroke-width="1"/>\n' % RIM
    return svg(18, 22, text)


def main():
    rc = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "rc")
    out = os.path.join(rc, "img", "embedded", "bintree")
    write(os.path.join(out, "bin_empty.svg"), bin_empty())
    write(os.path.join(out, "bin_full.svg"), bin_full())


if __name__ == "__main__":
    main()
