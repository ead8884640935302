#pragma once

// Processor::uPD96050: the NEC uPD7725 / uPD96050 fixed-point signal
// processor. Both revisions run this one core; they differ in the sizes of
// their memories, which power turns into address masks. The owner loads the
// ROMs, calls exec once per chip clock and connects the three ports (status,
// data register, data RAM) to its bus.

#include <cstdint>

#include <molv/serializer.hpp>
#include <molv/string.hpp>

namespace Processor {

struct uPD96050 {
  enum class Revision : uint32_t { uPD7725 = 0, uPD96050 = 1 };

  // Reset: the masks of the revision, every register, flag and status bit
  // cleared. The ROMs and the data RAM are the loader's and stay.
  auto power() -> void;
  // One instruction, then the multiplier.
  auto exec() -> void;

  // The S-CPU's ports.
  auto readSR() -> uint8_t;
  auto writeSR(uint8_t data) -> void;
  auto readDR() -> uint8_t;
  auto writeDR(uint8_t data) -> void;
  auto readDP(uint16_t address) -> uint8_t;
  auto writeDP(uint16_t address, uint8_t data) -> void;

  // One program word as text; pc gives the bank of jump targets.
  auto disassemble(uint16_t address) -> molv::string;

  // 4224 bytes: data RAM, stack, counters, registers, status, flags.
  auto serialize(molv::serializer& s) -> void;

  // A counter whose every assignment keeps only its mask's bits.
  struct Masked {
    auto operator=(uint64_t value) -> Masked& { data = value & mask; return *this; }
    operator uint64_t() const { return data; }
    uint64_t data = 0;
    uint64_t mask = ~0ull;
  };

  struct Flags {
    bool ov0 = false, ov1 = false, z = false, c = false, s0 = false, s1 = false;
  };

  struct Status {
    bool p0 = false, p1 = false, ei = false, sic = false, soc = false, drc = false, dma = false;
    bool drs = false, usf0 = false, usf1 = false, rqm = false, siack = false, soack = false;
    // The 16-bit word as the core reads it.
    auto word() const -> uint16_t;
    // A load of sr: only the fields the program can set.
    auto load(uint16_t value) -> void;
  };

  Revision revision = Revision::uPD7725;
  uint32_t programROM[16384] = {};
  uint16_t dataROM[2048] = {};
  uint16_t dataRAM[2048] = {};

  uint16_t stack[16] = {};
  Masked pc, rp, dp;
  uint8_t sp = 0;
  uint16_t si = 0, so = 0;
  int16_t k = 0, l = 0, m = 0, n = 0;
  int16_t a = 0, b = 0;
  uint16_t tr = 0, trb = 0, dr = 0;
  Status sr;
  Flags flagsA, flagsB;

private:
  auto execOP(uint32_t opcode) -> void;
  auto execRT(uint32_t opcode) -> void;
  auto execJP(uint32_t opcode) -> void;
  auto execLD(uint32_t opcode) -> void;
  auto store(uint32_t destination, uint16_t value) -> void;
};

}
