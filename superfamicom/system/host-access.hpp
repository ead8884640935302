#pragma once

// SuperFamicom::HostAccess: a bus access made from the host between frames
// (a tool's memory read, a cheat write). The register handlers behind the
// bus let a component that is behind catch up first by switching to its
// thread; from the host that would run emulation outside of a frame and
// switch threads under the scheduler's feet. While one of these is alive
// every component counts as caught up, so the handlers act on the latched
// state at once (an APU port reads the byte the sound CPU last wrote). The
// clocks are put back afterwards: no time passes.

#include <cstdint>

#include <superfamicom/scheduler/thread.hpp>

namespace SuperFamicom {

struct HostAccess {
  HostAccess();
  ~HostAccess();
  HostAccess(const HostAccess&) = delete;
  auto operator=(const HostAccess&) -> HostAccess& = delete;

private:
  static constexpr uint32_t Capacity = 16;
  Thread* threads[Capacity];
  int64_t clocks[Capacity];
  uint32_t count = 0;

  auto hold(Thread& thread) -> void;
};

}
