#pragma once

// The ST018: an ARM core with 128 KiB of program ROM, 32 KiB of data ROM and
// 16 KiB of RAM, talking to the S-CPU through a byte mailbox each way, a
// status byte and a reset line. The core always runs in ARM state.

#include <cstdint>

#include <molv/vector.hpp>
#include <processor/arm7tdmi/arm7tdmi.hpp>
#include <superfamicom/scheduler/thread.hpp>

namespace SuperFamicom {

struct ArmDSP : Processor::ARM7TDMI, Thread {
  static constexpr uint32_t DefaultFrequency = 21'440'000;

  uint8_t programROM[128 * 1024] = {};
  uint8_t dataROM[32 * 1024] = {};
  uint8_t programRAM[16 * 1024] = {};

  struct Mailbox {
    bool ready = false;
    uint8_t data = 0;
  } cputoarm, armtocpu;

  uint32_t timer = 0;
  uint32_t timerlatch = 0;
  bool reset = false;
  bool ready = false;
  bool signal = false;
  uint32_t Frequency = DefaultFrequency;

  static auto Enter() -> void;
  auto main() -> void;

  // The ARM side: time and memory.
  auto step(uint32_t clocks) -> void override;
  auto sleep() -> void override;
  auto get(uint32_t mode, uint32_t address) -> uint32_t override;
  auto set(uint32_t mode, uint32_t address, uint32_t word) -> void override;
  auto peek(uint32_t mode, uint32_t address) -> uint32_t override;

  // The S-CPU side, 00-3f,80-bf:3800-38ff.
  auto read(uint32_t address, uint8_t data) -> uint8_t;
  auto write(uint32_t address, uint8_t data) -> void;

  auto power() -> void;
  auto resetChip() -> void;
  auto status() const -> uint8_t;
  // Program ROM then data ROM, for the cartridge's identity.
  auto firmware() const -> molv::vector<uint8_t>;
  auto serialize(molv::serializer& s) -> void;

private:
  auto memory(uint32_t mode, uint32_t address, bool timed) -> uint32_t;
};

extern ArmDSP armdsp;

}
