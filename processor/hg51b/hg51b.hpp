#pragma once

// The Hitachi HG51B: a 24-bit DSP with 16-bit instructions run from two
// 256-word cache pages, a 1,024-word data ROM, 3,072 bytes of data RAM,
// sixteen general registers, a 48-bit product and an eight-deep return
// stack. The chip around it supplies the bus, the clock and the halt.

#include <cstdint>
#include <memory>

#include <molv/function.hpp>

namespace molv {
struct serializer;
}

namespace Processor {

struct HG51B {
  virtual auto step(uint32_t clocks) -> void;
  virtual auto isROM(uint32_t address) -> bool = 0;
  virtual auto isRAM(uint32_t address) -> bool = 0;
  virtual auto read(uint32_t address) -> uint8_t = 0;
  virtual auto write(uint32_t address, uint8_t data) -> void = 0;
  virtual auto lock() -> void;
  virtual auto halt() -> void;

  uint16_t programRAM[2][256] = {};
  uint32_t dataROM[1024] = {};
  uint8_t dataRAM[3072] = {};

  uint16_t programBank = 0;     // 15 bits
  uint8_t programCounter = 0;
  bool negative = false;
  bool zero = false;
  bool carry = false;
  bool overflow = false;
  bool interruptRequest = false;
  uint32_t accumulator = 0;     // 24 bits
  uint16_t pageRegister = 0;    // 15 bits
  uint64_t product = 0;         // 48 bits
  uint32_t busData = 0;
  uint32_t romData = 0;
  uint32_t ramData = 0;
  uint32_t busAddress = 0;
  uint32_t ramPointer = 0;
  uint32_t generalRegisters[16] = {};

  bool locked = false;
  bool halted = true;
  bool interruptDisable = false;
  bool romConfig = true;
  uint8_t vectors[32] = {};
  struct WaitStates {
    uint8_t rom = 3;  // 3 bits
    uint8_t ram = 3;
  } waitStates;
  struct Suspend {
    bool enabled = false;
    uint8_t duration = 0;
  } suspend;
  struct Cache {
    bool loadRequest = false;
    bool current = false;
    uint8_t locked[2] = {};
    uint32_t address[2] = {};
    uint32_t base = 0;          // 24 bits
    uint16_t startBank = 0;     // 15 bits
    uint8_t startCounter = 0;
  } cache;
  struct Transfer {
    bool enabled = false;
    uint32_t source = 0;
    uint32_t target = 0;
    uint16_t length = 0;
  } transfer;
  struct Bus {
    bool active = false;
    bool reading = false;
    bool writing = false;
    uint8_t pendingCycles = 0;  // 4 bits
    uint32_t address = 0;
  } bus;
  uint32_t stack[8] = {};

  // Built by the first power(): only a cartridge with the chip pays for it.
  std::unique_ptr<molv::function<void()>[]> instructionTable;
  // Which of the 92 opcode patterns bound each entry (0-91).
  std::unique_ptr<uint8_t[]> patternOf;

  HG51B();
  HG51B(const HG51B&) = delete;
  auto operator=(const HG51B&) -> HG51B& = delete;

  auto power() -> void;
  auto serialize(molv::serializer& s) -> void;

  auto readRegister(uint8_t number) -> uint32_t;
  auto writeRegister(uint8_t number, uint32_t value) -> void;

  // The execution engine the chip's loop drives.
  auto executeInstruction() -> void;
  auto advanceProgramCounter() -> void;
  auto loadCachePage() -> bool;
  auto accessCycles(uint32_t address) -> uint32_t;
  auto serviceSuspend() -> void;
  auto runTransfer() -> void;

  static constexpr uint32_t Patterns = 92;

protected:
  ~HG51B() = default;

private:
  auto completeBus(uint32_t clocks) -> void;
  auto startBus(bool reading, uint8_t waits) -> void;
  auto shifted(uint8_t s) const -> uint32_t;
  auto arithmetic(uint32_t x, uint32_t y, bool add) -> uint32_t;
  auto logic(uint32_t result) -> void;
  auto shiftFlags() -> void;
  auto shiftBy(uint8_t kind, uint32_t count) -> void;
  auto jump(bool far, uint8_t target) -> void;
  auto call(bool far, uint8_t target) -> void;
  auto ret() -> void;
  auto skip() -> void;
  auto dataAddress(uint32_t x) const -> uint32_t;
  auto initialize() -> void;
};

}
