#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

#include <superfamicom/coprocessor/spc7110/spc7110.hpp>

#include "spc7110-encoder.hpp"

namespace {

using SuperFamicom::SPC7110;
using SuperFamicom::spc7110;
using Decompressor = SPC7110::Decompressor;

// The data ROM is a pattern, so that every read shows its offset.
auto dataByte(uint32_t offset) -> uint8_t { return uint8_t(offset * 13 + (offset >> 8) * 7 + (offset >> 16)); }

struct SPC7110Chip : ::testing::Test {
  void SetUp() override {
    spc7110.dataROM.allocate(0x400000, 0);
    for(uint32_t n = 0; n < spc7110.dataROM.size(); n++) spc7110.dataROM.data()[n] = dataByte(n);
    spc7110.programROM.allocate(0x100000, 0);
    for(uint32_t n = 0; n < spc7110.programROM.size(); n++) spc7110.programROM.data()[n] = uint8_t(~n);
    spc7110.saveRAM.allocate(0x2000, 0x55);
    spc7110.power();
    // Far behind the S-CPU: the work runs here without handing over.
    spc7110.clock = -(int64_t(1) << 60);
    write(0x34, 0x03);  // all 8 MiB of data-ROM addresses
  }
  void TearDown() override { spc7110.unload(); }

  auto write(uint32_t n, uint8_t data) -> void { spc7110.writeIO(0x4800 + n, data); }
  auto read(uint32_t n, uint8_t open = 0x5a) -> uint8_t { return spc7110.readIO(0x4800 + n, open); }
  auto write16(uint32_t n, uint16_t value) -> void { write(n, uint8_t(value)), write(n + 1, uint8_t(value >> 8)); }
  auto write24(uint32_t n, uint32_t value) -> void { write16(n, uint16_t(value)), write(n + 2, uint8_t(value >> 16)); }
  auto read16(uint32_t n) -> uint32_t { return read(n) | read(n + 1) << 8; }
  auto read32(uint32_t n) -> uint32_t { return read16(n) | read16(n + 2) << 16; }
  auto offset() -> uint32_t { return read(0x11) | read(0x12) << 8 | read(0x13) << 16; }
};

TEST(SPC7110Decompressor, MoveToFront) {
  struct Case {
    uint64_t list;
    uint32_t nibble;
    uint64_t result;
  };
  const Case cases[] = {
    {0xfedcba9876543210, 0, 0xfedcba9876543210},
    {0xfedcba9876543210, 5, 0xfedcba9876432105},
    {0xfedcba9876543210, 15, 0xedcba9876543210f},
    {0x0123456789abcdef, 0, 0x123456789abcdef0},
    {0x1111111111111112, 1, 0x1111111111111121},  // the lowest match moves
    {0x2222222222222222, 7, 0x2222222222222222},  // absent: unchanged
  };
  for(auto& item : cases) EXPECT_EQ(Decompressor::moveToFront(item.list, item.nibble), item.result) << std::hex << item.list;
}

TEST(SPC7110Decompressor, Deinterleave) {
  struct Case {
    uint64_t value;
    uint32_t bits, result;
  };
  const Case cases[] = {
    {0xaaaa, 16, 0x00ff}, {0x5555, 16, 0xff00}, {0x8000, 16, 0x0080}, {0x0001, 16, 0x0100},
    {0xffff0000, 16, 0x0000},  // bits above the width are dropped
    {0xaaaaaaaa, 32, 0x0000ffff}, {0x80000001, 32, 0x00018000},
  };
  for(auto& item : cases) EXPECT_EQ(Decompressor::deinterleave(item.value, item.bits), item.result) << std::hex << item.value;
}

TEST_F(SPC7110Chip, MultiplyAndDivide) {
  struct Case {
    bool divide, sign;
    uint32_t a;
    uint16_t b;
    uint32_t result;
    uint16_t remainder;
  };
  const Case cases[] = {
    {false, true, 0x8000, 0x8000, 0x40000000, 0},
    {false, false, 0x8000, 0x8000, 0x40000000, 0},
    {false, true, 0xffff, 0x0002, 0xfffffffe, 0},
    {false, false, 0xffff, 0x0002, 0x0001fffe, 0},
    {true, true, uint32_t(-7), 2, uint32_t(-3), 0xffff},
    {true, false, 7, 2, 3, 1},
    {true, true, 100, uint16_t(-3), uint32_t(-33), 1},
    {true, false, 0xfffffff9, 0xfffe, 0x00010001, 0xfffb},
    {true, true, 0x12345678, 0, 0, 0x5678},
    {true, false, 0x12345678, 0, 0, 0x5678},
    {true, true, 0x80000000, 0xffff, 0x80000000, 0},  // -2^31 / -1 wraps
  };
  for(auto& item : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << item.a << (item.divide ? " / " : " * ") << item.b);
    write(0x2e, item.sign);
    write24(0x20, item.a), write(0x23, uint8_t(item.a >> 24));
    write(0x2f, 0);  // read-only: stays
    if(item.divide) {
      write16(0x26, item.b);
      EXPECT_TRUE(spc7110.dividePending);
      EXPECT_EQ(read(0x2f), 0x80 | (spc7110.r[0x2f] & 1));
      spc7110.dividePending = false, spc7110.divide();
      EXPECT_EQ(read16(0x2c), item.remainder);
    } else {
      write16(0x24, item.b);
      EXPECT_TRUE(spc7110.multiplyPending);
      EXPECT_EQ(read(0x2f), 0x81);
      spc7110.multiplyPending = false, spc7110.multiply();
      EXPECT_EQ(read(0x2f), 0x01);  // bit 0 stays after a multiply
    }
    EXPECT_EQ(read32(0x28), item.result);
    EXPECT_EQ(read(0x2f) & 0x80, 0);
  }
}

