/*
 * Checks SHA256, CRC32 and CRC16 against fixed results, feeding messages as whole ranges, as
 * single bytes through the Hash interface and in uneven pieces. The hash objects carry state:
 * input extends the message, output and digest read the result without ending it, and reset goes
 * back to an empty message. Small helpers turn the library's strings and vectors into standard
 * ones for comparison.
 */
#include <gtest/gtest.h>

#include <molv/hash/crc16.hpp>
#include <molv/hash/crc32.hpp>
#include <molv/hash/sha256.hpp>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace molv::Hash;

namespace {

auto text(const molv::string& s) -> std::string { return std::string(s.data(), s.size()); }

auto bytesOf(const molv::vector<uint8_t>& v) -> std::vector<uint8_t> { return std::vector<uint8_t>(v.begin(), v.end()); }

// Gives 1280 bytes, the values 0 to 255 five times over, which is exactly 20 SHA-256 blocks of 64
// bytes.
auto pattern() -> std::vector<uint8_t> {
  std::vector<uint8_t> data;
  for(int round = 0; round < 5; round++) {
    for(int n = 0; n < 256; n++) data.push_back(uint8_t(n));
  }
  return data;
}

// Feeds one byte at a time through the interface, as a generic user does.
auto hashByBytes(Hash& hash, const std::string& message) -> std::string {
  // Starting from an empty message lets a caller pass a hash that has already taken input.
  hash.reset();
  for(unsigned char c : message) hash.input(uint8_t(c));
  return text(hash.digest());
}

struct Vector { std::string message; std::string digest; };

}

