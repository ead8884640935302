#!/usr/bin/env python3
"""Assembles boot.asm, the Game Boy's boot program, into ../boot_rom.cpp.

The program is assembled once per model, with that model's constants
(VARIANTS below). Only the SM83 forms below are
known; anything else is an error. Two passes: the first places the labels,
the second encodes.

  assemble.py            writes ../boot_rom.cpp
  assemble.py --check    exits 1 when ../boot_rom.cpp is not what boot.asm gives
  assemble.py --listing  prints addresses, bytes and source lines
"""

import pathlib
import re
import sys

HERE = pathlib.Path(__file__).resolve().parent
SOURCE = HERE / "boot.asm"
TARGET = HERE.parent / "boot_rom.cpp"
SIZE = 256
# Each model's constants: the registers it hands over with (B and D are 0 on
# all three), the JOYP value left behind, NR14 (a DMG's sound still plays), the jump that times each packet bit
# (JR NC or JR), and the two delays that place the
# hand-over at the model's divider phase (LCD_DELAY, before the LCD starts)
# and LCD position (FRAMES, after each packet).
VARIANTS = (
    ("GB_boot_program_sgb", dict(reg_af=0x0100, reg_c=0x14, reg_e=0x00, reg_hl=0xC060,
                                 joyp_rest=0x30, sound_start=0x07, bit_jr=0x30, lcd_delay=13914, frames=10032)),
    ("GB_boot_program_sgb2", dict(reg_af=0xFF00, reg_c=0x14, reg_e=0x00, reg_hl=0xC060,
                                  joyp_rest=0x30, sound_start=0x07, bit_jr=0x30, lcd_delay=13914, frames=10032)),
    ("GB_boot_program_dmg", dict(reg_af=0x01B0, reg_c=0x13, reg_e=0xD8, reg_hl=0x014D,
                                 joyp_rest=0x00, sound_start=0x87, bit_jr=0x18, lcd_delay=13520, frames=10022)),
)

R8 = {"b": 0, "c": 1, "d": 2, "e": 3, "h": 4, "l": 5, "(hl)": 6, "a": 7}
R16 = {"bc": 0, "de": 1, "hl": 2, "sp": 3}
STACK16 = {"bc": 0, "de": 1, "hl": 2, "af": 3}
CONDITIONS = {"nz": 0, "z": 1, "nc": 2, "c": 3}
ALU = {"add": 0, "adc": 1, "sub": 2, "sbc": 3, "and": 4, "xor": 5, "or": 6, "cp": 7}
SHIFTS = {"rlc": 0, "rrc": 1, "rl": 2, "rr": 3, "sla": 4, "sra": 5, "swap": 6, "srl": 7}
PLAIN = {"nop": 0x00, "rlca": 0x07, "rrca": 0x0F, "rla": 0x17, "rra": 0x1F, "daa": 0x27, "cpl": 0x2F,
         "scf": 0x37, "ccf": 0x3F, "halt": 0x76, "ret": 0xC9, "reti": 0xD9, "di": 0xF3, "ei": 0xFB}


class AsmError(Exception):
    pass


def number(text, symbols, line):
    text = text.strip()
    if re.fullmatch(r"\$[0-9a-fA-F]+", text):
        return int(text[1:], 16)
    if re.fullmatch(r"[0-9]+", text):
        return int(text)
    if re.fullmatch(r"[A-Za-z_][A-Za-z0-9_]*", text):
        if symbols is None:
            return 0
        if text not in symbols:
            raise AsmError(f"line {line}: unknown symbol {text}")
        return symbols[text]
    raise AsmError(f"line {line}: bad value {text!r}")


def byte(value, line):
    if not -128 <= value <= 0xFF:
        raise AsmError(f"line {line}: {value:#x} is not one byte")
    return value & 0xFF


def word(value):
    return [value & 0xFF, value >> 8 & 0xFF]


