#pragma once

// The console around the dot-based picture processor, with the blur off.
// The test, the S-CPU, runs ahead of the picture thread by as many master
// clocks as it likes; the picture thread catches up whenever a
// register is accessed or the test asks for it. Scenes are built the way a
// program builds them, through the ports while the display is forced blank.

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

#include <tests/support/ppu-console.hpp>
#include <tests/support/ppu-scene.hpp>

namespace PPUDotTest {

using namespace SuperFamicom;

using namespace PPUScene;

// Pixel x of tile column c of a line holds index c x 8 + x + 1 (mod 256,
// skipping 0): a different colour at every screen column.
inline auto rampTile(uint32_t column) -> std::vector<uint16_t> {
  uint8_t pixels[64];
  for(uint32_t r = 0; r < 8; r++) {
    for(uint32_t x = 0; x < 8; x++) pixels[r * 8 + x] = uint8_t((column * 8 + x) % 255 + 1);
  }
  return planarTile(pixels, 8);
}

// A program's register writes, kept so that the same scene can be played
// into either renderer.
struct Scene {
  auto write(uint32_t address, uint8_t data) -> Scene& {
    writes.push_back({address, data});
    return *this;
  }
  auto write16(uint32_t address, uint16_t data) -> Scene& {
    return write(address, uint8_t(data)).write(address, uint8_t(data >> 8));
  }
  auto vram(uint16_t address, const std::vector<uint16_t>& words) -> Scene& {
    write(0x2115, 0x80).write(0x2116, uint8_t(address)).write(0x2117, uint8_t(address >> 8));
    for(uint16_t word : words) write(0x2118, uint8_t(word)).write(0x2119, uint8_t(word >> 8));
    return *this;
  }
  auto fill(uint16_t address, uint32_t count, uint16_t word) -> Scene& {
    return vram(address, std::vector<uint16_t>(count, word));
  }
  auto color(uint8_t index, uint16_t value) -> Scene& {
    return write(0x2121, index).write(0x2122, uint8_t(value)).write(0x2122, uint8_t(value >> 8));
  }
  // Object n's four low-table bytes and its two high-table bits (bit 8 of
  // X and the size), written with their neighbours' high bits.
  auto object(uint8_t n, uint16_t x, uint8_t y, uint8_t character, uint8_t attributes, bool large = false) -> Scene& {
    write(0x2102, uint8_t(n * 2)).write(0x2103, 0);
    write(0x2104, uint8_t(x)).write(0x2104, y).write(0x2104, character).write(0x2104, attributes);
    uint32_t shift = n % 4 * 2;
    high[n / 4] = uint8_t((high[n / 4] & ~(3 << shift)) | ((x >> 8 & 1) | large << 1) << shift);
    uint32_t pair = n / 4 & ~1u;  // the port reaches even high-table bytes
    write(0x2102, uint8_t(pair / 2)).write(0x2103, 1);
    return write(0x2104, high[pair]).write(0x2104, high[pair + 1]);
  }
  // Moves every object to X = 384, where no line finds it.
  auto hideObjects() -> Scene& {
    write(0x2102, 0).write(0x2103, 0);
    for(uint32_t n = 0; n < 128; n++) write(0x2104, 0x80).write(0x2104, 0).write(0x2104, 0).write(0x2104, 0);
    for(uint8_t& bits : high) write(0x2104, bits = 0x55);
    return *this;
  }

  template<typename Writer> auto play(Writer&& writer) const -> void {
    for(auto [address, data] : writes) writer(address, data);
  }

  std::vector<std::pair<uint32_t, uint8_t>> writes;
  uint8_t high[32] = {};
};

// Picture rows of line v: position v + 7 without overscan.
constexpr auto rowOf(uint32_t line, bool overscan = false) -> uint32_t { return 2 * (overscan ? line : line + 7); }

struct DotPPU : PPUConsole::Fixture {
  DotPPU() : Fixture({.fastPPU = false, .cpuPort = 0x00, .blur = false}) {}

  auto write(uint32_t address, uint8_t data) -> void { ppu.writeIO(address, data); }
  auto read(uint32_t address, uint8_t openBus = 0x00) -> uint8_t { return ppu.readIO(address, openBus); }
  auto play(const Scene& scene) -> void {
    scene.play([this](uint32_t address, uint8_t data) { write(address, data); });
  }

  // The S-CPU spends |clocks|; the picture thread catches up.
  auto run(int64_t clocks) -> void {
    ppu.clock -= clocks;
    ppu.synchronizePPU();
  }
  // Onward to line |v| at clock |h| (of this frame, or of the next one when
  // the beam has passed it).
  auto at(uint32_t v, uint32_t h = 0) -> void {
    while(ppu.vcounter() != v) run(ppu.lineClocks() - ppu.hcounter());
    ASSERT_GE(h, ppu.hcounter());
    run(h - ppu.hcounter());
  }
  // To the start of the next frame.
  auto frame() -> void {
    do run(ppu.lineClocks() - ppu.hcounter()); while(ppu.vcounter() != 0);
  }

  auto pixel(uint32_t x, uint32_t row) const -> uint16_t { return ppu.output[row][x]; }
  // Both pixels of column x on line v, when they agree (else 0xffff).
  auto column(uint32_t x, uint32_t line) const -> uint16_t {
    uint32_t row = rowOf(line);
    uint16_t p = ppu.output[row][2 * x];
    bool same = ppu.output[row][2 * x + 1] == p && ppu.output[row + 1][2 * x] == p && ppu.output[row + 1][2 * x + 1] == p;
    return same ? p : 0xffff;
  }
};

}
