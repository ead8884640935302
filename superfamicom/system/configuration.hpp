#pragma once

// SuperFamicom::Configuration: the core's 28 options in one global record
// that the components read directly when they load, power on or run. The
// host never touches the fields: it exchanges options as qel text whose node
// paths are the option keys, e.g. "Hacks/PPU/Fast".

#include <cstdint>

#include <molv/markup.hpp>
#include <molv/string.hpp>

namespace SuperFamicom {

struct Configuration {
  // Every option as qel text, nested by key, one blank after each "name:".
  auto read() const -> molv::string;
  // One option's value text; empty for a key that is not there or names an
  // inner node such as "Hacks/PPU".
  auto read(const molv::string& name) const -> molv::string;
  // Back to the defaults, then every key the text holds. False, with the
  // defaults kept, for an empty or unparsable text.
  auto write(const molv::string& text) -> bool;
  // One option. Refused for a key that is not there, and for "System/" keys
  // while a game is loaded: hardware revisions change only between games.
  auto write(const molv::string& name, const molv::string& value, bool gameLoaded) -> bool;
  // Every field to its default.
  auto reset() -> void { *this = Configuration{}; }

  // Fields in declaration order, each named after its key.
  struct System {
    struct CPU {
      uint32_t version = 2;  // 0 counts as 1, above 2 as 2
    } cpu;
    struct PPU1 {
      uint32_t version = 1;  // exchanged only: revision 1 is always taken
      struct VRAM {
        uint32_t size = 0x10000;  // any of bits 1-16 set: 64 KiB, else 128 KiB
      } vram;
    } ppu1;
    struct PPU2 {
      uint32_t version = 3;  // 0 counts as 1, above 3 as 3
    } ppu2;
    struct Serialization {
      molv::string method = "Fast";  // "Fast" or "Strict"
    } serialization;
  } system;

  struct Video {
    bool blurEmulation = true;
    bool colorEmulation = true;
  } video;

  struct Hacks {
    bool hotfixes = true;
    molv::string entropy = "Low";  // "None", "Low" or "High"
    struct CPU {
      uint32_t overclock = 100;  // percent
      bool fastMath = false;
      bool fastJoypadPolling = false;
    } cpu;
    struct PPU {
      bool fast = true;
      bool deinterlace = true;
      bool noSpriteLimit = false;
      bool noVRAMBlocking = false;
      uint32_t renderCycle = 512;
      struct Mode7 {
        uint32_t scale = 1;
        bool perspective = true;
        bool supersample = false;
        bool mosaic = true;
      } mode7;
    } ppu;
    struct DSP {
      bool fast = true;
      bool cubic = false;
      bool echoShadow = false;
    } dsp;
    struct Coprocessor {
      bool delayedSync = true;
      bool preferHLE = false;
    } coprocessor;
    struct SA1 {
      uint32_t overclock = 100;  // percent
    } sa1;
    struct SuperFX {
      uint32_t overclock = 100;  // percent
    } superfx;
  } hacks;

private:
  // Calls option(key, field) for every option in document order, which is
  // the declaration order but for RenderCycle, listed right after Deinterlace.
  template<typename Self, typename Option> static auto options(Self& self, const Option& option) -> void;
  auto document() const -> molv::Markup::Node;
};

extern Configuration configuration;

}
