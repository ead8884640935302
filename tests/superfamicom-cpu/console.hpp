#pragma once

// A console around the S-CPU for its tests: a small ROM at $8000-$FFFF of
// the system banks, a recorder on the B-bus registers $2100-$213F, and
// doubles for the components that the S-CPU talks to. Tests either call the
// S-CPU's cycles straight from the test thread (a frame end then switches to
// the running thread, which returns at once) or run its thread until the
// frame event.

#include <cstdint>
#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

#include <superfamicom/cpu/cpu.hpp>
#include <superfamicom/memory/bus.hpp>
#include <superfamicom/scheduler/scheduler.hpp>
#include <superfamicom/system/configuration.hpp>
#include <superfamicom/system/system.hpp>

namespace tarquil::test {

using SuperFamicom::CPU;
using SuperFamicom::CPUPeers;
using SuperFamicom::Thread;
using SuperFamicom::bus;
using SuperFamicom::configuration;
using SuperFamicom::cpu;
using SuperFamicom::scheduler;

// A controller that shifts out two 16-bit words, most significant bit first,
// one on each data line; latching reloads them.
struct Pad {
  uint16_t line1 = 0;
  uint16_t line2 = 0;
  uint16_t shift1 = 0;
  uint16_t shift2 = 0;
  bool latched = false;

  auto latch(bool line) -> void {
    if(latched && !line) {
      shift1 = line1;
      shift2 = line2;
    }
    latched = line;
  }
  auto data() -> uint8_t {
    uint8_t bits = uint8_t((shift1 >> 15 & 1) | (shift2 >> 15 & 1) << 1);
    shift1 = uint16_t(shift1 << 1 | 1);
    shift2 = uint16_t(shift2 << 1 | 1);
    return bits;
  }
};

struct Peers : CPUPeers {
  auto latchCounters() -> void override { counterLatches++; }
  auto flushLines() -> void override { flushes++; }
  auto portRead(uint32_t port) -> uint8_t override { return smpPorts[port]; }
  auto portWrite(uint32_t port, uint8_t data) -> void override { cpuPorts[port] = data; }
  auto controllerData(uint32_t port) -> uint8_t override { return pads[port].data(); }
  auto controllerLatch(uint32_t port, bool line) -> void override {
    latchLog.push_back({port, line});
    pads[port].latch(line);
  }
  auto latchPointer() -> void override { pointerLatches++; }
  auto title() -> molv::string override { return gameTitle; }
  auto entropy() -> Entropy override { return level; }
  // The scripted draws first, if any, then 1s; without a script a plain
  // 64-bit LCG: reproducible and different from draw to draw.
  auto random() -> uint64_t override {
    draws++;
    if(!script.empty()) return draws <= script.size() ? script[draws - 1] : 1;
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return state >> 16;
  }

  uint32_t counterLatches = 0;
  uint32_t flushes = 0;
  uint32_t pointerLatches = 0;
  uint8_t smpPorts[4] = {};
  uint8_t cpuPorts[4] = {};
  Pad pads[2];
  std::vector<std::pair<uint32_t, bool>> latchLog;
  molv::string gameTitle;
  Entropy level = None;
  uint64_t state = 1;
  uint64_t draws = 0;
  std::vector<uint64_t> script;
  uint32_t vblank = 225;
};

// One B-bus access seen by the recorder.
struct Access {
  uint32_t address;  // $00-$3F
  uint8_t data;
  uint32_t line;
  uint32_t clock;    // the S-CPU's master clock at the access
  bool write;
};

struct Console : testing::Test {
  void SetUp() override {
    configuration.reset();
    SuperFamicom::system = {};
    scheduler = {};
    scheduler.reference = &cpu;
    bus.reset();
    bus.map([this](uint32_t address, uint8_t) -> uint8_t {
              if(address == watchAddress && !watchClock) watchClock = cpu.clockCounter;
              // A program that never reaches its frame end is stopped here.
              if(++romReads > romReadLimit) scheduler.mode = SuperFamicom::Scheduler::Mode::Synchronize;
              return rom[address & 0x7fff];
            },
            [](uint32_t, uint8_t) {}, "00-3f,80-bf:8000-ffff", 0, 0, 0);
    bus.map([this](uint32_t address, uint8_t) -> uint8_t {
              bbus.push_back({address & 0xff, bbusValue, cpu.vcounter(), cpu.clockCounter, false});
              return bbusValue;
            },
            [this](uint32_t address, uint8_t data) {
              bbus.push_back({address & 0xff, data, cpu.vcounter(), cpu.clockCounter, true});
              // Armed, a write to $2100 stops the S-CPU at its next instruction boundary.
              if(stopAtProbe && (address & 0xff) == 0) scheduler.mode = SuperFamicom::Scheduler::Mode::Synchronize;
            },
            "00-3f,80-bf:2100-213f", 0, 0, 0);
    previousPeers = cpu.peers;
    peers.vblankLine = &peers.vblank;
    cpu.peers = &peers;
    // Power leaves the overclock budget alone; tests start without one.
    cpu.overclockSpent = cpu.overclockBudget = 0;
    cpu.load();
    cpu.power(false);
    // Frame ends reached by direct calls switch to this thread: no-ops.
    scheduler.host = lomvar_active();
  }

  void TearDown() override {
    cpu.peers = previousPeers;
  }

  // Bytes into the ROM at a bank-0 address $8000-$FFFF.
  auto put(uint32_t address, std::initializer_list<uint8_t> bytes) -> void {
    for(auto byte : bytes) rom[address++ & 0x7fff] = byte;
  }
  auto vector(uint32_t address, uint16_t target) -> void { put(address, {uint8_t(target), uint8_t(target >> 8)}); }

  // Master clocks that |work| takes.
  template<typename Work> auto clocks(const Work& work) -> uint32_t {
    uint32_t start = cpu.clockCounter;
    work();
    return cpu.clockCounter - start;
  }

  // Puts the beam at a place of the current frame without running anything.
  auto place(uint32_t line, uint32_t position) -> void {
    cpu.beam.vcounter = line;
    cpu.beam.hcounter = position;
  }

  // Two-clock steps until |done| holds, at most |limit| clocks.
  template<typename Done> auto stepUntil(const Done& done, uint32_t limit = 2'000'000) -> bool {
    for(uint32_t spent = 0; spent < limit; spent += 2) {
      if(done()) return true;
      cpu.step<2, false>();
    }
    return done();
  }

  // Runs the S-CPU's thread until it reports to the host.
  auto runFrame() -> SuperFamicom::Scheduler::Event {
    scheduler.active = cpu.thread;
    scheduler.enter();
    return scheduler.event;
  }

  uint8_t rom[0x8000] = {};
  std::vector<Access> bbus;
  uint8_t bbusValue = 0;
  // The clock at the first ROM read of watchAddress (0: not yet).
  uint32_t watchAddress = ~0u;
  uint32_t watchClock = 0;
  bool stopAtProbe = false;
  uint64_t romReads = 0;
  uint64_t romReadLimit = 50'000'000;
  Peers peers;
  CPUPeers* previousPeers = nullptr;
};

}
