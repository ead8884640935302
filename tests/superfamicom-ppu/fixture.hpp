#pragma once

// The console around the fast renderer, from power-on.

#include <cstdint>

#include <superfamicom/ppu-fast/ppu.hpp>
#include <tests/support/ppu-console.hpp>

namespace PPUTest {

using namespace SuperFamicom;

// The host keeps every picture handed over; the S-CPU's port lets $2137
// latch the counters.
struct Console : PPUConsole::Fixture {
  Console() : Fixture({.fastPPU = true, .cpuPort = 0xff}) { screen.keepEveryFrame = true; }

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
};

}