TEST(SHA256, StandardVectors) {
  const Vector vectors[] = {
    {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu",
     "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
    // Block boundaries: the padding fits (55), spills into a second block
    // (56, 63), or fills a block of its own (64); and beyond.
    {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
    {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
    {std::string(63, 'a'), "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
    {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
    {std::string(65, 'a'), "635361c48bb9eab14198e76ea8ab7f1a41685d6ad62aa9146d301d4f17eb0ae0"},
    {std::string(119, 'a'), "31eba51c313a5c08226adf18d4a359cfdfd8d2e816b13f4af952f7ea6584dcfb"},
    {std::string(120, 'a'), "2f3d335432c70b580af0e8e1b3674a7c020d683aa5f73aaaedfdc55af904c21c"},
    {std::string(128, 'a'), "6836cf13bac400e9105071cd6af47084dfacad4e5e302c94bfed24e013afb73e"},
  };
  // Each message goes through two fresh objects, once as a range and once byte by byte, so a fault
  // in either input path shows by itself.
  for(auto& v : vectors) {
    SHA256 byRange(v.message.data(), uint32_t(v.message.size()));
    EXPECT_EQ(text(byRange.digest()), v.digest) << v.message.size() << " bytes";
    SHA256 byBytes;
    EXPECT_EQ(hashByBytes(byBytes, v.message), v.digest) << v.message.size() << " bytes";
  }
}

TEST(SHA256, AMillionA) {
  // A million bytes are 15625 whole blocks, so the padding takes a block of its own. The length of
  // 8,000,000 bits needs three bytes of the length field, more than the short messages above use.
  std::string million(1000000, 'a');
  SHA256 hash(million.data(), uint32_t(million.size()));
  EXPECT_EQ(text(hash.digest()), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(SHA256, AllByteValues) {
  auto data = pattern();
  SHA256 hash(data.data(), uint32_t(data.size()));
  EXPECT_EQ(text(hash.digest()), "d414b085826eb06778483ba35564dc849e643359f69ed9747878ba6e54985bed");
  // The raw bytes come in the order of the digest's digit pairs: the first is its leading d4, the
  // last its closing ed.
  auto bytes = hash.output();
  ASSERT_EQ(bytes.size(), 32u);
  EXPECT_EQ(bytes[0], 0xd4);
  EXPECT_EQ(bytes[31], 0xed);
}

// Ranges that start inside a block, fill it, or run whole blocks through
// from an odd start all give the digest of the message in one piece.
TEST(SHA256, RangesAcrossBlockEdgesGiveTheSameDigest) {
  auto data = pattern();
  // Sizes on both sides of the 64-byte block: 60 leaves a block four bytes short, 64 stays
  // aligned, 65 shifts the start by one byte each time, and 200 covers three blocks and a part.
  const uint32_t pieces[] = {1, 3, 60, 64, 65, 127, 128, 200};
  for(uint32_t piece : pieces) {
    SHA256 hash;
    for(uint32_t at = 0; at < data.size(); at += piece) {
      // Cuts the last piece to what is left: with pieces of 200 the seventh starts at 1200 and
      // holds 80 bytes. Without the cut it would read past the end of data.
      uint32_t length = std::min<uint32_t>(piece, uint32_t(data.size()) - at);
      hash.input(data.data() + at, length);
    }
    EXPECT_EQ(text(hash.digest()), "d414b085826eb06778483ba35564dc849e643359f69ed9747878ba6e54985bed") << piece;
  }
  // Mixes single bytes and ranges in one message: 1 + 200 + 1 + 1078 bytes make up the 1280. The
  // first range starts one byte into a block and ends nine bytes into the fourth, so the next byte
  // joins a partly filled block.
  SHA256 mixed;
  mixed.input(data[0]);
  mixed.input(data.data() + 1, 200);
  mixed.input(data[201]);
  mixed.input(data.data() + 202, data.size() - 202);
  EXPECT_EQ(text(mixed.digest()), "d414b085826eb06778483ba35564dc849e643359f69ed9747878ba6e54985bed");
}

// Reading the result leaves the message open: later input continues it.
TEST(SHA256, OutputDoesNotFinishTheMessage) {
  SHA256 hash;
  hash.input("abcdbcdecdefdefgefghfghighijhijkijkl", 36);
  auto first = bytesOf(hash.output());
  // A second reading has to match the first, which it would not if the padding had been added to
  // the running state.
  EXPECT_EQ(bytesOf(hash.output()), first);
  // An empty range adds nothing to the message and must not disturb the 36 bytes already taken.
  hash.input("", 0);
  // 36 and 20 bytes together form the 56-byte message of the standard vectors, so its digest is
  // expected here.
  hash.input("jklmklmnlmnomnopnopq", 20);
  EXPECT_EQ(text(hash.digest()), "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  // After a reset the digest is that of the empty message, and the object can be used again, as
  // "abc" then shows.
  hash.reset();
  EXPECT_EQ(text(hash.digest()), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  hash.input("abc", 3);
  EXPECT_EQ(text(hash.digest()), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(CRC, CheckValues) {
  struct Case { std::string message; uint32_t crc32; uint16_t crc16; };
  // Turned into a string by its iterators and hashed by its size, this keeps its zero bytes as
  // part of the message.
  auto all = pattern();
  const Case cases[] = {
    {"", 0x00000000, 0x0000},
    {"123456789", 0xcbf43926, 0x906e},
    {"The quick brown fox jumps over the lazy dog", 0x414fa339, 0x9358},
    {std::string(all.begin(), all.end()), 0x1e7a6d24, 0xe759},
    {"1311768467463790320", 0x45695d87, 0x2076},  // a joypad id as decimal text
  };
  for(auto& c : cases) {
    CRC16 crc16;
    crc16.input(c.message.data(), c.message.size());
    EXPECT_EQ(crc16.value(), c.crc16) << c.message;
    CRC32 crc32;
    crc32.input(c.message.data(), c.message.size());
    EXPECT_EQ(crc32.value(), c.crc32) << c.message;
  }
}

// The digest and the output bytes are the value, most significant first,
// zero-padded lower-case hexadecimal.
TEST(CRC, OutputAndDigestFollowTheValue) {
  CRC32 crc32;
  EXPECT_EQ(text(crc32.digest()), "00000000");
  crc32.input("123456789", 9);
  EXPECT_EQ(bytesOf(crc32.output()), (std::vector<uint8_t>{0xcb, 0xf4, 0x39, 0x26}));
  EXPECT_EQ(text(crc32.digest()), "cbf43926");

  CRC16 crc16;
  EXPECT_EQ(text(crc16.digest()), "0000");
  crc16.input("123456789", 9);
  EXPECT_EQ(bytesOf(crc16.output()), (std::vector<uint8_t>{0x90, 0x6e}));
  EXPECT_EQ(text(crc16.digest()), "906e");

  // Small byte values keep their leading zero: 0x0a is "0a".
  for(uint32_t length = 0; length < 300; length++) {
    CRC32 probe;
    // As 7 is odd, n * 7 runs through all 256 byte values before it repeats. The loop compares
    // digest() with the object's own value(), so it checks the formatting; the CRC itself is
    // checked by the fixed values above.
    for(uint32_t n = 0; n < length; n++) probe.input(uint8_t(n * 7));
    // Eight digits and the terminating zero.
    char expected[9];
    snprintf(expected, sizeof(expected), "%08x", probe.value());
    ASSERT_EQ(text(probe.digest()), expected) << length;
  }
}

TEST(CRC, ResetAndInstancesShareOneTable) {
  CRC32 first;
  first.input("junk", 4);
  // Has to discard "junk" completely, or the check value expected below would not come out.
  first.reset();
  first.input("123456789", 9);
  CRC32 second;  // its first input finds the table already built
  second.input("123456789", 9);
  EXPECT_EQ(first.value(), 0xcbf43926u);
  EXPECT_EQ(second.value(), 0xcbf43926u);

  // Through the interface, byte by byte.
  CRC16 crc16;
  CRC32 crc32;
  EXPECT_EQ(hashByBytes(crc16, "123456789"), "906e");
  EXPECT_EQ(hashByBytes(crc32, "123456789"), "cbf43926");
  // hashByBytes has already read the digest, so this byte extends "123456789" to a ten-byte
  // message with another CRC.
  crc32.input(uint8_t('x'));
  EXPECT_NE(text(crc32.digest()), "cbf43926") << "input after output continues the message";
}

TEST(Hash, DigestsHaveNoUpperCase) {
  // The digest of this single byte begins with 01, so a dropped leading zero would also break the
  // length of 64.
  SHA256 hash("\x0a", 1);
  auto digest = text(hash.digest());
  EXPECT_EQ(digest.size(), 64u);
  for(char c : digest) EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) << digest;
  EXPECT_EQ(digest, "01ba4719c80b6fe911b091a7c05124b64eeece964e09c058ef8f9805daca546b");
}