TEST_F(SPC7110Chip, DataPort) {
  struct Case {
    const char* what;
    uint8_t settings;
    uint16_t adjust, stride;
    uint32_t first;   // the latched offset after setting up
    uint32_t second;  // the offset read after one $4810 read
    uint16_t adjustAfter;
  };
  const uint32_t base = 0x123456;
  const Case cases[] = {
    {"plain, step 1", 0x00, 0x0000, 0x0000, base, base + 1, 0x0000},
    {"adjust unsigned", 0x02, 0xffff, 0x0000, base + 0xffff, base + 1 + 0xffff, 0xffff},
    {"adjust signed", 0x0a, 0xffff, 0x0000, base - 1, base, 0xffff},
    {"stride", 0x01, 0x0000, 0x0010, base, base + 0x10, 0x0000},
    {"stride signed", 0x05, 0x0000, 0xfffe, base, base - 2, 0x0000},
    {"stride unsigned", 0x01, 0x0000, 0xfffe, base, base + 0xfffe, 0x0000},
    {"stride into the adjust", 0x13, 0x0004, 0x0100, base + 4, base + 0x104, 0x0204},
  };
  for(auto& item : cases) {
    SCOPED_TRACE(item.what);
    write(0x18, 0);
    write16(0x14, item.adjust), write16(0x16, item.stride);
    write24(0x11, base);
    write(0x18, item.settings);
    EXPECT_EQ(read(0x10), dataByte(item.first));
    EXPECT_EQ(read(0x10), dataByte(item.second));
    EXPECT_EQ(read16(0x14), item.adjustAfter);
  }
  // The three adjust modes add the adjust to the offset, each on its own access.
  auto setUp = [&](uint8_t settings, uint16_t adjust) {
    write(0x18, 0), write16(0x14, adjust), write24(0x11, base), write(0x18, settings);
  };
  setUp(0x20, 0x0100);
  write(0x15, 0x01);
  EXPECT_EQ(offset(), base);
  write(0x14, 0x00);  // mode 1: the $4814 write
  EXPECT_EQ(offset(), base + 0x100);
  setUp(0x4a, 0xfff0);
  write(0x14, 0xf0);
  EXPECT_EQ(offset(), base);
  write(0x15, 0xff);  // mode 2, signed: the $4815 write, after its own re-latch
  EXPECT_EQ(offset(), base - 0x10);
  EXPECT_EQ(read(0x10), dataByte(base - 0x20));
  setUp(0x60, 0xfff0);
  EXPECT_EQ(read(0x1a), 0x00);  // mode 3: the $481a read
  EXPECT_EQ(offset(), base + 0xfff0);
  // The offset keeps 23 bits.
  write(0x18, 0x00), write24(0x11, 0x7fffff);
  read(0x10);
  EXPECT_EQ(offset(), 0u);
}

