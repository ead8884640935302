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

namespace {
std::atomic<uint64_t> allocations{0};
}

// The replacements pair malloc with free, which the compiler cannot see
// through the replaced operators.
#if defined(__GNUC__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

auto operator new(std::size_t size) -> void* {
  allocations++;
  if(void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc{};
}
auto operator new[](std::size_t size) -> void* { return operator new(size); }
auto operator delete(void* p) noexcept -> void { std::free(p); }
auto operator delete[](void* p) noexcept -> void { std::free(p); }
auto operator delete(void* p, std::size_t) noexcept -> void { std::free(p); }
auto operator delete[](void* p, std::size_t) noexcept -> void { std::free(p); }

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
