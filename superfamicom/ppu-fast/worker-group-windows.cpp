/*
 * Counts the cores in the process's affinity mask once and reuses that number.
 */
#include <superfamicom/ppu-fast/worker-group.hpp>

#include <windows.h>

#include <bit>
#include <thread>

namespace SuperFamicom {

namespace {
  auto countCores() -> uint32_t {
    uint32_t cores = std::thread::hardware_concurrency();
    DWORD_PTR process = 0, system = 0;
    // The mask is zero for a process spanning several processor groups; the hardware count then
    // stands.
    if(GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process) {
      cores = uint32_t(std::popcount(uint64_t(process)));
    }
    return cores ? cores : 1;
  }
}

auto WorkerGroup::availableCores() -> uint32_t {
  static const uint32_t cores = countCores();
  return cores;
}

}
