// The mooneye acceptance tests and dmg-acid2, each on the models it was
// written for, started by our boot program. A mooneye test ends with
// LD B,B; it has passed when B, C, D, E, H and L then hold the first
// Fibonacci numbers 3, 5, 8, 13, 21 and 34.

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/json.hpp"

#include "harness.hpp"

namespace tarquil::test {
namespace {

struct Acceptance {
  const char* path;  // below gb/mooneye/acceptance/
};

// The models a test's name says it was written for: -dmgABC(mgb) the DMG,
// -S, -sgb and -sgb2 the Super Game Boys, -GS both, no suffix every model;
// other suffixes (-dmg0, -mgb, -C ...) name models we do not build.
std::vector<uint32_t> modelsOf(const std::string& path) {
  // Only the extension goes; the folder stays, so the search for a dash below has to tell a suffix
  // from a dash in a folder name.
  std::string stem = path.substr(0, path.rfind('.'));
  size_t dash = stem.rfind('-');
  size_t slash = stem.rfind('/');
  // A dash before the last slash belongs to the folder and counts as no suffix.
  // "ppu/stat_lyc_onoff.gb" has no dash at all and gets all three models.
  if(dash == std::string::npos || (slash != std::string::npos && dash < slash)) {
    return {GB_MODEL_DMG_B, GB_MODEL_SGB_NO_SFC, GB_MODEL_SGB2_NO_SFC};
  }
  std::string suffix = stem.substr(dash + 1);
  if(suffix == "dmgABC" || suffix == "dmgABCmgb") return {GB_MODEL_DMG_B};
  if(suffix == "S") return {GB_MODEL_SGB_NO_SFC, GB_MODEL_SGB2_NO_SFC};
  if(suffix == "sgb") return {GB_MODEL_SGB_NO_SFC};
  if(suffix == "sgb2") return {GB_MODEL_SGB2_NO_SFC};
  if(suffix == "GS") return {GB_MODEL_DMG_B, GB_MODEL_SGB_NO_SFC, GB_MODEL_SGB2_NO_SFC};
  // An unknown suffix gives an empty list, so acceptanceRuns makes no run for that ROM and nothing
  // reports it as left out.
  return {};
}

TEST(MooneyeModels, FollowTheSuffix) {
  using V = std::vector<uint32_t>;
  // Braces around one value build a vector holding that model; parentheses would build one with
  // that many zeros.
  EXPECT_EQ(modelsOf("boot_regs-dmgABC.gb"), V{GB_MODEL_DMG_B});
  EXPECT_EQ(modelsOf("serial/boot_sclk_align-dmgABCmgb.gb"), V{GB_MODEL_DMG_B});
  EXPECT_EQ(modelsOf("boot_regs-sgb.gb"), V{GB_MODEL_SGB_NO_SFC});
  EXPECT_EQ(modelsOf("boot_regs-sgb2.gb"), V{GB_MODEL_SGB2_NO_SFC});
  // The outer parentheses keep the comma between the braces from splitting the macro's arguments.
  EXPECT_EQ(modelsOf("boot_div-S.gb"), (V{GB_MODEL_SGB_NO_SFC, GB_MODEL_SGB2_NO_SFC}));
  EXPECT_EQ(modelsOf("boot_regs-mgb.gb"), V{});
  EXPECT_EQ(modelsOf("boot_div-dmg0.gb"), V{});
  EXPECT_EQ(modelsOf("ppu/stat_lyc_onoff.gb").size(), 3u);
  EXPECT_EQ(modelsOf("ppu/lcdon_timing-GS.gb").size(), 3u);
}

// The suffix in each name decides how many runs an entry yields, so a ROM is listed once, whatever
// its number of models. Paths must be unique, or two runs would get the same test name.
const Acceptance acceptance[] = {
  {"add_sp_e_timing.gb"}, {"boot_div-S.gb"}, {"boot_div-dmgABCmgb.gb"}, {"boot_div2-S.gb"},
  {"boot_hwio-S.gb"}, {"boot_hwio-dmgABCmgb.gb"}, {"boot_regs-dmgABC.gb"}, {"boot_regs-sgb.gb"},
  {"boot_regs-sgb2.gb"}, {"call_cc_timing.gb"}, {"call_cc_timing2.gb"}, {"call_timing.gb"},
  {"call_timing2.gb"}, {"di_timing-GS.gb"}, {"div_timing.gb"}, {"ei_sequence.gb"}, {"ei_timing.gb"},
  {"halt_ime0_ei.gb"}, {"halt_ime0_nointr_timing.gb"}, {"halt_ime1_timing.gb"}, {"halt_ime1_timing2-GS.gb"},
  {"if_ie_registers.gb"}, {"intr_timing.gb"}, {"jp_cc_timing.gb"}, {"jp_timing.gb"},
  {"ld_hl_sp_e_timing.gb"}, {"oam_dma_restart.gb"}, {"oam_dma_start.gb"}, {"oam_dma_timing.gb"},
  {"pop_timing.gb"}, {"push_timing.gb"}, {"rapid_di_ei.gb"}, {"ret_cc_timing.gb"}, {"ret_timing.gb"},
  {"reti_intr_timing.gb"}, {"reti_timing.gb"}, {"rst_timing.gb"},
  {"bits/mem_oam.gb"}, {"bits/reg_f.gb"}, {"bits/unused_hwio-GS.gb"},
  {"instr/daa.gb"}, {"interrupts/ie_push.gb"},
  {"oam_dma/basic.gb"}, {"oam_dma/reg_read.gb"}, {"oam_dma/sources-GS.gb"},
  {"ppu/hblank_ly_scx_timing-GS.gb"}, {"ppu/intr_1_2_timing-GS.gb"}, {"ppu/intr_2_0_timing.gb"},
  {"ppu/intr_2_mode0_timing.gb"}, {"ppu/intr_2_mode0_timing_sprites.gb"}, {"ppu/intr_2_mode3_timing.gb"},
  {"ppu/intr_2_oam_ok_timing.gb"}, {"ppu/lcdon_timing-GS.gb"}, {"ppu/lcdon_write_timing-GS.gb"},
  {"ppu/stat_irq_blocking.gb"}, {"ppu/stat_lyc_onoff.gb"}, {"ppu/vblank_stat_intr-GS.gb"},
  {"serial/boot_sclk_align-dmgABCmgb.gb"},
  {"timer/div_write.gb"}, {"timer/rapid_toggle.gb"}, {"timer/tim00.gb"}, {"timer/tim00_div_trigger.gb"},
  {"timer/tim01.gb"}, {"timer/tim01_div_trigger.gb"}, {"timer/tim10.gb"}, {"timer/tim10_div_trigger.gb"},
  {"timer/tim11.gb"}, {"timer/tim11_div_trigger.gb"}, {"timer/tima_reload.gb"},
  {"timer/tima_write_reloading.gb"}, {"timer/tma_write_reloading.gb"},
};

struct AcceptanceRun {
  Acceptance test;
  uint32_t model;
};

// GoogleTest finds this by the argument's namespace and uses it to show the parameter; without it
// a failure would print the struct's raw bytes.
void PrintTo(const AcceptanceRun& run, std::ostream* out) { *out << run.test.path << " on model " << std::hex << run.model; }

// Flattens the table into one entry per ROM and model: "boot_regs-sgb.gb" gives one run,
// "boot_div-S.gb" two and "call_timing.gb" three.
std::vector<AcceptanceRun> acceptanceRuns() {
  std::vector<AcceptanceRun> runs;
  for(const Acceptance& test : acceptance) {
    for(uint32_t model : modelsOf(test.path)) runs.push_back({test, model});
  }
  return runs;
}

std::string modelName(uint32_t model) {
  // Everything but the first two models is called sgb2, so a model added to modelsOf needs a name
  // here too, or test names could collide.
  return model == GB_MODEL_DMG_B ? "dmg" : model == GB_MODEL_SGB_NO_SFC ? "sgb" : "sgb2";
}

// GoogleTest wants names of letters, digits and underscores, each used once.
// "ppu/lcdon_timing-GS.gb" on the DMG becomes "ppu_lcdon_timing_GS_dmg"; the model at the end
// keeps the runs of one ROM apart.
std::string runName(const testing::TestParamInfo<AcceptanceRun>& info) {
  std::string name = info.param.test.path;
  name = name.substr(0, name.rfind('.'));
  for(char& c : name) {
    // isalnum is undefined for negative values, which a plain char can hold, hence the cast.
    if(!isalnum((unsigned char)c)) c = '_';
  }
  return name + "_" + modelName(info.param.model);
}

class MooneyeAcceptance : public testing::TestWithParam<AcceptanceRun> {};

TEST_P(MooneyeAcceptance, Passes) {
  const AcceptanceRun& run = GetParam();
  GameBoy gameboy(run.model);
  ASSERT_TRUE(gameboy.load(std::string("gb/mooneye/acceptance/") + run.test.path)) << run.test.path;
  // The registers mean something only once LD B,B has run, so a timeout ends the test here instead
  // of comparing whatever they hold.
  ASSERT_TRUE(gameboy.runToBreakpoint(20)) << "no LD B,B in time";
  GB_machine* gb = gameboy.machine();
  // Each pair holds its first register in the high byte. A pass therefore reads bc = 0x0305, de =
  // 0x080D and hl = 0x1522; A and the flags are not looked at.
  uint8_t got[6] = {uint8_t(gb->bc >> 8), uint8_t(gb->bc), uint8_t(gb->de >> 8), uint8_t(gb->de),
                    uint8_t(gb->hl >> 8), uint8_t(gb->hl)};
  const uint8_t passed[6] = {3, 5, 8, 13, 21, 34};
  char text[64];
  std::snprintf(text, sizeof text, "B C D E H L = %02X %02X %02X %02X %02X %02X", got[0], got[1], got[2], got[3],
                got[4], got[5]);
  // The screen text goes into the message because it may show more than the six registers do.
  EXPECT_TRUE(std::equal(got, got + 6, passed)) << text << "\nscreen:\n" << gameboy.screenText();
}

INSTANTIATE_TEST_SUITE_P(Roms, MooneyeAcceptance, testing::ValuesIn(acceptanceRuns()), runName);

// dmg-acid2 on the DMG: the picture at its LD B,B against the DMG's own.
TEST(DmgAcid2, MatchesTheReferencePicture) {
  GameBoy gameboy(GB_MODEL_DMG_B);
  ASSERT_TRUE(gameboy.load("gb/acid2/dmg-acid2.gb"));
  ASSERT_TRUE(gameboy.runToBreakpoint(20));
  gameboy.runFrames(2);  // the picture of the frame that follows is whole
  unsigned first = 0;
  // An unreadable or wrongly sized reference gives -1 and fails here as well, with first still 0.
  // Otherwise first is a row-by-row index: 1605 means x 5, y 10.
  EXPECT_EQ(gameboy.pixelsDiffering("gb/acid2/reference-dmg.png", &first), 0)
      << "first at x " << first % 160 << " y " << first / 160;
}

}  // namespace
}  // namespace tarquil::test
