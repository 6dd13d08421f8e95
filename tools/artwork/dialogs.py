#!/usr/bin/env python3
"""Draws the pictures of the start-up and message dialogs, the photo viewer and the about box.

The fixed-size pictures are SVG sources compiled into the program (rc/img/embedded/dialogs
and rc/img/embedded/bigimage); NanoSVG, which rasterises them, draws no text, so the
logo's letters are strokes. The two library name pictures of the about box are GIFs drawn
with the pixel font of the offer pages:

    tools/artwork/dialogs.py [rc folder]     (default: the repository's rc/)
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import offerpages  # noqa: E402
from offerpages import Canvas, rgb, write_gif  # noqa: E402

BLUE = "#445A72"

# The logo's letters as strokes in a 12 x 16 box.
LETTERS = {
    "D": "M1 0 L1 16 L6 16 Q12 16 12 8 Q12 0 6 0 Z",
    "R": "M1 16 L1 0 L7 0 Q12 0 12 4.5 Q12 9 7 9 L1 9 M6 9 L12 16",
    "A": "M0 16 L6 0 L12 16 M2.5 10.5 L9.5 10.5",
    "V": "M0 0 L6 16 L12 0",
    "N": "M1 16 L1 0 L11 16 L11 0",
    "E": "M12 0 L1 0 L1 16 L12 16 M1 8 L9 8",
    "L": "M1 0 L1 16 L11 16",
}


def svg(width, height, body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n%s</svg>\n'
            % (width, height, width, height, body))


def gradient(name, top, bottom):
    return ('<defs><linearGradient id="%s" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="%s"/>'
            '<stop offset="1" stop-color="%s"/></linearGradient></defs>\n' % (name, top, bottom))


def logo():
    body = gradient("g", "#5F7C9C", "#2F4660")
    # A small car beside the name.
    body += ('<path d="M2 19 L4 13 L11 11.5 L16 6.5 L27 6 L33 11 L38 12 L39.5 15 L39 20 L2 20 Z" fill="url(#g)"/>\n'
             '<path d="M17.5 8 L26.5 7.7 L30.5 11.3 L15 11.6 Z" fill="#DCE4EE"/>\n'
             '<circle cx="10.5" cy="20" r="4.2" fill="#2F4660"/><circle cx="10.5" cy="20" r="1.8" fill="#DCE4EE"/>\n'
             '<circle cx="31" cy="20" r="4.2" fill="#2F4660"/><circle cx="31" cy="20" r="1.8" fill="#DCE4EE"/>\n')
    strokes = []
    for n, letter in enumerate("DRAVNEL"):
        strokes.append('<path transform="translate(%d 6)" d="%s"/>' % (50 + n * 19, LETTERS[letter]))
    body += ('<g fill="none" stroke="%s" stroke-width="2.6" stroke-linejoin="round" stroke-linecap="round">\n%s\n</g>\n'
             % (BLUE, "\n".join(strokes)))
    body += '<rect x="50" y="25" width="134" height="1.5" fill="#8AA5C4"/>\n'
    return svg(189, 28, body)


def shadow(cx, cy, rx):
    return '<ellipse cx="%g" cy="%g" rx="%g" ry="3" fill="#CDD3DB"/>\n' % (cx, cy, rx)


def badge(top, bottom, rim, glyph):
    """A round sign on its shadow: the error and information pictures."""
    body = gradient("g", top, bottom)
    body += shadow(30, 64, 22)
    body += '<circle cx="30" cy="31" r="27" fill="url(#g)" stroke="%s" stroke-width="1.5"/>\n' % rim
    return svg(60, 69, body + glyph)


def error():
    return badge("#E8594F", "#A61B14", "#7E120C",
                 '<path d="M26 13 L34 13 L32.5 37 L27.5 37 Z" fill="#FFFFFF"/>\n'
                 '<circle cx="30" cy="45" r="4.2" fill="#FFFFFF"/>\n')


def information():
    return badge("#6F9BD1", "#28568F", "#1D406B",
                 '<circle cx="30" cy="16.5" r="4.2" fill="#FFFFFF"/>\n'
                 '<path d="M24 24 L33.5 24 L33.5 43 L37 43 L37 48 L23 48 L23 43 L26.5 43 L26.5 29 L24 29 Z"'
                 ' fill="#FFFFFF"/>\n')


def report():
    body = shadow(32, 66, 26)
    body += ('<path d="M8 4 L44 4 L56 16 L56 64 L8 64 Z" fill="#FFFFFF" stroke="#7D8EA3" stroke-width="1.5"/>\n'
             '<path d="M44 4 L44 16 L56 16 Z" fill="#D5DDE7" stroke="#7D8EA3" stroke-width="1.5"/>\n')
    for y in (24, 31, 38, 45, 52):
        body += '<rect x="15" y="%d" width="%d" height="2.5" fill="#9FB0C4"/>\n' % (y, 34 if y != 52 else 20)
    # A pencil across the sheet.
    body += ('<g transform="rotate(-40 50 50)">'
             '<rect x="36" y="46" width="30" height="8" fill="#F0B429" stroke="#9C6B06" stroke-width="1"/>'
             '<rect x="62" y="46" width="5" height="8" fill="#E07A7A" stroke="#9C6B06" stroke-width="1"/>'
             '<path d="M36 46 L28 50 L36 54 Z" fill="#F3D9B1" stroke="#9C6B06" stroke-width="1"/>'
             '<path d="M30.6 48.7 L28 50 L30.6 51.3 Z" fill="#333333"/></g>\n')
    return svg(68, 71, body)


def no_connection():
    body = gradient("g", "#8FA3BA", "#4D6680")
    body += shadow(37, 65, 30)
    # Two plug halves pulled apart.
    body += ('<path d="M2 30 L16 30 L16 38 L2 38 Z" fill="#4D6680"/>\n'
             '<rect x="16" y="22" width="14" height="24" rx="3" fill="url(#g)" stroke="#3B5168" stroke-width="1.2"/>\n'
             '<rect x="30" y="26" width="7" height="3.5" fill="#B9C4D0"/><rect x="30" y="38.5" width="7" height="3.5" fill="#B9C4D0"/>\n'
             '<rect x="45" y="22" width="14" height="24" rx="3" fill="url(#g)" stroke="#3B5168" stroke-width="1.2"/>\n'
             '<path d="M59 30 L73 30 L73 38 L59 38 Z" fill="#4D6680"/>\n')
    # The red sign over the gap.
    body += ('<circle cx="41" cy="17" r="12" fill="#FFFFFF" stroke="#C0271E" stroke-width="3.5"/>\n'
             '<path d="M33 9 L49 25" stroke="#C0271E" stroke-width="3.5"/>\n')
    return svg(75, 69, body)


def repair():
    body = gradient("g", "#9CB3CC", "#4F6C8C")
    body += shadow(40, 81, 32)

    def disk(y):
        return ('<path d="M8 %g L8 %g A28 8 0 0 0 64 %g L64 %g Z" fill="url(#g)" stroke="#3B5168" stroke-width="1.2"/>\n'
                '<ellipse cx="36" cy="%g" rx="28" ry="8" fill="#C9D6E4" stroke="#3B5168" stroke-width="1.2"/>\n'
                % (y, y + 16, y + 16, y, y))
    for y in (50, 32, 14):
        body += disk(y)
    # A wrench in front.
    body += ('<g transform="rotate(45 62 58)">'
             '<rect x="58" y="42" width="8" height="36" rx="3" fill="#E0B13A" stroke="#8A6410" stroke-width="1.2"/>'
             '<path d="M53 30 A11 11 0 1 0 71 30 L67 30 L67 38 L57 38 L57 30 Z" fill="#E0B13A" stroke="#8A6410"'
             ' stroke-width="1.2"/></g>\n')
    return svg(87, 86, body)


# The viewer's navigation buttons: a glyph on a rounded square, in five looks.
GLYPHS = {
    "tofirst": '<rect x="6" y="6" width="2.5" height="10"/><path d="M16 6 L9.5 11 L16 16 Z"/>',
    "back": '<path d="M14 6 L7.5 11 L14 16 Z"/>',
    "forward": '<path d="M8 6 L14.5 11 L8 16 Z"/>',
    "tolast": '<rect x="13.5" y="6" width="2.5" height="10"/><path d="M6 6 L12.5 11 L6 16 Z"/>',
}
# suffix: (top, bottom, border, border width, glyph)
LOOKS = {
    "00": ("#F4F7FA", "#D3DCE6", "#2F6FB5", 2.4, "#4F4F51"),   # focused
    "01": ("#F4F7FA", "#D3DCE6", "#8198B1", 1.0, "#4F4F51"),   # normal
    "02": ("#DCEBFA", "#9DC0E6", "#3F74AD", 1.0, "#1E3A5C"),   # hover
    "03": ("#B7C6D6", "#DCE4ED", "#53708F", 1.0, "#1E2E40"),   # pressed
    "04": ("#F3F3F3", "#F3F3F3", "#D0D0D0", 1.0, "#C4C4C4"),   # disabled
}


def nav_button(glyph, look):
    top, bottom, border, width, ink = LOOKS[look]
    inset = width / 2
    body = gradient("g", top, bottom)
    body += ('<rect x="%g" y="%g" width="%g" height="%g" rx="4" fill="url(#g)" stroke="%s" stroke-width="%g"/>\n'
             % (inset, inset, 22 - width, 22 - width, border, width))
    shift = ' transform="translate(0.5 0.5)"' if look == "03" else ""
    body += '<g fill="%s"%s>%s</g>\n' % (ink, shift, GLYPHS[glyph])
    return svg(22, 22, body)


# Letters of the library names that the offer pages' pixel font lacks.
EXTRA_LETTERS = {
    "W": ["10001", "10001", "10001", "10101", "10101", "11011", "10001"],
    "X": ["10001", "01010", "00100", "00100", "00100", "01010", "10001"],
    "I": ["11111", "00100", "00100", "00100", "00100", "00100", "11111"],
    "G": ["01111", "10000", "10000", "10011", "10001", "10001", "01111"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "C": ["01111", "10000", "10000", "10000", "10000", "10000", "01111"],
}


def name_picture(word, width, height, colour):
    offerpages.FONT.update(EXTRA_LETTERS)
    picture = Canvas(width, height, rgb("ffffff"))
    picture.rect(0, 0, width, 1, rgb("c8d0da"))
    picture.rect(0, height - 1, width, height, rgb("c8d0da"))
    picture.rect(0, 0, 1, height, rgb("c8d0da"))
    picture.rect(width - 1, 0, width, height, rgb("c8d0da"))
    offerpages.text(picture, word, width // 2, height // 2, 2, colour)
    return picture


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as out:
        out.write(text)


def main():
    rc = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "rc")
    img = os.path.join(rc, "img")
    dialogs = os.path.join(img, "embedded", "dialogs")
    write(os.path.join(dialogs, "logo.svg"), logo())
    write(os.path.join(dialogs, "error.svg"), error())
    write(os.path.join(dialogs, "report.svg"), report())
    write(os.path.join(dialogs, "noconnection.svg"), no_connection())
    write(os.path.join(dialogs, "repair.svg"), repair())
    write(os.path.join(dialogs, "information.svg"), information())
    for glyph in GLYPHS:
        for look in LOOKS:
            write(os.path.join(img, "embedded", "bigimage", "btn_%s_%s.svg" % (glyph, look)), nav_button(glyph, look))
    write_gif(os.path.join(img, "logowx.gif"), name_picture("WXWIDGETS", 120, 28, rgb("2f6fb5")))
    write_gif(os.path.join(img, "logopoco.gif"), name_picture("POCO", 120, 28, rgb("b5462f")))


if __name__ == "__main__":
    main()
