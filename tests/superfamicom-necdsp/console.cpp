// NEC DSP boards on the whole console: the S-CPU talks to the chip through
// the bus while both run, with synthetic firmware on the chip and with the
// built-in DSP-1 program.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <headless/host.hpp>
#include <headless/rom-builder.hpp>
#include <superfamicom/cartridge/cartridge.hpp>
#include <superfamicom/coprocessor/necdsp/necdsp.hpp>

namespace {

using Bytes = std::vector<uint8_t>;

struct Console : ::testing::Test {
  Headless::Host host;
  SuperFamicom::Interface& console = host.interface();

  void TearDown() override {
    if(console.loaded()) console.unload();
    console.configure("Hacks/Coprocessor/PreferHLE", "false");
  }

  // A LoROM game whose header names the DSP chip set, with the given code
  // at the reset vector; title chooses the manifest's DSP identifier.
  auto insert(std::initializer_list<uint8_t> code, const char* title = nullptr) -> void {
    Headless::LoROMBuilder rom;
    rom.put(0x8000, code);
    auto image = rom.build();
    image[0x7fd6] = 0x03;  // ROM and DSP
    if(title) {
      std::string text = title;
      text.resize(21, ' ');
      for(uint32_t n = 0; n < 21; n++) image[0x7fc0 + n] = uint8_t(text[n]);
    }
    ASSERT_TRUE(host.insert(image, "game.sfc"));
  }
  auto boot() -> bool {
    if(!console.load()) return false;
    console.power();
    for(int frame = 0; frame < 4; frame++) console.run();
    return true;
  }
  auto wram(uint32_t address) -> uint8_t { return console.read(0x7e0000 + address); }
};

// 65816 code: wait for the chip's request bit, hand it a word, wait, read
// the answer back into work RAM $0100-$0101.
const std::initializer_list<uint8_t> echoProgram = {
  0x78, 0x18, 0xfb,              // sei; clc; xce
  0xaf, 0x00, 0xc0, 0x30,        // wait: lda $30c000 (status)
  0x10, 0xfa,                    //       bpl wait
  0xa9, 0x34, 0x8f, 0x00, 0x80, 0x30,  // lda #$34; sta $308000
  0xa9, 0x12, 0x8f, 0x00, 0x80, 0x30,  // lda #$12; sta $308000
  0xaf, 0x00, 0xc0, 0x30,        // wait: lda $30c000
  0x10, 0xfa,                    //       bpl wait
  0xaf, 0x00, 0x80, 0x30, 0x8f, 0x00, 0x01, 0x7e,  // lda $308000; sta $7e0100
  0xaf, 0x00, 0x80, 0x30, 0x8f, 0x01, 0x01, 0x7e,  // lda $308000; sta $7e0101
  0x80, 0xfe,                    // bra *
};

// The chip's side: ask for a word, add one, give it back, start again.
auto echoFirmware() -> Bytes {
  const uint32_t words[] = {
    3u << 22 | 0x0000 << 6 | 6,   // ld $0000, dr (rqm: data wanted)
    2u << 22 | 0x0be << 13 | 1 << 2,  // jrqm 1: until the S-CPU wrote both bytes
    0u << 22 | 9 << 4 | 1,        // mov drnf, a
    0u << 22 | 1 << 20 | 9 << 16, // inc a
    0u << 22 | 1 << 4 | 6,        // mov a, dr (rqm: answer ready)
    2u << 22 | 0x0be << 13 | 5 << 2,  // jrqm 5: until the S-CPU read both bytes
    2u << 22 | 0x100 << 13 | 0 << 2,  // ljmp 0
  };
  Bytes program(2048 * 3, 0);
  for(uint32_t n = 0; n < std::size(words); n++) {
    program[n * 3 + 0] = uint8_t(words[n]);
    program[n * 3 + 1] = uint8_t(words[n] >> 8);
    program[n * 3 + 2] = uint8_t(words[n] >> 16);
  }
  return program;
}

TEST_F(Console, TheChipRunsSuppliedFirmware) {
  insert(echoProgram);
  host.files[{1, "upd7725.program.rom"}] = echoFirmware();
  host.files[{1, "upd7725.data.rom"}] = Bytes(2048, 0);
  ASSERT_TRUE(boot());
  EXPECT_TRUE(SuperFamicom::cartridge.has.NECDSP);
  EXPECT_FALSE(SuperFamicom::cartridge.has.DSP1);
  EXPECT_EQ(wram(0x100), 0x35);
  EXPECT_EQ(wram(0x101), 0x12);
  EXPECT_EQ(SuperFamicom::necdsp.firmware().size(), 8192u);
  EXPECT_EQ(SuperFamicom::necdsp.firmware()[0], 0x06);

  // A synchronized state round trip keeps the chip where it was.
  auto state = console.serialize(true);
  ASSERT_GT(state.size(), 0u);
  state.setMode(molv::serializer::Load);
  EXPECT_TRUE(console.unserialize(state));
}

// The built-in DSP-1: command 0x00 multiplies two words.
const std::initializer_list<uint8_t> multiplyProgram = {
  0x78, 0x18, 0xfb,
  0xa9, 0x00, 0x8f, 0x00, 0x80, 0x30,  // command 0x00
  0xa9, 0x00, 0x8f, 0x00, 0x80, 0x30,  // 0x4000
  0xa9, 0x40, 0x8f, 0x00, 0x80, 0x30,
  0xa9, 0x00, 0x8f, 0x00, 0x80, 0x30,  // 0x4000
  0xa9, 0x40, 0x8f, 0x00, 0x80, 0x30,
  0xaf, 0x00, 0x80, 0x30, 0x8f, 0x00, 0x01, 0x7e,
  0xaf, 0x00, 0x80, 0x30, 0x8f, 0x01, 0x01, 0x7e,
  0x80, 0xfe,
};

// The DSP-3 game's header title, in the header's half-width katakana.
const char* const dsp3Title = "SD\xb6\xde\xdd\xc0\xde\xd1GX";

TEST_F(Console, DecisionBetweenFirmwareAndBuiltInPrograms) {
  struct Case {
    bool files;
    bool preferHLE;
    const char* title;  // decides the manifest's identifier
    bool necdsp, dsp1, loads;
    const char* report;
  };
  const Case cases[] = {
    {true, false, nullptr, true, false, true, nullptr},         // DSP1B: the chip
    {true, true, nullptr, false, true, true, nullptr},          // DSP1B matches "identifier: DSP1"
    {false, false, nullptr, false, true, true, nullptr},
    {false, false, dsp3Title, false, false, false, "DSP3"},  // no built-in DSP-3
    {true, true, dsp3Title, true, false, true, nullptr},
  };
  for(auto& item : cases) {
    SCOPED_TRACE(std::string(item.title ? "DSP3" : "DSP1B") + (item.files ? " files" : "") +
                 (item.preferHLE ? " PreferHLE" : ""));
    host.clearRequests();
    insert(multiplyProgram, item.title);
    if(item.files) {
      host.files[{1, "upd7725.program.rom"}] = echoFirmware();
      host.files[{1, "upd7725.data.rom"}] = Bytes(2048, 0);
    }
    console.configure("Hacks/Coprocessor/PreferHLE", item.preferHLE ? "true" : "false");
    EXPECT_EQ(console.load(), item.loads);
    EXPECT_EQ(SuperFamicom::cartridge.has.NECDSP, item.necdsp);
    EXPECT_EQ(SuperFamicom::cartridge.has.DSP1, item.dsp1);
    if(item.report) {
      auto asked = host.opened(item.report);
      ASSERT_EQ(asked.size(), 1u);
      EXPECT_TRUE(asked[0].required);
      EXPECT_EQ(asked[0].id, 0u);
    }
    if(console.loaded()) console.unload();
  }
}

TEST_F(Console, TheBuiltInDSP1Multiplies) {
  insert(multiplyProgram);
  ASSERT_TRUE(boot());
  ASSERT_TRUE(SuperFamicom::cartridge.has.DSP1);
  EXPECT_EQ(wram(0x100), 0x00);
  EXPECT_EQ(wram(0x101), 0x20);
  EXPECT_EQ(std::string(console.title().data()).substr(0, 6), "[HLE] ");
  auto state = console.serialize(true);
  ASSERT_GT(state.size(), 0u);
  state.setMode(molv::serializer::Load);
  EXPECT_TRUE(console.unserialize(state));
}

}
