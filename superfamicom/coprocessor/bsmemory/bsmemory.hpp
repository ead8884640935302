#pragma once

// SuperFamicom::BSMemory: the Satellaview's removable memory pack, a mask
// ROM or a flash chip of 1, 2 or 4 MiB in 64 KiB blocks. The flash answers
// a command set written to any of its addresses: program bytes or pages
// (bits can only be cleared), erase blocks, lock them, and read status,
// identifier and page-buffer modes instead of the array. A 1 MHz thread
// makes each block erase take 300 ms of emulated time. The pack's identity,
// erase counters and lock bits live beside its image in "metadata.qel".

#include <cstdint>

#include <molv/serializer.hpp>
#include <molv/string.hpp>
#include <superfamicom/memory/memory.hpp>
#include <superfamicom/scheduler/thread.hpp>

namespace SuperFamicom {

struct BSMemory : Thread, Memory {
  enum ReadMode : uint32_t { Array = 0, Identifier = 1, PageBuffer = 2, CompatibleStatus = 3, ExtendedStatus = 4 };

  // The metadata file is a few KiB at most; a larger one is not read.
  static constexpr uint32_t MaximumMetadataSize = 0x4000;

  struct Block {
    // From a command: marks the block for the timing thread. From the
    // timing thread: waits 300 ms, then erases unless locked.
    auto erase() -> void;
    auto lock() -> void;
    // Programs one byte (old AND data) unless the lock is in force.
    auto write(uint32_t address, uint8_t data) -> void;
    auto applyLockBit() -> void { lockActive = lockBit; }
    // The block status byte.
    auto status() const -> uint8_t;

    BSMemory* self = nullptr;
    uint8_t number = 0;  // 0-63
    uint32_t eraseCount = 0;
    bool lockBit = false;
    bool erasing = false;
    bool supplyLow = false, queueFull = false, aborted = false, failed = false, lockActive = true, ready = true;
  };

  // The write sequence of the command in progress, up to four writes.
  struct CommandQueue {
    auto push(uint32_t address, uint8_t data) -> void;
    auto pop() -> void;
    auto flush() -> void;
    auto size() const -> uint32_t;
    auto address(uint32_t index) const -> uint32_t;
    auto data(uint32_t index) const -> uint8_t;

    struct Entry {
      bool valid = false;
      uint32_t address = 0;  // 24 bits
      uint8_t data = 0;
    } history[4];
  };

  BSMemory();

  // Memory: the array as the bus, the MCC and the SA-1 see it.
  auto reset() -> void override {}
  auto allocate(uint32_t, uint8_t) -> void override {}
  auto data() -> uint8_t* override { return memory.data(); }
  auto size() const -> uint32_t override { return memory.size(); }
  auto read(uint32_t address, uint8_t data) -> uint8_t override;
  auto write(uint32_t address, uint8_t data) -> void override;

  static auto threadEntry() -> void;
  auto main() -> void;
  // n microseconds of the pack's time; yields once ahead of the S-CPU.
  auto step(uint32_t clocks) -> void;

  auto power() -> void;
  // Identity and block records from the defaults, then from the metadata
  // file. False, with the array released, for a flash size the chip lacks.
  auto load() -> bool;
  // Writes the metadata file back (flash only) and releases the array.
  auto unload() -> void;
  auto serialize(molv::serializer& s) -> void;

  // The metadata file's text for the current records.
  auto metadata() const -> molv::string;
  // Applies a metadata document's keys over the current records.
  auto applyMetadata(const molv::string& text) -> void;

  // The used blocks: size / 64 KiB, at most 64.
  auto blockCount() const -> uint32_t;
  // The block that an address selects.
  auto block(uint32_t address) -> Block&;
  // The array byte of an address through its block, or by plain mirroring
  // where the blocks do not cover the array.
  auto arrayIndex(uint32_t address) -> uint32_t;
  auto markFailed() -> void;
  auto compatibleStatus() const -> uint8_t;
  auto globalStatus() const -> uint8_t;

  uint32_t pathID = 0;
  uint32_t isROM = 1;
  WritableMemory memory;
  bool writeEnable = false;  // driven by the MCC: programming ignores the locks

  uint16_t vendorID = 0;
  uint16_t deviceID = 0;
  uint64_t serialNumber = 0;  // 48 bits

  uint8_t pageBuffer[2][256] = {};
  Block blocks[64];

  struct Compatible {
    bool supplyLow = false, programFailed = false, eraseFailed = false, eraseSuspended = false, ready = true;
  } compatible;
  struct Global {
    bool activePage = false, pageReady = true, pageAvailable = true, queueFull = false, sleeping = false,
         failed = false, suspended = false, ready = true;
  } global;

  uint32_t readMode = Array;
  uint8_t busyPinMode = 0;  // set by a command, read by nothing
  CommandQueue queue;
  bool metadataRefused = false;  // the file was not read, so it is not rewritten

private:
  // Runs the sequence in the queue once it is complete.
  auto command() -> void;
};

extern BSMemory bsmemory;

}
