#!/usr/bin/env python3
"""Draws the three 16x16 device pictures of the input panels and writes them
as PNG bytes into device-icons-data.cpp (run from this folder)."""
import os, sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
from picture_data import array, canvas, png, write

GREY, DARK, CABLE, ORANGE = (176, 176, 176, 255), (96, 96, 96, 255), (64, 64, 64, 255), (255, 140, 0, 255)

def rect(p, x0, y0, x1, y1, c):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            p[y][x] = c

def keyboard():
    p = canvas(16)
    rect(p, 7, 0, 8, 5, CABLE)          # cable
    rect(p, 0, 6, 15, 13, DARK)         # case
    rect(p, 1, 7, 14, 12, GREY)
    for y in (8, 10):
        for x in range(2, 14, 2):
            p[y][x] = DARK               # keys
    rect(p, 4, 12, 11, 12, DARK)        # space bar
    return p

def mouse():
    p = canvas(16)
    rect(p, 7, 0, 8, 3, CABLE)
    rect(p, 4, 4, 11, 15, DARK)
    rect(p, 5, 5, 10, 14, GREY)
    rect(p, 7, 5, 8, 8, DARK)           # button split
    return p

def joypad():
    p = canvas(16)
    rect(p, 2, 12, 13, 15, DARK)        # base
    rect(p, 3, 13, 12, 14, GREY)
    rect(p, 7, 5, 8, 12, CABLE)         # stick
    rect(p, 5, 1, 10, 6, ORANGE)        # ball
    return p

pictures = (("keyboard", keyboard()), ("mouse", mouse()), ("joypad", joypad()))
write("../device-icons-data.cpp", "icons/draw.py", "DeviceIconData",
      "".join(array(name, png(picture)) + "\n\n" for name, picture in pictures))
