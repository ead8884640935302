// The per-sample path allocates nothing: the engine, the output area and the
// hand-over to the mixer stream run for many samples without a single call
// to operator new. (Left out under the sanitizers, which own operator new.)

#include <gtest/gtest.h>

#if !defined(__SANITIZE_ADDRESS__)

#include <atomic>
#include <cstdlib>
#include <new>

#include <emulator/audio.hpp>
#include <superfamicom/dsp/dsp.hpp>

#include "engine.hpp"
#include "support/allocation-counter.hpp"

using tarquil::test::allocations;

namespace dsptest {
namespace {

TEST(Allocation, NoneWhileSamplesAreMadeAndHandedOver) {
  using SuperFamicom::dsp;
  auto saved = SuperFamicom::configuration;
  for(bool fast : {true, false}) {
    SuperFamicom::configuration.hacks.dsp.fast = fast;
    Emulator::audio.reset(nullptr);
    dsp.power(false);
    busyScene(dsp.apuRAM, [](uint8_t address, uint8_t data) { dsp.write(address, data); });
    for(uint32_t n = 0; n < 100; n++) dsp.main();

    uint64_t before = allocations;
    for(uint32_t n = 0; n < 20000; n++) dsp.main();
    EXPECT_EQ(allocations - before, 0u) << (fast ? "whole samples" : "single steps");
  }
  Emulator::audio.reset(nullptr);
  SuperFamicom::configuration = saved;
}

}
}

#endif
