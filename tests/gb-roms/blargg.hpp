#pragma once
// Blargg's test ROMs on the DMG and on the Super Game Boy model the ICD
// runs, each started by our boot program. Results come from the serial port,
// the status block at $A000 or the text on screen ("Passed"/"Failed").

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harness.hpp"

namespace tarquil::test {

struct Rom {
  const char* path;  // below gb/blargg/
  double seconds;    // emulated time allowed
};

struct RomRun {
  Rom rom;
  uint32_t model;
};

inline void PrintTo(const RomRun& run, std::ostream* out) { *out << run.rom.path << " on model " << std::hex << run.model; }

// Every ROM on both models.
std::vector<RomRun> onBothModels(std::initializer_list<Rom> roms);
std::string romRunName(const testing::TestParamInfo<RomRun>& info);
void expectPasses(const RomRun& run);

}  // namespace tarquil::test
