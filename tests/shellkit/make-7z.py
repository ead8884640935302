#!/usr/bin/env python3
"""Writes 7z archives for the reader's tests: valid ones over raw streams of
Python's lzma module (LZMA2 with stored chunks, Delta, x86), and hostile ones
with damaged headers. Usage: make-7z.py <folder>; one file per case."""
import lzma, os, random, struct, sys, zlib

def number(v):
    for n in range(9):
        if n == 8 or v < (1 << (8 * n + 7 - n)):
            first = ((0xff << (8 - n)) & 0xff) | (v >> (8 * n) if n < 8 else 0)
            return bytes([first & 0xff]) + (v & ((1 << (8 * n)) - 1)).to_bytes(n, 'little')

def crc(b):
    return zlib.crc32(b) & 0xffffffff

LZMA2, LZMA, COPY, BCJ, DELTA = b'\x21', b'\x03\x01\x01', b'\x00', b'\x03\x03\x01\x03', b'\x03'

def coder(method, props=None, streams=None):
    flags = len(method) | (0x10 if streams else 0) | (0x20 if props is not None else 0)
    out = bytes([flags]) + method
    if streams:
        out += number(streams[0]) + number(streams[1])
    if props is not None:
        out += number(len(props)) + props
    return out

def folder(coders, binds=(), packed=None):
    out = number(len(coders)) + b''.join(coders)
    for i, o in binds:
        out += number(i) + number(o)
    if packed is not None:
        out += b''.join(number(p) for p in packed)
    return out

