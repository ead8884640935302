// gbmicrotest on the DMG, started by our boot program: every ROM of the
// suite, each judged by the byte it leaves at $FF82 ($01 passed, $FF
// failed; $FF80 holds what it read, $FF81 what the hardware gave).
//
// One table lists the tests we are known to fail, each with the mechanism
// that explains it. The table only shrinks: a test in it that passes fails
// the check as well, so the table stays true.
//
// Run the disabled case to print every test's result, one a line, for a
// before/after comparison (scripts/gb-microtest-results.sh does so):
//   gb_microtest_tests --gtest_also_run_disabled_tests --gtest_filter='*PrintEveryResult'

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/json.hpp"

#include "harness.hpp"

namespace tarquil::test {
namespace {

struct KnownFailure {
  const char* name;
  const char* reason;
};

// Programs that never write $FF82: pictures, benches and sketches.
const char noResult[] = "writes no result to $FF82: a picture or bench program, not a pass/fail test";

const KnownFailure knownFailures[] = {
  {"000-oam_lock", noResult},
  {"000-write_to_x8000", noResult},
  {"001-vram_unlocked", noResult},
  {"002-vram_locked", noResult},
  {"004-tima_boot_phase", noResult},
  {"004-tima_cycle_timer", noResult},
  {"007-lcd_on_stat", noResult},
  {"400-dma", noResult},
  {"500-scx-timing", noResult},
  {"800-ppu-latch-scx", noResult},
  {"801-ppu-latch-scy", noResult},
  {"802-ppu-latch-tileselect", noResult},
  {"803-ppu-latch-bgdisplay", noResult},
  {"audio_testbench", noResult},
  {"cpu_bus_1", noResult},
  {"dma_basic", noResult},
  {"flood_vram", noResult},
  {"lcdon_write_timing", noResult},
  {"ly_while_lcd_off", noResult},
  {"minimal", noResult},
  {"mode2_stat_int_to_oam_unlock", noResult},
  {"oam_sprite_trashing", noResult},
  {"poweron", noResult},
  {"ppu_scx_vs_bgp", noResult},
  {"ppu_sprite_testbench", noResult},
  {"ppu_spritex_vs_scx", noResult},
  {"ppu_win_vs_wx", noResult},
  {"ppu_wx_early", noResult},
  {"temp", noResult},
  {"toggle_lcdc", noResult},
  {"wave_write_to_0xC003", noResult},
  // Three whose expected value no program of theirs can give, each against
  // tests of the same suite that pass:
  {"halt_op_dupe_delay",
   "DIV is read 62 cycles after it is cleared and counts once each 64 (div_inc_timing_a/b, timer_div_phase_c/d), "
   "so it reads $00 or $01 (we give $01), never the expected $55; nor can HALT stop, the H-blank IF bit being "
   "set before it, as halt_op_dupe ($02, passing) shows"},
  {"line_153_lyc_b",
   "the same program as line_153_lyc_a and line_153_lyc_c: the ROMs differ only in the expected value and the "
   "header checksum (the +105/+106/+107 delays were not assembled in); those two want $81, this one $85; we "
   "give $81"},
  {"stat_write_glitch_l154_d",
   "IF is never cleared in the frame after the LCD is switched on, whose V-blank request sets bit 0 "
   "(lcdon_nops_to_vblank_int_b and lcdon_halt_to_vblank_int_b take it); the source's own notes give $E1 at this "
   "point, as we do, against the expected $E0"},
};


struct Outcome {
  std::string name;
  int status = -1;  // $FF82 when the test ended, -1 for no end in time
  uint8_t got = 0, want = 0;
};

std::vector<std::string> romNames() {
  std::vector<std::string> names;
  std::error_code error;
  for(const auto& entry : std::filesystem::directory_iterator(testdataPath("gb/gbmicrotest/bin"), error)) {
    if(entry.path().extension() == ".gb") names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

Outcome run(const std::string& name) {
  Outcome outcome{name};
  GameBoy gameboy(GB_MODEL_DMG_B);
  if(!gameboy.load("gb/gbmicrotest/bin/" + name + ".gb")) return outcome;
  GB_machine* gb = gameboy.machine();
  uint8_t* result = gb->hram;  // $FF80
  result[2] = 0;  // neither mark until the test writes one
  // Our boot program's logo takes most of it; the longest test waits a few
  // frames more.
  uint64_t limit = 2 * uint64_t(GB_clock_rate_of(gb));
  for(uint64_t ticks = 0; ticks < limit;) {
    ticks += GB_step_machine(gb);
    if(result[2] == 0x01 || result[2] == 0xFF) {
      // The mark is written last; one more instruction gives nothing new.
      outcome.status = result[2];
      outcome.got = result[0];
      outcome.want = result[1];
      break;
    }
  }
  return outcome;
}

std::string describe(const Outcome& outcome) {
  char text[64];
  if(outcome.status < 0) return "no result in time";
  std::snprintf(text, sizeof text, "%s, read $%02X, hardware $%02X", outcome.status == 1 ? "passed" : "failed",
                outcome.got, outcome.want);
  return text;
}

TEST(Gbmicrotest, EveryRomOnTheDmgMatchesTheFailingTable) {
  std::vector<std::string> names = romNames();
  ASSERT_FALSE(names.empty()) << "no ROMs in gb/gbmicrotest/bin";
  std::map<std::string, const char*> failing;
  for(const KnownFailure& known : knownFailures) {
    EXPECT_TRUE(failing.emplace(known.name, known.reason).second) << known.name << " listed twice";
    EXPECT_TRUE(std::binary_search(names.begin(), names.end(), known.name)) << known.name << " is no ROM";
  }
  unsigned passed = 0;
  for(const std::string& name : names) {
    Outcome outcome = run(name);
    bool ok = outcome.status == 1;
    passed += ok;
    auto known = failing.find(name);
    if(known == failing.end()) {
      EXPECT_TRUE(ok) << name << ": " << describe(outcome);
    } else if(known->second == noResult) {
      EXPECT_EQ(outcome.status, -1) << name << " writes a result now: " << describe(outcome);
    } else {
      EXPECT_FALSE(ok) << name << " passes now: take it out of the failing table";
    }
  }
  std::printf("gbmicrotest: %u of %zu passed, %zu in the failing table\n", passed, names.size(), failing.size());
}

TEST(Gbmicrotest, DISABLED_PrintEveryResult) {
  unsigned passed = 0;
  std::vector<std::string> names = romNames();
  // GB_MICROTEST=NAME runs that test alone.
  if(const char* only = std::getenv("GB_MICROTEST")) names = {only};
  for(const std::string& name : names) {
    Outcome outcome = run(name);
    passed += outcome.status == 1;
    std::printf("%s %s\n", name.c_str(), describe(outcome).c_str());
  }
  std::printf("%u of %zu passed\n", passed, names.size());
}

}  // namespace
}  // namespace tarquil::test
