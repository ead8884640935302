#pragma once

// A whole console for the system tests: a hand-made LoROM game served by
// the headless host, which keeps every picture and counts the sound frames. The game turns
// the screen on over a red backdrop, hands the sound CPU a two-byte program
// (a branch to itself, at $0200) through its boot program's upload protocol,
// then on every NMI counts frames at $7E:0010 and makes that count the
// backdrop's low colour byte, so consecutive pictures differ. Its main loop
// copies the sound CPU's ports 0 and 1 to $7E:0030-0031 and counts at
// $7E:0020.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include <headless/host.hpp>
#include <superfamicom/system/configuration.hpp>
#include <superfamicom/system/system.hpp>

namespace system_test {

using Bytes = std::vector<uint8_t>;

// The game's ROM: 32 KiB seen at $8000-$FFFF of bank 0.
struct Game {
  static constexpr uint32_t Reset = 0x8000;
  static constexpr uint32_t NMI = 0x8100;
  static constexpr uint32_t Unused = 0xc000;  // never executed; cheat target

  Game() : rom(0x8000, 0x00) {
    put(Reset, {
      0x78,              // sei
      0x18, 0xfb,        // clc; xce: native mode
      0xe2, 0x30,        // sep #$30: 8-bit registers
      0xa9, 0x8f,        // lda #$8f
      0x8d, 0x00, 0x21,  // sta $2100: forced blank
      0x9c, 0x21, 0x21,  // stz $2121: colour 0
      0xa9, 0x1f,        // lda #$1f
      0x8d, 0x22, 0x21,  // sta $2122: red
      0x9c, 0x22, 0x21,  // stz $2122
      0xa9, 0x0f,        // lda #$0f
      0x8d, 0x00, 0x21,  // sta $2100: screen on, full brightness
      // The boot program's signature, then a block of two bytes to $0200.
      0xa9, 0xaa,        // lda #$aa
      0xcd, 0x40, 0x21,  // - cmp $2140
      0xd0, 0xfb,        //   bne -
      0xa9, 0x00,        // lda #$00
      0x8d, 0x42, 0x21,  // sta $2142
      0xa9, 0x02,        // lda #$02
      0x8d, 0x43, 0x21,  // sta $2143: to $0200
      0xa9, 0x01,        // lda #$01
      0x8d, 0x41, 0x21,  // sta $2141: a block
      0xa9, 0xcc,        // lda #$cc
      0x8d, 0x40, 0x21,  // sta $2140: the first key
      0xcd, 0x40, 0x21,  // - cmp $2140
      0xd0, 0xfb,        //   bne -
      0xa9, 0x2f,        // lda #$2f: bra
      0x8d, 0x41, 0x21,  // sta $2141
      0x9c, 0x40, 0x21,  // stz $2140: byte 0
      0xa9, 0x00,        // lda #$00
      0xcd, 0x40, 0x21,  // - cmp $2140
      0xd0, 0xfb,        //   bne -
      0xa9, 0xfe,        // lda #$fe: to itself
      0x8d, 0x41, 0x21,  // sta $2141
      0xa9, 0x01,        // lda #$01
      0x8d, 0x40, 0x21,  // sta $2140: byte 1
      0xcd, 0x40, 0x21,  // - cmp $2140
      0xd0, 0xfb,        //   bne -
      // Jump there: address $0200, port 1 zero, a new key.
      0x9c, 0x42, 0x21,  // stz $2142
      0xa9, 0x02,        // lda #$02
      0x8d, 0x43, 0x21,  // sta $2143
      0x9c, 0x41, 0x21,  // stz $2141
      0xa9, 0x03,        // lda #$03
      0x8d, 0x40, 0x21,  // sta $2140
      0xcd, 0x40, 0x21,  // - cmp $2140
      0xd0, 0xfb,        //   bne -
      0xa9, 0x80,        // lda #$80
      0x8d, 0x00, 0x42,  // sta $4200: NMI on
      // loop:
      0xe6, 0x20,        // inc $20
      0xad, 0x40, 0x21,  // lda $2140
      0x85, 0x30,        // sta $30
      0xad, 0x41, 0x21,  // lda $2141
      0x85, 0x31,        // sta $31
      0x80, 0xf2,        // bra loop
    });
    put(NMI, {
      0x48,              // pha
      0xad, 0x10, 0x42,  // lda $4210: acknowledge
      0xe6, 0x10,        // inc $10
      0x9c, 0x21, 0x21,  // stz $2121
      0xa5, 0x10,        // lda $10
      0x8d, 0x22, 0x21,  // sta $2122
      0x9c, 0x22, 0x21,  // stz $2122
      0x68,              // pla
      0x40,              // rti
    });
    put(Unused, {0x5a});
    vector(0xffea, NMI);    // native NMI
    vector(0xfffc, Reset);  // emulation reset
  }

