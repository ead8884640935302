#pragma once

// SuperFamicom::Random: the console's generator for power-on memory
// contents, a PCG32 (XSH RR output). The entropy level decides how much of
// it the components use: None (every draw is 0), Low (patterned contents
// with rare flipped bits) or High (every byte drawn).

#include <cstdint>
#include <cstring>

#include <molv/serializer.hpp>

namespace SuperFamicom {

struct Random {
  enum Entropy : uint32_t { None = 0, Low = 1, High = 2 };

  static constexpr uint64_t Multiplier = 0x5851'f42d'4c95'7f2d;

  // PCG32 seeding with sequence 0 and initial state s.
  auto seed(uint32_t s) -> void {
    increment = 1;
    state = (uint64_t(s) + 1) * Multiplier + 1;
  }
  // Sets the level, then seeds from the processor time used so far.
  auto entropy(Entropy level) -> void;
  // Two PCG32 steps: the second output in the low half, the first in the
  // high half. 0, with the state untouched, at entropy None.
  auto random() -> uint64_t;
  // entropy (4 bytes), state (8), increment (8).
  auto serialize(molv::serializer& s) -> void;

  // The PCG32 output of a state.
  static auto output(uint64_t s) -> uint32_t {
    uint32_t xorshifted = uint32_t(((s >> 18) ^ s) >> 27);
    uint32_t rotation = uint32_t(s >> 59);
    return xorshifted >> rotation | xorshifted << (-rotation & 31);
  }

  Entropy level = High;
  uint64_t state = 0;
  uint64_t increment = 0;
};

extern Random random;

// Power-on contents of a memory by entropy level (0 None, 1 Low, 2 High),
// drawing from `draw` (64-bit values, callers keep the low bits). None gives
// zeros; High one draw per byte; Low a striped two-value pattern, as the
// chips tend to come up, with rare flipped bits. The draws happen in a fixed
// order, so the contents follow from the generator's state.
template<typename Draw>
auto fillByEntropy(uint8_t* data, uint32_t size, uint32_t level, Draw&& draw) -> void {
  if(level == Random::None) {
    memset(data, 0x00, size);
    return;
  }
  if(level == Random::High) {
    for(uint32_t address = 0; address < size; address++) data[address] = uint8_t(draw());
    return;
  }
  uint32_t lowBit = draw() & 3;
  uint32_t highBit = lowBit + 8 + (draw() & 3);
  uint8_t lowValue = uint8_t(draw());
  uint8_t highValue = uint8_t(draw());
  if((draw() & 3) == 0) lowValue = 0;
  if((draw() & 1) == 0) highValue = uint8_t(~lowValue);
  for(uint32_t address = 0; address < size; address++) {
    uint8_t value = address >> lowBit & 1 ? lowValue : highValue;
    if(address >> highBit & 1) value = uint8_t(~value);
    if((draw() & 511) == 0) value ^= 1 << (draw() & 7);
    if((draw() & 2047) == 0) value ^= 1 << (draw() & 7);
    data[address] = value;
  }
}

}
