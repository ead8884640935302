#pragma once

// A console around the picture processor, for the tests of either renderer:
// the test is the S-CPU (its thread is the host's, its beam counter and its
// I/O port are the fixture's), and the headless host keeps the pictures
// handed over. Each test starts from power-on with the default options.

#include <cstdint>

#include <gtest/gtest.h>

#include <headless/host.hpp>
#include <superfamicom/memory/bus.hpp>
#include <superfamicom/ppu/ppu.hpp>
#include <superfamicom/scheduler/scheduler.hpp>
#include <superfamicom/system/configuration.hpp>
#include <superfamicom/system/system.hpp>

namespace PPUConsole {

struct Setting {
  bool fastPPU = true;    // the scanline renderer, else the dot-based one
  uint8_t cpuPort = 0x00;  // $4201 as the S-CPU holds it (bit 7: $2137 latches)
  bool blur = true;        // the blur of horizontally neighbouring pixels
};

struct Fixture : ::testing::Test {
  explicit Fixture(Setting setting) : setting(setting) {}

  static auto SetUpTestSuite() -> void { SuperFamicom::bus.reset(); }

  auto SetUp() -> void override {
    using namespace SuperFamicom;
    configuration.reset();
    configuration.video.blurEmulation = setting.blur;
    SuperFamicom::system = System{};
    SuperFamicom::system.fastPPU = setting.fastPPU;
    scheduler.mode = Scheduler::Mode::Run;
    scheduler.desynchronized = false;
    host.thread = lomvar_active();
    scheduler.reference = &host;
    ppu.links = {};
    ppu.links.cpuCounter = &cpuBeam;
    ppu.links.cpuPort = &cpuPort;
    ppu.entropy = nullptr;
    ppu.vramMask = 0x7fff;
    cpuBeam.reset();
    cpuPort = setting.cpuPort;
    ppu.frameInterlace = ppu.frameOverscan = false;
    ppu.power(false);
  }

  auto TearDown() -> void override {
    using namespace SuperFamicom;
    ppu.links = {};
    ppu.entropy = nullptr;
    ppu.vramMask = 0x7fff;
    scheduler.reference = nullptr;
    SuperFamicom::system.fastPPU = true;
    configuration.reset();
  }

  Setting setting;
  Headless::Host screen;
  SuperFamicom::Thread host;
  SuperFamicom::PPUcounter cpuBeam;
  uint8_t cpuPort = 0x00;
};

}