def encode(mnemonic, ops, pc, symbols, line):
    """Returns the bytes of one instruction."""
    def n(text):
        return number(text, symbols, line)

    def relative(target, length):
        offset = target - (pc + length)
        if symbols is not None and not -128 <= offset <= 127:
            raise AsmError(f"line {line}: jump out of range")
        return offset & 0xFF

    indirect = [re.fullmatch(r"\((.+)\)", op) for op in ops]
    if mnemonic in PLAIN and not ops:
        return [PLAIN[mnemonic]]
    if mnemonic == "ld" and len(ops) == 2:
        dst, src = ops
        if dst in R8 and src in R8 and not (dst == src == "(hl)"):
            return [0x40 | R8[dst] << 3 | R8[src]]
        if dst in R8 and src not in R8 and not indirect[1]:
            return [0x06 | R8[dst] << 3, byte(n(src), line)]
        if dst in R16 and src not in R16:
            return [0x01 | R16[dst] << 4] + word(n(src))
        if dst == "sp" and src == "hl":
            return [0xF9]
        special = {("(hl+)", "a"): 0x22, ("(hl-)", "a"): 0x32, ("a", "(hl+)"): 0x2A, ("a", "(hl-)"): 0x3A,
                   ("(bc)", "a"): 0x02, ("(de)", "a"): 0x12, ("a", "(bc)"): 0x0A, ("a", "(de)"): 0x1A,
                   ("(c)", "a"): 0xE2, ("a", "(c)"): 0xF2}
        if (dst, src) in special:
            return [special[(dst, src)]]
        if indirect[0] and src == "a":
            return [0xEA] + word(n(indirect[0].group(1)))
        if dst == "a" and indirect[1]:
            return [0xFA] + word(n(indirect[1].group(1)))
    if mnemonic == "ldh" and len(ops) == 2:
        if indirect[0] and ops[1] == "a":
            return [0xE0, byte(n(indirect[0].group(1)), line)]
        if ops[0] == "a" and indirect[1]:
            return [0xF0, byte(n(indirect[1].group(1)), line)]
    if mnemonic in ("inc", "dec") and len(ops) == 1:
        op = ops[0]
        if op in R8:
            return [(0x04 if mnemonic == "inc" else 0x05) | R8[op] << 3]
        if op in R16:
            return [(0x03 if mnemonic == "inc" else 0x0B) | R16[op] << 4]
    if mnemonic in ALU:
        operand = ops[-1] if ops and (len(ops) == 1 or ops[0] == "a") else None
        if operand in R8:
            return [0x80 | ALU[mnemonic] << 3 | R8[operand]]
        if operand is not None:
            return [0xC6 | ALU[mnemonic] << 3, byte(n(operand), line)]
    if mnemonic in SHIFTS and len(ops) == 1 and ops[0] in R8:
        return [0xCB, SHIFTS[mnemonic] << 3 | R8[ops[0]]]
    if mnemonic in ("bit", "res", "set") and len(ops) == 2 and ops[1] in R8:
        group = {"bit": 0x40, "res": 0x80, "set": 0xC0}[mnemonic]
        return [0xCB, group | (n(ops[0]) & 7) << 3 | R8[ops[1]]]
    if mnemonic in ("push", "pop") and len(ops) == 1 and ops[0] in STACK16:
        return [(0xC5 if mnemonic == "push" else 0xC1) | STACK16[ops[0]] << 4]
    if mnemonic == "jr":
        if len(ops) == 1:
            return [0x18, relative(n(ops[0]), 2)]
        if len(ops) == 2 and ops[0] in CONDITIONS:
            return [0x20 | CONDITIONS[ops[0]] << 3, relative(n(ops[1]), 2)]
    if mnemonic in ("jp", "call"):
        if len(ops) == 1:
            return [0xC3 if mnemonic == "jp" else 0xCD] + word(n(ops[0]))
        if len(ops) == 2 and ops[0] in CONDITIONS:
            return [(0xC2 if mnemonic == "jp" else 0xC4) | CONDITIONS[ops[0]] << 3] + word(n(ops[1]))
    raise AsmError(f"line {line}: no such form: {mnemonic} {', '.join(ops)}")


def assemble(source, constants):
    """Returns (bytes, listing lines)."""
    lines = source.splitlines()
    symbols = None
    for final in (False, True):
        pc = None
        image = bytearray()
        listing = []
        found = dict(constants)
        for line, raw in enumerate(lines, 1):
            text = raw.split(";", 1)[0].rstrip()
            label = re.match(r"\s*([A-Za-z_][A-Za-z0-9_]*):", text)
            if label:
                if pc is None:
                    raise AsmError(f"line {line}: label before .org")
                name = label.group(1).lower()
                if name in found:
                    raise AsmError(f"line {line}: {name} defined twice")
                found[name] = pc
                text = text[label.end():]
            text = text.strip()
            if not text:
                listing.append((None, b"", raw))
                continue
            parts = text.split(None, 1)
            mnemonic = parts[0].lower()
            ops = [op.strip().lower() for op in parts[1].split(",")] if len(parts) > 1 else []
            if mnemonic == ".org":
                pc = number(ops[0], symbols, line)
                if image:
                    raise AsmError(f"line {line}: only one .org, at the start")
                listing.append((None, b"", raw))
                continue
            if pc is None:
                raise AsmError(f"line {line}: code before .org")
            if mnemonic == ".byte":
                encoded = bytes(byte(number(op, symbols if final else None, line), line) for op in ops)
            elif mnemonic == ".pad":
                target = number(ops[0], symbols, line)
                if target < pc:
                    raise AsmError(f"line {line}: the code already reaches {pc:#06x}, past {target:#06x}")
                encoded = bytes(target - pc)
            else:
                encoded = bytes(encode(mnemonic, ops, pc, symbols if final else None, line))
            listing.append((pc, encoded, raw))
            image += encoded
            pc += len(encoded)
        symbols = found
    if len(image) != SIZE:
        raise AsmError(f"the program must be exactly {SIZE} bytes; it is {len(image)}")
    return bytes(image), listing


def render(images):
    text = (
        "// Generated by boot/assemble.py from boot/boot.asm: edit the source and\n"
        "// run the script instead of changing these bytes.\n"
        "\n"
        "#include \"boot_rom.h\"\n"
    )
    for (name, _), image in zip(VARIANTS, images):
        rows = ["  " + ", ".join(f"0x{b:02x}" for b in image[start:start + 16]) + ","
                for start in range(0, len(image), 16)]
        text += f"\nconst uint8_t {name}[256] = {{\n" + "\n".join(rows) + "\n};\n"
    return text


def main(arguments):
    try:
        results = [assemble(SOURCE.read_text(), constants) for _, constants in VARIANTS]
    except AsmError as error:
        print(f"{SOURCE.name}: {error}", file=sys.stderr)
        return 2
    text = render([image for image, _ in results])
    if "--listing" in arguments:
        for address, encoded, raw in results[0][1]:
            column = f"{address:04X}  {encoded.hex(' ').upper():<9}" if address is not None else " " * 15
            print(f"{column}  {raw}")
        return 0
    if "--check" in arguments:
        current = TARGET.read_text() if TARGET.exists() else ""
        if current != text:
            print(f"{TARGET.name} is out of date: run {pathlib.Path(__file__).name}", file=sys.stderr)
            return 1
        return 0
    TARGET.write_text(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
