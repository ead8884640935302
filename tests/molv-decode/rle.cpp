/*
 * Pins down the byte format of the run-length coder and checks that encoder and decoder agree on
 * it. Small helpers build byte vectors, so that an expected stream reads as a length prefix
 * followed by packets. Fixed examples go through encoder and decoder separately, larger inputs go
 * through both in turn, and damaged streams go to the decoder alone. Unit, the number of bytes
 * compared and repeated as one, is a template argument tested as 1 and 2.
 */
#include "molv/decode/rle.hpp"
#include "molv/encode/rle.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

auto bytes(const molv::vector<uint8_t>& v) -> Bytes { return Bytes(v.begin(), v.end()); }
auto view(const Bytes& b) -> molv::array_view<uint8_t> { return {b.data(), b.size()}; }

template<uint32_t Unit>
auto encode(const Bytes& input) -> Bytes { return bytes(molv::Encode::RLE<Unit>(view(input))); }
template<uint32_t Unit>
auto decode(const Bytes& input) -> Bytes { return bytes(molv::Decode::RLE<Unit>(view(input))); }

// Builds the 8-byte length prefix, lowest byte first: length(258) gives 02 01 and six zero bytes.
// It counts bytes, not units, at both unit sizes.
auto length(uint64_t n) -> Bytes {
  Bytes b;
  for(int i = 0; i < 8; i++) b.push_back(uint8_t(n >> i * 8));
  return b;
}

auto operator+(Bytes a, const Bytes& b) -> Bytes {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

auto repeat(size_t n, uint8_t value) -> Bytes { return Bytes(n, value); }

// Values wrap at 256, so neighbours differ and the encoder finds no run at either unit size.
auto counting(size_t n, uint8_t from = 0) -> Bytes {
  Bytes b(n);
  for(size_t i = 0; i < n; i++) b[i] = uint8_t(from + i);
  return b;
}

struct Example {
  const char* name;
  uint32_t unit;
  Bytes input;
  Bytes coded;
};

}  // namespace

// Encoded bytes are stored on disk: every choice of the encoder is fixed.
TEST(RLE, EncodesWorkedExamplesByteForByte) {
  // A control byte below 0x80 is followed by that many plus one literal units. From 0x80 on, one
  // unit follows, repeated by the low seven bits plus 4 for one-byte units, or plus 2 for two-byte
  // units. So 0x81 0x41 is five times 0x41, and 0xFF is the longest run: 131 or 129 units. A
  // remainder too short for a run becomes a literal, as in 132 = 131 + 1.
  const Example examples[] = {
    {"empty", 1, {}, length(0)},
    {"one byte", 1, {0x41}, length(1) + Bytes{0x00, 0x41}},
    {"run then literal", 1, {0x41, 0x41, 0x41, 0x41, 0x41, 0x42}, length(6) + Bytes{0x81, 0x41, 0x00, 0x42}},
    {"literal then run", 1, {0x42, 0x41, 0x41, 0x41, 0x41}, length(5) + Bytes{0x00, 0x42, 0x80, 0x41}},
    {"run of three stays literal", 1, {0x41, 0x41, 0x41, 0x42}, length(4) + Bytes{0x03, 0x41, 0x41, 0x41, 0x42}},
    {"three equal between others", 1, {1, 2, 2, 2, 3}, length(5) + Bytes{0x04, 1, 2, 2, 2, 3}},
    {"four equal split the literal", 1, {1, 2, 2, 2, 2, 3}, length(6) + Bytes{0x00, 1, 0x80, 2, 0x00, 3}},
    {"run reaching the end", 1, {7, 7, 7, 7}, length(4) + Bytes{0x80, 7}},
    {"131 equal", 1, repeat(131, 9), length(131) + Bytes{0xFF, 9}},
    {"132 equal", 1, repeat(132, 9), length(132) + Bytes{0xFF, 9, 0x00, 9}},
    {"135 equal", 1, repeat(135, 9), length(135) + Bytes{0xFF, 9, 0x80, 9}},
    {"128 different", 1, counting(128), length(128) + Bytes{0x7F} + counting(128)},
    {"129 different", 1, counting(129), length(129) + Bytes{0x7F} + counting(128) + Bytes{0x00, 128}},
    {"2-byte units", 2, {0x34, 0x12, 0x34, 0x12, 0x34, 0x12, 0x78, 0x56}, length(8) + Bytes{0x81, 0x34, 0x12, 0x00, 0x78, 0x56}},
    {"two equal units repeat", 2, {1, 2, 1, 2}, length(4) + Bytes{0x80, 1, 2}},
    {"units equal in one byte only", 2, {1, 2, 1, 3}, length(4) + Bytes{0x01, 1, 2, 1, 3}},
    {"129 equal units", 2, repeat(258, 5), length(258) + Bytes{0xFF, 5, 5}},
    {"130 equal units", 2, repeat(260, 5), length(260) + Bytes{0xFF, 5, 5, 0x00, 5, 5}},
    {"131 equal units", 2, repeat(262, 5), length(262) + Bytes{0xFF, 5, 5, 0x80, 5, 5}},
  };
  for(const auto& e : examples) {
    SCOPED_TRACE(e.name);
    Bytes coded = e.unit == 1 ? encode<1>(e.input) : encode<2>(e.input);
    EXPECT_EQ(coded, e.coded);
    // The decoder gets the expected bytes, not the encoder's output, so a mistake shared by both
    // cannot cancel out.
    Bytes decoded = e.unit == 1 ? decode<1>(e.coded) : decode<2>(e.coded);
    EXPECT_EQ(decoded, e.input);
  }
}

