// Boards with a BS Memory slot, the Satellaview base cartridge and the RVX1
// through the cartridge loader: each loads, maps and saves.

#include "../superfamicom-cartridge/host.hpp"

#include <superfamicom/coprocessor/bsmemory/bsmemory.hpp>
#include <superfamicom/coprocessor/mcc/mcc.hpp>
#include <superfamicom/coprocessor/sa1/sa1.hpp>

namespace {

using cartridge_test::manifest;
using cartridge_test::memory;
using cartridge_test::pattern;
using SuperFamicom::bsmemory;

constexpr uint32_t MiB = 0x100000;

// The pack, the MCC and the SA-1 are globals that outlive a test, so TearDown empties them before
// the base fixture cleans up the rest.
struct SatellaviewBoards : cartridge_test::Cartridge {
  void TearDown() override {
    bsmemory.memory.reset();
    bsmemory.isROM = 1;
    SuperFamicom::mcc.unload();
    SuperFamicom::sa1.unload();
    cartridge_test::Cartridge::TearDown();
  }
  // A pack in the BS Memory slot (medium 3).
  auto insertPack(const std::string& type, uint32_t size) -> void {
    // The answer lets the load request for medium 3 succeed. The pack's pattern uses seed 9 while
    // the program ROM uses the default, so a byte read back tells the two apart.
    host.answers[3] = {true, 3, ""};
    host.files[{3, "manifest.qel"}] = cartridge_test::bytes(manifest("", memory(type, size, "Program"), "", "Pack"));
    host.files[{3, type == "ROM" ? "program.rom" : "program.flash"}] = pattern(size, 9);
  }
  // The second argument is the value that an unmapped address hands back.
  static auto read(uint32_t address) -> uint8_t { return SuperFamicom::bus.read(address, 0x5a); }
};

TEST_F(SatellaviewBoards, SlotBoardsTakeFlashAndROMPacks) {
  for(std::string type : {"Flash", "ROM"}) {
    SCOPED_TRACE(type);
    // Both passes share one bus and one host, so the old mapping and the flash image of the first
    // pass must go before the ROM pack is inserted.
    SuperFamicom::bus.reset();
    host.files.erase({3, "program.flash"});
    insertPack(type, MiB);
    serve(manifest("BS-LOROM-RAM", memory("ROM", 0x80000, "Program") + memory("RAM", 0x2000, "Save")),
          {{"program.rom", pattern(0x80000)}});
    ASSERT_TRUE(load());
    EXPECT_TRUE(cartridge.has.BSMemorySlot);
    EXPECT_EQ(bsmemory.isROM, type == "ROM" ? 1u : 0u);
    EXPECT_EQ(bsmemory.pathID, 3u);
    EXPECT_EQ(bsmemory.size(), MiB);
    // The cartridge has already read the image at this point; bsmemory.load() accepts or refuses
    // its size, and power() follows only on success.
    ASSERT_TRUE(bsmemory.load());
    bsmemory.power();
    EXPECT_EQ(read(0xc01234), pattern(MiB, 9)[0x1234]);
    // 0xef0000 lies 0x2f0000 past the start of the window at 0xc00000, which folds onto the 1 MiB
    // pack as 0xf0000.
    EXPECT_EQ(read(0xef0000), pattern(MiB, 9)[0x2f0000 % MiB]);
    EXPECT_EQ(std::string(cartridge.title().data()), "Game + Pack");

    // Only a flash pack is written back, whole, under its own path id.
    bsmemory.data()[5] ^= 0xff;
    // Removing the served image means that a file found after the save was written by it, and the
    // flipped byte shows that it holds the current contents.
    host.files.erase({3, "program.flash"});
    cartridge.save();
    auto image = host.file(3, "program.flash");
    if(type == "Flash") {
      ASSERT_NE(image, nullptr);
      ASSERT_EQ(image->size(), MiB);
      EXPECT_EQ((*image)[5], uint8_t(pattern(MiB, 9)[5] ^ 0xff));
    } else {
      EXPECT_EQ(image, nullptr);
    }
    bsmemory.unload();
    // Unloading writes the metadata for a flash pack only. It is erased afterwards, or the ROM
    // pass would find the file of the flash pass.
    EXPECT_EQ(host.file(3, "metadata.qel") != nullptr, type == "Flash");
    host.files.erase({3, "metadata.qel"});
    cartridge.unload();
  }
}

TEST_F(SatellaviewBoards, EveryBoardWithASlotLoadsMapsAndSaves) {
  // Tells who decodes the pack's address: the bus mapping itself, the MCC behind the bus, or the
  // SA-1's ROM object, which is read directly.
  enum class Route { Bus, MCC, SA1 };
  struct Case {
    const char* board;
    Route route;
    uint32_t address;  // where the pack answers
  };
  const Case cases[] = {
    {"BS-HIROM-RAM", Route::Bus, 0x218000}, {"BS-LOROM-RAM", Route::Bus, 0xc12345},
    {"BSC-1A5M-02", Route::Bus, 0xef0001},  {"BSC-1A7M-10", Route::Bus, 0xc00000},
    {"BSC-1J3M-01", Route::Bus, 0xa08000},  {"BSC-1J5M-01", Route::Bus, 0x7d1234},
    {"BS-MCC-RAM", Route::MCC, 0x451234},   {"BSC-1A5B9P-01", Route::MCC, 0xc51234},
    {"BS-SA1-RAM", Route::SA1, 0x451234},   {"BSC-1L3B-01", Route::SA1, 0x701234},
    {"BSC-1L5B-01", Route::SA1, 0x7fffff},
  };
  auto pack = pattern(MiB, 9);
  for(auto& test : cases) {
    SCOPED_TRACE(test.board);
    SuperFamicom::bus.reset();
    insertPack("Flash", MiB);
    // One manifest with all four memories serves every board in the table, so that only the board
    // name changes between cases.
    serve(manifest(test.board, memory("ROM", MiB, "Program") + memory("RAM", 0x80000, "Download") +
                                 memory("RAM", 0x2000, "Save") + memory("RAM", 0x800, "Internal")),
          {{"program.rom", pattern(MiB)}});
    ASSERT_TRUE(load());
    EXPECT_TRUE(cartridge.has.BSMemorySlot);
    EXPECT_EQ(cartridge.has.MCC, test.route == Route::MCC);
    EXPECT_EQ(cartridge.has.SA1, test.route == Route::SA1);
    ASSERT_TRUE(bsmemory.load());
    bsmemory.power();
    SuperFamicom::mcc.power();
    // The MCC (linear at power-on) and the SA-1 fold the address themselves.
    uint8_t seen = test.route == Route::SA1 ? SuperFamicom::sa1.rom.readPhysical(test.address, 0) : read(test.address);
    // On the bus route the mapping's own offset is folded onto the pack. For the other two the low
    // 20 bits are the offset: 0x451234 gives 0x51234 and 0x7fffff the last byte, 0xfffff.
    uint32_t at = test.route == Route::Bus ? offset(test.address) % MiB : test.address & 0xfffff;
    EXPECT_EQ(seen, pack[at]);
    host.files.erase({3, "program.flash"});
    cartridge.save();
    auto image = host.file(3, "program.flash");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->size(), MiB);
    // The chips are emptied between cases as well, so that a board cannot pass on what the one
    // before it left loaded.
    bsmemory.unload();
    SuperFamicom::mcc.unload();
    SuperFamicom::sa1.unload();
    cartridge.unload();
  }
}