TEST_F(SPC7110Chip, WindowsAndOpenBus) {
  EXPECT_EQ(spc7110.readROMWindow(0x012345, 0), uint8_t(~0x012345u));
  EXPECT_EQ(spc7110.readROMWindow(0x112345, 0), dataByte(0x012345));  // $4831 = 0 after power
  EXPECT_EQ(spc7110.readROMWindow(0x212345, 0), dataByte(0x112345));  // $4832 = 1
  EXPECT_EQ(spc7110.readROMWindow(0x312345, 0), dataByte(0x212345));  // $4833 = 2
  write(0x33, 0x03);
  EXPECT_EQ(spc7110.readROMWindow(0x312345, 0), dataByte(0x312345));
  write(0x34, 0x04);  // the second MiB from the program ROM, folded into its 1 MiB
  EXPECT_EQ(spc7110.readROMWindow(0x112345, 0), uint8_t(~0x012345u));
  EXPECT_EQ(spc7110.readROMWindow(0x412345, 0x5a), 0x5a);
  EXPECT_EQ(spc7110.readROMWindow(0x212345, 0x5a), dataByte(0x012345));  // size code 0: 1 MiB
  // Bit 22 of a data-ROM address reads 0 unless the size code is 3.
  write(0x34, 0x00), write(0x33, 0x04);
  EXPECT_EQ(spc7110.readROMWindow(0x300000, 0x5a), 0x00);
  write(0x34, 0x03);
  EXPECT_EQ(spc7110.readROMWindow(0x300000, 0x5a), dataByte(0));  // 4 MiB folded into the 4 MiB ROM

  // Save RAM: 0x00 (not the open bus) and no writes until enabled.
  EXPECT_EQ(spc7110.readRAMWindow(0x0010, 0x5a), 0x00);
  spc7110.writeRAMWindow(0x0010, 0x12);
  EXPECT_EQ(spc7110.saveRAM.data()[0x10], 0x55);
  write(0x30, 0xff);
  EXPECT_EQ(read(0x30), 0x87);
  spc7110.writeRAMWindow(0x2010, 0x12);  // folded into 8 KiB
  EXPECT_EQ(spc7110.readRAMWindow(0x0010, 0x5a), 0x12);

  // Registers without a function, bank 58 and bank 50.
  for(uint32_t n : {0x0du, 0x19u, 0x1fu, 0x35u, 0x3fu}) EXPECT_EQ(read(n, 0xa5), 0xa5) << n;
  EXPECT_EQ(read(0x08, 0xa5), 0x00);
  EXPECT_EQ(spc7110.readIO(0x581234, 0xa5), 0x00);
  write(0x09, 0x00), write(0x0a, 0x00);
  EXPECT_EQ(spc7110.readIO(0x501234, 0xa5), 0x00);  // $4800: no data yet, the counter still counts
  EXPECT_EQ(read16(0x09), 0xffffu);
  spc7110.writeIO(0x504801, 0x77);
  EXPECT_EQ(read(0x01), 0x00);
}

