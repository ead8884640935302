#pragma once

// GameRecords: what the program keeps of each medium of the loaded game: the
// base Super Famicom cartridge and the media in its slots (a Game Boy
// cartridge in the Super Game Boy, a BS Memory pack, two Sufami Turbo
// cartridges). The loaders fill them, the file service reads them, and every
// load starts from empty records, so that nothing of an earlier, failed or
// cancelled load (its flags, a slot medium's location) leaks into the next.

#include <cstdint>

#include <molv/markup.hpp>
#include <molv/string.hpp>
#include <molv/vector.hpp>

struct GameRecords {
  struct Game {
    molv::string option;         // the load option chosen ("Auto", "NTSC", "PAL")
    molv::string location;       // file or folder ("/" at the end); empty: not loaded
    molv::string manifest;       // qel text
    molv::Markup::Node document; // the manifest parsed
    bool patched = false;        // an IPS or BPS patch changed the bytes
    bool verified = false;       // the manifest came from a game database
  };

  struct SuperFamicomGame : Game {
    molv::string title;   // from the ROM header
    molv::string region;  // "NTSC" or "PAL"
    molv::vector<uint8_t> program;
    molv::vector<uint8_t> data;
    molv::vector<uint8_t> expansion;
    molv::vector<uint8_t> firmware;  // coprocessor programs behind the ROM
  };

  // The slot media: each keeps its whole image as program.
  struct GameBoyGame : Game { molv::vector<uint8_t> program; };
  struct BSMemoryGame : Game { molv::vector<uint8_t> program; };
  struct SufamiTurboGame : Game { molv::vector<uint8_t> program; };

  // Every record replaced by a freshly constructed one, releasing the old
  // manifests and bytes. Called before every load and after every close.
  auto reset() -> void;

  // The location that names the loaded game's own files (cheats, states,
  // screenshots): the Game Boy cartridge's while one plays through the Super
  // Game Boy, else the base cartridge's; empty when nothing is loaded.
  auto gameLocation(bool loaded) const -> molv::string;

  SuperFamicomGame superFamicom;
  GameBoyGame gameBoy;
  BSMemoryGame bsMemory;
  SufamiTurboGame sufamiTurboA;
  SufamiTurboGame sufamiTurboB;
};
