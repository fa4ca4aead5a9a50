#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Draws Tandrel's pictures.

    python3 tools/make_pictures.py [--preview DIR]
    python3 tools/make_pictures.py --sources DIR --set {window,toolkit}

The first form writes the files that are kept in the repository: the program icon for the
Windows executable (ui/resources/mainicon.ico, a 32 x 32 ICO with 256 colours and an AND mask)
and the program icon for desktops (PNGs at the hicolor theme's sizes and an SVG) into
packaging/icons/. With --preview it also writes each picture eight times enlarged as a PNG into
DIR, transparent pixels as a chequered ground, for looking at them.

The second form is run by the build: it writes the pictures the programs show as C++ (a header
and a source named after the set) into DIR, as indices into a colour table, one byte a pixel, so
that the programs make their images from memory without any image reader. The window's set holds
the three button glyphs and the program icon, the toolkit's set the close button's glyph.

A button glyph holds two square images side by side: the picture, and the disabled picture, a
grey embossed outline of the same shape, in the standard 16-colour palette. The colour of the
bottom-left pixel is transparent. Each glyph is drawn also at twice its size, for screens scaled
above 1, and the icon at each size it is shown at. Only the Python standard library is used.
"""

import argparse
import math
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# The standard 16-colour palette, in its order, with the letters the drawings use.
PALETTE16 = [
    ("k", (0, 0, 0)),
    ("m", (128, 0, 0)),
    ("g", (0, 128, 0)),
    ("o", (128, 128, 0)),
    ("n", (0, 0, 128)),
    ("p", (128, 0, 128)),
    ("t", (0, 128, 128)),
    ("s", (192, 192, 192)),
    ("d", (128, 128, 128)),
    ("r", (255, 0, 0)),
    ("l", (0, 255, 0)),
    ("y", (255, 255, 0)),
    ("b", (0, 0, 255)),
    ("f", (255, 0, 255)),
    ("a", (0, 255, 255)),
    ("w", (255, 255, 255)),
]
INDEX16 = {letter: i for i, (letter, _) in enumerate(PALETTE16)}
GREY, WHITE = INDEX16["d"], INDEX16["w"]
DARK = {INDEX16[c] for c in "kmnpd"}

# "." marks the transparent ground of each drawing.
OPEN_FOLDER = """
................
................
..kkkk..........
.kyyyyk.........
.koooookkkkkkk..
.kooooooooooook.
.kooooooooooook.
.koookkkkkkkkkkk
.kookwwwwwwwwwwk
.kokwyyyyyyyyyk.
.kokyyyyyyyyyyk.
.kkwyyyyyyyyyk..
.kkyyyyyyyyyyk..
.kkkkkkkkkkkkk..
................
................
"""

FLOPPY_DISK = """
................
.rrrrrrrrrrrrr..
.rrrrrrrrrrrrrr.
.kwwwwwwwwwwwwk.
.kwddddddddddwk.
.kwwwwwwwwwwwwk.
.kwddddddddddwk.
.kwwwwwwwwwwwwk.
.kkkkkkkkkkkkkk.
.kkkkkkkkkkkkkk.
.kkkssssssssskk.
.kkksskkssssskk.
.kkksskkssssskk.
.kkksskkssssskk.
..kksssssssssk..
................
"""

AMBULANCE = """
................
.....rr.........
.....rr.........
.kkkkkkkkkkk....
.kwwwwwwwwwkkk..
.kwwwwrwwwwkaak.
.kwwwwrwwwwkaaak
.kwwrrrrrwwkaaak
.kwwwwrwwwwkwwwk
.kwwwwrwwwwkwwwk
.kwwwwwwwwwwwwwk
.kkkkkkkkkkkkkkk
..kkkk....kkkk..
..kssk....kssk..
..kkkk....kkkk..
................
"""

EXIT_DOOR = """
.gggggggggggggggg.
.gggwgggggggwgggg.
.ggwwwggggggwwggg.
.gggwggwwwwwwwwgg.
.ggwgwggggggwwggg.
.gwgggwgggggwgggg.
.gggggggggggggggg.
..............k...
..mmmmmmmmmm.kok..
..maaaaaaaamkooo..
..maaaaaaaamkooo..
..maaaaaaaamkooo..
..maaaaaaaamkoyo..
..maaaaaaaamkooo..
..maaaaaaaamkooo..
..maaaaaaaamkooo..
..mssssssssmkkok..
.ddddddddddddddk..
"""


def parse(drawing):
    rows = [line for line in drawing.strip("\n").split("\n")]
    width = len(rows[0])
    assert all(len(row) == width for row in rows), "ragged drawing"
    return [[None if c == "." else INDEX16[c] for c in row] for row in rows]


def disabled(image):
    """The grey embossed outline: the shape's edge and the borders of its dark parts in grey,
    each with a white copy one pixel down and right beneath it."""
    height, width = len(image), len(image[0])

    def inside(x, y):
        return 0 <= x < width and 0 <= y < height and image[y][x] is not None

    outline = set()
    for y in range(height):
        for x in range(width):
            if image[y][x] is None:
                continue
            neighbours = [(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))]
            edge = any(not inside(*n) for n in neighbours)
            # A dark area shows as its border, a dark line as itself.
            dark_border = image[y][x] in DARK and any(
                image[ny][nx] not in DARK for nx, ny in neighbours if inside(nx, ny))
            if edge or dark_border:
                outline.add((x, y))
    result = [[None] * width for _ in range(height)]
    for x, y in outline:
        if x + 1 < width and y + 1 < height:
            result[y + 1][x + 1] = WHITE
    for x, y in outline:
        result[y][x] = GREY
    return result


def side_by_side(left, right):
    return [a + b for a, b in zip(left, right)]


def twice(image):
    """The drawing at twice its size, each pixel four, with the corners of diagonal edges
    filled in as a pixel artist draws them at that size (the Scale2x rule), so that slopes and
    rounded outlines stay smooth instead of stepping in blocks of four."""
    height, width = len(image), len(image[0])

    def at(x, y, default):
        return image[y][x] if 0 <= x < width and 0 <= y < height else default

    result = [[None] * (2 * width) for _ in range(2 * height)]
    for y in range(height):
        for x in range(width):
            p = image[y][x]
            up, down = at(x, y - 1, p), at(x, y + 1, p)
            left, right = at(x - 1, y, p), at(x + 1, y, p)
            result[2 * y][2 * x] = up if left == up and left != down and up != right else p
            result[2 * y][2 * x + 1] = right if up == right and up != left and right != down else p
            result[2 * y + 1][2 * x] = left if down == left and down != right and left != up else p
            result[2 * y + 1][2 * x + 1] = (down if right == down and right != up
                                            and down != left else p)
    return result


def button_glyphs(drawing):
    """The glyph at its size and at twice its size: each the picture beside its disabled
    picture."""
    image = parse(drawing)
    normal = side_by_side(image, disabled(image))
    large = side_by_side(twice(image), twice(disabled(image)))
    # The bottom-left pixel must be ground, since it names the transparent colour.
    assert normal[-1][0] is None and large[-1][0] is None
    return normal, large


# The icon: TNR stepping from the top left to the bottom right.
LETTER_T = """
###########
###########
###########
....###....
....###....
....###....
....###....
....###....
....###....
....###....
....###....
....###....
"""

LETTER_N = """
###......##
####.....##
#####....##
##.###...##
##..###..##
##...###.##
##....###.#
##.....####
##......###
##.......##
##.......##
##.......##
"""

LETTER_R = """
########...
#########..
###....###.
###....###.
###....###.
#########..
########...
###..###...
###...###..
###....###.
###.....###
###.....###
"""

ICON_COLOURS = {
    "clear": (0, 0, 0),
    "fill": (255, 232, 0),
    "shine": (255, 250, 150),
    "shade": (230, 170, 0),
    "outline": (240, 64, 0),
}


# The same letters for the small desktop sizes, drawn there with thinner strokes: the 32-pixel
# letters reduced to 16 or 24 pixels blend into their outline.
LETTER_T_24 = """
######
######
..##..
..##..
..##..
..##..
..##..
"""

LETTER_N_24 = """
##...##
###..##
####.##
##.####
##..###
##...##
##...##
"""

LETTER_R_24 = """
#####.
##..##
##..##
#####.
##.##.
##..##
##..##
"""

LETTER_T_16 = """
#####
..#..
..#..
..#..
..#..
"""

LETTER_N_16 = """
#..#
##.#
#.##
#..#
#..#
"""

LETTER_R_16 = """
###.
#..#
###.
#.#.
#..#
"""

# Each size: its letters with their top-left corners, and whether the letters' strokes are wide
# enough to show the light on their edges.
ICON_LETTERS = {
    16: (((LETTER_T_16, 1, 1), (LETTER_N_16, 6, 5), (LETTER_R_16, 11, 10)), False),
    24: (((LETTER_T_24, 1, 1), (LETTER_N_24, 8, 8), (LETTER_R_24, 16, 16)), True),
    32: (((LETTER_T, 1, 1), (LETTER_N, 10, 10), (LETTER_R, 20, 19)), True),
}


def letter_cells(drawing, left, top):
    rows = drawing.strip("\n").split("\n")
    return {(left + x, top + y) for y, row in enumerate(rows) for x, c in enumerate(row) if c == "#"}


def icon_fill(size):
    """The cells the letters cover at size, and the width of the icon's edges there."""
    if size == 64:
        # Twice the 32-pixel letters, their slopes drawn smooth, with edges twice as wide.
        small, _ = icon_fill(32)
        mask = [[(x, y) in small for x in range(32)] for y in range(32)]
        large = twice(mask)
        return {(x, y) for y in range(64) for x in range(64) if large[y][x]}, 2
    letters, _ = ICON_LETTERS[size]
    fill = set()
    for drawing, left, top in letters:
        fill |= letter_cells(drawing, left, top)
    return fill, 1


def icon_pixels(size=32):
    """The icon drawn at size (16, 24, 32 or 64) pixels: yellow letters lit from the top left in
    an orange outline, on a clear ground."""
    fill, edge = icon_fill(size)
    lit = size == 64 or ICON_LETTERS[size][1]
    pixels = [["clear"] * size for _ in range(size)]
    for x, y in fill:
        steps = range(1, edge + 1)
        # Light from the top left: a bright upper edge, a darker lower one.
        if not lit:
            pixels[y][x] = "fill"
        elif any((x, y - k) not in fill for k in steps):
            pixels[y][x] = "shine"
        elif any((x, y + k) not in fill or (x + k, y) not in fill for k in steps):
            pixels[y][x] = "shade"
        else:
            pixels[y][x] = "fill"
    reach = [(dx, dy) for dx in range(-edge, edge + 1) for dy in range(-edge, edge + 1)
             if dx * dx + dy * dy <= edge * edge + 1]
    for y in range(size):
        for x in range(size):
            if (x, y) not in fill and any((x + dx, y + dy) in fill for dx, dy in reach):
                pixels[y][x] = "outline"
    return pixels


def ico8(pixels):
    """A 32 x 32 ICO with one 8-bit image: colour table, XOR image and AND mask."""
    names = list(ICON_COLOURS)
    # The standard 16 colours first, then the icon's own; the rest of the table stays black.
    table = [rgb for _, rgb in PALETTE16] + [ICON_COLOURS[n] for n in names]
    table += [(0, 0, 0)] * (256 - len(table))
    index = {n: 16 + i for i, n in enumerate(names)}
    size = len(pixels)
    xor = bytearray()
    mask = bytearray()
    for row in reversed(pixels):
        xor += bytes(0 if p == "clear" else index[p] for p in row)
        bits = 0
        for x, p in enumerate(row):
            if p == "clear":
                bits |= 1 << (31 - x)
        mask += struct.pack(">I", bits)
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in table)
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 8, 0, len(xor) + len(mask), 0, 0,
                       256, 0)
    image = info + palette + bytes(xor) + bytes(mask)
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", size, size, 0, 0, 1, 8, len(image), 6 + 16)
    return directory + entry + image, [[None if p == "clear" else ICON_COLOURS[p] for p in row]
                                       for row in pixels]


