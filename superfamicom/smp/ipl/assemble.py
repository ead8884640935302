#!/usr/bin/env python3
"""Assembles ipl.asm, the sound CPU's boot program, into ../ipl.cpp.

Only the SPC700 forms that the boot program uses are known; anything else is
an error. Two passes: the first places the labels, the second encodes.

  assemble.py            writes ../ipl.cpp
  assemble.py --check    exits 1 when ../ipl.cpp is not what ipl.asm gives
  assemble.py --listing  prints addresses, bytes and source lines
"""

import pathlib
import re
import sys

HERE = pathlib.Path(__file__).resolve().parent
SOURCE = HERE / "ipl.asm"
TARGET = HERE.parent / "ipl.cpp"
SIZE = 64

# (mnemonic, operand classes) -> (opcode, order of the operand bytes).
# Classes: literal register names, "imm" (#n), "dp" (a direct-page address),
# "ind" ([dp]+y), "rel" (a branch target). The order lists operand indices;
# "mov dp,#imm" puts the immediate before the address.
FORMS = {
    ("mov", ("a", "imm")): (0xE8, (1,)),
    ("mov", ("x", "imm")): (0xCD, (1,)),
    ("mov", ("y", "imm")): (0x8D, (1,)),
    ("mov", ("x", "a")): (0x5D, ()),
    ("mov", ("a", "y")): (0xDD, ()),
    ("mov", ("sp", "x")): (0xBD, ()),
    ("mov", ("(x)", "a")): (0xC6, ()),
    ("mov", ("(x)+", "a")): (0xAF, ()),
    ("mov", ("a", "dp")): (0xE4, (1,)),
    ("mov", ("y", "dp")): (0xEB, (1,)),
    ("mov", ("dp", "a")): (0xC4, (0,)),
    ("mov", ("dp", "y")): (0xCB, (0,)),
    ("mov", ("dp", "imm")): (0x8F, (1, 0)),
    ("mov", ("ind", "a")): (0xD7, (0,)),
    ("movw", ("ya", "dp")): (0xBA, (1,)),
    ("movw", ("dp", "ya")): (0xDA, (0,)),
    ("cmp", ("a", "dp")): (0x64, (1,)),
    ("cmp", ("x", "imm")): (0xC8, (1,)),
    ("cmp", ("y", "dp")): (0x7E, (1,)),
    ("cbne", ("dp", "rel")): (0x2E, (0, 1)),
    ("dec", ("x",)): (0x1D, ()),
    ("inc", ("y",)): (0xFC, ()),
    ("inc", ("dp",)): (0xAB, (0,)),
    ("bne", ("rel",)): (0xD0, (0,)),
    ("beq", ("rel",)): (0xF0, (0,)),
    ("bra", ("rel",)): (0x2F, (0,)),
    ("push", ("a",)): (0x2D, ()),
    ("push", ("y",)): (0x6D, ()),
    ("ret", ()): (0x6F, ()),
}
REGISTERS = {"a", "x", "y", "sp", "ya", "(x)", "(x)+"}
BRANCHES = {"bne", "beq", "bra", "cbne"}


class AsmError(Exception):
    pass


def value(text, labels, line):
    text = text.strip()
    if re.fullmatch(r"\$[0-9a-fA-F]+", text):
        return int(text[1:], 16)
    if re.fullmatch(r"[0-9]+", text):
        return int(text)
    if re.fullmatch(r"[A-Za-z_][A-Za-z0-9_]*", text):
        if labels is None:
            return 0
        if text not in labels:
            raise AsmError(f"line {line}: unknown label {text}")
        return labels[text]
    raise AsmError(f"line {line}: bad value {text!r}")


def classify(operand, labels, line):
    """Returns (class, value) of one operand."""
    if operand.lower() in REGISTERS:
        return operand.lower(), None
    if operand.startswith("#"):
        return "imm", value(operand[1:], labels, line)
    match = re.fullmatch(r"\[(.+)\]\+y", operand, re.IGNORECASE)
    if match:
        return "ind", value(match.group(1), labels, line)
    return "address", value(operand, labels, line)