TEST_F(SPC7110Chip, EmptyMemoriesReadZeroAndDropWrites) {
  spc7110.unload();
  EXPECT_EQ(spc7110.readDataROM(0x123456), 0x00);
  EXPECT_EQ(spc7110.readROMWindow(0x012345, 0x5a), 0x00);
  write(0x34, 0x04);
  EXPECT_EQ(spc7110.readROMWindow(0x112345, 0x5a), 0x00);
  write(0x30, 0x80);
  spc7110.writeRAMWindow(0x0010, 0x12);
  EXPECT_EQ(spc7110.readRAMWindow(0x0010, 0x5a), 0x00);
  // A transfer from an empty data ROM decodes zeros without trouble.
  write24(0x01, 0), write(0x04, 0), write(0x06, 0);
  spc7110.startTransfer();
  for(uint32_t n = 0; n < 64; n++) read(0x00);
}

// The tile bytes the chip hands out for rows of pixels: per row the planes
// from the most significant bit, first pixel in bit 7, at the offsets of
// the tile buffer.
auto tileBytes(const std::vector<std::array<uint8_t, 8>>& rows, uint32_t mode) -> std::vector<uint8_t> {
  uint32_t bits = 1u << mode;
  std::vector<uint8_t> out;
  for(size_t tile = 0; tile < rows.size() / 8; tile++) {
    std::vector<uint8_t> buffer(8 * bits, 0);
    for(uint32_t r = 0; r < 8; r++) {
      auto& row = rows[tile * 8 + r];
      for(uint32_t p = 0; p < 8; p++) {
        for(uint32_t plane = 0; plane < bits; plane++) {
          uint32_t bit = (row[p] >> (bits - 1 - plane)) & 1;
          uint32_t at = bits == 1 ? r : plane < 2 ? 2 * r + plane : 2 * r + 16 + plane - 2;
          buffer[at] |= uint8_t(bit << (7 - p));
        }
      }
    }
    out.insert(out.end(), buffer.begin(), buffer.end());
  }
  return out;
}

struct Transfer {
  uint32_t mode;
  const char* kind;  // how the pixels are made
};

struct SPC7110Transfer : SPC7110Chip {
  // Encodes |rows| at 0x012340, points table entry 5 at 0x200000 to it, and
  // starts the transfer as the chip's thread would.
  auto start(const std::vector<std::array<uint8_t, 8>>& rows, uint32_t mode) -> void {
    spc7110_test::Encoder encoder(mode);
    for(auto& row : rows) {
      uint8_t pixels[8];
      std::copy(row.begin(), row.end(), pixels);
      encoder.row(pixels);
    }
    auto stream = encoder.finish();
    std::copy(stream.begin(), stream.end(), spc7110.dataROM.data() + 0x012340);
    uint8_t entry[4] = {uint8_t(mode), 0x01, 0x23, 0x40};
    std::copy(entry, entry + 4, spc7110.dataROM.data() + 0x200000 + 5 * 4);
    write24(0x01, 0x200000);
    write(0x04, 5);
    write(0x06, 0);
    EXPECT_EQ(read(0x0c) & 0x80, 0);
    ASSERT_TRUE(spc7110.transferPending);
    spc7110.transferPending = false, spc7110.startTransfer();
    EXPECT_EQ(read(0x0c) & 0x80, 0x80);
  }
};

struct SPC7110RoundTrip : SPC7110Transfer, ::testing::WithParamInterface<Transfer> {};

TEST_P(SPC7110RoundTrip, EncodedTilesDecodeBack) {
  auto [mode, kind] = GetParam();
  std::mt19937 random(mode * 31 + kind[0]);
  std::vector<std::array<uint8_t, 8>> rows(8 * 24);
  uint32_t values = 1u << (1u << mode);
  for(size_t r = 0; r < rows.size(); r++) {
    for(uint32_t p = 0; p < 8; p++) {
      uint32_t v = 0;
      if(kind[0] == 'n') v = random() % values;                       // noise
      if(kind[0] == 'f') v = (r / 16) % values;                       // flat areas
      if(kind[0] == 's') v = random() % 8 ? (p + r) % values : random() % values;  // mostly a slope
      rows[r][p] = uint8_t(v);
    }
  }
  start(rows, mode);
  // The start-up decoded row 0; each tile row after the first decodes one more.
  auto expected = tileBytes(rows, mode);
  for(size_t n = 0; n < expected.size(); n++) ASSERT_EQ(read(0x00), expected[n]) << "byte " << n;
}

