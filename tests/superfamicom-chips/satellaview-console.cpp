// The Satellaview base cartridge running on the whole console: the game
// releases the pack's write protection through the MCC, erases a block
// and polls the pack's status until the erase is over.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include <headless/host.hpp>
#include <superfamicom/coprocessor/bsmemory/bsmemory.hpp>
#include <superfamicom/cpu/cpu.hpp>
#include <superfamicom/system/configuration.hpp>

namespace {

using Bytes = std::vector<uint8_t>;

auto text(const std::string& value) -> Bytes { return Bytes(value.begin(), value.end()); }

// Unlocks the pack through the MCC, erases block 0 and waits for bit 7 of
// the status, then sets $7E:0010.
auto program() -> Bytes {
  Bytes rom(0x8000, 0x00);
  uint32_t at = 0;
  for(uint8_t byte : std::initializer_list<uint8_t>{
        0x78, 0x18, 0xfb, 0xe2, 0x30,  // sei; clc; xce; sep #$30
        0xa9, 0x80,                    // lda #$80
        0x8f, 0x00, 0x50, 0x0c,        // sta $0c5000: writes reach the pack
        0x8f, 0x00, 0x50, 0x0d,        // sta $0d5000: its protection off
        0x8f, 0x00, 0x50, 0x0e,        // sta $0e5000: commit
        0xa9, 0x20, 0x8f, 0x00, 0x00, 0x40,  // lda #$20; sta $400000: block erase
        0xa9, 0xd0, 0x8f, 0x00, 0x00, 0x40,  // lda #$d0; sta $400000: confirmed
        0xaf, 0x00, 0x00, 0x40,        // - lda $400000: the status
        0x10, 0xfa,                    //   bpl -
        0xa9, 0x01, 0x8f, 0x10, 0x00, 0x7e,  // lda #$01; sta $7e0010
        0x80, 0xfe,                    // bra *
      }) {
    rom[at++] = byte;
  }
  rom[0x7ffc] = 0x00, rom[0x7ffd] = 0x80;
  return rom;
}

TEST(SatellaviewConsole, AnEraseKeepsTheGameWaitingFor300Milliseconds) {
  Headless::Host host;
  auto memory = [](const char* type, const char* size, const char* content) {
    return std::string("    memory\n      type: ") + type + "\n      size: " + size + "\n      content: " + content + "\n";
  };
  std::string head = "game\n  sha256: 00\n  label:  Pack\n  name:   Pack\n  title:  PACK\n  region: SHVC-BSX-JPN\n";
  host.files[{1, "manifest.qel"}] =
    text(head + "  board:  BS-MCC-RAM\n" + memory("ROM", "0x8000", "Program") + memory("RAM", "0x80000", "Download"));
  host.files[{1, "program.rom"}] = program();
  host.files[{3, "manifest.qel"}] = text(head + "  board\n" + memory("Flash", "0x100000", "Program"));
  host.files[{3, "program.flash"}] = Bytes(0x100000, 0x00);

  SuperFamicom::configuration.hacks.entropy = "None";
  auto& emulator = host.interface();
  ASSERT_TRUE(emulator.load());
  emulator.power();

  auto& done = SuperFamicom::cpu.wram[0x10];
  for(uint32_t frame = 0; frame < 17; frame++) emulator.run();  // 283 ms
  EXPECT_EQ(done, 0);
  EXPECT_EQ(SuperFamicom::bsmemory.data()[0x1234], 0x00);
  EXPECT_TRUE(SuperFamicom::bsmemory.writeEnable);
  for(uint32_t frame = 0; frame < 2; frame++) emulator.run();  // 316 ms
  EXPECT_EQ(done, 1);
  EXPECT_EQ(SuperFamicom::bsmemory.data()[0x1234], 0xff);
  EXPECT_EQ(SuperFamicom::bsmemory.data()[0x10000], 0x00);
  EXPECT_EQ(SuperFamicom::bsmemory.blocks[0].eraseCount, 2u);
}

}
