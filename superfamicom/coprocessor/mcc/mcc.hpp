#pragma once

// SuperFamicom::MCC: the memory controller of the Satellaview base
// cartridge. Sixteen one-bit registers at 00-0f:5000 choose where the
// program ROM, the download RAM (PSRAM) and the BS Memory pack answer, and
// whether the pack may be written. Map changes wait in a pending copy until
// the game commits them, so a program can switch its own map in one step.

#include <cstdint>

#include <molv/serializer.hpp>
#include <superfamicom/memory/memory.hpp>

namespace SuperFamicom {

struct MCC {
  struct Mapping {
    bool linearMap = false;   // 0: 32 KiB layout; 1: linear 64 KiB banks
    bool psramLow = false;    // PSRAM in banks 00-7f
    bool psramHigh = false;   // PSRAM in banks 80-ff
    uint8_t psramPlace = 0;   // 2 bits: the PSRAM's bank range
    bool romLow = false;      // ROM at 00-3f:8000-ffff
    bool romHigh = false;     // ROM at 80-bf:8000-ffff
    bool blankLow = false;    // blank window in banks 00-7f
    bool blankHigh = false;   // blank window in banks 80-ff
    bool blankPlace = false;  // the blank window's bank range
    bool bsWrite = false;     // writes reach the pack
    bool flashWrite = false;  // the pack's write protection is released
  };

  // The registers; every other address reads data and drops the write.
  auto read(uint32_t address, uint8_t data) -> uint8_t;
  auto write(uint32_t address, uint8_t data) -> void;
  auto commit() -> void;

  // The memory windows, decoded by the mapping in force.
  auto mcuRead(uint32_t address, uint8_t data) -> uint8_t { return mcuAccess(false, address, data); }
  auto mcuWrite(uint32_t address, uint8_t data) -> void { mcuAccess(true, address, data); }
  auto mcuAccess(bool write, uint32_t address, uint8_t data) -> uint8_t;
  auto romAccess(bool write, uint32_t offset, uint8_t data) -> uint8_t;
  auto psramAccess(bool write, uint32_t offset, uint8_t data) -> uint8_t;
  auto bsAccess(bool write, uint32_t offset, uint8_t data) -> uint8_t;

  auto power() -> void;
  auto unload() -> void;
  auto serialize(molv::serializer& s) -> void;

  ReadableMemory rom;
  WritableMemory psram;
  bool irqFlag = false;
  bool irqEnable = false;
  Mapping active;
  Mapping pending;
};

extern MCC mcc;

}