TEST_F(SatellaviewBoards, AnEmptySlotMapsNothing) {
  // An empty answer stands for a slot without a pack. The board still reports the slot, but its
  // window stays unmapped and a save does not ask for the image.
  host.answers[3] = {};
  serve(manifest("BS-LOROM-RAM", memory("ROM", 0x80000, "Program")), {{"program.rom", pattern(0x80000)}});
  ASSERT_TRUE(load());
  EXPECT_TRUE(cartridge.has.BSMemorySlot);
  EXPECT_EQ(slot(0xc00000), 0u);
  EXPECT_EQ(bsmemory.size(), 0u);
  host.clearRequests();
  cartridge.save();
  EXPECT_TRUE(host.opened("program.flash").empty());

  // A refused pack size is never written over its image.
  SuperFamicom::bus.reset();
  // The cartridge itself loads with the 3 MiB pack, and only bsmemory.load() refuses it.
  insertPack("Flash", 3 * MiB);
  ASSERT_TRUE(load());
  EXPECT_FALSE(bsmemory.load());
  // Loading asked for the image too, so the requests are cleared to leave just those of the save.
  host.clearRequests();
  cartridge.save();
  EXPECT_TRUE(host.opened("program.flash").empty());
}

TEST_F(SatellaviewBoards, TheBaseCartridgeRoutesThroughTheMCC) {
  insertPack("Flash", MiB);
  // The ROM, the PSRAM and the pack get patterns of different seeds, so each read below shows
  // which memory the MCC chose.
  serve(manifest("BS-MCC-RAM", memory("ROM", MiB, "Program") + memory("RAM", 0x80000, "Download") +
                                   memory("RAM", 0x8000, "Save")),
        {{"program.rom", pattern(MiB)}, {"download.ram", pattern(0x80000, 2)}});
  ASSERT_TRUE(load());
  EXPECT_TRUE(cartridge.has.MCC);
  EXPECT_TRUE(cartridge.has.BSMemorySlot);
  EXPECT_EQ(SuperFamicom::mcc.rom.size(), MiB);
  EXPECT_EQ(SuperFamicom::mcc.psram.data()[7], pattern(0x80000, 2)[7]);
  // For the base cartridge the title is the pack's alone, where a slot board joins both names.
  EXPECT_EQ(std::string(cartridge.title().data()), "Pack");
  ASSERT_TRUE(bsmemory.load());
  bsmemory.power();
  SuperFamicom::mcc.power();
  // The bank is the register's number: 13, the pack's write enable, starts clear, and 5, the low
  // bit of the PSRAM's place, starts set.
  EXPECT_EQ(read(0x0d5000), 0x00);  // the MCC's registers
  EXPECT_EQ(read(0x055000), 0x80);
  EXPECT_EQ(read(0x018000), pattern(MiB)[0x8000]);
  EXPECT_EQ(read(0x701234), pattern(0x80000, 2)[0x1234]);
  EXPECT_EQ(read(0x401234), pattern(MiB, 9)[0x1234]);

  // The write goes over the bus and the MCC into the PSRAM, which must come back in the saved
  // download.ram on medium 1, while the pack is saved on medium 3.
  SuperFamicom::bus.write(0x701234, 0x99);
  cartridge.save();
  auto download = host.file(1, "download.ram");
  ASSERT_NE(download, nullptr);
  EXPECT_EQ((*download)[0x1234], 0x99);
  EXPECT_NE(host.file(3, "program.flash"), nullptr);
}

