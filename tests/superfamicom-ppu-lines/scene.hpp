#pragma once

// Scenes for the fast PPU's line renderer, built the way a program builds
// them: register writes, VRAM, CGRAM and OAM uploads through the ports while
// the display is forced blank, then whole frames run through the scanline
// loop.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include <superfamicom/ppu-fast/ppu.hpp>
#include <tests/support/ppu-console.hpp>
#include <tests/support/ppu-scene.hpp>

namespace PPULines {

using namespace SuperFamicom;

using namespace PPUScene;

// A distinct colour for every colour-memory entry: its low byte is the index.
constexpr auto paletteColor(uint32_t index) -> uint16_t {
  return uint16_t(index | (index & 0x7f) << 8);
}

struct Scene : PPUConsole::Fixture {
  Scene() : Fixture({.fastPPU = true}) {}

  auto SetUp() -> void override {
    Fixture::SetUp();
    high.fill(0);
    layout();
  }

  // The last picture.
  auto capture() const -> const Headless::Frame& { return screen.frame(); }

  auto write(uint32_t address, uint8_t data) -> void { ppufast.writeIO(address, data); }
  auto read(uint32_t address) -> uint8_t { return ppufast.readIO(address, 0); }
  // A 16-bit register written as two bytes, low first (scroll, Mode 7).
  auto write16(uint32_t address, uint16_t data) -> void {
    write(address, uint8_t(data));
    write(address, uint8_t(data >> 8));
  }

  // Words from VRAM word address |address| on.
  auto vram(uint16_t address, const std::vector<uint16_t>& words) -> void {
    write(0x2115, 0x80);
    write(0x2116, uint8_t(address));
    write(0x2117, uint8_t(address >> 8));
    for(uint16_t word : words) {
      write(0x2118, uint8_t(word));
      write(0x2119, uint8_t(word >> 8));
    }
  }
  auto vram(uint16_t address, std::initializer_list<uint16_t> words) -> void {
    vram(address, std::vector<uint16_t>(words));
  }
  auto fill(uint16_t address, uint32_t count, uint16_t word) -> void {
    vram(address, std::vector<uint16_t>(count, word));
  }

  auto color(uint8_t index, uint16_t value) -> void {
    write(0x2121, index);
    write(0x2122, uint8_t(value));
    write(0x2122, uint8_t(value >> 8));
  }
  // Every entry its own distinct colour.
  auto palette() -> void {
    write(0x2121, 0);
    for(uint32_t n = 0; n < 256; n++) {
      write(0x2122, uint8_t(paletteColor(n)));
      write(0x2122, uint8_t(paletteColor(n) >> 8));
    }
  }

  // Object n: position (9-bit x, y as written), first tile, attribute byte
  // (vflip 7, hflip 6, priority 4-5, palette 1-3, name select 0), size bit.
  auto object(uint32_t n, uint32_t x, uint8_t y, uint8_t character, uint8_t attributes, bool large = false) -> void {
    write(0x2102, uint8_t(n * 2));
    write(0x2103, uint8_t(n * 4 >> 9));
    write(0x2104, uint8_t(x));
    write(0x2104, y);
    write(0x2104, character);
    write(0x2104, attributes);
    uint32_t shift = (n & 3) * 2;
    uint32_t k = n >> 2;
    high[k] = uint8_t((high[k] & ~(3 << shift)) | ((x >> 8 & 1) | large << 1) << shift);
    // The port addresses byte pairs: rewrite both bytes of k's pair.
    write(0x2102, uint8_t(k >> 1));
    write(0x2103, 0x01);
    write(0x2104, high[k & ~1u]);
    write(0x2104, high[k | 1]);
  }
  // Moves every object off the screen's lines (y = 240, small).
  auto hideObjects() -> void {
    for(uint32_t n = 0; n < 128; n++) object(n, 0, 240, 0, 0);
  }

  // Where the scenes keep each background: map of 32 x 32 entries at
  // 0x1000 + 0x400 (n - 1), tiles from 0x2000 + 0x1000 (n - 1); object
  // tiles from 0x6000.
  static constexpr auto mapBase(uint32_t n) -> uint16_t { return uint16_t(0x1000 + 0x400 * (n - 1)); }
  static constexpr auto tileBase(uint32_t n) -> uint16_t { return uint16_t(0x2000 + 0x1000 * (n - 1)); }
  static constexpr uint16_t objectBase = 0x6000;
  auto layout() -> void {
    for(uint32_t n = 1; n <= 4; n++) write(0x2106 + n, uint8_t(mapBase(n) >> 8));
    write(0x210b, 0x32);
    write(0x210c, 0x54);
    write(0x2101, 0x03);
  }
  // Tile |number| of background n (in its bit depth) or of the objects (n 0).
  auto tile(uint32_t n, uint32_t number, const std::vector<uint16_t>& words) -> void {
    uint16_t base = n ? tileBase(n) : objectBase;
    vram(uint16_t(base + number * words.size()), words);
  }
  auto map(uint32_t n, uint16_t entry) -> void { fill(mapBase(n), 1024, entry); }
  auto mapEntry(uint32_t n, uint32_t column, uint32_t row, uint16_t entry) -> void {
    vram(uint16_t(mapBase(n) + row * 32 + column), {entry});
  }
  // Layers by bit: backgrounds 1-4 bits 0-3, objects bit 4.
  auto screens(uint8_t main, uint8_t sub = 0) -> void {
    write(0x212c, main);
    write(0x212d, sub);
  }

  // Runs |f| with the S-CPU's beam in vertical blank, where VRAM and OAM
  // take writes while the display is on.
  template<typename F>
  auto duringVBlank(F&& f) -> void {
    cpuBeam.beam.vcounter = 250;
    f();
    cpuBeam.beam.vcounter = 0;
  }

  // Display on at |brightness|: the end of forced blank.
  auto display(uint8_t brightness = 15) -> void { write(0x2100, brightness); }

  // A whole frame from line 0, as the console runs it: the S-CPU flushes at
  // the first line of vertical blank, the frame event hands the picture over.
  // |perLine| runs before each line with its number.
  template<typename F>
  auto frame(F&& perLine) -> void {
    do { perLine(ppufast.counter.vcounter()); ppufast.main(); } while(ppufast.counter.vcounter() != ppu.vblankLine);
    PPUfast::Line::flush();
    ppu.refresh();
    do { perLine(ppufast.counter.vcounter()); ppufast.main(); } while(ppufast.counter.vcounter() != 0);
  }
  auto frame() -> void { frame([](uint32_t) {}); }

  // Output pixel x of scanline y in the last picture (normal layout, 224
  // lines: scanline y at picture row y + 7).
  auto at(uint32_t y, uint32_t x) const -> uint16_t {
    return capture().at(x, (y + (ppufast.overscanLatch ? 0 : 7)) * (capture().height / 240));
  }
  // Sample (row, column) of scanline y in an HD picture of scale s.
  auto sample(uint32_t y, uint32_t row, uint32_t column) const -> uint16_t {
    uint32_t s = capture().scale;
    return capture().at(column, (y + (ppufast.overscanLatch ? 0 : 7)) * s + row);
  }

  std::array<uint8_t, 32> high{};
};

}
