#pragma once

// Register state of the dot-based renderer that belongs to no drawing unit:
// the two picture chips' internal latches and the fields written through
// $2100-$2133 (the units keep their own), and the power-on entropy.

#include <cstdint>
#include <cstring>

#include <superfamicom/ppu/registers.hpp>

namespace SuperFamicom::Dot {

// The chips' latches and the register fields of no unit, as the fast
// renderer has them.
using Latch = Registers::Latch;
using IO = Registers::IO;

// The console's random generator as the power-on values draw from it, by
// "Hacks/Entropy". The system binds the console's own; the default stands
// for entropy None: nothing is drawn and memories fill with zeros.
struct Entropy {
  enum Level : uint32_t { None = 0, Low = 1, High = 2 };

  virtual ~Entropy() = default;
  virtual auto level() -> Level { return None; }
  // 0 with None; otherwise 64 bits, of which callers keep what they need.
  virtual auto draw() -> uint64_t { return 0; }
  virtual auto fill(uint8_t* data, uint32_t size) -> void { memset(data, 0, size); }
};

}
