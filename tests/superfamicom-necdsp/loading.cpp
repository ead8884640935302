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

struct NECDSPLoading : cartridge_test::Cartridge {
  void TearDown() override {
    SuperFamicom::configuration.hacks.coprocessor.preferHLE = false;
    Cartridge::TearDown();
  }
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
  EXPECT_EQ(SuperFamicom::necdsp.Frequency, 7'600'000u);
  EXPECT_EQ(SuperFamicom::necdsp.firmware().size(), 8192u);
  EXPECT_EQ(SuperFamicom::necdsp.programROM[0], uint32_t(pattern(0x1800)[0] | pattern(0x1800)[1] << 8 | pattern(0x1800)[2] << 16));
  cartridge.unload();

  SuperFamicom::bus.reset();
  serve(manifest("EXNEC-LOROM", memory("ROM", 0x80000, "Program") + firmware("uPD96050", "ST011") +
                                   "    oscillator\n      frequency: 8000000\n"),
        {{"program.rom", pattern(0x80000)}, {"upd96050.program.rom", pattern(0xc000)}, {"upd96050.data.rom", pattern(0x1000)}});
  ASSERT_TRUE(load());
  EXPECT_EQ(SuperFamicom::necdsp.Frequency, 8'000'000u);
  EXPECT_EQ(SuperFamicom::necdsp.firmware().size(), 53248u);
}

TEST_F(NECDSPLoading, TheST010ProgramMapsOnlyTheSharedRam) {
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
  serve(manifest("SHVC-1DS0B-20", memory("ROM", 0x80000, "Program") + firmware("uPD96050", "ST011")),
        {{"program.rom", pattern(0x80000)}});
  EXPECT_FALSE(load());
  auto asked = host.opened("ST011");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_TRUE(asked[0].required);
  EXPECT_EQ(asked[0].id, 0u);
  EXPECT_FALSE(cartridge.has.NECDSP);
}

}
