#pragma once

// The console for the targets that go through the emulator's interface: a
// host that serves a game from memory (its manifest, a program ROM, the
// board database and the sound CPU's boot program) and drops the output.
// The console is one set of global objects, so there is one of these.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <emulator/platform.hpp>
#include <molv/vfs/memory-file.hpp>
#include <superfamicom/cartridge/boards.hpp>
#include <superfamicom/interface/interface.hpp>
#include <superfamicom/smp/ipl.hpp>
#include <superfamicom/system/configuration.hpp>

namespace Fuzz {

using Bytes = std::vector<uint8_t>;

struct Console : Emulator::Platform {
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
    previous = Emulator::platform;
    Emulator::platform = this;
    auto database = SuperFamicom::boardDatabase();
    files["boards.qel"] = Bytes(database.begin(), database.end());
    files["ipl.rom"] = Bytes(SuperFamicom::IPLROM, SuperFamicom::IPLROM + 64);
    insert(manifest(), program());
  }

  ~Console() {
    emulator.unload();
    Emulator::platform = previous;
  }

  auto insert(const std::string& manifestText, const Bytes& rom) -> void {
    readyWith = -1;
    files["manifest.qel"] = Bytes(manifestText.begin(), manifestText.end());
    files["program.rom"] = rom;
  }

  // The inserted game with the given renderer, from its power-on; with
  // preferHLE the built-in programs stand in for the chips that have them.
  auto boot(bool fast, bool preferHLE = false) -> bool {
    boots++;
    emulator.unload();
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

  auto open(uint32_t id, const molv::string& name, molv::vfs::file::mode mode, bool)
    -> molv::shared_pointer<molv::vfs::file> override {
    (void)id;
    if(mode == molv::vfs::file::mode::write) return {};
    auto found = files.find(name.data());
    if(found == files.end()) return {};
    return molv::vfs::memory::file::open(found->second.data(), found->second.size());
  }

  auto load(uint32_t id, const molv::string&, const molv::string&, const molv::vector<molv::string>&) -> Load override {
    return {true, id, "Auto"};
  }

  std::map<std::string, Bytes> files;
  Bytes genuine;
  int readyWith = -1;  // the renderer of ready(), -1 for none
  uint64_t boots = 0;  // a new count is another machine
  SuperFamicom::Interface emulator;
  Emulator::Platform* previous = nullptr;
};

}
