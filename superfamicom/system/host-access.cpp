/*
 * Construction saves each held thread's clock and lifts it to zero if negative; destruction writes
 * the saved values back.
 */
#include <superfamicom/system/host-access.hpp>

#include <superfamicom/cpu/cpu.hpp>
#include <superfamicom/ppu/ppu.hpp>
#include <superfamicom/smp/smp.hpp>

namespace SuperFamicom {

HostAccess::HostAccess() {
  hold(ppu);
  hold(smp);
  for(auto* coprocessor : cpu.coprocessors) hold(*coprocessor);
}

HostAccess::~HostAccess() {
  for(uint32_t n = 0; n < count; n++) threads[n]->clock = clocks[n];
}

auto HostAccess::hold(Thread& thread) -> void {
  if(count == Capacity) return;
  threads[count] = &thread;
  clocks[count] = thread.clock;
  count++;
  // Only a negative clock means behind; a lead stays.
  if(thread.clock < 0) thread.clock = 0;
}

}
