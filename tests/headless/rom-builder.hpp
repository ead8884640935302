#pragma once

// Headless::LoROMBuilder: a LoROM image put together by a test or benchmark:
// code placed at CPU addresses of bank 0 ($8000-$FFFF), data in further
// 32 KiB banks, an internal header, the vectors and the checksum.
// Headless::Code writes a program into it a few instructions at a time.

#include <cstdint>
#include <initializer_list>
#include <string>

#include <molv/vector.hpp>

namespace Headless {

struct LoROMBuilder {
  // banks: 1 (32 KiB) up to 128; a power of two keeps the header honest.
  explicit LoROMBuilder(uint32_t banks = 1) { image.resize(uint64_t(banks) * 0x8000, 0); }

  // Bytes at a CPU address of bank 0, $8000-$FFFF.
  auto put(uint16_t address, std::initializer_list<uint8_t> bytes) -> LoROMBuilder& {
    for(uint8_t byte : bytes) image[address++ & 0x7fff] = byte;
    return *this;
  }
  auto word(uint16_t address, uint16_t value) -> LoROMBuilder& {
    return put(address, {uint8_t(value), uint8_t(value >> 8)});
  }
  // The byte at an offset of a bank's 32 KiB ($8000 + offset in that bank).
  auto at(uint32_t bank, uint32_t offset) -> uint8_t& { return image[uint64_t(bank) * 0x8000 + (offset & 0x7fff)]; }

  // The header, the reset vector and the native NMI vector; the checksum
  // over the whole image.
  auto build(uint16_t reset = 0x8000, uint16_t nmi = 0x8000) -> molv::vector<uint8_t> {
    std::string title = "HEADLESS TEST";
    title.resize(21, ' ');
    for(uint32_t n = 0; n < 21; n++) image[0x7fc0 + n] = uint8_t(title[n]);
    uint32_t sizeCode = 0;
    while((uint64_t(1024) << sizeCode) < image.size()) sizeCode++;
    image[0x7fd5] = mapMode;
    image[0x7fd6] = chipset;
    image[0x7fd7] = uint8_t(sizeCode);
    image[0x7fd8] = ramSize;
    image[0x7fd9] = region;
    image[0x7fda] = 0x00;
    image[0x7fdb] = 0x00;
    word(0xffea, nmi);
    word(0xfffc, reset);
    word(0xffdc, 0xffff);
    word(0xffde, 0x0000);
    uint32_t sum = 0;
    for(uint64_t n = 0; n < image.size(); n++) sum += image[n];
    word(0xffde, uint16_t(sum));
    word(0xffdc, uint16_t(~sum));
    return image;
  }

  molv::vector<uint8_t> image;
  uint8_t mapMode = 0x20;  // the header's map byte: $20 LoROM, $30 LoROM with FastROM
  uint8_t ramSize = 0x00;  // the header's RAM size: 0 none, else 1 KiB << ramSize (kept by a battery under type $02)
  uint8_t chipset = 0x00;  // the header's cartridge type: $00 ROM only, $E3 Super Game Boy
  uint8_t region = 0x01;  // the header's destination code: $01 North America (NTSC), $02 Europe (PAL)
};

// A xorshift byte stream for made-up picture data: a seed gives the same
// bytes every time.
struct RandomBytes {
  uint32_t seed;
  auto next() -> uint8_t {
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    return uint8_t(seed);
  }
};

// Noise for a busy picture: banks 1 and 2 for VRAM (two 32 KiB transfers),
// the first 512 bytes of bank 3 for the colours.
inline auto fillPictureNoise(LoROMBuilder& rom, RandomBytes& random) -> void {
  for(uint32_t bank = 1; bank <= 2; bank++) {
    for(uint32_t n = 0; n < 0x8000; n++) rom.at(bank, n) = random.next();
  }
  for(uint32_t n = 0; n < 512; n++) rom.at(3, n) = random.next();
}

// An SPC7110 board with its Epson clock around a built LoROM bank: the bank
// becomes the upper half of bank 0 of a 2 MiB image (1 MiB of program ROM,
// then 1 MiB of data ROM, zeros), with the header patched to the chips' map
// and 8 KiB of save RAM. |data| is placed at the start of the data ROM.
inline auto spc7110Image(const molv::vector<uint8_t>& bank, std::initializer_list<uint8_t> data = {})
  -> molv::vector<uint8_t> {
  molv::vector<uint8_t> image;
  image.resize(0x200000, 0);
  for(uint32_t n = 0; n < 0x8000; n++) image[0x8000 + n] = bank[n];
  uint32_t offset = 0x100000;
  for(uint8_t byte : data) image[offset++] = byte;
  image[0xffd5] = 0x3a;  // SPC7110 map
  image[0xffd6] = 0xf9;  // SPC7110 with the Epson clock
  image[0xffd7] = 0x0b;  // 2 MiB
  image[0xffd8] = 0x03;  // 8 KiB of save RAM
  image[0xffbf] = 0x00;
  return image;
}

// A few 65816 instructions at a time, for set-up code; the index registers
// are taken to be 16 bits wide (rep #$10), the accumulator 8.
struct Code {
  LoROMBuilder& rom;
  uint16_t pc;

