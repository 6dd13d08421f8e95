#!/usr/bin/env python3
"""Draws the pictures of the search-request tree (rc/img/embedded/filtertree).

Row icons 18 x 18: the orange folder of the global site, the yellow folder of a classifieds
site, the grey folder with a red stop mark of a site whose monitoring is stopped, the
magnifier of a search request (normal, stopped) and twelve vehicle-category pictures; every
row icon has a pale "disabled" form. Caption pictures: the twelve categories in white
(34 x 19), a white globe for a site (24 x 19), a white pair of people for the contacts
(29 x 19) and the page's own icon, a magnifier over a folder (24 x 24).

    tools/artwork/filtertree.py [rc folder]     (default: the repository's rc/)
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from dialogs import svg, write  # noqa: E402

# Vehicle silhouettes in a 34 x 19 box, one per page icon type 0 to 11.
VEHICLES = [
    # 0 passenger car
    '<path d="M3 13 L3 9.5 L8 8.5 L12 4.5 L22 4.5 L26 8.5 L31 9.5 L31 13 Z"/>'
    '<circle cx="9.5" cy="13.5" r="3"/><circle cx="24.5" cy="13.5" r="3"/>',
    # 1 off-road vehicle
    '<path d="M3 13 L3 7 L6 7 L8 3 L24 3 L26 7 L31 8 L31 13 Z"/>'
    '<circle cx="9" cy="13.5" r="3.3"/><circle cx="25" cy="13.5" r="3.3"/>',
    # 2 van
    '<path d="M3 13 L3 3 L24 3 L29 8 L31 9 L31 13 Z"/>'
    '<circle cx="9" cy="13.5" r="3"/><circle cx="25" cy="13.5" r="3"/>',
    # 3 lorry
    '<path d="M2 13 L2 2 L21 2 L21 13 Z M22 13 L22 5 L28 5 L32 9 L32 13 Z"/>'
    '<circle cx="7" cy="14" r="3"/><circle cx="15" cy="14" r="3"/><circle cx="27" cy="14" r="3"/>',
    # 4 bus
    '<path d="M2 14 L2 3 Q2 2 3 2 L31 2 Q32 2 32 4 L32 14 Z"/>'
    '<circle cx="8" cy="14.5" r="2.7"/><circle cx="26" cy="14.5" r="2.7"/>',
    # 5 motorcycle
    '<circle cx="8" cy="13" r="4"/><circle cx="26" cy="13" r="4"/>'
    '<path d="M8 13 L14 7 L20 7 L23 4 L25 4 L26 13 L24 13 L22 8 L17 12 Z"/>',
    # 6 trailer
    '<path d="M6 12 L6 4 L27 4 L27 12 Z M27 10 L33 10 L33 11.5 L27 11.5 Z"/>'
    '<circle cx="16.5" cy="13.5" r="3"/>',
    # 7 camper
    '<path d="M3 13 L3 2 L22 2 L22 5 L27 5 L31 9 L31 13 Z"/>'
    '<circle cx="9" cy="13.5" r="3"/><circle cx="25" cy="13.5" r="3"/>',
    # 8 tractor
    '<path d="M6 12 L6 6 L12 6 L12 2 L20 2 L20 7 L29 8 L29 12 Z"/>'
    '<circle cx="11" cy="12.5" r="5"/><circle cx="27" cy="14" r="3"/>',
    # 9 boat
    '<path d="M2 11 L32 11 L28 17 L6 17 Z M16 10 L16 1 L25 10 Z"/>',
    # 10 parts: a wheel with spokes
    '<circle cx="17" cy="9.5" r="8" fill="none" stroke-width="3"/><circle cx="17" cy="9.5" r="2.5"/>'
    '<path d="M17 2 L17 17 M9.5 9.5 L24.5 9.5" stroke-width="1.5"/>',
    # 11 anything else: a key
    '<circle cx="9" cy="9.5" r="6" fill="none" stroke-width="3"/>'
    '<path d="M14 8 L31 8 L31 11 L28 11 L28 14 L25 14 L25 11 L14 11 Z"/>',
]


def vehicle(index, width, height, colour, scale):
    """The vehicle of a page icon type, fitted into width x height."""
    dx = (width - 34 * scale) / 2.0
    dy = (height - 19 * scale) / 2.0
    body = ('<g transform="translate(%.2f %.2f) scale(%.3f)" fill="%s" stroke="%s">%s</g>\n'
            % (dx, dy, scale, colour, colour, VEHICLES[index]))
    return svg(width, height, body)


def folder(top, bottom, rim, opened, mark=None, opacity=1.0):
    """An 18 x 18 folder, closed or opened, with an optional red stop mark."""
    body = ('<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="%s"/>'
            '<stop offset="1" stop-color="%s"/></linearGradient></defs>\n<g opacity="%.2f">\n' % (top, bottom, opacity))
    if opened:
        body += ('<path d="M1.5 4 L1.5 15.5 L14 15.5 L14 5.5 L8.5 5.5 L7 3 L2.5 3 Z" fill="%s" stroke="%s"'
                 ' stroke-width="1" stroke-linejoin="round"/>\n'
                 '<path d="M1.5 15.5 L4.5 8.5 L17 8.5 L14 15.5 Z" fill="url(#g)" stroke="%s" stroke-width="1"'
                 ' stroke-linejoin="round"/>\n' % (bottom, rim, rim))
    else:
        body += ('<path d="M1.5 4 L1.5 15.5 L16.5 15.5 L16.5 5.5 L8.5 5.5 L7 3 L2.5 3 Z" fill="url(#g)"'
                 ' stroke="%s" stroke-width="1" stroke-linejoin="round"/>\n'
                 '<path d="M2 7 L16 7" stroke="#FFFFFF" stroke-opacity="0.5" stroke-width="1"/>\n' % rim)
    if mark:
        body += ('<circle cx="13" cy="13" r="4.2" fill="%s" stroke="#FFFFFF" stroke-width="0.8"/>\n'
                 '<rect x="10.6" y="12.2" width="4.8" height="1.6" fill="#FFFFFF"/>\n' % mark)
    body += '</g>\n'
    return svg(18, 18, body)


def magnifier(lens, handle, stopped, opacity=1.0):
    """The 18 x 18 search-request picture: a magnifier, crossed out when stopped."""
    body = ('<g opacity="%.2f"><circle cx="7.5" cy="7.5" r="5" fill="#EAF2FB" stroke="%s" stroke-width="2"/>\n'
            '<path d="M11 11 L16 16" stroke="%s" stroke-width="3" stroke-linecap="round"/>\n' % (opacity, lens, handle))
    if stopped:
        body += '<path d="M3 12 L12 3" stroke="#C8322B" stroke-width="2" stroke-linecap="round"/>\n'
    body += '</g>\n'
    return svg(18, 18, body)


def globe_white():
    body = ('<g fill="none" stroke="#FFFFFF" stroke-width="1.3">'
            '<circle cx="12" cy="9.5" r="8"/><ellipse cx="12" cy="9.5" rx="3.5" ry="8"/>'
            '<path d="M4 9.5 L20 9.5 M5.5 5 L18.5 5 M5.5 14 L18.5 14"/></g>\n')
    return svg(24, 19, body)


def people_white():
    body = ('<g fill="#FFFFFF"><circle cx="10" cy="5" r="3.5"/><path d="M3 18 Q3 10 10 10 Q17 10 17 18 Z"/>'
            '<circle cx="20" cy="6" r="3"/><path d="M15 18 Q16 11 20 11 Q26 11 26 18 Z" opacity="0.8"/></g>\n')
    return svg(29, 19, body)


def filter_icon():
    body = ('<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#F7D77A"/>'
            '<stop offset="1" stop-color="#D9A426"/></linearGradient></defs>\n'
            '<path d="M1.5 5 L1.5 20.5 L20.5 20.5 L20.5 7 L10 7 L8.5 4 L2.5 4 Z" fill="url(#g)" stroke="#9C7212"'
            ' stroke-width="1" stroke-linejoin="round"/>\n'
            '<circle cx="14" cy="13" r="5" fill="#EAF2FB" stroke="#2F5688" stroke-width="2"/>\n'
            '<path d="M17.5 16.5 L22 21" stroke="#2F5688" stroke-width="3" stroke-linecap="round"/>\n')
    return svg(24, 24, body)


def main():
    rc = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "rc")
    out = os.path.join(rc, "img", "embedded", "filtertree")
    pale = 0.45
    folders = {
        "folderorange": ("#FFC27A", "#E8801E", "#A8530C", None),
        "folder": ("#F7D77A", "#D9A426", "#9C7212", None),
    }
    for name, (top, bottom, rim, mark) in folders.items():
        for opened, state in ((False, "closed"), (True, "open")):
            write(os.path.join(out, "%s_%s.svg" % (name, state)), folder(top, bottom, rim, opened, mark))
            write(os.path.join(out, "%s_%s_disabled.svg" % (name, state)),
                  folder(top, bottom, rim, opened, mark, pale))
    grey = ("#D5D8DC", "#9EA4AB", "#6B7178", "#C8322B")
    write(os.path.join(out, "stoped_folder_close.svg"), folder(*grey[:3], False, grey[3]))
    write(os.path.join(out, "stoped_folder_close_disable.svg"), folder(*grey[:3], False, grey[3], pale))
    write(os.path.join(out, "stoped_folder_open.svg"), folder(*grey[:3], True, grey[3]))
    write(os.path.join(out, "stoped_folder_open_disable.svg"), folder(*grey[:3], True, grey[3], pale))
    write(os.path.join(out, "criteria_normal.svg"), magnifier("#2F5688", "#3C8A2E", False))
    write(os.path.join(out, "criteria_disable.svg"), magnifier("#2F5688", "#3C8A2E", False, pale))
    write(os.path.join(out, "criteria_stoped.svg"), magnifier("#6B7178", "#6B7178", True))
    write(os.path.join(out, "criteria_stoped_disable.svg"), magnifier("#6B7178", "#6B7178", True, pale))
    for k in range(len(VEHICLES)):
        write(os.path.join(out, "small_%d.svg" % k), vehicle(k, 18, 18, "#445A72", 0.5))
        write(os.path.join(out, "small_%d_dis.svg" % k), vehicle(k, 18, 18, "#B3BCC6", 0.5))
        write(os.path.join(out, "big_white_%d.svg" % k), vehicle(k, 34, 19, "#FFFFFF", 1.0))
    write(os.path.join(out, "website_white.svg"), globe_white())
    write(os.path.join(out, "all_big.svg"), people_white())
    write(os.path.join(out, "filter.svg"), filter_icon())


if __name__ == "__main__":
    main()