def bits(flags):
    out = bytearray((len(flags) + 7) // 8)
    for n, f in enumerate(flags):
        if f:
            out[n // 8] |= 0x80 >> (n % 8)
    return bytes(out)

def names_property(names, external=0, terminate=True):
    data = bytes([external])
    for name in names:
        data += name.encode('utf-16-le') + (b'\0\0' if terminate else b'')
    return data

def file_property(kind, data):
    return number(kind) + number(len(data)) + data

def header(pack_sizes, folders, unpack_sizes, folder_crcs, substreams, names, empty=None, empty_file=None,
           extra_files=b'', num_files=None, pack_pos=0):
    """folders: folder bytes; unpack_sizes: per folder list; substreams: (counts, sizes, crcs) or None."""
    h = b'\x01\x04'
    h += b'\x06' + number(pack_pos) + number(len(pack_sizes)) + b'\x09' + b''.join(number(s) for s in pack_sizes) + b'\x00'
    h += b'\x07\x0b' + number(len(folders)) + b'\x00' + b''.join(folders)
    h += b'\x0c' + b''.join(number(s) for sizes in unpack_sizes for s in sizes)
    if folder_crcs is not None:
        h += b'\x0a\x01' + b''.join(struct.pack('<I', c) for c in folder_crcs)
    h += b'\x00'
    if substreams is not None:
        counts, sizes, crcs = substreams
        h += b'\x08\x0d' + b''.join(number(c) for c in counts)
        if sizes:
            h += b'\x09' + b''.join(number(s) for s in sizes)
        if crcs is not None:
            h += b'\x0a\x01' + b''.join(struct.pack('<I', c) for c in crcs)
        h += b'\x00'
    h += b'\x00'
    n = len(names) if num_files is None else num_files
    h += b'\x05' + number(n)
    if empty is not None:
        h += file_property(0x0e, bits(empty))
        if empty_file is not None:
            h += file_property(0x0f, bits(empty_file))
    h += file_property(0x19, b'\0\0')  # kDummy padding, as 7-Zip writes it
    h += file_property(0x11, names_property(names)) + extra_files
    h += b'\x00\x00'
    return h

def archive(packed, head, next_offset=None, next_size=None):
    offset = len(packed) if next_offset is None else next_offset
    size = len(head) if next_size is None else next_size
    start = struct.pack('<QQI', offset, size, crc(head))
    return b'7z\xbc\xaf\x27\x1c\x00\x04' + struct.pack('<I', crc(start)) + start + packed + head

def raw(data, filters):
    return lzma.compress(data, format=lzma.FORMAT_RAW, filters=filters)

def lzma2_props(dict_size):
    # The property byte of the smallest dictionary that holds dict_size.
    for p in range(41):
        if p == 40 or ((2 | (p & 1)) << (p // 2 + 11)) >= dict_size:
            return bytes([p])

def single(data, chain, name='game.sfc', sizes=None):
    """One folder, one file; chain lists (method, props, raw filter) outermost first."""
    filters = [f for _, _, f in reversed(chain)]
    packed = raw(data, [f for f in reversed(filters)])
    coders = [coder(m, p) for m, p, _ in chain]
    binds = [(i, i + 1) for i in range(len(chain) - 1)]
    unpack = sizes or [len(data)] * len(chain)
    head = header([len(packed)], [folder(coders, binds)], [unpack], [crc(data)], None, [name], empty=[False])
    return archive(packed, head)

def write(folder_path, name, data):
    with open(os.path.join(folder_path, name), 'wb') as f:
        f.write(data)

def main(out):
    rng = random.Random(7)
    text = b''.join(b'line %05d of a compressible game image\n' % i for i in range(4000))
    noise = rng.randbytes(200001)
    # Stored chunks (the noise) between compressed ones: they must move the
    # decoder's position on, or what follows decodes wrongly.
    stored = text[:3001] + noise + text
    write(out, 'stored-chunks.bin', stored)
    dict_size = 1 << 20
    lz2 = {'id': lzma.FILTER_LZMA2, 'dict_size': dict_size, 'lc': 3, 'lp': 0, 'pb': 2}
    write(out, 'stored-chunks.7z', single(stored, [(LZMA2, lzma2_props(dict_size), lz2)]))
    write(out, 'stored-chunks.lzma2', raw(stored, [lz2]))

    # x86 code with calls, through BCJ and LZMA2.
    code = bytearray()
    for i in range(20000):
        code += b'\x55\x89\xe5\xe8' + struct.pack('<i', -(i * 7) - 64) + b'\x5d\xc3'
        if i % 5 == 0:
            code += b'\xe9' + struct.pack('<i', 1000 + i) + b'\x90\x90'
    code = bytes(code)
    write(out, 'x86.bin', code)
    write(out, 'x86.7z', single(code, [(BCJ, None, {'id': lzma.FILTER_X86}), (LZMA2, lzma2_props(dict_size), lz2)]))

    # 16-bit stereo samples through Delta (distance 4) and LZMA2.
    samples = b''.join(struct.pack('<hh', int(8000 * ((i % 200) - 100) / 100), -i % 3000) for i in range(30000))
    write(out, 'delta.bin', samples)
    write(out, 'delta.7z', single(samples, [(DELTA, b'\x03', {'id': lzma.FILTER_DELTA, 'dist': 4}), (LZMA2, lzma2_props(dict_size), lz2)]))

    # LZMA1 with its five property bytes.
    lz1 = {'id': lzma.FILTER_LZMA1, 'dict_size': dict_size, 'lc': 3, 'lp': 0, 'pb': 2}
    props1 = bytes([(2 * 5 + 0) * 9 + 3]) + struct.pack('<I', dict_size)
    write(out, 'lzma1.7z', single(text, [(LZMA, props1, lz1)]))
    write(out, 'text.bin', text)

    # A dictionary of 4 GiB announced for a few bytes: costs no memory.
    small = b'tiny game image' * 10
    head = lambda: None
    packed = raw(small, [lz2])
    write(out, 'huge-dictionary.7z', archive(packed, header([len(packed)], [folder([coder(LZMA2, b'\x28')])], [[len(small)]], [crc(small)], None, ['game.sfc'], empty=[False])))

    hostile = {}
    # A folder announcing 30 MiB out of a few bytes: the output grows only as
    # data really comes.
    hostile['huge-unpack'] = archive(packed, header([len(packed)], [folder([coder(LZMA2, b'\x10')])], [[30 << 20]], None, None, ['game.sfc'], empty=[False]))
    # A folder announcing 1 TiB.
    hostile['too-large'] = archive(packed, header([len(packed)], [folder([coder(LZMA2, b'\x10')])], [[1 << 40]], None, None, ['game.sfc'], empty=[False]))
    # Next-header offset and size that wrap around.
    good = single(small, [(LZMA2, b'\x10', lz2)])
    body = good[32:]
    hostile['wrapping-offset'] = archive(b'', body, next_offset=(1 << 64) - 16, next_size=64)
    hostile['huge-next-header'] = archive(b'', body, next_offset=0, next_size=1 << 62)
    # A file count far beyond the bytes left.
    hostile['huge-file-count'] = archive(packed, header([len(packed)], [folder([coder(LZMA2, b'\x10')])], [[len(small)]], None, None, ['game.sfc'], empty=[False], num_files=1 << 60))
    # Two coders bound to each other: no chain from a packed stream.
    loop = folder([coder(COPY), coder(COPY), coder(COPY)], binds=[(0, 1), (1, 0)])
    hostile['bind-loop'] = archive(small, header([len(small)], [loop], [[len(small)] * 3], None, None, ['game.sfc'], empty=[False]))
    # Substream sizes larger than their folder.
    copy_folder = folder([coder(COPY)])
    hostile['substream-overflow'] = archive(small, header([len(small)], [copy_folder], [[len(small)]], None, ([2], [len(small) + 1], None), ['a.sfc', 'b.sfc'], empty=[False, False]))
    # A name without its terminating zero, and names kept "External".
    def names_case(prop):
        h = b'\x01\x04\x06\x00\x01\x09' + number(len(small)) + b'\x00\x07\x0b\x01\x00' + copy_folder + b'\x0c' + number(len(small)) + b'\x00\x00'
        h += b'\x05\x01' + file_property(0x0e, bits([False])) + file_property(0x11, prop) + b'\x00\x00'
        return archive(small, h)
    hostile['unterminated-name'] = names_case(names_property(['game.sfc'], terminate=False))
    hostile['odd-name'] = names_case(names_property(['game.sfc']) + b'\x41')
    hostile['external-names'] = names_case(names_property(['game.sfc'], external=1))
    # LZMA with four property bytes; LZMA2 with a property above 40.
    hostile['lzma-short-props'] = archive(packed, header([len(packed)], [folder([coder(LZMA, b'\x5d\0\0\x10')])], [[len(small)]], None, None, ['game.sfc'], empty=[False]))
    hostile['lzma2-bad-props'] = archive(packed, header([len(packed)], [folder([coder(LZMA2, b'\x29')])], [[len(small)]], None, None, ['game.sfc'], empty=[False]))
    # The packed stream reaches past the end of the file.
    hostile['pack-past-end'] = archive(packed, header([len(packed) + 1000], [folder([coder(LZMA2, b'\x10')])], [[len(small)]], None, None, ['game.sfc'], empty=[False]))
    # A wrong CRC for the data.
    hostile['bad-crc'] = archive(packed, header([len(packed)], [folder([coder(LZMA2, b'\x10')])], [[len(small)]], [crc(small) ^ 1], None, ['game.sfc'], empty=[False]))
    # The decoder must stop at its packed size: the stream is cut short.
    hostile['short-pack'] = archive(packed[:len(packed) // 2], header([len(packed) // 2], [folder([coder(LZMA2, b'\x10')])], [[len(small)]], None, None, ['game.sfc'], empty=[False]))
    # An encrypted folder.
    hostile['encrypted'] = archive(small, header([len(small)], [folder([coder(b'\x06\xf1\x07\x01', b'\x00')])], [[len(small)]], None, None, ['game.sfc'], empty=[False]))
    for name, data in hostile.items():
        write(out, 'hostile-' + name + '.7z', data)

if __name__ == '__main__':
    main(sys.argv[1])
