/*
 * Applies IPS patches to small filled images and checks size and content afterwards. A small
 * writer assembles the patches record by record, and some tests then cut bytes off or pass raw
 * text to reach malformed input. The calls also vary whether the patch was made for an image with
 * a 512 byte header, and the smallest size the result may have.
 */
#include <gtest/gtest.h>

#include <frontend/program/patch-ips.hpp>

#include <string>

#include "images.hpp"

namespace {

using tarquil::test::bytes;

// An IPS patch written record by record.
struct IPS {
  std::string text = "PATCH";

  // Most significant byte first; bits above the lowest 24 are dropped.
  auto put24(uint32_t value) -> void { text += char(value >> 16), text += char(value >> 8), text += char(value); }
  auto put16(uint32_t value) -> void { text += char(value >> 8), text += char(value); }

  // The bytes must number 1 to 0xffff: a length of 0 would be read as the start of a run record.
  auto data(uint32_t offset, const std::string& bytes) -> IPS& {
    put24(offset), put16(uint32_t(bytes.size())), text += bytes;
    return *this;
  }
  auto run(uint32_t offset, uint32_t length, uint8_t value) -> IPS& {
    // The zero length is what tells a run from data; the real length and the fill value follow it.
    put24(offset), put16(0), put16(length), text += char(value);
    return *this;
  }
  auto end() -> IPS& { text += "EOF"; return *this; }
  // Three more bytes after the mark give the final size of the image.
  auto end(uint32_t size) -> IPS& { text += "EOF"; put24(size); return *this; }
  auto build() const -> molv::vector<uint8_t> { return bytes(text); }
};

auto filled(uint32_t size, uint8_t value) -> molv::vector<uint8_t> {
  molv::vector<uint8_t> image;
  image.resize(size, value);
  return image;
}

auto text(const molv::vector<uint8_t>& data) -> std::string { return {(const char*)data.data(), size_t(data.size())}; }

TEST(IPSPatch, DataAndRunRecordsGrowTheImageWithZeros) {
  auto image = filled(16, 0xaa);
  // The "Q" at 20 extends the image from 16 to 21 bytes, and the gap at 16 to 19 must be zero
  // rather than 0xaa. The run of length 0 writes nothing, so the first byte keeps its value.
  auto patch = IPS{}.data(2, "xyz").run(10, 4, 0x55).data(20, "Q").run(0, 0, 0x77).end().build();
  auto result = Patch::applyIPS(image, patch, false, 0);
  ASSERT_TRUE(result);
  EXPECT_EQ(result.failure, "");
  EXPECT_EQ(text(image), std::string("\xaa\xaaxyz\xaa\xaa\xaa\xaa\xaa\x55\x55\x55\x55\xaa\xaa", 16) +
                         std::string("\0\0\0\0Q", 5));
}

TEST(IPSPatch, EndMarkOnlyAtTheLastTwoPlaces) {
  // Nothing but the end mark: applied, nothing changes.
  auto image = filled(8, 1);
  EXPECT_TRUE(Patch::applyIPS(image, bytes("PATCHEOF"), false, 0));
  EXPECT_EQ(image.size(), 8u);

  // In the middle the three bytes are an offset: 0x454F46.
  auto patch = IPS{}.data(0x454f46, "Z").data(1, "B").end().build();
  // The patch starts with the bytes of "EOF", but too many bytes follow for an end mark, with or
  // without a size. One byte written at that offset makes the image 0x454f47 bytes long.
  ASSERT_TRUE(Patch::applyIPS(image, patch, false, 0));
  ASSERT_EQ(image.size(), 0x454f47u);
  EXPECT_EQ(image[0x454f46], 'Z');
  EXPECT_EQ(image[1], 'B');

  // Without any end mark the records run to the end of the file.
  image = filled(8, 1);
  ASSERT_TRUE(Patch::applyIPS(image, IPS{}.data(3, "D").build(), false, 0));
  EXPECT_EQ(text(image), std::string("\1\1\1D\1\1\1\1"));
}

TEST(IPSPatch, TruncationExtensionSetsTheSize) {
  // One size below the declared 0x100000, one equal and one above it; all three must end at the
  // same size, padded with zeros or cut.
  for(uint32_t before : {0x8000u, 0x100000u, 0x200000u}) {
    auto image = filled(before, 0x33);
    auto patch = IPS{}.data(4, "W").end(0x100000).build();
    ASSERT_TRUE(Patch::applyIPS(image, patch, false, 0x8000)) << before;
    ASSERT_EQ(image.size(), 0x100000u) << before;
    EXPECT_EQ(image[4], 'W');
    EXPECT_EQ(image[0xfffff], before > 0xfffff ? 0x33 : 0x00) << before;
  }
  // The size is taken as stored for a headered patch too.
  auto image = filled(0x10000, 0);
  // Offsets of such a patch are lowered by 512, but the size is not: the result is 0x9000 bytes,
  // not 0x8e00.
  ASSERT_TRUE(Patch::applyIPS(image, IPS{}.end(0x9000).build(), true, 0x8000));
  EXPECT_EQ(image.size(), 0x9000u);
}

TEST(IPSPatch, HeaderedPatchLowersOffsetsBy512) {
  std::string data;
  for(uint32_t n = 0; n < 0x200; n++) data += char(n);
  auto image = filled(0x300, 0xee);
  // Offset 0x100 lies halfway into the removed header: the first 0x100 bytes of the record are
  // dropped and the rest land at 0 to 0xff.
  ASSERT_TRUE(Patch::applyIPS(image, IPS{}.data(0x100, data).end().build(), true, 0));
  EXPECT_EQ(image.size(), 0x300u);
  for(uint32_t n = 0; n < 0x100; n++) ASSERT_EQ(image[n], uint8_t(0x100 + n)) << n;
  EXPECT_EQ(image[0x100], 0xee);

  // Runs and records entirely within the removed header write nothing.
  image = filled(0x300, 0xee);
  // The run covers 0 to 0x2ff of the headered image, so only its last 0x100 bytes reach the image.
  ASSERT_TRUE(Patch::applyIPS(image, IPS{}.run(0x000, 0x300, 0x11).data(0x10, "hdr").end().build(), true, 0));
  for(uint32_t n = 0; n < 0x300; n++) ASSERT_EQ(image[n], n < 0x100 ? 0x11 : 0xee) << n;
}

TEST(IPSPatch, TruncatedRecordsReadMissingBytesAsZero) {
  // A data record cut after three of its eight bytes.
  auto image = filled(16, 0xaa);
  auto patch = IPS{}.data(2, "abcdefgh").build();
  // The record still declares eight bytes, so the five missing ones are written as zeros over the
  // old content.
  patch.resize(patch.size() - 5);
  ASSERT_TRUE(Patch::applyIPS(image, patch, false, 0));
  EXPECT_EQ(text(image), std::string("\xaa\xaa" "abc\0\0\0\0\0\xaa\xaa\xaa\xaa\xaa\xaa", 16));

  // A record cut inside its offset: the missing bytes are 0, length 0 makes
  // it a run of length 0.
  image = filled(4, 0xaa);
  // The explicit count keeps the zero bytes. Eight bytes are accepted here, while the seven byte
  // case further down is refused.
  auto cut = bytes(std::string("PATCH\x00\x00\x01", 8));
  ASSERT_TRUE(Patch::applyIPS(image, cut, false, 0));
  EXPECT_EQ(text(image), "\xaa\xaa\xaa\xaa");

  // A run record without its value byte fills with 0.
  image = filled(4, 0xaa);
  auto run = IPS{}.run(1, 2, 0x99).build();
  run.removeRight(1);
  ASSERT_TRUE(Patch::applyIPS(image, run, false, 0));
  EXPECT_EQ(text(image), std::string("\xaa\0\0\xaa", 4));
}

TEST(IPSPatch, LargestReachIsBoundedByTheFormat) {
  auto image = filled(0x8000, 0);
  ASSERT_TRUE(Patch::applyIPS(image, IPS{}.run(0xffffff, 0xffff, 0x42).end().build(), false, 0x8000));
  // Highest offset plus longest run, the furthest a single record can write.
  EXPECT_EQ(image.size(), 0xffffffu + 0xffff);
  EXPECT_LE(image.size(), Patch::MaximumSize);
  EXPECT_EQ(image[0xffffff], 0x42);
  EXPECT_EQ(image[image.size() - 1], 0x42);
}

TEST(IPSPatch, RefusedPatchesLeaveTheImageAlone) {
  // "reported" tells whether a failure text is expected: files not recognised as IPS are refused
  // without one, sizes out of bounds with one.
  struct Case { const char* name; std::string patch; bool reported; };
  IPS shrink;
  // One byte below the minimum of 0x8000. The record before it would overwrite the first byte, so
  // the check on image[0] shows that the refusal leaves no partial result.
  shrink.data(0, "XYZ").end(0x7fff);
  IPS empty;
  empty.end(0);
  for(auto& c : {Case{"empty", "", false}, Case{"short", "PATCH", false}, Case{"seven", "PATCHEO", false},
                 Case{"magic", std::string("XATCH\x00\x00\x01\x00\x01ZEOF", 14), false}, Case{"lowercase", "patchEOF", false},
                 Case{"shrinks below the header", shrink.text, true},
                 Case{"empties the image", empty.text, true}}) {
    auto image = filled(0x8000, 0x5a);
    auto result = Patch::applyIPS(image, bytes(c.patch), false, 0x8000);
    EXPECT_FALSE(result) << c.name;
    EXPECT_EQ(result.failure != "", c.reported) << c.name;
    ASSERT_EQ(image.size(), 0x8000u) << c.name;
    EXPECT_EQ(image[0], 0x5a) << c.name;
  }
}

}
