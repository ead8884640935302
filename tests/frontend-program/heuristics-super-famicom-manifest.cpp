/*
 * Checks the manifest text that the Super Famicom heuristics derive from a game image and its file
 * name. Most tests describe a synthetic image, build its bytes, construct the heuristics from them
 * and compare the manifest with text assembled by the small helpers below. The parameterized suite
 * looks only at what follows the board line, so one table row covers one hardware arrangement. The
 * last two tests read real images from the test data folder and also query the cartridge's
 * accessors. Comparisons are on exact text, so indentation, node order and number format all
 * count.
 */
#include <gtest/gtest.h>

#include <frontend/program/heuristics-super-famicom.hpp>
#include <molv/file.hpp>
#include <molv/location.hpp>
#include <molv/markup.hpp>

#include <filesystem>

#include "images.hpp"

namespace {

using ManifestHeuristics::SuperFamicom;
using tarquil::test::SuperFamicomImage;
using tarquil::test::digest;

// Short names keep the table rows below readable; they serve as the header address handed to
// cart().
constexpr uint32_t Lo = SuperFamicom::LoROM, Hi = SuperFamicom::HiROM;

// Builds the eight lines up to the board. Label and name are fixed to "Game", so a test using this
// must pass a location whose file name is Game with some extension. The region and revision
// defaults match an image left at destination 0x01, version 0 and no game code.
auto head(const molv::vector<uint8_t>& data, const std::string& title, const std::string& board,
          const std::string& region = "NTSC", const std::string& revision = "1.0") -> std::string {
  return "game\n"
         "  sha256:   " + digest(data) + "\n"
         "  label:    Game\n"
         "  name:     Game\n"
         "  title:    " + title + "\n"
         "  region:   " + region + "\n"
         "  revision: " + revision + "\n"
         "  board:    " + board + "\n";
}

// One memory node as it stands below the board line. Extra properties go in "more" as complete
// lines, each with its six spaces of indentation and its line break, because they are appended
// unchanged after the content line.
auto memory(const std::string& type, const std::string& size, const std::string& content,
            const std::string& more = "") -> std::string {
  return "    memory\n      type: " + type + "\n      size: " + size + "\n      content: " + content + "\n" + more;
}

TEST(SuperFamicomManifest, LoROMWithBatteryRam) {
  SuperFamicomImage image;
  image.size = 0x100000;
  image.type = 0x02;
  // The size code is an exponent: 1024 << 3 is 0x2000, the RAM size expected below. The folders in
  // the location must leave no trace in label or name.
  image.ramSize = 0x03;
  auto data = image.build();
  SuperFamicom cartridge(data, "C:/Games/Game.sfc");
  EXPECT_EQ(std::string(cartridge.manifest().data()),
            head(data, "TEST", "LOROM-RAM#A") +
            memory("ROM", "0x100000", "Program") +
            memory("RAM", "0x2000", "Save"));
}

// Both images come from the same description, and only the second has 512 bytes in front. The
// expected text uses the digest of the plain one and a ROM size of 0x8000, not 0x8200, so the
// extra bytes must count in neither. The header fields also show that destination 0x02 reads as
// PAL and that game code and version together form the revision.
TEST(SuperFamicomManifest, DigestIsTakenAfterTheCopierHeaderWent) {
  SuperFamicomImage image;
  image.destination = 0x02;
  image.developer = 0x33;
  image.gameCode = "ABCD";
  image.version = 1;
  auto plain = image.build();
  image.copierHeader = true;
  auto data = image.build();
  SuperFamicom cartridge(data, "Game.smc");
  EXPECT_EQ(std::string(cartridge.manifest().data()),
            head(plain, "TEST", "LOROM", "PAL", "SNSP-ABCD-1") + memory("ROM", "0x8000", "Program"));
}

TEST(SuperFamicomManifest, InvalidImageGivesNoText) {
  molv::vector<uint8_t> data;
  // 0x4000 bytes end well before 0x7fb0, where a default image keeps its header, so there is
  // nothing to describe and the manifest is the empty string.
  data.resize(0x4000, 0x78);
  EXPECT_EQ(SuperFamicom(data, "Game.sfc").manifest(), "");
}

// The memory nodes under the board line, for each coprocessor and clock.
struct NodesCase {
  // Becomes the last part of the test's name, so it must be unique within its table and made of
  // letters, digits and underscores only.
  const char* name;
  SuperFamicomImage image;
  // Compared as a complete line, so "GSU-RAM" cannot be satisfied by a longer board name that
  // merely begins the same way.
  const char* board;
  // Everything after the board line up to the end of the manifest; an extra or missing node fails
  // the case.
  std::string nodes;
};

// Takes only the header fields that vary between the rows; the others keep the defaults of
// SuperFamicomImage.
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
  // A game code belongs to the extended header, which developer 0x33 marks, so the two are set
  // together or not at all.
  if(*code) image.developer = 0x33, image.gameCode = code;
  return image;
}

