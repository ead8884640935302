/*
 * Checks the binary state stream that one serialize method drives in three modes: Size counts
 * bytes, Save writes them and Load reads them back. Component and filled() supply a state with
 * known contents, and most tests run it through one serializer, feed that buffer to another and
 * compare. The position reported by size() advances in every mode, even past the end of the
 * buffer, so it is the common measure of agreement. The last test covers the wrapping arithmetic
 * of Unsigned on its own.
 */
#include <gtest/gtest.h>

#include <molv/serializer.hpp>

#include <cstdint>
#include <vector>

using molv::serializer;
using molv::Unsigned;

namespace {

// Takes the bytes up to the current position, not the whole capacity, so after a Save it holds
// just what was written.
auto bytes(const serializer& s) -> std::vector<uint8_t> {
  return std::vector<uint8_t>(s.data(), s.data() + s.size());
}

// A component with one field of every kind the stream carries.
struct Component {
  uint8_t a = 0;
  int8_t b = 0;
  uint16_t c = 0;
  int16_t d = 0;
  uint32_t e = 0;
  int32_t f = 0;
  uint64_t g = 0;
  int64_t h = 0;
  bool i = false;
  // These widths need storage of 1, 1, 2, 4 and 8 bytes, so each storage size is met at least
  // once.
  Unsigned<1> j;
  Unsigned<4> k;
  Unsigned<12> l;
  Unsigned<24> m;
  Unsigned<48> n;
  uint8_t ram[5] = {};
  uint16_t table[3] = {};
  Unsigned<3> narrow[2];
  bool flags[3] = {};
  uint8_t grid[2][3] = {};

  // The order of the calls is the stream layout, as no names or tags are written. Measuring,
  // saving and loading share this method and so cannot disagree about it.
  auto serialize(serializer& s) -> void {
    s.integer(a).integer(b).integer(c).integer(d).integer(e).integer(f).integer(g).integer(h);
    s.boolean(i);
    s.integer(j).integer(k).integer(l).integer(m).integer(n);
    s.array(ram).array(table).array(narrow).array(flags).array(grid);
  }

  auto operator==(const Component&) const -> bool = default;

  // Adds up to 69, one term per field in stream order. It is written out by hand rather than
  // measured, so that a wrong Size pass shows; a new field needs its term here.
  static constexpr uint32_t length = 1 + 1 + 2 + 2 + 4 + 4 + 8 + 8 + 1 + 1 + 1 + 2 + 4 + 8 + 5 + 6 + 2 + 3 + 6;
};

// Values differ from the defaults so that a skipped field shows, and multi-byte ones mostly have
// distinct bytes so that a swapped order shows. The narrow values fit their widths, so masking
// does not alter them.
auto filled() -> Component {
  Component x;
  x.a = 0xfe; x.b = -2; x.c = 0xbeef; x.d = -1234; x.e = 0xdeadbeef; x.f = -100000;
  x.g = 0x0102030405060708ull; x.h = -1; x.i = true;
  x.j = 1; x.k = 9; x.l = 0xabc; x.m = 0x123456; x.n = 0xba9876543210ull;
  for(int q = 0; q < 5; q++) x.ram[q] = uint8_t(0x10 + q);
  x.table[0] = 0x1111; x.table[1] = 0x2222; x.table[2] = 0x3344;
  x.narrow[0] = 5; x.narrow[1] = 2;
  x.flags[1] = true;
  x.grid[1][2] = 0x77;
  return x;
}

}

TEST(Serializer, DefaultIsAnEmptySizePass) {
  serializer s;
  EXPECT_EQ(s.mode(), serializer::Size);
  EXPECT_EQ(s.data(), nullptr);
  EXPECT_EQ(s.size(), 0u);
  EXPECT_EQ(s.capacity(), 0u);
  uint64_t value = 5;
  s.integer(value);
  EXPECT_EQ(s.size(), 8u);
  EXPECT_EQ(s.data(), nullptr) << "Size mode never touches data";
  EXPECT_EQ(value, 5u);
}

