#pragma once

// SuperFamicom::SPC7110: the chip in front of a program ROM and a large data
// ROM. Behind one register window at $4800-$483f it has a decompression
// unit handing out tiles unpacked from the data ROM, a data port reading
// the data ROM with automatic stepping, a multiply/divide unit and the bank
// switching of the ROM window. Its thread (at the master clock) only gives
// the start-up of a transfer and the arithmetic their delays.

#include <cstdint>

#include <molv/serializer.hpp>
#include <superfamicom/memory/memory.hpp>
#include <superfamicom/scheduler/thread.hpp>

namespace SuperFamicom {

struct SPC7110 : Thread {
  static constexpr uint32_t Frequency = 21'477'272;

  // The adaptive arithmetic decoder of the tile data: per pixel one bit per
  // plane, each from a context picked by the bits before it and by how the
  // neighbouring pixels compare, the bits indexing a move-to-front list of
  // the colours. One decode gives one row of eight pixels.
  struct Decompressor {
    struct Model {
      uint8_t probability;  // of the less likely symbol, out of 256
      uint8_t next[2];      // the row after renormalising on a 0 or a 1
    };
    static const Model models[53];

    explicit Decompressor(SPC7110& chip) : chip(chip) {}

    auto initialize(uint32_t mode, uint32_t origin) -> void;
    auto decode() -> void;
    auto serialize(molv::serializer& s) -> void;

    static auto moveToFront(uint64_t list, uint32_t nibble) -> uint64_t;
    static auto deinterleave(uint64_t value, uint32_t bits) -> uint32_t;

    struct Context {
      uint8_t model = 0;
      uint8_t invert = 0;
    } contexts[5][15];
    uint32_t bitsPerPixel = 1;
    uint32_t readOffset = 0;
    uint32_t bitsLeft = 8;
    uint16_t range = 256;
    uint16_t codeWindow = 0;
    uint8_t recentBits = 0;
    uint64_t pixelHistory = 0;
    uint64_t colorOrder = 0xfedcba9876543210;
    uint32_t rowResult = 0;

  private:
    auto nextByte() -> uint8_t;
    SPC7110& chip;
  };

  SPC7110() : decompressor(*this) {}

  static auto threadEntry() -> void;
  auto main() -> void;

  auto readIO(uint32_t address, uint8_t data) -> uint8_t;
  auto writeIO(uint32_t address, uint8_t data) -> void;
  auto readROMWindow(uint32_t address, uint8_t data) -> uint8_t;
  auto writeROMWindow(uint32_t address, uint8_t data) -> void;
  auto readRAMWindow(uint32_t address, uint8_t data) -> uint8_t;
  auto writeRAMWindow(uint32_t address, uint8_t data) -> void;
  auto readDataROM(uint32_t address) -> uint8_t;

  auto power() -> void;
  auto unload() -> void;
  auto serialize(molv::serializer& s) -> void;

  // The work the thread does when a register write asked for it.
  auto startTransfer() -> void;
  auto multiply() -> void;
  auto divide() -> void;

  ReadableMemory programROM;
  ReadableMemory dataROM;
  WritableMemory saveRAM;

  // $4800 + n at r[n]; the chip's own state beside them.
  uint8_t r[0x40] = {};
  bool transferPending = false;
  uint8_t transferMode = 0;
  uint32_t transferAddress = 0;
  uint32_t tileOffset = 0;
  uint8_t tileBuffer[32] = {};
  Decompressor decompressor;
  bool multiplyPending = false;
  bool dividePending = false;

private:
  auto step(uint64_t clocks) -> void;
  auto readDecompressed() -> uint8_t;
  auto loadTableEntry() -> void;
  auto portMode() const -> uint32_t { return r[0x18] >> 5; }
  auto portOffset() const -> uint32_t { return r[0x11] | r[0x12] << 8 | r[0x13] << 16; }
  auto portAdjust() const -> uint32_t { return r[0x14] | r[0x15] << 8; }
  auto setPortOffset(uint32_t offset) -> void;
  auto relatch() -> void;
  auto advancePort() -> void;
  auto adjustOffset() -> void;
};

extern SPC7110 spc7110;

}
