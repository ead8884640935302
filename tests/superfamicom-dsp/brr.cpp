// BRR decoding: four samples per data pair, the shift and filter of the
// header, the wrap-around of loud samples, and block advance with the end
// and loop flags.

#include <gtest/gtest.h>

#include "engine.hpp"

namespace dsptest {
namespace {

struct DecodeCase {
  const char* name;
  uint8_t header;
  uint8_t data[2];      // four nibbles, high first
  int32_t previous[2];  // ring entries 10 and 11 as stored (doubled)
  int32_t expected[4];  // as stored
};

// Expected values from the hardware notes' 15-bit formulas, doubled.
const DecodeCase decodeCases[] = {
  {"shift 12, filter 0",           0xc0, {0x78, 0x1f}, {0, 0},          {28672, -32768, 4096, -4096}},
  {"shift 0 drops the low bit",    0x00, {0x78, 0x1f}, {0, 0},          {6, -8, 0, -2}},
  {"shift 13 keeps only the sign", 0xd0, {0x78, 0x1f}, {0, 0},          {0, -4096, 0, -4096}},
  {"shift 14 keeps only the sign", 0xe0, {0x78, 0x1f}, {0, 0},          {0, -4096, 0, -4096}},
  {"shift 15 keeps only the sign", 0xf0, {0x78, 0x1f}, {0, 0},          {0, -4096, 0, -4096}},
  {"filter 1 decays",              0x04, {0x00, 0x00}, {0, 1000},       {936, 876, 820, 768}},
  {"filter 1 on zero history",     0xc4, {0x33, 0x33}, {0, 0},          {12288, 23808, -30928, -16708}},
  {"filter 2 across the ring",     0x08, {0x00, 0x00}, {1000, 2000},    {2874, 3602, 4170, 4570}},
  {"filter 3 across the ring",     0x0c, {0x00, 0x00}, {1000, 2000},    {2778, 3364, 3786, 4068}},
  {"clamp at 32767 stores -2",     0xc8, {0x70, 0x00}, {-32768, 32766}, {-2, -30724, 6968, -23452}},
  {"clamp at -32768 stores 0",     0xc8, {0x80, 0x00}, {32766, -32768}, {0, 30720, -6976, 23438}},
  {"filter 1, mixed nibbles",      0x94, {0x5a, 0x00}, {1400, -600},    {1996, -1202, -1128, -1058}},
};

// Cases print as their names in test listings.
auto PrintTo(const DecodeCase& c, std::ostream* os) -> void { *os << c.name; }

class BRRDecode : public testing::TestWithParam<DecodeCase> {};

TEST_P(BRRDecode, FourSamplesIntoTheRing) {
  auto& c = GetParam();
  Engine e;
  auto& v = e.voice(0);
  v.blockAddress = 0x1000;
  v.blockOffset = 1;
  v.decodeIndex = 0;
  v.samples[10] = v.samples[22] = c.previous[0];
  v.samples[11] = v.samples[23] = c.previous[1];
  e.ram[0x1002] = c.data[1];
  e.core->blockHeader = c.header;
  e.core->blockByte = c.data[0];

  e.core->decodeBRR(v);

  for(uint32_t i = 0; i < 4; i++) {
    EXPECT_EQ(v.samples[i], c.expected[i]) << "sample " << i;
    EXPECT_EQ(v.samples[i + 12], c.expected[i]) << "mirror of sample " << i;
  }
  EXPECT_EQ(v.decodeIndex, 4u);
}

INSTANTIATE_TEST_SUITE_P(Blocks, BRRDecode, testing::ValuesIn(decodeCases), [](auto& info) {
  std::string name;
  for(const char* p = info.param.name; *p; p++) name += isalnum((unsigned char)*p) ? *p : '_';
  return name;
});

TEST(BRRDecodeRing, DecodeIndexCyclesAndFiltersReadTheNewestEntries) {
  Engine e;
  auto& v = e.voice(0);
  v.blockAddress = 0x1000;
  e.core->blockHeader = 0xc4;  // shift 12, filter 1
  e.core->blockByte = 0x10;    // first nibble 1, the rest 0
  for(uint32_t expected : {4u, 8u, 0u}) {
    e.core->decodeBRR(v);
    EXPECT_EQ(v.decodeIndex, expected);
  }
  // After a full turn, entry 0 holds the newest decode: filtered against
  // entry 11 (the last sample of the step before), not a stale value.
  int32_t old = v.samples[11] / 2;
  int32_t s = 2048 + old + ((-old) >> 4);
  e.core->decodeBRR(v);
  EXPECT_EQ(v.samples[0], s * 2);
}

// Pitch 0x1000 plays one BRR sample per output sample: a block lasts 16.
struct Player : Engine {
  Player(uint8_t secondHeader, uint16_t loop) {
    // Block 0 plain, block 1 with the flags under test, block 2 a loop target.
    putBlocks(0x1000, {{0xb0, {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11}},
                       {secondHeader, {0x22, 0x22, 0x22, 0x22, 0x22, 0x22, 0x22, 0x22}},
                       {0xb3, {0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0x33}}});
    putDirectory(0, 0x1000, loop);
    setupVoice(0, 0, 0x1000);
    write(Reg::KON, 0x01);
  }
};

// After the key-on delay the first 12 samples are decoded in samples 3-5 and
// the 4th pair in sample 11; each later pair 4 samples on. The end of block 1
// is decoded in sample 27, and ENDX follows at step 2 of sample 28.
TEST(BRRBlocks, EndAndLoopFlagContinuesAtTheLoopAddressAndSetsENDX) {
  Player p(0xb3, 0x1012);
  std::vector<std::pair<uint32_t, uint32_t>> addresses;  // (sample, block address)
  uint32_t endxAt = 0;
  for(uint32_t n = 0; n < 80; n++) {
    p.sample();
    if(addresses.empty() || addresses.back().second != p.voice(0).blockAddress) addresses.push_back({n, p.voice(0).blockAddress});
    if(!endxAt && (p.core->registers[Reg::ENDX] & 1)) endxAt = n;
  }
  using Trace = std::vector<std::pair<uint32_t, uint32_t>>;
  EXPECT_EQ(addresses, (Trace{{0, 0x0000}, {2, 0x1000}, {11, 0x1009}, {27, 0x1012}}));
  EXPECT_EQ(endxAt, 28u);
  EXPECT_EQ(p.voice(0).envelopeMode, Mode::Attack);  // GAIN keeps the mode; looping does not release
  EXPECT_EQ(p.voice(0).envelope, 0x7f0u);
}

TEST(BRRBlocks, EndWithoutLoopSilencesTheVoiceButStillJumps) {
  Player p(0xb1, 0x1012);
  uint32_t silencedAt = 0;
  for(uint32_t n = 0; n < 80 && !silencedAt; n++) {
    p.sample();
    if(p.voice(0).envelopeMode == Mode::Release && p.voice(0).envelope == 0 && n > 2) silencedAt = n;
  }
  // In the sample after the advance to block 1, when its header is read,
  // long before its end.
  EXPECT_EQ(silencedAt, 12u);
  EXPECT_EQ(p.core->registers[Reg::ENDX] & 1, 0);
  for(uint32_t n = 0; n < 40; n++) p.sample();
  EXPECT_EQ(p.core->registers[Reg::ENDX] & 1, 1);
  EXPECT_EQ(p.voice(0).blockAddress, 0x1012u);
  EXPECT_EQ(p.voice(0).envelope, 0u);
}

TEST(BRRBlocks, PlainHeaderFlagTwoIsIgnored) {
  Player p(0xb2, 0x1012);
  for(uint32_t n = 0; n < 40; n++) p.sample();
  EXPECT_EQ(p.voice(0).blockAddress, 0x1012u);  // reached by plain advance
  EXPECT_EQ(p.core->registers[Reg::ENDX] & 1, 0);
  EXPECT_EQ(p.voice(0).envelope, 0x7f0u);
}

}
}
