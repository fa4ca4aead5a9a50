#!/usr/bin/env python3
"""Draws Tandrel's pictures and writes them byte by byte.

    python3 tools/make_pictures.py [--preview DIR]

Writes the three button bitmaps and the program icon into ui/resources/, the close button's
picture into toolkit/widgets/resources/ and the program icon for desktops (PNGs at the hicolor
theme's sizes and an SVG) into packaging/icons/. With --preview it also writes each picture
eight times enlarged as a PNG into DIR, transparent pixels as a chequered ground, for looking at
them.

Button bitmaps are 4-bit BMPs in the standard 16-colour palette holding two square images side
by side: the picture, and the disabled picture, a grey embossed outline of the same shape. The
colour of the bottom-left pixel is transparent. The icon is a 32 x 32 ICO with 256 colours and
an AND mask; the window shows it too. Only the Python standard library is used.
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


def bmp4(pixels, transparent):
    """A bottom-up 4-bit BMP with the standard palette; None pixels get the transparent index."""
    height, width = len(pixels), len(pixels[0])
    row_bytes = (width * 4 + 31) // 32 * 4
    data = bytearray()
    for row in reversed(pixels):
        indices = [transparent if p is None else p for p in row] + [0]
        packed = bytearray((indices[i] << 4) | (indices[i + 1] if i + 1 < width else 0)
                           for i in range(0, width, 2))
        data += packed + bytes(row_bytes - len(packed))
    palette = b"".join(bytes((b, g, r, 0)) for _, (r, g, b) in PALETTE16)
    offset = 14 + 40 + len(palette)
    header = b"BM" + struct.pack("<IHHI", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 4, 0, len(data), 0, 0, 16, 0)
    return header + info + palette + bytes(data)


def button_bitmap(drawing, transparent_letter):
    image = parse(drawing)
    pixels = side_by_side(image, disabled(image))
    # The bottom-left pixel must be ground, since it names the transparent colour.
    assert pixels[-1][0] is None
    return pixels, INDEX16[transparent_letter]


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


def letter_cells(drawing, left, top):
    rows = drawing.strip("\n").split("\n")
    return {(left + x, top + y) for y, row in enumerate(rows) for x, c in enumerate(row) if c == "#"}


def icon_pixels():
    fill = letter_cells(LETTER_T, 1, 1) | letter_cells(LETTER_N, 10, 10) | letter_cells(LETTER_R, 20, 19)
    pixels = [["clear"] * 32 for _ in range(32)]
    for x, y in fill:
        # Light from the top left: a bright upper edge, a darker lower one.
        if (x, y - 1) not in fill:
            pixels[y][x] = "shine"
        elif (x, y + 1) not in fill or (x + 1, y) not in fill:
            pixels[y][x] = "shade"
        else:
            pixels[y][x] = "fill"
    for y in range(32):
        for x in range(32):
            if (x, y) in fill:
                continue
            if any((x + dx, y + dy) in fill for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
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


# The program icon for desktops: the same drawing at the sizes of the hicolor theme, as PNGs
# with an alpha channel, and as an SVG of its pixels.
DESKTOP_ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)


def resampled_icon(size):
    """The icon's 32 x 32 drawing at size x size: each pixel the average of the drawing's
    pixels beneath it, weighted by the area they cover, with straight (not premultiplied) RGBA
    out. Whole multiples of 32 give sharp pixels; below 32 the letters blend with their outline
    but keep their shapes, which a sharper rounding of these thin strokes would lose."""
    source = [[None if p == "clear" else ICON_COLOURS[p] for p in row] for row in icon_pixels()]
    scale = 32 / size
    rows = []
    for ty in range(size):
        row = []
        for tx in range(size):
            red = green = blue = alpha = 0.0
            y0, y1 = ty * scale, (ty + 1) * scale
            x0, x1 = tx * scale, (tx + 1) * scale
            for sy in range(int(y0), min(32, math.ceil(y1))):
                height = min(y1, sy + 1) - max(y0, sy)
                for sx in range(int(x0), min(32, math.ceil(x1))):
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


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--preview", metavar="DIR", help="also write enlarged PNGs into DIR")
    args = parser.parse_args()

    ui = os.path.join(ROOT, "ui", "resources")
    toolkit = os.path.join(ROOT, "toolkit", "widgets", "resources")
    buttons = {
        os.path.join(ui, "openbutton.bmp"): button_bitmap(OPEN_FOLDER, "p"),
        os.path.join(ui, "savebutton.bmp"): button_bitmap(FLOPPY_DISK, "o"),
        os.path.join(ui, "fixmebutton.bmp"): button_bitmap(AMBULANCE, "o"),
        os.path.join(toolkit, "closebutton.bmp"): button_bitmap(EXIT_DOOR, "p"),
    }
    previews = {}
    for path, (pixels, transparent) in buttons.items():
        write(path, bmp4(pixels, transparent))
        previews[path] = [[None if p is None else PALETTE16[p][1] for p in row] for row in pixels]
    icon, icon_rgb = ico8(icon_pixels())
    icon_path = os.path.join(ui, "mainicon.ico")
    write(icon_path, icon)
    previews[icon_path] = icon_rgb
    write_desktop_icons(os.path.join(ROOT, "packaging", "icons"))

    if args.preview:
        os.makedirs(args.preview, exist_ok=True)
        for path, rows in previews.items():
            name = os.path.splitext(os.path.basename(path))[0] + ".png"
            write(os.path.join(args.preview, name), png(rows))


if __name__ == "__main__":
    main()
