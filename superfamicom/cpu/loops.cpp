// The two ways a program waits for an interrupt, counted off at once: WAI,
// and a branch to its own first byte. In both, most cycles change nothing
// but the counters: no transfer, no math unit, no timer, no pending edge,
// and no line end, refresh, HDMA position or controller-reading tick (one
// in the vertical blank) among their clock steps. Up to the first cycle
// that could do more, the cycles are counted off; the interrupt checks
// between them would have found nothing.

#include <superfamicom/cpu/step.hpp>

namespace SuperFamicom {

namespace {
  // x / 6 for every 32-bit x, without the hardware divide GCC emits for it.
  constexpr auto sixths(uint32_t x) -> uint32_t { return uint32_t(uint64_t(x) * 0xaaaaaaabull >> 34); }
  static_assert(sixths(0xffffffffu) == 0xffffffffu / 6 && sixths(11) == 1 && sixths(12) == 2);
}

// Whether the cycles ahead could move only the counters, up to the next
// event: then the stepped cycles' checks would find nothing.
inline auto CPU::onlyCountersMove() const -> bool {
  if(scheduler.synchronizing() || transferPending() || overclockBudget || coprocessors.size()) return false;
  if(peers->icd || peers->rvx1 || multiplyCounter || divideCounter || irq || nmiEdge || irqEdge) return false;
  if(nmiFlagGuard || timerIrqEnabled || timerFlagGuard || timerMatched) return false;
  return vblankPolled == (beam.vcounter >= vblankLine());
}

// The beam position that every clock step of the cycles counted off must
// end below. The controller reading runs when the clock counter passes a
// multiple of 256, its own clock steps being 2, but does nothing before the
// vertical blank (vblankPolled equals it here).
inline auto CPU::quietEnd() const -> uint32_t {
  uint32_t limit = beam.lineClocks;
  if(!refreshState && refreshPosition < limit) limit = refreshPosition;
  if(!hdmaSetupRaised && hdmaSetupClock < limit) limit = hdmaSetupClock;
  if(!hdmaLineRaised && hdmaLineClock < limit) limit = hdmaLineClock;
  if(vblankPolled) {
    uint32_t tick = beam.hcounter + 256 - (clockCounter & 0xff);
    if(tick < limit) limit = tick;
  }
  return limit;
}

// Inside WAI every idle cycle is the same 6 clocks. The cycle that reaches
// an event runs here too, so that one call gets through to the line end.
auto CPU::skipWaitCycles() -> void {
  for(;;) {
    if(!onlyCountersMove()) return;
    uint32_t limit = quietEnd();
    if(beam.hcounter >= limit) return;
    if(uint32_t cycles = sixths(limit - 1 - beam.hcounter)) countClocks(cycles * 6);

    // The next cycle reaches the refresh, an HDMA position or a controller-
    // reading tick. Short of the line end (where the other components catch
    // up, so the wait loop goes on there) it runs here as idle() runs it;
    // the wait loop's checks before it would find nothing, as above.
    if(beam.hcounter + 6 >= beam.lineClocks) return;
    step<6, false>();
    endCycle();
  }
}

auto CPU::idleBranch() -> void {
  // The displacement of a branch to its own first byte: -2, or -3 for BRL.
  if((operand == 0xfe || operand == 0xfffd) && skipBranchLoops) [[unlikely]] countOffBranchLoop();
}

// At the end of a branch whose target is a branch to itself that is taken
// (its flags cannot change inside), the whole iterations that end before
// the next event are counted off; the one that reaches it runs stepped.
// Each would have been the same two or three reads of plain memory and
// one or two idle cycles, and left the bus and the latches alike.
auto CPU::countOffBranchLoop() -> void {
  if(interruptDue || !onlyCountersMove()) return;
  const uint32_t at = r.pc;
  const uint32_t bank = at & 0xff0000;
  const uint32_t second = bank | uint16_t(at + 1);
  const uint8_t* opcode = bus.plainByte(at);
  const uint8_t* low = bus.plainByte(second);
  if(!opcode || !low) return;

  uint32_t clocks = waitStates(at, fastRomSelected) + waitStates(second, fastRomSelected) + 6;
  uint32_t last = second;
  const uint8_t* lastByte = low;
  uint32_t displacement = 0xfe;
  if(*opcode == 0x82) {
    last = bank | uint16_t(at + 2);
    const uint8_t* high = bus.plainByte(last);
    if(!high || *low != 0xfd || *high != 0xff) return;
    lastByte = high;
    clocks += waitStates(last, fastRomSelected);
    displacement = 0xfffd;
  } else {
    if(*low != 0xfe) return;
    if(*opcode != 0x80) {
      // BPL BMI BVC BVS BCC BCS BNE BEQ: bits 6-7 the flag, bit 5 its value.
      if((*opcode & 0x1f) != 0x10) return;
      const bool flags[] = {r.p.n, r.p.v, r.p.c, r.p.z};
      if(flags[*opcode >> 6] != bool(*opcode & 0x20)) return;
    }
    // Emulation mode spends a cycle on a target in another page than the
    // next instruction.
    if(r.e && uint8_t(at >> 8) != uint8_t(uint16_t(at + 2) >> 8)) clocks += 6;
  }

  const uint32_t limit = quietEnd();
  if(beam.hcounter >= limit) return;
  const uint32_t iterations = (limit - 1 - beam.hcounter) / clocks;
  if(!iterations) return;
  countClocks(iterations * clocks);
  busAddress = last;
  busData = *lastByte;
  operand = displacement;
  address = at;
}

}
