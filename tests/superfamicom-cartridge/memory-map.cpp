/*
 * Checks which byte of which memory a bus address reaches, and how the memories are sized and
 * filled. The manifest gives the sizes, the board gives the windows, and the host's files only
 * supply contents. A window takes the address, drops the bits in its mask, and folds the result
 * into the memory's size. Tests compare the bus's slot (zero means unmapped) and offset with the
 * data that was served. Handler windows, which have no memory behind them, are driven directly
 * through loadMap() at the end.
 */
#include "host.hpp"

namespace {

using cartridge_test::Bytes;
using cartridge_test::manifest;
using cartridge_test::memory;
using cartridge_test::pattern;

struct CartridgeMemoryMap : cartridge_test::Cartridge {
  // Loads a game of the database board with a ROM and optionally a save RAM,
  // both with contents from their files.
  auto game(const std::string& board, uint32_t romSize, uint32_t ramSize = 0) -> bool {
    romData = pattern(romSize, 1);
    ramData = pattern(ramSize, 2);
    std::string memories = memory("ROM", romSize, "Program");
    if(ramSize) memories += memory("RAM", ramSize, "Save");
    serve(manifest(board, memories), {{"program.rom", romData}, {"save.ram", ramData}});
    return load();
  }

  // What the files held, kept so that a test can look up the byte expected at an offset.
  Bytes romData;
  Bytes ramData;
};

TEST_F(CartridgeMemoryMap, BoardWindowsReachTheirOffsets) {
  enum Target { ROM, RAM };
  struct Case { const char* board; uint32_t romSize, ramSize, address; Target target; uint32_t offset; };
  constexpr uint32_t KiB = 1024, MiB = 1024 * KiB;
  // LOROM takes 32 KiB from each bank: 0x1fffff is bank 0x1f, so 0x1f * 0x8000 + 0x7fff =
  // 0x0fffff. An offset past the end folds back into the last part: 0x7d8000 gives 0x3e8000, which
  // is beyond 3 MiB and becomes 0x2e8000. HIROM-RAM takes 8 KiB from each bank, so 0x216000 is
  // offset 0x2000 in a 32 KiB RAM but wraps to 0 in an 8 KiB one.
  const Case cases[] = {
    {"LOROM", 1 * MiB, 0, 0x008000, ROM, 0x000000},
    {"LOROM", 1 * MiB, 0, 0x00ffff, ROM, 0x007fff},
    {"LOROM", 1 * MiB, 0, 0x018000, ROM, 0x008000},
    {"LOROM", 1 * MiB, 0, 0x1fffff, ROM, 0x0fffff},
    {"LOROM", 1 * MiB, 0, 0x208000, ROM, 0x000000},  // mirrors
    {"LOROM", 1 * MiB, 0, 0x808000, ROM, 0x000000},
    {"LOROM", 3 * MiB, 0, 0x608000, ROM, 0x200000},
    {"LOROM", 3 * MiB, 0, 0x7d8000, ROM, 0x2e8000},  // the fourth megabyte repeats the third
    {"HIROM", 3 * MiB / 2, 0, 0x570000, ROM, 0x170000},
    {"HIROM", 3 * MiB / 2, 0, 0x580000, ROM, 0x100000},  // the upper half-megabyte repeats
    {"HIROM", 3 * MiB / 2, 0, 0x008000, ROM, 0x008000},
    {"HIROM", 3 * MiB / 2, 0, 0xc01234, ROM, 0x001234},
    {"EXHIROM", 6 * MiB, 0, 0x008000, ROM, 0x408000},
    {"EXHIROM", 6 * MiB, 0, 0x400000, ROM, 0x400000},
    {"EXHIROM", 6 * MiB, 0, 0x600000, ROM, 0x400000},
    {"EXHIROM", 6 * MiB, 0, 0xc00000, ROM, 0x000000},
    {"EXHIROM", 6 * MiB, 0, 0x808000, ROM, 0x008000},
    {"EXHIROM", 6 * MiB, 0, 0xffffff, ROM, 0x3fffff},
    {"EXLOROM", 6 * MiB, 0, 0x008000, ROM, 0x400000},
    {"EXLOROM", 6 * MiB, 0, 0x808000, ROM, 0x000000},
    {"EXLOROM", 6 * MiB, 0, 0xff8000, ROM, 0x3f8000},
    {"LOROM-RAM", 1 * MiB, 8 * KiB, 0x700000, RAM, 0x0000},
    {"LOROM-RAM", 1 * MiB, 8 * KiB, 0x701fff, RAM, 0x1fff},
    {"LOROM-RAM", 1 * MiB, 8 * KiB, 0x702000, RAM, 0x0000},
    {"LOROM-RAM", 1 * MiB, 32 * KiB, 0x710000, RAM, 0x0000},  // every bank shows the same 32 KiB
    {"LOROM-RAM", 1 * MiB, 32 * KiB, 0xf07fff, RAM, 0x7fff},
    {"HIROM-RAM", 1 * MiB, 8 * KiB, 0x216000, RAM, 0x0000},
    {"HIROM-RAM", 1 * MiB, 32 * KiB, 0x216000, RAM, 0x2000},
    {"HIROM-RAM", 1 * MiB, 32 * KiB, 0xbf7fff, RAM, 0x7fff},
    {"SHVC-1A3B-13", 512 * KiB, 8 * KiB, 0x70e000, RAM, 0x0000},
    {"EXHIROM-RAM", 6 * MiB, 8 * KiB, 0x7d7fff, RAM, 0x1fff},
  };
  for(auto& test : cases) {
    SCOPED_TRACE(testing::Message() << test.board << " $" << std::hex << test.address);
    ASSERT_TRUE(game(test.board, test.romSize, test.ramSize));
    auto& data = test.target == ROM ? romData : ramData;
    // The slot is checked apart from the byte, because a read alone cannot tell an unmapped
    // address from a memory that happens to hold 0x5a.
    EXPECT_NE(slot(test.address), 0u);
    EXPECT_EQ(offset(test.address), test.offset);
    EXPECT_EQ(SuperFamicom::bus.read(test.address, 0x5a), data[test.offset]);
    // The next case may use another board. Without the reset, a window left by this one could
    // answer for an address the next board fails to map.
    SuperFamicom::bus.reset();
  }
}

TEST_F(CartridgeMemoryMap, RamTakesWritesAndRomIgnoresThem) {
  ASSERT_TRUE(game("LOROM-RAM", 0x100000, 0x2000));
  SuperFamicom::bus.write(0x701234, 0xa5);
  EXPECT_EQ(cartridge.ram.data()[0x1234], 0xa5);
  // 0xf03234 gives RAM offset 0x3234, which wraps in the 8 KiB memory to 0x1234, the byte just
  // written.
  EXPECT_EQ(SuperFamicom::bus.read(0xf03234, 0), 0xa5);  // the mirror in the upper banks
  uint8_t before = cartridge.rom.data()[0];
  // The inverted byte always differs from the old one, so a write that got through to the ROM
  // could not go unnoticed.
  SuperFamicom::bus.write(0x008000, uint8_t(~before));
  EXPECT_EQ(cartridge.rom.data()[0], before);
}

TEST_F(CartridgeMemoryMap, FilesSizeNothingButFillTheManifestsSize) {
  // One byte short: the last byte keeps the fill. Longer: cut at the size.
  auto rom = pattern(0x8000);
  // The file holds 0x7fff bytes. Offset 0x7ffe is therefore its last byte, and offset 0x7fff, read
  // at 0x00ffff, keeps the 0xff fill.
  Bytes shorter(rom.begin(), rom.end() - 1);
  serve(manifest("LOROM", memory("ROM", 0x8000, "Program")), {{"program.rom", shorter}});
  ASSERT_TRUE(load());
  ASSERT_EQ(cartridge.rom.size(), 0x8000u);
  EXPECT_EQ(SuperFamicom::bus.read(0x00fffe, 0), rom[0x7ffe]);
  EXPECT_EQ(SuperFamicom::bus.read(0x00ffff, 0), 0xff);

  // The file has 0x1000 bytes too many. Address 0x018000 gives offset 0x8000, which wraps to 0 in
  // a 32 KiB ROM; a ROM grown to the file's size would show the file's byte 0x8000 there.
  Bytes longer = pattern(0x9000);
  serve(manifest("LOROM", memory("ROM", 0x8000, "Program")), {{"program.rom", longer}});
  ASSERT_TRUE(load());
  EXPECT_EQ(cartridge.rom.size(), 0x8000u);
  EXPECT_EQ(SuperFamicom::bus.read(0x018000, 0), longer[0]);  // 32 KiB mirrored, not the file's rest
}

TEST_F(CartridgeMemoryMap, MissingFilesLeaveTheFillAndAreAskedForByTheirNeed) {
  host.answer->pathID = 9;
  // No contents are served at all. The program ROM is asked for as required and the save RAM as
  // optional, but even a missing required file does not fail the load: the memory exists at its
  // full size and reads 0xff.
  serve(manifest("LOROM-RAM", memory("ROM", 0x8000, "Program") + memory("RAM", 0x2000, "Save")));
  ASSERT_TRUE(load());
  EXPECT_EQ(SuperFamicom::bus.read(0x008000, 0), 0xff);
  EXPECT_EQ(SuperFamicom::bus.read(0x700000, 0), 0xff);
  auto rom = host.opened("program.rom"), ram = host.opened("save.ram");
  ASSERT_EQ(rom.size(), 1u);
  ASSERT_EQ(ram.size(), 1u);
  EXPECT_EQ(rom[0].id, 9u);
  EXPECT_TRUE(rom[0].required);
  EXPECT_EQ(ram[0].id, 9u);
  EXPECT_FALSE(ram[0].required);
  EXPECT_EQ(ram[0].mode, molv::vfs::file::mode::read);
}

TEST_F(CartridgeMemoryMap, VolatileRamStartsFilledAndHasNoFile) {
  // The file is offered on purpose. Volatile RAM must ignore it on loading and must not create or
  // replace it on saving, so save.ram is never opened in either direction.
  serve(manifest("LOROM-RAM", memory("ROM", 0x8000, "Program") + memory("RAM", 0x2000, "Save", "      volatile\n")),
        {{"save.ram", pattern(0x2000)}});
  ASSERT_TRUE(load());
  EXPECT_TRUE(host.opened("save.ram").empty());
  ASSERT_EQ(cartridge.ram.size(), 0x2000u);
  for(uint32_t offset : {0u, 0x1000u, 0x1fffu}) EXPECT_EQ(cartridge.ram.data()[offset], 0xff);
  cartridge.save();
  EXPECT_TRUE(host.opened("save.ram").empty());
}

TEST_F(CartridgeMemoryMap, BoardMemoryWithoutAGameMemoryMapsNothing) {
  // The board has windows for a ROM and a RAM, but the game lists only the RAM. The ROM node is
  // passed over without a request, while the RAM is mapped as usual.
  serve(manifest("LOROM-RAM", memory("RAM", 0x2000, "Save")));
  testing::internal::CaptureStdout();
  ASSERT_TRUE(load());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "a window with nothing behind it is skipped quietly";
  EXPECT_EQ(cartridge.rom.size(), 0u);
  EXPECT_EQ(slot(0x008000), 0u);
  EXPECT_NE(slot(0x700000), 0u);
  EXPECT_TRUE(host.opened("program.rom").empty());
}

TEST_F(CartridgeMemoryMap, ManifestsOwnBoardWinsAndItsWindowsStayInsideTheirMemory) {
  // The board id names the database's LOROM, but the manifest's own board
  // decides; its window claims 1 MiB over a 32 KiB ROM.
  auto rom = pattern(0x8000);
  serve(manifest("LOROM", memory("ROM", 0x8000, "Program")) +
        "board\n"
        "  memory type=ROM content=Program\n"
        "    map address=00-1f:8000-ffff mask=0x8000 size=0x100000 base=0x4000\n",
        {{"program.rom", rom}});
  ASSERT_TRUE(load());
  EXPECT_EQ(slot(0x808000), 0u);  // the database board's mirror is not there
  // The addresses run from the first to the last one of the window. The exact offset matters only
  // for the first, checked below; for the others it is enough that they stay under 0x8000 and that
  // the bus reads the byte at that offset.
  for(uint32_t address : {0x008000u, 0x00c000u, 0x018000u, 0x1fffffu}) {
    SCOPED_TRACE(address);
    EXPECT_LT(offset(address), 0x8000u);
    EXPECT_EQ(SuperFamicom::bus.read(address, 0), rom[offset(address)]);
  }
  EXPECT_EQ(offset(0x008000), 0x4000u);  // the base folds into the memory too
}

TEST_F(CartridgeMemoryMap, OversizedManifestMemoriesFailTheLoad) {
  // The first size is one byte more than the 24-bit address space holds. The other two need 64
  // bits: cut to 32, 0x100000000 would become 0 and slip past a limit, so the size must be
  // compared before it is narrowed.
  for(uint64_t size : {uint64_t(0x1000001), uint64_t(0x100000000ull), ~uint64_t(0)}) {
    SCOPED_TRACE(size);
    host.messages.clear();
    serve(manifest("LOROM-RAM", memory("ROM", 0x8000, "Program") + memory("RAM", size, "Save")),
          {{"program.rom", pattern(0x8000)}});
    EXPECT_FALSE(load());
    EXPECT_EQ(cartridge.rom.size(), 0u);
    EXPECT_EQ(cartridge.ram.size(), 0u);
    EXPECT_EQ(slot(0x008000), 0u);  // what was mapped before the failure is gone again
    EXPECT_EQ(slot(0x700000), 0u);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].find("save.ram"), std::string::npos) << host.messages[0];
    // The size is rejected before the file is opened, although the message names the file.
    EXPECT_TRUE(host.opened("save.ram").empty());
  }
}

