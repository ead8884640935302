// The test ROMs that run for a minute or more of emulated time.

#include "blargg.hpp"

namespace tarquil::test {
namespace {

class BlarggLong : public testing::TestWithParam<RomRun> {};
TEST_P(BlarggLong, Passes) { expectPasses(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Roms, BlarggLong,
  testing::ValuesIn(onBothModels({
    {"cpu_instrs/cpu_instrs.gb", 120},
    {"dmg_sound/dmg_sound.gb", 60},
    {"oam_bug/oam_bug.gb", 60},
  })),
  romRunName);

}  // namespace
}  // namespace tarquil::test