  auto put(uint32_t address, std::initializer_list<uint8_t> bytes) -> void {
    for(auto byte : bytes) rom[address++ & 0x7fff] = byte;
  }
  auto vector(uint32_t address, uint32_t target) -> void { put(address, {uint8_t(target), uint8_t(target >> 8)}); }

  auto manifest() const -> std::string {
    return "game\n"
           "  sha256: " + sha256 + "\n"
           "  label:  " + label + "\n"
           "  name:   " + label + "\n"
           "  title:  " + title + "\n"
           "  region: " + region + "\n"
           "  board:  " + board + "\n"
           "    memory\n"
           "      type: ROM\n"
           "      size: 0x8000\n"
           "      content: Program\n" +
           (saveRAM ? "    memory\n"
                      "      type: RAM\n"
                      "      size: 0x2000\n"
                      "      content: Save\n" : "");
  }

  Bytes rom;
  std::string sha256 = "00112233";
  std::string label = "System Test";
  std::string title = "SYSTEM TEST";
  std::string region = "SHVC-SYST-JPN";
  std::string board = "SHVC-1A0N-01";
  bool saveRAM = false;
};

using Picture = Headless::Frame;

// The console with the test game in it, not yet loaded. Every test starts
// from the default options but for entropy None, so runs are reproducible.
struct Console : testing::Test {
  void SetUp() override {
    SuperFamicom::configuration.reset();
    SuperFamicom::configuration.hacks.entropy = "None";
    host.keepEveryFrame = true;
    for(uint32_t port = 0; port < 3; port++) emulator.connect(port, port < 2 ? 1 : 0);
    insert();
  }

  void TearDown() override {
    emulator.unload();
    emulator.setRunAhead(false);
    emulator.setFrameSkip(0);
    SuperFamicom::system.synchronizeLimit = SuperFamicom::System::DefaultSynchronizeLimit;
    SuperFamicom::configuration.reset();
  }

  // Serves the game from memory.
  auto insert() -> void {
    auto text = game.manifest();
    host.files[{1, "manifest.qel"}] = Bytes(text.begin(), text.end());
    host.files[{1, "program.rom"}] = game.rom;
  }

  // Loads and powers the game with the options as they are now.
  auto boot() -> void {
    insert();
    ASSERT_TRUE(emulator.load());
    emulator.power();
  }

  auto run(uint32_t frames) -> void {
    for(uint32_t n = 0; n < frames; n++) emulator.run();
  }

  // The pictures of the next |frames| frames.
  auto record(uint32_t frames) -> std::vector<Picture> {
    auto first = host.frames().size();
    run(frames);
    return {host.frames().begin() + first, host.frames().end()};
  }

  // The names of the files asked for to be written, in order.
  auto written() const -> std::vector<std::string> {
    std::vector<std::string> names;
    for(auto& request : host.requests()) if(request.write) names.push_back(request.name);
    return names;
  }

  auto wram(uint32_t address) -> uint8_t { return emulator.read(0x7e0000 + address); }

  Game game;
  Headless::Host host;
  SuperFamicom::Interface& emulator = host.interface();
};

// The colour that the game's NMI sets for a frame count: the count as the
// low byte, so red takes its low five bits and green its top three.
inline auto backdrop(uint8_t count) -> uint16_t { return count; }

}
