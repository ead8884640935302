/*
 * Feeds raw DEFLATE streams to the decoder and checks its result code, output and the two lengths
 * it reports. Hand-written streams pin down one outcome each, randomly damaged ones check that
 * results stay in range, and, where zlib is available, its output is decoded and compared with the
 * source. Most streams go through inflateInto, which supplies a buffer, and many also through
 * measure, which passes a null output to learn the size. The bit writer does no checking, which is
 * what lets a test write invalid headers and codes.
 */
#include "molv/decode/inflate.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "deflate-writer.hpp"

#if defined(TARQUIL_HAVE_ZLIB)
#include <zlib.h>
#endif

using tarquil::test::BitWriter;
using tarquil::test::CodeLengthCode;
using tarquil::test::dynamicBlock;
using tarquil::test::dynamicHeader;

namespace {

using Bytes = std::vector<uint8_t>;

// Expected results are 0 for a complete stream, 1 when the output room runs out, 2 for input that
// ends early or a stored length whose complement disagrees, and negative numbers for other
// malformed streams.
struct Inflated {
  int result;
  uint32_t produced;
  uint32_t consumed;
  Bytes output;
};

// Both lengths go in as capacities and come back as the amounts used. The buffer is prefilled with
// 0xEE so that bytes the decoder failed to write stand out from zeros. A positive result leaves
// the lengths alone, so trimming applies to the other results.
auto inflateInto(const Bytes& input, uint32_t room) -> Inflated {
  Inflated r;
  r.output.assign(room, 0xEE);
  r.produced = room;
  r.consumed = uint32_t(input.size());
  r.result = molv::Decode::inflate(r.output.data(), r.produced, input.data(), r.consumed);
  if(r.result <= 0) r.output.resize(r.produced);
  return r;
}

// With a null output the decoder counts instead of writing, and the starting size of 0 is not
// taken as a limit: a stream of three bytes still succeeds and sets produced to 3.
auto measure(const Bytes& input, uint32_t& produced) -> int {
  produced = 0;
  uint32_t consumed = uint32_t(input.size());
  return molv::Decode::inflate(nullptr, produced, input.data(), consumed);
}

// Fixed-code literal/length symbol.
void fixedSymbol(BitWriter& w, int symbol) {
  // The ranges follow the fixed code table: 'a' (97) becomes 0x91 in 8 bits, 256 becomes seven
  // zero bits and 285 becomes 0xC5 in 8 bits. Symbols 286 and 287 have codes here too, although
  // they stand for no length, so streams containing them can be written.
  if(symbol < 144) w.code(0x30 + symbol, 8);
  else if(symbol < 256) w.code(0x190 + symbol - 144, 9);
  else if(symbol < 280) w.code(symbol - 256, 7);
  else w.code(0xC0 + symbol - 280, 8);
}

// Writes the last-block flag and type 1, then the given symbols. No end code is added: the caller
// lists 256, or appends distance codes and the end itself. Length symbols may appear in the list,
// but the caller must then write the distance right after.
auto fixedBlock(std::initializer_list<int> literals) -> BitWriter {
  BitWriter w;
  w.put(1, 1);
  w.put(1, 2);
  for(int s : literals) fixedSymbol(w, s);
  return w;
}

#if defined(TARQUIL_HAVE_ZLIB)
// The seed is the size, so a given size always yields the same bytes and a failure can be
// repeated. The last word is cut to hit the size exactly.
auto text(size_t size) -> Bytes {
  static const char* words[] = {"inflate ", "window ", "distance ", "literal ", "code ", "block ", "the ", "a ", "\n"};
  std::mt19937 random(size);
  Bytes out;
  while(out.size() < size) {
    for(const char* c = words[random() % 9]; *c && out.size() < size; c++) out.push_back(uint8_t(*c));
  }
  return out;
}

auto noise(size_t size) -> Bytes {
  std::mt19937 random(size * 7 + 1);
  Bytes out(size);
  for(auto& b : out) b = uint8_t(random());
  return out;
}

// Runs of up to 599 equal bytes exceed the longest match of 258, so one run may need several
// matches. A run length of 0 adds nothing and the loop simply draws again.
auto runs(size_t size) -> Bytes {
  std::mt19937 random(size * 3 + 2);
  Bytes out;
  while(out.size() < size) out.insert(out.end(), std::min<size_t>(random() % 600, size - out.size()), uint8_t(random() % 4));
  return out;
}
#endif

}  // namespace

