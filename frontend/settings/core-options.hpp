#pragma once

// The console's options that the settings keep, each written once: the
// core's key, the field of the settings that holds it (and so its type)
// and its default. The settings file stores one under "Emulator/" with
// "Hacks/" read as "Hack/" and "System/" left out
// ("Emulator/Hack/PPU/Fast" for "Hacks/PPU/Fast"); every open hands the
// pushed ones to the core, in this order.

#include <cstdint>

#include <frontend/settings/settings.hpp>
#include <molv/string.hpp>

namespace CoreOptions {

// The keys that the per-title overrides name again.
namespace Key {
inline constexpr char Entropy[] = "Hacks/Entropy";
inline constexpr char PPUFast[] = "Hacks/PPU/Fast";
inline constexpr char NoSpriteLimit[] = "Hacks/PPU/NoSpriteLimit";
inline constexpr char Mode7Scale[] = "Hacks/PPU/Mode7/Scale";
inline constexpr char Mode7Perspective[] = "Hacks/PPU/Mode7/Perspective";
inline constexpr char Mode7Supersample[] = "Hacks/PPU/Mode7/Supersample";
inline constexpr char Mode7Mosaic[] = "Hacks/PPU/Mode7/Mosaic";
inline constexpr char DSPFast[] = "Hacks/DSP/Fast";
inline constexpr char DSPCubic[] = "Hacks/DSP/Cubic";
inline constexpr char DelayedSync[] = "Hacks/Coprocessor/DelayedSync";
}

struct Option {
  const char* key;
  // Exactly one of the three is set: the field, which gives the type.
  bool* (*boolean)(Settings::Emulator&);
  uint32_t* (*natural)(Settings::Emulator&);
  molv::string* (*text)(Settings::Emulator&);
  const char* fallback;  // the default, as the core writes it
  // Handed to the core at every open; the others go when their panel sends them.
  bool pushed;

  // "Emulator/Hack/PPU/Fast" for "Hacks/PPU/Fast".
  auto setting() const -> molv::string;
  // The field's value as the core takes it ("true", "100", "Low").
  auto value(Settings::Emulator& emulator) const -> molv::string;
  // The field from the core's text: "true" or not, a decimal number, a word.
  auto assign(Settings::Emulator& emulator, const molv::string& text) const -> void;
};

extern const Option table[20];

}
