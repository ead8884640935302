// The rest of the machine as the processor sees it: a flat memory and a clock.

#include "flat-bus.hpp"

#include <cstring>

namespace tarquil::test {

// The core's bus functions are handed only the machine, so they reach the memory, clock and access
// list through this pointer. Just one FlatBus can be served at a time: the one built last.
FlatBus* flatBus = nullptr;

FlatBus::FlatBus() : machine(new GB_machine()) {
  std::memset((void*)machine.get(), 0, sizeof(GB_machine));
  machine->model = GB_MODEL_DMG_B;
  machine->io_bytes[GB_IO_JOYP] = 0xCF;
  flatBus = this;
}

FlatBus::~FlatBus() {
  // A newer bus may have taken over the pointer by now; it must keep it.
  if(flatBus == this) flatBus = nullptr;
}

void FlatBus::step() {
  // The list and the clock restart with each step, so a caller that joins several steps has to
  // save both and shift the later times itself.
  accesses.clear();
  time = 0;
  GB_cpu_step(machine.get());
}

}  // namespace tarquil::test

using tarquil::test::flatBus;
using Kind = tarquil::test::FlatBus::Kind;

// With interruptRegisters set, IF and IE live in the machine, where the core itself looks for
// them; otherwise all 64K is plain memory.
static uint8_t* cell(GB_machine* gb, uint16_t address) {
  if(flatBus->interruptRegisters && address == 0xFF0F) return &gb->io_bytes[GB_IO_IF];
  if(flatBus->interruptRegisters && address == 0xFFFF) return &gb->ie_register;
  return &flatBus->memory[address];
}

uint8_t GB_bus_read(GB_machine* gb, uint16_t address) {
  uint8_t value = *cell(gb, address);
  flatBus->accesses.push_back({flatBus->time, Kind::Read, address, value});
  return value;
}

void GB_bus_write(GB_machine* gb, uint16_t address, uint8_t value) {
  *cell(gb, address) = value;
  flatBus->accesses.push_back({flatBus->time, Kind::Write, address, value});
}

void GB_tick(GB_machine*, uint8_t cycles) { flatBus->time += cycles; }
void GB_pace_realtime(GB_machine*) {}
void GB_oam_glitch_on_idle(GB_machine*, uint16_t) {}
void GB_oam_glitch_on_read(GB_machine*, uint16_t) {}
void GB_oam_glitch_on_read_step(GB_machine*, uint16_t) {}
void GB_emit_log(GB_machine*, const char*, ...) { flatBus->logged++; }