TEST(Serializer, ThreePassesAgree) {
  auto original = filled();
  serializer measure;
  original.serialize(measure);
  EXPECT_EQ(measure.size(), Component::length);

  // The measured size becomes the capacity, so the save fills its buffer to the last byte.
  serializer save(measure.size());
  EXPECT_EQ(save.mode(), serializer::Save);
  original.serialize(save);
  EXPECT_EQ(save.size(), measure.size());

  serializer load(save.data(), save.size());
  EXPECT_EQ(load.mode(), serializer::Load);
  Component restored;
  restored.serialize(load);
  EXPECT_EQ(load.size(), measure.size());
  EXPECT_TRUE(restored == original);

  // The same buffer read back after switching modes.
  save.setMode(serializer::Load);
  // Switching modes rewinds the position but keeps the bytes, otherwise the second load would
  // start at the end.
  EXPECT_EQ(save.size(), 0u);
  Component again;
  again.serialize(save);
  EXPECT_TRUE(again == original);
}

TEST(Serializer, IntegersAreLittleEndianInTheirOwnWidth) {
  serializer s(64);
  int64_t minusOne = -1;
  uint64_t ordered = 0x0102030405060708ull;
  int16_t negative = -2;
  bool yes = true, no = false;
  s.integer(minusOne).integer(ordered).integer(negative).boolean(yes).boolean(no);
  EXPECT_EQ(bytes(s), (std::vector<uint8_t>{
    0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
    8, 7, 6, 5, 4, 3, 2, 1,
    0xfe, 0xff,
    1, 0}));
  s.setMode(serializer::Load);
  // Each variable is set to something other than its saved value, so a load that did nothing would
  // fail the checks.
  minusOne = 0; ordered = 0; negative = 0; yes = false; no = true;
  s.integer(minusOne).integer(ordered).integer(negative).boolean(yes).boolean(no);
  EXPECT_EQ(minusOne, -1);
  EXPECT_EQ(ordered, 0x0102030405060708ull);
  EXPECT_EQ(negative, -2);
  EXPECT_TRUE(yes);
  EXPECT_FALSE(no);
}

TEST(Serializer, AnyNonZeroByteLoadsAsTrue) {
  for(uint8_t byte : {0x01, 0x80, 0xff}) {
    serializer s(&byte, 1);
    bool value = false;
    s.boolean(value);
    EXPECT_TRUE(value) << int(byte);
  }
}

// A narrow field takes the bytes of its storage, whatever its width.
TEST(Serializer, UnsignedTakesItsStorageSize) {
  // Returns the position after measuring, saving and loading one field. The expected S(3, 2) needs
  // round brackets: it means three entries of 2, while S{3, 2} would be the two entries 3 and 2.
  auto advance = [](auto field) {
    std::vector<uint32_t> sizes;
    serializer measure;
    measure.integer(field);
    sizes.push_back(measure.size());
    serializer save(16);
    save.integer(field);
    sizes.push_back(save.size());
    serializer load(save.data(), 16);
    load.integer(field);
    sizes.push_back(load.size());
    return sizes;
  };
  using S = std::vector<uint32_t>;
  EXPECT_EQ(advance(Unsigned<1>()), S(3, 1));
  EXPECT_EQ(advance(Unsigned<4>()), S(3, 1));
  EXPECT_EQ(advance(Unsigned<8>()), S(3, 1));
  EXPECT_EQ(advance(Unsigned<9>()), S(3, 2));
  EXPECT_EQ(advance(Unsigned<16>()), S(3, 2));
  EXPECT_EQ(advance(Unsigned<17>()), S(3, 4));
  EXPECT_EQ(advance(Unsigned<24>()), S(3, 4));
  EXPECT_EQ(advance(Unsigned<32>()), S(3, 4));
  EXPECT_EQ(advance(Unsigned<33>()), S(3, 8));
  EXPECT_EQ(advance(Unsigned<64>()), S(3, 8));
}

TEST(Serializer, LoadMasksNarrowFields) {
  // One byte for the nibble, one for the bit, four for the address, two for the colour. 0xf7 keeps
  // its low four bits, 7; 0xfe keeps its lowest bit, 0; 0x78563412 loses its top byte and gives
  // 0x563412; 0xffff loses its top bit.
  const uint8_t stream[] = {0xf7, 0xfe, 0x12, 0x34, 0x56, 0x78, 0xff, 0xff};
  serializer s(stream, sizeof(stream));
  Unsigned<4> nibble;
  Unsigned<1> bit;
  Unsigned<24> address;
  Unsigned<15> colour;
  s.integer(nibble).integer(bit).integer(address).integer(colour);
  EXPECT_EQ(nibble, 7u);
  EXPECT_EQ(bit, 0u);
  EXPECT_EQ(address, 0x563412u);
  EXPECT_EQ(colour, 0x7fffu);
  EXPECT_EQ(s.size(), 8u);
}

