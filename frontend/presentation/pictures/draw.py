#!/usr/bin/env python3
"""Draws the main window's 28 menu pictures (16x16), the status bar's two
game icons (16x16), its idle picture (128x128, partly transparent), the
recent list's page and broom (16x16) and the two About logos (400x60 and
400x85) and writes them as PNG bytes into ../main-window-pictures-data.cpp
(run from this folder)."""
import math, os, sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
from picture_data import array, canvas, png, write

# One hue per picture; the shape cycles through four forms so that
# neighbouring pictures differ in both.
HUES = [(230, 126, 34), (192, 57, 43), (127, 140, 141), (41, 128, 185), (39, 174, 96), (142, 68, 173),
        (44, 62, 80), (211, 84, 0), (22, 160, 133), (243, 156, 18), (52, 152, 219), (155, 89, 182),
        (46, 204, 113), (231, 76, 60)]

def menu_picture(n):
    p = canvas(16)
    r, g, b = HUES[n % len(HUES)]
    form = n % 4
    for y in range(16):
        for x in range(16):
            inside = {0: 2 <= x <= 13 and 2 <= y <= 13,
                      1: (x - 7.5) ** 2 + (y - 7.5) ** 2 <= 42,
                      2: abs(x - 7.5) + abs(y - 7.5) <= 7.5,
                      3: y >= 2 and abs(x - 7.5) <= (y - 1) / 2 + 0.5}[form]
            if inside:
                edge = 0.6 if (x + y + n) % 5 == 0 else 1.0
                p[y][x] = (int(r * edge), int(g * edge), int(b * edge), 255)
    return p

def idle_picture():
    # A pad-shaped mark whose rim fades out: the window blends it onto black.
    p = canvas(128)
    for y in range(128):
        for x in range(128):
            d = math.hypot(x - 63.5, y - 63.5)
            if d > 60:
                continue
            alpha = 255 if d < 48 else int(255 * (60 - d) / 12)
            shade = 200 - int(d * 1.5)
            p[y][x] = (shade, shade // 2 + 60, 255 - shade // 2, alpha)
    return p

def diamond(colour):
    # The status bar's game icons: a diamond with a lighter upper half.
    p = canvas(16)
    r, g, b = colour
    for y in range(16):
        for x in range(16):
            if abs(x - 7.5) + abs(y - 7.5) <= 7:
                light = 1.0 if y < 8 else 0.75
                p[y][x] = (int(r * light), int(g * light), int(b * light), 255)
    return p

def page():
    # A blank white sheet with a folded corner.
    p = canvas(16)
    for y in range(1, 15):
        for x in range(3, 13):
            if x - 3 + 15 - y > 19:
                continue
            rim = x in (3, 12) or y in (1, 14) or x - 3 + 15 - y == 19
            p[y][x] = (120, 120, 120, 255) if rim else (255, 255, 255, 255)
    return p

def broom():
    # A brown handle across to a yellow brush at the lower left.
    p = canvas(16)
    for n in range(4, 15):
        p[15 - n][n] = (130, 80, 30, 255)
    for y in range(9, 16):
        for x in range(0, 8):
            if x + (15 - y) <= 8 and x + y >= 10:
                p[y][x] = (240, 200, 30, 255) if (x + y) % 3 else (200, 150, 0, 255)
    return p

# 5x7 letters of the two word marks.
GLYPHS = {
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "e": ["00000", "00000", "01110", "10001", "11111", "10000", "01110"],
    "l": ["01100", "00100", "00100", "00100", "00100", "00100", "01110"],
    "v": ["00000", "00000", "10001", "10001", "10001", "01010", "00100"],
    "a": ["00000", "00000", "01110", "00001", "01111", "10001", "01111"],
    "n": ["00000", "00000", "10110", "11001", "10001", "10001", "10001"],
    "k": ["10000", "10000", "10010", "10100", "11000", "10100", "10010"],
    "o": ["00000", "00000", "01110", "10001", "10001", "10001", "01110"],
    "r": ["00000", "00000", "10110", "11001", "10000", "10000", "10000"],
}

def word(p, text, left, top, scale, colour):
    for i, c in enumerate(text):
        for row, bits in enumerate(GLYPHS[c]):
            for col, bit in enumerate(bits):
                if bit == "0":
                    continue
                for y in range(scale):
                    for x in range(scale):
                        p[top + row * scale + y][left + i * 6 * scale + col * scale + x] = colour

def core_logo():
    p = canvas(400, 60)
    word(p, "Pelvane", 20, 9, 6, (60, 60, 70, 255))
    return p

def emulator_logo():
    p = canvas(400, 85)
    word(p, "velkor", 10, 14, 8, (50, 50, 60, 255))
    # Four buttons in a diamond, each its own colour.
    for cx, cy, colour in ((345, 20, (40, 90, 200)), (320, 42, (230, 200, 30)), (370, 42, (200, 40, 40)),
                           (345, 64, (40, 160, 70))):
        for y in range(85):
            for x in range(300, 400):
                d = math.hypot(x - cx, y - cy)
                if d <= 11:
                    p[y][x] = colour + (255 if d <= 10 else int(255 * (11 - d)),)
    return p

def body():
    yield array("idle", png(idle_picture())) + "\n\n"
    yield array("verified", png(diamond((255, 150, 30)))) + "\n\n"
    yield array("unverified", png(diamond((120, 140, 170)))) + "\n\n"
    for n in range(28):
        yield array(f"menu{n + 1}", png(menu_picture(n))) + "\n\n"
    yield "extern const uint8_t* const menu[28] = {" + ", ".join(f"menu{n + 1}" for n in range(28)) + "};\n"
    yield "extern const uint32_t menuSize[28] = {" + ", ".join(f"menu{n + 1}Size" for n in range(28)) + "};\n"
    yield "\n"
    for name, p in (("page", page()), ("broom", broom()), ("coreLogo", core_logo()), ("emulatorLogo", emulator_logo())):
        yield array(name, png(p)) + "\n\n"

write("../main-window-pictures-data.cpp", "pictures/draw.py", "MainWindowPictureData", "".join(body()))
