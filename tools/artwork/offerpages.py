#!/usr/bin/env python3
"""Draws the pictures of the offer detail, print and comparison pages.

Every picture is the project's own drawing, made here from shapes and a small pixel font,
and written as PNG or GIF with the standard library only:

    tools/artwork/offerpages.py [rc folder]     (default: the repository's rc/)
"""
import math
import os
import struct
import sys
import zlib

TRANSPARENT = (0, 0, 0, 0)


def rgb(text, alpha=255):
    text = text.lstrip("#")
    return (int(text[0:2], 16), int(text[2:4], 16), int(text[4:6], 16), alpha)


class Canvas:
    def __init__(self, width, height, fill=TRANSPARENT):
        self.width, self.height = width, height
        self.pixels = [[fill] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(max(0, y0), min(self.height, y1)):
            for x in range(max(0, x0), min(self.width, x1)):
                self.pixels[y][x] = colour

    def shape(self, inside, colour, samples=4):
        """Fills the pixels whose area lies inside the shape, blending the edge."""
        for y in range(self.height):
            for x in range(self.width):
                hits = sum(inside(x + (i + 0.5) / samples, y + (j + 0.5) / samples)
                           for i in range(samples) for j in range(samples))
                if hits:
                    self.blend(x, y, colour, hits / (samples * samples))

    def blend(self, x, y, colour, cover):
        r, g, b, a = self.pixels[y][x]
        ca = colour[3] / 255 * cover
        out_a = ca + a / 255 * (1 - ca)
        if out_a == 0:
            return
        mix = [(colour[k] * ca + (r, g, b)[k] * a / 255 * (1 - ca)) / out_a for k in range(3)]
        self.pixels[y][x] = (round(mix[0]), round(mix[1]), round(mix[2]), round(out_a * 255))


def write_png(path, canvas):
    raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in canvas.pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", canvas.width, canvas.height, 8, 6, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        out.write(chunk(b"IEND", b""))


def write_gif(path, canvas):
    """A GIF with at most 255 colours and index 0 transparent (alpha below 128)."""
    palette = [(0, 0, 0)]
    indexes = []
    for row in canvas.pixels:
        for r, g, b, a in row:
            if a < 128:
                indexes.append(0)
                continue
            if (r, g, b) not in palette:
                palette.append((r, g, b))
            indexes.append(palette.index((r, g, b)))
    assert len(palette) <= 256
    bits = max(2, math.ceil(math.log2(max(2, len(palette)))))
    palette += [(0, 0, 0)] * ((1 << bits) - len(palette))
    # LZW with a clear code before every few pixels, so that every code keeps one width.
    clear, end, width = 1 << bits, (1 << bits) + 1, bits + 1
    codes = []
    step = (1 << width) - (1 << bits) - 3
    for start in range(0, len(indexes), step):
        codes.append(clear)
        codes.extend(indexes[start:start + step])
    codes.append(end)
    stream, acc, count = bytearray(), 0, 0
    for code in codes:
        acc |= code << count
        count += width
        while count >= 8:
            stream.append(acc & 0xFF)
            acc >>= 8
            count -= 8
    if count:
        stream.append(acc)
    blocks = b"".join(bytes([len(stream[i:i + 255])]) + bytes(stream[i:i + 255]) for i in range(0, len(stream), 255))
    with open(path, "wb") as out:
        out.write(b"GIF89a" + struct.pack("<HHBBB", canvas.width, canvas.height, 0xF0 | (bits - 1), 0, 0))
        out.write(bytes(c for p in palette for c in p))
        out.write(b"\x21\xF9\x04\x01\x00\x00\x00\x00")
        out.write(b"\x2C" + struct.pack("<HHHHB", 0, 0, canvas.width, canvas.height, 0))
        out.write(bytes([bits]) + blocks + b"\x00\x3B")


# A 5 x 7 pixel font with the letters the sold pictures need.
FONT = {
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "F": ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "П": ["11111", "10001", "10001", "10001", "10001", "10001", "10001"],
    "Р": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "Д": ["00110", "01010", "01010", "01010", "01010", "11111", "10001"],
    "Н": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
}
FONT["О"], FONT["А"] = FONT["O"], FONT["A"]


def text(canvas, word, cx, cy, scale, colour):
    width = len(word) * 6 * scale - scale
    x0, y0 = cx - width // 2, cy - 7 * scale // 2
    for n, letter in enumerate(word):
        for row, line in enumerate(FONT[letter]):
            for col, bit in enumerate(line):
                if bit == "1":
                    x = x0 + n * 6 * scale + col * scale
                    canvas.rect(x, y0 + row * scale, x + scale, y0 + (row + 1) * scale, colour)


def car(canvas, ox, oy, s, colour):
    """A side view of a car: body, cabin and two wheels, in a box of 100 x 50 times s."""
    def body(x, y):
        u, v = (x - ox) / s, (y - oy) / s
        lower = 5 <= u <= 95 and 22 <= v <= 38 and not (u < 12 and v < 26) and not (u > 88 and v < 27)
        cabin = (4 <= v <= 22 and 28 + (22 - v) * 0.9 <= u <= 72 - (22 - v) * 0.5)
        return lower or cabin
    canvas.shape(body, colour)
    for wx in (25, 75):
        canvas.shape(lambda x, y, wx=wx: math.hypot((x - ox) / s - wx, (y - oy) / s - 38) <= 9, colour)
        canvas.shape(lambda x, y, wx=wx: math.hypot((x - ox) / s - wx, (y - oy) / s - 38) <= 4, rgb("f4f4f4"))


def placeholder(mark=None):
    picture = Canvas(256, 182, rgb("f4f4f4"))
    picture.rect(0, 0, 256, 1, rgb("d5d9df"))
    picture.rect(0, 181, 256, 182, rgb("d5d9df"))
    picture.rect(0, 0, 1, 182, rgb("d5d9df"))
    picture.rect(255, 0, 256, 182, rgb("d5d9df"))
    car(picture, 53, 50, 1.5, rgb("c3cad3"))
    if mark == "nocar":
        picture.shape(lambda x, y: abs((x - 128) - (y - 91) * 1.2) < 4 and abs(x - 128) < 80, rgb("b90009", 200))
    return picture


def throbber():
    """The gallery's waiting card: a ring of twelve dots fading round, as in a turning wheel."""
    picture = Canvas(256, 182, rgb("f4f4f4"))
    for n in range(12):
        angle = 2 * math.pi * n / 12
        x, y = 128 + 26 * math.sin(angle), 91 - 26 * math.cos(angle)
        shade = round(0x44 + (0xd8 - 0x44) * n / 11)
        colour = (shade, shade + 8 if shade < 0xf0 else shade, min(255, shade + 22), 255)
        picture.shape(lambda px, py, x=x, y=y: math.hypot(px - x, py - y) <= 5.2, colour)
    return picture


def star(fraction, on, off, size=14):
    def inside(x, y):
        cx, cy, outer, inner = size / 2, size / 2 + 0.6, size / 2 - 0.5, size / 5
        angle = math.atan2(y - cy, x - cx) + math.pi / 2
        sector = (angle % (2 * math.pi / 5)) / (2 * math.pi / 5)
        # Distance to the star's edge along the ray, between the notch and the tip.
        t = abs(sector - 0.5) * 2
        limit = inner + (outer - inner) * t ** 1.6
        return math.hypot(x - cx, y - cy) <= limit
    picture = Canvas(size, size)
    # The filled part covers the fraction of the star's own width, from the left.
    split = 1 + (size - 2) * fraction
    picture.shape(lambda x, y: inside(x, y) and x >= split, off)
    picture.shape(lambda x, y: inside(x, y) and x < split, on)
    return picture


def rounded_corner(size, radius, fill, border, corner):
    """A box corner: `corner` is one of lt, rt, lb, rb; transparent outside the curve."""
    picture = Canvas(size, size)
    cx = radius if corner[0] == "l" else size - radius
    cy = radius if corner[1] == "t" else size - radius

    def outside(x, y):
        dx = (cx - x) if corner[0] == "l" else (x - cx)
        dy = (cy - y) if corner[1] == "t" else (y - cy)
        return dx > 0 and dy > 0 and math.hypot(dx, dy) > radius

    picture.shape(lambda x, y: not outside(x, y), border if border else fill)
    if border:
        def inner(x, y):
            dx = (cx - x) if corner[0] == "l" else (x - cx)
            dy = (cy - y) if corner[1] == "t" else (y - cy)
            edge_x = x >= 1 if corner[0] == "l" else x <= size - 1
            edge_y = y >= 1 if corner[1] == "t" else y <= size - 1
            return edge_x and edge_y and not (dx > 0 and dy > 0 and math.hypot(dx, dy) > radius - 1)
        picture.shape(inner, fill)
    return picture


def main():
    rc = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "rc")
    img = os.path.join(rc, "img")
    compare = os.path.join(img, "compare")
    os.makedirs(compare, exist_ok=True)
    blue, green, grey = rgb("445a72"), rgb("60945d"), rgb("a7a0a0")

    # The spacer: 1 x 74, the height of the notifier's pages; other pages scale it.
    write_gif(os.path.join(img, "point.gif"), Canvas(1, 74))

    camera = Canvas(16, 16)
    camera.shape(lambda x, y: 1 <= x <= 15 and 4 <= y <= 13, blue)
    camera.shape(lambda x, y: 5 <= x <= 10 and 2 <= y <= 4, blue)
    camera.shape(lambda x, y: math.hypot(x - 8, y - 8.5) <= 3.2, rgb("ffffff"))
    camera.shape(lambda x, y: math.hypot(x - 8, y - 8.5) <= 1.8, blue)
    write_png(os.path.join(img, "photo_icon.png"), camera)

    dealer = Canvas(16, 16)
    dealer.shape(lambda x, y: 2 <= x <= 14 and 6 <= y <= 15, blue)
    dealer.shape(lambda x, y: y >= 1 and y <= 6 and abs(x - 8) <= (y - 1) * 1.3, blue)
    dealer.rect(5, 9, 11, 15, rgb("ffffff"))
    write_png(os.path.join(img, "dealer_small.png"), dealer)

    person = Canvas(16, 16)
    person.shape(lambda x, y: math.hypot(x - 8, y - 5) <= 3.3, blue)
    person.shape(lambda x, y: y >= 9.5 and y <= 15 and math.hypot((x - 8) / 6, (y - 15) / 5.5) <= 1, blue)
    write_png(os.path.join(img, "private_small.png"), person)

    added = Canvas(16, 16)
    added.shape(lambda x, y: math.hypot(x - 8, y - 8) <= 7.5, green)
    added.shape(lambda x, y: (abs((y - 11) - (x - 7)) < 1.3 and 4 <= x <= 7.5)
                or (abs((y - 11) + (x - 7) * 1.4) < 1.3 and 6.5 <= x <= 12), rgb("ffffff"))
    write_gif(os.path.join(img, "added.gif"), added)

    box, line = rgb("e3e3e3"), rgb("b8c2ce")
    for name, corner in (("lr0", "lt"), ("rr0", "rt"), ("lr1", "lb"), ("rr1", "rb")):
        write_gif(os.path.join(img, name + ".gif"), rounded_corner(10, 8, box, line, corner))

    write_png(os.path.join(img, "noPhoto_256x182.png"), placeholder())
    write_png(os.path.join(img, "noCar_256x182.png"), placeholder("nocar"))
    write_png(os.path.join(img, "throbber_256x182.png"), throbber())
    for lang, word in (("en", "SOLD"), ("de", "VERKAUFT"), ("ru", "ПРОДАНО")):
        sold = placeholder()
        sold.rect(0, 72, 256, 110, rgb("b90009", 230))
        text(sold, word, 128, 91, 4, rgb("ffffff"))
        write_png(os.path.join(img, "sold_%s_256x182.png" % lang), sold)

    for name, corner in (("lt_rect", "lt"), ("rt_rect", "rt"), ("lb_rect", "lb")):
        write_png(os.path.join(compare, name + ".png"), rounded_corner(4, 4, green, None, corner))
    footer = Canvas(13, 22)
    footer.shape(lambda x, y: x >= (22 - y) * 13 / 22, green)
    write_png(os.path.join(compare, "lfooter_rect.png"), footer)
    write_png(os.path.join(compare, "corner.png"), Canvas(1, 1, grey))

    gold, dim = rgb("f0b429"), rgb("c9ccd1")
    write_png(os.path.join(compare, "star.png"), star(1, gold, dim, 16))
    for name, fraction in (("star_on", 1), ("star_off", 0), ("star_25", 0.25), ("star_50", 0.5), ("star_75", 0.75)):
        write_png(os.path.join(compare, name + ".png"), star(fraction, gold, dim))


if __name__ == "__main__":
    main()
