"""What the picture generators share: a transparent canvas of RGBA tuples,
its PNG bytes (8-bit RGBA, no filtering) and the C++ data file that holds
them as byte arrays. Imported by input/icons/draw.py and
presentation/pictures/draw.py."""
import struct, zlib

CLEAR = (0, 0, 0, 0)

def canvas(width, height=None):
    return [[CLEAR] * width for _ in range(width if height is None else height)]

def png(p):
    width, height = len(p[0]), len(p)
    raw = b"".join(b"\0" + bytes(v for px in row for v in px) for row in p)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))

def array(name, data):
    lines = [f"extern const uint8_t {name}[{len(data)}] = {{"]
    for i in range(0, len(data), 16):
        lines.append("  " + ", ".join(f"0x{b:02x}" for b in data[i:i + 16]) + ",")
    lines.append("};")
    lines.append(f"extern const uint32_t {name}Size = {len(data)};")
    return "\n".join(lines)

def write(path, generator, namespace, body):
    """Writes `path` with `body` (text, the arrays) inside `namespace`."""
    with open(path, "w") as out:
        out.write(f"// Written by {generator}.\n#include <cstdint>\n\nnamespace {namespace} {{\n\n")
        out.write(body)
        out.write("}\n")
