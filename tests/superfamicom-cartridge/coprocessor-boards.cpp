// Boards with the Super FX, the SA-1 and the Hitachi DSP: the chips'
// memories and windows, the Super FX clock by oscillator or region, and the
// chips' RAM saved.

#include "host.hpp"

#include <superfamicom/cartridge/cartridge.hpp>
#include <superfamicom/coprocessor/hitachidsp/hitachidsp.hpp>
#include <superfamicom/coprocessor/sa1/sa1.hpp>
#include <superfamicom/coprocessor/superfx/superfx.hpp>
#include <superfamicom/memory/bus.hpp>

namespace cartridge_test {
namespace {

using SuperFamicom::cartridge;

// The chips are global objects that outlive a test, so their memories are released here before the
// base class unloads the cartridge and clears its board.
struct CoprocessorBoards : Cartridge {
  void TearDown() override {
    SuperFamicom::superfx.unload();
    SuperFamicom::sa1.unload();
    SuperFamicom::hitachidsp.unload();
    Cartridge::TearDown();
  }
};

TEST_F(CoprocessorBoards, SuperFXBoardLoadsItsMemoriesAndWindows) {
  // The oscillator text is appended to the manifest as it stands; when it is empty the game has no
  // such node and the region decides the clock. A frequency of 0 counts as not given, so the last
  // row expects the same 21'477'272 as the first.
  struct Case { const char* region; std::string oscillator; uint32_t frequency; };
  const Case cases[] = {
    {"SNS-ABCE-USA", "", 21'477'272},
    {"SNSP-ABCP-EUR", "", 21'281'370},  // the cartridge's region, not the console's clock at load
    {"SNS-ABCE-USA", "    oscillator\n      frequency: 21440000\n", 21'440'000},
    {"SNS-ABCE-USA", "    oscillator\n      frequency: 0\n", 21'477'272},
  };
  for(auto& c : cases) {
    SCOPED_TRACE(c.region + c.oscillator);
    // SetUp runs once for the test, not for each row, so the windows of the previous row are
    // cleared here.
    SuperFamicom::bus.reset();
    serve(manifest("GSU-RAM", memory("ROM", 0x100000, "Program") + memory("RAM", 0x8000, "Save") + c.oscillator, c.region),
          {{"program.rom", pattern(0x100000)}, {"save.ram", pattern(0x8000, 7)}});
    ASSERT_TRUE(load()) << (host.messages.empty() ? "" : host.messages[0]);
    EXPECT_TRUE(cartridge.has.SuperFX);
    EXPECT_EQ(SuperFamicom::superfx.Frequency, c.frequency);
    EXPECT_EQ(SuperFamicom::superfx.rom.size(), 0x100000u);
    EXPECT_EQ(SuperFamicom::superfx.ram.size(), 0x8000u);
    // The RAM file uses seed 7 and the ROM seed 1, so the contents also tell which file was read.
    EXPECT_EQ(SuperFamicom::superfx.ram.data()[5], pattern(0x8000, 7)[5]);
    // Slot 0 means that nothing is mapped at the address.
    EXPECT_NE(slot(0x003030), 0u);
    EXPECT_NE(slot(0x808000), 0u);
    EXPECT_NE(slot(0x700000), 0u);
    EXPECT_EQ(SuperFamicom::bus.read(0x400010, 0), pattern(0x100000)[0x10]);
    cartridge.unload();
  }
}

TEST_F(CoprocessorBoards, FailedLoadKeepsNoChipMemory) {
  // Declares 32 MiB of program ROM and serves no file for it. The checks after the failed load
  // make sure that neither memory stays allocated and that the chip's registers aren't left on the
  // bus.
  serve(manifest("GSU-RAM", memory("ROM", 0x2000000, "Program") + memory("RAM", 0x8000, "Save")));
  EXPECT_FALSE(load());
  EXPECT_EQ(SuperFamicom::superfx.rom.size(), 0u);
  EXPECT_EQ(SuperFamicom::superfx.ram.size(), 0u);
  EXPECT_EQ(slot(0x003030), 0u);
}

TEST_F(CoprocessorBoards, SuperFXRamIsSaved) {
  // No save.ram is served, yet the load must succeed, as for a game started the first time. The
  // file found after saving can therefore only come from the cartridge.
  serve(manifest("GSU-RAM", memory("ROM", 0x8000, "Program") + memory("RAM", 0x8000, "Save")),
        {{"program.rom", pattern(0x8000)}});
  ASSERT_TRUE(load());
  SuperFamicom::superfx.ram.data()[0x123] = 0x5a;
  cartridge.save();
  auto* saved = host.file(1, "save.ram");
  ASSERT_NE(saved, nullptr);
  ASSERT_EQ(saved->size(), 0x8000u);
  EXPECT_EQ((*saved)[0x123], 0x5a);
}

TEST_F(CoprocessorBoards, SA1BoardLoadsWithAnEmptyMemorySlot) {
  serve(manifest("SA1-RAM", memory("ROM", 0x100000, "Program") + memory("RAM", 0x2000, "Save") +
                 memory("RAM", 0x800, "Internal")),
        {{"program.rom", pattern(0x100000)}});
  ASSERT_TRUE(load()) << (host.messages.empty() ? "" : host.messages[0]);
  EXPECT_TRUE(cartridge.has.SA1);
  EXPECT_EQ(host.loads.size(), 1u) << "the game only: no slot medium is asked for";
  EXPECT_EQ(SuperFamicom::sa1.rom.size(), 0x100000u);
  EXPECT_EQ(SuperFamicom::sa1.bwram.size(), 0x2000u);
  EXPECT_EQ(SuperFamicom::sa1.iram.size(), 0x800u);
  // One address for each kind of window: the chip's registers, internal RAM, the two views of the
  // save RAM, and ROM in a low and a high bank.
  for(uint32_t address : {0x002200u, 0x003000u, 0x006000u, 0x400000u, 0x008000u, 0xc00000u}) {
    EXPECT_NE(slot(address), 0u) << std::hex << address;
  }
  // Offset 0x200000 lies beyond the 0x100000 bytes of ROM and wraps to 0, so the first byte of the
  // file is expected.
  EXPECT_EQ(SuperFamicom::bus.read(0x808000, 0), pattern(0x100000)[0]) << "80:8000 is slot E, the third MiB, mirrored";

  // The two RAMs get different values at different offsets, so that swapped files would show.
  SuperFamicom::sa1.bwram.data()[0x10] = 0x11;
  SuperFamicom::sa1.iram.data()[0x20] = 0x22;
  cartridge.save();
  auto* bwram = host.file(1, "save.ram");
  auto* iram = host.file(1, "internal.ram");
  ASSERT_NE(bwram, nullptr);
  EXPECT_EQ((*bwram)[0x10], 0x11);
  ASSERT_NE(iram, nullptr);
  EXPECT_EQ((*iram)[0x20], 0x22);
}

// The save RAM and a non-volatile data RAM go back to their files; a
// volatile data RAM is never written.
TEST_F(CoprocessorBoards, HitachiDSPRamsAreSaved) {
  for(bool keep : {true, false}) {
    SCOPED_TRACE(keep ? "non-volatile" : "volatile");
    SuperFamicom::bus.reset();
    // The host lives through both passes, so what the first one saved has to go, or the second
    // would find it.
    host.files.erase({1, "save.ram"});
    host.files.erase({1, "hg51bs169.data.ram"});
    std::string chip = "      manufacturer: Hitachi\n      architecture: HG51BS169\n";
    serve(manifest("SHVC-1DC0N-01", memory("ROM", 0x10000, "Program") + memory("RAM", 0x2000, "Save") +
                                      memory("ROM", 0xc00, "Data", chip) +
                                      memory("RAM", 0xc00, "Data", chip + (keep ? "" : "      volatile\n"))),
          {{"program.rom", pattern(0x10000)}, {"hg51bs169.data.ram", pattern(0xc00, 3)}});
    ASSERT_TRUE(load()) << (host.messages.empty() ? "" : host.messages[0]);
    ASSERT_TRUE(cartridge.has.HitachiDSP);
    if(keep) {
      EXPECT_EQ(SuperFamicom::hitachidsp.dataRAM[7], pattern(0xc00, 3)[7]) << "read at load";
    }
    // Removes the file served for the load; if it exists after saving, the cartridge wrote it.
    host.files.erase({1, "hg51bs169.data.ram"});
    SuperFamicom::hitachidsp.ram.data()[0x44] = 0x5a;
    // 0xbff is the last byte of the 0xc00, so a save cut short would miss it.
    SuperFamicom::hitachidsp.dataRAM[0xbff] = 0xa5;
    cartridge.save();
    auto* ram = host.file(1, "save.ram");
    ASSERT_NE(ram, nullptr);
    ASSERT_EQ(ram->size(), 0x2000u);
    EXPECT_EQ((*ram)[0x44], 0x5a);
    auto* data = host.file(1, "hg51bs169.data.ram");
    if(!keep) {
      EXPECT_EQ(data, nullptr);
    } else {
      ASSERT_NE(data, nullptr);
      ASSERT_EQ(data->size(), 0xc00u);
      EXPECT_EQ((*data)[0xbff], 0xa5);
    }
    cartridge.unload();
  }
}

}
}
