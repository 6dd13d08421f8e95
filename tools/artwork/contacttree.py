#!/usr/bin/env python3
"""Draws the pictures of the contacts tree (rc/img/embedded/contacttree).

Row icons 16 x 12: a pair of people for all contacts, a car under a shop roof for the car
dealers and one person for the private persons; their greyed forms 17 x 13 for a tree that
is switched off. Caption pictures 29 x 19 in white: the shop with its car and the person.
The page's own icon 23 x 22: an address card with a person on it. The white pair of people
for all contacts is the search-request tree's ("all_big").

    tools/artwork/contacttree.py [rc folder]     (default: the repository's rc/)
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from dialogs import svg, write  # noqa: E402

BLUE = ("#6E9BD1", "#2F5688")
ORANGE = ("#F5B04A", "#B56A0E")
GREEN = ("#7CC56B", "#3A7A2C")
GREY = ("#C4C4C4", "#8A8A8A")


def person(cx, top, scale, fill, rim):
    """A head and shoulders, `scale` 1 being 12 pixels high, centred on cx."""
    r = 2.6 * scale
    head = top + r + 0.5
    shoulders = head + r + 0.8 * scale
    bottom = top + 12 * scale - 0.5
    half = 4.6 * scale
    return ('<circle cx="%.2f" cy="%.2f" r="%.2f" fill="%s" stroke="%s" stroke-width="0.8"/>'
            '<path d="M%.2f %.2f Q%.2f %.2f %.2f %.2f Q%.2f %.2f %.2f %.2f Z" fill="%s" stroke="%s"'
            ' stroke-width="0.8" stroke-linejoin="round"/>\n'
            % (cx, head, r, fill, rim,
               cx - half, bottom, cx - half, shoulders, cx, shoulders, cx + half, shoulders, cx + half, bottom,
               fill, rim))


def shop(colours, width, height, white=False):
    """A shop roof with a small car under it, fitted into width x height."""
    top, rim = colours
    sx = width / 16.0
    sy = height / 12.0
    fill = "#FFFFFF" if white else top
    stroke = "#FFFFFF" if white else rim
    body = '<g transform="scale(%.3f %.3f)">\n' % (sx, sy)
    # The awning of the shop, striped.
    # White, the awning is an outline so that it stands apart from the car below it.
    body += ('<path d="M1 4 L3 0.8 L13 0.8 L15 4 Z" fill="%s" stroke="%s" stroke-width="0.8"'
             ' stroke-linejoin="round"/>\n' % ("none" if white else fill, stroke))
    body += ('<path d="M5.5 0.8 L5 4 M10.5 0.8 L11 4" stroke="#FFFFFF" stroke-width="%s"/>\n'
             % ("0.6" if white else "1"))
    # The car beneath.
    body += ('<path d="M1.5 10 L1.5 8 L4 7.3 L5.8 5.3 L10.2 5.3 L12 7.3 L14.5 8 L14.5 10 Z" fill="%s"'
             ' stroke="%s" stroke-width="0.8" stroke-linejoin="round"/>\n'
             '<circle cx="4.5" cy="10.2" r="1.5" fill="%s"/><circle cx="11.5" cy="10.2" r="1.5" fill="%s"/>\n'
             % (fill, stroke, stroke if not white else "#FFFFFF", stroke if not white else "#FFFFFF"))
    body += '</g>\n'
    return body


def group(width, height, inner, opacity=1.0):
    return svg(width, height, '<g opacity="%.2f">\n%s</g>\n' % (opacity, inner))


def all_icon(width, height, colours, opacity=1.0):
    scale = height / 12.0
    inner = person(width * 0.66, 0.5 * scale, 0.85 * scale, colours[0], colours[1])
    inner += person(width * 0.36, 0.0, scale, colours[0], colours[1])
    return group(width, height, inner, opacity)


def private_icon(width, height, colours, opacity=1.0):
    return group(width, height, person(width / 2.0, 0.0, height / 12.0, colours[0], colours[1]), opacity)


def dealer_icon(width, height, colours, opacity=1.0):
    return group(width, height, shop(colours, width, height), opacity)


def dealer_white():
    # The 16 x 12 drawing stretched to 29 x 19 would be too wide: keep it 24 wide, centred.
    return svg(29, 19, '<g transform="translate(2.5 0)">%s</g>\n' % shop(GREY, 24, 19, white=True))


def private_white():
    inner = ('<g fill="#FFFFFF"><circle cx="14.5" cy="5" r="4"/>'
             '<path d="M6.5 18.5 Q6.5 10 14.5 10 Q22.5 10 22.5 18.5 Z"/></g>\n')
    return svg(29, 19, inner)


def contact_icon():
    body = ('<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#FDFDFD"/>'
            '<stop offset="1" stop-color="#D9E2EE"/></linearGradient></defs>\n'
            '<rect x="1.5" y="3.5" width="20" height="15" rx="2" fill="url(#g)" stroke="#4A6A92" stroke-width="1"/>\n'
            '<rect x="1.5" y="3.5" width="20" height="3.5" rx="1.5" fill="#4A6A92"/>\n'
            '<circle cx="7.5" cy="10.5" r="2.2" fill="#2F5688"/>'
            '<path d="M3.8 16.5 Q3.8 13.3 7.5 13.3 Q11.2 13.3 11.2 16.5 Z" fill="#2F5688"/>\n'
            '<path d="M13 10 L19 10 M13 12.7 L19 12.7 M13 15.4 L17 15.4" stroke="#7D93B0" stroke-width="1.2"'
            ' stroke-linecap="round"/>\n')
    return svg(23, 22, body)


def main():
    rc = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "rc")
    out = os.path.join(rc, "img", "embedded", "contacttree")
    pale = 0.55
    write(os.path.join(out, "all.svg"), all_icon(16, 12, BLUE))
    write(os.path.join(out, "dealer.svg"), dealer_icon(16, 12, ORANGE))
    write(os.path.join(out, "private.svg"), private_icon(16, 12, GREEN))
    write(os.path.join(out, "all_dis.svg"), all_icon(17, 13, GREY, pale))
    write(os.path.join(out, "dealer_dis.svg"), dealer_icon(17, 13, GREY, pale))
    write(os.path.join(out, "private_dis.svg"), private_icon(17, 13, GREY, pale))
    write(os.path.join(out, "dealer_big.svg"), dealer_white())
    write(os.path.join(out, "private_big.svg"), private_white())
    write(os.path.join(out, "contact.svg"), contact_icon())


if __name__ == "__main__":
    main()
