#!/usr/bin/env python3
# Writes the program icon: one icon group of 32-bit images of 256, 128, 64,
# 48, 32 and 16 pixels, each a stored bitmap with its mask.
import struct, sys

def pixel(x, y, size):
    # A rounded dark square with a light diagonal band.
    r = size / 5
    cx = min(max(x + 0.5, r), size - r)
    cy = min(max(y + 0.5, r), size - r)
    if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 > r * r:
        return (0, 0, 0, 0)
    band = abs((x - y) / size) < 0.18
    return (0xe8, 0xc8, 0x40, 0xff) if band else (0x30, 0x38, 0x80, 0xff)

def image(size):
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    rows = bytearray()
    for y in reversed(range(size)):
        for x in range(size):
            r, g, b, a = pixel(x, y, size)
            rows += bytes((b, g, r, a))
    mask_stride = ((size + 31) // 32) * 4
    mask = bytes(mask_stride * size)
    return header + bytes(rows) + mask

sizes = [256, 128, 64, 48, 32, 16]
images = [image(s) for s in sizes]
out = struct.pack('<HHH', 0, 1, len(sizes))
offset = 6 + 16 * len(sizes)
for s, data in zip(sizes, images):
    out += struct.pack('<BBBBHHII', s % 256, s % 256, 0, 0, 1, 32, len(data), offset)
    offset += len(data)
with open(sys.argv[1], 'wb') as f:
    f.write(out + b''.join(images))
