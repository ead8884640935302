// Run-ahead takes a state every frame: after the first, its buffer is kept,
// so a frame run ahead allocates no more than a plain one. (Left out under
// the sanitizers, which own operator new.)

#include <gtest/gtest.h>

#if !defined(__SANITIZE_ADDRESS__)

#include "running.hpp"
#include "support/allocation-counter.hpp"

namespace {

using namespace tarquil::test;

using RunAheadAllocation = RunningGame;

TEST_F(RunAheadAllocation, FramesRunAheadAllocateNoMoreThanPlainOnes) {
  open();
  auto framesAllocate = [&](uint32_t runAhead) {
    settings.emulator.runAhead.frames = runAhead;
    for(uint32_t n = 0; n < 3; n++) program.main();
    uint64_t before = allocations;
    for(uint32_t n = 0; n < 10; n++) program.main();
    return allocations - before;
  };
  uint64_t plain = framesAllocate(0);
  for(uint32_t runAhead : {1u, 3u}) {
    SCOPED_TRACE(runAhead);
    EXPECT_LE(framesAllocate(runAhead), plain);
  }
  settings.emulator.runAhead.frames = 0;
}

}

#endif
