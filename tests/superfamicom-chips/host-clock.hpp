#pragma once

// The test as the S-CPU of a chip with a thread: its own thread record is
// the clock reference, and running the chip for n of the test's clocks
// lowers the chip's clock the way the S-CPU does and lets it catch up.

#include <cstdint>

#include <lomvar/lomvar.hpp>
#include <superfamicom/scheduler/scheduler.hpp>

namespace chip_test {

struct HostClock {
  explicit HostClock(uint32_t frequency) {
    saved = SuperFamicom::scheduler.reference;
    self.thread = lomvar_active();
    self.frequency = frequency;
    SuperFamicom::scheduler.reference = &self;
    SuperFamicom::scheduler.mode = SuperFamicom::Scheduler::Mode::Run;
  }
  ~HostClock() { SuperFamicom::scheduler.reference = saved; }

  auto run(SuperFamicom::Thread& chip, uint64_t clocks) -> void {
    chip.clock -= int64_t(chip.frequency) * int64_t(clocks);
    while(chip.clock < 0) lomvar_switch(chip.thread);
  }

  SuperFamicom::Thread self;
  SuperFamicom::Thread* saved = nullptr;
};

}
