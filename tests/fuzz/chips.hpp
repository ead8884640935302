#pragma once

// Games on chip boards, on the shared console: each is a small synthetic
// program that keeps its chip busy, made a game by the loader's header
// analysis, and a genuine state of it a few frames after its power-on. The
// boards are those that load without firmware from the user: the Super FX,
// the SA-1, the NEC DSP with its built-in DSP-1 program, and the Hitachi
// DSP running its own program from the cartridge ROM, or the built-in Cx4
// program in its place.

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include <headless/medium.hpp>
#include <headless/rom-builder.hpp>
#include <superfamicom/coprocessor/cx4/cx4.hpp>
#include <superfamicom/coprocessor/dsp1/dsp1.hpp>
#include <superfamicom/coprocessor/hitachidsp/hitachidsp.hpp>
#include <superfamicom/coprocessor/sa1/sa1.hpp>
#include <superfamicom/coprocessor/superfx/superfx.hpp>
#include <superfamicom/system/configuration.hpp>

#include "console.hpp"
#include "state.hpp"

namespace Fuzz::Chips {

enum Board : uint8_t { SuperFX, SA1, DSP1, HitachiDSP, Cx4, Boards };

// Bytes from bank 0 offset 0x100 ($8100), where the S-CPU finds what it
// hands to the chip.
inline auto image(uint8_t board) -> molv::vector<uint8_t> {
  Headless::LoROMBuilder rom;
  auto payload = [&](std::initializer_list<uint8_t> bytes) {
    uint32_t offset = 0x100;
    for(uint8_t byte : bytes) rom.at(0, offset++) = byte;
  };
  switch(board) {
  case SuperFX:
    // The GSU's program into its cache, started, waited for, started again.
    rom.put(0x8000, {
      0x78,                          // sei
      0xa9, 0x09, 0x8d, 0x3a, 0x30,  // lda #$09; sta $303a: RAM to the GSU, 4 bits per pixel
      0x9c, 0x38, 0x30,              // stz $3038: screen base 0
      0x9c, 0x37, 0x30,              // stz $3037
      0xa2, 0x00,                    // ldx #0
      0xbd, 0x00, 0x81,              // copy: lda $8100,x
      0x9d, 0x00, 0x31,              // sta $3100,x
      0xe8, 0xe0, 0x30, 0xd0, 0xf5,  // inx; cpx #$30; bne copy
      0x9c, 0x1e, 0x30,              // go: stz $301e
      0x9c, 0x1f, 0x30,              // stz $301f
      0xad, 0x30, 0x30,              // wait: lda $3030
      0x29, 0x20, 0xd0, 0xf9,        // and #$20; bne wait
      0xee, 0x00, 0x00,              // inc $0000
      0x80, 0xee,                    // bra go
    });
    payload({
      0xa0, 0x03,                    // ibt r0,#3
      0x4e,                          // color
      0xa1, 0x00, 0xa2, 0x00,        // ibt r1,#0; ibt r2,#0
      0x4c, 0x4c, 0x4c, 0x4c, 0x4c, 0x4c, 0x4c, 0x4c,  // plot x 8
      0xfc, 0x00, 0x20,              // iwt r12,#$2000
      0xfd, 0x16, 0x00,              // iwt r13,#$0016
      0x01,                          // nop
      0xd3,                          // $16: inc r3
      0x3c, 0x01,                    // loop; nop
      0x3e, 0xa3, 0x82,              // sms ($0104),r3
      0x00, 0x01,                    // stop; nop
    });
    break;
  case SA1:
    // The SA-1's program into I-RAM and the SA-1 let out of reset; it
    // multiplies, reports, and counts for ever.
    rom.put(0x8000, {
      0x78, 0xa2, 0x00,              // sei; ldx #0
      0xa9, 0xff, 0x8d, 0x29, 0x22,  // lda #$ff; sta $2229: I-RAM open
      0xbd, 0x00, 0x81,              // copy: lda $8100,x
      0x9d, 0x00, 0x30,              // sta $3000,x
      0xe8, 0xe0, 0x40, 0xd0, 0xf5,  // inx; cpx #$40; bne copy
      0x9c, 0x03, 0x22,              // stz $2203
      0xa9, 0x30, 0x8d, 0x04, 0x22,  // lda #$30; sta $2204: reset vector $3000
      0x9c, 0x00, 0x22,              // stz $2200: out of reset
      0xad, 0x00, 0x23,              // wait: lda $2300
      0x8d, 0x00, 0x00,              // sta $0000
      0x80, 0xf8,                    // bra wait
    });
    payload({
      0xa9, 0xff, 0x8d, 0x2a, 0x22,  // lda #$ff; sta $222a: I-RAM open
      0x9c, 0x50, 0x22,              // stz $2250: multiply
      0xa9, 0xfe, 0x8d, 0x51, 0x22, 0xa9, 0xff, 0x8d, 0x52, 0x22,  // A = -2
      0xa9, 0x03, 0x8d, 0x53, 0x22, 0x9c, 0x54, 0x22,              // B = 3
      0xad, 0x06, 0x23, 0x8d, 0x00, 0x31,
      0xa9, 0x05, 0x8d, 0x09, 0x22,  // message 5 to the S-CPU
      0xee, 0x10, 0x31,              // $3025: inc $3110
      0x80, 0xfb,                    // bra $3025
    });
    rom.image[0x7fd5] = 0x23;        // SA-1 map
    break;
  case DSP1:
    // Multiplications on the DSP-1 (command 0), one after another.
    rom.put(0x8000, {
      0x78, 0x18, 0xfb,              // sei; clc; xce
      0xa9, 0x00, 0x8f, 0x00, 0x80, 0x30,  // loop: command 0
      0xa9, 0x00, 0x8f, 0x00, 0x80, 0x30,  // 0x4000
      0xa9, 0x40, 0x8f, 0x00, 0x80, 0x30,
      0xa9, 0x00, 0x8f, 0x00, 0x80, 0x30,  // 0x4000
      0xa9, 0x40, 0x8f, 0x00, 0x80, 0x30,
      0xaf, 0x00, 0x80, 0x30, 0x8f, 0x00, 0x01, 0x7e,
      0xaf, 0x00, 0x80, 0x30, 0x8f, 0x01, 0x01, 0x7e,
      0x80, 0xd0,                    // bra loop
    });
    break;
  case HitachiDSP:
  case Cx4:
    // The chip started at 00:9000 over and over; its program stores and halts.
    rom.put(0x8000, {
      0x78, 0x18, 0xfb,              // sei; clc; xce
      0xa9, 0x00, 0x8d, 0x49, 0x7f,  // loop: program address $009000
      0xa9, 0x90, 0x8d, 0x4a, 0x7f,
      0xa9, 0x00, 0x8d, 0x4b, 0x7f,
      0x9c, 0x4d, 0x7f, 0x9c, 0x4e, 0x7f,
      0x9c, 0x4f, 0x7f,              // stz $7f4f: start
      0xad, 0x5e, 0x7f, 0x8d, 0x00, 0x00,  // the status into $0000
      0x80, 0xe0,                    // bra loop
    });
    {
      uint32_t at = 0x1000;
      for(uint16_t word : {0x6405, 0xe060, 0xfc00}) {  // ld A,#5; st A,gpr0; halt
        rom.at(0, at++) = uint8_t(word), rom.at(0, at++) = uint8_t(word >> 8);
      }
    }
    break;
  }
  const uint8_t chipsets[Boards] = {0x15, 0x35, 0x03, 0xf3, 0xf3};
  auto built = rom.build();
  built[0x7fd6] = chipsets[board];
  if(board == SA1) built[0x7fd8] = 0x03;  // 8 KiB of BW-RAM
  if(board == HitachiDSP || board == Cx4) built[0x7fbf] = 0x10;
  return built;
}

struct Game {
  std::string manifest;
  Bytes program;
  bool preferHLE = false;
  Bytes genuine;
  Window window;  // the chip's own fields in the genuine state
};

// What the chip alone puts into a state.
template<typename Chip> auto serialized(Chip& chip) -> Bytes {
  molv::serializer sizing;
  chip.serialize(sizing);
  molv::serializer saving(sizing.size());
  chip.serialize(saving);
  return Bytes(saving.data(), saving.data() + saving.size());
}

// The chip's part of the state, found by its bytes: the registers and
// memories of the running chip as the state holds them. The Super FX's
// RAM, which ends its part, is left out.
inline auto window(uint8_t board, const Bytes& state) -> Window {
  Bytes chip;
  uint32_t memory = 0;
  switch(board) {
  case SuperFX: chip = serialized(SuperFamicom::superfx), memory = SuperFamicom::superfx.ram.size(); break;
  case SA1: chip = serialized(SuperFamicom::sa1); break;
  case DSP1: chip = serialized(SuperFamicom::dsp1); break;
  case HitachiDSP: chip = serialized(SuperFamicom::hitachidsp); break;
  case Cx4: chip = serialized(SuperFamicom::cx4); break;
  }
  auto found = std::find_end(state.begin(), state.end(), chip.begin(), chip.end());
  if(chip.size() <= memory || found == state.end()) abort();
  return {uint32_t(found - state.begin()), uint32_t(chip.size()) - memory};
}

inline auto game(uint8_t board) -> Game& {
  static Game games[Boards];
  auto& game = games[board];
  if(game.manifest.empty()) {
    GameRecords::SuperFamicomGame record;
    if(!Headless::loadSuperFamicom(record, image(board), "chip.sfc")) abort();
    game.manifest.assign(record.manifest.data(), record.manifest.size());
    game.program.assign(record.program.data(), record.program.data() + record.program.size());
    game.preferHLE = board == Cx4;
  }
  return game;
}

// The board's game running, and its genuine state taken a few frames in.
inline auto genuine(uint8_t board) -> const Bytes& {
  static int current = -1;
  auto& console = Console::instance();
  auto& chosen = game(board);
  auto& manifest = console.file("manifest.qel");
  // Another target loads its own game, and its manifest with it.
  if(current == board && console.readyWith == -1 && console.emulator.loaded() &&
     std::string(manifest.begin(), manifest.end()) == chosen.manifest &&
     SuperFamicom::configuration.hacks.coprocessor.preferHLE == chosen.preferHLE) {
    return chosen.genuine;
  }
  current = -1;
  console.insert(chosen.manifest, chosen.program);
  if(!console.boot(true, chosen.preferHLE)) abort();
  for(uint32_t frame = 0; frame < 4; frame++) console.emulator.run();
  auto taken = console.emulator.serialize(true);
  if(!taken.size()) abort();
  chosen.genuine.assign(taken.data(), taken.data() + taken.size());
  chosen.window = window(board, chosen.genuine);
  current = board;
  return chosen.genuine;
}

// The board's genuine state with patches (see patched()) whose window is
// the chip's part, loaded and run for a frame, then the genuine state again.
inline auto loadPatchedState(uint8_t board, const uint8_t* data, size_t size) -> void {
  auto& original = genuine(board);
  auto state = patched(original, data, size, game(board).window);
  loadThenRestore(state.data(), state.size(), original);
}

}