// Hand-made streams, each with the one result it must give.
TEST(Inflate, CraftedStreams) {
  struct Case {
    const char* name;
    Bytes input;
    int result;
    std::string output;
  };
  std::vector<Case> cases = {
    {"empty input", {}, 2, ""},
    {"empty fixed block", {0x03, 0x00}, 0, ""},
    {"empty stored block", {0x01, 0x00, 0x00, 0xFF, 0xFF}, 0, ""},
    {"stored block", {0x01, 0x03, 0x00, 0xFC, 0xFF, 'a', 'b', 'c'}, 0, "abc"},
    {"stored, wrong complement", {0x01, 0x03, 0x00, 0xFC, 0xFE, 'a', 'b', 'c'}, 2, ""},
    {"stored, header cut", {0x01, 0x03, 0x00}, 2, ""},
    {"stored, data cut", {0x01, 0x05, 0x00, 0xFA, 0xFF, 'a'}, 2, ""},
    {"two stored blocks", {0x00, 0x01, 0x00, 0xFE, 0xFF, 'x', 0x01, 0x01, 0x00, 0xFE, 0xFF, 'y'}, 0, "xy"},
    {"not-last block without a successor", {0x00, 0x01, 0x00, 0xFE, 0xFF, 'x'}, 2, ""},
    {"reserved block type", {0x07}, -1, ""},
  };

  {
    // The block takes 3 + 8 + 8 + 7 = 26 bits, so the fourth byte holds just two of them. Removing
    // it cuts the end code in the middle, after both literals were decoded, and the result must
    // still be 2.
    auto w = fixedBlock({'h', 'i', 256});
    cases.push_back({"fixed literals", w.bytes, 0, "hi"});
    w.bytes.pop_back();
    cases.push_back({"fixed block cut", w.bytes, 2, ""});
  }
  {
    auto w = fixedBlock({'a', 257});  // length 3, then distance code 1 (distance 2)
    // One byte has been written when the match asks for distance 2, so its source would start
    // before the output.
    w.code(1, 5);
    fixedSymbol(w, 256);
    cases.push_back({"distance beyond the output", w.bytes, -11, ""});
  }
  {
    auto w = fixedBlock({'a', 'b', 257});  // length 3, distance 2: "ababa"
    // The match is longer than its distance, so its third byte is one the match itself has just
    // written. The copy has to run forward byte by byte; a block copy of three bytes would read
    // one not yet there.
    w.code(1, 5);
    fixedSymbol(w, 256);
    cases.push_back({"overlapping match", w.bytes, 0, "ababa"});
  }
  {
    auto w = fixedBlock({'a', 285});  // length 258, distance code 0 (distance 1)
    w.code(0, 5);
    fixedSymbol(w, 256);
    cases.push_back({"distance 1, length 258", w.bytes, 0, std::string(259, 'a')});
  }
  for(int symbol : {286, 287}) {
    auto w = fixedBlock({symbol});
    cases.push_back({"fixed length symbol above 285", w.bytes, -10, ""});
  }
  for(int distance : {30, 31}) {
    auto w = fixedBlock({'a', 257});
    w.code(distance, 5);
    w.put(0, 16);  // the decoder looks up to 15 bits for a match
    cases.push_back({"fixed distance symbol above 29", w.bytes, -10, ""});
  }

  // Dynamic blocks. A valid pair: literals 'a' and 256 of 1 bit, one distance code.
  auto literals = [](std::initializer_list<std::pair<int, int>> set, int count = 257) {
    // The list needs at least 257 entries, as that is the smallest count the header can state and
    // it just reaches the end symbol 256. Symbols not named get length 0, meaning they have no
    // code.
    std::vector<int> lengths(count, 0);
    for(auto [symbol, length] : set) lengths[symbol] = length;
    return lengths;
  };
  {
    BitWriter w;
    dynamicBlock(w, true, literals({{'a', 1}, {256, 1}}), {1, 1});
    // Both symbols have length 1, and canonical codes go in symbol order, so 'a' is 0 and the end
    // code is 1.
    w.code(0, 1), w.code(0, 1), w.code(1, 1);  // a a end
    cases.push_back({"dynamic block", w.bytes, 0, "aa"});
  }
  {
    BitWriter w;
    dynamicBlock(w, true, literals({{'a', 1}, {256, 1}}), {1});  // one distance code: incomplete but allowed
    w.code(0, 1), w.code(1, 1);
    cases.push_back({"single distance code", w.bytes, 0, "a"});
  }
  {
    BitWriter w;
    dynamicBlock(w, true, literals({{256, 1}}), {0});
    w.code(0, 1);
    cases.push_back({"only the end code", w.bytes, 0, ""});
    BitWriter v;
    dynamicBlock(v, true, literals({{256, 1}}), {0});
    v.code(1, 1);  // the unused half of an incomplete single-code code
    // The extra bits matter: the decoder must be able to look through a full 15-bit code and find
    // no match. With fewer bits left it would run out of input and report 2 instead of -10.
    for(int n = 0; n < 16; n++) v.code(1, 1);
    cases.push_back({"unused code of a single-code code", v.bytes, -10, ""});
  }
  {
    BitWriter w;
    // The 5-bit fields can state up to 288 and 32 codes, but the format allows 286 and 30. Both
    // counts here are the first beyond the limit, and no lengths follow because the refusal must
    // come from the header alone.
    dynamicHeader(w, true, 287, 1, CodeLengthCode());
    cases.push_back({"287 literal/length codes", w.bytes, -3, ""});
    BitWriter v;
    dynamicHeader(v, true, 257, 31, CodeLengthCode());
    cases.push_back({"31 distance codes", v.bytes, -3, ""});
  }
  {
    // Code-length code lengths: one symbol of 1 bit (incomplete), or three (over-subscribed).
    for(int present : {1, 3}) {
      BitWriter w;
      // The final field is 0, which announces four code-length lengths, so the loop writes exactly
      // four. One 1-bit code leaves half the code space open, and three need one and a half times
      // what exists.
      w.put(1, 1), w.put(2, 2), w.put(0, 5), w.put(0, 5), w.put(0, 4);
      for(int n = 0; n < 4; n++) w.put(n < present ? 1 : 0, 3);
      cases.push_back({"bad code-length code", w.bytes, -4, ""});
    }
  }
  {
    CodeLengthCode clc;
    BitWriter w;
    dynamicHeader(w, true, 257, 1, clc);
    clc.write(w, 16);
    w.put(0, 2);
    cases.push_back({"repeat with no previous length", w.bytes, -5, ""});
  }
  {
    CodeLengthCode clc;
    BitWriter w;
    dynamicHeader(w, true, 257, 1, clc);
    clc.write(w, 18), w.put(127, 7);  // 138 zeros
    clc.write(w, 18), w.put(107, 7);  // 118 more: 256
    // Symbol 18 repeats zero 11 times plus its extra bits, so 138 + 118 = 256 lengths are set.
    // Symbol 17 adds at least 3, making 259 against the announced 257 + 1.
    clc.write(w, 17), w.put(0, 3);    // 3 more than the 258 announced
    cases.push_back({"repeat past the announced lengths", w.bytes, -6, ""});
  }
  {
    BitWriter w;
    dynamicBlock(w, true, literals({{'a', 1}, {'b', 1}, {256, 1}}), {1});
    cases.push_back({"over-subscribed literal/length lengths", w.bytes, -7, ""});
    BitWriter v;
    // Two codes of 2 bits fill half of the code space. Unlike a single 1-bit code, which is
    // tolerated, this gap must be refused.
    dynamicBlock(v, true, literals({{'a', 2}, {256, 2}}), {1});
    cases.push_back({"incomplete literal/length lengths", v.bytes, -7, ""});
  }
  {
    BitWriter w;
    // The literal lengths are valid here, so the decoder gets past that check and the error can
    // come from the distance lengths alone.
    dynamicBlock(w, true, literals({{'a', 1}, {256, 1}}), {1, 1, 1});
    cases.push_back({"over-subscribed distance lengths", w.bytes, -8, ""});
    BitWriter v;
    dynamicBlock(v, true, literals({{'a', 1}, {256, 1}}), {2, 2});
    cases.push_back({"incomplete distance lengths", v.bytes, -8, ""});
  }
  {
    BitWriter w;
    dynamicBlock(w, true, literals({{'a', 1}, {'b', 1}}), {1});
    cases.push_back({"no end-of-block code", w.bytes, -9, ""});
  }
  {
    BitWriter w;
    dynamicBlock(w, true, literals({{'a', 1}, {256, 1}}), {1, 1});
    // No symbols follow the header, so the removed byte held the end of the distance lengths, and
    // the input runs out while the header is still being read.
    w.bytes.pop_back();
    cases.push_back({"dynamic block cut", w.bytes, 2, ""});
  }

  for(const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The room of 1024 is well above the longest expected output, 259 bytes, so result 1 cannot
    // hide the result a case is about.
    auto r = inflateInto(c.input, 1024);
    EXPECT_EQ(r.result, c.result);
    if(c.result == 0) {
      EXPECT_EQ(std::string(r.output.begin(), r.output.end()), c.output);
      EXPECT_EQ(r.consumed, c.input.size());
    }
    uint32_t measured;
    EXPECT_EQ(measure(c.input, measured), c.result);
    if(c.result == 0) {
      EXPECT_EQ(measured, c.output.size());
    }
  }
}

