// The NEC DSP attach on hand-written manifests: frequencies, firmware sizes
// and which windows each choice maps.

#include "../superfamicom-cartridge/host.hpp"

#include <superfamicom/coprocessor/necdsp/necdsp.hpp>
#include <superfamicom/system/configuration.hpp>

namespace {

using cartridge_test::Bytes;
using cartridge_test::manifest;
using cartridge_test::memory;
using cartridge_test::pattern;

// Each test serves a manifest and a chosen set of files, then loads. Serving or withholding the
// firmware files decides whether the low-level processor or a built-in program is attached.
struct NECDSPLoading : cartridge_test::Cartridge {
  void TearDown() override {
    // This setting is global and outlives the fixture, so it is cleared here to keep one test's
    // choice from changing which path the next one loads.
    SuperFamicom::configuration.hacks.coprocessor.preferHLE = false;
    Cartridge::TearDown();
  }
  // Builds the three memory nodes of one processor. Only the exact string "uPD96050" selects the
  // large sizes; any other architecture gets 0x1800, 0x800 and 0x200 bytes. The files a test
  // serves must have these same sizes.
  auto firmware(const char* architecture, const char* identifier) -> std::string {
    std::string more = std::string("      architecture: ") + architecture + "\n      identifier: " + identifier + "\n";
    bool wide = std::string(architecture) == "uPD96050";
    return memory("ROM", wide ? 0xc000 : 0x1800, "Program", more) + memory("ROM", wide ? 0x1000 : 0x800, "Data", more) +
           memory("RAM", wide ? 0x1000 : 0x200, "Data", more);
  }
};

TEST_F(NECDSPLoading, FrequenciesAndFirmwareSizes) {
  serve(manifest("SHVC-1B0N-10", memory("ROM", 0x80000, "Program") + firmware("uPD7725", "DSP3")),
        {{"program.rom", pattern(0x80000)}, {"upd7725.program.rom", pattern(0x1800)}, {"upd7725.data.rom", pattern(0x800)}});
  ASSERT_TRUE(load());
  EXPECT_TRUE(cartridge.has.NECDSP);
  // This manifest has no oscillator node, so 7.6 MHz is the default for this processor.
  EXPECT_EQ(SuperFamicom::necdsp.Frequency, 7'600'000u);
  // Program and data ROM together: 0x1800 + 0x800 = 6144 + 2048 bytes. The data RAM is not
  // counted.
  EXPECT_EQ(SuperFamicom::necdsp.firmware().size(), 8192u);
  // A program word is packed from three file bytes, lowest first, so the 0x1800-byte file holds
  // 2048 words.
  EXPECT_EQ(SuperFamicom::necdsp.programROM[0], uint32_t(pattern(0x1800)[0] | pattern(0x1800)[1] << 8 | pattern(0x1800)[2] << 16));
  cartridge.unload();

  // A second board is loaded within the same test; the reset keeps the first board's mappings out
  // of its address map.
  SuperFamicom::bus.reset();
  serve(manifest("EXNEC-LOROM", memory("ROM", 0x80000, "Program") + firmware("uPD96050", "ST011") +
                                   "    oscillator\n      frequency: 8000000\n"),
        {{"program.rom", pattern(0x80000)}, {"upd96050.program.rom", pattern(0xc000)}, {"upd96050.data.rom", pattern(0x1000)}});
  ASSERT_TRUE(load());
  EXPECT_EQ(SuperFamicom::necdsp.Frequency, 8'000'000u);
  // 0xc000 + 0x1000 = 49152 + 4096 bytes, again without the data RAM.
  EXPECT_EQ(SuperFamicom::necdsp.firmware().size(), 53248u);
}

TEST_F(NECDSPLoading, TheST010ProgramMapsOnlyTheSharedRam) {
  // With the built-in program preferred, the load has to succeed although no firmware file is
  // served.
  SuperFamicom::configuration.hacks.coprocessor.preferHLE = true;
  serve(manifest("SHVC-1DS0B-20", memory("ROM", 0x80000, "Program") + firmware("uPD96050", "ST010")),
        {{"program.rom", pattern(0x80000)}});
  ASSERT_TRUE(load());
  EXPECT_TRUE(cartridge.has.ST0010);
  EXPECT_FALSE(cartridge.has.NECDSP);
  EXPECT_EQ(slot(0x600000), 0u);      // the ports stay unmapped
  EXPECT_NE(slot(0x680000), 0u);      // the shared RAM window
}

TEST_F(NECDSPLoading, AMissingST011FirmwareIsReportedAndTheLoadFails) {
  // Same board and same single file as the ST010 case, but with another identifier and preferHLE
  // left false.
  serve(manifest("SHVC-1DS0B-20", memory("ROM", 0x80000, "Program") + firmware("uPD96050", "ST011")),
        {{"program.rom", pattern(0x80000)}});
  EXPECT_FALSE(load());
  auto asked = host.opened("ST011");
  // The missing firmware must be requested exactly once and marked as required, so that the host
  // can report it.
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_TRUE(asked[0].required);
  EXPECT_EQ(asked[0].id, 0u);
  EXPECT_FALSE(cartridge.has.NECDSP);
}

TEST_F(NECDSPLoading, TheUPD96050RunsAt11MHzWithoutAnOscillator) {
  serve(manifest("EXNEC-LOROM", memory("ROM", 0x80000, "Program") + firmware("uPD96050", "ST011")),
        {{"program.rom", pattern(0x80000)}, {"upd96050.program.rom", pattern(0xc000)}, {"upd96050.data.rom", pattern(0x1000)}});
  ASSERT_TRUE(load());
  // The 8 MHz of the earlier test on this board came from its oscillator node; 11 MHz is the
  // fallback.
  EXPECT_EQ(SuperFamicom::necdsp.Frequency, 11'000'000u);
}

// Without firmware files, each program this build carries takes the
// processor's window of a plain DSP board.
TEST_F(NECDSPLoading, BuiltInProgramsTakeTheBoardsWindow) {
  struct Case {
    const char* identifier;
    // A pointer to member lets one loop body test a different flag of cartridge.has for each
    // program.
    bool SuperFamicom::Cartridge::Has::*flag;
  };
  for(auto [identifier, flag] : {Case{"DSP1", &SuperFamicom::Cartridge::Has::DSP1},
                                 Case{"DSP2", &SuperFamicom::Cartridge::Has::DSP2},
                                 Case{"DSP4", &SuperFamicom::Cartridge::Has::DSP4}}) {
    SCOPED_TRACE(identifier);
    SuperFamicom::bus.reset();
    // preferHLE stays false here, so the missing firmware files alone lead to the built-in
    // program.
    serve(manifest("SHVC-1B0N-10", memory("ROM", 0x80000, "Program") + firmware("uPD7725", identifier)),
          {{"program.rom", pattern(0x80000)}});
    ASSERT_TRUE(load()) << (host.messages.empty() ? "" : host.messages[0]);
    EXPECT_TRUE(cartridge.has.*flag);
    EXPECT_FALSE(cartridge.has.NECDSP);
    // The window must answer in bank 0x30 and also in its counterpart 0x80 banks higher, while
    // bank 0x40 stays unmapped.
    EXPECT_NE(slot(0x308000), 0u);
    EXPECT_NE(slot(0xb0c000), 0u);
    EXPECT_EQ(slot(0x408000), 0u);
    cartridge.unload();
  }
}

// The data RAM goes back to its file as little-endian 16-bit words.
TEST_F(NECDSPLoading, DataRamIsSavedAsWords) {
  struct Case {
    const char* architecture;
    const char* identifier;
    const char* board;
    const char* file;
    // Sizes in bytes, which must agree with what firmware() declares for the architecture.
    uint32_t program, data, ram;
  };
  for(auto& chip : {Case{"uPD7725", "DSP3", "SHVC-1B0N-10", "upd7725", 0x1800, 0x800, 0x200},
                    Case{"uPD96050", "ST011", "EXNEC-LOROM", "upd96050", 0xc000, 0x1000, 0x1000}}) {
    SCOPED_TRACE(chip.architecture);
    SuperFamicom::bus.reset();
    std::string name = chip.file;
    serve(manifest(chip.board, memory("ROM", 0x80000, "Program") + firmware(chip.architecture, chip.identifier)),
          {{"program.rom", pattern(0x80000)}, {name + ".program.rom", pattern(chip.program)},
           {name + ".data.rom", pattern(chip.data)}, {name + ".data.ram", pattern(chip.ram, 5)}});
    ASSERT_TRUE(load());
    auto ram = pattern(chip.ram, 5);
    // Word 3 comes from file bytes 6 and 7, low byte first.
    EXPECT_EQ(SuperFamicom::necdsp.dataRAM[3], uint16_t(ram[6] | ram[7] << 8)) << "loaded as words";
    // Word 5 covers file bytes 10 and 11, so after saving they must read 0xef and 0xbe.
    SuperFamicom::necdsp.dataRAM[5] = 0xbeef;
    cartridge.save();
    auto* saved = host.file(1, name + ".data.ram");
    ASSERT_NE(saved, nullptr);
    ASSERT_EQ(saved->size(), chip.ram);
    EXPECT_EQ((*saved)[10], 0xef);
    EXPECT_EQ((*saved)[11], 0xbe);
    // A word that was not touched has to return to the file unchanged.
    EXPECT_EQ((*saved)[6], ram[6]);
    cartridge.unload();
  }
}

}