TEST_F(SatellaviewBoards, TheSA1ReachesThePackThroughItsUpperBanks) {
  insertPack("Flash", MiB);
  serve(manifest("BS-SA1-RAM", memory("ROM", MiB, "Program") + memory("RAM", 0x2000, "Save") +
                                   memory("RAM", 0x800, "Internal", "      volatile\n")),
        {{"program.rom", pattern(MiB)}});
  ASSERT_TRUE(load());
  EXPECT_TRUE(cartridge.has.SA1);
  EXPECT_TRUE(cartridge.has.BSMemorySlot);
  ASSERT_TRUE(bsmemory.load());
  bsmemory.power();
  auto& rom = SuperFamicom::sa1.rom;
  // Addresses from 0x400000 up go to the pack and fold at its 1 MiB size, so 0x501234 gives
  // 0x1234. Below that, 0x101234 folds onto the ROM in the same way.
  EXPECT_EQ(rom.readPhysical(0x501234, 0), pattern(MiB, 9)[0x1234]);
  EXPECT_EQ(rom.readPhysical(0x101234, 0), pattern(MiB)[0x1234 + 0]);
  // Without a pack the upper banks mirror the ROM.
  bsmemory.memory.reset();
  EXPECT_EQ(rom.readPhysical(0x401234, 0), pattern(MiB)[0x1234]);
}

TEST_F(SatellaviewBoards, TheStreamingChipIsKnownByItsDataFile) {
  // The absent case has to come first, because the data file stays in the host once it has been
  // added.
  for(bool present : {false, true}) {
    SCOPED_TRACE(present);
    SuperFamicom::bus.reset();
    if(present) host.files[{1, "rvx1/data.rom"}] = pattern(16);
    serve(manifest("LOROM", memory("ROM", 0x8000, "Program")), {{"program.rom", pattern(0x8000)}});
    ASSERT_TRUE(load());
    EXPECT_EQ(cartridge.has.RVX1, present);
    // The addresses sample both ends of banks 00-3f and 80-bf and of 2000-2007; the two checks
    // after the loop lie just outside, in bank 40 and at 2008.
    for(uint32_t address : {0x002000u, 0x3f2007u, 0x802003u, 0xbf2007u}) {
      EXPECT_EQ(slot(address) != 0, present) << std::hex << address;
    }
    EXPECT_EQ(slot(0x402000), 0u);
    EXPECT_EQ(slot(0x002008), 0u);
    cartridge.unload();
  }
}

}
