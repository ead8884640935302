#pragma once

// SuperFamicom::Memory: a byte-addressed block behind a window of the bus.
// ReadableMemory holds read-only contents (program ROM), WritableMemory RAM.
// Their read and write take the bus's target offset directly; an offset past
// the end reads as open bus (the data argument) and writes nowhere, so a
// window mapped larger than its block cannot reach other memory.

#include <cstdint>

namespace SuperFamicom {

struct Memory {
  // The largest block: the whole 24-bit address space. Larger requests leave
  // a block empty rather than allocate without bound.
  static constexpr uint32_t MaximumSize = 0x100'0000;

  // While set, read-only blocks accept writes (cheat codes being applied).
  static bool romWritable;

  virtual ~Memory() = default;
  virtual auto reset() -> void {}
  virtual auto allocate(uint32_t size, uint8_t fill) -> void { (void)size, (void)fill; }
  virtual auto data() -> uint8_t* = 0;
  virtual auto size() const -> uint32_t = 0;
  virtual auto read(uint32_t address, uint8_t data) -> uint8_t = 0;
  virtual auto write(uint32_t address, uint8_t data) -> void = 0;
};

// The bytes that ReadableMemory and WritableMemory own. Not copyable: the
// bytes belong to exactly one block.
struct MemoryBlock : Memory {
  MemoryBlock() = default;
  MemoryBlock(const MemoryBlock&) = delete;
  auto operator=(const MemoryBlock&) -> MemoryBlock& = delete;
  ~MemoryBlock() override;

  // Frees the bytes: empty again.
  auto reset() -> void override;
  // |size| bytes, all set to |fill|; the same size keeps the same bytes.
  auto allocate(uint32_t size, uint8_t fill) -> void override;
  auto data() -> uint8_t* override { return _data; }
  auto size() const -> uint32_t override { return _size; }

protected:
  uint8_t* _data = nullptr;
  uint32_t _size = 0;
};

struct ReadableMemory : MemoryBlock {
  auto read(uint32_t address, uint8_t data) -> uint8_t override {
    return address < _size ? _data[address] : data;
  }
  // Dropped, except while cheat codes are written.
  auto write(uint32_t address, uint8_t data) -> void override {
    if(romWritable && address < _size) _data[address] = data;
  }
};

struct WritableMemory : MemoryBlock {
  auto read(uint32_t address, uint8_t data) -> uint8_t override {
    return address < _size ? _data[address] : data;
  }
  auto write(uint32_t address, uint8_t data) -> void override {
    if(address < _size) _data[address] = data;
  }
};

}
