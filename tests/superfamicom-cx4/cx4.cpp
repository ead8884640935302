// The built-in Cx4 program through its register window, over a console bus
// whose bank 0x40 is a test ROM the commands read their models from.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include <molv/serializer.hpp>
#include <superfamicom/coprocessor/cx4/cx4.hpp>
#include <superfamicom/cpu/cpu.hpp>
#include <superfamicom/memory/bus.hpp>

namespace {

using SuperFamicom::cx4;
using SuperFamicom::Cx4;

struct Cx4Program : testing::Test {
  void SetUp() override {
    SuperFamicom::bus.reset();
    SuperFamicom::bus.map([this](uint32_t address, uint8_t) { return rom[address & 0xffff]; },
                          [](uint32_t, uint8_t) {}, "40:0000-ffff", 0, 0, 0);
    cx4.power();
  }
  void TearDown() override { SuperFamicom::bus.reset(); }

  auto w(uint32_t address, uint8_t data) -> void { cx4.write(address, data); }
  auto r(uint32_t address) -> uint8_t { return cx4.read(address, 0); }
  auto setR(uint32_t n, uint32_t value) -> void {
    for(uint32_t b = 0; b < 3; b++) w(0x1f80 + 3 * n + b, uint8_t(value >> 8 * b));
  }
  auto getR(uint32_t n) -> uint32_t { return cx4.ldr(n); }
  auto setWord(uint32_t address, uint16_t value) -> void { w(address, uint8_t(value)), w(address + 1, uint8_t(value >> 8)); }

