#pragma once

// The two synthetic programs of a Super Game Boy test: a console program on
// an SGB board that starts the Game Boy and copies every command packet and
// the last finished tile band into work RAM, and a Game Boy game that fills
// its screen with one known tile, writes its battery RAM and sends a
// multiplayer request.

#include <cstdint>
#include <initializer_list>
#include <vector>

#include <headless/rom-builder.hpp>
#include <molv/vector.hpp>

namespace icd_test {

// Bytes with relative branches: both processors count the offset from the
// next instruction.
struct Assembler {
  std::vector<uint8_t> bytes;

  auto here() const -> size_t { return bytes.size(); }
  auto emit(std::initializer_list<uint8_t> list) -> Assembler& {
    bytes.insert(bytes.end(), list);
    return *this;
  }
  auto back(uint8_t op, size_t target) -> Assembler& {
    return emit({op, uint8_t(int(target) - int(here() + 2))});
  }
  auto forward(uint8_t op) -> size_t {
    emit({op, 0});
    return here() - 1;
  }
  auto land(size_t at) -> void { bytes[at] = uint8_t(here() - (at + 1)); }
};

// Packets land at $0100 on, 16 bytes each; the next free place is at $0000.
// The band last finished is copied to $1000-$113f.
constexpr uint32_t PacketArea = 0x0100, TileArea = 0x1000;

inline auto consoleProgram() -> molv::vector<uint8_t> {
  Assembler a;
  a.emit({0x78, 0x18, 0xfb});        // sei; clc; xce
  a.emit({0xc2, 0x10, 0xe2, 0x20});  // rep #$10; sep #$20
  a.emit({0xa2, 0x00, 0x01, 0x86, 0x00});  // ldx #$0100; stx $00
  a.emit({0xa9, 0x81, 0x8d, 0x03, 0x60});  // lda #$81; sta $6003: run, clock / 5
  size_t loop = a.here();
  a.emit({0xad, 0x02, 0x60});  // lda $6002
  size_t none = a.forward(0xf0);  // beq
  a.emit({0xa6, 0x00, 0xa0, 0x00, 0x00});  // ldx $00; ldy #0
  size_t copy = a.here();
  a.emit({0xb9, 0x00, 0x70, 0x9d, 0x00, 0x00, 0xe8, 0xc8, 0xc0, 0x10, 0x00});  // lda $7000,y; sta $0000,x; inx; iny; cpy #16
  a.back(0xd0, copy);
  a.emit({0x86, 0x00});  // stx $00
  a.land(none);
  a.emit({0xad, 0x00, 0x60, 0x3a, 0x29, 0x03, 0x8d, 0x01, 0x60});  // lda $6000; dec; and #3; sta $6001
  a.emit({0xa0, 0x00, 0x00});
  size_t tiles = a.here();
  a.emit({0xad, 0x00, 0x78, 0x99, 0x00, 0x10, 0xc8, 0xc0, 0x40, 0x01});  // lda $7800; sta $1000,y; iny; cpy #320
  a.back(0xd0, tiles);
  a.back(0x80, loop);  // bra

  Headless::LoROMBuilder rom;
  rom.chipset = 0xe3;  // a Super Game Boy board
  for(size_t n = 0; n < a.bytes.size(); n++) rom.put(uint16_t(0x8000 + n), {a.bytes[n]});
  return rom.build();
}

constexpr uint8_t Tile[16] = {0xff, 0x00, 0x00, 0xff, 0xaa, 0x55, 0x0f, 0xf0,
                              0x3c, 0xc3, 0x81, 0x7e, 0x18, 0x24, 0x00, 0x00};
constexpr uint8_t MultiplayerRequest[16] = {0x89, 0x01};
constexpr uint8_t Battery[3] = {0x5a, 0xa5, 0x3c};

// ramCode: the header's cartridge RAM size (2: 8 KiB, 3: 32 KiB).
inline auto gameBoyProgram(uint8_t ramCode = 0x02) -> molv::vector<uint8_t> {
  molv::vector<uint8_t> rom;
  rom.resize(0x8000, 0);
  auto put = [&](size_t at, std::initializer_list<uint8_t> list) {
    for(auto byte : list) rom[at++] = byte;
  };
  put(0x100, {0x00, 0xc3, 0x50, 0x01});  // nop; jp $0150
  for(uint32_t n = 0x104; n < 0x134; n++) rom[n] = uint8_t(n * 7);
  const char title[] = "TARQUIL SGB";
  for(uint32_t n = 0; title[n]; n++) rom[0x134 + n] = uint8_t(title[n]);
  rom[0x146] = 0x03;  // Super Game Boy functions
  rom[0x147] = 0x03;  // MBC1, RAM, battery
  rom[0x149] = ramCode;
  rom[0x14b] = 0x33;
  uint8_t check = 0;
  for(uint32_t n = 0x134; n < 0x14d; n++) check = uint8_t(check - rom[n] - 1);
  rom[0x14d] = check;
  for(uint32_t n = 0; n < 16; n++) rom[0x200 + n] = Tile[n];
  for(uint32_t n = 0; n < 16; n++) rom[0x210 + n] = MultiplayerRequest[n];

  Assembler a;
  size_t vblank = a.here();
  a.emit({0xf0, 0x44, 0xfe, 0x90});  // ldh a,(LY); cp 144
  a.back(0x20, vblank);
  a.emit({0xaf, 0xe0, 0x40});  // LCD off
  a.emit({0x21, 0x00, 0x80, 0x11, 0x00, 0x02, 0x0e, 0x10});  // hl = $8000, de = $0200, c = 16
  size_t copy = a.here();
  a.emit({0x1a, 0x13, 0x22, 0x0d});  // ld a,(de); inc de; ld (hl+),a; dec c
  a.back(0x20, copy);
  a.emit({0x21, 0x00, 0x98, 0x01, 0x00, 0x04});  // hl = $9800, bc = 1024
  size_t clear = a.here();
  a.emit({0xaf, 0x22, 0x0b, 0x78, 0xb1});  // xor a; ld (hl+),a; dec bc; ld a,b; or c
  a.back(0x20, clear);
  a.emit({0x3e, 0xe4, 0xe0, 0x47, 0xaf, 0xe0, 0x42, 0xe0, 0x43});  // BGP = $e4; SCY = SCX = 0
  a.emit({0x3e, 0x91, 0xe0, 0x40});  // LCD on
  a.emit({0x3e, 0x0a, 0xea, 0x00, 0x00, 0x21, 0x00, 0xa0});  // RAM on; hl = $a000
  for(auto byte : Battery) a.emit({0x3e, byte, 0x22});
  a.emit({0x21, 0x10, 0x02});  // the packet
  a.emit({0xaf, 0xe0, 0x00, 0x3e, 0x30, 0xe0, 0x00, 0x0e, 0x10});  // reset pulse; c = 16 bytes
  size_t byte = a.here();
  a.emit({0x2a, 0x5f, 0x16, 0x08});  // ld a,(hl+); ld e,a; d = 8
  size_t bit = a.here();
  a.emit({0x3e, 0x20, 0xcb, 0x43, 0x28, 0x02, 0x3e, 0x10});  // a = bit 0 of e ? $10 : $20
  a.emit({0xe0, 0x00, 0x3e, 0x30, 0xe0, 0x00, 0xcb, 0x3b, 0x15});  // out; release; srl e; dec d
  a.back(0x20, bit);
  a.emit({0x0d});
  a.back(0x20, byte);
  a.emit({0x3e, 0x20, 0xe0, 0x00, 0x3e, 0x30, 0xe0, 0x00});  // stop bit
  size_t forever = a.here();
  a.back(0x18, forever);
  for(size_t n = 0; n < a.bytes.size(); n++) rom[0x150 + n] = a.bytes[n];
  return rom;
}

}