TEST(Serializer, SaveOfAnUnsignedWritesItsStorage) {
  serializer s(4);
  Unsigned<24> address = 0xabcdef;
  s.integer(address);
  // 24 bits live in four bytes, so a zero byte follows the three that carry the value.
  EXPECT_EQ(bytes(s), (std::vector<uint8_t>{0xef, 0xcd, 0xab, 0x00}));
}

TEST(Serializer, ArraysCarryNoCount) {
  uint8_t block[16];
  for(int n = 0; n < 16; n++) block[n] = uint8_t(n * 3);
  uint16_t words[2] = {0x0102, 0x0304};
  // 16 bytes and two words of 2 bytes make exactly 20; a stored element count would push the
  // position beyond that.
  serializer s(20);
  s.array(block).array(words, 2);
  EXPECT_EQ(s.size(), 20u);
  EXPECT_EQ(s.data()[0], 0);
  EXPECT_EQ(s.data()[15], 45);
  EXPECT_EQ(s.data()[16], 0x02);
  EXPECT_EQ(s.data()[17], 0x01);
  EXPECT_EQ(s.data()[19], 0x03);
}

TEST(Serializer, UnusedSaveRoomStaysZero) {
  serializer s(12);
  uint32_t value = 0xffffffff;
  s.integer(value);
  ASSERT_EQ(s.capacity(), 12u);
  for(uint32_t n = 4; n < 12; n++) EXPECT_EQ(s.data()[n], 0) << n;
}

TEST(Serializer, CopiesOwnTheirBuffer) {
  auto original = filled();
  serializer source(Component::length);
  original.serialize(source);
  {
    // The copies die at the end of this inner scope, before the source is read again, so a shared
    // buffer would already be freed by then.
    serializer copy = source;
    EXPECT_EQ(copy.mode(), serializer::Save);
    EXPECT_EQ(copy.size(), source.size());
    EXPECT_EQ(copy.capacity(), source.capacity());
    EXPECT_NE(copy.data(), source.data());
    EXPECT_EQ(bytes(copy), bytes(source));
    serializer assigned;
    assigned = copy;
    assigned = assigned;
    EXPECT_EQ(bytes(assigned), bytes(source));
  }
  source.setMode(serializer::Load);
  Component restored;
  restored.serialize(source);
  EXPECT_TRUE(restored == original) << "destroying a copy must leave the source intact";
}

TEST(Serializer, MoveLeavesAnEmptySizeSerializer) {
  serializer source(8);
  uint64_t value = 42;
  source.integer(value);
  serializer target = std::move(source);
  // Reading the moved-from object is intended here: its empty state is part of the contract, and
  // it must also accept a new assignment below.
  EXPECT_EQ(source.mode(), serializer::Size);
  EXPECT_EQ(source.data(), nullptr);
  EXPECT_EQ(source.capacity(), 0u);
  EXPECT_EQ(target.size(), 8u);
  EXPECT_EQ(target.data()[0], 42);
  source = std::move(target);
  EXPECT_EQ(source.data()[0], 42);
}

// A sequence longer than the buffer never reaches past it (the sanitizer
// build checks the accesses); the position shows the overrun.
TEST(Serializer, NeverLeavesItsBuffer) {
  auto original = filled();
  // 53 and 55 end the buffer inside table's first and second word.
  for(uint32_t capacity : {0u, 1u, 7u, 30u, 53u, 55u, Component::length - 1}) {
    serializer save(capacity);
    original.serialize(save);
    // The position counts what the fields need, not what fitted: with a capacity of 7 it still
    // ends at 69. Comparing size() with capacity() is therefore how a caller detects the overrun.
    EXPECT_EQ(save.size(), Component::length) << capacity;
    EXPECT_GT(save.size(), save.capacity());

    // A truncated state reads its missing bytes as zeros.
    serializer load(save.data(), capacity);
    // Starts from the full values, so a field that the load skipped would keep its old contents
    // instead of turning to zero.
    Component restored = original;
    restored.serialize(load);
    EXPECT_EQ(load.size(), Component::length) << capacity;
    serializer full(Component::length);
    original.serialize(full);
    Component expected;
    // Builds the expected result separately: a complete save with every byte from capacity on
    // cleared. With a capacity of 53 only the low byte of table[0] survives, so 0x1111 must load
    // as 0x0011.
    std::vector<uint8_t> prefix(full.data(), full.data() + Component::length);
    for(uint32_t n = capacity; n < Component::length; n++) prefix[n] = 0;
    serializer reference(prefix.data(), Component::length);
    expected.serialize(reference);
    EXPECT_TRUE(restored == expected) << capacity;
  }
}

