// The ICD's registers and its side of the Game Boy, driven directly: packet
// bit strings on the joypad lines, the tile banks, the divider and the
// player selection, with no console processor running.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <superfamicom/icd/icd.hpp>
#include <superfamicom/system/system.hpp>

namespace {

using SuperFamicom::ICD;

struct ICDRegisters : ::testing::Test {
  ICD& icd = SuperFamicom::icd;

  void SetUp() override {
    icd.oscillatorFrequency = 0;
    GB_machine_setup(&icd.gameBoy, GB_MODEL_SGB_NO_SFC);
    icd.power(false);
  }
  void TearDown() override {
    GB_release_machine(&icd.gameBoy);
    icd.stream.reset();
  }

  // A JOYP write of the Game Boy: bit 4 P14, bit 5 P15 (0 selects).
  void lines(uint8_t value) { icd.joypadWrite(value & 0x10, value & 0x20); }
  void bit(bool one) {
    lines(one ? 0x10 : 0x20);
    lines(0x30);
  }
  // A reset pulse, 128 bits least significant first, and a 0 stop bit.
  void packet(const uint8_t* bytes) {
    lines(0x00);
    lines(0x30);
    for(uint32_t n = 0; n < 128; n++) bit(bytes[n / 8] >> (n % 8) & 1);
    bit(false);
  }
  static auto numbered(uint8_t seed) -> std::vector<uint8_t> {
    std::vector<uint8_t> bytes(16);
    for(uint32_t n = 0; n < 16; n++) bytes[n] = uint8_t(seed * 17 + n * 29 + 1);
    return bytes;
  }
  auto joyp() -> uint8_t { return icd.gameBoy.io_bytes[GB_IO_JOYP] & 0x0f; }
};

TEST_F(ICDRegisters, APacketIsTakenThroughTheStatusRegister) {
  auto bytes = numbered(1);
  packet(bytes.data());
  ASSERT_EQ(icd.packetCount, 1);
  EXPECT_EQ(icd.readIO(0x6002, 0), 1);
  // Taken once: the register keeps it, the queue is empty.
  EXPECT_EQ(icd.readIO(0x6002, 0), 0);
  for(uint32_t n = 0; n < 16; n++) {
    EXPECT_EQ(icd.readIO(0x7000 + n, 0), bytes[n]) << n;
    EXPECT_EQ(icd.readIO(0x807000 + n, 0), bytes[n]) << n;  // the upper mirror
  }
  EXPECT_EQ(icd.readIO(0x600f, 0), 0x21);
  EXPECT_EQ(icd.readIO(0x6005, 0), 0);
}

TEST_F(ICDRegisters, PacketsLeaveOldestFirstAndTheSixtyFifthIsDropped) {
  for(uint32_t k = 0; k < 65; k++) packet(numbered(uint8_t(k)).data());
  EXPECT_EQ(icd.packetCount, 64);
  for(uint32_t k = 0; k < 64; k++) {
    ASSERT_EQ(icd.readIO(0x6002, 0), 1) << k;
    ASSERT_EQ(icd.packetRegister[0], numbered(uint8_t(k))[0]) << k;
  }
  EXPECT_EQ(icd.readIO(0x6002, 0), 0);
}

TEST_F(ICDRegisters, MalformedBitStringsQueueNothing) {
  auto bytes = numbered(7);
  struct Case {
    const char* why;
    std::vector<uint8_t> writes;
  };
  std::vector<Case> cases;
  // Bits with no reset pulse before them.
  {
    Case c{"no reset pulse", {}};
    for(uint32_t n = 0; n < 129; n++) c.writes.insert(c.writes.end(), {0x20, 0x30});
    cases.push_back(c);
  }
  // A second bit without both lines going high in between.
  {
    Case c{"no release between bits", {0x00, 0x30, 0x10, 0x20, 0x30}};
    for(uint32_t n = 0; n < 128; n++) c.writes.insert(c.writes.end(), {0x20, 0x30});
    cases.push_back(c);
  }
  // A packet cut short by a new reset pulse, then nothing.
  {
    Case c{"cut short", {0x00, 0x30}};
    for(uint32_t n = 0; n < 100; n++) c.writes.insert(c.writes.end(), {0x10, 0x30});
    c.writes.insert(c.writes.end(), {0x00, 0x30});
    cases.push_back(c);
  }
  for(auto& c : cases) {
    SCOPED_TRACE(c.why);
    icd.power(true);
    for(auto value : c.writes) lines(value);
    EXPECT_EQ(icd.packetCount, 0);
    // The next good packet still arrives whole.
    packet(bytes.data());
    ASSERT_EQ(icd.packetCount, 1);
    EXPECT_EQ(std::memcmp(icd.packetQueue[0], bytes.data(), 16), 0);
  }
}

TEST_F(ICDRegisters, AOneAsStopBitIsIgnoredWhileThePacketWaits) {
  auto bytes = numbered(3);
  lines(0x00);
  lines(0x30);
  for(uint32_t n = 0; n < 128; n++) bit(bytes[n / 8] >> (n % 8) & 1);
  bit(true);
  EXPECT_EQ(icd.packetCount, 0);
  bit(false);
  ASSERT_EQ(icd.packetCount, 1);
  EXPECT_EQ(std::memcmp(icd.packetQueue[0], bytes.data(), 16), 0);
}

TEST_F(ICDRegisters, ShadesRunIntoTheBankAsTiles) {
  // Line 3 of the first band: pixel x has shade x % 4.
  for(uint32_t line = 0; line < 3; line++) icd.onLineEnd();
  for(uint32_t x = 0; x < 170; x++) icd.onPixel(uint8_t(x % 4));  // past 160 nothing is stored
  for(uint32_t tile = 0; tile < 20; tile++) {
    // Shades 0 1 2 3 0 1 2 3, leftmost in bit 7.
    EXPECT_EQ(icd.lineBuffer[0][tile * 16 + 6], 0x55) << tile;
    EXPECT_EQ(icd.lineBuffer[0][tile * 16 + 7], 0x33) << tile;
    EXPECT_EQ(icd.lineBuffer[0][tile * 16 + 0], 0xff) << tile;  // the power-on fill
  }
  EXPECT_EQ(icd.lineBuffer[0][320], 0xff);
  EXPECT_EQ(icd.readIO(0x6000, 0), 0);
  for(uint32_t line = 3; line < 8; line++) icd.onLineEnd();
  EXPECT_EQ(icd.readIO(0x6000, 0), 8 | 1);  // the second band goes to bank 1
  icd.onPixel(1);
  EXPECT_EQ(icd.lineBuffer[1][0], 0xff);  // 0xff shifted left, a 1 in
  EXPECT_EQ(icd.lineBuffer[1][1], 0xfe);
  icd.onFrameStart();
  EXPECT_EQ(icd.readIO(0x6000, 0), 1);

  // Reading a bank: 0x6001 picks it and starts over; the offset wraps at 512.
  icd.lineBuffer[2][0] = 0x12;
  icd.lineBuffer[2][1] = 0x34;
  icd.lineBuffer[2][511] = 0x56;
  icd.writeIO(0x6001, 0x06);  // only the low two bits count
  EXPECT_EQ(icd.readIO(0x7800, 0), 0x12);
  EXPECT_EQ(icd.readIO(0x7800, 0), 0x34);
  for(uint32_t n = 2; n < 511; n++) icd.readIO(0x7800, 0);
  EXPECT_EQ(icd.readIO(0x7800, 0), 0x56);
  EXPECT_EQ(icd.readIO(0x7800, 0), 0x12);
  icd.writeIO(0x6001, 2);
  EXPECT_EQ(icd.readIO(0x7800, 0), 0x12);
}

TEST_F(ICDRegisters, TheDividerSetsTheGameBoyClockAndTheSampleRate) {
  struct Case {
    uint32_t oscillator;
    uint8_t control;
    uint32_t frequency;
  };
  const Case cases[] = {
    {0, 0x80, 21477272 / 4}, {0, 0x81, 21477272 / 5}, {0, 0x82, 21477272 / 7}, {0, 0x83, 21477272 / 9},
    {20971520, 0x80, 20971520 / 4}, {20971520, 0x81, 20971520 / 5}, {20971520, 0x83, 20971520 / 9},
  };
  for(auto& c : cases) {
    SCOPED_TRACE(c.control);
    icd.oscillatorFrequency = c.oscillator;
    icd.power(false);
    EXPECT_EQ(icd.frequency, (c.oscillator ? c.oscillator : 21477272) / 5);
    icd.writeIO(0x6003, c.control);
    EXPECT_EQ(icd.frequency, c.frequency);
    ASSERT_TRUE(icd.stream);
    EXPECT_EQ(icd.stream->frequency(), double(c.frequency / 128));
  }
  icd.oscillatorFrequency = 0;
  icd.power(false);
  icd.writeIO(0x6003, 0x81);
  EXPECT_EQ(icd.stream->frequency(), 33558.0);
}

TEST_F(ICDRegisters, OnlyARisingResetBitResetsTheGameBoy) {
  icd.writeIO(0x6003, 0x81);
  packet(numbered(1).data());
  icd.writeIO(0x6003, 0x81);
  EXPECT_EQ(icd.packetCount, 1);
  icd.writeIO(0x6003, 0x01);
  EXPECT_EQ(icd.packetCount, 1);
  icd.writeIO(0x6003, 0x81);
  EXPECT_EQ(icd.packetCount, 0);
  EXPECT_EQ(icd.control, 0x81);
}

TEST_F(ICDRegisters, PlayersTakeTurnsAtEachNeitherLineSelection) {
  struct Case {
    uint8_t mode;
    std::vector<uint8_t> nibbles;
  };
  const Case cases[] = {
    {0, {0xf, 0xf, 0xf, 0xf, 0xf}},
    {1, {0xf, 0xe, 0xf, 0xe, 0xf}},
    {2, {0xf, 0xe, 0xd, 0xc, 0xf}},
    {3, {0xf, 0xe, 0xd, 0xc, 0xf}},
  };
  for(auto& c : cases) {
    SCOPED_TRACE(int(c.mode));
    icd.power(false);
    icd.writeIO(0x6003, uint8_t(c.mode << 4));
    for(auto expected : c.nibbles) {
      lines(0x30);
      EXPECT_EQ(joyp(), expected);
      lines(0x10);
    }
  }
}

TEST_F(ICDRegisters, EachSelectionReadsItsHalfOfThePlayersPad) {
  icd.writeIO(0x6004, 0x6e);  // A and Start, Right: 0 = pressed
  lines(0x10);
  EXPECT_EQ(joyp(), 0x6);
  lines(0x20);
  EXPECT_EQ(joyp(), 0xe);
  lines(0x00);
  EXPECT_EQ(joyp(), 0x6 & 0xe);
}

TEST_F(ICDRegisters, APadWriteReachesTheLinesAtOnce) {
  lines(0x10);
  icd.gameBoy.io_bytes[GB_IO_JOYP] = 0xdf;  // the buttons selected, nothing pressed
  icd.gameBoy.io_bytes[GB_IO_IF] = 0;
  EXPECT_EQ(joyp(), 0xf);
  icd.writeIO(0x6004, 0xef);  // A
  EXPECT_EQ(joyp(), 0xe);
  EXPECT_TRUE(icd.gameBoy.io_bytes[GB_IO_IF] & GB_INT_JOYPAD);

  // A STOP waiting for a key ends with the press.
  icd.writeIO(0x6004, 0xff);
  icd.gameBoy.stopped = true;
  GB_step_machine(&icd.gameBoy);
  EXPECT_TRUE(icd.gameBoy.stopped);
  icd.writeIO(0x6004, 0x7f);  // Start
  GB_step_machine(&icd.gameBoy);
  EXPECT_FALSE(icd.gameBoy.stopped);
}

TEST_F(ICDRegisters, StatesRoundTripAndLoadMasked) {
  icd.writeIO(0x6003, 0x93);  // running, mode 1, divider 9
  for(uint32_t k = 0; k < 3; k++) packet(numbered(uint8_t(k)).data());
  icd.onLineEnd();
  icd.onPixel(2);
  icd.writeIO(0x6001, 3);
  icd.readIO(0x7800, 0);
  icd.writeIO(0x6005, 0x5a);

  molv::serializer size;
  icd.serialize(size);
  molv::serializer save(size.size());
  icd.serialize(save);
  ASSERT_FALSE(save.refused());
  std::vector<uint8_t> bytes(save.data(), save.data() + save.size());
  const ICD copy = icd;

  auto load = [&](const std::vector<uint8_t>& state) {
    icd.power(false);
    molv::serializer s(state.data(), uint32_t(state.size()));
    icd.serialize(s);
    return !s.refused();
  };
  ASSERT_TRUE(load(bytes));
  EXPECT_EQ(icd.frequency, 21477272u / 9);
  EXPECT_EQ(icd.stream->frequency(), double(21477272 / 9 / 128));
  EXPECT_EQ(icd.packetCount, 3);
  EXPECT_EQ(std::memcmp(icd.packetQueue, copy.packetQueue, sizeof copy.packetQueue), 0);
  EXPECT_EQ(std::memcmp(icd.lineBuffer, copy.lineBuffer, sizeof copy.lineBuffer), 0);
  EXPECT_EQ(icd.control, 0x93);
  EXPECT_EQ(icd.playerMode, 1);
  EXPECT_EQ(icd.cpuReadRow, 3);
  EXPECT_EQ(icd.cpuReadOffset, 1);
  EXPECT_EQ(icd.joypad[1], 0x5a);
  EXPECT_EQ(icd.lineCounter, 1);
  EXPECT_EQ(icd.dotCounter, 1);

  // Where each field sits after the thread (12 bytes) and the Game Boy.
  size_t base = 12 + GB_state_size(&icd.gameBoy);
  size_t count = base + 1024, player = count + 1, byteIndex = count + 22, bitIndex = count + 24;
  size_t readRow = bitIndex + 1 + 2048, readOffset = readRow + 1, writeRow = readOffset + 2;
  size_t mode = writeRow + 1 + 1 + 4 + 16;
  auto masked = bytes;
  masked[player] = 0xff;
  masked[byteIndex] = 0xff;
  masked[bitIndex] = 0xff;
  masked[readRow] = 0xff;
  masked[readOffset] = 0xff;
  masked[readOffset + 1] = 0xff;
  masked[writeRow] = 0xff;
  masked[mode] = 0xff;
  ASSERT_TRUE(load(masked));
  EXPECT_EQ(icd.playerIndex, 3);
  EXPECT_EQ(icd.packetByteIndex, 15);
  EXPECT_EQ(icd.bitIndex, 7);
  EXPECT_EQ(icd.cpuReadRow, 3);
  EXPECT_EQ(icd.cpuReadOffset, 0x1ff);
  EXPECT_EQ(icd.lcdWriteRow, 3);
  EXPECT_EQ(icd.playerMode, 3);

  struct Refused {
    const char* why;
    size_t at;
    uint8_t value;
  };
  const Refused refused[] = {
    {"65 packets", count, 65},
    {"a rate no divider gives", 0, 0x01},
    {"a Game Boy state from elsewhere", 12, 'X'},
  };
  for(auto& r : refused) {
    SCOPED_TRACE(r.why);
    auto damaged = bytes;
    damaged[r.at] = r.value;
    EXPECT_FALSE(load(damaged));
  }
}

}
