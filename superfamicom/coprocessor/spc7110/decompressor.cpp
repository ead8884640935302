/*
 * Decodes a compressed stream from the data ROM into rows of eight pixels at one, two or four bits
 * each. initialize() sets the depth and loads the first two code bytes; each decode() then leaves
 * one row in rowResult, split into planes. The adaptive contexts, the code interval, the earlier
 * pixels and the colour order all carry over from row to row. A row can therefore be reached only
 * by decoding those before it.
 */
#include <superfamicom/coprocessor/spc7110/spc7110.hpp>

namespace SuperFamicom {

// Every successor is below 53, so a context that starts on a valid row stays inside the table.
const SPC7110::Decompressor::Model SPC7110::Decompressor::models[53] = {
  {0x5a, {1, 1}},   {0x25, {2, 6}},   {0x11, {3, 8}},   {0x08, {4, 10}},  {0x03, {5, 12}},  {0x01, {5, 15}},
  {0x5a, {7, 7}},   {0x3f, {8, 19}},  {0x2c, {9, 21}},  {0x20, {10, 22}}, {0x17, {11, 23}}, {0x11, {12, 25}},
  {0x0c, {13, 26}}, {0x09, {14, 28}}, {0x07, {15, 29}}, {0x05, {16, 31}}, {0x04, {17, 32}}, {0x03, {18, 34}},
  {0x02, {5, 35}},  {0x5a, {20, 20}}, {0x48, {21, 39}}, {0x3a, {22, 40}}, {0x2e, {23, 42}}, {0x26, {24, 44}},
  {0x1f, {25, 45}}, {0x19, {26, 46}}, {0x15, {27, 25}}, {0x11, {28, 26}}, {0x0e, {29, 26}}, {0x0b, {30, 27}},
  {0x09, {31, 28}}, {0x08, {32, 29}}, {0x07, {33, 30}}, {0x05, {34, 31}}, {0x04, {35, 33}}, {0x04, {36, 33}},
  {0x03, {37, 34}}, {0x02, {38, 35}}, {0x02, {5, 36}},  {0x58, {40, 39}}, {0x4d, {41, 47}}, {0x43, {42, 48}},
  {0x3b, {43, 49}}, {0x34, {44, 50}}, {0x2e, {45, 51}}, {0x29, {46, 44}}, {0x25, {24, 45}}, {0x56, {48, 47}},
  {0x4f, {49, 47}}, {0x47, {50, 48}}, {0x41, {51, 49}}, {0x3c, {52, 50}}, {0x37, {43, 51}},
};

auto SPC7110::Decompressor::nextByte() -> uint8_t { return chip.readDataROM(readOffset++); }

auto SPC7110::Decompressor::initialize(uint32_t mode, uint32_t origin) -> void {
  for(auto& set : contexts) {
    for(auto& context : set) context = {};
  }
  bitsPerPixel = 1u << (mode & 3);
  // Modes 0, 1 and 2 give 1, 2 and 4 bits; mode 3 would give 8 and falls back to 1.
  if(bitsPerPixel > 4) bitsPerPixel = 1;
  readOffset = origin;
  // The window's upper byte is compared with the interval while the lower one waits; bitsLeft
  // counts the shifts until a new lower byte is due.
  bitsLeft = 8;
  range = 256;
  codeWindow = uint16_t(nextByte() << 8);
  codeWindow |= nextByte();
  recentBits = 0;
  pixelHistory = 0;
  colorOrder = 0xfedcba9876543210;
}

auto SPC7110::Decompressor::moveToFront(uint64_t list, uint32_t nibble) -> uint64_t {
  for(uint32_t n = 0; n < 16; n++) {
    if(((list >> (n * 4)) & 15) != nibble) continue;
    // Colours behind the found one stay put, and those before it move back one place: fetching 2
    // turns ...3210 into ...3102. At n = 15 the shift would be by 64 bits, which is undefined.
    uint64_t above = n == 15 ? 0 : list & (~0ull << (n * 4 + 4));
    uint64_t below = list & ((1ull << (n * 4)) - 1);
    return above | below << 4 | nibble;
  }
  return list;
}

// Gathers the odd-numbered bits in the lower half of the result and the even-numbered ones in the
// upper half: with four bits, 1010 becomes 0011. The later steps close the gaps by doubling group
// sizes.
auto SPC7110::Decompressor::deinterleave(uint64_t value, uint32_t bits) -> uint32_t {
  uint64_t d = value & (bits >= 64 ? ~0ull : (1ull << bits) - 1);
  d = 0x5555555555555555 & (d << bits | d >> 1);
  d = 0x3333333333333333 & (d | d >> 1);
  d = 0x0f0f0f0f0f0f0f0f & (d | d >> 2);
  d = 0x00ff00ff00ff00ff & (d | d >> 4);
  d = 0x0000ffff0000ffff & (d | d >> 8);
  return uint32_t(d | d >> 16);
}

auto SPC7110::Decompressor::decode() -> void {
  for(uint32_t pixel = 0; pixel < 8; pixel++) {
    // The map is copied before colorOrder changes. The lasting order learns only a, while the map
    // for this pixel puts a, b and c in front.
    uint64_t map = colorOrder;
    uint32_t diff = 0;
    if(bitsPerPixel > 1) {
      // Three earlier pixels: at two bits the one two places back, at four
      // the previous one; then the pixels above in the row before.
      uint32_t a, b, c;
      if(bitsPerPixel == 2) {
        a = (pixelHistory >> 2) & 3, b = (pixelHistory >> 14) & 3, c = (pixelHistory >> 16) & 3;
      } else {
        a = pixelHistory & 15, b = (pixelHistory >> 28) & 15, c = (pixelHistory >> 32) & 15;
      }
      if(a != b || b != c) diff = b == c ? 1 : a == c ? 2 : a == b ? 3 : 4;
      colorOrder = moveToFront(colorOrder, a);
      map = moveToFront(moveToFront(moveToFront(map, c), b), a);
    }

    for(uint32_t plane = 0; plane < bitsPerPixel; plane++) {
      // The leading one in bit keeps histories of different lengths apart: plane 2 after the bits
      // 10 gives 4 + 2 - 1 = 5. The largest index is 8 + 7 - 1 = 14, the last of a set.
      uint32_t bit = bitsPerPixel > 1 ? 1u << plane : 1u << (pixel & 3);
      uint32_t history = (bit - 1) & recentBits;
      uint32_t set = 0;
      if(bitsPerPixel == 1) set = pixel >= 4;
      else if(bitsPerPixel == 2) set = diff;
      else if(plane >= 2 && history <= 1) set = diff;

      auto& context = contexts[set][bit + history - 1];
      const auto& model = models[context.model];
      // The likely symbol takes the lower part of the interval: a range of 256 and a probability
      // of 5a hex (90) split at 166.
      uint32_t split = (range - model.probability) & 0xff;
      uint32_t symbol = codeWindow >= split << 8;
      recentBits = uint8_t(recentBits << 1 | (symbol ^ context.invert));
      if(symbol) range = uint16_t(range - split), codeWindow = uint16_t(codeWindow - (split << 8));
      else range = uint16_t(split);

      while(range <= 127) {
        // The reference still names the old row, so several doublings move the context by one row
        // only.
        context.model = model.next[symbol];
        range <<= 1;
        codeWindow <<= 1;
        if(--bitsLeft == 0) {
          bitsLeft = 8;
          codeWindow = uint16_t(codeWindow + nextByte());
        }
      }
      // Near even odds, an unlikely symbol swaps which bit value counts as likely. The test uses
      // the row from before the renormalisation.
      if(symbol && model.probability > 0x55) context.invert ^= 1;
    }

    uint32_t index = recentBits & ((1u << bitsPerPixel) - 1);
    // At one bit, what was decoded is the difference from the pixel sixteen places back, two rows
    // up.
    if(bitsPerPixel == 1) index ^= (pixelHistory >> 15) & 1;
    pixelHistory = pixelHistory << bitsPerPixel | ((map >> (4 * index)) & 15);
  }

  if(bitsPerPixel == 1) rowResult = uint32_t(pixelHistory);
  if(bitsPerPixel == 2) rowResult = deinterleave(pixelHistory, 16);
  // Two passes part the four planes into a byte each, with bit 3 of the pixels in the lowest byte.
  if(bitsPerPixel == 4) rowResult = deinterleave(deinterleave(pixelHistory, 32), 32);
}

auto SPC7110::Decompressor::serialize(molv::serializer& s) -> void {
  for(auto& set : contexts) {
    for(auto& context : set) s.integer(context.model).integer(context.invert);
  }
  s.integer(bitsPerPixel).integer(readOffset).integer(bitsLeft).integer(range).integer(codeWindow);
  s.integer(recentBits).integer(pixelHistory).integer(colorOrder).integer(rowResult);
  if(s.mode() != molv::serializer::Load) return;
  // A state from outside stays inside the model table and the decoder's
  // invariants: an interval narrower than half would wrap, one of zero
  // width would never renormalise.
  for(auto& set : contexts) {
    for(auto& context : set) {
      if(context.model > 52) context.model = 0;
      context.invert &= 1;
    }
  }
  if(bitsPerPixel != 1 && bitsPerPixel != 2 && bitsPerPixel != 4) bitsPerPixel = 1;
  if(bitsLeft < 1 || bitsLeft > 8) bitsLeft = 8;
  if(range < 128 || range > 256) range = 256;
  // Sixteen nibbles can set all sixteen bits only if no colour occurs twice.
  uint32_t seen = 0;
  for(uint32_t n = 0; n < 16; n++) seen |= 1u << ((colorOrder >> (n * 4)) & 15);
  if(seen != 0xffff) colorOrder = 0xfedcba9876543210;
}

}
