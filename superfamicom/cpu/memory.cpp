// The S-CPU's three kinds of cycle. A pending transfer takes the bus first;
// a read samples the bus four clocks before the end of its cycle, a write
// lands only after the whole cycle.

#include <superfamicom/cpu/step.hpp>

namespace SuperFamicom {

auto CPU::idle() -> void {
  cycleClocks = 6;
  if(transferPending()) serviceDMA();
  step<6, false>();
  endCycle();
  if(waiting) [[unlikely]] skipWaitCycles();
}

auto CPU::read(uint32_t address) -> uint8_t {
  address &= 0xffffff;
  cycleClocks = waitStates(address, fastRomSelected);
  if(transferPending()) serviceDMA();
  busAddress = address;
  // Plain memory reads the same at any clock of a cycle in which nothing
  // but the counters would move: the cycle then goes in one step.
  if(const uint8_t* byte = bus.plainByte(address); byte && quietStep(cycleClocks)) [[likely]] {
    uint8_t data = *byte;
    countClocks(cycleClocks);
    endCycle();
    if(!internalRegister(address)) busData = data;
    return data;
  }
  return readInSteps(address);
}

// The cycle's clocks up to the sampling point, the read, the rest. The
// sampling point already clears samplingBlocked: a state taken at a frame
// end inside the last clocks holds it so.
auto CPU::readInSteps(uint32_t address) -> uint8_t {
  switch(cycleClocks) {
  case 6: step<2, true>(); break;
  case 8: step<4, true>(); break;
  default: step<8, true>(); break;
  }
  samplingBlocked = false;
  uint8_t data = bus.read(address, busData);
  step<4, false>();
  endCycle();
  if(!internalRegister(address)) busData = data;
  return data;
}

auto CPU::write(uint32_t address, uint8_t data) -> void {
  address &= 0xffffff;
  stepMathUnit();
  cycleClocks = waitStates(address, fastRomSelected);
  if(transferPending()) serviceDMA();
  busAddress = address;
  switch(cycleClocks) {
  case 6: step<6, true>(); break;
  case 8: step<8, true>(); break;
  default: step<12, true>(); break;
  }
  busData = data;
  samplingBlocked = false;
  bus.write(address, data);
}

auto CPU::readDisassembler(uint32_t address) -> uint8_t {
  return bus.read(address & 0xffffff, busData);
}

}
