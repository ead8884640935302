#pragma once

// Pictures for the filter tests: an input with a wider pitch whose spare
// pixels hold a chosen value, and an output canvas with a canary border
// (rows above and below, pixels left and right, a wider pitch), so that a
// write outside the announced rectangle, or a pixel left unwritten, shows.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include <frontend/filter/filter.hpp>

namespace Filter {
inline auto PrintTo(const Entry& entry, std::ostream* out) -> void { *out << '"' << entry.name << '"'; }
}

namespace FilterTest {

// Colour table entry c is c itself.
inline auto identity() -> const uint32_t* {
  static const std::vector<uint32_t> table = [] {
    std::vector<uint32_t> t(32768);
    for(uint32_t c = 0; c < 32768; c++) t[c] = c;
    return t;
  }();
  return table.data();
}

struct Input {
  Input(uint32_t width, uint32_t height, uint16_t spare = 0x7c1f)
  : width(width), height(height), stride(width + 3), pixels(uint64_t(stride) * height + 1, spare) {}

  auto at(uint32_t x, uint32_t y) -> uint16_t& { return pixels[uint64_t(y) * stride + x]; }
  auto fill(uint16_t colour) -> Input& {
    for(uint32_t y = 0; y < height; y++)
      for(uint32_t x = 0; x < width; x++) at(x, y) = colour;
    return *this;
  }
  // Rows given as text-free tables, row by row.
  auto set(std::initializer_list<std::initializer_list<uint16_t>> rows) -> Input& {
    uint32_t y = 0;
    for(auto& row : rows) {
      uint32_t x = 0;
      for(auto value : row) at(x++, y) = value;
      y++;
    }
    return *this;
  }
  auto pitch() const -> uint32_t { return stride * 2; }

  uint32_t width, height, stride;
  std::vector<uint16_t> pixels;
};

constexpr uint32_t Canary = 0xdeadbeef;

// The output rectangle of one render, canary checked.
struct Output {
  uint32_t width = 0, height = 0;
  std::vector<uint32_t> pixels;  // width * height

  auto at(uint32_t x, uint32_t y) const -> uint32_t { return pixels[uint64_t(y) * width + x]; }
  auto operator==(const Output&) const -> bool = default;
};

inline auto PrintTo(const Output& output, std::ostream* out) -> void {
  *out << output.width << "x" << output.height << " picture";
  if(!output.pixels.empty()) *out << " starting " << std::hex << output.pixels[0] << std::dec;
}

// Runs the size function, then the render function into a canvas with a
// border of canaries; fails the test on a touched canary or a rectangle
// pixel left at the canary.
inline auto run(Filter::SizeFunction size, Filter::RenderFunction render, const Input& input,
                const uint32_t* palette = identity()) -> Output {
  Output out;
  out.width = input.width;
  out.height = input.height;
  size(out.width, out.height);
  constexpr uint32_t Margin = 3;
  uint32_t stride = out.width + 2 * Margin + 1;  // an odd number of spare pixels
  std::vector<uint32_t> canvas(uint64_t(stride) * (out.height + 2 * Margin), Canary);
  uint32_t* origin = canvas.data() + uint64_t(Margin) * stride + Margin;
  render(palette, origin, stride * 4, input.pixels.data(), input.pitch(), input.width, input.height);

  out.pixels.resize(uint64_t(out.width) * out.height);
  uint64_t touched = 0, unwritten = 0;
  for(uint32_t y = 0; y < out.height + 2 * Margin; y++) {
    for(uint32_t x = 0; x < stride; x++) {
      uint32_t value = canvas[uint64_t(y) * stride + x];
      bool inside = y >= Margin && y < Margin + out.height && x >= Margin && x < Margin + out.width;
      if(inside) {
        out.pixels[uint64_t(y - Margin) * out.width + (x - Margin)] = value;
        unwritten += value == Canary;
      } else {
        touched += value != Canary;
      }
    }
  }
  EXPECT_EQ(touched, 0u) << "pixels written outside the " << out.width << "x" << out.height << " rectangle";
  EXPECT_EQ(unwritten, 0u) << "pixels of the " << out.width << "x" << out.height << " rectangle left unwritten";
  return out;
}

inline auto run(const Filter::Entry& entry, const Input& input, const uint32_t* palette = identity()) -> Output {
  return run(entry.size, entry.render, input, palette);
}

inline auto find(const char* name) -> const Filter::Entry& {
  for(auto& entry : Filter::list) {
    if(std::string(entry.name) == name) return entry;
  }
  ADD_FAILURE() << "no filter " << name;
  return Filter::list[0];
}

// gtest names for the filter list.
inline auto testName(const Filter::Entry& entry) -> std::string {
  std::string name;
  for(const char* p = entry.name; *p; p++) {
    char c = *p;
    if((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) name += c;
  }
  return name;
}

}