def png(rgb_rows, scale=8):
    """An enlarged RGB PNG; None pixels become a chequered ground."""
    height, width = len(rgb_rows), len(rgb_rows[0])
    raw = bytearray()
    for y in range(height * scale):
        raw.append(0)
        for x in range(width * scale):
            p = rgb_rows[y // scale][x // scale]
            if p is None:
                p = (204, 204, 204) if ((x // 4) + (y // 4)) % 2 else (255, 255, 255)
            raw += bytes(p)

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body
                + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", width * scale, height * scale, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


# The program icon for desktops: the drawing at the sizes of the hicolor theme, as PNGs with an
# alpha channel, and as an SVG of its 32-pixel drawing's pixels.
DESKTOP_ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)
# The sizes the icon is drawn at; the others are made from the largest drawing.
DRAWN_ICON_SIZES = (16, 24, 32, 64)


def resampled_icon(size):
    """The icon at size x size: a drawn size as it is, any other made from the 64-pixel drawing,
    each pixel the average of the drawing's pixels beneath it, weighted by the area they cover,
    with straight (not premultiplied) RGBA out. Whole multiples of 64 give sharp pixels."""
    if size in DRAWN_ICON_SIZES:
        return [[(0, 0, 0, 0) if p == "clear" else ICON_COLOURS[p] + (255,) for p in row]
                for row in icon_pixels(size)]
    drawn = max(DRAWN_ICON_SIZES)
    source = [[None if p == "clear" else ICON_COLOURS[p] for p in row]
              for row in icon_pixels(drawn)]
    scale = drawn / size
    rows = []
    for ty in range(size):
        row = []
        for tx in range(size):
            red = green = blue = alpha = 0.0
            y0, y1 = ty * scale, (ty + 1) * scale
            x0, x1 = tx * scale, (tx + 1) * scale
            for sy in range(int(y0), min(drawn, math.ceil(y1))):
                height = min(y1, sy + 1) - max(y0, sy)
                for sx in range(int(x0), min(drawn, math.ceil(x1))):
                    width = min(x1, sx + 1) - max(x0, sx)
                    pixel = source[sy][sx]
                    if pixel is None:
                        continue
                    weight = width * height
                    red += pixel[0] * weight
                    green += pixel[1] * weight
                    blue += pixel[2] * weight
                    alpha += weight
            area = scale * scale
            if alpha == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append((round(red / alpha), round(green / alpha), round(blue / alpha),
                            round(255 * alpha / area)))
        rows.append(row)
    return rows


def png_rgba(rows):
    """A PNG with 8-bit RGBA pixels, written as they are."""
    height, width = len(rows), len(rows[0])
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for pixel in row:
            raw += bytes(pixel)

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body
                + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def svg_icon():
    """The icon's drawing as an SVG: one path of unit squares for each of its colours."""
    squares = {}
    for y, row in enumerate(icon_pixels()):
        for x, name in enumerate(row):
            if name != "clear":
                squares.setdefault(name, []).append(f"M{x} {y}h1v1h-1z")
    paths = "".join(
        '  <path fill="#%02x%02x%02x" d="%s"/>\n' % (*ICON_COLOURS[name], "".join(squares[name]))
        for name in ICON_COLOURS if name in squares)
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" '
            'viewBox="0 0 32 32" shape-rendering="crispEdges">\n'
            '  <title>Tandrel</title>\n' + paths + "</svg>\n").encode("ascii")


def write_desktop_icons(folder):
    os.makedirs(folder, exist_ok=True)
    for size in DESKTOP_ICON_SIZES:
        write(os.path.join(folder, f"tandrel-{size}.png"), png_rgba(resampled_icon(size)))
    write(os.path.join(folder, "tandrel.svg"), svg_icon())


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


# The pictures the programs show, as C++: indices into a colour table, one byte a pixel, rows
# top-down and padded to four bytes, as QImage takes them.
class Picture:
    def __init__(self, name, indices, colours):
        self.name, self.indices, self.colours = name, indices, colours


def glyph_pictures(name, drawing, transparent_letter):
    """A button's glyph and its large form, in the standard palette; the ground takes the
    transparent colour, which the bottom-left pixel names."""
    ground = INDEX16[transparent_letter]
    colours = [rgb for _, rgb in PALETTE16]
    normal, large = button_glyphs(drawing)
    return [Picture(name + suffix, [[ground if p is None else p for p in row] for row in image],
                    colours)
            for suffix, image in (("", normal), ("Large", large))]


def icon_picture(size):
    """The icon at size, its first colour clear."""
    names = list(ICON_COLOURS)
    colours = [None] + [ICON_COLOURS[n] for n in names[1:]]
    index = {n: i for i, n in enumerate(names)}
    return Picture(f"mainIcon{size}", [[index[p] for p in row] for row in icon_pixels(size)],
                   colours)


def picture_sets():
    return {
        "window": (
            "The window's pictures: the glyphs of Open, Save and FixMe, each also drawn at twice "
            "its size, and the program icon at each size it is drawn at.",
            glyph_pictures("openButtonGlyph", OPEN_FOLDER, "p")
            + glyph_pictures("saveButtonGlyph", FLOPPY_DISK, "o")
            + glyph_pictures("fixMeButtonGlyph", AMBULANCE, "o")
            + [icon_picture(size) for size in DRAWN_ICON_SIZES]),
        "toolkit": (
            "The toolkit's own picture: the close button's glyph, also drawn at twice its size.",
            glyph_pictures("closeButtonGlyph", EXIT_DOOR, "p")),
    }


GENERATED = "// Written by tools/make_pictures.py at build time; change the drawings there.\n"


def sources(set_name, description, pictures):
    header = (GENERATED + "#pragma once\n\n#include \"toolkit/widgets/resourcepicture.h\"\n\n"
              + "".join(f"// {line}\n" for line in wrap(description))
              + "".join(f"extern const TPicture {p.name};\n" for p in pictures))
    body = [GENERATED, f'#include "{set_name}pictures.h"\n\nnamespace {{\n']
    for p in pictures:
        width = len(p.indices[0])
        stride = (width + 3) // 4 * 4
        body.append(f"\nconst QRgb {p.name}Colours[] = {{\n")
        body += wrap_values([("0x00000000" if c is None else "0xff%02x%02x%02x" % c)
                             for c in p.colours])
        body.append("};\n\n")
        body.append(f"alignas(4) const uchar {p.name}Pixels[] = {{\n")
        values = []
        for row in p.indices:
            values += [str(i) for i in row] + ["0"] * (stride - width)
        body += wrap_values(values)
        body.append("};\n")
    body.append("\n} // namespace\n\n")
    for p in pictures:
        width, height = len(p.indices[0]), len(p.indices)
        stride = (width + 3) // 4 * 4
        body.append(f"const TPicture {p.name} = {{{width}, {height}, {stride}, {p.name}Pixels, "
                    f"{p.name}Colours, {len(p.colours)}}};\n")
    return header.encode("ascii"), "".join(body).encode("ascii")


def wrap(text, width=96):
    lines, line = [], ""
    for word in text.split():
        if line and len(line) + 1 + len(word) > width:
            lines.append(line)
            line = word
        else:
            line = f"{line} {word}" if line else word
    return lines + [line]


def wrap_values(values, width=96):
    lines, line = [], "   "
    for value in values:
        if len(line) + len(value) + 2 > width:
            lines.append(line + "\n")
            line = "   "
        line += f" {value},"
    return lines + [line + "\n"]


def write_if_changed(path, data):
    """Leaves a file that already holds data untouched, so the build does not compile it
    again."""
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except FileNotFoundError:
        pass
    write(path, data)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--preview", metavar="DIR", help="also write enlarged PNGs into DIR")
    parser.add_argument("--sources", metavar="DIR", help="write a set of pictures as C++ into DIR")
    parser.add_argument("--set", choices=("window", "toolkit"), help="the set that --sources writes")
    args = parser.parse_args()

    if args.sources:
        if not args.set:
            parser.error("--sources needs --set")
        description, pictures = picture_sets()[args.set]
        header, body = sources(args.set, description, pictures)
        os.makedirs(args.sources, exist_ok=True)
        write_if_changed(os.path.join(args.sources, f"{args.set}pictures.h"), header)
        write_if_changed(os.path.join(args.sources, f"{args.set}pictures.cpp"), body)
        return

    icon, icon_rgb = ico8(icon_pixels())
    write(os.path.join(ROOT, "ui", "resources", "mainicon.ico"), icon)
    write_desktop_icons(os.path.join(ROOT, "packaging", "icons"))

    if args.preview:
        os.makedirs(args.preview, exist_ok=True)
        for _, pictures in picture_sets().values():
            for p in pictures:
                rows = [[None if p.colours[i] is None or i == row_ground(p) else p.colours[i]
                         for i in row] for row in p.indices]
                write(os.path.join(args.preview, p.name + ".png"), png(rows))
        write(os.path.join(args.preview, "mainicon.png"), png(icon_rgb))


def row_ground(picture):
    """The transparent index of a glyph, which its bottom-left pixel names; None for an icon,
    whose clear colour says so itself."""
    return None if picture.colours[0] is None else picture.indices[-1][0]


if __name__ == "__main__":
    main()
