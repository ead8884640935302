#pragma once

// The loops of the public SA-1 speed test, rebuilt: the SA-1 counts in its
// 16-bit accumulator in a loop placed at the test's own address (ROM, or
// I-RAM), while the S-CPU spins in the test's wait loop (CMP #imm8, BMI not
// taken, JMP abs: seven fetches) in work RAM or in ROM bank $01. The count
// the accumulator gains between the test's two NMIs is its N - 1.

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "cartridge.hpp"

namespace sa1_test {

// Where the S-CPU spins: the wait loop in work RAM, ROM, I-RAM (copied to
// $3502, run at $01:3502) or BW-RAM ($01:7E02); or the loop that starts a
// 1024-byte DMA on channel 2 after another (STY $4326, STY $2182, STY
// $420B with Y = 4, then the wait loop's CMP, BMI and JMP) from ROM
// $C0:0000 to work RAM, run from ROM, or between a fixed bank-0 address
// and work RAM, run from work RAM.
// The HDMA forms spin in work RAM with all eight channels on, indirect to
// $2111/$2112 from a table of 224 one-line entries at $833B (ROM bank $01
// or a copy at $7F) pointing at four zero bytes at $85DC of the same bank.
enum class Spin {
  Wram, Rom, Iram, Bwram, HdmaRom, HdmaWram, DmaRom,
  DmaFromIram, DmaToIram, DmaToBwram, DmaFromMmio, DmaToMmio, DmaToMmc,
};

// The DMA loops' channel: DMAP and the A-bus address.
struct SpinDma { uint8_t mode; uint16_t address; };
inline auto spinDma(Spin spin) -> SpinDma {
  switch(spin) {
  case Spin::DmaFromIram: return {0x08, 0x3200};
  case Spin::DmaToIram: return {0x88, 0x3200};
  case Spin::DmaToBwram: return {0x88, 0x7e00};
  case Spin::DmaFromMmio: return {0x08, 0x2300};
  case Spin::DmaToMmio: return {0x88, 0x2206};
  case Spin::DmaToMmc: return {0x88, 0x2223};
  default: return {0x08, 0x0000};  // from $C0:0000
  }
}

// The SA-1's loops, with M 16 and X 8.
enum class Loop { A15, A16, MM, BRA, BRL, JMP, JML, RTS, RTL, RTI };

// The loop's bytes for a start at |at|; its last instruction goes back.
// CPX against $FF with X = $F0 leaves the carry clear.
inline auto loopBytes(Loop loop, uint16_t at) -> std::vector<uint8_t> {
  auto lo = [](uint32_t v) { return uint8_t(v); };
  auto hi = [](uint32_t v) { return uint8_t(v >> 8); };
  const std::vector<uint8_t> adc1 = {0x69, 0x01, 0x00}, adc0 = {0x69, 0x00, 0x00};
  std::vector<uint8_t> b;
  auto add = [&](const std::vector<uint8_t>& bytes) { b.insert(b.end(), bytes.begin(), bytes.end()); };
  auto jmp = [&](uint32_t to) { add({0x4c, lo(to), hi(to)}); };
  switch(loop) {
  case Loop::A15: add(adc0), add(adc0), add(adc0), add(adc1), jmp(at); break;
  case Loop::A16: add({0xe0, 0xff, 0xe0, 0xff}), add(adc0), add(adc0), add(adc1), jmp(at); break;
  case Loop::MM: add({0x2c, 0x06, 0x23, 0x2c, 0x08, 0x23}), add(adc1), jmp(at); break;
  case Loop::BRA: add({0x80, 0x00, 0x80, 0x00, 0x80, 0x00}), add(adc1), add({0x80, uint8_t(-11)}); break;
  case Loop::BRL: add({0x82, 0x00, 0x00, 0x82, 0x00, 0x00}), add(adc1), add({0x82, lo(-12), hi(-12)}); break;
  case Loop::JMP: jmp(at + 3), jmp(at + 6), jmp(at + 9), add(adc1), jmp(at); break;
  case Loop::JML:
    add({0x5c, lo(at + 4), hi(at + 4), 0x00, 0x5c, lo(at + 8), hi(at + 8), 0x00}), add(adc1);
    add({0x5c, lo(at), hi(at), 0x00});
    break;
  case Loop::RTS: add({0x62, lo(-4), hi(-4)}), add(adc1), add({0x60}); break;  // per loop-1
  case Loop::RTL: add({0x4b, 0xf4, lo(at - 1), hi(at - 1), 0x1a, 0x6b}); break;
  case Loop::RTI:
    add({0x4b, 0xf4, lo(at), hi(at), 0x08}), add(adc1), add(adc1), add(adc0), add(adc0), add({0x40});
    break;
  }
  return b;
}

// Copies |size| bytes at |at| of ROM bank $01 to the same address of work
// RAM bank $7F, with 8-bit index registers.
inline auto copyTo7f(Headless::Code& cpu, uint16_t at, uint8_t size) -> void {
  cpu.emit({0xa2, 0x00});
  cpu.emit({0xbf, uint8_t(at), uint8_t(at >> 8), 0x01});  // lda $01:at,x
  cpu.emit({0x9f, uint8_t(at), uint8_t(at >> 8), 0x7f});  // sta $7f:at,x
  cpu.emit({0xe8, 0xe0, size, 0xd0, 0xf3});
}

// All eight HDMA channels on, indirect to $2111/$2112 from a table of 224
// one-line entries at $833B of |bank| ($01, or its copy at $7F) pointing
// at four zero bytes at $85DC of the same bank: per line each channel reads
// three table bytes and four data bytes.
inline auto hdmaEveryLine(Headless::LoROMBuilder& rom, Headless::Code& cpu, uint8_t bank) -> void {
  for(uint32_t n = 0; n < 224; n++) {
    rom.at(1, 0x033b + 3 * n) = 0x01;
    rom.at(1, 0x033c + 3 * n) = 0xdc, rom.at(1, 0x033d + 3 * n) = 0x85;
  }
  if(bank == 0x7f) {  // rep #$30; lda #size-1; ldx; ldy; mvn $7f,$01; sep #$30
    cpu.emit({0xc2, 0x30, 0xa9, 0xa4, 0x02, 0xa2, 0x3b, 0x83, 0xa0, 0x3b, 0x83, 0x54, 0x7f, 0x01});
    cpu.emit({0xa9, 0x03, 0x00, 0xa2, 0xdc, 0x85, 0xa0, 0xdc, 0x85, 0x54, 0x7f, 0x01, 0xe2, 0x30});
    cpu.emit({0xa9, 0x00, 0x48, 0xab});  // the data bank back to 0
  }
  for(uint8_t n = 0; n < 8; n++) {
    uint16_t base = uint16_t(0x4300 + n * 16);
    cpu.set8(base, 0x43).set8(uint16_t(base + 1), 0x11).set8(uint16_t(base + 2), 0x3b).set8(uint16_t(base + 3), 0x83);
    cpu.set8(uint16_t(base + 4), bank).set8(uint16_t(base + 7), bank);
  }
  cpu.set8(0x420c, 0xff);
}

// The S-CPU's NMI handler goes to work RAM $0A00, where the NMI vector
// points; it runs from the frame after the next vertical blank on, as the
// test syncs before its interval.
inline auto nmiHandler(Headless::Code& cpu, std::initializer_list<uint8_t> handler) -> void {
  uint16_t at = 0x0a00;
  for(uint8_t byte : handler) cpu.set8(at++, byte);
}

// The test's NMI path up to its return: it interrupts the SA-1 through the
// vector kept at $00F0 and waits for its answer at $3081; |end| follows.
inline auto testNmiHandler(Headless::Code& cpu, std::initializer_list<uint8_t> end) -> void {
  static constexpr uint8_t path[] = {
    0x80, 0x00,                    // bra: the test's path byte
    0xad, 0x10, 0x42,              // lda $4210
    0xa9, 0x71, 0x8d, 0x01, 0x0a,  // the path byte
    0xad, 0x81, 0x30, 0xf0, 0x00,  // lda $3081; beq: taken in the first only
    0xa9, 0x80, 0x8d, 0x00, 0x22,  // the SA-1's IRQ
    0xad, 0x81, 0x30, 0xf0, 0xfb,  // until it answers
    0x9c, 0x00, 0x22,              // stz $2200
    0xa5, 0xf0, 0x8d, 0x07, 0x22, 0xa5, 0xf1, 0x8d, 0x08, 0x22,  // its vector from $00F0
    0xa9, 0x00, 0x8d, 0x01, 0x0a,  // the path byte back
  };
  uint16_t at = 0x0a00;
  for(uint8_t byte : path) cpu.set8(at++, byte);
  for(uint8_t byte : end) cpu.set8(at++, byte);
}

inline auto nmiFromNextFrame(Headless::Code& cpu) -> void {
  cpu.set8(0x4200, 0x01);
  cpu.emit({0x2c, 0x12, 0x42, 0x10, 0xfb, 0x2c, 0x12, 0x42, 0x30, 0xfb});  // the vertical blank, then its end
  cpu.set8(0x3080, 0x00).set8(0x3081, 0x00).set8(0x4200, 0x81);
}

// The test's NMI handler, on its path up to the return, so that each NMI,
// taken only once a running transfer is done, leaves the next transfers as
// the test's does: it interrupts the SA-1 at |irq| and waits for its answer
// at $3081.
inline auto irqAtEachNmi(Headless::Code& cpu, uint16_t irq) -> void {
  testNmiHandler(cpu, {0x40});  // rti with A = 0
  cpu.set8(0x00f0, uint8_t(irq)).set8(0x00f1, uint8_t(irq >> 8));
  cpu.set8(0x2207, uint8_t(irq)).set8(0x2208, uint8_t(irq >> 8));
  nmiFromNextFrame(cpu);
}

struct SpeedRow {
  const char* name;
  Spin spin;
  Loop loop;
  uint16_t at;       // $3600-$37FF: I-RAM
  uint32_t counts;   // the hardware's N - 1
  uint32_t delayed;  // ours with delayed synchronisation
  bool carry = false;  // set on entry: each RTI brings it back
  const char* off = nullptr;  // why ours is not yet within 1% of the hardware
};

// With |interval| the program takes the count as the test does, between the
// S-CPU's writes of $80 to $2200 in two NMIs a frame apart. The SA-1's IRQ
// handler answers at $0081 as the test's does and keeps the accumulator of
// the first two at I-RAM $0010 and $0012.
inline auto speedTestGame(const SpeedRow& row, bool interval = false) -> molv::vector<uint8_t> {
  constexpr uint16_t Entry = 0x9000, Irq = 0x9100, Nmi = 0x0a00;
  constexpr uint16_t SpinAt = 0x8950;
  Headless::LoROMBuilder rom{2};
  auto loop = loopBytes(row.loop, row.at);
  bool copied = row.at < 0x8000;  // I-RAM or BW-RAM ($6000-$7FFF, block 0)
  if(!copied) for(uint32_t n = 0; n < loop.size(); n++) rom.at(0, row.at + n) = loop[n];
  // Bank 0 holds a loop for RAM at $A000, for the S-CPU to copy.
  else for(uint32_t n = 0; n < loop.size(); n++) rom.at(0, 0x2000 + n) = loop[n];

  Headless::Code cpu{rom, 0x8000};
  cpu.emit({0x78, 0x18, 0xfb, 0xe2, 0x30});  // sei; clc; xce; sep #$30
  cpu.set8(0x2220, 0x80).set8(0x2221, 0x81).set8(0x2222, 0x80).set8(0x2223, 0x81);
  cpu.set8(0x2224, 0x00).set8(0x2226, 0x80).set8(0x2228, 0x00).set8(0x2229, 0xff);
  if(copied) {
    uint16_t to = row.at;
    cpu.emit({0xa2, 0x00});                                    // ldx #0
    cpu.emit({0xbd, 0x00, 0xa0, 0x9d, uint8_t(to), uint8_t(to >> 8)});  // lda $a000,x; sta at,x
    cpu.emit({0xe8, 0xe0, 0x20, 0xd0, 0xf5});                  // inx; cpx #32; bne
  }
  bool dma = row.spin >= Spin::DmaRom;
  bool inRam = row.spin == Spin::Iram || row.spin == Spin::Bwram;
  uint16_t spinAt = row.spin == Spin::Iram ? 0x3502 : row.spin == Spin::Bwram ? 0x7e02 : SpinAt;
  if(dma) spinAt = row.spin == Spin::DmaRom ? 0x831d : 0x8164;
  bool hdma = row.spin == Spin::HdmaRom || row.spin == Spin::HdmaWram;
  if(hdma) spinAt = 0x866e;
  uint8_t spinBank = row.spin == Spin::Wram || hdma || row.spin > Spin::DmaRom ? 0x7f : 0x01;
  std::vector<uint8_t> spin;
  if(dma) spin = {0x8c, 0x26, 0x43, 0x8c, 0x82, 0x21, 0x8c, 0x0b, 0x42};
  spin.insert(spin.end(), {0xc9, 0x00, 0x30, 0x00, 0x4c, uint8_t(spinAt + spin.size()), uint8_t((spinAt + spin.size()) >> 8)});
  if(dma) spin[spin.size() - 2] = uint8_t(spinAt), spin[spin.size() - 1] = uint8_t(spinAt >> 8);
  for(uint32_t n = 0; n < spin.size(); n++) rom.at(1, spinAt - 0x8000 + n) = spin[n];
  if(spinBank == 0x7f) copyTo7f(cpu, spinAt, uint8_t(spin.size()));
  if(inRam) {
    for(uint32_t n = 0; n < spin.size(); n++) cpu.set8(uint16_t(spinAt + n), spin[n]);
  }
  if(hdma) hdmaEveryLine(rom, cpu, row.spin == Spin::HdmaRom ? 0x01 : 0x7f);
  if(dma) {
    auto channel = spinDma(row.spin);
    cpu.set8(0x4320, channel.mode).set8(0x4321, 0x80);
    cpu.set8(0x4322, uint8_t(channel.address)).set8(0x4323, uint8_t(channel.address >> 8));
    cpu.set8(0x4324, row.spin == Spin::DmaRom ? 0xc0 : 0x00);
    cpu.set8(0x4325, 0x00).set8(0x2181, 0x00).set8(0x2183, 0x00);
    cpu.emit({0xa0, 0x04});  // ldy #4
  }
  cpu.set8(0x2203, uint8_t(Entry)).set8(0x2204, uint8_t(Entry >> 8)).set8(0x2200, 0x00);
  if(interval) irqAtEachNmi(cpu, Irq);
  cpu.emit({0xa9, 0x00});  // lda #0: the wait loop's BMI is not taken
  cpu.emit({0x5c, uint8_t(spinAt), uint8_t(spinAt >> 8), spinBank});

  Headless::Code sa1{rom, Entry};
  sa1.emit({0x18, 0xfb});                          // clc; xce
  sa1.set8(0x222a, 0xff);                          // I-RAM open: the stack
  if(interval) sa1.set8(0x220a, 0x80).emit({0xa0, 0x00, 0x58});  // the S-CPU's IRQ; ldy #0; cli
  sa1.emit({0xc2, 0x20, 0xe2, 0x10, 0xa2, 0xf0});  // rep #$20; sep #$10; ldx #$f0
  sa1.emit({0xa9, 0xff, 0x07, 0x1b});              // lda #$07ff; tcs: the stack in I-RAM
  sa1.emit({0xa9, 0x00, 0x00});                    // lda #0
  sa1.emit({uint8_t(row.carry ? 0x38 : 0x18)});  // sec or clc
  sa1.emit({0x4c, uint8_t(row.at), uint8_t(row.at >> 8)});
  // stx $81; stx $220b with X = $F0; then the first two: cpy #4; bcs; sta
  // $0010,y; iny; iny; rti
  Headless::Code irq{rom, Irq};
  irq.emit({0x86, 0x81, 0x8e, 0x0b, 0x22});
  irq.emit({0xc0, 0x04, 0xb0, 0x05, 0x99, 0x10, 0x00, 0xc8, 0xc8, 0x40});
  return sa1Cartridge(rom, Nmi);
}

}

