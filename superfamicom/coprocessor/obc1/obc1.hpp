#pragma once

// SuperFamicom::OBC1: keeps an image of the sprite attribute table in the
// cartridge's battery RAM. Through eight registers the S-CPU selects one of
// 128 objects and reads or writes its four bytes and its two extra bits;
// every other address of the window is the RAM itself.

#include <cstdint>

#include <molv/serializer.hpp>
#include <superfamicom/memory/memory.hpp>

namespace SuperFamicom {

struct OBC1 {
  auto read(uint32_t address, uint8_t data) -> uint8_t;
  auto write(uint32_t address, uint8_t data) -> void;
  auto power() -> void;
  auto unload() -> void;
  auto serialize(molv::serializer& s) -> void;

  WritableMemory ram;
  uint16_t index = 0;
  uint16_t tableBase = 0x1c00;
  uint16_t bitShift = 0;

private:
  // The RAM at a 13-bit offset; a RAM smaller than 8 KiB mirrors, an empty
  // one reads open bus and keeps nothing.
  auto peek(uint32_t offset, uint8_t data) -> uint8_t;
  auto poke(uint32_t offset, uint8_t data) -> void;
};

extern OBC1 obc1;

}
