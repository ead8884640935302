/*
 * Maps each console option between the core's key, its typed settings field and its text form. The
 * table is the single list of options, and its rows reach their fields through small accessor
 * functions, so callers can read and write any option as text without knowing its type.
 */
#include <frontend/settings/core-options.hpp>

#include <molv/string/number.hpp>

namespace CoreOptions {

namespace {

using Emulator = Settings::Emulator;

// Fills the boolean accessor and leaves the other two null. The accessor's return type makes the
// compiler reject a path to a field of another type.
#define TARQUIL_FLAG(key, path, fallback, pushed) \
  {key, [](Emulator& e) { return &e.path; }, nullptr, nullptr, fallback, pushed}
#define TARQUIL_NATURAL(key, path, fallback, pushed) \
  {key, nullptr, [](Emulator& e) { return &e.path; }, nullptr, fallback, pushed}
#define TARQUIL_TEXT(key, path, fallback, pushed) \
  {key, nullptr, nullptr, [](Emulator& e) { return &e.path; }, fallback, pushed}

}

// The size must agree with the header. A missing row would still compile and leave an entry with a
// null key, while an extra one would not compile.
constexpr Option table[20] = {
  TARQUIL_TEXT("System/Serialization/Method", serialization.method, "Fast", true),
  TARQUIL_FLAG("Hacks/Hotfixes", hack.hotfixes, "true", true),
  TARQUIL_TEXT(Key::Entropy, hack.entropy, "Low", true),
  TARQUIL_NATURAL("Hacks/CPU/Overclock", hack.cpu.overclock, "100", true),
  TARQUIL_FLAG("Hacks/CPU/FastMath", hack.cpu.fastMath, "false", true),
  TARQUIL_FLAG(Key::PPUFast, hack.ppu.fast, "true", true),
  TARQUIL_FLAG("Hacks/PPU/Deinterlace", hack.ppu.deinterlace, "true", true),
  TARQUIL_FLAG(Key::NoSpriteLimit, hack.ppu.noSpriteLimit, "false", true),
  TARQUIL_FLAG("Hacks/PPU/NoVRAMBlocking", hack.ppu.noVRAMBlocking, "false", true),
  TARQUIL_NATURAL(Key::Mode7Scale, hack.ppu.mode7.scale, "1", true),
  TARQUIL_FLAG(Key::Mode7Perspective, hack.ppu.mode7.perspective, "true", true),
  TARQUIL_FLAG(Key::Mode7Supersample, hack.ppu.mode7.supersample, "false", true),
  TARQUIL_FLAG(Key::Mode7Mosaic, hack.ppu.mode7.mosaic, "true", true),
  TARQUIL_FLAG(Key::DSPFast, hack.dsp.fast, "true", true),
  TARQUIL_FLAG(Key::DSPCubic, hack.dsp.cubic, "false", true),
  TARQUIL_FLAG("Hacks/DSP/EchoShadow", hack.dsp.echoShadow, "false", true),
  TARQUIL_FLAG(Key::DelayedSync, hack.coprocessor.delayedSync, "true", true),
  TARQUIL_FLAG("Hacks/Coprocessor/PreferHLE", hack.coprocessor.preferHLE, "false", true),
  TARQUIL_NATURAL("Hacks/SA1/Overclock", hack.sa1.overclock, "100", false),
  TARQUIL_NATURAL("Hacks/SuperFX/Overclock", hack.superFX.overclock, "100", true),
};

#undef TARQUIL_FLAG
#undef TARQUIL_NATURAL
#undef TARQUIL_TEXT

// The numbers are the lengths of the prefixes cut off. "Hacks/SA1/Overclock" becomes
// "Emulator/Hack/SA1/Overclock", and "System/Serialization/Method" becomes
// "Emulator/Serialization/Method".
auto Option::setting() const -> molv::string {
  molv::string name = key;
  if(name.beginsWith("Hacks/")) return molv::string{"Emulator/Hack/", molv::slice(name, 6)};
  if(name.beginsWith("System/")) return molv::string{"Emulator/", molv::slice(name, 7)};
  return molv::string{"Emulator/", name};
}

// The accessor that is set decides the form. Text is the last case and is not tested, so a row
// must have one of the three.
auto Option::value(Emulator& emulator) const -> molv::string {
  if(boolean) return *boolean(emulator) ? "true" : "false";
  if(natural) return molv::string{*natural(emulator)};
  return *text(emulator);
}

// The counterpart of value. Only the exact word "true" switches a flag on; "True" or "1" switches
// it off.
auto Option::assign(Emulator& emulator, const molv::string& value) const -> void {
  if(boolean) *boolean(emulator) = value == "true";
  else if(natural) *natural(emulator) = uint32_t(molv::toNatural(value));
  else *text(emulator) = value;
}

}