// The frequency is passed as decimal text because the manifest is compared character by character.
const std::string osc(const char* frequency) { return std::string("    oscillator\n      frequency: ") + frequency + "\n"; }

class SuperFamicomNodes : public ::testing::TestWithParam<NodesCase> {};

TEST_P(SuperFamicomNodes, FollowTheBoard) {
  auto& c = GetParam();
  auto data = c.image.build();
  SuperFamicom cartridge(data, "Game.sfc");
  std::string text = cartridge.manifest().data();
  auto boardLine = std::string("  board:    ") + c.board + "\n";
  auto at = text.find(boardLine);
  // Must stop the test here: with npos the sum in the next check would wrap around and compare an
  // unrelated part of the text.
  ASSERT_NE(at, std::string::npos) << text;
  EXPECT_EQ(text.substr(at + boardLine.size()), c.nodes);
  // Whatever the chip, the text reads back as one document.
  auto document = molv::qel::unserialize(cartridge.manifest(), "");
  EXPECT_EQ(document["game/board"].text(), c.board);
}

// Firmware appended to an image is split off the program by size. For NEC, 0x82000 is 0x80000 of
// program, 0x1800 of firmware program and 0x800 of firmware data; for the ARM row, 0x28000 is
// firmware alone, so no plain program node appears. ST010 and ST011 differ only in title, which
// therefore decides identifier and clock; SA1 and BSSA1 differ only in game code. The first GSU
// row has RAM code 0 and still expects 0x8000 of save RAM, and a nonzero code adds a second node.
INSTANTIATE_TEST_SUITE_P(Coprocessors, SuperFamicomNodes, ::testing::Values(
  NodesCase{"NEC", cart(0x82000, Lo, 0x20, 0x03, 0, 0, "", "PILOTWINGS"), "NEC-LOROM",
            memory("ROM", "0x80000", "Program") +
            memory("ROM", "0x1800", "Program", "      manufacturer: NEC\n      architecture: uPD7725\n      identifier: DSP1\n") +
            memory("ROM", "0x800", "Data", "      manufacturer: NEC\n      architecture: uPD7725\n      identifier: DSP1\n") +
            memory("RAM", "0x200", "Data", "      manufacturer: NEC\n      architecture: uPD7725\n      identifier: DSP1\n      volatile\n") +
            osc("7600000")},
  NodesCase{"EXNEC_ST010", cart(0x10d000, Lo, 0x30, 0xf3, 0, 0x01, "", "F1 ROC II"), "EXNEC-LOROM",
            memory("ROM", "0x100000", "Program") +
            memory("ROM", "0xc000", "Program", "      manufacturer: NEC\n      architecture: uPD96050\n      identifier: ST010\n") +
            memory("ROM", "0x1000", "Data", "      manufacturer: NEC\n      architecture: uPD96050\n      identifier: ST010\n") +
            memory("RAM", "0x1000", "Data", "      manufacturer: NEC\n      architecture: uPD96050\n      identifier: ST010\n") +
            osc("11000000")},
  NodesCase{"EXNEC_ST011", cart(0x10d000, Lo, 0x30, 0xf3, 0, 0x01, "", "2DAN MORITA SHOUGI"), "EXNEC-LOROM",
            memory("ROM", "0x100000", "Program") +
            memory("ROM", "0xc000", "Program", "      manufacturer: NEC\n      architecture: uPD96050\n      identifier: ST011\n") +
            memory("ROM", "0x1000", "Data", "      manufacturer: NEC\n      architecture: uPD96050\n      identifier: ST011\n") +
            memory("RAM", "0x1000", "Data", "      manufacturer: NEC\n      architecture: uPD96050\n      identifier: ST011\n") +
            osc("15000000")},
  NodesCase{"ARMAllFirmware", cart(0x28000, Lo, 0x30, 0xf5, 0x03, 0x02), "ARM-LOROM-RAM",
            memory("RAM", "0x2000", "Save") +
            memory("ROM", "0x20000", "Program", "      manufacturer: SETA\n      architecture: ARM6\n      identifier: ST018\n") +
            memory("ROM", "0x8000", "Data", "      manufacturer: SETA\n      architecture: ARM6\n      identifier: ST018\n") +
            memory("RAM", "0x4000", "Data", "      manufacturer: SETA\n      architecture: ARM6\n      identifier: ST018\n      volatile\n") +
            osc("21440000")},
  NodesCase{"Hitachi", cart(0x100c00, Lo, 0x20, 0xf3, 0, 0x10), "HITACHI-LOROM",
            memory("ROM", "0x100000", "Program") +
            memory("ROM", "0xc00", "Data", "      manufacturer: Hitachi\n      architecture: HG51BS169\n      identifier: Cx4\n") +
            memory("RAM", "0xc00", "Data", "      manufacturer: Hitachi\n      architecture: HG51BS169\n      identifier: Cx4\n      volatile\n") +
            osc("20000000")},
  NodesCase{"GSU", cart(0x100000, Lo, 0x20, 0x13), "GSU-RAM",
            memory("ROM", "0x100000", "Program") + memory("RAM", "0x8000", "Save") + osc("21440000")},
  NodesCase{"GSUWithBothRams", cart(0x100000, Lo, 0x20, 0x15, 0x05), "GSU-RAM",
            memory("ROM", "0x100000", "Program") + memory("RAM", "0x8000", "Save") +
            memory("RAM", "0x8000", "Save") + osc("21440000")},
  NodesCase{"SA1", cart(0x100000, Hi, 0x23, 0x35, 0x03), "SA1-RAM",
            memory("ROM", "0x100000", "Program") + memory("RAM", "0x2000", "Save") +
            memory("RAM", "0x800", "Internal", "      volatile\n")},
  NodesCase{"BSSA1", cart(0x100000, Hi, 0x23, 0x35, 0x03, 0, "Z4CJ"), "BS-SA1-RAM",
            memory("ROM", "0x100000", "Program") + memory("RAM", "0x2000", "Save") +
            memory("RAM", "0x800", "Internal", "      volatile\n")},
  NodesCase{"BSMCC", cart(0x100000, Lo, 0x20, 0x02, 0x05, 0, "ZBSJ"), "BS-MCC-RAM",
            memory("ROM", "0x100000", "Program") + memory("RAM", "0x8000", "Save") +
            memory("RAM", "0x80000", "Download")},
  NodesCase{"SuperGameBoy", cart(0x40100, Lo, 0x20, 0x00, 0, 0, "042J", "Super GAMEBOY"), "GB-LOROM",
            memory("ROM", "0x40000", "Program") +
            memory("ROM", "0x100", "Boot", "      manufacturer: Nintendo\n      architecture: LR35902\n      identifier: SGB1\n")},
  NodesCase{"SuperGameBoy2", cart(0x80100, Lo, 0x20, 0x00, 0, 0, "042J", "Super GAMEBOY2"), "GB-LOROM",
            memory("ROM", "0x80000", "Program") +
            memory("ROM", "0x100", "Boot", "      manufacturer: Nintendo\n      architecture: LR35902\n      identifier: SGB2\n") +
            osc("20971520")},
  NodesCase{"ST", cart(0x100000, Lo, 0x20, 0x00, 0, 0, "A9PJ"), "ST-LOROM",
            memory("ROM", "0x100000", "Program")}
), [](auto& info) { return std::string(info.param.name); });

