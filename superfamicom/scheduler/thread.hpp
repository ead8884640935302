#pragma once

// SuperFamicom::Thread: the cooperative thread of one clocked component, its
// rate and its time relative to the S-CPU.
//
// Clock units: when the S-CPU runs n master cycles, a component P loses
// n x f(P); when P runs m of its own cycles it gains m x f(S-CPU). So
// P.clock = (time of P - time of the S-CPU) x f(S-CPU) x f(P), exact in
// integers. Negative: P is behind and must run before its output is used.
// The PPU counts plain master cycles on both sides.

#include <cstdint>

#include <lomvar/lomvar.hpp>
#include <molv/serializer.hpp>

namespace SuperFamicom {

struct Thread {
  // Bytes of every component thread's block (context record and stack). The
  // raw-stack record of an unsynchronized state is this plus one flag byte.
  // Sized for what runs on the component stacks in unoptimised, instrumented
  // builds too (host driver calls from inside the sound output, the picture
  // renderer's parallel flush); debug builds fault on overflow.
  static constexpr uint32_t StackSize = 0x20000;
  static constexpr uint32_t StackRecordSize = StackSize + 1;

  // Starts the thread at |entry|: a new block the first time, the same block
  // afterwards (whatever was suspended there is dropped). Resets the clock.
  auto create(lomvar_entry entry, double frequency) -> void;

  // frequency (4 bytes), then clock (8 bytes). A loaded frequency must be
  // the one this thread already runs at, else the load is refused.
  auto serialize(molv::serializer& s) -> void;

  // Brings the clock within |frame| units of the S-CPU's time, either way.
  auto limitClock(int64_t frame) -> void;

  // The whole block and whether this thread was the running one.
  auto serializeStack(molv::serializer& s) -> void;

  lomvar_thread thread = nullptr;
  uint32_t frequency = 0;
  int64_t clock = 0;
};

}
