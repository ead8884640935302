#!/bin/bash
# Makes the 7z fixtures: archives of Debian's 7zip in each of its forms over
# real test images, and the test-side writer's raw-stream and hostile ones.
# Usage: make-fixtures.sh <folder> <make-7z.py> <test data folder>
set -euo pipefail
out=$1
writer=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
testdata=$(cd "$3" && pwd)
rm -rf "$out"
mkdir -p "$out/files"
python3 "$writer" "$out"
cd "$out/files"
cp "$testdata/snes/cpu-spc-suite/cputest.sfc" game.sfc
cp "$testdata/gb/blargg/cpu_instrs/cpu_instrs.gb" cpu_instrs.gb
printf 'Read me first.\n' > about.diz
: > empty.sfc
mkdir -p aaa-folder
head -c 40000 game.sfc > first.sfc
tail -c 50000 game.sfc > second.sfc
# A small PE image of x86 code: 7-Zip gives it the BCJ filter (BCJ2 at -mx=9).
python3 - "$out/x86.bin" <<'PY'
import struct, sys
code = open(sys.argv[1], 'rb').read()
mz = bytearray(0x40); mz[0:2] = b'MZ'; struct.pack_into('<I', mz, 0x3c, 0x40)
coff = struct.pack('<4sHHIIIHH', b'PE\0\0', 0x14c, 1, 0, 0, 0, 0xe0, 0x102)
opt = bytearray(0xe0); struct.pack_into('<H', opt, 0, 0x10b); struct.pack_into('<I', opt, 16, 0x1000)
struct.pack_into('<I', opt, 28, 0x400000); struct.pack_into('<II', opt, 32, 0x1000, 0x200)
struct.pack_into('<H', opt, 68, 3); struct.pack_into('<I', opt, 92, 16)
sec = struct.pack('<8sIIIIIIHHI', b'.text', len(code), 0x1000, len(code), 0x200, 0, 0, 0, 0, 0x60000020)
head = bytes(mz) + coff + bytes(opt) + sec
head += bytes(0x200 - len(head))
open('tool.exe', 'wb').write(head + code)
open('tool2.exe', 'wb').write(head + code[::-1][:100000] + code[:50000])
PY
z() { local name=$1; shift; 7zz a -bd -y "../$name" "$@" >/dev/null; }
z default.7z game.sfc
z lzma.7z -m0=lzma game.sfc
z copy.7z -mx=0 game.sfc
z plain-header.7z -mhc=off game.sfc
z nonsolid.7z -ms=off about.diz first.sfc game.sfc
z exe.7z tool.exe
z exe-solid.7z tool.exe tool2.exe
z exe-bcj2.7z -mx=9 tool.exe
z ppmd.7z -m0=PPMd game.sfc
z deflate.7z -m0=Deflate game.sfc
z folder-first.7z aaa-folder game.sfc
z empty-first.7z empty.sfc game.sfc
z readme-first.7z about.diz game.sfc
z no-game.7z about.diz tool2.exe
z solid-two.7z first.sfc second.sfc
z gameboy.7z cpu_instrs.gb
z exe-and-game.7z tool.exe game.sfc
cp ../default.7z "../игра ü.7z"
touch "$out/made"