TEST_F(CartridgeMemoryMap, LargestAddressableMemoryStillLoads) {
  // Exactly 16 MiB, one byte below the smallest size refused above. The two tests together pin the
  // limit from both sides.
  serve(manifest("EXHIROM", memory("ROM", 0x1000000, "Program")));
  ASSERT_TRUE(load());
  EXPECT_EQ(cartridge.rom.size(), 0x1000000u);
  EXPECT_EQ(offset(0xc00000), 0u);
  EXPECT_EQ(offset(0x008000), 0x408000u);
}

TEST_F(CartridgeMemoryMap, HandlerWindowsPassTheirNumbersUnchanged) {
  // Parses one line of board text and returns its map node, so that loadMap() can be tried without
  // a manifest or a board.
  auto map = [](const char* text) { return molv::qel::unserialize(text, "")["map"]; };
  std::vector<std::pair<uint32_t, uint8_t>> writes;
  SuperFamicom::Bus::Reader reader = [](unsigned int, unsigned char) -> unsigned char { return 0x42; };
  SuperFamicom::Bus::Writer writer = [&](unsigned int address, unsigned char data) { writes.push_back({address, data}); };

  // The handler gets the bus address itself: a write to 0x004801 arrives as 0x004801, neither made
  // relative to the window's start nor folded.
  cartridge.loadMap(map("map address=00-3f,80-bf:4800-480f"), reader, writer);
  EXPECT_EQ(offset(0x804805), 0x804805u);  // no size: the plain address
  EXPECT_EQ(SuperFamicom::bus.read(0x3f480f, 0), 0x42);
  SuperFamicom::bus.write(0x004801, 7);
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].first, 0x004801u);

  // With a mask but no size, the masked bits are squeezed out and nothing is wrapped. The expected
  // number is taken from Bus::reduce(), the same step the memory windows rely on.
  cartridge.loadMap(map("map address=30-3f,b0-bf:8000-ffff mask=0x3fff"), reader, writer);
  EXPECT_EQ(offset(0x30c001), SuperFamicom::Bus::reduce(0x30c001, 0x3fff));
  // With a size, the address wraps within it: 0x803001 modulo 0x800 is 0x001.
  cartridge.loadMap(map("map address=00-3f,80-bf:3000-37ff size=0x800"), reader, writer);
  EXPECT_EQ(offset(0x803001), 0x001u);
  cartridge.loadMap(map("map mask=0x8000"), reader, writer);  // no address: nothing, not bank 0
  EXPECT_EQ(slot(0x000000), 0u);
}

}