TEST(Inflate, OutputRoomIsEnforcedExactly) {
  std::vector<Bytes> streams;
  streams.push_back({0x01, 0x03, 0x00, 0xFC, 0xFF, 'a', 'b', 'c'});  // stored
  streams.push_back(fixedBlock({'a', 'b', 'c', 256}).bytes);        // literals
  auto match = fixedBlock({'a', 258});                              // literal then a 4-byte match
  match.code(0, 5);
  fixedSymbol(match, 256);
  streams.push_back(match.bytes);
  // Stored data, literals and matches reach the output in different ways, so each needs its own
  // limit check. The sizes are 3, 3 and 5: the exact size must succeed and one byte less must give
  // 1.
  for(size_t n = 0; n < streams.size(); n++) {
    SCOPED_TRACE(n);
    uint32_t size;
    ASSERT_EQ(measure(streams[n], size), 0);
    EXPECT_EQ(inflateInto(streams[n], size).result, 0);
    auto shorter = inflateInto(streams[n], size - 1);
    EXPECT_EQ(shorter.result, 1);
    EXPECT_EQ(shorter.produced, size - 1) << "positive results leave the lengths alone";
  }
}

TEST(Inflate, MeasuringWritesNothingAndReportsConsumedBytes) {
  Bytes stream = {0x01, 0x03, 0x00, 0xFC, 0xFF, 'a', 'b', 'c', 0xAA, 0xBB};  // trailing bytes
  uint32_t produced = 0, consumed = uint32_t(stream.size());
  ASSERT_EQ(molv::Decode::inflate(nullptr, produced, stream.data(), consumed), 0);
  EXPECT_EQ(produced, 3u);
  // One header byte, four bytes of length and complement and three of data make 8; the two
  // trailing bytes are not counted.
  EXPECT_EQ(consumed, 8u);

  // The byte holding the last bits counts as consumed.
  auto w = fixedBlock({'x', 256});
  // The stream has 3 + 8 + 7 = 18 bits and so fills three bytes. The added fourth byte must stay
  // unread even though the third has six spare bits.
  w.bytes.push_back(0x55);
  auto r = inflateInto(w.bytes, 16);
  ASSERT_EQ(r.result, 0);
  EXPECT_EQ(r.consumed, w.bytes.size() - 1);
}