  std::vector<uint8_t> rom = std::vector<uint8_t>(0x10000, 0);
};

TEST_F(Cx4Program, Tables) {
  EXPECT_EQ(Cx4::sineTable[1], 804u);
  EXPECT_EQ(Cx4::sineTable[64], 46340u);
  EXPECT_EQ(Cx4::sineTable[127], 65531u);
  EXPECT_EQ(Cx4::sineTable[128], 0u);
  EXPECT_EQ(Cx4::sineTable[129], 0xfffcdbu);
  EXPECT_EQ(Cx4::sineTable[255], 0xff0004u);
  EXPECT_EQ(Cx4::sineTable[199], 0xff3c1eu);
  EXPECT_EQ(Cx4::sineTable[239], 0xff058du);
  EXPECT_EQ(Cx4::cosine512[0], 32767);
  EXPECT_EQ(Cx4::cosine512[256], -32767);
}

TEST_F(Cx4Program, Window) {
  SuperFamicom::cpu.busData = 0x5a;
  w(0x1000, 0x12);
  EXPECT_EQ(r(0x1000), 0x5a) << "between RAM and registers: the S-CPU's data bus";
  w(0x0bff, 0x34);
  EXPECT_EQ(r(0x2bff), 0x34) << "addresses repeat every 0x2000";
  w(0x1f20, 0x77);
  EXPECT_EQ(r(0x1f20), 0x77);
}

TEST_F(Cx4Program, TestCommandAndDispatch) {
  w(0x1f4d, 0x0e);
  w(0x1f4f, 0x08);
  EXPECT_EQ(r(0x1f80), 0x02);
  // 0x01 with the test sub-command set still runs command 0x01 (it clears 0x300 on).
  cx4.ram[0x400] = 0x99;
  w(0x1f4f, 0x01);
  EXPECT_EQ(cx4.ram[0x400], 0);
}

TEST_F(Cx4Program, TransferEndingOnTheCommandRegisterRunsTheCommand) {
  rom[0x100] = 0x00, rom[0x101] = 0x00, rom[0x102] = 0x89;  // to 1f4d, 1f4e, 1f4f
  for(auto [reg, value] : std::initializer_list<std::pair<uint32_t, uint8_t>>{
        {0x1f40, 0x00}, {0x1f41, 0x01}, {0x1f42, 0x40}, {0x1f43, 3}, {0x1f44, 0}, {0x1f45, 0x4d}, {0x1f46, 0x1f}}) {
    w(reg, value);
  }
  w(0x1f47, 0);
  EXPECT_EQ(getR(0), 0x054336u);
  EXPECT_EQ(getR(1), 0xffffffu);
}

// A transfer that writes its own trigger register never recurses: the byte
// is stored and the trigger runs once more afterwards, and no more.
TEST_F(Cx4Program, TransferOntoItsOwnTriggerIsBounded) {
  for(uint32_t n = 0; n < 0x100; n++) rom[0x1f00 + n] = uint8_t(n);
  rom[0x1f40] = 0x40, rom[0x1f41] = 0x1f, rom[0x1f42] = 0x40, rom[0x1f43] = 0x08, rom[0x1f44] = 0;
  rom[0x1f45] = 0x40, rom[0x1f46] = 0x1f;
  for(uint32_t n = 0x40; n < 0x47; n++) w(0x1f00 + n, rom[0x1f00 + n]);
  w(0x1f47, 0);  // copies 40:1f40-1f47 over the registers, its own trigger last
  EXPECT_EQ(r(0x1f47), 0x47);
  EXPECT_EQ(r(0x1f43), 0x08);

  // Disintegrate's clearing writes run over the trigger registers too.
  w(0x1f89, 0xff);
  w(0x1f8c, 0x40);  // (255 x 64) / 2 clears wrap through 0x1f47 and 0x1f4f
  w(0x1f4d, 0x0b);
  w(0x1f4f, 0x00);
  EXPECT_EQ(r(0x1f4f), 0x00);
}

TEST_F(Cx4Program, Arithmetic) {
  setR(0, 0x000040);
  setR(1, 0x000100);
  w(0x1f4f, 0x10);
  EXPECT_EQ(getR(0), 0x40u) << "the sine index";
  EXPECT_EQ(getR(4), 0x40u);

  setR(0, 0xffffff);  // -1 x 2
  setR(1, 0x000002);
  w(0x1f4f, 0x25);
  EXPECT_EQ(getR(0), 0xfffffeu);
  EXPECT_EQ(getR(1), 0xffffffu);

  setR(0, 0x001000);
  w(0x1f4f, 0x54);
  EXPECT_EQ(getR(1), 0x000000u);
  EXPECT_EQ(getR(2), 0x000001u);

  for(uint32_t n = 0; n < 0x800; n++) cx4.ram[n] = 1;
  w(0x1f4f, 0x40);
  EXPECT_EQ(getR(0), 0x800u);

  cx4.r0 = 0x1234;
  w(0x1f4f, 0x89);
  EXPECT_EQ(cx4.r0, 0x1234u) << "only the registers change";
}

TEST_F(Cx4Program, Vectors) {
  setWord(0x1f80, 0);
  setWord(0x1f83, 0);
  w(0x1f4f, 0x1f);
  EXPECT_EQ(cx4.readw(0x1f86), 0x0180);
  setWord(0x1f83, 5);
  w(0x1f4f, 0x1f);
  EXPECT_EQ(cx4.readw(0x1f86), 0x0080);

  setWord(0x1f80, 3);
  setWord(0x1f83, 4);
  w(0x1f4f, 0x15);
  EXPECT_EQ(cx4.readw(0x1f80), 5);

  // Set vector length of a zero vector gives 0, not a division by zero.
  setWord(0x1f80, 0);
  setWord(0x1f83, 0);
  setWord(0x1f86, 100);
  w(0x1f4f, 0x0d);
  EXPECT_EQ(cx4.readw(0x1f89), 0);
  EXPECT_EQ(cx4.readw(0x1f8c), 0);

  setWord(0x1f81, 0x100);
  setWord(0x1f83, 0);
  w(0x1f4f, 0x05);
  EXPECT_EQ(cx4.readw(0x1f80), 0) << "propulsion with no divisor";
}

TEST_F(Cx4Program, Trapezoid) {
  setWord(0x1f83, 0);
  setWord(0x1f89, 2);  // y starts at -2
  w(0x1f4f, 0x22);
  EXPECT_EQ(cx4.ram[0x800], 1);
  EXPECT_EQ(cx4.ram[0x900], 0);
  EXPECT_EQ(cx4.ram[0x801], 1);
  EXPECT_EQ(cx4.ram[0x901], 0);
  // Angles of 128 (cosine 0) give the extreme slope; the products wrap.
  setWord(0x1f8c, 128);
  setWord(0x1f8f, 128);
  setWord(0x1f89, 0);
  w(0x1f4f, 0x22);
  SUCCEED();
}

TEST_F(Cx4Program, ImmediateCopies) {
  setR(0, 0x000bf0);
  w(0x1f4f, 0x5e);
  for(uint32_t n = 0; n < 16; n++) EXPECT_EQ(cx4.ram[0xbf0 + n], Cx4::immediateData[n]) << n;
  EXPECT_EQ(getR(0), 0x000c20u);
  setR(0, 0x000500);
  w(0x1f4f, 0x5c);
  for(uint32_t n = 0; n < 48; n++) EXPECT_EQ(cx4.ram[n], Cx4::immediateData[n]) << n;
}

TEST_F(Cx4Program, SpriteList) {
  // One record whose list byte is 0: a single sprite at sx = 0x100.
  cx4.ram[0x626] = 0;
  cx4.ram[0x620] = 1;
  cx4.ram[0x220] = 0x00;
  cx4.ram[0x221] = 0x01;
  cx4.ram[0x227] = 0x00, cx4.ram[0x228] = 0x00, cx4.ram[0x229] = 0x40;  // list at 40:0000
  w(0x1f4d, 0x00);
  w(0x1f4f, 0x00);
  EXPECT_EQ(cx4.ram[0x200] & 3, 3);
  EXPECT_EQ(cx4.ram[0x1fd], 0xe0) << "slots above the first free one are hidden";

  // A piece flipped horizontally with a large size: x = sx - 32 for offset 0x10.
  rom[0x10] = 1;
  rom[0x11] = 0x20, rom[0x12] = 0x10, rom[0x13] = 0x00, rom[0x14] = 0x00;
  cx4.ram[0x220] = 0x40, cx4.ram[0x221] = 0x00;  // sx = 0x40
  cx4.ram[0x224] = 0x40;                          // attr bit 6
  cx4.ram[0x227] = 0x10;
  w(0x1f4f, 0x00);
  EXPECT_EQ(cx4.ram[0], 0x40 - 32);
}

TEST_F(Cx4Program, WireframeOverAFilledROMEnds) {
  std::fill(rom.begin(), rom.end(), 0xff);
  w(0x1f80, 0x10), w(0x1f81, 0x00), w(0x1f82, 0x40);
  cx4.ram[0x295] = 0xff;
  w(0x1f4f, 0x01);  // every record starts 0xff 0xff: the back search stays bounded
  SUCCEED();
}

TEST_F(Cx4Program, LineColours) {
  // A one-point line at (0, 0, 0) lands on pixel (48, 48).
  w(0x1f80, 0x00), w(0x1f81, 0x00), w(0x1f82, 0x40);
  w(0x1f90, 0x00), w(0x1f91, 0x01);  // scale 1.0 (the byte read is 0x00: scale 0)
  cx4.ram[0x295] = 1;
  rom[0] = 0x00, rom[1] = 0x20, rom[2] = 0x00, rom[3] = 0x20, rom[4] = 1;  // both points at 40:0020
  w(0x1f4f, 0x01);
  uint32_t a = (48 >> 3) * 192 + (48 >> 3) * 16;
  EXPECT_EQ(cx4.ram[0x300 + a], 0x80);
  rom[4] = 2;
  w(0x1f4d, 0x08);
  w(0x1f4f, 0x00);
  EXPECT_EQ(cx4.ram[0x300 + a], 0x00);
  EXPECT_EQ(cx4.ram[0x301 + a], 0x80);
}

TEST_F(Cx4Program, ScaleRotateAngle128) {
  setWord(0x1f80, 128);
  setWord(0x1f8f, 0x1000);
  setWord(0x1f92, 0x1000);
  w(0x1f89, 8);
  w(0x1f8c, 8);
  w(0x1f4d, 0x03);
  w(0x1f4f, 0x00);
  SUCCEED();
}

TEST_F(Cx4Program, StateIs3416Bytes) {
  molv::serializer size;
  cx4.serialize(size);
  EXPECT_EQ(size.size(), 3416u);
  cx4.ram[5] = 9;
  cx4.vectorTarget = -3;
  molv::serializer saved(3416);
  cx4.serialize(saved);
  cx4.power();
  cx4.vectorTarget = 0;
  molv::serializer load(saved.data(), saved.size());
  cx4.serialize(load);
  EXPECT_EQ(cx4.ram[5], 9);
  EXPECT_EQ(cx4.vectorTarget, -3);
}

// Random writes over the whole window, commands and sub-commands included:
// under the sanitizers nothing may read or write outside the chip's memory.
TEST_F(Cx4Program, CommandPortFuzz) {
  std::mt19937 random(12345);
  for(auto& byte : rom) byte = uint8_t(random());
  static const uint8_t subcommands[] = {0x00, 0x03, 0x05, 0x07, 0x08, 0x0b, 0x0c, 0x0e};
  static const uint8_t commands[] = {0x00, 0x01, 0x05, 0x0d, 0x10, 0x13, 0x15, 0x1f, 0x22, 0x25, 0x2d, 0x40, 0x54, 0x5c, 0x5e, 0x7c, 0x89};
  for(uint32_t round = 0; round < 300; round++) {
    for(uint32_t n = 0; n < 64; n++) w(0x1f80 + random() % 0x80, uint8_t(random()));
    for(uint32_t n = 0; n < 64; n++) w(random() % 0xc00, uint8_t(random()));
    w(0x1f40, uint8_t(random())), w(0x1f41, uint8_t(random())), w(0x1f42, 0x40);
    w(0x1f43, uint8_t(random() & 0x3f)), w(0x1f44, 0);
    w(0x1f45, uint8_t(random())), w(0x1f46, uint8_t(0x1f - random() % 2));
    if(random() % 4 == 0) w(0x1f47, 0);
    w(0x1f4d, subcommands[random() % std::size(subcommands)]);
    w(0x1f4f, commands[random() % std::size(commands)]);
  }
  SUCCEED();
}

}
