#pragma once

// The SA-1 on its own: a 4 MiB ROM whose bytes tell their offset, BW-RAM
// and I-RAM, powered, with a thread clock so far behind that no step hands
// over to the S-CPU, and the S-CPU's frequency 1 so that the clock counts
// master clocks (two per step). Both RAMs are opened for writes from both
// sides, as a game does first; the protection tests close them again.

#include <gtest/gtest.h>

#include <superfamicom/coprocessor/sa1/sa1.hpp>
#include <superfamicom/cpu/cpu.hpp>
#include <superfamicom/system/configuration.hpp>

namespace sa1_test {

constexpr int64_t Behind = -(int64_t(1) << 60);

struct Chip : testing::Test {
  SuperFamicom::SA1& sa1 = SuperFamicom::sa1;

  void SetUp() override {
    SuperFamicom::cpu.coprocessors.reset();
    SuperFamicom::cpu.frequency = 1;
    SuperFamicom::cpu.irq = false;
    SuperFamicom::cpu.busAddress = 0x7e0000;
    SuperFamicom::cpu.refreshState = 0;
    SuperFamicom::cpu.transferActive = false;
    SuperFamicom::configuration.hacks.coprocessor.delayedSync = true;
    sa1.rom.allocate(0x400000, 0);
    for(uint32_t n = 0; n < 0x400000; n++) sa1.rom.data()[n] = romByte(n);
    sa1.bwram.allocate(0x40000, 0);
    sa1.iram.allocate(0x800, 0);
    sa1.power();
    sa1.cpuIramProtect = sa1.sa1IramProtect = 0xff;
    sa1.cpuBwramWriteEnable = sa1.sa1BwramWriteEnable = true;
    sa1.clock = Behind;
  }
  void TearDown() override {
    SuperFamicom::configuration.hacks.coprocessor.delayedSync = true;
    sa1.unload();
  }

  static auto romByte(uint32_t offset) -> uint8_t { return uint8_t(offset ^ offset >> 8 ^ offset >> 16 ^ offset >> 20); }
  // Steps the SA-1 until its normal DMA has moved its last byte.
  auto finishDMA() -> void {
    for(uint32_t n = 0; sa1.dmaBuses && n < 0x100000; n++) sa1.step();
    ASSERT_EQ(sa1.dmaBuses, 0) << "the DMA never ends";
  }
  // SA-1 steps since the last call.
  auto steps() -> int64_t {
    int64_t clocks = sa1.clock - Behind;
    sa1.clock = Behind;
    return clocks / 2;
  }
};

}