  auto emit(std::initializer_list<uint8_t> bytes) -> Code& {
    rom.put(pc, bytes);
    pc += uint16_t(bytes.size());
    return *this;
  }
  auto set8(uint16_t address, uint8_t value) -> Code& {  // lda #value; sta address
    return emit({0xa9, value, 0x8d, uint8_t(address), uint8_t(address >> 8)});
  }
  auto set16(uint16_t address, uint16_t value) -> Code& {  // ldx #value; stx address
    return emit({0xa2, uint8_t(value), uint8_t(value >> 8), 0x8e, uint8_t(address), uint8_t(address >> 8)});
  }
  // DMA channel 0 from ROM bank:$8000 + offset to a B-bus register.
  auto dma(uint8_t mode, uint8_t target, uint8_t bank, uint16_t offset, uint16_t size) -> Code& {
    set8(0x4300, mode).set8(0x4301, target);
    set16(0x4302, uint16_t(0x8000 + offset)).set8(0x4304, bank).set16(0x4305, size);
    return set8(0x420b, 0x01);
  }
  // HDMA channel n from a table at ROM bank:$8000 + offset; not started.
  auto hdma(uint8_t n, uint8_t mode, uint8_t target, uint8_t bank, uint16_t offset) -> Code& {
    uint16_t base = uint16_t(0x4300 + n * 16);
    set8(base, mode).set8(uint16_t(base + 1), target);
    return set16(uint16_t(base + 2), uint16_t(0x8000 + offset)).set8(uint16_t(base + 4), bank);
  }
};

// The start of the small test games: native mode, stack, $7E0010 (frames)
// and $7E0012 (the first pad) cleared, the screen on, the NMI and the pad's
// auto-read enabled; and the start of their NMI.
constexpr uint16_t NmiBody = 0x810c;
inline auto putCounterStart(LoROMBuilder& rom) -> void {
  rom.put(0x8000, {
    0x78, 0x18, 0xfb,        // sei; clc; xce
    0xc2, 0x30,              // rep #$30
    0xa2, 0xff, 0x1f, 0x9a,  // ldx #$1fff; txs
    0xa9, 0x00, 0x00,        // lda #0
    0x85, 0x10, 0x85, 0x12,  // sta $10; sta $12
    0xe2, 0x20,              // sep #$20
    0xa9, 0x0f, 0x8d, 0x00, 0x21,  // lda #$0f; sta $2100
    0xa9, 0x81, 0x8d, 0x00, 0x42,  // lda #$81; sta $4200 (NMI, pad auto-read)
    0x80, 0xfe,              // bra *
  });
  // The NMI at $8100 counts the frame and keeps the pad; the game's own
  // part follows at NmiBody, in 8-bit accumulator mode.
  rom.put(0x8100, {
    0xc2, 0x30, 0x48,        // rep #$30; pha
    0xe6, 0x10,              // inc $10
    0xad, 0x18, 0x42, 0x85, 0x12,  // lda $4218; sta $12
    0xe2, 0x20,              // sep #$20
  });
}

}
