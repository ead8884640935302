#pragma once

// SuperFamicom::Random: the console's generator for power-on memory
// contents, a PCG32 (XSH RR output). The entropy level decides how much of
// it the components use: None (every draw is 0), Low (patterned contents
// with rare flipped bits) or High (every byte drawn).

#include <cstdint>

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

}
