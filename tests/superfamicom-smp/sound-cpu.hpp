#pragma once

// The sound CPU on its own for its tests. The test thread stands in for the
// S-CPU: it is the scheduler's reference thread, so the SMP's hand-overs
// switch to it (from the SMP's own thread) or return at once (when a test
// calls the SMP's cycles directly). With the stand-in's frequency at 1 the
// SMP's clock counts plain SMP clock units: two per cycle at wait select 0.

#include <cstdint>
#include <initializer_list>
#include <ostream>

#include <gtest/gtest.h>

#include <emulator/audio.hpp>
#include <lomvar/lomvar.hpp>
#include <superfamicom/dsp/dsp.hpp>
#include <superfamicom/scheduler/scheduler.hpp>
#include <superfamicom/smp/ipl.hpp>
#include <superfamicom/smp/smp.hpp>
#include <superfamicom/system/system.hpp>

namespace smptest {

using SuperFamicom::dsp;
using SuperFamicom::scheduler;
using SuperFamicom::smp;
using SuperFamicom::SMP;
using SuperFamicom::Scheduler;

class SoundCPU : public testing::Test {
protected:
  void SetUp() override {
    savedReference = scheduler.reference;
    savedApuFrequency = SuperFamicom::system.apuFrequency;
    cpuThread.thread = lomvar_active();
    cpuThread.frequency = 1;
    scheduler.reference = &cpuThread;
    scheduler.mode = Scheduler::Mode::Run;
    scheduler.desynchronized = false;
    for(uint32_t n = 0; n < 64; n++) smp.bootROM[n] = SuperFamicom::IPLROM[n];
    for(auto& byte : dsp.apuRAM) byte = 0;
    Emulator::audio.reset(nullptr);
    dsp.power(false);
    smp.power(false);
  }

  void TearDown() override {
    scheduler.reference = savedReference;
    scheduler.mode = Scheduler::Mode::Run;
    scheduler.desynchronized = false;
    SuperFamicom::system.apuFrequency = savedApuFrequency;
    Emulator::audio.reset(nullptr);
  }

  // SMP cycles so far at wait select 0 (with the stand-in's frequency at 1).
  auto cycles() const -> int64_t { return smp.clock / 2; }
  auto idleUntil(int64_t cycle) -> void {
    while(cycles() < cycle) smp.idle();
  }
  // Code in the APU RAM, where the SMP continues.
  auto place(uint16_t address, std::initializer_list<uint8_t> code) -> void {
    uint16_t at = address;
    for(uint8_t byte : code) dsp.apuRAM[at++] = byte;
    smp.r.pc = address;
  }
  // Continues the SMP's thread until it hands control back.
  auto resumeSMP() -> void { lomvar_switch(smp.thread); }

  SuperFamicom::Thread cpuThread;  // the S-CPU stand-in: this test thread
  SuperFamicom::Thread* savedReference = nullptr;
  double savedApuFrequency = 0;
};

}
