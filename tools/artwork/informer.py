#!/usr/bin/env python3
"""Draws the pictures of the pop-up notifier, compiled into the program from
rc/img/embedded/informer: the three page icons (64 x 64: a car for new offers, an "i" for
information, a warning sign for errors), the three tabs in their normal, hover and
selected looks (30 x 22) and the close button's three looks (19 x 19). Plain shapes only:
NanoSVG, which rasterises them, draws no text.

    tools/artwork/informer.py [rc folder]     (default: the repository's rc/)
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from dialogs import gradient, svg, write  # noqa: E402

# Tab faces: normal, under the mouse, selected (fill, outline, glyph).
TAB_LOOKS = {"01": ("#EEF0F4", "#C5CBD3", "#7D8896"),
             "02": ("#F8F9FB", "#9AA6B4", "#455A70"),
             "03": ("#50607A", "#3B4A60", "#FFFFFF")}


def car_glyph(ink, scale=1.0, dx=0.0, dy=0.0):
    def p(x, y):
        return "%.2f %.2f" % (dx + x * scale, dy + y * scale)
    body = ('<path d="M%s L%s L%s L%s L%s L%s L%s Z" fill="%s"/>\n'
            % (p(1, 11), p(3, 7), p(7, 6), p(10, 3), p(17, 3), p(21, 7), p(23, 11), ink))
    body += '<rect x="%.2f" y="%.2f" width="%.2f" height="%.2f" fill="%s"/>\n' % (
        dx + 1 * scale, dy + 10 * scale, 22 * scale, 3 * scale, ink)
    for cx in (6, 18):
        body += '<circle cx="%.2f" cy="%.2f" r="%.2f" fill="%s"/>\n' % (dx + cx * scale, dy + 13 * scale, 2.4 * scale, ink)
    return body


def info_glyph(ink, cx, cy, size):
    return ('<circle cx="%.2f" cy="%.2f" r="%.2f" fill="%s"/>\n' % (cx, cy - size * 0.55, size * 0.16, ink) +
            '<rect x="%.2f" y="%.2f" width="%.2f" height="%.2f" rx="%.2f" fill="%s"/>\n'
            % (cx - size * 0.12, cy - size * 0.25, size * 0.24, size * 0.8, size * 0.06, ink))


def error_glyph(ink, cx, cy, size):
    return ('<rect x="%.2f" y="%.2f" width="%.2f" height="%.2f" rx="%.2f" fill="%s"/>\n'
            % (cx - size * 0.1, cy - size * 0.55, size * 0.2, size * 0.65, size * 0.05, ink) +
            '<circle cx="%.2f" cy="%.2f" r="%.2f" fill="%s"/>\n' % (cx, cy + size * 0.4, size * 0.12, ink))


def icon_car():
    body = gradient("g", "#E7EEF6", "#C3D2E3")
    body += '<circle cx="32" cy="32" r="30" fill="url(#g)" stroke="#50607A" stroke-width="2"/>\n'
    body += car_glyph("#50607A", 1.8, 10.4, 14)
    return svg(64, 64, body)


def icon_info():
    body = gradient("g", "#6C9BD2", "#2F5F9A")
    body += '<circle cx="32" cy="32" r="30" fill="url(#g)" stroke="#234A78" stroke-width="2"/>\n'
    body += info_glyph("#FFFFFF", 32, 32, 36)
    return svg(64, 64, body)


def icon_error():
    body = gradient("g", "#F2A14A", "#C8431F")
    body += ('<path d="M32 4 L61 58 L3 58 Z" fill="url(#g)" stroke="#8E2A12" stroke-width="2" '
             'stroke-linejoin="round"/>\n')
    body += error_glyph("#FFFFFF", 32, 38, 30)
    return svg(64, 64, body)


def tab(glyph, look):
    fill, line, ink = TAB_LOOKS[look]
    body = '<rect x="0.5" y="0.5" width="29" height="21" rx="4" fill="%s" stroke="%s" stroke-width="1"/>\n' % (
        fill, line)
    if glyph == "car":
        body += car_glyph(ink, 0.9, 4.2, 3.5)
    elif glyph == "info":
        body += info_glyph(ink, 15, 12, 14)
    else:
        body += error_glyph(ink, 15, 11, 14)
    return svg(30, 22, body)


def close_button(fill, line):
    body = '<circle cx="9.5" cy="9.5" r="8.5" fill="%s" stroke="%s" stroke-width="1"/>\n' % (fill, line)
    body += ('<path fill="none" stroke="#FFFFFF" stroke-width="2.2" stroke-linecap="round" '
             'd="M6 6 L13 13 M13 6 L6 13"/>\n')
    return svg(19, 19, body)


def main():
    rc = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "rc")
    folder = os.path.join(rc, "img", "embedded", "informer")
    write(os.path.join(folder, "ico_car.svg"), icon_car())
    write(os.path.join(folder, "ico_info.svg"), icon_info())
    write(os.path.join(folder, "ico_error.svg"), icon_error())
    for name, glyph in (("car_notify", "car"), ("btn_info", "info"), ("btn_error", "error")):
        for look in TAB_LOOKS:
            write(os.path.join(folder, "%s_%s.svg" % (name, look)), tab(glyph, look))
    write(os.path.join(folder, "btn_x.svg"), close_button("#B4B9C0", "#8E949C"))
    write(os.path.join(folder, "btn_x_hover.svg"), close_button("#8E949C", "#6C737C"))
    write(os.path.join(folder, "btn_x_selected.svg"), close_button("#50607A", "#3B4A60"))


if __name__ == "__main__":
    main()