def split_operands(text):
    return [part for part in (p.strip() for p in text.split(",")) if part] if text.strip() else []


def assemble(source):
    """Returns (bytes, listing lines)."""
    lines = source.splitlines()
    labels = None
    for final in (False, True):
        pc = None
        origin = None
        image = bytearray()
        listing = []
        found = {}
        for number, raw in enumerate(lines, 1):
            text = raw.split(";", 1)[0].rstrip()
            label = re.match(r"\s*([A-Za-z_][A-Za-z0-9_]*):", text)
            if label:
                if pc is None:
                    raise AsmError(f"line {number}: label before .org")
                if label.group(1) in found:
                    raise AsmError(f"line {number}: label {label.group(1)} defined twice")
                found[label.group(1)] = pc
                text = text[label.end():]
            text = text.strip()
            if not text:
                listing.append((None, b"", raw))
                continue
            parts = text.split(None, 1)
            mnemonic = parts[0].lower()
            operands = split_operands(parts[1] if len(parts) > 1 else "")
            if mnemonic == ".org":
                pc = origin = value(operands[0], labels, number)
                listing.append((None, b"", raw))
                continue
            if pc is None:
                raise AsmError(f"line {number}: code before .org")
            if mnemonic == ".word":
                word = value(operands[0], labels if final else None, number)
                encoded = bytes((word & 0xFF, word >> 8 & 0xFF))
            else:
                classes = []
                values = []
                for position, operand in enumerate(operands):
                    kind, data = classify(operand, labels if final else None, number)
                    if kind == "address":
                        last = position == len(operands) - 1
                        kind = "rel" if mnemonic in BRANCHES and last else "dp"
                    classes.append(kind)
                    values.append(data)
                form = FORMS.get((mnemonic, tuple(classes)))
                if form is None:
                    raise AsmError(f"line {number}: no such form: {text}")
                opcode, order = form
                length = 1 + len(order)
                encoded = bytearray((opcode,))
                for index in order:
                    kind, data = classes[index], values[index]
                    if kind == "rel":
                        offset = data - (pc + length)
                        if final and not -128 <= offset <= 127:
                            raise AsmError(f"line {number}: branch out of range")
                        encoded.append(offset & 0xFF)
                    else:
                        if final and not 0 <= data <= 0xFF:
                            raise AsmError(f"line {number}: operand {data:#x} is not one byte")
                        encoded.append(data & 0xFF)
                encoded = bytes(encoded)
            listing.append((pc, encoded, raw))
            image += encoded
            pc += len(encoded)
        labels = found
    if origin != 0x10000 - SIZE or len(image) != SIZE:
        raise AsmError(f"the program must fill $FFC0-$FFFF exactly; it takes {len(image)} bytes from ${origin or 0:04X}")
    return bytes(image), listing


def render(image):
    rows = []
    for start in range(0, len(image), 8):
        rows.append("  " + ", ".join(f"0x{b:02x}" for b in image[start:start + 8]) + ",")
    return (
        "// Generated by ipl/assemble.py from ipl/ipl.asm: edit the source and\n"
        "// run the script instead of changing these bytes.\n"
        "\n"
        "#include <superfamicom/smp/ipl.hpp>\n"
        "\n"
        "namespace SuperFamicom {\n"
        "\n"
        "const uint8_t IPLROM[64] = {\n" + "\n".join(rows) + "\n};\n"
        "\n"
        "}\n"
    )


def main(arguments):
    try:
        image, listing = assemble(SOURCE.read_text())
    except AsmError as error:
        print(f"{SOURCE.name}: {error}", file=sys.stderr)
        return 2
    text = render(image)
    if "--listing" in arguments:
        for address, encoded, raw in listing:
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
