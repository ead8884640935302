#pragma once

// A test-side encoder for the SPC7110's tile data: the decoder's context
// model and move-to-front lists, run forwards, driving an arithmetic coder
// whose low end is kept as an exact bit string (carries ripple into it), so
// that a stream for any pixels decodes back to exactly those pixels.

#include <cstdint>
#include <vector>

#include <superfamicom/coprocessor/spc7110/spc7110.hpp>

namespace spc7110_test {

using Decompressor = SuperFamicom::SPC7110::Decompressor;

struct Encoder {
  explicit Encoder(uint32_t mode) : bitsPerPixel(1u << mode) {}

  // One row of eight pixel values (each below 2^bitsPerPixel).
  auto row(const uint8_t (&pixels)[8]) -> void {
    for(uint32_t p = 0; p < 8; p++) pixel(p, pixels[p]);
  }

  // The stream, with zero bytes after it for the decoder's read-ahead.
  auto finish() const -> std::vector<uint8_t> {
    std::vector<uint8_t> bytes((low.size() + 7) / 8 + 4, 0);
    for(size_t n = 0; n < low.size(); n++) bytes[n / 8] |= uint8_t(low[n] << (7 - n % 8));
    return bytes;
  }

private:
  auto pixel(uint32_t p, uint32_t value) -> void {
    uint64_t map = colorOrder;
    uint32_t diff = 0;
    if(bitsPerPixel > 1) {
      uint32_t a, b, c;
      if(bitsPerPixel == 2) a = (history >> 2) & 3, b = (history >> 14) & 3, c = (history >> 16) & 3;
      else a = history & 15, b = (history >> 28) & 15, c = (history >> 32) & 15;
      if(!(a == b && b == c)) diff = b == c ? 1 : a == c ? 2 : a == b ? 3 : 4;
      colorOrder = Decompressor::moveToFront(colorOrder, a);
      map = Decompressor::moveToFront(Decompressor::moveToFront(Decompressor::moveToFront(map, c), b), a);
    }
    // The index whose list entry is the value; at one bit per pixel the
    // decoder flips it by the pixel sixteen back.
    uint32_t index = 0;
    if(bitsPerPixel == 1) index = value ^ uint32_t((history >> 15) & 1);
    else while(((map >> (4 * index)) & 15) != value) index++;

    for(uint32_t q = 0; q < bitsPerPixel; q++) {
      uint32_t bit = bitsPerPixel > 1 ? 1u << q : 1u << (p & 3);
      uint32_t before = (bit - 1) & recent;
      uint32_t set = bitsPerPixel == 1 ? p >= 4 : bitsPerPixel == 2 ? diff : q >= 2 && before <= 1 ? diff : 0;
      auto& context = contexts[set][bit + before - 1];
      uint32_t wanted = bitsPerPixel == 1 ? index : (index >> (bitsPerPixel - 1 - q)) & 1;
      encode(context, wanted ^ context.invert);
      recent = uint8_t(recent << 1 | wanted);
    }
    history = history << bitsPerPixel | value;
  }

  auto encode(Decompressor::Context& context, uint32_t symbol) -> void {
    const auto& model = Decompressor::models[context.model];
    uint32_t split = (range - model.probability) & 0xff;
    if(symbol) add(split), range -= split;
    else range = split;
    while(range <= 127) {
      context.model = model.next[symbol];
      range <<= 1;
      low.push_back(0);
    }
    if(symbol && model.probability > 0x55) context.invert ^= 1;
  }

  // low += value, at the last eight bits of the string.
  auto add(uint32_t value) -> void {
    for(size_t n = low.size(); n-- > 0 && value;) {
      value += low[n];
      low[n] = value & 1;
      value >>= 1;
    }
  }

  uint32_t bitsPerPixel;
  Decompressor::Context contexts[5][15];
  uint32_t range = 256;
  uint8_t recent = 0;
  uint64_t history = 0;
  uint64_t colorOrder = 0xfedcba9876543210;
  std::vector<uint8_t> low = std::vector<uint8_t>(8, 0);
};

}