// Random damage to real streams: any result, but no fault (run under the sanitizers).
TEST(Inflate, DamagedStreamsFailCleanly) {
  std::vector<Bytes> streams;
  auto a = fixedBlock({'a', 285});
  a.code(0, 5);
  fixedSymbol(a, 256);
  streams.push_back(a.bytes);
#if defined(TARQUIL_HAVE_ZLIB)
  for(int level : {1, 6, 9}) {
    Bytes source = text(5000);
    Bytes packed(compressBound(uLong(source.size())));
    z_stream z{};
    // Negative window bits make zlib write a raw DEFLATE stream, without the header and checksum
    // this decoder does not expect.
    deflateInit2(&z, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    z.next_in = source.data(), z.avail_in = uInt(source.size());
    z.next_out = packed.data(), z.avail_out = uInt(packed.size());
    deflate(&z, Z_FINISH);
    packed.resize(z.total_out);
    deflateEnd(&z);
    streams.push_back(packed);
  }
#endif
  std::mt19937 random(1951);
  for(const auto& stream : streams) {
    for(int trial = 0; trial < 400; trial++) {
      Bytes damaged = stream;
      int flips = 1 + random() % 4;
      for(int f = 0; f < flips; f++) damaged[random() % damaged.size()] ^= uint8_t(1 << (random() % 8));
      // Each fourth trial is also cut to a random shorter length, possibly 0, so damage and early
      // end are tried together.
      if(trial % 4 == 0) damaged.resize(random() % damaged.size());
      // Damage can turn a short match into a long one, so the output may pass the original 5000
      // bytes and even the 8192 allowed. Result 1 is therefore acceptable here.
      auto r = inflateInto(damaged, 8192);
      EXPECT_LE(r.result, 2);
      EXPECT_GE(r.result, -11);
      if(r.result <= 0) {
        EXPECT_LE(r.produced, 8192u);
      }
      uint32_t measured;
      measure(damaged, measured);
    }
  }
}

#if defined(TARQUIL_HAVE_ZLIB)

namespace {

auto zlibDeflate(const Bytes& source, int level, int strategy, int memLevel = 8, int windowBits = 15) -> Bytes {
  z_stream z{};
  EXPECT_EQ(deflateInit2(&z, level, Z_DEFLATED, -windowBits, memLevel, strategy), Z_OK);
  // The bound is computed after deflateInit2 because it depends on the chosen settings. Enough
  // room lets a single Z_FINISH call end the stream, which the check for Z_STREAM_END relies on.
  Bytes packed(deflateBound(&z, uLong(source.size())) + 16);
  z.next_in = const_cast<uint8_t*>(source.data());
  z.avail_in = uInt(source.size());
  z.next_out = packed.data();
  z.avail_out = uInt(packed.size());
  EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
  packed.resize(z.total_out);
  deflateEnd(&z);
  return packed;
}

}  // namespace

TEST(Inflate, AgreesWithZlibAtEveryLevel) {
  struct Source {
    const char* name;
    Bytes data;
  };
  std::vector<Source> sources = {
    {"empty", {}},
    {"one byte", {0x42}},
    {"text", text(100000)},
    {"noise", noise(70000)},  // beyond one stored block's 65535 bytes
    {"runs", runs(150000)},
    {"zeros", Bytes(300000, 0)},
  };
  struct Mode {
    const char* name;
    int strategy;
    int memLevel;
    int windowBits;
  };
  const Mode modes[] = {
    {"default", Z_DEFAULT_STRATEGY, 8, 15},
    {"filtered", Z_FILTERED, 8, 15},
    {"huffman only", Z_HUFFMAN_ONLY, 8, 15},
    {"rle", Z_RLE, 8, 15},
    {"fixed", Z_FIXED, 8, 15},
    {"small window", Z_DEFAULT_STRATEGY, 1, 9},
    {"large memory", Z_DEFAULT_STRATEGY, 9, 15},
  };
  for(const auto& source : sources) {
    for(const auto& mode : modes) {
      for(int level = 0; level <= 9; level++) {
        SCOPED_TRACE(std::string(source.name) + ", " + mode.name + ", level " + std::to_string(level));
        Bytes packed = zlibDeflate(source.data, level, mode.strategy, mode.memLevel, mode.windowBits);
        // The room is exactly the source size, so producing even one byte too many shows up as
        // result 1 rather than being trimmed away.
        auto r = inflateInto(packed, uint32_t(source.data.size()));
        ASSERT_EQ(r.result, 0);
        EXPECT_EQ(r.consumed, packed.size());
        EXPECT_TRUE(r.output == source.data);
        uint32_t measured;
        ASSERT_EQ(measure(packed, measured), 0);
        EXPECT_EQ(measured, source.data.size());
      }
    }
  }
}

TEST(Inflate, ZlibStreamCutAnywhereFails) {
  Bytes source = text(3000);
  for(int level : {0, 1, 9}) {
    Bytes packed = zlibDeflate(source, level, Z_DEFAULT_STRATEGY);
    // The cut runs from 0 to one byte short of the end. Even the longest prefix lacks part of the
    // final block, so success would mean the decoder accepted a stream without its end.
    for(size_t cut = 0; cut < packed.size(); cut++) {
      Bytes prefix(packed.begin(), packed.begin() + cut);
      auto r = inflateInto(prefix, uint32_t(source.size()));
      ASSERT_NE(r.result, 0) << "level " << level << ", cut at " << cut;
    }
  }
}

#endif
