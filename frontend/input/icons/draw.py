#!/usr/bin/env python3
"""Draws the three 16x16 device pictures of the input panels and writes them
as PNG bytes into device-icons-data.cpp (run from this folder)."""
import struct, zlib

GREY, DARK, CABLE, ORANGE, CLEAR = (176, 176, 176, 255), (96, 96, 96, 255), (64, 64, 64, 255), (255, 140, 0, 255), (0, 0, 0, 0)

def canvas():
    return [[CLEAR] * 16 for _ in range(16)]

def rect(p, x0, y0, x1, y1, c):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            p[y][x] = c

def keyboard():
    p = canvas()
    rect(p, 7, 0, 8, 5, CABLE)          # cable
    rect(p, 0, 6, 15, 13, DARK)         # case
    rect(p, 1, 7, 14, 12, GREY)
    for y in (8, 10):
        for x in range(2, 14, 2):
            p[y][x] = DARK               # keys
    rect(p, 4, 12, 11, 12, DARK)        # space bar
    return p

def mouse():
    p = canvas()
    rect(p, 7, 0, 8, 3, CABLE)
    rect(p, 4, 4, 11, 15, DARK)
    rect(p, 5, 5, 10, 14, GREY)
    rect(p, 7, 5, 8, 8, DARK)           # button split
    return p

def joypad():
    p = canvas()
    rect(p, 2, 12, 13, 15, DARK)        # base
    rect(p, 3, 13, 12, 14, GREY)
    rect(p, 7, 5, 8, 12, CABLE)         # stick
    rect(p, 5, 1, 10, 6, ORANGE)        # ball
    return p

def png(p):
    raw = b"".join(b"\0" + bytes(v for px in row for v in px) for row in p)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 16, 16, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))

def array(name, data):
    lines = [f"extern const uint8_t {name}[{len(data)}] = {{"]
    for i in range(0, len(data), 16):
        lines.append("  " + ", ".join(f"0x{b:02x}" for b in data[i:i + 16]) + ",")
    lines.append("};")
    lines.append(f"extern const uint32_t {name}Size = {len(data)};")
    return "\n".join(lines)

with open("../device-icons-data.cpp", "w") as out:
    out.write("// Written by icons/draw.py.\n#include <cstdint>\n\nnamespace DeviceIconData {\n\n")
    for name, picture in (("keyboard", keyboard()), ("mouse", mouse()), ("joypad", joypad())):
        out.write(array(name, png(picture)) + "\n\n")
    out.write("}\n")
