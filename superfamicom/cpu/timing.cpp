// The rare parts of the clock step: run-time counts, the memory refresh, the
// HDMA start positions and the automatic controller reading.

#include <superfamicom/cpu/step.hpp>

namespace SuperFamicom {

auto CPU::step(uint32_t clocks) -> void {
  switch(clocks) {
  case 2: return step<2, true>();
  case 4: return step<4, true>();
  case 6: return step<6, true>();
  case 8: return step<8, true>();
  case 10: return step<10, true>();
  case 12: return step<12, true>();
  }
}

// Out-of-line copies for the S-CPU's tests, which step it by hand.
template auto CPU::step<2, false>() -> void;
template auto CPU::step<8, false>() -> void;
template auto CPU::step<12, true>() -> void;

auto CPU::ticks(uint32_t clocks) -> void {
  for(uint32_t n = 0; n < clocks; n += 2) tick();
}

auto CPU::lineEvents() -> void {
  if(!refreshState && beam.hcounter >= refreshPosition) refresh();
  if((!hdmaSetupRaised && beam.hcounter >= hdmaSetupClock) || (!hdmaLineRaised && beam.hcounter >= hdmaLineClock)) {
    hdmaTriggers();
  }
}

// The clock step with chips that have clocks of their own (the Super Game
// Boy and the RVX1 are in the list when they are there), or overclocked.
auto CPU::stepFully(uint32_t clocks, bool synchronize) -> void {
  const bool chips = coprocessors.size();
  Thread* icd = nullptr;
  Thread* rvx1 = nullptr;
  if(chips) {
    icd = peers->icd;
    rvx1 = peers->rvx1;
    for(auto* coprocessor : coprocessors) {
      if(coprocessor != icd && coprocessor != rvx1) coprocessor->clock -= int64_t(coprocessor->frequency) * clocks;
    }
  }

  // Overclocked time: only the coprocessors run along; the beam stands still.
  if(overclockBudget) {
    overclockSpent += clocks;
    if(overclockSpent < overclockBudget) {
      if(synchronize && chips && !configuration.hacks.coprocessor.delayedSync) synchronizeCoprocessors();
      return;
    }
  }

  advance(clocks);
  if(icd) icd->clock -= int64_t(icd->frequency) * clocks;
  if(rvx1) rvx1->clock -= int64_t(rvx1->frequency) * clocks;

  if(lineEventDue(beam.hcounter)) lineEvents();

  if(synchronize && chips && !configuration.hacks.coprocessor.delayedSync) synchronizeCoprocessors();
}

// 40 clocks in five slices of 8, once per line; the math unit keeps going.
// The slices' states are seen only by the chips with clocks, and their
// steps do nothing apart when no HDMA position and no line end falls inside:
// then the 40 clocks go in one step.
auto CPU::refresh() -> void {
  uint32_t end = beam.hcounter + 40;
  if(!coprocessors.size() && !overclockBudget && end < beam.lineClocks && (hdmaSetupRaised || hdmaSetupClock > end) &&
     (hdmaLineRaised || hdmaLineClock > end)) [[likely]] {
    refreshState = 2;
    advance(40);
    for(uint32_t slice = 0; slice < 5; slice++) stepMathUnit();
    return;
  }
  for(uint32_t slice = 0; slice < 5; slice++) {
    refreshState = 1;
    step<6, false>();
    refreshState = 2;
    step<2, false>();
    stepMathUnit();
  }
}

auto CPU::hdmaTriggers() -> void {
  if(!hdmaSetupRaised && beam.hcounter >= hdmaSetupClock) {
    hdmaSetupRaised = true;
    resetHdmaFlags();
    if(anyChannel(&Channel::hdmaEnabled)) {
      hdmaRequested = true;
      hdmaLineRequest = false;
    }
  }
  if(!hdmaLineRaised && beam.hcounter >= hdmaLineClock) {
    hdmaLineRaised = true;
    for(auto& channel : channels) {
      if(channel.hdmaEnabled && !channel.hdmaTerminated) {
        hdmaRequested = true;
        hdmaLineRequest = true;
        break;
      }
    }
  }
}

// Every 256 clocks. The reading starts at the first such boundary of the
// vertical blank and shifts in one bit pair per period for 16 periods.
auto CPU::autoJoypadTick() -> void {
  auto shiftIn = [&] {
    uint8_t port1 = peers->controllerData(0);
    uint8_t port2 = peers->controllerData(1);
    joy1 = uint16_t(joy1 << 1 | (port1 & 1));
    joy2 = uint16_t(joy2 << 1 | (port2 & 1));
    joy3 = uint16_t(joy3 << 1 | (port1 >> 1 & 1));
    joy4 = uint16_t(joy4 << 1 | (port2 >> 1 & 1));
  };
  auto latch = [&] {
    peers->controllerLatch(0, true);
    peers->controllerLatch(1, true);
    peers->controllerLatch(0, false);
    peers->controllerLatch(1, false);
    joy1 = joy2 = joy3 = joy4 = 0;
  };

  if(configuration.hacks.cpu.fastJoypadPolling) {
    if(autoReadStep || beam.vcounter < vblankLine()) return;
    latch();
    for(uint32_t n = 0; n < 16; n++) shiftIn();
    autoReadStep = 16;
    return;
  }

  if(beam.vcounter < vblankLine()) return;
  if(autoReadStep == 0) {
    autoReadBusy = true;
    autoReadLatched = autoReadEnabled;
    if(autoReadLatched) {
      latch();
      shiftIn();
    }
  } else if(autoReadStep < 16) {
    autoReadBusy = true;
    if(autoReadLatched) shiftIn();
  } else {
    autoReadBusy = false;
  }
  autoReadStep++;
}

}