TEST(RLE, RoundTripsVariedData) {
  std::mt19937 random(2108);
  std::vector<Bytes> inputs;
  // These sizes lie around the packet limits: 128 literal units, and runs of 131 one-byte or 129
  // two-byte units.
  for(size_t size : {2, 3, 4, 5, 127, 128, 129, 130, 131, 132, 256, 257, 1000}) {
    inputs.push_back(counting(size));
    inputs.push_back(repeat(size, 0xAA));
  }
  for(int n = 0; n < 50; n++) {
    // Runs of every length near the limits, mixed with short noise.
    Bytes b;
    while(b.size() < 4000) {
      if(random() % 2) b.insert(b.end(), random() % 300, uint8_t(random() % 3));
      else for(int k = random() % 200; k > 0; k--) b.push_back(uint8_t(random()));
    }
    inputs.push_back(b);
  }
  Bytes preview(256 * 240 * 2);  // the 16-bit preview picture size
  // A 512-byte row repeats one two-byte unit, a run of 256. Read as single bytes it alternates
  // after the first row: from i = 4096 the bytes are 8, 1, 8, 1.
  for(size_t i = 0; i < preview.size(); i += 2) preview[i] = uint8_t(i / 512), preview[i + 1] = uint8_t(i / 4096);
  inputs.push_back(preview);

  for(size_t n = 0; n < inputs.size(); n++) {
    SCOPED_TRACE(n);
    const Bytes& input = inputs[n];
    EXPECT_EQ(decode<1>(encode<1>(input)), input);
    // An odd size would end in half a unit, which the next test covers.
    if(input.size() % 2 == 0) {
      EXPECT_EQ(decode<2>(encode<2>(input)), input);
    }
  }
}

TEST(RLE, OddSizeWithTwoByteUnitsStaysInBounds) {
  for(const Bytes& input : {Bytes{1}, Bytes{1, 2, 1}, Bytes{4, 4, 4, 4, 4}, counting(7)}) {
    Bytes coded = encode<2>(input);
    EXPECT_EQ(Bytes(coded.begin(), coded.begin() + 8), length(input.size()));
    EXPECT_EQ(decode<2>(coded), input);
  }
}

// Damaged input is never refused: the result always has the stored length.
TEST(RLE, DecodesDamagedInputToTheStoredLength) {
  struct Case {
    const char* name;
    uint32_t unit;
    Bytes coded;
    Bytes decoded;
  };
  // Output stops at the stored length, and what the packets do not supply stays zero. With
  // two-byte units 0x85 asks for seven units, but a length of 3 leaves 1, 2, 1. A length above
  // RLEMaxLength gives an empty result instead.
  const Case cases[] = {
    {"no input", 1, {}, {}},
    {"eight zero bytes", 1, length(0), {}},
    {"length cut short", 1, {0x03}, {0, 0, 0}},
    {"no packets", 1, length(4), {0, 0, 0, 0}},
    {"literal cut", 1, length(4) + Bytes{0x03, 1, 2}, {1, 2, 0, 0}},
    {"repeat unit missing", 1, length(5) + Bytes{0x80}, {0, 0, 0, 0, 0}},
    {"packets beyond the length", 1, length(3) + Bytes{0x81, 7, 0x00, 8}, {7, 7, 7}},
    {"literal beyond the length", 1, length(2) + Bytes{0x03, 1, 2, 3, 4}, {1, 2}},
    {"half a unit", 2, length(4) + Bytes{0x01, 1, 2, 3}, {1, 2, 3, 0}},
    {"2-byte repeat beyond the length", 2, length(3) + Bytes{0x85, 1, 2}, {1, 2, 1}},
    {"2-byte repeat of four units", 2, length(9) + Bytes{0x82, 5, 6}, {5, 6, 5, 6, 5, 6, 5, 6, 0}},
    {"2-byte repeat unit cut", 2, length(5) + Bytes{0x80, 9}, {9, 0, 9, 0, 0}},
    {"2-byte literal cut", 2, length(6) + Bytes{0x02, 1, 2, 3}, {1, 2, 3, 0, 0, 0}},
    {"length beyond the limit", 1, length(molv::Decode::RLEMaxLength + 1) + Bytes{0x80, 1}, {}},
    {"length beyond 2^63", 1, Bytes{0, 0, 0, 0, 0, 0, 0, 0x80, 0x80, 1}, {}},
  };
  for(const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.unit == 1 ? decode<1>(c.coded) : decode<2>(c.coded), c.decoded);
  }
  EXPECT_TRUE(molv::Decode::RLE<1>({nullptr, 100}).empty());

  // A stream cut in the middle: the start survives, the rest is zero.
  Bytes input = counting(300) + repeat(300, 0x55);
  Bytes coded = encode<1>(input);
  // The whole stream is 317 bytes, so 158 remain: the prefix, one full literal packet of 129
  // bytes, and a control byte with 20 values. That decodes to 148 bytes, between the two limits
  // checked below.
  Bytes cut(coded.begin(), coded.begin() + coded.size() / 2);
  Bytes decoded = decode<1>(cut);
  ASSERT_EQ(decoded.size(), input.size());
  EXPECT_TRUE(std::equal(decoded.begin(), decoded.begin() + 100, input.begin()));
  EXPECT_TRUE(std::all_of(decoded.begin() + 400, decoded.end(), [](uint8_t b) { return b == 0; }));
}
