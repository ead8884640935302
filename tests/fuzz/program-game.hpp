#pragma once

// A game running in the program itself (the global program object with its
// state, movie and file code), for the targets whose input reaches the
// program: a small LoROM game opened from a scratch folder through the
// program's own open, kept open from one input to the next.

#include <cstdio>
#include <string>

#include <frontend/program/program.hpp>
#include <frontend/settings/settings.hpp>
#include <headless/rom-builder.hpp>
#include <superfamicom/cartridge/cartridge.hpp>
#include <superfamicom/interface/interface.hpp>

#include "../frontend-program-core/quiet-shell.hpp"
#include "console.hpp"
#include "scratch.hpp"

namespace Fuzz {

struct ProgramGame {
  explicit ProgramGame(const char* file) : input(file) {}

  ScratchFile input;  // the file the target feeds, beside the game
  std::string gamePath;
  SuperFamicom::Interface emulator;
  tarquil::test::QuietShell shell;
  molv::string hash;

  // The game stays open from one input to the next, unless another target
  // loaded its own into the console meanwhile.
  auto ready() -> bool {
    program.shell = &shell;
    program.emulator = &emulator;
    Emulator::platform = &program;
    if(emulator.loaded() && SuperFamicom::cartridge.hashes()[0] == hash) return true;
    prepare();
    program.gameQueue.append(molv::string{"Auto;", gamePath.c_str()});
    program.openGame();
    if(!emulator.loaded()) return false;
    hash = SuperFamicom::cartridge.hashes()[0];
    return true;
  }

  // The program bound to the scratch folder as its data folder, and the
  // game's file there; the shared console's own games must load anew
  // after this one.
  auto prepare() -> void {
    auto& console = Console::instance();
    console.readyWith = -1;
    console.boots++;
    console.erase("manifest.qel");
    console.erase("program.flash");
    settings = Settings{};
    settings.emulator.hack.entropy = "None";
    settings.emulator.autoSaveMemory.enable = false;
    molv::string root{(input.folder.string() + "/").c_str()};
    dataFolders.program = [root] { return root; };
    dataFolders.local = [root] { return molv::string{root, "local/"}; };
    dataFolders.roaming = [root] { return molv::string{root, "roaming/"}; };
    program.shell = &shell;
    program.emulator = &emulator;
    Emulator::platform = &program;
    std::error_code ignored;
    std::filesystem::create_directories(input.folder, ignored);
    gamePath = (input.folder / "Game.sfc").string();
    auto& bytes = image();
    if(FILE* file = fopen(gamePath.c_str(), "wb")) {
      fwrite(bytes.data(), 1, bytes.size(), file);
      fclose(file);
    }
  }

  // Built once: every input writes the same game.
  static auto image() -> const molv::vector<uint8_t>& {
    static const molv::vector<uint8_t> bytes = [] {
      Headless::LoROMBuilder rom;
      rom.put(0x8000, {0x78, 0x18, 0xfb, 0x80, 0xfe});  // sei; clc; xce; bra *
      return rom.build(0x8000, 0x8000);
    }();
    return bytes;
  }
};

}
