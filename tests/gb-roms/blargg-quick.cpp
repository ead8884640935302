// The test ROMs that finish in well under a second.

#include "blargg.hpp"

namespace tarquil::test {
namespace {

class BlarggQuick : public testing::TestWithParam<RomRun> {};
TEST_P(BlarggQuick, Passes) { expectPasses(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Roms, BlarggQuick,
  testing::ValuesIn(onBothModels({
    {"instr_timing/instr_timing.gb", 10},
    {"mem_timing/mem_timing.gb", 10},
    {"mem_timing-2/mem_timing.gb", 10},
    {"halt_bug.gb", 10},
  })),
  romRunName);

}  // namespace
}  // namespace tarquil::test