INSTANTIATE_TEST_SUITE_P(Modes, SPC7110RoundTrip,
  ::testing::Values(Transfer{0, "noise"}, Transfer{0, "flat"}, Transfer{1, "noise"}, Transfer{1, "flat"},
                    Transfer{1, "slope"}, Transfer{2, "noise"}, Transfer{2, "flat"}, Transfer{2, "slope"}),
  [](const auto& info) { return std::string("mode") + char('0' + info.param.mode) + info.param.kind; });

TEST_F(SPC7110Transfer, SkippedRowsAndRowStride) {
  std::vector<std::array<uint8_t, 8>> rows(64);
  for(size_t r = 0; r < rows.size(); r++) {
    for(uint32_t p = 0; p < 8; p++) rows[r][p] = uint8_t((r * 3 + p) & 3);
  }
  // Skip 8 rows at the start, then take every second row.
  write16(0x05, 8), write(0x07, 2), write(0x0b, 0x03);
  start(rows, 1);
  std::vector<std::array<uint8_t, 8>> taken;
  for(size_t r = 8; r < rows.size(); r += 2) taken.push_back(rows[r]);
  taken.resize(16);
  auto expected = tileBytes(taken, 1);
  for(size_t n = 0; n < expected.size(); n++) ASSERT_EQ(read(0x00), expected[n]) << "byte " << n;

  // A row stride of 0: every row of every tile is the first row.
  write(0x07, 0), write(0x0b, 0x01);
  start(rows, 1);
  std::vector<std::array<uint8_t, 8>> same(16, rows[0]);
  expected = tileBytes(same, 1);
  for(size_t n = 0; n < expected.size(); n++) ASSERT_EQ(read(0x00), expected[n]) << "byte " << n;
}

TEST_F(SPC7110Chip, ModeThreeStartsNothing) {
  spc7110.dataROM.data()[0x100000] = 0x03;
  write24(0x01, 0x100000), write(0x04, 0);
  EXPECT_EQ(spc7110.transferMode, 3);
  write(0x06, 0);
  spc7110.transferPending = false, spc7110.startTransfer();
  EXPECT_EQ(read(0x0c), 0x00);
  EXPECT_EQ(read(0x00), 0x00);
}

TEST_F(SPC7110Chip, StatesFromOutsideStayInRange) {
  molv::serializer sizing;
  spc7110.serialize(sizing);
  auto size = sizing.size();
  molv::serializer saving(size);
  spc7110.serialize(saving);
  // Every byte of the state 0xff: the chip must come back usable.
  std::vector<uint8_t> bytes(size, 0xff);
  // The thread's frequency must match to be taken.
  std::copy(saving.data(), saving.data() + 4, bytes.begin());
  molv::serializer loading(bytes.data(), uint32_t(size));
  spc7110.serialize(loading);
  auto& d = spc7110.decompressor;
  for(auto& set : d.contexts) {
    for(auto& context : set) {
      EXPECT_LE(context.model, 52);
      EXPECT_LE(context.invert, 1);
    }
  }
  EXPECT_TRUE(d.bitsPerPixel == 1 || d.bitsPerPixel == 2 || d.bitsPerPixel == 4);
  EXPECT_LT(spc7110.tileOffset, 8 * d.bitsPerPixel);
  EXPECT_GE(d.range, 128);
  EXPECT_LE(d.range, 256);
  EXPECT_EQ(spc7110.transferAddress, 0x7fffffu);
  EXPECT_EQ(spc7110.transferMode, 3);
  EXPECT_EQ(spc7110.r[0x30], 0x87);
  for(uint32_t n = 0; n < 64; n++) read(0x00);
  d.decode();
}

}