// The SPC7110 rows show how the ROM is divided: the first 0x100000 bytes are program and the rest
// is data, so an image of exactly that size has no data node. At 0x700000 the split is 0x100000
// program, 0x500000 data and 0x100000 expansion. The clock rows expect a 0x10 byte RTC node after
// the save RAM. Size 0x8c00 is chosen because it contains a letter digit.
INSTANTIATE_TEST_SUITE_P(SplitsAndClocks, SuperFamicomNodes, ::testing::Values(
  NodesCase{"SPC7110", cart(0x300000, Hi, 0x3a, 0xf5, 0x03), "SPC7110-RAM",
            memory("ROM", "0x100000", "Program") + memory("ROM", "0x200000", "Data") + memory("RAM", "0x2000", "Save")},
  NodesCase{"SPC7110OneMegabyte", cart(0x100000, Hi, 0x3a, 0xf5, 0x03), "SPC7110-RAM",
            memory("ROM", "0x100000", "Program") + memory("RAM", "0x2000", "Save")},
  NodesCase{"ExSPC7110EpsonRTC", cart(0x700000, Hi, 0x3a, 0xf9, 0x03), "EXSPC7110-RAM-EPSONRTC",
            memory("ROM", "0x100000", "Program") + memory("ROM", "0x500000", "Data") +
            memory("ROM", "0x100000", "Expansion") + memory("RAM", "0x2000", "Save") +
            memory("RTC", "0x10", "Time", "      manufacturer: Epson\n")},
  NodesCase{"SharpRTC", cart(0x600000, SuperFamicom::ExHiROM, 0x35, 0x55, 0x03), "EXHIROM-RAM-SHARPRTC",
            memory("ROM", "0x600000", "Program") + memory("RAM", "0x2000", "Save") +
            memory("RTC", "0x10", "Time", "      manufacturer: Sharp\n")},
  NodesCase{"HexInLowerCase", cart(0x8c00, Lo, 0x20, 0x02, 0x01), "LOROM-RAM#A",
            memory("ROM", "0x8c00", "Program") + memory("RAM", "0x800", "Save")}
), [](auto& info) { return std::string(info.param.name); });

