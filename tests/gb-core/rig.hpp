#pragma once
// A Game Boy set up for one test: entropy off, the wall clock held still, a
// cartridge built in the test, and the processor started at $0100 with the
// boot program already gone, running as fast as it can.

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include <gb/Core/gb.h>

namespace tarquil::test {

inline uint64_t rigSeconds = 1'700'000'000;
inline uint64_t rigClockSeconds() { return rigSeconds; }
inline uint64_t rigClockNanoseconds() { return 0; }

// A cartridge image: header type and sizes, code at $0100.
inline std::vector<uint8_t> cartridge(uint8_t type = 0x00, uint8_t ramCode = 0x00, size_t size = 0x8000,
                                      std::vector<uint8_t> code = {}) {
  std::vector<uint8_t> image(size, 0x00);
  image[0x147] = type;
  image[0x149] = ramCode;
  std::copy(code.begin(), code.end(), image.begin() + 0x100);
  return image;
}

struct Rig {
  explicit Rig(uint32_t model = GB_MODEL_DMG_B, std::vector<uint8_t> image = cartridge()) : gb(new GB_machine()) {
    GB_wall_clock_override(rigClockSeconds, rigClockNanoseconds);
    GB_noise_enable(false);
    GB_machine_setup(gb.get(), model);
    GB_cartridge_from_bytes(gb.get(), image.data(), image.size());
    GB_power_cycle(gb.get());
    GB_turbo_configure(gb.get(), true, true);  // no pacing against the host's clock
    gb->boot_rom_unmapped = true;
    gb->pc = 0x100;
    gb->sp = 0xFFFE;
  }
  ~Rig() { GB_release_machine(gb.get()); }
  GB_machine* operator->() { return gb.get(); }
  GB_machine* get() { return gb.get(); }

  uint8_t read(uint16_t address) { return GB_bus_read(gb.get(), address); }
  void write(uint16_t address, uint8_t value) { GB_bus_write(gb.get(), address, value); }
  void tick(unsigned clocks) {
    while(clocks) {
      uint8_t n = clocks > 64 ? 64 : uint8_t(clocks);
      GB_tick(gb.get(), n);
      clocks -= n;
    }
  }
  // Places code in work RAM and runs it from there, step by step.
  void code(std::vector<uint8_t> bytes, uint16_t at = 0xC000) {
    for(size_t i = 0; i < bytes.size(); i++) write(uint16_t(at + i), bytes[i]);
    gb->pc = at;
  }
  uint32_t step() { return GB_step_machine(gb.get()); }

  std::unique_ptr<GB_machine> gb;
};

}  // namespace tarquil::test
