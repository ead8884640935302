#pragma once

// A console around the picture processor: the test is the S-CPU (its beam
// counter, its I/O port and its thread are the host's), the platform records
// every picture it is handed, and the fast renderer starts from power-on.

#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include <emulator/platform.hpp>
#include <superfamicom/memory/bus.hpp>
#include <superfamicom/ppu-fast/ppu.hpp>
#include <superfamicom/ppu/ppu.hpp>
#include <superfamicom/scheduler/scheduler.hpp>
#include <superfamicom/system/configuration.hpp>
#include <superfamicom/system/system.hpp>

namespace PPUTest {

using namespace SuperFamicom;

// Keeps the pictures handed over, copied out as a host would.
struct RecordingPlatform : Emulator::Platform {
  struct Frame {
    uint32_t pitch, width, height, scale;
    std::vector<uint16_t> pixels;  // height rows of width pixels
    auto at(uint32_t x, uint32_t y) const -> uint16_t { return pixels[y * width + x]; }
  };

  auto videoFrame(const uint16_t* data, uint32_t pitch, uint32_t width, uint32_t height, uint32_t scale) -> void override {
    Frame frame{pitch, width, height, scale, {}};
    frame.pixels.resize(size_t(width) * height);
    for(uint32_t y = 0; y < height; y++) {
      memcpy(&frame.pixels[size_t(y) * width], data + size_t(y) * (pitch / 2), width * sizeof(uint16_t));
    }
    frames.push_back(std::move(frame));
  }

  std::vector<Frame> frames;
};

struct Console : ::testing::Test {
  static auto SetUpTestSuite() -> void { bus.reset(); }

  auto SetUp() -> void override {
    configuration.reset();
    SuperFamicom::system = System{};
    SuperFamicom::system.fastPPU = true;
    scheduler.mode = Scheduler::Mode::Run;
    scheduler.desynchronized = false;
    host.thread = lomvar_active();
    scheduler.reference = &host;
    ppu.links = {};
    ppu.links.cpuCounter = &cpuBeam;
    ppu.links.cpuPort = &cpuPort;
    cpuBeam.reset();
    cpuPort = 0xff;
    ppu.frameInterlace = ppu.frameOverscan = false;
    previous = Emulator::platform;
    Emulator::platform = &platform;
    ppu.power(false);
  }

  auto TearDown() -> void override {
    Emulator::platform = previous;
    ppu.links = {};
    scheduler.reference = nullptr;
  }

  auto write(uint32_t address, uint8_t data) -> void { ppufast.writeIO(address, data); }
  auto read(uint32_t address, uint8_t openBus = 0x00) -> uint8_t { return ppufast.readIO(address, openBus); }

  // Colour-memory entry n, through the port.
  auto color(uint8_t n, uint16_t value) -> void {
    write(0x2121, n);
    write(0x2122, uint8_t(value));
    write(0x2122, uint8_t(value >> 8));
  }

  // Puts the S-CPU's beam at line v (into vertical blank by default), so
  // that the memory ports are open.
  auto beamAt(uint32_t v, uint32_t h = 0) -> void {
    cpuBeam.beam.vcounter = v;
    cpuBeam.beam.hcounter = h;
  }

  // One call of the scanline loop; runs on the host, the S-CPU's thread.
  auto line() -> void { ppufast.main(); }

  // A whole frame from line 0 as the console runs it: the S-CPU flushes at
  // the first vertical-blank line and the frame event hands the picture out
  // before the picture processor finishes the frame. |perLine| runs before
  // each line with its number.
  template<typename F>
  auto frame(F&& perLine) -> void {
    do { perLine(ppufast.counter.vcounter()); line(); } while(ppufast.counter.vcounter() != ppu.vblankLine);
    PPUfast::Line::flush();
    ppu.refresh();
    do { perLine(ppufast.counter.vcounter()); line(); } while(ppufast.counter.vcounter() != 0);
  }
  auto frame() -> void { frame([](uint32_t) {}); }

  // Display on at full brightness, every layer off: each line shows the
  // backdrop colour.
  auto backdrop(uint16_t value) -> void {
    color(0, value);
    write(0x2100, 0x0f);
  }

  auto pixel(uint32_t x, uint32_t row) const -> uint16_t { return ppufast.output[row * 512 + x]; }
  auto lit(uint16_t value) const -> uint16_t { return ppufast.lightTable[15][value]; }

  RecordingPlatform platform;
  Emulator::Platform* previous = nullptr;
  Thread host;
  PPUcounter cpuBeam;
  uint8_t cpuPort = 0xff;
};

}
