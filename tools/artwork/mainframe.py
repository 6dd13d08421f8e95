#!/usr/bin/env python3
"""Writes the main window's pictures.

    tools/artwork/mainframe.py [rc folder]     (default: the repository's rc/)

- rc/img/embedded/mainframe/: the toolbar's tool glyphs (SVG, compiled into the program):
  new search request 23 x 25, new contact 23 x 27, run, pause, stop and help 25 x 25, and
  the opinion tool 35 x 25. Light glyphs with a dark rim, readable on the toolbar's arrows
  in every state.
- rc/img/: the View menu's placement pictures (16 x 16 PNG, loaded at run time): a small
  window with the navigator at the left or the right, or the offer details below or right
  of the list; the "_check" variant marks the current choice in the highlight colour.
"""
import os
import struct
import sys
import zlib

GLYPH = "#f4f7fb"
RIM = "#23364d"
GREEN = "#4fc169"
AMBER = "#f2b632"
RED = "#e0473c"


def rc_folder():
    return sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "rc")


def svg(width, height, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">\n{body}</svg>\n')


def wizard():
    """A magic wand with a spark: a new search request."""
    return svg(23, 25,
               f'  <path d="M3 22 L15 10" stroke="{RIM}" stroke-width="5" stroke-linecap="round"/>\n'
               f'  <path d="M3 22 L15 10" stroke="{GLYPH}" stroke-width="2.6" stroke-linecap="round"/>\n'
               f'  <path d="M16 2 L17.6 6.4 L22 8 L17.6 9.6 L16 14 L14.4 9.6 L10 8 L14.4 6.4 Z" '
               f'fill="{AMBER}" stroke="{RIM}" stroke-width="1"/>\n')


def wizard_contact():
    """A person with a plus sign: a new contact."""
    return svg(23, 27,
               f'  <circle cx="10" cy="8" r="5" fill="{GLYPH}" stroke="{RIM}" stroke-width="1.4"/>\n'
               f'  <path d="M1.5 25 Q1.5 15 10 15 Q18.5 15 18.5 25 Z" fill="{GLYPH}" stroke="{RIM}" '
               f'stroke-width="1.4"/>\n'
               f'  <path d="M18 14 V22 M14 18 H22" stroke="{RIM}" stroke-width="4.2" stroke-linecap="round"/>\n'
               f'  <path d="M18 14 V22 M14 18 H22" stroke="{GREEN}" stroke-width="2.2" stroke-linecap="round"/>\n')


def run():
    return svg(25, 25, f'  <path d="M6 3 L22 12.5 L6 22 Z" fill="{GREEN}" stroke="{RIM}" stroke-width="1.6" '
                       f'stroke-linejoin="round"/>\n')


def pause():
    return svg(25, 25,
               f'  <rect x="5" y="4" width="5.5" height="17" rx="1" fill="{AMBER}" stroke="{RIM}" stroke-width="1.4"/>\n'
               f'  <rect x="14.5" y="4" width="5.5" height="17" rx="1" fill="{AMBER}" stroke="{RIM}" '
               f'stroke-width="1.4"/>\n')


def stop():
    return svg(25, 25, f'  <rect x="4.5" y="4.5" width="16" height="16" rx="2" fill="{RED}" stroke="{RIM}" '
                       f'stroke-width="1.6"/>\n')


def help_glyph():
    """A life buoy: the user manual."""
    return svg(25, 25,
               f'  <circle cx="12.5" cy="12.5" r="10" fill="{RED}" stroke="{RIM}" stroke-width="1.4"/>\n'
               f'  <path d="M5.4 5.4 L9 9 M19.6 5.4 L16 9 M5.4 19.6 L9 16 M19.6 19.6 L16 16" stroke="{GLYPH}" '
               f'stroke-width="5"/>\n'
               f'  <circle cx="12.5" cy="12.5" r="4.6" fill="none" stroke="{RIM}" stroke-width="1.4"/>\n'
               f'  <circle cx="12.5" cy="12.5" r="10" fill="none" stroke="{RIM}" stroke-width="1.4"/>\n')


def beta():
    """A speech bubble with three dots: the user's opinion."""
    return svg(35, 25,
               f'  <path d="M3 3 H32 V17 H14 L8 23 V17 H3 Z" fill="{GLYPH}" stroke="{RIM}" stroke-width="1.6" '
               f'stroke-linejoin="round"/>\n'
               f'  <circle cx="10.5" cy="10" r="2" fill="{RIM}"/>\n'
               f'  <circle cx="17.5" cy="10" r="2" fill="{RIM}"/>\n'
               f'  <circle cx="24.5" cy="10" r="2" fill="{RIM}"/>\n')


def write_png(path, pixels, width, height):
    """RGBA pixels, rows of (r, g, b, a) tuples, as an 8-bit PNG."""
    raw = b"".join(b"\x00" + b"".join(bytes(p) for p in row) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        out.write(chunk(b"IEND", b""))


def placement(side, checked, content):
    """A 16 x 16 window: frame, title bar, and the pane on the given side filled."""
    frame = (61, 82, 104, 255)
    paper = (250, 251, 253, 255)
    title = (122, 144, 168, 255)
    pane = (66, 139, 214, 255) if checked else (176, 188, 202, 255)
    clear = (0, 0, 0, 0)
    pixels = [[clear] * 16 for _ in range(16)]
    for y in range(1, 15):
        for x in range(1, 15):
            border = x in (1, 14) or y in (1, 14)
            pixels[y][x] = frame if border else paper
    for x in range(2, 14):
        pixels[2][x] = title
        pixels[3][x] = title
    if content:
        # The offer list stays in the upper left; the details take the bottom or the right.
        cells = [(x, y) for y in range(9, 14) for x in range(2, 14)] if side == "bottom" else \
            [(x, y) for y in range(4, 14) for x in range(9, 14)]
    else:
        cells = [(x, y) for y in range(4, 14) for x in (range(2, 6) if side == "left" else range(10, 14))]
    for x, y in cells:
        pixels[y][x] = pane
    if checked:
        # A tick in the free part marks the current choice.
        tick = [(4, 7), (5, 8), (6, 7), (7, 6), (8, 5)] if (content and side == "bottom") else \
            [(7, 8), (8, 9), (9, 8), (10, 7), (11, 6)] if side == "left" else \
            [(3, 8), (4, 9), (5, 8), (6, 7), (7, 6)]
        for x, y in tick:
            pixels[y][x] = (46, 160, 67, 255)
    return pixels


def main():
    rc = rc_folder()
    embedded = os.path.join(rc, "img", "embedded", "mainframe")
    os.makedirs(embedded, exist_ok=True)
    for name, text in (("wizard.svg", wizard()), ("wizard_contact.svg", wizard_contact()), ("run.svg", run()),
                       ("pause.svg", pause()), ("stop.svg", stop()), ("help.svg", help_glyph()),
                       ("beta.svg", beta())):
        with open(os.path.join(embedded, name), "w", encoding="ascii") as f:
            f.write(text)

    images = os.path.join(rc, "img")
    for prefix, content, sides in (("navigate_pane", False, ("left", "right")),
                                   ("content_pane", True, ("bottom", "right"))):
        for side in sides:
            for checked in (False, True):
                name = f"{prefix}_{side}{'_check' if checked else ''}.png"
                write_png(os.path.join(images, name), placement(side, checked, content), 16, 16)


if __name__ == "__main__":
    main()
