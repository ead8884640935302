/*
 * Decodes a compressed stream from ROM, one byte per read() call. For each bit, modelBit() picks a
 * bit plane and a context from that plane's recent bits, estimatorBit() maps the context's state
 * to a run generator, and generatorBit() hands out the next bit of a run, fetching a code word
 * when the run is spent. init() sets the stream's start and modes, so it comes before the first
 * read().
 */
#include <superfamicom/coprocessor/sdd1/sdd1.hpp>

namespace SuperFamicom {

namespace {

struct Evolution {
  // The order picks the generator, whose full run is 2^order bits; the other two are the states
  // taken when a run ends without or with the less probable bit.
  uint8_t order, nextOnMps, nextOnLps;
};

// State 0 is only a start, since no row leads back to it. States 25 to 32 climb one order per full
// run, and a miss drops into the slower ladder of 1 to 24.
constexpr Evolution evolution[33] = {
  {0, 25, 25}, {0, 2, 1}, {0, 3, 1}, {0, 4, 2}, {0, 5, 3}, {1, 6, 4}, {1, 7, 5}, {1, 8, 6}, {1, 9, 7},
  {2, 10, 8}, {2, 11, 9}, {2, 12, 10}, {2, 13, 11}, {3, 14, 12}, {3, 15, 13}, {3, 16, 14}, {3, 17, 15},
  {4, 18, 16}, {4, 19, 17}, {5, 20, 18}, {5, 21, 19}, {6, 22, 20}, {6, 23, 21}, {7, 24, 22}, {7, 24, 23},
  {0, 26, 1}, {1, 27, 2}, {2, 28, 4}, {3, 29, 8}, {4, 30, 12}, {5, 31, 16}, {6, 32, 18}, {7, 24, 22},
};

}

SDD1::Decompressor::Decompressor() {
  for(uint8_t n = 0; n < 8; n++) generators[n].order = n;
}

// Drop the leading 1, complement the rest and read it backwards.
auto SDD1::Decompressor::runLength(uint8_t v) -> uint8_t {
  if(v == 0) return 0;
  uint32_t k = 0;
  while((v >> (k + 1)) != 0) k++;
  // For v = 6 (binary 110), k = 2, low = 2 and reversed = 1, so the run is 3 - 1 = 2.
  uint32_t low = v & ((1u << k) - 1), reversed = 0;
  for(uint32_t bit = 0; bit < k; bit++) reversed |= ((low >> bit) & 1) << (k - 1 - bit);
  return uint8_t(((1u << k) - 1) - reversed);
}

auto SDD1::Decompressor::init(uint32_t start) -> void {
  offset = start;
  // The modes fill the header's top four bits; code words begin in its low four.
  bitsUsed = 4;
  for(auto& generator : generators) generator.runLeft = 0, generator.lpsPending = false;
  for(auto& context : contexts) context = {};
  uint8_t header = chip->readROM(start);
  modelPlaneMode = header & 0xc0;
  contextMode = header & 0x30;
  bitIndex = 0;
  for(auto& history : planeHistory) history = 0;
  // Each start value lies one step before plane 0: in mode 0x40, 7 ^ 1 = 6, then (6 + 2) & 7 = 0.
  // Mode 0xc0 takes the plane from bitIndex instead.
  if(modelPlaneMode == 0x00) plane = 1;
  if(modelPlaneMode == 0x40) plane = 7;
  if(modelPlaneMode == 0x80) plane = 3;
  outputPlaneMode = chip->readROM(start) & 0xc0;
  // A nonzero mask makes read() decode a new pair instead of returning byteB.
  mask = 1;
}

auto SDD1::Decompressor::codeWord(uint32_t length) -> uint8_t {
  uint8_t w = uint8_t(chip->readROM(offset) << bitsUsed);
  bitsUsed++;
  // A leading 0 is a whole code word; a leading 1 has length more bits after it, which may reach
  // into the next byte.
  if(w & 0x80) {
    w |= chip->readROM(offset + 1) >> (9 - bitsUsed);
    bitsUsed += length;
  }
  // The count is at most 7 + 1 + 7 = 15, so one byte step is enough.
  if(bitsUsed & 8) {
    offset++;
    bitsUsed &= 7;
  }
  return w;
}

auto SDD1::Decompressor::runCount(Generator& generator) -> void {
  uint32_t k = generator.order;
  uint8_t w = codeWord(k);
  if(w & 0x80) {
    generator.lpsPending = true;
    generator.runLeft = runLength(uint8_t(w >> (7 - k)));
  } else {
    generator.runLeft = uint8_t(1u << k);
  }
}

auto SDD1::Decompressor::generatorBit(Generator& generator, bool& end) -> uint8_t {
  if(generator.runLeft == 0 && !generator.lpsPending) runCount(generator);
  uint8_t bit;
  if(generator.runLeft) {
    bit = 0;
    generator.runLeft--;
  } else {
    bit = 1;
    generator.lpsPending = false;
  }
  // A run with a pending 1 ends when that 1 is given out, not when its zeros run out.
  end = generator.runLeft == 0 && !generator.lpsPending;
  return bit;
}

auto SDD1::Decompressor::estimatorBit(uint32_t index) -> uint8_t {
  auto& context = contexts[index & 31];
  // A state from a save state is brought into the table first.
  if(context.state > 32) context.state = 0;
  uint8_t s = context.state, m = context.mps & 1;
  auto& row = evolution[s];
  bool end = false;
  uint8_t b = generatorBit(generators[row.order], end);
  // Contexts of equal order share a generator, so only the context that takes a run's last bit
  // changes state.
  if(end) {
    if(b) {
      if(s <= 1) context.mps ^= 1;
      context.state = row.nextOnLps;
    } else {
      context.state = row.nextOnMps;
    }
  }
  // m was read before the flip above, so this bit still uses the old value.
  return b ^ m;
}

auto SDD1::Decompressor::modelBit() -> uint8_t {
  switch(modelPlaneMode) {
  case 0x00: plane ^= 1; break;
  case 0x40:
    plane ^= 1;
    if((bitIndex & 0x7f) == 0) plane = (plane + 2) & 7;
    break;
  case 0x80:
    plane ^= 1;
    if((bitIndex & 0x7f) == 0) plane ^= 2;
    break;
  case 0xc0: plane = bitIndex & 7; break;
  }
  plane &= 7;
  uint16_t h = planeHistory[plane];
  // Plane parity is bit 4 and history fills bits 0 to 3, which keeps the index within 0-31.
  uint32_t context = (plane & 1) << 4;
  switch(contextMode) {
  case 0x00: context |= ((h & 0x1c0) >> 5) | (h & 0x001); break;
  case 0x10: context |= ((h & 0x180) >> 5) | (h & 0x001); break;
  case 0x20: context |= ((h & 0x0c0) >> 5) | (h & 0x001); break;
  case 0x30: context |= ((h & 0x180) >> 5) | (h & 0x003); break;
  }
  uint8_t bit = estimatorBit(context);
  planeHistory[plane] = uint16_t(h << 1 | bit);
  bitIndex++;
  return bit;
}

auto SDD1::Decompressor::read() -> uint8_t {
  if(outputPlaneMode != 0xc0) {
    // The decoding loop leaves mask at 0, which marks byteB as waiting.
    if(mask == 0) {
      mask = 0xff;
      return byteB;
    }
    byteA = byteB = 0;
    for(mask = 0x80; mask; mask >>= 1) {
      if(modelBit()) byteA |= mask;
      if(modelBit()) byteB |= mask;
    }
    return byteA;
  }
  byteA = 0;
  for(mask = 1; mask; mask <<= 1) {
    if(modelBit()) byteA |= mask;
  }
  return byteA;
}

auto SDD1::Decompressor::serialize(molv::serializer& s) -> void {
  s.integer(offset).integer(bitsUsed);
  for(auto& generator : generators) s.integer(generator.runLeft).boolean(generator.lpsPending);
  for(auto& context : contexts) s.integer(context.state).integer(context.mps);
  s.integer(modelPlaneMode).integer(contextMode).integer(bitIndex).integer(plane);
  s.array(planeHistory);
  s.integer(outputPlaneMode).integer(mask).integer(byteA).integer(byteB);
  if(s.mode() == molv::serializer::Load) {
    // A state from outside stays inside the tables.
    bitsUsed &= 7;
    for(auto& context : contexts) {
      if(context.state > 32) context.state = 0;
      context.mps &= 1;
    }
    plane &= 7;
    // Stray bits would make a mode match no case in modelBit().
    modelPlaneMode &= 0xc0, contextMode &= 0x30, outputPlaneMode &= 0xc0;
  }
}

}
