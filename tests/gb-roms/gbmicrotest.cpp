// gbmicrotest on the DMG, started by our boot program: every ROM of the
// suite, each judged by the byte it leaves at $FF82 ($01 passed, $FF
// failed; $FF80 holds what it read, $FF81 what the hardware gave).
//
// One table lists the tests we are known to fail, each with the mechanism
// that explains it. The table only shrinks: a test in it that passes fails
// the check as well, so the table stays true.
//
// Run the disabled case to print every test's result, one a line, for a
// before/after comparison:
//   gb_microtest_tests --gtest_also_run_disabled_tests --gtest_filter='*PrintEveryResult'

#include <algorithm>
#include <cstdio>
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

const KnownFailure knownFailures[] = {
  {"000-oam_lock", "writes no result to $FF82: a picture or bench program, not a pass/fail test"},
  {"000-write_to_x8000", "writes no result to $FF82: a picture or bench program, not a pass/fail test"},
  {"001-vram_unlocked", "writes no result to $FF82: a picture or bench program, not a pass/fail test"},
  {"002-vram_locked", "writes no result to $FF82: a picture or bench program, not a pass/fail test"},
  {"004-tima_boot_phase", "writes no result to $FF82: a picture or bench program, not a pass/fail test"},
  {"004-tima_cycle_timer", "writes no result to $FF82: a picture or bench program, not a pass/fail test"},
  {"007-lcd_on_stat", "writes no result to $FF82: a picture or bench program, not a pass/fail test"},
  {"400-dma", "writes no result to $FF82: a picture or bench program, not a pass/fail test"},
  {"500-scx-timing", "writes no result to $FF82: a picture or bench program, not a pass/fail test"},
  {"800-ppu-latch-scx", "writes no result to $FF82: a picture or bench program, not a pass/fail test"},
  {"801-ppu-latch-scy", "writes no result to $FF82: a picture or bench program, not a pass/fail test"},
  {"802-ppu-latch-tileselect", "writes no result to $FF82: a picture or bench program, not a pass/fail test"},
  {"803-ppu-latch-bgdisplay", "writes no result to $FF82: a picture or bench program, not a pass/fail test"},
  {"audio_testbench", "writes no result to $FF82: a picture or bench program, not a pass/fail test"},
  {"cpu_bus_1", "writes no result to $FF82: a picture or bench program, not a pass/fail test"},
  {"dma_basic", "writes no result to $FF82: a picture or bench program, not a pass/fail test"},
  {"flood_vram", "writes no result to $FF82: a picture or bench program, not a pass/fail test"},
  {"halt_op_dupe_delay", "not yet explained: failed, read $01, hardware $55"},
  {"lcdon_write_timing", "writes no result to $FF82: a picture or bench program, not a pass/fail test"},
  {"line_153_lyc_b", "not yet explained: failed, read $81, hardware $85"},
  {"ly_while_lcd_off", "writes no result to $FF82: a picture or bench program, not a pass/fail test"},
  {"minimal", "writes no result to $FF82: a picture or bench program, not a pass/fail test"},
  {"mode2_stat_int_to_oam_unlock", "writes no result to $FF82: a picture or bench program, not a pass/fail test"},
  {"oam_sprite_trashing", "writes no result to $FF82: a picture or bench program, not a pass/fail test"},
  {"poweron", "writes no result to $FF82: a picture or bench program, not a pass/fail test"},
  {"ppu_scx_vs_bgp", "writes no result to $FF82: a picture or bench program, not a pass/fail test"},
  {"ppu_sprite_testbench", "writes no result to $FF82: a picture or bench program, not a pass/fail test"},
  {"ppu_spritex_vs_scx", "writes no result to $FF82: a picture or bench program, not a pass/fail test"},
  {"ppu_win_vs_wx", "writes no result to $FF82: a picture or bench program, not a pass/fail test"},
  {"ppu_wx_early", "writes no result to $FF82: a picture or bench program, not a pass/fail test"},
  {"stat_write_glitch_l154_d", "not yet explained: failed, read $E1, hardware $E0"},
  {"temp", "writes no result to $FF82: a picture or bench program, not a pass/fail test"},
  {"toggle_lcdc", "writes no result to $FF82: a picture or bench program, not a pass/fail test"},
  {"wave_write_to_0xC003", "writes no result to $FF82: a picture or bench program, not a pass/fail test"},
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
    } else {
      EXPECT_FALSE(ok) << name << " passes now: take it out of the failing table";
    }
  }
  std::printf("gbmicrotest: %u of %zu passed, %zu in the failing table\n", passed, names.size(), failing.size());
}

TEST(Gbmicrotest, DISABLED_PrintEveryResult) {
  unsigned passed = 0;
  std::vector<std::string> names = romNames();
  for(const std::string& name : names) {
    Outcome outcome = run(name);
    passed += outcome.status == 1;
    std::printf("%s %s\n", name.c_str(), describe(outcome).c_str());
  }
  std::printf("%u of %zu passed\n", passed, names.size());
}

}  // namespace
}  // namespace tarquil::test
