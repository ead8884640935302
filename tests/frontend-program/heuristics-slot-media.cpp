/*
 * Checks the manifest text produced for BS Memory, Sufami Turbo and Game Boy images. The expected
 * text is put together from head(), which covers the lines shared by the three kinds, and
 * memory(), which writes one memory node. The tests compare whole strings, so spacing and node
 * order count as well. Game Boy cases describe a header through gb(), build the image from it and
 * compare the rest of the text; separate tests cover where the header is found and which sizes
 * give no text.
 */
#include <gtest/gtest.h>

#include <frontend/program/heuristics-bs-memory.hpp>
#include <frontend/program/heuristics-game-boy.hpp>
#include <frontend/program/heuristics-sufami-turbo.hpp>
#include <molv/markup.hpp>

#include "images.hpp"

namespace {

using namespace ManifestHeuristics;
using tarquil::test::GameBoyImage;
using tarquil::test::digest;

// The digest is taken from the same bytes the manifest is made from. name is the file name without
// folder and extension, so C:/BS/Pack.bs needs Pack, and it appears as both label and name.
auto head(const molv::vector<uint8_t>& data, const std::string& name) -> std::string {
  return "game\n"
         "  sha256: " + digest(data) + "\n"
         "  label:  " + name + "\n"
         "  name:   " + name + "\n";
}

// more is added as it stands, so the caller supplies its indentation and line end, as in the
// volatile lines below.
auto memory(const std::string& type, const std::string& size, const std::string& content,
            const std::string& more = "") -> std::string {
  return "    memory\n      type: " + type + "\n      size: " + size + "\n      content: " + content + "\n" + more;
}

TEST(BSMemoryManifest, OneFlashMemory) {
  molv::vector<uint8_t> data;
  data.resize(0x100000, 0x5a);
  EXPECT_EQ(std::string(BSMemory(data, "C:/BS/Pack.bs").manifest().data()),
            head(data, "Pack") + "  board\n" + memory("Flash", "0x100000", "Program"));

  // Shrinks the same image to one byte under 0x8000, which must give an empty manifest and not a
  // partial one.
  data.resize(0x7fff);
  EXPECT_EQ(BSMemory(data, "C:/BS/Pack.bs").manifest(), "");
}

TEST(SufamiTurboManifest, SaveRamFromTheHeader) {
  // The byte at 0x37 counts units of 0x800 bytes: 2 gives 0x1000 and 0xff gives 0x7f800. A count
  // of 0 leaves out the RAM node instead of writing one of size 0.
  struct Case { uint8_t units; std::string nodes; };
  for(auto c : {Case{0x00, memory("ROM", "0x20000", "Program")},
                Case{0x02, memory("ROM", "0x20000", "Program") + memory("RAM", "0x1000", "Save")},
                Case{0xff, memory("ROM", "0x20000", "Program") + memory("RAM", "0x7f800", "Save")}}) {
    molv::vector<uint8_t> data;
    data.resize(0x20000, 0);
    data[0x37] = c.units;
    EXPECT_EQ(std::string(SufamiTurbo(data, "Games/ST/Poi.st").manifest().data()),
              head(data, "Poi") + "  board\n" + c.nodes) << int(c.units);
  }
  molv::vector<uint8_t> small;
  // One byte less than the 0x20000 accepted above.
  small.resize(0x1ffff, 0);
  EXPECT_EQ(SufamiTurbo(small, "Poi.st").manifest(), "");
}

// The Game Boy text from the title line on, by header contents.
struct GameBoyCase {
  const char* name;
  GameBoyImage image;
  std::string rest;
};

// Leaves size and header place at the defaults of GameBoyImage. title is a std::string so that it
// can carry zero bytes, which two MBC7 rows need.
auto gb(uint8_t type, uint8_t ramCode = 0, std::string title = "GAME", uint8_t color = 0) -> GameBoyImage {
  GameBoyImage image;
  image.type = type;
  image.ramCode = ramCode;
  image.title = title;
  image.color = color;
  return image;
}

class GameBoyManifest : public ::testing::TestWithParam<GameBoyCase> {};

TEST_P(GameBoyManifest, FromTheHeader) {
  auto& c = GetParam();
  auto data = c.image.build();
  EXPECT_EQ(std::string(GameBoy(data, "Games/Game.gb").manifest().data()), head(data, "Game") + c.rest);
}

// Shared by the rows of both suites, because gb() does not change the image size.
const std::string rom = memory("ROM", "0x8000", "Program");

// RAM codes 1, 2 and 3 give 0x800, 0x2000 and 0x8000, but only for types that have RAM: type 0x01
// ignores code 3, and the unknown code 4 adds no node. MBC2, MBC6, MBC7 and TAMA have fixed sizes
// whatever the code says. Types without a battery mark their RAM volatile. MBC7 gets 0x200 bytes
// of EEPROM only when title CMASTER and serial KCEJ both match. Those two titles pass a length of
// 15 because a plain literal would end at the first zero byte.
INSTANTIATE_TEST_SUITE_P(Mappers, GameBoyManifest, ::testing::Values(
  GameBoyCase{"Plain", gb(0x00), "  title:  GAME\n  board:  MBC0\n" + rom},
  GameBoyCase{"UnlistedType", gb(0x04, 0x03), "  title:  GAME\n  board:  MBC0\n" + rom},
  GameBoyCase{"RamSizeCodeWithoutRamFeature", gb(0x01, 0x03), "  title:  GAME\n  board:  MBC1\n" + rom},
  GameBoyCase{"UnknownRamCode", gb(0x03, 0x04), "  title:  GAME\n  board:  MBC1\n" + rom},
  GameBoyCase{"BatteryRam", gb(0x03, 0x03), "  title:  GAME\n  board:  MBC1\n" + rom + memory("RAM", "0x8000", "Save")},
  GameBoyCase{"VolatileRam", gb(0x02, 0x02), "  title:  GAME\n  board:  MBC1\n" + rom +
                                             memory("RAM", "0x2000", "Save", "      volatile\n")},
  GameBoyCase{"SmallRam", gb(0x09, 0x01), "  title:  GAME\n  board:  MBC0\n" + rom + memory("RAM", "0x800", "Save")},
  GameBoyCase{"MBC2", gb(0x06, 0x03), "  title:  GAME\n  board:  MBC2\n" + rom + memory("RAM", "0x100", "Save")},
  GameBoyCase{"MBC2NoBattery", gb(0x05, 0x00), "  title:  GAME\n  board:  MBC2\n" + rom +
                                              memory("RAM", "0x100", "Save", "      volatile\n")},
  GameBoyCase{"MBC3Clock", gb(0x0f, 0x03), "  title:  GAME\n  board:  MBC3\n" + rom + memory("RTC", "0xd", "Time")},
  GameBoyCase{"MBC3RamClock", gb(0x10, 0x03), "  title:  GAME\n  board:  MBC3\n" + rom +
                                             memory("RAM", "0x8000", "Save") + memory("RTC", "0xd", "Time")},
  GameBoyCase{"MBC5Rumble", gb(0x1e, 0x03), "  title:  GAME\n  board:  MBC5\n" + rom +
                                           memory("RAM", "0x8000", "Save") + "    rumble\n"},
  GameBoyCase{"MBC6", gb(0x20, 0x00), "  title:  GAME\n  board:  MBC6\n" + rom + memory("RAM", "0x8000", "Save") +
                                     memory("Flash", "0x100000", "Download")},
  GameBoyCase{"MBC7", gb(0x22, 0x03), "  title:  GAME\n  board:  MBC7\n" + rom + memory("EEPROM", "0x100", "Save") +
                                     "    accelerometer\n    rumble\n"},
  GameBoyCase{"MBC7KnownEEPROM", gb(0x22, 0x00, std::string("CMASTER\0\0\0\0KCEJ", 15), 0x80),
              "  title:  CMASTER\n  serial: KCEJ\n  board:  MBC7\n" + rom + memory("EEPROM", "0x200", "Save") +
              "    accelerometer\n    rumble\n"},
  GameBoyCase{"MBC7NeedsBothTitleAndSerial", gb(0x22, 0x00, std::string("CMASTER\0\0\0\0KCEE", 15), 0x80),
              "  title:  CMASTER\n  serial: KCEE\n  board:  MBC7\n" + rom + memory("EEPROM", "0x100", "Save") +
              "    accelerometer\n    rumble\n"},
  GameBoyCase{"TAMA", gb(0xfd, 0x00), "  title:  GAME\n  board:  TAMA\n" + rom + memory("RAM", "0x20", "Save") +
                                     memory("RTC", "0x15", "Time")},
  GameBoyCase{"HuC1", gb(0xff, 0x02), "  title:  GAME\n  board:  HuC1\n" + rom + memory("RAM", "0x2000", "Save")},
  GameBoyCase{"HuC3", gb(0xfe, 0x02), "  title:  GAME\n  board:  HuC3\n" + rom},
  GameBoyCase{"Camera", gb(0xfc, 0x03), "  title:  GAME\n  board:  CAMERA\n" + rom}
), [](auto& info) { return std::string(info.param.name); });

// With color 0x80 or 0xc0 the last four of 15 characters become the serial if they are letters, so
// 12AB stays in the title. The serial is cut off once: GAME123ABCDABCD leaves GAME123ABCD. With
// color 0 a title may fill 16 characters and has no serial. The split literals keep the B and C
// after a hex escape from being read as more hex digits.
INSTANTIATE_TEST_SUITE_P(Titles, GameBoyManifest, ::testing::Values(
  GameBoyCase{"ColorSerial", gb(0x00, 0, "MYGAMETITLEABCD", 0x80),
              "  title:  MYGAMETITLE\n  serial: ABCD\n  board:  MBC0\n" + rom},
  GameBoyCase{"ColorOnlyFlag", gb(0x00, 0, "MYGAMETITLEABCD", 0xc0),
              "  title:  MYGAMETITLE\n  serial: ABCD\n  board:  MBC0\n" + rom},
  GameBoyCase{"DigitsAreNoSerial", gb(0x00, 0, "MYGAMETITLE12AB", 0x80), "  title:  MYGAMETITLE12AB\n  board:  MBC0\n" + rom},
  GameBoyCase{"PlainNeverHasSerial", gb(0x00, 0, "MYGAMETITLEABCDE", 0x00),
              "  title:  MYGAMETITLEABCDE\n  board:  MBC0\n" + rom},
  GameBoyCase{"SerialRemovedOnce", gb(0x00, 0, "GAME123ABCDABCD", 0x80), "  title:  GAME123ABCD\n  serial: ABCD\n  board:  MBC0\n" + rom},
  GameBoyCase{"SerialEqualToTitle", gb(0x00, 0, "           ABCD", 0x80), "  title:  \n  serial: ABCD\n  board:  MBC0\n" + rom},
  GameBoyCase{"OtherBytesAreSpaces", gb(0x00, 0, "A\x01" "B\x80" "C", 0x00), "  title:  A B C\n  board:  MBC0\n" + rom},
  GameBoyCase{"EmptyTitle", gb(0x00, 0, ""), "  title:  \n  board:  MBC0\n" + rom}
), [](auto& info) { return std::string(info.param.name); });

TEST(GameBoyHeader, MultiGameMenuInTheLast32K) {
  GameBoyImage menu;
  menu.size = 0x100000;
  // The image size less 0x8000, so the menu's header lies in the last 32K.
  menu.header = 0xf8000;
  menu.type = 0x0d;
  menu.ramCode = 0x03;
  menu.title = "MENU";
  auto data = menu.build();
  data[0x147] = 0x01;  // the first game's own header
  GameBoy cartridge(data, "Collection.gb");
  EXPECT_EQ(cartridge.headerAddress, 0xf8000u);
  // Parsed instead of compared as text, because only the board and title matter here.
  auto document = molv::qel::unserialize(cartridge.manifest(), "");
  EXPECT_EQ(document["game/board"].text(), "MMM01");
  EXPECT_EQ(document["game/title"].text(), "MENU");

  // Only the MMM01 types count, and only with the logo.
  for(uint8_t type : {0x0b, 0x0c, 0x0d, 0x01, 0x0e}) {
    // Offset 0x147 from the menu header is its type byte. Types 0x0b to 0x0d select 0xf8000; 0x01
    // and 0x0e fall back to the header at 0.
    data[0xf8147] = type;
    EXPECT_EQ(GameBoy(data, "x.gb").headerAddress, type >= 0x0b && type <= 0x0d ? 0xf8000u : 0u) << int(type);
  }
  data[0xf8147] = 0x0b;
  // Damages the first logo byte while the type stays a valid 0x0b, so only the logo can be the
  // reason for the fallback.
  data[0xf8104] = 0;
  EXPECT_EQ(GameBoy(data, "x.gb").headerAddress, 0u);

  GameBoyImage small;
  // Smaller than 32K, so there is no last 32K to look in and taking 0x8000 off the size would go
  // below zero. The header at 0 is used, and its type still gives MMM01.
  small.size = 0x4000;
  small.type = 0x0b;
  auto smallData = small.build();
  GameBoy smallCartridge(smallData, "x.gb");
  EXPECT_EQ(smallCartridge.headerAddress, 0u);
  EXPECT_EQ(molv::qel::unserialize(smallCartridge.manifest(), "")["game/board"].text(), "MMM01");
}

TEST(GameBoyHeader, TooSmallImagesGiveNoText) {
  molv::vector<uint8_t> data;
  // 0x3fff is one byte below the 0x4000 that still gave a manifest in the test above.
  for(uint32_t size : {0u, 0x150u, 0x3fffu}) {
    data.resize(size, 0xff);
    EXPECT_EQ(GameBoy(data, "x.gb").manifest(), "") << size;
  }
}

}
