#!/usr/bin/env python3
"""Draws the pictures of the recycle-bin page (rc/img/embedded/bintree).

The page icon is a grey-blue waste bin with ribs: empty (18 x 19) with its lid on, and full
(18 x 22), the lid tilted open by crumpled papers and a folded offer sheet sticking out.

    tools/artwork/bintree.py [rc folder]     (default: the repository's rc/)
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from dialogs import gradient, svg, write  # noqa: E402

RIM = "#3F5166"


def body(top):
    """The bin's body from the given top line down to the picture's bottom (top + 15)."""
    bottom = top + 15
    text = gradient("b", "#C9D5E2", "#7F94AB")
    text += ('<path d="M3 %.1f L15 %.1f L13.8 %.1f Q13.7 %.1f 12.8 %.1f L5.2 %.1f Q4.3 %.1f 4.2 %.1f Z"'
             ' fill="url(#b)" stroke="%s" stroke-width="1" stroke-linejoin="round"/>\n'
             % (top, top, bottom - 1.2, bottom - 0.5, bottom - 0.5, bottom - 0.5, bottom - 0.5, bottom - 1.2, RIM))
    for x0, x1 in ((6.5, 6.8), (9, 9), (11.5, 11.2)):
        text += ('<path d="M%.1f %.1f L%.1f %.1f" stroke="%s" stroke-opacity="0.7" stroke-width="1"'
                 ' stroke-linecap="round"/>\n' % (x0, top + 2.5, x1, bottom - 2.5, RIM))
    return text


def bin_empty():
    text = body(4)
    # The lid lying flat with its handle.
    text += ('<rect x="1.5" y="2.5" width="15" height="2" rx="0.8" fill="#A9BACB" stroke="%s" stroke-width="1"/>\n'
             '<path d="M7 2.5 L7 1 L11 1 L11 2.5" fill="none" stroke="%s" stroke-width="1"/>\n' % (RIM, RIM))
    return svg(18, 19, text)


def bin_full():
    text = ""
    # What sticks out of the bin, drawn first so that the body covers its lower part.
    text += ('<path d="M4.5 9 L5.5 3.5 L10.5 2.5 L10 9 Z" fill="#FFFFFF" stroke="#8C98A5" stroke-width="0.8"/>\n'
             '<path d="M6 5 L9.5 4.4 M6 6.5 L9.3 6" stroke="#C8322B" stroke-width="0.7"/>\n'
             '<circle cx="12" cy="7" r="2.6" fill="#F2E6C4" stroke="#A8935A" stroke-width="0.8"/>\n'
             '<circle cx="7.5" cy="7.5" r="2" fill="#E4EAF1" stroke="#8C98A5" stroke-width="0.8"/>\n')
    text += body(7)
    # The lid pushed open, leaning on the papers.
    text += ('<g transform="rotate(-24 3 6)"><rect x="1.5" y="5" width="15" height="2" rx="0.8" fill="#A9BACB"'
             ' stroke="%s" stroke-width="1"/>\n'
             '<path d="M7 5 L7 3.5 L11 3.5 L11 5" fill="none" stroke="%s" stroke-width="1"/></g>\n' % (RIM, RIM))
    return svg(18, 22, text)


def main():
    rc = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "rc")
    out = os.path.join(rc, "img", "embedded", "bintree")
    write(os.path.join(out, "bin_empty.svg"), bin_empty())
    write(os.path.join(out, "bin_full.svg"), bin_full())


if __name__ == "__main__":
    main()