namespace sa1_test {

// The rows that time the S-CPU alone: it counts in its 16-bit accumulator
// with the SA-1's A15 loop, run from ROM bank $01, from work RAM bank $7F or
// from I-RAM, with or without the HDMA of every line; the SA-1 idles in a
// branch to itself in ROM. The count is taken as the test's is: the first
// NMI sets the accumulator to 1, and each keeps it, the second's at work RAM
// $0084.
enum class Where { Rom, Wram, Iram };

struct CpuRow {
  const char* name;
  Where where;
  bool hdma;
  uint32_t counts;   // the hardware's passes in its interval: N - 2
};

// In the test's the S-CPU's accumulator at the second NMI is N - 1.
constexpr uint32_t CpuCountAt = 0x000084;

inline auto cpuSpeedGame(const CpuRow& row) -> molv::vector<uint8_t> {
  constexpr uint16_t Idle = 0xb8ac;
  uint16_t at = row.where == Where::Iram ? 0x3606 : 0x82a3;
  Headless::LoROMBuilder rom{2};
  auto loop = loopBytes(Loop::A15, at);
  for(uint32_t n = 0; n < loop.size(); n++) rom.at(1, at + n) = loop[n];
  rom.put(Idle, {0x80, 0xfe});

  Headless::Code cpu{rom, 0x8000};
  cpu.emit({0x78, 0x18, 0xfb, 0xe2, 0x30});  // sei; clc; xce; sep #$30
  cpu.set8(0x2220, 0x80).set8(0x2221, 0x81).set8(0x2222, 0x80).set8(0x2223, 0x81);
  cpu.set8(0x2224, 0x00).set8(0x2226, 0x80).set8(0x2228, 0x00).set8(0x2229, 0xff);
  cpu.set8(0x2203, uint8_t(Idle)).set8(0x2204, uint8_t(Idle >> 8)).set8(0x2200, 0x00);
  if(row.where == Where::Wram) copyTo7f(cpu, at, uint8_t(loop.size()));
  if(row.where == Where::Iram) for(uint32_t n = 0; n < loop.size(); n++) cpu.set8(uint16_t(at + n), loop[n]);
  if(row.hdma) hdmaEveryLine(rom, cpu, 0x7f);
  cpu.set8(0x0080, 0x00);
  nmiHandler(cpu, {
    0x80, 0x00,                    // bra: the test's path byte
    0xae, 0x10, 0x42, 0xa6, 0x80,  // ldx $4210; ldx $80
    0xe0, 0x04, 0xb0, 0x06, 0x95, 0x82, 0xe8, 0xe8, 0x86, 0x80,  // the first two at $0082,x
    0xa9, 0x01, 0x00, 0x40,        // lda #1; rti
  });
  nmiFromNextFrame(cpu);
  uint8_t bank = row.where == Where::Wram ? 0x7f : 0x01;
  cpu.emit({0xc2, 0x20, 0xa9, 0x00, 0x00, 0x18});  // rep #$20; lda #0; clc
  cpu.emit({0x5c, uint8_t(at), uint8_t(at >> 8), bank});
  return sa1Cartridge(rom, 0x0a00);
}

}
