/*
 * Applies BPS patches to small images and checks either the resulting bytes or the exact failure
 * text. One patch that uses all four actions, together with its known target, serves both sides:
 * the first test applies it as it is, and most refusal cases damage it in a single respect. Damage
 * is done either to the fields before the patch is built or to the finished bytes, which decides
 * whether the checksums still agree. A refused patch must leave the image unchanged, even when the
 * fault lies in its actions.
 */
#include <gtest/gtest.h>

#include <frontend/program/patch-bps.hpp>

#include <functional>
#include <string>

#include "bps-writer.hpp"
#include "images.hpp"

namespace {

using tarquil::test::bytes;

using namespace tarquil::test::bps;

// Converts with an explicit length, since the images here contain zero bytes that would end a C
// string early.
auto text(const molv::vector<uint8_t>& data) -> std::string { return {(const char*)data.data(), size_t(data.size())}; }

// Each byte equals its own position, so a copied value tells which source position it was read
// from.
auto sourceBytes() -> std::string {
  std::string source;
  for(uint32_t n = 0; n < 64; n++) source += char(n);
  return source;
}

// Every action, with copies forwards, backwards and overlapping their own output.
auto everyAction() -> BPS {
  BPS patch;
  patch.sourceSize = 64;
  // The lengths below add up to this: 4 + 2 + 3 + 2 + 5 + 6 + 2 = 24.
  patch.targetSize = 24;
  patch.metadata = "author: test";
  // Source and target copies each keep their own cursor, and a distance is relative to where that
  // cursor last stopped. The second target copy begins at position 15, the last of the 16 bytes
  // written so far, so it must go byte by byte: every byte it writes is the next one it reads.
  patch.sourceRead(4)        // 0 1 2 3
       .targetRead("AB")     // A B
       .sourceCopy(3, +10)   // 10 11 12, cursor 13
       .sourceCopy(2, -5)    // 8 9
       .targetCopy(5, +4)    // A B 10 11 12, cursor 9
       .targetCopy(6, +6)    // from position 15 onwards: six times 12
       .sourceRead(2);       // 22 23, read where the target stands
  return patch;
}

// The explicit length 16 keeps the leading zero byte. The literals are split before "AB" because A
// and B are hex digits and would be drawn into the escape in front of them.
const std::string everyActionTarget = std::string("\x00\x01\x02\x03" "AB\x0a\x0b\x0c\x08\x09" "AB\x0a\x0b\x0c", 16) +
                                      std::string(6, '\x0c') + "\x16\x17";

TEST(BPSPatch, EveryActionBuildsTheTarget) {
  auto source = sourceBytes();
  auto image = bytes(source);
  // The last argument is the smallest target size accepted; 0 leaves it open. The image goes in as
  // the 64 source bytes and comes out as the 24 target bytes.
  auto result = Patch::applyBPS(image, bytes(everyAction().build(source, everyActionTarget)), 0);
  ASSERT_TRUE(result) << result.failure.data();
  EXPECT_EQ(result.failure, "");
  EXPECT_EQ(text(image), everyActionTarget);
}

TEST(BPSPatch, NumbersAddTheOffsetOfEachLongerForm) {
  // 0x05 0x80 is 5 + 128 = 133: the target size of a patch that writes 133 bytes.
  std::string target(133, 'q');
  BPS patch;
  patch.sourceSize = 1;
  patch.targetRead(target);
  // The numbers are spelled as bytes so the test does not lean on the writer's own encoding:
  // source size 1, target size 133, metadata length 0. The high bit marks the last byte of a
  // number.
  auto text = patch.header + "\x81" "\x05\x80" "\x80" + patch.actions + little32(crc("s")) + little32(crc(target));
  // The patch's own checksum covers everything before it, the other two checksums included, so it
  // has to be added last.
  text += little32(crc(text));
  auto image = bytes("s");
  ASSERT_TRUE(Patch::applyBPS(image, bytes(text), 0));
  EXPECT_EQ(image.size(), 133u);
  EXPECT_EQ(number(133), "\x05\x80");
  EXPECT_EQ(number(5), "\x85");
}

TEST(BPSPatch, ResultMayGrowOrShrinkTheImage) {
  std::string source(0x100, 's');
  std::string longer = source + std::string(0x80, 't');
  BPS grow;
  grow.sourceSize = 0x100;
  grow.targetSize = 0x180;
  // 0x100 + 1 + 0x7f bytes make 0x180. The copy starts at the single "t" just written and repeats
  // it.
  grow.sourceRead(0x100).targetRead("t").targetCopy(0x7f, 0x100);
  auto image = bytes(source);
  ASSERT_TRUE(Patch::applyBPS(image, bytes(grow.build(source, longer)), 0x100));
  EXPECT_EQ(text(image), longer);

  BPS shrink;
  shrink.sourceSize = 0x180;
  shrink.targetSize = 0x100;
  shrink.sourceRead(0x100);
  // Continues with the image grown above, whose 0x180 bytes are now the source. The target is
  // exactly the minimum of 0x100, so that bound is inclusive.
  ASSERT_TRUE(Patch::applyBPS(image, bytes(shrink.build(longer, source)), 0x100));
  EXPECT_EQ(text(image), source);
}

// Patches that must be refused, each with the text the user is shown.
struct CorruptCase {
  const char* name;
  // Called in the test body, so each case builds its patch when it runs.
  std::function<std::string()> patch;
  const char* failure;
};

// Applies the change before the patch is built, so the checksums are computed over the changed
// fields and the refusal comes from the change itself. The lambda keeps its own copy of the
// function, as it outlives this call.
auto valid(std::function<void(BPS&)> change) -> std::function<std::string()> {
  return [change] {
    auto patch = everyAction();
    change(patch);
    return patch.build(sourceBytes(), everyActionTarget);
  };
}

// Changes the finished bytes instead, so the stored checksums no longer agree unless the change
// reseals them.
auto edited(std::function<void(std::string&)> change) -> std::function<std::string()> {
  return [change] {
    auto text = everyAction().build(sourceBytes(), everyActionTarget);
    change(text);
    return text;
  };
}

// Reseals the patch checksum after an edit, so that only the edit is wrong.
auto resealed(std::string text) -> std::string {
  // Drops the last four bytes, the old checksum or a placeholder for it, so the text must hold at
  // least that many.
  text.resize(text.size() - 4);
  return text + little32(crc(text));
}

class BPSRefused : public ::testing::TestWithParam<CorruptCase> {};

TEST_P(BPSRefused, LeavesTheImageAsItWas) {
  auto source = sourceBytes();
  auto image = bytes(source);
  // The minimum of 16 lies below the 24 bytes of the shared target, and is what the case declaring
  // 15 falls short of.
  auto result = Patch::applyBPS(image, bytes(GetParam().patch()), 16);
  EXPECT_FALSE(result);
  EXPECT_EQ(std::string(result.failure.data()), GetParam().failure);
  EXPECT_EQ(text(image), source);
}

// The shortest possible patch has 19 bytes: 4 of signature, three numbers of one byte and three
// checksums of 4, so 18 is one too few. Numbers and metadata must end before the 12 checksum
// bytes; one case declares 1000 bytes of metadata and supplies 4.
INSTANTIATE_TEST_SUITE_P(Header, BPSRefused, ::testing::Values(
  CorruptCase{"Empty", [] { return std::string(); }, "error: vorn size mismatch"},
  CorruptCase{"EighteenBytes", [] { return std::string("BPS1") + std::string(14, '\x80'); }, "error: vorn size mismatch"},
  CorruptCase{"Signature", valid([](BPS& p) { p.header = "BPX1"; }), "error: vorn header invalid"},
  CorruptCase{"Version", valid([](BPS& p) { p.header = "BPS2"; }), "error: vorn version mismatch"},
  CorruptCase{"HeaderedSource", valid([](BPS& p) { p.sourceSize += 512; }), "error: source size mismatch"},
  CorruptCase{"TargetAboveBound", valid([](BPS& p) { p.targetSize = Patch::MaximumSize + 1; }), "error: target size invalid"},
  CorruptCase{"TargetHuge", valid([](BPS& p) { p.targetSize = uint64_t(1) << 50; }), "error: target size invalid"},
  CorruptCase{"TargetBelowMinimum", valid([](BPS& p) { p.targetSize = 15; }), "error: target size invalid"},
  CorruptCase{"MetadataPastTheEnd", [] {
    auto text = std::string("BPS1") + number(64) + number(24) + number(1000) + "meta";
    return resealed(text + little32(crc(sourceBytes())) + little32(0) + little32(0));
  }, "error: vorn size mismatch"},
  CorruptCase{"NumberRunsIntoTheChecksums", [] {
    auto text = std::string("BPS1") + number(64) + std::string(3, '\x01');
    return text + little32(0) + little32(0) + little32(crc(text + little32(0) + little32(0)));
  }, "error: vorn size mismatch"},
  CorruptCase{"OverlongNumber", [] {
    auto text = std::string("BPS1") + std::string(9, '\x00') + "\x80" + std::string(8, '\x80');
    return resealed(text + little32(0) + little32(0) + little32(0));
  }, "error: vorn size mismatch"}
), [](auto& info) { return std::string(info.param.name); });

// The checksums sit 12, 8 and 4 bytes before the end, for source, target and patch. The first two
// cases reseal the patch so that its own checksum does not fail instead. The body edit only
// changes the case of a metadata letter, and is refused all the same.
INSTANTIATE_TEST_SUITE_P(Checksums, BPSRefused, ::testing::Values(
  CorruptCase{"Source", edited([](std::string& t) { t[t.size() - 12] ^= 1; t = resealed(t); }), "warning: source hash mismatch"},
  CorruptCase{"Target", edited([](std::string& t) { t[t.size() - 8] ^= 1; t = resealed(t); }), "warning: target hash mismatch"},
  CorruptCase{"PatchOnly", edited([](std::string& t) { t[t.size() - 4] ^= 1; }), "warning: vorn hash mismatch"},
  CorruptCase{"EditedBody", edited([](std::string& t) { t[10] ^= 0x20; }), "warning: vorn hash mismatch"}
), [](auto& info) { return std::string(info.param.name); });

// Each case fails at a different limit while the actions run. The shared actions write 24 bytes,
// so declaring 25 or 23 is wrong in either direction. A target copy may only start at a byte
// already written: with two written, positions 0 and 1 are allowed and 2 is not.
INSTANTIATE_TEST_SUITE_P(Actions, BPSRefused, ::testing::Values(
  CorruptCase{"ResultTooShort", valid([](BPS& p) { p.targetSize = 25; }), "warning: target size mismatch"},
  CorruptCase{"ResultTooLong", valid([](BPS& p) { p.targetSize = 23; }), "warning: target size mismatch"},
  CorruptCase{"HugeLength", valid([](BPS& p) { p.actions = number(uint64_t(1) << 40 | TargetRead); }), "warning: target size mismatch"},
  CorruptCase{"SourceReadPastTheSource", valid([](BPS& p) {
    // A source read takes its position from the output: after 60 bytes, five more want positions
    // 60 to 64, and the source ends at 63. The target size is raised so that it is not the limit
    // reached.
    p.targetSize = 80; p.actions.clear(); p.targetRead(std::string(60, 'x')).sourceRead(5); }), "error: source size mismatch"},
  CorruptCase{"SourceCopyBeforeTheStart", valid([](BPS& p) { p.actions.clear(); p.sourceCopy(4, -1); }), "error: source size mismatch"},
  CorruptCase{"SourceCopyPastTheEnd", valid([](BPS& p) { p.actions.clear(); p.sourceCopy(8, 60); }), "error: source size mismatch"},
  CorruptCase{"SourceCopyFarAway", valid([](BPS& p) { p.actions.clear(); p.sourceCopy(1, int64_t(1) << 40); }), "error: source size mismatch"},
  CorruptCase{"TargetCopyOfNothing", valid([](BPS& p) { p.actions.clear(); p.targetCopy(4, 0); }), "error: target size mismatch"},
  CorruptCase{"TargetCopyAhead", valid([](BPS& p) { p.actions.clear(); p.targetRead("ab").targetCopy(4, 2); }), "error: target size mismatch"},
  CorruptCase{"TargetCopyBehind", valid([](BPS& p) { p.actions.clear(); p.targetRead("ab").targetCopy(4, -1); }), "error: target size mismatch"},
  CorruptCase{"TargetReadIntoTheChecksums", valid([](BPS& p) {
    // A length is stored less one, above the two action bits. This action promises 40 bytes and
    // only 3 follow before the checksums.
    p.targetSize = 40; p.actions = number((40 - 1) << 2 | TargetRead) + "abc"; }), "error: vorn size mismatch"},
  CorruptCase{"CopyDistanceCutOff", valid([](BPS& p) { p.actions = number(SourceCopy); }), "error: vorn size mismatch"}
), [](auto& info) { return std::string(info.param.name); });

TEST(BPSPatch, ChecksOfTheSourceAndThePatchComeFirst) {
  // A patch declaring the largest result but failing its own checksum is
  // refused before room for the result is taken; the failure is the checksum's.
  auto source = sourceBytes();
  auto patch = everyAction();
  // The largest size still allowed, so the size check lets it through and the checksum is what
  // refuses the patch.
  patch.targetSize = Patch::MaximumSize;
  auto text = patch.build(source, everyActionTarget);
  text[text.size() - 1] ^= 0xff;
  auto image = bytes(source);
  EXPECT_EQ(Patch::applyBPS(image, bytes(text), 0).failure, "warning: vorn hash mismatch");
}

}