// The public test ROMs: plain LoROM images.
TEST(SuperFamicomManifest, PublicTestImagesAreLoROM) {
  std::filesystem::path root = TARQUIL_TESTDATA "/snes";
  // Counts the images that got through the checks, so that a folder without any cannot pass the
  // test by checking nothing.
  uint32_t seen = 0;
  for(auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if(entry.path().extension() != ".sfc") continue;
    auto location = molv::string{entry.path().generic_string().c_str()};
    auto data = molv::file::read(location);
    // The trace below is not yet in place, so this check names the file itself.
    ASSERT_GE(data.size(), 0x8000u) << location.data();
    // Taken before the heuristics see the data, so the sizes below are compared with the file as
    // it was read.
    auto size = data.size();
    SuperFamicom cartridge(data, location);
    SCOPED_TRACE(location.data());
    EXPECT_EQ(cartridge.headerAddress, SuperFamicom::LoROM);
    EXPECT_EQ(cartridge.board(), "LOROM");
    EXPECT_EQ(cartridge.region(), "NTSC");
    EXPECT_EQ(cartridge.revision(), "1.0");
    EXPECT_EQ(cartridge.romSize(), size);
    // Program size equals ROM size: nothing in these images may be mistaken for appended firmware
    // or a data part.
    EXPECT_EQ(cartridge.programSize(), size);

    auto document = molv::qel::unserialize(cartridge.manifest(), "");
    EXPECT_EQ(document["game/sha256"].text(), digest(data).c_str());
    EXPECT_EQ(document["game/label"].text(), molv::Location::prefix(location));
    EXPECT_EQ(document["game/board"].text(), "LOROM");
    auto memories = document.find("game/board/memory");
    // Guards the indexing that follows, and rules out a RAM node as well.
    ASSERT_EQ(memories.size(), 1u);
    EXPECT_EQ(memories[0]["type"].text(), "ROM");
    EXPECT_EQ(memories[0]["content"].text(), "Program");
    // The inner parentheses are needed: the preprocessor does not treat braces as grouping, so the
    // comma inside them would otherwise split the macro's arguments.
    EXPECT_EQ(memories[0]["size"].text(), (molv::string{"0x", molv::hex(size)}));
    seen++;
  }
  EXPECT_GT(seen, 0u) << "no test images under " << root;
}

TEST(SuperFamicomManifest, CpuTestImage) {
  auto data = molv::file::read(TARQUIL_TESTDATA "/snes/cpu-spc-suite/cputest.sfc");
  // The expected text below has the size 0x40000 written into it, so another version of the image
  // should fail here first.
  ASSERT_EQ(data.size(), 0x40000u);
  // The location is given apart from the path that was read. Only its file name, without folders
  // and extension, shows up as label and name.
  SuperFamicom cartridge(data, "../shared/testdata/snes/cpu-spc-suite/cputest.sfc");
  EXPECT_EQ(cartridge.title(), "65C816 TEST");
  std::string text = cartridge.manifest().data();
  // Written out in full since head() fixes the label to "Game"; here the label comes from the file
  // name while the title comes from the image's own header.
  EXPECT_EQ(text,
            "game\n"
            "  sha256:   " + digest(data) + "\n"
            "  label:    cputest\n"
            "  name:     cputest\n"
            "  title:    65C816 TEST\n"
            "  region:   NTSC\n"
            "  revision: 1.0\n"
            "  board:    LOROM\n" +
            memory("ROM", "0x40000", "Program"));
}

}
