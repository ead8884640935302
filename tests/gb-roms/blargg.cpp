/*
 * Runs a test ROM on a fresh emulated machine and reports its verdict, with the serial, memory and
 * screen text on failure. The list builder pairs each ROM with two models, and the naming function
 * labels each pair.
 */
#include "blargg.hpp"

#include <cctype>
#include <chrono>
#include <cstdio>

namespace tarquil::test {

std::vector<RomRun> onBothModels(std::initializer_list<Rom> roms) {
  std::vector<RomRun> runs;
  for(const Rom& rom : roms) {
    for(uint32_t model : {uint32_t(GB_MODEL_DMG_B), uint32_t(GB_MODEL_SGB_NO_SFC)}) runs.push_back({rom, model});
  }
  return runs;
}

std::string romRunName(const testing::TestParamInfo<RomRun>& info) {
  std::string name = info.param.rom.path;
  name = name.substr(0, name.rfind('.'));
  // Test names allow only letters, digits and underscores: "mem_timing-2/mem_timing.gb" becomes
  // "mem_timing_2_mem_timing_dmg".
  for(char& c : name) {
    if(!isalnum((unsigned char)c)) c = '_';
  }
  return name + (info.param.model == GB_MODEL_DMG_B ? "_dmg" : "_sgb");
}

void expectPasses(const RomRun& run) {
  GameBoy gameboy(run.model);
  ASSERT_TRUE(gameboy.load(std::string("gb/blargg/") + run.rom.path)) << run.rom.path;
  // This measures host time for the printout; the limit passed to runTestRom is the ROM's own.
  auto start = std::chrono::steady_clock::now();
  auto result = gameboy.runTestRom(run.rom.seconds);
  double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%s on model %04x: %s in %.2f s\n", run.rom.path, run.model, resultName(result), took);
  EXPECT_EQ(result, GameBoy::Result::Passed) << run.rom.path << "\nserial: " << gameboy.serial
                                             << "\nstatus text: " << gameboy.memoryText()
                                             << "\nscreen:\n" << gameboy.screenText();
}

}  // namespace tarquil::test
