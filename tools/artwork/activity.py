#!/usr/bin/env python3
"""Writes the activity meter's pictures that the build compiles into the program:

    tools/artwork/activity.py [rc folder]     (default: the repository's rc/)

Below rc/img/embedded/activity: the background (163 x 50) and the two measure buttons, a
download arrow for kilobytes and a car for offers, each normal, under the mouse and
selected (32 or 31 x 25). Plain SVG shapes only: the toolkit's SVG reader draws no text.
"""
import os
import sys

FACE = {"01": ("#e7e9f0", "#8f959b"), "02": ("#f7f8fb", "#455a70"), "03": ("#c9d2de", "#24354a")}


def svg(width, height, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">\n{body}</svg>\n')


def background():
    body = ('  <defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#efeff7"/><stop offset="1" stop-color="#dedee7"/>'
            '</linearGradient></defs>\n'
            '  <rect width="163" height="50" fill="url(#g)"/>\n'
            '  <rect x="1" y="1" width="127" height="48" fill="#f4f5f9"/>\n')
    return svg(163, 50, body)


def button(width, glyph, look):
    fill, ink = FACE[look]
    return svg(width, 25, f'  <rect width="{width}" height="25" fill="{fill}"/>\n' + glyph(ink))


def download(ink):
    return (f'  <path d="M13 4 H19 V12 H23 L16 19 L9 12 H13 Z" fill="{ink}"/>\n'
            f'  <rect x="8" y="20" width="16" height="2" fill="{ink}"/>\n')


def car(ink):
    return (f'  <path d="M5 16 V12 L9 7 H21 L25 12 V16 Z" fill="{ink}"/>\n'
            f'  <circle cx="10" cy="17" r="2.5" fill="{ink}"/>\n'
            f'  <circle cx="21" cy="17" r="2.5" fill="{ink}"/>\n')


def writer(folder):
    """A function that writes an SVG text by name into rc/img/embedded/<folder> (the rc
    folder is the first argument of the script, or the repository's)."""
    rc = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "rc")
    root = os.path.join(rc, "img", "embedded", folder)
    os.makedirs(root, exist_ok=True)

    def out(name, text):
        with open(os.path.join(root, name), "w", encoding="ascii") as f:
            f.write(text)

    return out


def main():
    out = writer("activity")
    out("action_back_png.svg", background())
    for look in ("01", "02", "03"):
        out(f"btn_kb_{look}.svg", button(32 if look == "01" else 31, download, look))
        out(f"btn_car_messages_{look}.svg", button(31, car, look))


if __name__ == "__main__":
    main()
