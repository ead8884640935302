#pragma once

// Hacks: the per-title compatibility overrides. Some games need a core option
// other than the user's choice (the accurate renderer, the accurate sound DSP,
// a render cycle, fast joypad polling, fixed power-on memory); each time a
// game opens or resets, the options start from the settings and the title
// table corrects them. The settings themselves are never changed. Apart from
// that, one Satellaview cartridge image gets four bytes patched while loaded.

#include <array>
#include <cstdint>

#include <frontend/settings/settings.hpp>
#include <molv/string.hpp>
#include <molv/vector.hpp>

namespace Hacks {

// The settings the overrides start from (the "Emulator/Hack/..." keys).
using Settings = ::Settings::Emulator::Hack;

// One core option as the core's configure takes it.
struct Option {
  const char* name;
  molv::string value;  // "true"/"false", decimal digits or a word
};

// The twelve options to hand to the core, in order, for the game whose header
// title and region are given (both compared byte for byte).
auto titleOverrides(const Settings& settings, const molv::string& title, const molv::string& region)
  -> std::array<Option, 12>;

// The "Satellaview BS-X" image of at least 1 MiB has four branches made
// unconditional; any other title or a shorter image is left alone.
auto fixSatellaviewImage(molv::vector<uint8_t>& image, const molv::string& title) -> void;

}
