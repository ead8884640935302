#pragma once

// The console for the targets that go through the emulator's interface: the
// headless host serves a game from memory (its manifest, a program ROM, the
// board database and the sound CPU's boot program). It takes no writes, so
// that no input leaves a file behind for the next, and it grants every
// medium the game's own files. The console is one set of global objects, so
// there is one of these.

#include <cstdint>
#include <string>
#include <vector>

#include <headless/host.hpp>
#include <superfamicom/system/configuration.hpp>

namespace Fuzz {

using Bytes = std::vector<uint8_t>;

// Whether this input runs its frames. A frame costs many times the rest of
// an input, so under libFuzzer one input in FrameEvery runs them; the first
// always does, so that an input run alone (a finding) runs its frames. The
// regression run runs every one.
inline constexpr uint32_t FrameEvery = 16;
inline auto frameTurn() -> bool {
#if defined(TARQUIL_FUZZ_ENTRY)
  static uint64_t turns = 0;
  return turns++ % FrameEvery == 0;
#else
  return true;
#endif
}

struct Console {
  static auto instance() -> Console& {
    static Console console;
    return console;
  }

  // A LoROM program that lights the screen over a changing backdrop,
  // enables the NMI and spins, so a frame goes through every unit.
  static auto program() -> Bytes {
    Bytes rom(0x8000, 0);
    auto put = [&](uint32_t address, std::initializer_list<uint8_t> bytes) {
      for(auto byte : bytes) rom[address++ & 0x7fff] = byte;
    };
    put(0x8000, {
      0x78, 0x18, 0xfb, 0xe2, 0x30,  // sei; clc; xce; sep #$30
      0xa9, 0x01, 0x8d, 0x05, 0x21,  // lda #$01; sta $2105: mode 1
      0xa9, 0x1f, 0x8d, 0x2c, 0x21,  // lda #$1f; sta $212c: every layer on
      0xa9, 0x0f, 0x8d, 0x00, 0x21,  // lda #$0f; sta $2100: screen on
      0xa9, 0x81, 0x8d, 0x00, 0x42,  // lda #$81; sta $4200: NMI and controllers
      0xe6, 0x20, 0x80, 0xfc,        // loop: inc $20; bra loop
    });
    put(0x8100, {
      0xad, 0x10, 0x42,              // lda $4210
      0xe6, 0x10, 0xa5, 0x10,        // inc $10; lda $10
      0x8d, 0x22, 0x21,              // sta $2122
      0x40,                          // rti
    });
    put(0xffea, {0x00, 0x81});
    put(0xfffc, {0x00, 0x80});
    return rom;
  }

  static auto manifest() -> std::string {
    return "game\n"
           "  sha256: 00\n"
           "  label:  Fuzz\n"
           "  name:   Fuzz\n"
           "  title:  FUZZ\n"
           "  region: SHVC-FUZZ-JPN\n"
           "  board:  SHVC-1A3B-20\n"
           "    memory\n"
           "      type: ROM\n"
           "      size: 0x8000\n"
           "      content: Program\n"
           "    memory\n"
           "      type: RAM\n"
           "      size: 0x2000\n"
           "      content: Save\n";
  }

  Console() {
    host.keepFrames = false;
    host.keepSamples = false;
    host.refuseWrites = true;
    host.answer = Emulator::Platform::Load{true, Emulator::Medium::SuperFamicom, "Auto"};
    insert(manifest(), program());
  }

  auto insert(const std::string& manifestText, const Bytes& rom) -> void {
    readyWith = -1;
    file("manifest.qel") = Bytes(manifestText.begin(), manifestText.end());
    file("program.rom") = rom;
  }
  // A file of the game, by name.
  auto file(const std::string& name) -> Bytes& { return host.files[{Emulator::Medium::SuperFamicom, name}]; }
  auto erase(const std::string& name) -> void { host.files.erase({Emulator::Medium::SuperFamicom, name}); }
  auto has(const std::string& name) const -> bool { return host.files.count({Emulator::Medium::SuperFamicom, name}); }

  // The inserted game with the given renderer, from its power-on; with
  // preferHLE the built-in programs stand in for the chips that have them.
  auto boot(bool fast, bool preferHLE = false) -> bool {
    boots++;
    emulator.unload();
    host.forget();
    SuperFamicom::configuration.reset();
    SuperFamicom::configuration.hacks.entropy = "None";
    SuperFamicom::configuration.hacks.ppu.fast = fast;
    SuperFamicom::configuration.hacks.coprocessor.preferHLE = preferHLE;
    for(uint32_t port = 0; port < 3; port++) emulator.connect(port, port < 2 ? 1 : 0);
    if(!emulator.load()) return false;
    emulator.power();
    return true;
  }

  // The default game running with the given renderer, a few frames after
  // its power-on, and a genuine state taken there.
  auto ready(bool fast) -> bool {
    if(readyWith == int(fast) && emulator.loaded()) return true;
    readyWith = -1;
    insert(manifest(), program());
    if(!boot(fast)) return false;
    for(uint32_t frame = 0; frame < 3; frame++) emulator.run();
    auto state = emulator.serialize(true);
    if(!state.size()) return false;
    genuine.assign(state.data(), state.data() + state.size());
    readyWith = int(fast);
    return true;
  }

  Bytes genuine;
  int readyWith = -1;  // the renderer of ready(), -1 for none
  uint64_t boots = 0;  // a new count is another machine
  Headless::Host host;
  SuperFamicom::Interface& emulator = host.interface();
};

}
