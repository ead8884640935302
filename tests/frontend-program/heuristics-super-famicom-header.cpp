/*
 * Checks how SuperFamicom finds the header of a cartridge image and what it derives from it. On
 * construction a copier header is removed and the candidate places are scored; the highest score
 * sets headerAddress, and title, serial, region, RAM sizes, board and firmware split are then read
 * relative to it. The tests describe an image with SuperFamicomImage, build its bytes and compare
 * the answers. Score tests come first because the board tables rely on the right place being
 * chosen. The cartridge works on the caller's buffer, so that buffer has to outlive it.
 */
#include <gtest/gtest.h>

#include <frontend/program/heuristics-super-famicom.hpp>

#include "images.hpp"

namespace {

using ManifestHeuristics::SuperFamicom;
using tarquil::test::SuperFamicomImage;

TEST(SuperFamicomHeader, CopierHeaderIsDroppedFromTheCallersImage) {
  SuperFamicomImage image;
  image.copierHeader = true;
  auto data = image.build();
  data[0] = 0x55;  // inside the copier header
  // 0x8000 bytes of ROM plus 0x200 of copier header. The constructor shortens the caller's vector
  // itself, so later offsets count from the real start of the ROM.
  ASSERT_EQ(data.size(), 0x8200u);
  SuperFamicom cartridge(data, "game.smc");
  EXPECT_EQ(data.size(), 0x8000u);
  EXPECT_EQ(cartridge.headerAddress, SuperFamicom::LoROM);
  EXPECT_EQ(cartridge.title(), "TEST");

  // Any other remainder keeps every byte.
  molv::vector<uint8_t> odd;
  // 0x400 bytes over 0x8000, which is not the size of a copier header.
  odd.resize(0x8400, 0x11);
  SuperFamicom kept(odd, "game.sfc");
  EXPECT_EQ(odd.size(), 0x8400u);
  EXPECT_EQ(odd[0], 0x11);
}

TEST(SuperFamicomHeader, ValidFromTheSmallestImageOn) {
  molv::vector<uint8_t> small;
  // One byte short of the smallest valid image; the next block uses exactly 0x8000.
  small.resize(0x7fff, 0xff);
  SuperFamicom tooSmall(small, "small.sfc");
  EXPECT_FALSE(tooSmall);
  EXPECT_EQ(tooSmall.manifest(), "");

  molv::vector<uint8_t> blank;
  blank.resize(0x8000, 0);
  SuperFamicom zeros(blank, "blank.sfc");
  EXPECT_TRUE(zeros);
  EXPECT_EQ(zeros.headerAddress, SuperFamicom::LoROM);  // every score 0: the first candidate
}

TEST(SuperFamicomHeader, AnswersOfAnInvalidOrShrunkImageStayInsideIt) {
  // Tiny images and an image cut after construction read as zero bytes.
  for(uint32_t size : {0u, 1u, 0x40u, 0x7fc5u}) {
    molv::vector<uint8_t> data;
    data.resize(size, 0xc5);
    SuperFamicom cartridge(data, "x.sfc");
    EXPECT_FALSE(cartridge) << size;
    (void)cartridge.title(), (void)cartridge.board(), (void)cartridge.revision(), (void)cartridge.region();
    EXPECT_EQ(cartridge.romSize(), size);
  }
  SuperFamicomImage image;
  image.size = 0x400000;
  image.type = 0xf5;
  image.mapMode = 0x3a;
  image.header = SuperFamicom::HiROM;
  auto data = image.build();
  SuperFamicom cartridge(data, "x.sfc");
  // The cartridge keeps the address it chose but reads the shortened buffer. Map mode and type now
  // read as 0, so the board falls from an SPC7110 one to plain HIROM by address alone. The
  // manifest is not empty, because validity was settled on construction.
  data.resize(0x100);
  EXPECT_EQ(cartridge.title(), "");
  EXPECT_EQ(cartridge.board(), "HIROM");
  EXPECT_EQ(cartridge.romSize(), 0x100u);
  EXPECT_NE(cartridge.manifest(), "");
}

// Scores of one candidate: the first opcode's weight, +4 for a checksum pair,
// +2 for the matching map mode, never below 0.
TEST(SuperFamicomHeader, ScoreAddsOpcodeChecksumAndMapMode) {
  // Map mode 0x21 does not match LoROM, so those rows show the opcode and checksum alone. 0x78
  // with checksum and 0x20 gives 8 + 4 + 2 = 14, and 0x30 earns the same 2 because the fast bit is
  // ignored. Some opcodes count against the candidate: 0x40 gives 4 + 2 - 4 = 2. The floor of 0
  // applies to the final sum, otherwise that row would give 6.
  struct Case { uint8_t opcode; bool checksum; uint8_t mapMode; uint32_t score; };
  for(auto c : {Case{0x78, false, 0x21, 8}, Case{0x5c, false, 0x21, 8}, Case{0xc2, false, 0x21, 4},
                Case{0x22, false, 0x21, 4}, Case{0xea, false, 0x21, 0}, Case{0x40, false, 0x21, 0},
                Case{0x00, false, 0x21, 0}, Case{0x78, true, 0x21, 12}, Case{0x78, true, 0x20, 14},
                Case{0x78, false, 0x30, 10}, Case{0x40, true, 0x20, 2}, Case{0xcc, true, 0x21, 0},
                Case{0xff, true, 0x20, 0}, Case{0xdb, true, 0x30, 0}}) {
    SuperFamicomImage image;
    image.opcode = c.opcode;
    image.checksum = c.checksum;
    image.mapMode = c.mapMode;
    auto data = image.build();
    SuperFamicom cartridge(data, "x.sfc");
    EXPECT_EQ(cartridge.headerScore(SuperFamicom::LoROM), c.score) << int(c.opcode) << " " << c.checksum;
  }
}

TEST(SuperFamicomHeader, ScoreEdgeCases) {
  SuperFamicomImage image;
  image.reset = 0x7fff;  // below 0x8000: nothing runs from ROM
  auto data = image.build();
  SuperFamicom low(data, "x.sfc");
  // The same image with its default reset vector scores 14, so a low vector cancels the checksum
  // and map mode points too.
  EXPECT_EQ(low.headerScore(SuperFamicom::LoROM), 0u);

  // Checksum 0xFFFF with complement 0 counts: only the sum is tested.
  image = {};
  image.checksum = false;
  // Opcode 0xea weighs nothing and map mode 0x21 does not match LoROM, so the expected 4 can only
  // come from the checksum pair.
  image.opcode = 0xea;
  image.mapMode = 0x21;
  data = image.build();
  // The two bytes of the checksum field. The pair passes because 0xffff + 0 is 0xffff.
  data[0x7fde] = 0xff, data[0x7fdf] = 0xff;
  SuperFamicom pair(data, "x.sfc");
  EXPECT_EQ(pair.headerScore(SuperFamicom::LoROM), 4u);

  // HiROM bonus with the fast-ROM bit; candidates past the image score 0.
  image = {};
  image.size = 0x10000;
  image.header = SuperFamicom::HiROM;
  image.mapMode = 0x31;
  data = image.build();
  SuperFamicom hirom(data, "x.sfc");
  EXPECT_EQ(hirom.headerScore(SuperFamicom::HiROM), 14u);
  EXPECT_EQ(hirom.headerScore(SuperFamicom::ExLoROM), 0u);
  // A candidate needs 0x50 bytes from its address on: 0xffb1 + 0x50 = 0x10001, one more than the
  // image has.
  EXPECT_EQ(hirom.headerScore(0xffb1), 0u);  // would need 0x10001 bytes
}

TEST(SuperFamicomHeader, ChoiceFavoursEarlierCandidatesAndTheExtendedBonus) {
  // LoROM and HiROM both scoring 14: the earlier wins.
  SuperFamicomImage lo, hi;
  // Made large enough for the HiROM header too. hi is never built itself; write() puts its header
  // into the image built from lo, so one image holds two good candidates.
  lo.size = 0x10000;
  hi.header = SuperFamicom::HiROM;
  hi.mapMode = 0x21;
  auto data = lo.build();
  hi.write(data);
  SuperFamicom tie(data, "x.sfc");
  EXPECT_EQ(tie.headerScore(SuperFamicom::LoROM), 14u);
  EXPECT_EQ(tie.headerScore(SuperFamicom::HiROM), 14u);
  EXPECT_EQ(tie.headerAddress, SuperFamicom::LoROM);

  // An ExLoROM candidate of 12 gets 4 more and beats both 14s.
  SuperFamicomImage ex;
  ex.header = SuperFamicom::ExLoROM;
  // Leaves 8 for the opcode and 4 for the checksum. headerScore() reports this plain 12; the extra
  // 4 is added only when candidates are compared, giving 16 against 14.
  ex.mapMode = 0x21;
  lo.size = 0x408000;
  data = lo.build();
  hi.write(data);
  ex.write(data);
  SuperFamicom extended(data, "x.sfc");
  EXPECT_EQ(extended.headerScore(SuperFamicom::ExLoROM), 12u);
  EXPECT_EQ(extended.headerAddress, SuperFamicom::ExLoROM);

  // With the bonus, an ExLoROM 8 only ties a LoROM 12, and ties go to LoROM.
  SuperFamicomImage lo12, ex8;
  lo12.size = 0x408000;
  lo12.mapMode = 0x21;
  ex8.header = SuperFamicom::ExLoROM;
  // Leaves only the opcode's 8, and 8 + 4 = 12 equals the LoROM score.
  ex8.checksum = false;
  data = lo12.build();
  ex8.write(data);
  SuperFamicom tied(data, "x.sfc");
  EXPECT_EQ(tied.headerScore(SuperFamicom::LoROM), 12u);
  EXPECT_EQ(tied.headerScore(SuperFamicom::ExLoROM), 8u);
  EXPECT_EQ(tied.headerAddress, SuperFamicom::LoROM);

  // Zero-scoring extended candidates get no bonus: HiROM at 2 still wins.
  SuperFamicomImage weak;
  weak.size = 0x410000;
  weak.header = SuperFamicom::HiROM;
  // Gives -4 + 4 + 2 = 2. If the bonus were added to a score of 0, an empty extended candidate
  // would reach 4 and win.
  weak.opcode = 0x40;
  weak.mapMode = 0x21;
  data = weak.build();
  SuperFamicom plain(data, "x.sfc");
  EXPECT_EQ(plain.headerAddress, SuperFamicom::HiROM);

  // ExHiROM wins over ExLoROM when it scores more.
  SuperFamicomImage exhi;
  // Large enough to hold both extended candidates, so ExHiROM is chosen by score and not because
  // ExLoROM lies outside the image.
  exhi.size = 0x410000;
  exhi.header = SuperFamicom::ExHiROM;
  exhi.mapMode = 0x25;
  data = exhi.build();
  SuperFamicom exhirom(data, "x.sfc");
  EXPECT_EQ(exhirom.headerAddress, SuperFamicom::ExHiROM);
}

// bytes is the title as stored in the header, text the expected UTF-8. As a C string bytes cannot
// hold a zero, which is why zero bytes have a test of their own.
struct TitleCase {
  const char* bytes;
  const char* text;
};

class SuperFamicomTitle : public ::testing::TestWithParam<TitleCase> {};

TEST_P(SuperFamicomTitle, ConvertsToUTF8) {
  SuperFamicomImage image;
  image.title = GetParam().bytes;
  auto data = image.build();
  SuperFamicom cartridge(data, "x.sfc");
  EXPECT_EQ(cartridge.title(), GetParam().text);
}

// Outer spaces are trimmed, 0xff is dropped, and bytes with no character, such as 0x80 or 0xa0,
// become a question mark. Half-width kana turn into full-width ones. A sound mark joins the kana
// before it where a combined character exists, so b6 de gives ガ; otherwise it stays a separate
// half-width mark, as in b1 de or b6 df. The last two rows put the mark behind a run of spaces,
// once alone and once after a kana it joins.
INSTANTIATE_TEST_SUITE_P(Titles, SuperFamicomTitle, ::testing::Values(
  TitleCase{"  SUPER GAME  ", "SUPER GAME"},
  TitleCase{"A\x80" "B", "A?B"},
  TitleCase{"A\xa0\xe0\xfe" "B", "A???B"},
  TitleCase{"A\xff" "B", "AB"},
  TitleCase{"\xa1\xa4\xb1\xb6\xca\xdd", "。、アカハン"},
  TitleCase{"\xca\xdf", "パ"},
  TitleCase{"\xb6\xdf", "カﾟ"},
  TitleCase{"\xb6\xde\xc4\xde\xce\xdf\xce\xde", "ガドポボ"},
  TitleCase{"\xb1\xde", "アﾞ"},
  TitleCase{"\xde\xdf", "ﾞﾟ"},
  TitleCase{"SD\xb6\xde\xdd\xc0\xde\xd1GX", "SDガンダムGX"},
  TitleCase{"\xcf\xb0\xb3\xde\xaa\xd7\xbd", "マーヴェラス"},
  TitleCase{"ABC                 \xde", "ABC                 ﾞ"},
  TitleCase{"ABC                \xb6\xde", "ABC                ガ"}
), [](auto& info) { return tarquil::test::caseName(info.param.bytes, info.index); });

TEST(SuperFamicomTitle, ZeroBytesVanish) {
  SuperFamicomImage image;
  // The explicit length keeps the zeros in the string. They vanish without leaving a space, so the
  // two halves meet.
  image.title = std::string("AB\0\0CD", 6);
  auto data = image.build();
  SuperFamicom cartridge(data, "x.sfc");
  EXPECT_EQ(cartridge.title(), "ABCD");
}

TEST(SuperFamicomHeader, SerialAndRevision) {
  // A serial needs developer 0x33 and a code of capitals and digits, so ABcE gives none. The
  // fourth character picks the prefix of the revision: E gives SNS, J SHVC, K SNSN and P SNSP. Q
  // has a valid serial but no prefix, so its revision falls back to the 1.x form, as it does
  // without a serial. The version is written in decimal: 10 gives SNSP-ABCP-10.
  struct Case { uint8_t developer; const char* code; uint8_t version; const char* serial; const char* revision; };
  for(auto c : {Case{0x33, "ABCE", 2, "ABCE", "SNS-ABCE-2"}, Case{0x33, "ABCQ", 2, "ABCQ", "1.2"},
                Case{0x00, "ABCE", 2, "", "1.2"}, Case{0x33, "ABcE", 1, "", "1.1"},
                Case{0x33, "AB1J", 0, "AB1J", "SHVC-AB1J-0"}, Case{0x33, "ABCK", 1, "ABCK", "SNSN-ABCK-1"},
                Case{0x33, "ABCP", 10, "ABCP", "SNSP-ABCP-10"}, Case{0x33, "A9PJ", 0, "A9PJ", "SHVC-A9PJ-0"},
                Case{0x01, "", 0, "", "1.0"}}) {
    SuperFamicomImage image;
    image.developer = c.developer;
    image.gameCode = c.code;
    image.version = c.version;
    auto data = image.build();
    SuperFamicom cartridge(data, "x.sfc");
    EXPECT_EQ(cartridge.serial(), c.serial) << c.code;
    EXPECT_EQ(cartridge.revision(), c.revision) << c.code;
  }
}

TEST(SuperFamicomHeader, RegionByDestination) {
  // The NTSC codes are a list and not a range: 0x0c and 0x0e lie between them and are PAL.
  for(uint8_t code : {0x00, 0x01, 0x0b, 0x0d, 0x0f, 0x10}) {
    SuperFamicomImage image;
    image.destination = code;
    auto data = image.build();
    EXPECT_EQ(SuperFamicom(data, "x.sfc").region(), "NTSC") << int(code);
  }
  // Codes outside the known ones, such as 0xff, come out as PAL too. The cast to int in the
  // message prints the code as a number and not as a character.
  for(uint8_t code : {0x02, 0x03, 0x0c, 0x0e, 0x11, 0xff}) {
    SuperFamicomImage image;
    image.destination = code;
    auto data = image.build();
    EXPECT_EQ(SuperFamicom(data, "x.sfc").region(), "PAL") << int(code);
  }
}

TEST(SuperFamicomHeader, RamSizes) {
  // The low four bits of a size code shift 0x400: 1 gives 0x800, 3 gives 0x2000, and from 8 on the
  // result stays at 0x40000. The high bits do not count, so 0xf3 equals 3. The expansion code is
  // read only with developer 0x33. The GSU types 0x13, 0x15 and 0x1a get 0x8000 of expansion RAM
  // when the code gives none, while 0x1a with code 6 gets its own 0x10000.
  struct Case { uint8_t type, ram, developer, expansion; uint32_t ramSize, expansionSize; };
  for(auto c : {Case{0x02, 0x00, 0x00, 0x00, 0, 0}, Case{0x02, 0x01, 0x00, 0x00, 0x800, 0},
                Case{0x02, 0x03, 0x00, 0x00, 0x2000, 0}, Case{0x02, 0x08, 0x00, 0x00, 0x40000, 0},
                Case{0x02, 0x09, 0x00, 0x00, 0x40000, 0}, Case{0x02, 0x1f, 0x00, 0x00, 0x40000, 0},
                Case{0x02, 0xf3, 0x00, 0x00, 0x2000, 0},
                Case{0x02, 0x00, 0x33, 0x05, 0, 0x8000}, Case{0x02, 0x00, 0x33, 0x09, 0, 0x40000},
                Case{0x02, 0x00, 0x33, 0xf1, 0, 0x800}, Case{0x02, 0x00, 0x00, 0x05, 0, 0},
                Case{0x13, 0x00, 0x00, 0x00, 0, 0x8000}, Case{0x15, 0x00, 0x33, 0x00, 0, 0x8000},
                Case{0x1a, 0x00, 0x33, 0x06, 0, 0x10000}, Case{0x35, 0x00, 0x33, 0x00, 0, 0}}) {
    SuperFamicomImage image;
    image.type = c.type;
    image.ramSize = c.ram;
    image.developer = c.developer;
    image.gameCode = "ABCE";
    image.expansionRam = c.expansion;
    auto data = image.build();
    SuperFamicom cartridge(data, "x.sfc");
    EXPECT_EQ(cartridge.ramSize(), c.ramSize) << int(c.type) << " " << int(c.ram);
    EXPECT_EQ(cartridge.expansionRamSize(), c.expansionSize) << int(c.type) << " " << int(c.expansion);
  }
}

// The board identifier and the split of the image, by header contents.
struct BoardCase {
  const char* name;
  SuperFamicomImage image;
  const char* board;
  // Bytes at the end of the image that belong to a chip and are left out of romSize().
  uint32_t firmware;
  uint32_t program, data, expansion;  // ~0u: program is the whole ROM
};

// The arguments follow the order in which the tables below vary them: place and map mode first,
// then chip type, RAM code and subtype.
auto cart(uint32_t size, uint32_t header, uint8_t map, uint8_t type, uint8_t ram = 0, uint8_t subtype = 0,
          const char* code = "", const char* title = "TEST") -> SuperFamicomImage {
  SuperFamicomImage image;
  image.size = size;
  image.header = header;
  image.mapMode = map;
  image.type = type;
  image.ramSize = ram;
  image.subtype = subtype;
  image.title = title;
  // A game code only counts together with developer 0x33, so both are set or neither. The comma
  // keeps both assignments under the one condition.
  if(*code) image.developer = 0x33, image.gameCode = code;
  return image;
}

constexpr uint32_t Lo = SuperFamicom::LoROM, Hi = SuperFamicom::HiROM;
constexpr uint32_t ExLo = SuperFamicom::ExLoROM, ExHi = SuperFamicom::ExHiROM;
// Saves repeating the size in rows without a split; it is far above any image size used here, so
// it cannot be mistaken for a real one.
constexpr uint32_t Whole = ~0u;

class SuperFamicomBoard : public ::testing::TestWithParam<BoardCase> {};

TEST_P(SuperFamicomBoard, IdentifierAndSplit) {
  auto& c = GetParam();
  auto data = c.image.build();
  SuperFamicom cartridge(data, "x.sfc");
  // Stops here if another place was chosen, since the remaining answers would then come from the
  // wrong bytes.
  ASSERT_EQ(cartridge.headerAddress, c.image.header);
  EXPECT_EQ(cartridge.board(), c.board);
  EXPECT_EQ(cartridge.firmwareSize(), c.firmware);
  // Checked against the built image, so firmware and ROM must add up to it with nothing lost or
  // counted twice.
  EXPECT_EQ(cartridge.romSize(), data.size() - c.firmware);
  // For a firmware-only image the whole ROM is 0 bytes, and the program size must be 0 as well.
  EXPECT_EQ(cartridge.programSize(), c.program == Whole ? cartridge.romSize() : c.program);
  EXPECT_EQ(cartridge.dataSize(), c.data);
  EXPECT_EQ(cartridge.expansionSize(), c.expansion);
}

// The fast bit 0x10 makes no difference to the board. Map modes that are not known, such as 0x27
// and 0x2f, are settled by where the header was found. With RAM, a LoROM image of 0x200000 gets
// the #A board and one of 0x300000 the plain one. The YUYU title is LOROM even though its header
// lies at the HiROM place with map mode 0x21. The last four rows have a type or subtype that names
// no chip, so only the memory layout remains.
INSTANTIATE_TEST_SUITE_P(Mappers, SuperFamicomBoard, ::testing::Values(
  BoardCase{"LoROM", cart(0x100000, Lo, 0x20, 0x00), "LOROM", 0, Whole, 0, 0},
  BoardCase{"LoROMFastBit", cart(0x100000, Lo, 0x30, 0x00), "LOROM", 0, Whole, 0, 0},
  BoardCase{"LoROMRam2M", cart(0x200000, Lo, 0x20, 0x02, 0x03), "LOROM-RAM#A", 0, Whole, 0, 0},
  BoardCase{"LoROMRam3M", cart(0x300000, Lo, 0x20, 0x02, 0x03), "LOROM-RAM", 0, Whole, 0, 0},
  BoardCase{"HiROM", cart(0x100000, Hi, 0x21, 0x00), "HIROM", 0, Whole, 0, 0},
  BoardCase{"HiROMRam", cart(0x100000, Hi, 0x31, 0x02, 0x01), "HIROM-RAM", 0, Whole, 0, 0},
  BoardCase{"UnknownMapAtHiROM", cart(0x100000, Hi, 0x27, 0x00), "HIROM", 0, Whole, 0, 0},
  BoardCase{"UnknownMapAtLoROM", cart(0x100000, Lo, 0x2f, 0x00), "LOROM", 0, Whole, 0, 0},
  BoardCase{"ExHiROM", cart(0x600000, ExHi, 0x25, 0x00), "EXHIROM", 0, Whole, 0, 0},
  BoardCase{"ExHiROMRam", cart(0x600000, ExHi, 0x35, 0x02, 0x03), "EXHIROM-RAM", 0, Whole, 0, 0},
  BoardCase{"ExLoROMByMap", cart(0x600000, ExLo, 0x20, 0x00), "EXLOROM", 0, Whole, 0, 0},
  BoardCase{"ExLoROMByPlace", cart(0x600000, ExLo, 0x27, 0x02, 0x03), "EXLOROM-RAM", 0, Whole, 0, 0},
  BoardCase{"ExHiROMByPlace", cart(0x600000, ExHi, 0x27, 0x00), "EXHIROM", 0, Whole, 0, 0},
  BoardCase{"YuyuIsLoROM", cart(0x200000, Hi, 0x21, 0x00, 0, 0, "", "YUYU NO QUIZ DE GO!GO"), "LOROM", 0, Whole, 0, 0},
  BoardCase{"SmallTypesAddNoChip", cart(0x100000, Lo, 0x20, 0x32), "LOROM", 0, Whole, 0, 0},
  BoardCase{"UnlistedFamily", cart(0x100000, Lo, 0x20, 0x65), "LOROM", 0, Whole, 0, 0},
  BoardCase{"GameBoyFamilyNeedsLow3", cart(0x100000, Lo, 0x20, 0xe5), "LOROM", 0, Whole, 0, 0},
  BoardCase{"UnlistedSubtype", cart(0x100000, Lo, 0x20, 0xf5, 0, 0x07), "LOROM", 0, Whole, 0, 0}
), [](auto& info) { return std::string(info.param.name); });

// Firmware is recognised by what is left over past the ROM: 0x82000 leaves 0x2000 for NEC,
// 0x10d000 leaves 0xd000 for EXNEC, but 0x10c000 does not fit and all of it counts as ROM. An
// image of 0x28000 bytes can be ARM firmware alone. SPC7110 splits its ROM: the first 0x100000 is
// program and the rest data, while 0x700000 splits into 0x100000, 0x500000 and a further 0x100000
// of expansion. GSU gets its RAM suffix with RAM code 0, because expansion RAM counts as well.
INSTANTIATE_TEST_SUITE_P(Chips, SuperFamicomBoard, ::testing::Values(
  BoardCase{"SA1", cart(0x100000, Hi, 0x23, 0x32), "SA1", 0, Whole, 0, 0},
  BoardCase{"SA1Ram", cart(0x100000, Hi, 0x23, 0x35, 0x03), "SA1-RAM", 0, Whole, 0, 0},
  BoardCase{"SDD1Ram", cart(0x400000, Hi, 0x32, 0x45, 0x03), "SDD1-RAM", 0, Whole, 0, 0},
  BoardCase{"SDD1", cart(0x400000, Hi, 0x22, 0x43), "SDD1", 0, Whole, 0, 0},
  BoardCase{"GSU", cart(0x100000, Lo, 0x20, 0x13), "GSU-RAM", 0, Whole, 0, 0},
  BoardCase{"OBC1", cart(0x100000, Lo, 0x20, 0x25, 0x01), "OBC1-LOROM-RAM", 0, Whole, 0, 0},
  BoardCase{"NECWithFirmware", cart(0x82000, Lo, 0x20, 0x03), "NEC-LOROM", 0x2000, Whole, 0, 0},
  BoardCase{"NECWithoutFirmware", cart(0x80000, Lo, 0x20, 0x03), "NEC-LOROM", 0, Whole, 0, 0},
  BoardCase{"NECRam1M", cart(0x100000, Lo, 0x20, 0x05, 0x01), "NEC-LOROM-RAM#A", 0, Whole, 0, 0},
  BoardCase{"NECRam1M5", cart(0x180000, Lo, 0x20, 0x05, 0x01), "NEC-LOROM-RAM", 0, Whole, 0, 0},
  BoardCase{"NECHiROMRam", cart(0x102000, Hi, 0x21, 0x05, 0x01), "NEC-HIROM-RAM", 0x2000, Whole, 0, 0},
  BoardCase{"EXNEC", cart(0x10d000, Lo, 0x30, 0xf3, 0, 0x01), "EXNEC-LOROM", 0xd000, Whole, 0, 0},
  BoardCase{"EXNECWrongRemainder", cart(0x10c000, Lo, 0x30, 0xf3, 0, 0x01), "EXNEC-LOROM", 0, Whole, 0, 0},
  BoardCase{"ARM", cart(0x128000, Lo, 0x30, 0xf5, 0x03, 0x02), "ARM-LOROM-RAM", 0x28000, Whole, 0, 0},
  BoardCase{"ARMFirmwareOnly", cart(0x28000, Lo, 0x30, 0xf5, 0x03, 0x02), "ARM-LOROM-RAM", 0x28000, Whole, 0, 0},
  BoardCase{"Hitachi", cart(0x100c00, Lo, 0x20, 0xf3, 0, 0x10), "HITACHI-LOROM", 0xc00, Whole, 0, 0},
  BoardCase{"SharpRTC", cart(0x600000, ExHi, 0x35, 0x55, 0x03), "EXHIROM-RAM-SHARPRTC", 0, Whole, 0, 0},
  BoardCase{"SPC7110", cart(0x300000, Hi, 0x3a, 0xf5, 0x03), "SPC7110-RAM", 0, 0x100000, 0x200000, 0},
  BoardCase{"SPC7110Short", cart(0x100000, Hi, 0x3a, 0xf5, 0x03), "SPC7110-RAM", 0, 0x100000, 0, 0},
  BoardCase{"SPC7110EpsonRTC", cart(0x300000, Hi, 0x3a, 0xf9, 0x03), "SPC7110-RAM-EPSONRTC", 0, 0x100000, 0x200000, 0},
  BoardCase{"ExSPC7110", cart(0x700000, Hi, 0x3a, 0xf5, 0x03), "EXSPC7110-RAM", 0, 0x100000, 0x500000, 0x100000},
  BoardCase{"ExSPC7110EpsonRTC", cart(0x700000, Hi, 0x3a, 0xf9, 0x03), "EXSPC7110-RAM-EPSONRTC", 0, 0x100000, 0x500000, 0x100000},
  BoardCase{"GameBoyByType", cart(0x80100, Lo, 0x20, 0xe3), "GB-LOROM", 0x100, Whole, 0, 0},
  BoardCase{"GameBoyByTypeNoBoot", cart(0x80000, Lo, 0x20, 0xe3), "GB-LOROM", 0, Whole, 0, 0}
), [](auto& info) { return std::string(info.param.name); });

// A game code can decide the board before the chip type does: type 0x03 alone gives NEC-LOROM, but
// with A9PJ the answer is ST-LOROM. 042J selects the Game Boy board although the type is 0, and
// its extra 0x100 bytes count as firmware. The BS boards depend on the last letter too: Z3AJ gives
// BS-LOROM-RAM, while Z3AE is treated as an ordinary cartridge.
INSTANTIATE_TEST_SUITE_P(GameCodes, SuperFamicomBoard, ::testing::Values(
  BoardCase{"ST", cart(0x100000, Lo, 0x20, 0x00, 0, 0, "A9PJ"), "ST-LOROM", 0, Whole, 0, 0},
  BoardCase{"STWinsOverChip", cart(0x100000, Lo, 0x20, 0x03, 0, 0, "A9PJ"), "ST-LOROM", 0, Whole, 0, 0},
  BoardCase{"BSMCC", cart(0x100000, Lo, 0x20, 0x02, 0x05, 0, "ZBSJ"), "BS-MCC-RAM", 0, Whole, 0, 0},
  BoardCase{"SuperGameBoy", cart(0x40100, Lo, 0x20, 0x00, 0, 0, "042J"), "GB-LOROM", 0x100, Whole, 0, 0},
  BoardCase{"BSLoROM", cart(0x100000, Lo, 0x20, 0x02, 0x03, 0, "Z3AJ"), "BS-LOROM-RAM", 0, Whole, 0, 0},
  BoardCase{"BSHiROM", cart(0x100000, Hi, 0x21, 0x02, 0x03, 0, "ZX3J"), "BS-HIROM-RAM", 0, Whole, 0, 0},
  BoardCase{"BSSA1", cart(0x100000, Hi, 0x23, 0x35, 0x03, 0, "Z4CJ"), "BS-SA1-RAM", 0, Whole, 0, 0},
  BoardCase{"BSNeedsJ", cart(0x100000, Lo, 0x20, 0x02, 0x03, 0, "Z3AE"), "LOROM-RAM#A", 0, Whole, 0, 0}
), [](auto& info) { return std::string(info.param.name); });

TEST(SuperFamicomHeader, FirmwareIdentifiersByTitle) {
  // The three identifiers are independent answers to one title, so each row checks all of them.
  // Titles that are not listed get DSP1B, ST010 and SGB1. The match is exact: lower-case
  // pilotwings gets DSP1B instead of DSP1, and only the title ending in 2 gives SGB2.
  struct Case { const char* title; const char* dsp; const char* upd96050; const char* sgb; };
  for(auto c : {Case{"PILOTWINGS", "DSP1", "ST010", "SGB1"}, Case{"DUNGEON MASTER", "DSP2", "ST010", "SGB1"},
                Case{"SD\xb6\xde\xdd\xc0\xde\xd1GX", "DSP3", "ST010", "SGB1"},
                Case{"PLANETS CHAMP TG3000", "DSP4", "ST010", "SGB1"}, Case{"TOP GEAR 3000", "DSP4", "ST010", "SGB1"},
                Case{"EXHAUST HEAT2", "DSP1B", "ST010", "SGB1"}, Case{"F1 ROC II", "DSP1B", "ST010", "SGB1"},
                Case{"2DAN MORITA SHOUGI", "DSP1B", "ST011", "SGB1"}, Case{"Super GAMEBOY", "DSP1B", "ST010", "SGB1"},
                Case{"Super GAMEBOY2", "DSP1B", "ST010", "SGB2"}, Case{"pilotwings", "DSP1B", "ST010", "SGB1"}}) {
    SuperFamicomImage image;
    image.title = c.title;
    auto data = image.build();
    SuperFamicom cartridge(data, "x.sfc");
    EXPECT_EQ(cartridge.dspIdentifier(), c.dsp) << c.title;
    EXPECT_EQ(cartridge.upd96050Identifier(), c.upd96050) << c.title;
    EXPECT_EQ(cartridge.superGameBoyIdentifier(), c.sgb) << c.title;
  }
}

}
