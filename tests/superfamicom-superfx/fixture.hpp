#pragma once

// The Super FX chip on its own: ROM and RAM of a known pattern, powered,
// with a thread clock so far behind that no step ever hands over to the
// S-CPU, and the S-CPU's frequency 1 so that the clock counts GSU clocks.

#include <gtest/gtest.h>

#include <superfamicom/coprocessor/superfx/superfx.hpp>
#include <superfamicom/cpu/cpu.hpp>

namespace superfx_test {

constexpr int64_t Behind = -(int64_t(1) << 60);

struct Chip : testing::Test {
  SuperFamicom::SuperFX& fx = SuperFamicom::superfx;

  void SetUp() override { prepare(0x20000, 0x8000); }
  void TearDown() override {
    fx.rom.reset();
    fx.ram.reset();
  }

  auto prepare(uint32_t romSize, uint32_t ramSize) -> void {
    SuperFamicom::cpu.coprocessors.reset();
    SuperFamicom::cpu.frequency = 1;
    SuperFamicom::cpu.irq = false;
    fx.rom.reset();
    fx.ram.reset();
    if(romSize) fx.rom.allocate(romSize, 0);
    if(ramSize) fx.ram.allocate(ramSize, 0);
    for(uint32_t n = 0; n < romSize; n++) fx.rom.data()[n] = uint8_t(n ^ n >> 8 ^ n >> 16);
    fx.Frequency = 21'440'000;
    fx.power();
    fx.clock = Behind;
  }
  // GSU clocks spent since the last call.
  auto spent() -> int64_t {
    int64_t clocks = fx.clock - Behind;
    fx.clock = Behind;
    return clocks;
  }
};

}
