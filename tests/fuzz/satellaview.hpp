#pragma once

// The Satellaview base cartridge with a 1 MiB flash pack in its slot, on the
// shared console: the pack's metadata file and its save states come from
// outside. One manifest serves both media, since the console's host answers
// every medium with the same files: the pack takes its first Program memory
// (the flash), the base cartridge its ROM.

#include <cstdlib>
#include <cstring>
#include <string>

#include "console.hpp"
#include "state.hpp"

namespace Fuzz::Satellaview {

inline auto manifest() -> std::string {
  return "game\n"
         "  sha256: 00\n"
         "  label:  Fuzz\n"
         "  name:   Fuzz\n"
         "  title:  FUZZ\n"
         "  region: SHVC-FUZZ-JPN\n"
         "  board:  BS-MCC-RAM\n"
         "    memory\n"
         "      type: Flash\n"
         "      size: 0x100000\n"
         "      content: Program\n"
         "    memory\n"
         "      type: ROM\n"
         "      size: 0x8000\n"
         "      content: Program\n"
         "    memory\n"
         "      type: RAM\n"
         "      size: 0x80000\n"
         "      content: Download\n"
         "    memory\n"
         "      type: RAM\n"
         "      size: 0x8000\n"
         "      content: Save\n";
}

// The game from its power-on, the pack's metadata file holding |metadata|.
inline auto boot(const uint8_t* metadata, size_t size) -> bool {
  auto& console = Console::instance();
  console.insert(manifest(), Console::program());
  console.file("program.flash") = Bytes(0x100000, 0xff);
  if(metadata) console.file("metadata.qel") = Bytes(metadata, metadata + size);
  bool booted = console.boot(false);
  console.erase("metadata.qel");
  return booted;
}

// A genuine state of the game a few frames after its power-on.
inline auto genuine() -> const Bytes& {
  static Bytes state;
  auto& console = Console::instance();
  // Another target's ready() loads its own game and marks the console so.
  if(console.readyWith == -1 && console.emulator.loaded() && console.has("program.flash") && state.size()) {
    return state;
  }
  state.clear();
  if(!boot(nullptr, 0)) abort();
  for(uint32_t frame = 0; frame < 3; frame++) console.emulator.run();
  auto taken = console.emulator.serialize(true);
  if(!taken.size()) abort();
  state.assign(taken.data(), taken.data() + taken.size());
  return state;
}

// The genuine state with patches (see patched()), loaded and run for a
// frame; the genuine state then gives the machine back exactly. The pack's
// and the RAMs' bytes fill most of the state: the pack's fields lie in its
// last 4 KiB, the window of the patches.
inline auto loadPatchedState(const uint8_t* data, size_t size) -> void {
  auto& original = genuine();
  auto state = patched(original, data, size, {uint32_t(original.size()) - 0x1000, 0x1000});
  loadThenRestore(state.data(), state.size(), original);
}

}
