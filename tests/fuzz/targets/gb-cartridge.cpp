// Game Boy images from outside with their battery and clock file, through
// the Game Boy core: the first byte picks the model, the next two the
// image's length (the header's mapper, ROM and RAM sizes come from the
// input), the rest is the backup file. The machine runs a while (a long
// while now and then); the backup it then writes is of a bounded size and
// loads again.

#include "../target.hpp"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "../console.hpp"
#include "../gameboy.hpp"

namespace {
  void ignore(GB_machine*, const char*, uint32_t) {}
}

TARQUIL_FUZZ_TARGET("gb-cartridge") {
  if(size < 3) return;
  size_t length = size_t(data[1] | data[2] << 8) * 4;
  size_t rest = size - 3;
  size_t imageBytes = length < rest ? length : rest;
  // The image is the input's bytes over a blank 32 KiB cartridge, or longer.
  std::vector<uint8_t> image(length > 0x8000 ? length : 0x8000, 0);
  if(imageBytes) memcpy(image.data(), data + 3, imageBytes);
  const uint8_t* backup = data + 3 + imageBytes;
  size_t backupSize = rest - imageBytes;

  auto gb = std::make_unique<GB_machine>();
  GB_noise_enable(false);
  GB_machine_setup(gb.get(), Fuzz::GameBoyModels[data[0] % 3]);
  GB_on_log(gb.get(), ignore);
  GB_cartridge_from_bytes(gb.get(), image.data(), image.size());
  GB_backup_from_bytes(gb.get(), backup, backupSize);
  GB_power_cycle(gb.get());
  GB_turbo_configure(gb.get(), true, true);
  gb->boot_rom_unmapped = true;
  gb->pc = 0x100;
  uint32_t steps = Fuzz::frameTurn() ? 20000 : 2000;
  for(uint32_t n = 0; n < steps; n++) GB_step_machine(gb.get());

  size_t saved = GB_backup_size(gb.get());
  if(saved > (1u << 20)) abort();
  std::vector<uint8_t> written(saved);
  if(saved) {
    GB_backup_to_bytes(gb.get(), written.data(), saved);
    // What it wrote loads again, and the machine still runs.
    GB_backup_from_bytes(gb.get(), written.data(), saved);
    for(uint32_t n = 0; n < 1000; n++) GB_step_machine(gb.get());
  }
  GB_release_machine(gb.get());
}