TEST(Serializer, NullLoadSourceReadsZeros) {
  serializer s(nullptr, 4);
  uint32_t value = 7;
  s.integer(value);
  EXPECT_EQ(value, 0u);
}

// After the first refused field a Load changes nothing, of any kind, and
// still advances to the end, so the caller sees the whole length.
TEST(Serializer, ARefusedLoadChangesNothingAfterTheRefusal) {
  auto original = filled();
  serializer save(Component::length);
  original.serialize(save);
  save.setMode(serializer::Load);
  uint8_t first = 0;
  // This byte moves the position to 1 before the refusal, which is why the final size is one more
  // than the length of a Component.
  save.integer(first);
  save.refuse();
  Component untouched;
  untouched.serialize(save);
  EXPECT_EQ(first, original.a);
  EXPECT_TRUE(untouched == Component{});
  EXPECT_EQ(save.size(), 1 + Component::length);
  EXPECT_TRUE(save.refused());
  // A rewind reads again.
  save.setMode(serializer::Load);
  // The switch of mode has also cleared the refusal, so the same buffer now loads in full from its
  // first byte.
  untouched.serialize(save);
  EXPECT_TRUE(untouched == original);
}

// load() reuses the buffer while it is large enough; the capacity is always
// the new length, so a shorter state is never read with an older tail.
TEST(Serializer, LoadReusesItsBufferAndTakesTheNewLength) {
  auto original = filled();
  serializer save(Component::length);
  original.serialize(save);
  serializer s;
  s.load(save.data(), Component::length);
  const uint8_t* buffer = s.data();
  Component restored;
  restored.serialize(s);
  EXPECT_TRUE(restored == original);

  s.refuse();
  // Four bytes cover a, b and c only. The buffer still has room for 69, so the old tail must be
  // hidden by the new capacity; g, at offset 14, has to read as zero.
  s.load(save.data(), 4);
  EXPECT_EQ(s.data(), buffer);
  EXPECT_EQ(s.capacity(), 4u);
  EXPECT_EQ(s.mode(), serializer::Load);
  EXPECT_FALSE(s.refused());
  Component truncated = original;
  truncated.serialize(s);
  EXPECT_EQ(truncated.a, original.a);
  EXPECT_EQ(truncated.g, 0u) << "bytes past the new length read as zeros";

  // 276 bytes do not fit the present buffer, so this load has to get a larger one.
  std::vector<uint8_t> longer(Component::length * 4, 0x5a);
  s.load(longer.data(), uint32_t(longer.size()));
  EXPECT_EQ(s.capacity(), longer.size());
  EXPECT_EQ(std::vector<uint8_t>(s.data(), s.data() + s.capacity()), longer);
  serializer copy = s;
  EXPECT_EQ(copy.capacity(), longer.size());
  s.load(nullptr, 2);
  uint16_t zero = 7;
  s.integer(zero);
  EXPECT_EQ(zero, 0u);
}

TEST(Unsigned, AssignmentMasksToTheWidth) {
  // Each result is taken modulo 16: 15 + 1 gives 0, 2 - 5 gives 13, and 13 shifted left is 26,
  // which leaves 10.
  Unsigned<4> nibble = 0x1f;
  EXPECT_EQ(nibble, 0xfu);
  nibble++;
  EXPECT_EQ(nibble, 0u);
  nibble--;
  EXPECT_EQ(nibble, 15u);
  nibble += 3;
  EXPECT_EQ(nibble, 2u);
  nibble -= 5;
  EXPECT_EQ(nibble, 13u);
  nibble <<= 1;
  EXPECT_EQ(nibble, 10u);
  nibble = -1;
  EXPECT_EQ(nibble, 15u);

  Unsigned<24> pc = 0xfffffe;
  pc += 3;
  EXPECT_EQ(pc, 1u);
  pc = Unsigned<4>(9);
  EXPECT_EQ(pc, 9u);
  static_assert(sizeof(Unsigned<24>) == 4);
  static_assert(sizeof(Unsigned<3>) == 1);

  // The full width is an edge of its own: shifting a 64-bit one by 64 places is undefined in C++,
  // so a mask cannot be built that way.
  Unsigned<64> wide = ~0ull;
  wide++;
  EXPECT_EQ(wide, 0u);
  wide--;
  EXPECT_EQ(wide, ~0ull);
  Unsigned<48> field = ~0ull;
  EXPECT_EQ(field, 0xffffffffffffull);
}
